#include "midifile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MidiFile", text); }

// Far more than the largest songs (a few megabytes): anything bigger is not read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// Microseconds a quarter note until a tempo change says otherwise: 120 beats a minute.
constexpr double kDefaultTempo = 500000;

// Reads numbers from a byte range; each read says whether its bytes were there.
struct Reader
{
    QByteArrayView bytes;
    qsizetype pos = 0;

    qsizetype left() const { return bytes.size() - pos; }

    bool byte(quint8 &out)
    {
        if (left() < 1)
            return false;
        out = quint8(bytes[pos++]);
        return true;
    }
    bool bigEndian(int size, quint32 &out)
    {
        if (left() < size)
            return false;
        out = 0;
        for (int i = 0; i < size; ++i)
            out = out << 8 | quint8(bytes[pos++]);
        return true;
    }
    bool littleEndian32(quint32 &out)
    {
        if (left() < 4)
            return false;
        out = 0;
        for (int i = 3; i >= 0; --i)
            out = out << 8 | quint8(bytes[pos + i]);
        pos += 4;
        return true;
    }
    // A variable-length quantity: up to four bytes of seven bits, the last without bit 7.
    bool varLength(quint32 &out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!byte(b))
                return false;
            out = out << 7 | (b & 0x7f);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool take(qint64 size, QByteArrayView &out)
    {
        if (size < 0 || left() < size)
            return false;
        out = bytes.sliced(pos, size);
        pos += size;
        return true;
    }
    // A chunk's body; a chunk cut short keeps what is there.
    QByteArrayView chunk(quint32 size)
    {
        const QByteArrayView body = bytes.sliced(pos, std::min<qint64>(size, left()));
        pos += body.size();
        return body;
    }
};

struct TickedEvent
{
    qint64 tick;
    MidiFile::Event event;
};

struct Tempo
{
    qint64 tick;
    double usPerQuarter;
};

// What the tracks hold, timed in ticks.
struct Song
{
    QList<TickedEvent> events;
    QList<Tempo> tempos;
    QByteArray sysex;
    qint64 endTick = 0;
};

enum class Step { Next, TrackEnd, Damaged };

// A meta event (FF) or a system-exclusive message (F0; F7 escapes are skipped).
Step readSystem(Reader &in, quint8 status, qint64 tick, Song &song)
{
    quint8 type = 0;
    if (status != 0xF0 && status != 0xF7 && (status != 0xFF || !in.byte(type)))
        return Step::Damaged;
    quint32 length = 0;
    QByteArrayView data;
    if (!in.varLength(length) || !in.take(length, data))
        return Step::Damaged;
    if (status == 0xF0) {
        if (data.endsWith(char(0xF7)))
            data.chop(1);
        if (!data.isEmpty()) {
            song.events.append(TickedEvent{tick, {0, 0xF0, 0, 0, song.sysex.size(), data.size()}});
            song.sysex.append(data);
        }
    } else if (status == 0xFF && type == 0x51 && data.size() == 3) {
        const double tempo = quint8(data[0]) << 16 | quint8(data[1]) << 8 | quint8(data[2]);
        if (tempo > 0)
            song.tempos.append(Tempo{tick, tempo});
    } else if (status == 0xFF && type == 0x2F) {
        return Step::TrackEnd;
    }
    return Step::Next;
}

// A channel message whose status (or, under running status, first data byte) was read.
Step readChannel(Reader &in, quint8 first, quint8 &running, qint64 tick, Song &song)
{
    MidiFile::Event event;
    if (first & 0x80) {
        running = first;
        event.status = first;
        if (!in.byte(event.data1))
            return Step::Damaged;
    } else {
        if (!running)
            return Step::Damaged;
        event.status = running;
        event.data1 = first;
    }
    const quint8 kind = event.status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0 && !in.byte(event.data2))
        return Step::Damaged;
    if ((event.data1 | event.data2) & 0x80)
        return Step::Damaged;
    song.events.append(TickedEvent{tick, event});
    return Step::Next;
}

// One track's events, up to its end of track, the end of its chunk or the
// first byte that does not fit: a cut or damaged track keeps what came before.
void readTrack(QByteArrayView bytes, Song &song)
{
    Reader in{bytes};
    qint64 tick = 0;
    quint8 running = 0;
    quint32 delta = 0;
    quint8 first = 0;
    while (in.varLength(delta) && in.byte(first)) {
        tick += delta;
        const Step step = first >= 0xF0 ? readSystem(in, first, tick, song)
                                        : readChannel(in, first, running, tick, song);
        if (step == Step::Damaged)
            return;
        song.endTick = std::max(song.endTick, tick);
        if (step == Step::TrackEnd)
            return;
    }
}

