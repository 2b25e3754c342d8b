#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A Standard MIDI File (also one wrapped in a RIFF RMID file) and the one
// time-ordered sequence of events a synthesiser plays from it: the channel
// messages and system-exclusive messages of every track, each at its time
// from the start with the tempo changes of all tracks applied. A file cut
// short plays what it holds up to the cut; a file without a valid header is
// refused, and so is one whose playing would take unbounded work.
//
// The file keeps only its bytes and where its tracks lie: events are read
// from the bytes as a Sequence walks them, so memory does not grow with the
// number of events. Every number read from the file is checked or kept in a
// width it cannot overflow: ticks are 64-bit sums of at most 28-bit deltas,
// times are computed in double and played only up to kMaxDuration.
//
// The sequence also says in which of the synthesiser's blocks each event
// starts: at most kBlockBudget of work in one block (a note or any other
// channel message counts 1, a system-exclusive message kSysexCost), so no
// block costs more than the synthesiser can render in time whatever the file
// holds; what does not fit moves to the next block.
class MidiFile final
{
public:
    struct Event
    {
        qint64 time = 0;   // microseconds from the start
        qint64 block = 0;  // the synthesiser block it starts in (kBlockFrames frames each)
        quint8 status = 0; // a channel message's status byte, or 0xF0 for system exclusive
        quint8 data1 = 0;
        quint8 data2 = 0;
        qsizetype sysexOffset = 0; // system exclusive: its bytes in the file, without F0 and F7
        qsizetype sysexLength = 0;
    };

    // How many bytes looksLikeMidi() needs.
    static constexpr int kHeadSize = 12;
    // Whether a file starting with these bytes is MIDI: "MThd", or "RIFF" … "RMID".
    static bool looksLikeMidi(QByteArrayView head);

    // The rate the file is played at, and the synthesiser's block (FluidSynth renders 64 frames at a time).
    static constexpr int kSampleRate = 44100;
    static constexpr int kBlockFrames = 64;
    static constexpr int kBlockBudget = 32;
    static constexpr int kSysexCost = 4;

    // Limits past which a file is refused (or, for the length, played only so far).
    // Far more than the largest songs (a few megabytes): anything bigger is not read.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    // As many tracks as a header can count.
    static constexpr qsizetype kMaxTracks = 65535;
    // Three hours; what comes later is not played.
    static constexpr qint64 kMaxDuration = 3LL * 3600 * 1000 * 1000;
    // How far (in blocks: one second) the budget may push an event past its time: a file
    // that asks for more at once holds more than any synthesiser plays.
    static constexpr qint64 kMaxLagBlocks = kSampleRate / kBlockFrames;
    // A seek sends every controller, program and system-exclusive message before the new
    // point again (notes are skipped); these bound what one seek costs (about a second).
    static constexpr qint64 kMaxSettingMessages = 1'000'000;
    static constexpr qint64 kMaxSysexMessages = 10'000;

    // Whether the work of reading should stop: checked now and then through long files.
    using Cancelled = std::function<bool()>;

    // On failure error (if given) says why, for the user.
    static std::optional<MidiFile> read(const QString &path, QString *error = nullptr,
                                        const Cancelled &cancelled = {});
    static std::optional<MidiFile> parse(QByteArray bytes, QString *error = nullptr,
                                         const Cancelled &cancelled = {});

    // Walks the events in the order they are played, from the start.
    class Sequence;
    Sequence sequence() const;
    // Every event at once (for tests and tools; playing walks a Sequence).
    QList<Event> events() const;
    QByteArrayView sysexData(const Event &event) const;
    // Microseconds up to the last event of any track, its end of track
    // included, and at most kMaxDuration.
    qint64 duration() const { return m_duration; }

private:
    struct Range
    {
        qsizetype begin;
        qsizetype end;
    };

    MidiFile(QByteArray bytes, quint16 division, QList<Range> tracks)
        : m_bytes(std::move(bytes)), m_division(division), m_tracks(std::move(tracks)) {}

    QByteArray m_bytes;
    quint16 m_division;
    QList<Range> m_tracks;
    qint64 m_duration = 0;
};

class MidiFile::Sequence final
{
public:
    // The next event; false at the end.
    bool next(Event &event);
    // Microseconds up to the last item read (an event, a tempo change, an end of track …).
    qint64 time() const { return m_time; }
    // Whether something lay past kMaxDuration.
    bool isCut() const { return m_cut; }

private:
    friend class MidiFile;

    enum class Kind : quint8 { Channel, Sysex, Tempo, Other };
    // One track's next item.
    struct Track
    {
        qsizetype pos = 0;
        qsizetype end = 0;
        qint64 tick = 0;
        quint8 running = 0;
        Kind kind = Kind::Other;
        Event event;
        double usPerQuarter = 0; // a tempo change's
    };
    struct Pending // a track in the merge, ordered by (tick, track)
    {
        qint64 tick;
        qsizetype track;
        bool operator>(const Pending &o) const { return tick != o.tick ? tick > o.tick : track > o.track; }
    };

    Sequence(const MidiFile &file);
    bool readItem(Track &track) const;
    bool readSystem(Track &track, quint8 status) const;
    bool readChannel(Track &track, quint8 first) const;
    void advance(qsizetype track);
    double timeOf(qint64 tick) const;
    void schedule(Event &event);

    QByteArrayView m_bytes;
    int m_ticksPerQuarter = 0; // 0 with SMPTE timing: a tick is a fixed time, tempo changes do not apply
    std::vector<Track> m_tracks;
    std::vector<Pending> m_heap;
    // The tempo in effect: from this tick on, so many microseconds a tick.
    qint64 m_fromTick = 0;
    double m_fromUs = 0;
    double m_usPerTick = 0;
    qint64 m_time = 0;
    bool m_cut = false;
    // The block events go into now, and how much of its budget they have used.
    qint64 m_block = 0;
    int m_used = 0;
};
