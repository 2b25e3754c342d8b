/*
 * Builds small media files byte by byte, so that tests need neither sample files nor an encoder.
 * Low-level helpers append integers in either byte order or wrap a body as a RIFF chunk or an EBML
 * element. As these formats state a size ahead of the content, files are put together from the
 * inside out, or the size is worked out first. The write functions pass the finished bytes to
 * save() and return false on failure; the other public ones return the bytes. Nothing is random:
 * equal arguments give equal bytes.
 */
#include "mediafiles.h"

#include <QByteArray>
#include <QSaveFile>
#include <algorithm>

#include <cmath>
#include <cstring>
#include <numbers>

namespace testmedia {
namespace {

// Low byte first: the value 0x1234 in two bytes is appended as 34 12. Bits above the given width
// are dropped.
void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

bool save(const QString &path, const QByteArray &data)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening or writing
    // fails, commit() is not reached and a file already at the path stays as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

struct Yuv
{
    uchar y, u, v;
};

// Studio-range BT.601, which players assume for video of this size.
Yuv toYuv(const QColor &c)
{
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    const auto clamp = [](double v) { return uchar(std::lround(std::clamp(v, 0.0, 255.0))); };
    // White gives 235, 128, 128 and pure red about 81, 90, 240. Rounding and clamping come last,
    // so the result fits a byte.
    return {clamp(16 + 65.481 * r + 128.553 * g + 24.966 * b),
            clamp(128 - 37.797 * r - 74.203 * g + 112.0 * b),
            clamp(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

// One 4:2:0 plane of the given size: the upper half one value, the lower half another.
void appendPlane(QByteArray &out, int width, int height, uchar upper, uchar lower)
{
    // With an odd number of rows the lower part gets the extra one: 3 rows split into 1 and 2.
    const int upperRows = height / 2;
    out.append(QByteArray(qsizetype(width) * upperRows, char(upper)));
    out.append(QByteArray(qsizetype(width) * (height - upperRows), char(lower)));
}

// High byte first, as MIDI files want it: 480 in two bytes is appended as 01 E0.
void putBe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A RIFF chunk: its size is little-endian and its body padded to an even length.
QByteArray riffChunk(const char *id, const QByteArray &body)
{
    // The size does not count the padding byte: a body of 9 bytes is announced as 9 and takes up
    // 10.
    QByteArray out(id);
    putLe(out, quint32(body.size()), 4);
    out.append(body);
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// A MIDI variable-length quantity: seven bits a byte, bit 7 set on all but the last.
void putVarLength(QByteArray &out, quint32 value)
{
    // Built from the last byte to the first: 200 leaves 0x48 as its low seven bits, and the
    // remaining 1 goes in front as 0x81, giving 81 48. Zero still gives one byte.
    QByteArray bytes(1, char(value & 0x7f));
    while (value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7f)));
    out.append(bytes);
}

// Matroska's EBML: an element is its ID, its size (here always the 8-byte
// form) and its payload.
QByteArray element(quint32 id, const QByteArray &payload)
{
    QByteArray out;
    // An EBML ID carries its own length in its leading bits, so it is written without leading zero
    // bytes: 0xAE takes one byte, 0x4286 two. Once a byte is out, later zero bytes are kept.
    for (int shift = 24; shift >= 0; shift -= 8) {
        if ((id >> shift) || !out.isEmpty())
            out.append(char((id >> shift) & 0xff));
    }
    // This first byte announces the 8-byte form; the seven bytes after it hold the size.
    out.append(char(0x01));
    for (int shift = 48; shift >= 0; shift -= 8)
        out.append(char((quint64(payload.size()) >> shift) & 0xff));
    return out + payload;
}

QByteArray uintElement(quint32 id, quint64 value)
{
    // Always eight bytes, high byte first. Leading zeros do not change the value and spare working
    // out the shortest form.
    QByteArray bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return element(id, bytes);
}

QByteArray floatElement(quint32 id, double value)
{
    // Copies the bits of the double, not its value; uintElement() then writes them in the
    // big-endian order EBML floats need.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return uintElement(id, bits);
}

QByteArray textElement(quint32 id, const QString &text) { return element(id, text.toUtf8()); }

// A block of track `number` at time 0 of its cluster, a keyframe.
QByteArray blockPayload(int number, const QByteArray &data)
{
    // The track number is itself a variable-length integer whose top bit marks the one-byte form,
    // so it has to stay below 127.
    return QByteArray(1, char(0x80 | number)) + QByteArray(2, '\0') + QByteArray(1, char(0x80)) + data;
}

} // namespace

bool writeMatroska(const QString &path, double seconds, const QStringList &audioLanguages,
                   const QString &subtitleLanguage, const QString &subtitleText)
{
    constexpr int rate = 8000;
    const quint64 ms = quint64(std::lround(seconds * 1000));
    const QByteArray header = element(0x1A45DFA3, uintElement(0x4286, 1) + uintElement(0x42F7, 1) +
                                                      uintElement(0x42F2, 4) + uintElement(0x42F3, 8) +
                                                      textElement(0x4282, QStringLiteral("matroska")) +
                                                      uintElement(0x4287, 4) + uintElement(0x4285, 2));
    const QByteArray info = element(0x1549A966, uintElement(0x2AD7B1, 1000000) + floatElement(0x4489, double(ms)) +
                                                    textElement(0x4D80, QStringLiteral("ondavia tests")) +
                                                    textElement(0x5741, QStringLiteral("ondavia tests")));
    QByteArray tracks, cluster = uintElement(0xE7, 0);
    // 16-bit mono samples, two bytes each: 1.5 seconds are 12000 samples or 24000 bytes. Each
    // audio track gets this as one single block.
    const QByteArray silence(int(std::lround(seconds * rate)) * 2, '\0');
    int number = 0;
    // Tracks are numbered from 1 in the order of the languages. The same number goes into the
    // track's description and its block, which is what ties the two together. With no languages
    // the subtitle track becomes number 1.
    for (const QString &language : audioLanguages) {
        ++number;
        const QByteArray audio =
            element(0xE1, floatElement(0xB5, rate) + uintElement(0x9F, 1) + uintElement(0x6264, 16));
        tracks += element(0xAE, uintElement(0xD7, number) + uintElement(0x73C5, number) + uintElement(0x83, 2) +
                                    textElement(0x86, QStringLiteral("A_PCM/INT/LIT")) +
                                    textElement(0x22B59C, language) +
                                    textElement(0x536E, QStringLiteral("Audio ") + language) + audio);
        cluster += element(0xA3, blockPayload(number, silence));
    }
    ++number;
    tracks += element(0xAE, uintElement(0xD7, number) + uintElement(0x73C5, number) + uintElement(0x83, 0x11) +
                                textElement(0x86, QStringLiteral("S_TEXT/UTF8")) +
                                textElement(0x22B59C, subtitleLanguage));
    // Unlike the audio blocks, the subtitle's block sits in a group with a duration. The duration
    // is the full length in milliseconds, so the text stays up from start to end.
    cluster += element(0xA0, element(0xA1, blockPayload(number, subtitleText.toUtf8())) + uintElement(0x9B, ms));
    const QByteArray segment =
        element(0x18538067, info + element(0x1654AE6B, tracks) + element(0x1F43B675, cluster));
    return save(path, header + segment);
}

bool writeMidi(const QString &path, double seconds, int voices)
{
    constexpr int kTicksPerQuarter = 480;  // a quarter note is half a second at 120 beats a minute
    constexpr quint32 kStep = 240, kHeld = 200; // a chord every quarter second, held for most of it
    constexpr quint8 kChord[] = {60, 64, 67, 72, 76, 79, 84, 88};
    // kChord has eight notes, and the clamp keeps the index below within it.
    voices = std::clamp(voices, 1, 8);
    const auto endTick = quint32(std::lround(seconds * 2 * kTicksPerQuarter));

    // The length is passed because the data contains zero bytes, at the first of which a plain C
    // string would end.
    QByteArray track("\x00\xff\x51\x03\x07\xa1\x20" // tempo: 500000 microseconds a quarter
                     "\x00\xc0\x00", 10);               // piano
    quint32 last = 0;
    // A chord is begun only if it can also end in time. One second has 960 ticks, so chords start
    // at 0, 240, 480 and 720, the last ending at 920.
    for (quint32 tick = 0; tick + kHeld <= endTick; tick += kStep) {
        // All notes of a chord start before the first one ends, and kHeld is shorter than kStep.
        // Event times therefore never go back, which the unsigned difference at - last depends on.
        for (const bool on : {true, false}) {
            for (int v = 0; v < voices; ++v) {
                const quint32 at = on ? tick : tick + kHeld;
                putVarLength(track, at - last);
                last = at;
                track.append(char(0x90)).append(char(kChord[v] + (tick / kStep) % 5));
                track.append(char(on ? 100 : 0)); // velocity 0 ends the note
            }
        }
    }
    // The rest up to endTick goes before the end mark, so the track lasts as long as asked even
    // after the last chord has ended.
    putVarLength(track, endTick - last);
    track.append("\xff\x2f\x00", 3); // end of track

    QByteArray out("MThd");
    putBe(out, 6, 4);
    putBe(out, 0, 2); // format 0
    putBe(out, 1, 2); // one track
    putBe(out, kTicksPerQuarter, 2);
    out.append("MTrk");
    putBe(out, quint32(track.size()), 4);
    out.append(track);
    return save(path, out);
}

// Each track must bring its own end-of-track event, as only the chunk header is put in front here.
// The division is the number of ticks in a quarter note.
QByteArray midiFile(const QList<QByteArray> &tracks, quint16 division)
{
    QByteArray out("MThd");
    putBe(out, 6, 4);
    putBe(out, 1, 2); // format 1
    putBe(out, quint32(tracks.size()), 2);
    putBe(out, division, 2);
    for (const QByteArray &track : tracks) {
        out.append("MTrk");
        putBe(out, quint32(track.size()), 4);
        out.append(track);
    }
    return out;
}

QByteArray overflowingMidi()
{
    // With one tick a quarter note, the note lasts 268435455 times 16.777215 seconds, about 4.5
    // thousand million seconds. Even counted in whole seconds that exceeds 32 bits.
    const QByteArray track("\x00\xff\x51\x03\xff\xff\xff" // tempo: 16.7 s a quarter note
                           "\x00\x90\x3c\x64"                // a note at once
                           "\xff\xff\xff\x7f\x80\x3c\x00"    // ended 0x0FFFFFFF ticks later
                           "\x00\xff\x2f\x00", 22);
    return midiFile({track}, 1);
}

QByteArray notesAtOneMoment(int count)
{
    // Only the first note carries the status byte. The following ones use running status and take
    // three bytes: no delay, key and velocity. The loop starts at 1 because this note is already
    // one of count.
    QByteArray track("\x00\x90\x3c\x64", 4);
    track.reserve(4 + 3 * qsizetype(count) + 8);
    for (int i = 1; i < count; ++i)
        track.append("\x00\x3c\x64", 3);
    track.append("\x83\x60\x80\x3c\x00\x00\xff\x2f\x00", 9); // a second later (at 120 bpm, 240 ticks a quarter)
    return midiFile({track}, 240);
}

QByteArray denseMidi(qint64 bytes, int tracks)
{
    QList<QByteArray> bodies;
    for (int t = 0; t < tracks; ++t) {
        QByteArray track("\x00\x90", 2);
        // An event takes three bytes, so 3000000 bytes in 2 tracks give 500000 events each, note
        // starts and ends counted together. Headers come on top of the size asked for.
        const qint64 notes = bytes / tracks / 3;
        track.reserve(3 * notes + 8);
        for (qint64 i = 0; i < notes; ++i) {
            if (i > 0)
                track.append('\x01'); // one tick: 480 a quarter note at 120 bpm
            // i / 2 is the same for a start and the end after it, so both name the same key:
            // events 0 and 1 use key 36 in the first track, 2 and 3 key 37. Keys stay within 36 to
            // 83.
            track.append(char(36 + (i / 2 + t) % 48)).append(char(i % 2 ? 0 : 100)); // on, then off
        }
        track.append("\x00\xff\x2f\x00", 4);
        bodies.append(track);
    }
    return midiFile(bodies, 480);
}

QByteArray rmid(const QByteArray &midi)
{
    // The LIST chunk makes a reader step over something before the MIDI data. Its body has 9
    // bytes, so one that ignores the padding byte misses the data chunk.
    return riffChunk("RIFF", "RMID" + riffChunk("LIST", "INFOname!") + riffChunk("data", midi));
}

bool writeWav(const QString &path, double seconds, int sampleRate, double toneHz)
{
    const quint32 samples = quint32(std::lround(seconds * sampleRate));
    const quint32 dataBytes = samples * 2;
    QByteArray out;
    out.reserve(44 + dataBytes);
    out.append("RIFF");
    // The RIFF size leaves out its own 8 bytes of the 44-byte header: one second at 8000 Hz has
    // 16000 data bytes and gives 16036.
    putLe(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    putLe(out, 16, 4);              // size of the fmt chunk
    putLe(out, 1, 2);               // PCM
    putLe(out, 1, 2);               // mono
    putLe(out, quint32(sampleRate), 4);
    putLe(out, quint32(sampleRate) * 2, 4); // bytes a second
    putLe(out, 2, 2);               // bytes a frame
    putLe(out, 16, 2);              // bits a sample
    out.append("data");
    putLe(out, dataBytes, 4);
    for (quint32 i = 0; i < samples; ++i) {
        // The peak is 0.3 of full scale, about 9830, so no sample can overflow. A tone of 0 Hz
        // gives silence.
        const double v = 0.3 * std::sin(2 * std::numbers::pi * toneHz * i / sampleRate);
        // Going through qint16 and quint16 keeps the two's complement bits of negative samples: -1
        // is written as FF FF.
        putLe(out, quint32(quint16(qint16(std::lround(v * 32767)))), 2);
    }
    return save(path, out);
}

bool writeY4m(const QString &path, int width, int height, int frames, int fps,
              const QColor &top, const QColor &bottom)
{
    // The chroma planes have half the width and half the height, so both must be even to divide
    // without a remainder.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || frames <= 0 || fps <= 0)
        return false;
    const Yuv a = toYuv(top), b = toYuv(bottom);
    // One frame is built once and repeated: its marker line, then full-size luma and the two
    // quarter-size chroma planes. At 64x48 that is 6 + 3072 + 768 + 768 bytes.
    QByteArray frame("FRAME\n");
    appendPlane(frame, width, height, a.y, b.y);
    appendPlane(frame, width / 2, height / 2, a.u, b.u);
    appendPlane(frame, width / 2, height / 2, a.v, b.v);

    QByteArray out = QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:1 Ip A1:1 C420jpeg\n")
                         .arg(width).arg(height).arg(fps).toLatin1();
    out.reserve(out.size() + frame.size() * frames);
    for (int i = 0; i < frames; ++i)
        out.append(frame);
    return save(path, out);
}

} // namespace testmedia
