#include "midifile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MidiFile", text); }

// Microseconds a quarter note until a tempo change says otherwise: 120 beats a minute.
constexpr double kDefaultTempo = 500000;
// How many items a long walk reads between two looks at whether it should stop.
constexpr qint64 kCancelCheckInterval = 4096;

// A track's tick is the sum of its deltas, each under 2^28, and a track has
// fewer items than the file has bytes: the sum cannot overflow.
static_assert(MidiFile::kMaxFileSize < (qint64(1) << 34), "a track's ticks could overflow");
static_assert(MidiFile::kBlockBudget >= MidiFile::kSysexCost, "every event must fit into a block");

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

// Where the MIDI data of the file lies: an RMID file's "data" chunk, else the whole file.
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

bool isNote(const MidiFile::Event &event)
{
    const quint8 kind = event.status & 0xF0;
    return kind == 0x80 || kind == 0x90;
}

} // namespace

bool MidiFile::looksLikeMidi(QByteArrayView head)
{
    return head.startsWith("MThd") || isRmid(head);
}

std::optional<MidiFile> MidiFile::read(const QString &path, QString *error, const Cancelled &cancelled)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(error, tr("The file could not be read: %1.").arg(file.errorString()));
    if (file.size() > kMaxFileSize)
        return refused(error, tr("The file is too large to be a MIDI file."));
    // A file that grows while it is read is cut at the limit, and so refused.
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return refused(error, tr("The file is too large to be a MIDI file."));
    return parse(std::move(bytes), error, cancelled);
}

std::optional<MidiFile> MidiFile::parse(QByteArray bytes, QString *error, const Cancelled &cancelled)
{
    if (bytes.size() > kMaxFileSize)
        return refused(error, tr("The file is too large to be a MIDI file."));
    const QByteArrayView data = unwrapRiff(bytes);
    const qsizetype base = data.data() ? data.data() - bytes.constData() : 0;
    Reader in{data};
    QByteArrayView id;
    quint32 size = 0, division = 0;
    if (!in.take(4, id) || id != "MThd")
        return refused(error, tr("This is not a MIDI file."));
    Reader head;
    const bool headerRead = in.bigEndian(4, size) && size >= 6 && in.take(size, head.bytes);
    head.pos = 4; // past the format and the track count: every track plays
    if (!headerRead || !head.bigEndian(2, division) || startUsPerTick(division) <= 0)
        return refused(error, tr("The MIDI file is damaged: its header is incomplete or invalid."));
    QList<Range> tracks;
    while (in.take(4, id) && in.bigEndian(4, size)) {
        const qsizetype begin = in.pos;
        const QByteArrayView body = in.chunk(size);
        if (id != "MTrk")
            continue;
        if (tracks.size() == kMaxTracks)
            return refused(error, tr("The MIDI file has more tracks than a MIDI file can have."));
        tracks.append(Range{base + begin, base + begin + body.size()});
    }

    MidiFile file(std::move(bytes), quint16(division), std::move(tracks));
    // One walk through the whole song: its length, and whether playing it stays within bounds.
    Sequence sequence = file.sequence();
    Event event;
    qint64 count = 0, settings = 0, sysex = 0, lag = 0;
    while (sequence.next(event)) {
        if (++count % kCancelCheckInterval == 0 && cancelled && cancelled())
            return refused(error, tr("Opening the MIDI file was cancelled."));
        if (event.status == 0xF0)
            ++sysex;
        else if (!isNote(event))
            ++settings;
        const qint64 due = (event.time * kSampleRate / 1'000'000 + kBlockFrames - 1) / kBlockFrames;
        lag = std::max(lag, event.block - due);
    }
    file.m_duration = sequence.isCut() ? kMaxDuration : sequence.time();
    if (count == 0 || file.m_duration <= 0)
        return refused(error, tr("The MIDI file holds no music."));
    if (lag > kMaxLagBlocks)
        return refused(error, tr("The MIDI file asks for more notes at one moment than can be played."));
    if (settings > kMaxSettingMessages)
        return refused(error, tr("The MIDI file holds more controller and program changes than can be played "
                                 "(%1; at most %2).").arg(settings).arg(kMaxSettingMessages));
    if (sysex > kMaxSysexMessages)
        return refused(error, tr("The MIDI file holds more system-exclusive messages than can be played "
                                 "(%1; at most %2).").arg(sysex).arg(kMaxSysexMessages));
    return file;
}

MidiFile::Sequence MidiFile::sequence() const { return Sequence(*this); }

QList<MidiFile::Event> MidiFile::events() const
{
    QList<Event> events;
    Sequence sequence = this->sequence();
    for (Event event; sequence.next(event);)
        events.append(event);
    return events;
}

QByteArrayView MidiFile::sysexData(const Event &event) const
{
    return QByteArrayView(m_bytes).sliced(event.sysexOffset, event.sysexLength);
}