// Turns ticks into microseconds through the tempo changes. Ticks must come in
// rising order. With SMPTE timing a tick is a fixed time and tempo changes do not apply.
struct Clock
{
    const QList<Tempo> &tempos;
    int ticksPerQuarter; // 0 with SMPTE timing
    double usPerTick;
    qsizetype next = 0;
    qint64 fromTick = 0;
    double fromUs = 0;

    qint64 at(qint64 tick)
    {
        while (ticksPerQuarter > 0 && next < tempos.size() && tempos[next].tick <= tick) {
            fromUs += double(tempos[next].tick - fromTick) * usPerTick;
            fromTick = tempos[next].tick;
            usPerTick = tempos[next].usPerQuarter / ticksPerQuarter;
            ++next;
        }
        return std::llround(fromUs + double(tick - fromTick) * usPerTick);
    }
};

// Microseconds a tick at the start, from the header's division; 0 when invalid.
double startUsPerTick(quint32 division)
{
    if (!(division & 0x8000))
        return division ? kDefaultTempo / division : 0;
    const int framesPerSecond = -qint8(division >> 8);
    const int ticksPerFrame = division & 0xff;
    if (framesPerSecond <= 0 || ticksPerFrame == 0)
        return 0;
    const double rate = framesPerSecond == 29 ? 30000.0 / 1001 : framesPerSecond; // "29" is 29.97
    return 1e6 / (rate * ticksPerFrame);
}

bool isRmid(QByteArrayView head)
{
    return head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "RMID";
}

// The MIDI data of an RMID file: its "data" chunk. Other bytes are returned as they are.
QByteArrayView unwrapRiff(QByteArrayView bytes)
{
    if (!isRmid(bytes))
        return bytes;
    Reader in{bytes, 12};
    QByteArrayView id;
    quint32 size = 0;
    while (in.take(4, id) && in.littleEndian32(size)) {
        const QByteArrayView body = in.chunk(size);
        if (id == "data")
            return body;
        in.pos = std::min(in.bytes.size(), in.pos + (size & 1)); // chunks are padded to even sizes
    }
    return {};
}

std::optional<MidiFile> refused(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

bool MidiFile::looksLikeMidi(QByteArrayView head)
{
    return head.startsWith("MThd") || isRmid(head);
}

std::optional<MidiFile> MidiFile::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(error, tr("The file could not be read: %1.").arg(file.errorString()));
    if (file.size() > kMaxFileSize)
        return refused(error, tr("The file is too large to be a MIDI file."));
    return parse(file.readAll(), error);
}

std::optional<MidiFile> MidiFile::parse(const QByteArray &bytes, QString *error)
{
    Reader in{unwrapRiff(bytes)};
    QByteArrayView id, header;
    quint32 size = 0, division = 0;
    if (!in.take(4, id) || id != "MThd")
        return refused(error, tr("This is not a MIDI file."));
    Reader head;
    const bool headerRead = in.bigEndian(4, size) && size >= 6 && in.take(size, head.bytes);
    head.pos = 4; // past the format and the track count: every track plays
    if (!headerRead || !head.bigEndian(2, division) || startUsPerTick(division) <= 0)
        return refused(error, tr("The MIDI file is damaged: its header is incomplete or invalid."));
    Song song;
    while (in.take(4, id) && in.bigEndian(4, size)) {
        const QByteArrayView body = in.chunk(size);
        if (id == "MTrk")
            readTrack(body, song);
    }
    // Events of the same tick keep their order: by track, then as in the track.
    const auto byTick = [](const auto &a, const auto &b) { return a.tick < b.tick; };
    std::stable_sort(song.events.begin(), song.events.end(), byTick);
    std::stable_sort(song.tempos.begin(), song.tempos.end(), byTick);

    Clock clock{song.tempos, division & 0x8000 ? 0 : int(division), startUsPerTick(division)};
    QList<Event> events;
    events.reserve(song.events.size());
    for (TickedEvent &e : song.events) {
        e.event.time = clock.at(e.tick);
        events.append(e.event);
    }
    const qint64 duration = clock.at(song.endTick);
    if (events.isEmpty() || duration <= 0)
        return refused(error, tr("The MIDI file holds no music."));
    return MidiFile(std::move(events), std::move(song.sysex), duration);
}

QByteArrayView MidiFile::sysexData(const Event &event) const
{
    return QByteArrayView(m_sysex).sliced(event.sysexOffset, event.sysexLength);
}
