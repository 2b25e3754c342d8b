#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A Standard MIDI File (also one wrapped in a RIFF RMID file) read into the
// one time-ordered list of events a synthesiser plays: the channel messages
// and system-exclusive messages of every track, each at its time from the
// start with the tempo changes of all tracks applied. A file cut short plays
// what it holds up to the cut; a file without a valid header is refused.
class MidiFile final
{
public:
    struct Event
    {
        qint64 time = 0;   // microseconds from the start
        quint8 status = 0; // a channel message's status byte, or 0xF0 for system exclusive
        quint8 data1 = 0;
        quint8 data2 = 0;
        qsizetype sysexOffset = 0; // system exclusive: its bytes in sysexData(), without F0 and F7
        qsizetype sysexLength = 0;
    };

    // How many bytes looksLikeMidi() needs.
    static constexpr int kHeadSize = 12;
    // Whether a file starting with these bytes is MIDI: "MThd", or "RIFF" … "RMID".
    static bool looksLikeMidi(QByteArrayView head);

    // On failure error (if given) says why, for the user.
    static std::optional<MidiFile> read(const QString &path, QString *error = nullptr);
    static std::optional<MidiFile> parse(const QByteArray &bytes, QString *error = nullptr);

    const QList<Event> &events() const { return m_events; }
    QByteArrayView sysexData(const Event &event) const;
    // Microseconds up to the last event of any track, its end of track included.
    qint64 duration() const { return m_duration; }

private:
    MidiFile(QList<Event> events, QByteArray sysex, qint64 duration)
        : m_events(std::move(events)), m_sysex(std::move(sysex)), m_duration(duration) {}

    QList<Event> m_events;
    QByteArray m_sysex;
    qint64 m_duration = 0;
};
