// The stream mpv reads a MIDI file through: a WAV header that describes the
// samples, synthesised sound that does not depend on how it is read, and
// seeking that keeps the song's instruments.
#include "engine/midi/midistream.h"
#include "support/filebytes.h"
#include "support/mediafiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

constexpr qint64 kHeader = 44;
constexpr qint64 kFrameBytes = 8; // two floats
constexpr qint64 kRate = MidiSynth::kSampleRate;

// A held note on one program from 1.0 s to 1.5 s; the song ends at 2.0 s.
QByteArray noteAtOneSecond(quint8 program)
{
    QByteArray track("\x00\xc0", 2);
    track.append(char(program));
    track.append("\x87\x40\x90\x3c\x64\x83\x60\x80\x3c\x00\x83\x60\xff\x2f\x00", 15);
    QByteArray size(4, '\0');
    qToBigEndian(quint32(track.size()), size.data());
    return QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk", 18) + size + track;
}

// The bytes of a file testmedia::writeMidi() writes: chords of three notes.
QByteArray chords(double seconds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chords.mid"));
    if (!testmedia::writeMidi(path, seconds, 3))
        qFatal("cannot write %s", qPrintable(path));
    return readBytes(path);
}

std::unique_ptr<MidiStream> stream(const QByteArray &midi)
{
    std::optional<MidiFile> file = MidiFile::parse(midi);
    std::unique_ptr<MidiSynth> synth = MidiSynth::create();
    if (!file || !synth)
        return nullptr;
    return std::make_unique<MidiStream>(MidiRenderer(std::move(*file), std::move(synth)));
}

// Reads count bytes (or to the end), asking for the given sizes in turn.
QByteArray read(MidiStream &from, qint64 count, const QList<int> &sizes)
{
    QByteArray out;
    for (int i = 0; out.size() < count; ++i) {
        QByteArray part(std::min<qint64>(sizes[i % sizes.size()], count - out.size()), '\0');
        const qint64 got = from.read(part.data(), part.size());
        if (got <= 0)
            break;
        out.append(part.left(got));
    }
    return out;
}

