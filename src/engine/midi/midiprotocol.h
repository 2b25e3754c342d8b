#pragma once

#include "engine/mpvpath.h"

#include <QByteArray>
#include <QString>

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <mutex>

// The engine's own stream protocol, through which mpv plays MIDI files (it has
// no MIDI decoder): a local file that is MIDI by its content goes to mpv as an
// address of this protocol, and opening that address gives mpv a MidiStream
// of the file, with a synthesiser of its own.
// No path can reach the protocol: its name is random for each engine, and an
// address names no file, only a random token standing for the file routed last.
class MidiProtocol final
{
public:
    MidiProtocol();

    // Registers the protocol with the core, which must not outlive this object.
    bool registerWith(mpv_handle *mpv);

    // Whether the file is MIDI by its first bytes. It reads the file: never
    // on the GUI thread, where a file whose read blocks would freeze the window.
    // Only regular files are looked into (MpvPath accepts no others).
    static bool isMidiFile(const QString &path);
    // What loadfile gets for an argument MpvPath accepted: the address of a
    // local MIDI file (isMidi, from isMidiFile()) in this protocol; any other
    // argument as it is.
    QByteArray route(const MpvPath &target, bool isMidi);
    // The address of the file routed last; empty when it was not MIDI or was cancelled.
    QByteArray address() const;
    // Why the file routed last could not be opened; empty when nothing failed.
    QString openError() const;
    // Ends the opening of the file routed last (routing another one does too):
    // reading a long file stops at once, and it does not open.
    void cancel();

private:
    static int openCallback(void *self, char *uri, mpv_stream_cb_info *info);
    int open(const QByteArray &uri, mpv_stream_cb_info &info);
    bool isCurrent(const QByteArray &uri) const;

    const QByteArray m_name;
    bool m_registered = false;
    mutable std::mutex m_mutex; // mpv's thread opens while the GUI thread routes
    QByteArray m_address; // empty once cancelled
    QString m_path;
    QString m_error;
};