MidiFile::Sequence::Sequence(const MidiFile &file)
    : m_bytes(file.m_bytes), m_ticksPerQuarter(file.m_division & 0x8000 ? 0 : file.m_division),
      m_usPerTick(startUsPerTick(file.m_division))
{
    m_tracks.reserve(size_t(file.m_tracks.size()));
    for (const Range &range : file.m_tracks) {
        Track track;
        track.pos = range.begin;
        track.end = range.end;
        m_tracks.push_back(track);
        if (readItem(m_tracks.back()))
            m_heap.push_back(Pending{m_tracks.back().tick, qsizetype(m_tracks.size() - 1)});
    }
    std::make_heap(m_heap.begin(), m_heap.end(), std::greater<>());
}

// Reads a track's next item: its delta time and the event after it. False at
// the end of its chunk or at the first byte that does not fit: a cut or
// damaged track keeps what came before.
bool MidiFile::Sequence::readItem(Track &track) const
{
    Reader in{m_bytes.first(track.end), track.pos};
    quint32 delta = 0;
    quint8 first = 0;
    if (!in.varLength(delta) || !in.byte(first))
        return false;
    track.tick += delta;
    track.pos = in.pos;
    return first >= 0xF0 ? readSystem(track, first) : readChannel(track, first);
}

// A meta event (FF) or a system-exclusive message (F0; F7 escapes are skipped).
// An end of track is an item (the song lasts until it) after which the track ends.
bool MidiFile::Sequence::readSystem(Track &track, quint8 status) const
{
    Reader in{m_bytes.first(track.end), track.pos};
    quint8 type = 0;
    if (status != 0xF0 && status != 0xF7 && (status != 0xFF || !in.byte(type)))
        return false;
    quint32 length = 0;
    QByteArrayView data;
    if (!in.varLength(length) || !in.take(length, data))
        return false;
    track.kind = Kind::Other;
    if (status == 0xF0) {
        if (data.endsWith(char(0xF7)))
            data.chop(1);
        if (!data.isEmpty()) {
            track.kind = Kind::Sysex;
            track.event = Event{0, 0, 0xF0, 0, 0, data.data() - m_bytes.data(), data.size()};
        }
    } else if (status == 0xFF && type == 0x51 && data.size() == 3) {
        const int tempo = quint8(data[0]) << 16 | quint8(data[1]) << 8 | quint8(data[2]);
        if (tempo > 0) {
            track.kind = Kind::Tempo;
            track.usPerQuarter = tempo;
        }
    } else if (status == 0xFF && type == 0x2F) {
        in.pos = track.end; // nothing after the end of track is read
    }
    track.pos = in.pos;
    return true;
}

// A channel message whose status (or, under running status, first data byte) was read.
bool MidiFile::Sequence::readChannel(Track &track, quint8 first) const
{
    Reader in{m_bytes.first(track.end), track.pos};
    Event event;
    if (first & 0x80) {
        track.running = first;
        event.status = first;
        if (!in.byte(event.data1))
            return false;
    } else {
        if (!track.running)
            return false;
        event.status = track.running;
        event.data1 = first;
    }
    const quint8 kind = event.status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0 && !in.byte(event.data2))
        return false;
    if ((event.data1 | event.data2) & 0x80)
        return false;
    track.kind = Kind::Channel;
    track.event = event;
    track.pos = in.pos;
    return true;
}

// Moves a track on to its next item, if it has one.
void MidiFile::Sequence::advance(qsizetype index)
{
    Track &track = m_tracks[size_t(index)];
    if (track.pos < track.end && readItem(track)) {
        m_heap.push_back(Pending{track.tick, index});
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    }
}

double MidiFile::Sequence::timeOf(qint64 tick) const
{
    return m_fromUs + double(tick - m_fromTick) * m_usPerTick;
}

bool MidiFile::Sequence::next(Event &event)
{
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        const Pending item = m_heap.back();
        m_heap.pop_back();
        const Track track = m_tracks[size_t(item.track)];
        // Items come in rising ticks, so their times rise too: once one lies
        // past the limit, so does everything after it.
        const double time = timeOf(item.tick);
        if (time > double(kMaxDuration)) {
            m_heap.clear();
            m_cut = true;
            return false;
        }
        m_time = std::llround(time);
        advance(item.track);
        if (track.kind == Kind::Tempo && m_ticksPerQuarter > 0) {
            m_fromUs = time;
            m_fromTick = item.tick;
            m_usPerTick = track.usPerQuarter / m_ticksPerQuarter;
        }
        if (track.kind != Kind::Channel && track.kind != Kind::Sysex)
            continue;
        event = track.event;
        event.time = m_time;
        schedule(event);
        return true;
    }
    return false;
}

// The block an event starts in: the first that begins at or after its time,
// or a later one when the events before it used up that block's budget.
void MidiFile::Sequence::schedule(Event &event)
{
    const qint64 frame = event.time * kSampleRate / 1'000'000; // times are at most kMaxDuration
    const qint64 due = (frame + kBlockFrames - 1) / kBlockFrames;
    const int cost = event.status == 0xF0 ? kSysexCost : 1;
    if (due > m_block) {
        m_block = due;
        m_used = 0;
    }
    if (m_used + cost > kBlockBudget) {
        ++m_block;
        m_used = 0;
    }
    m_used += cost;
    event.block = m_block;
}