double rms(const QByteArray &samples)
{
    const auto *f = reinterpret_cast<const float *>(samples.constData());
    double sum = 0;
    const qsizetype n = samples.size() / qsizetype(sizeof(float));
    for (qsizetype i = 0; i < n; ++i)
        sum += double(f[i]) * f[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

double rmsDifference(const QByteArray &a, const QByteArray &b)
{
    QByteArray difference(a.size(), '\0');
    auto *d = reinterpret_cast<float *>(difference.data());
    const auto *x = reinterpret_cast<const float *>(a.constData());
    const auto *y = reinterpret_cast<const float *>(b.constData());
    for (qsizetype i = 0; i < a.size() / qsizetype(sizeof(float)); ++i)
        d[i] = x[i] - y[i];
    return rms(difference);
}

quint32 le32(const QByteArray &bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray &bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

} // namespace

class TestMidiStream final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerDescribesTheSamples();
    void readSizesDoNotChangeTheSound();
    void restartSoundsLikeTheFirstTime();
    void seekKeepsTheInstrument();
    void overflowingFileHasAPlayableSize();
    void cancelEndsReadsAndSeeks();
    void cancelAfterCloseIsHarmless();
};

void TestMidiStream::initTestCase()
{
    QVERIFY2(!MidiSynth::soundFontPath().isEmpty(),
             "no General MIDI SoundFont: scripts/deps.sh installs timgm6mb-soundfont");
}

void TestMidiStream::headerDescribesTheSamples()
{
    auto midi = stream(noteAtOneSecond(0));
    QVERIFY(midi);
    const QByteArray header = read(*midi, kHeader, {kHeader});
    QCOMPARE(header.left(4), "RIFF");
    QCOMPARE(header.mid(8, 8), "WAVEfmt ");
    QCOMPARE(le16(header, 20), 3); // float samples
    QCOMPARE(le16(header, 22), 2); // stereo
    QCOMPARE(le32(header, 24), quint32(kRate));
    QCOMPARE(le16(header, 32), 8); // bytes a frame
    QCOMPARE(header.mid(36, 4), "data");
    QCOMPARE(le32(header, 40), quint32(2 * kRate * kFrameBytes)); // two seconds
    QCOMPARE(qint64(le32(header, 4)) + 8, midi->size());
    QCOMPARE(midi->size(), kHeader + 2 * kRate * kFrameBytes);
    QCOMPARE(read(*midi, midi->size(), {65536}).size(), midi->size() - kHeader);
    char byte = 0;
    QCOMPARE(midi->read(&byte, 1), 0); // the end
    QCOMPARE(midi->seek(midi->size() + 1), -1);
}

// mpv reads in sizes of its own.
void TestMidiStream::readSizesDoNotChangeTheSound()
{
    const QByteArray song = chords(1.0);
    auto a = stream(song);
    auto b = stream(song);
    QVERIFY(a && b);
    const QByteArray whole = read(*a, a->size(), {65536});
    const QByteArray pieces = read(*b, b->size(), {1, 3, 7, 4096, 333, 65536});
    QCOMPARE(pieces.size(), whole.size());
    QVERIFY(pieces == whole);
    QVERIFY2(rms(whole.mid(kHeader)) > 0.01, "the song is silent");
}

// A restart (mpv seeks back to the start of the samples) plays the song afresh:
// nothing of the end's reverb or held notes is left over.
void TestMidiStream::restartSoundsLikeTheFirstTime()
{
    auto midi = stream(chords(1.0));
    QVERIFY(midi);
    const QByteArray first = read(*midi, midi->size(), {65536});
    QCOMPARE(midi->seek(kHeader), kHeader);
    const QByteArray again = read(*midi, midi->size(), {65536});
    QCOMPARE(again.size(), first.size() - kHeader);
    QVERIFY(rms(again) > 0.01);
    QVERIFY2(rmsDifference(again, first.mid(kHeader)) < 0.01 * rms(again),
             "the restart differs from the first time");
}

// Seeking past a program change and playing a note after it sounds that
// program, as playing from the start does.
void TestMidiStream::seekKeepsTheInstrument()
{
    const QByteArray organ = noteAtOneSecond(19);
    auto straight = stream(organ);
    auto sought = stream(organ);
    auto piano = stream(noteAtOneSecond(0));
    QVERIFY(straight && sought && piano);
    const qint64 from = kHeader + kRate / 2 * kFrameBytes; // half a second in
    const qint64 length = kRate * kFrameBytes;
    const QByteArray expected = read(*straight, straight->size(), {65536}).mid(from, length);
    QCOMPARE(sought->seek(from + 3), from + 3); // inside a frame, as a byte seek may land
    QCOMPARE(piano->seek(from), from);
    const QByteArray after = QByteArray(3, '\0') + read(*sought, length - 3, {4096});
    const QByteArray withPiano = read(*piano, length, {4096});
    // Not the same samples: the chorus's modulation runs on from the start.
    QVERIFY(rms(expected) > 0.003);
    QVERIFY(rmsDifference(after.mid(8), expected.mid(8)) < 0.2 * rms(expected));
    QVERIFY(rmsDifference(withPiano, expected) > 0.5 * rms(expected));
}

// The 44-byte file whose note lasts 142 years: a stream of the longest
// song played, which reads and seeks like any other.
void TestMidiStream::overflowingFileHasAPlayableSize()
{
    auto midi = stream(testmedia::overflowingMidi());
    QVERIFY(midi);
    const qint64 frames = MidiFile::kMaxDuration / 1'000'000 * kRate;
    QCOMPARE(midi->size(), kHeader + frames * kFrameBytes);
    const QByteArray header = read(*midi, kHeader, {kHeader});
    QCOMPARE(qint64(le32(header, 40)), frames * kFrameBytes);
    QVERIFY(rms(read(*midi, kRate * kFrameBytes, {65536})) > 0.001); // the note
    const qint64 nearEnd = midi->size() - 1000 * kFrameBytes;
    QCOMPARE(midi->seek(nearEnd), nearEnd);
    QCOMPARE(read(*midi, midi->size(), {65536}).size(), 1000 * kFrameBytes);
}

// What mpv's stop calls: the read or seek under way ends, and every later one fails.
void TestMidiStream::cancelEndsReadsAndSeeks()
{
    auto midi = stream(chords(2.0));
    QVERIFY(midi);
    QCOMPARE(read(*midi, kHeader + 4096, {4096}).size(), kHeader + 4096);
    midi->cancel();
    char buffer[64];
    QCOMPARE(midi->read(buffer, sizeof buffer), -1);
    QCOMPARE(midi->seek(kHeader), -1);
}

// mpv's core thread may cancel a stream its demux thread has just closed: the
// callbacks mpv is given take that (a sanitizer build reports the freed
// stream it used to touch), and another stream is not cancelled by it.
void TestMidiStream::cancelAfterCloseIsHarmless()
{
    mpv_stream_cb_info closed{}, open{};
    MidiStream::giveTo(stream(chords(1.0)), closed);
    MidiStream::giveTo(stream(chords(1.0)), open);
    QVERIFY(closed.cookie != open.cookie);
    closed.close_fn(closed.cookie);
    closed.cancel_fn(closed.cookie);
    char buffer[64];
    QVERIFY(open.read_fn(open.cookie, buffer, sizeof buffer) > 0);
    open.cancel_fn(open.cookie);
    QCOMPARE(open.read_fn(open.cookie, buffer, sizeof buffer), int64_t(-1));
    open.close_fn(open.cookie);
}

QTEST_GUILESS_MAIN(TestMidiStream)
#include "tst_midistream.moc"
