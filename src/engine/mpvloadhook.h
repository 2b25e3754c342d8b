#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mpv/client.h>

#include <functional>
#include <memory>
#include <mutex>

// Every open mpv makes passes here first (libmpv's on_load hook): the file
// given to loadfile and every entry a playlist file puts in its place. Each
// name must pass the rules a playlist entry passes (MpvPath); one that does
// not is refused, and its entry ends with an error whose reason refusal()
// gives.
//
// Demuxers also open files of their own, unseen by the hook (an edit list's
// parts, a cue sheet's audio, a streaming list's segments): the core runs
// with access-references=no, and the hook lets one open follow references
// only when it is a plain playlist (#EXTM3U or [playlist], whose entries come
// back here) or a web address. Edit lists and streaming lists are refused
// with a reason; playlists, on this computer or on the web, nested deeper
// than kMaxNesting (or naming themselves) too. What a playlist from the web names must be on the web
// as well: a local file it names is refused.
//
// The core waits while a hook is pending: every step is an asynchronous
// request (the name, then at most one property write) answered from the
// reply that the next drain of the core's events brings; the name is judged
// in a thread of its own, as judging reads the file.
class MpvLoadHook final
{
public:
    static constexpr int kMaxNesting = 4;

    // ownAddress gives the engine's own address the core may open as it is
    // (the MIDI protocol's current one), or an empty one.
    explicit MpvLoadHook(std::function<QByteArray()> ownAddress);

    // The core option that keeps references closed unless the hook opens them.
    static constexpr const char *referencesOption = "access-references";

    bool registerWith(mpv_handle *mpv);
    // Before the core goes: a judgement still running answers nobody.
    void detach();
    // Follows the core's events; true for those only the hook is about.
    bool handle(const mpv_event &event);
    // Why the hook refused the open of this playlist entry; empty if it did not.
    QString refusal(qint64 entryId) const;

    enum class Action { Open, OpenWithReferences, Refuse };
    struct Verdict
    {
        Action action;
        QString reason; // why it is refused
    };
    // Where a name mpv is about to open comes from.
    struct Origin
    {
        int depth = 0;        // how deeply playlists nest it
        bool fromWeb = false; // a playlist from a web address named it
    };
    // The rules for one name mpv is about to open.
    static Verdict judge(const QByteArray &name, const QByteArray &ownAddress, Origin origin);

private:
    void answer(quint64 hookId, const QByteArray &name);
    static void setAndContinue(mpv_handle *mpv, const char *property, const char *value, quint64 hookId);

    // What the threads judging a name share with the hook.
    struct Shared
    {
        std::mutex mutex;
        mpv_handle *mpv = nullptr;       // null once the engine goes
        QHash<qint64, QString> refusals; // entries of the current open the hook refused
    };

    std::function<QByteArray()> m_ownAddress;
    mpv_handle *m_mpv = nullptr;
    qint64 m_startedEntry = -1;
    QHash<qint64, Origin> m_origins;   // entries a playlist inserted: where they come from
    QHash<qint64, bool> m_web;         // entries of the current open: whether they are web addresses
    std::shared_ptr<Shared> m_shared;
};
