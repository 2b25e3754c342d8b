#include "mpvloadhook.h"

#include "mpvpath.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MpvLoadHook", text); }

// Replies to the hook's own property writes carry this bit and the hook's id.
constexpr quint64 kHookReply = quint64(1) << 63;
// A playlist longer than this is not looked into, so it follows no references.
constexpr qsizetype kSniffBytes = 1 << 20;

// The start of a regular file, read without blocking: the file may have been
// swapped for a pipe since MpvPath looked at it. Empty when not readable.
QByteArray headOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray head;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kSniffBytes) {
        head.resize(qsizetype(st.st_size));
        const ssize_t got = ::read(fd, head.data(), size_t(head.size()));
        head.resize(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head;
}

MpvLoadHook::Verdict refuse(const QString &reason) { return {MpvLoadHook::Action::Refuse, reason}; }

} // namespace

MpvLoadHook::MpvLoadHook(std::function<QByteArray()> ownAddress)
    : m_ownAddress(std::move(ownAddress)), m_shared(std::make_shared<Shared>())
{
}

bool MpvLoadHook::registerWith(mpv_handle *mpv)
{
    m_mpv = mpv && mpv_hook_add(mpv, 0, "on_load", 0) >= 0 ? mpv : nullptr;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->mpv = m_mpv;
    return m_mpv;
}

void MpvLoadHook::detach()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->mpv = nullptr;
}

QString MpvLoadHook::refusal(qint64 entryId) const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->refusals.value(entryId);
}

MpvLoadHook::Verdict MpvLoadHook::judge(const QByteArray &name, const QByteArray &ownAddress, Origin origin)
{
    if (!ownAddress.isEmpty() && name == ownAddress)
        return {Action::Open, {}};
    const QString path = QFile::decodeName(name);
    const QString shown = QStringLiteral("“%1”").arg(path);
    if (QFile::encodeName(path) != name)
        return refuse(tr("%1 is named in bytes that are not UTF-8 text.").arg(shown));
    const MpvPath target = MpvPath::fromUserPath(path);
    if (!target.isAccepted())
        return refuse(tr("%1 cannot be opened: %2").arg(shown, target.error));
    if (origin.fromWeb && !target.localPath.isEmpty())
        return refuse(tr("%1 is a file on this computer, named by a playlist from the web; such entries are "
                         "not opened.")
                          .arg(shown));
    if (target.localPath.isEmpty()) {
        // A web address: its playlists (which may name the web again) and streams.
        if (origin.depth > kMaxNesting)
            return refuse(tr("%1 is a playlist nested too deeply, or naming itself.").arg(shown));
        return {Action::OpenWithReferences, {}};
    }
    const QByteArray head = headOf(target.localPath);
    if (head.startsWith("# mpv EDL"))
        return refuse(tr("%1 is an edit list naming other files; such lists are not opened.").arg(shown));
    const bool m3u = head.startsWith("#EXTM3U");
    if (m3u && head.contains("#EXT-X-"))
        return refuse(tr("%1 is a streaming list naming other files; such lists are not opened.").arg(shown));
    const bool pls = head.left(10).compare("[playlist]", Qt::CaseInsensitive) == 0;
    if (!m3u && !pls)
        return {Action::Open, {}}; // references stay closed
    if (origin.depth >= kMaxNesting)
        return refuse(tr("%1 is a playlist nested too deeply, or naming itself.").arg(shown));
    return {Action::OpenWithReferences, {}};
}

bool MpvLoadHook::handle(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        m_startedEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        // An entry no playlist inserted is a new open.
        if (!m_origins.contains(m_startedEntry)) {
            m_origins.clear();
            m_web.clear();
            const std::lock_guard lock(m_shared->mutex);
            m_shared->refusals.clear();
        }
        return false;
    }
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        const Origin parent = m_origins.value(end->playlist_entry_id);
        const Origin origin{parent.depth + 1, parent.fromWeb || m_web.value(end->playlist_entry_id)};
        for (int i = 0; end->reason == MPV_END_FILE_REASON_REDIRECT && i < end->playlist_insert_num_entries; ++i)
            m_origins.insert(end->playlist_insert_id + i, origin);
        return false;
    }
    case MPV_EVENT_HOOK: {
        const auto *hook = static_cast<const mpv_event_hook *>(event.data);
        if (std::strcmp(hook->name, "on_load") != 0)
            return false;
        // The name comes in the reply, and the verdict with it.
        const quint64 id = hook->id;
        mpv_get_property_async(m_mpv, kHookReply | id, "stream-open-filename", MPV_FORMAT_STRING);
        return true;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        if (!(event.reply_userdata & kHookReply))
            return false;
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        const char *name = property->format == MPV_FORMAT_STRING ? *static_cast<char **>(property->data) : "";
        answer(event.reply_userdata & ~kHookReply, QByteArray(name));
        return true;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (!(event.reply_userdata & kHookReply))
            return false;
        mpv_hook_continue(m_mpv, event.reply_userdata & ~kHookReply);
        return true;
    default:
        return false;
    }
}

// The judgement reads the file's first bytes: in a thread of its own, so a
// file whose read blocks never freezes the window (the core waits for the
// hook meanwhile; a stop or another open does not wait for it).
void MpvLoadHook::answer(quint64 hookId, const QByteArray &name)
{
    m_web.insert(m_startedEntry, MpvPath::isWebAddress(QString::fromUtf8(name)));
    std::thread([shared = m_shared, hookId, name, own = m_ownAddress(), origin = m_origins.value(m_startedEntry),
                 entry = m_startedEntry] {
        const Verdict verdict = judge(name, own, origin);
        const std::lock_guard lock(shared->mutex);
        if (!shared->mpv)
            return; // the engine has gone
        switch (verdict.action) {
        case Action::Open:
            mpv_hook_continue(shared->mpv, hookId);
            break;
        case Action::OpenWithReferences:
            setAndContinue(shared->mpv, "file-local-options/access-references", "yes", hookId);
            break;
        case Action::Refuse:
            shared->refusals.insert(entry, verdict.reason);
            // An empty name fails to open at once ("loading failed").
            setAndContinue(shared->mpv, "stream-open-filename", "", hookId);
            break;
        }
    }).detach();
}

void MpvLoadHook::setAndContinue(mpv_handle *mpv, const char *property, const char *value, quint64 hookId)
{
    // The hook goes on once the write is done: its reply continues it.
    mpv_set_property_async(mpv, kHookReply | hookId, property, MPV_FORMAT_STRING, &value);
}
