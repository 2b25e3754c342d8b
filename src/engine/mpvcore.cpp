/*
 * Runs one libmpv client handle from creation to destruction and carries its events to a handler.
 * Requests go out asynchronously, with their results coming back later as events. The wakeup
 * callback and the drain share one atomic flag, so a burst of wakeups queues a single drain.
 */
#include "mpvcore.h"

#include <QMetaObject>
#include <QPointer>
#include <QVarLengthArray>

#include <clocale>

MpvCore::MpvCore(const QList<Option> &options, EventHandler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
    // Qt applies the user's locale at start-up; libmpv needs C numbers.
    std::setlocale(LC_NUMERIC, "C");
    m_handle.reset(mpv_create());
    if (!m_handle) {
        m_error = tr("The media library could not be started.");
        return;
    }
    // Dropping the handle leaves m_error set and makes each later request return early.
    if (!setUp(options)) {
        m_handle.reset();
        return;
    }
    mpv_set_wakeup_callback(m_handle.get(), &MpvCore::wakeup, this);
}

MpvCore::~MpvCore()
{
    // Members die in reverse order, m_drainQueued before m_handle, so a wakeup during the core's
    // shutdown would touch a destroyed flag.
    if (m_handle)
        mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
}

bool MpvCore::setUp(const QList<Option> &options)
{
    // Options go in before mpv_initialize(), as some only count there; the first one rejected ends
    // the set-up.
    for (const auto &[name, value] : options) {
        const int rc = mpv_set_option_string(m_handle.get(), name.constData(), value.constData());
        if (rc < 0) {
            m_error = tr("The media library rejected the setting %1=%2: %3.")
                          .arg(QString::fromUtf8(name), QString::fromUtf8(value),
                               QString::fromUtf8(mpv_error_string(rc)));
            return false;
        }
    }
    const int rc = mpv_initialize(m_handle.get());
    if (rc < 0) {
        m_error = tr("The media library could not be initialised: %1.")
                      .arg(QString::fromUtf8(mpv_error_string(rc)));
        return false;
    }
    return true;
}

void MpvCore::command(std::initializer_list<const char *> args, quint64 replyId)
{
    if (!m_handle)
        return;
    // mpv finds the end of the arguments by a null pointer: {"stop"} becomes {"stop", nullptr}.
    QVarLengthArray<const char *, 8> argv(args.begin(), args.end());
    argv.append(nullptr);
    mpv_command_async(m_handle.get(), replyId, argv.data());
}

void MpvCore::setFlag(const char *name, bool value)
{
    if (!m_handle)
        return;
    // mpv reads a flag as an int, not a bool, and copies it before the call returns.
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvCore::setString(const char *name, const char *value)
{
    if (!m_handle)
        return;
    mpv_set_property_async(m_handle.get(), 0, name, MPV_FORMAT_STRING, &value);
}

void MpvCore::observe(const char *name, mpv_format format)
{
    if (m_handle)
        mpv_observe_property(m_handle.get(), 0, name, format);
}

void MpvCore::get(const char *name, mpv_format format, quint64 replyId)
{
    if (m_handle)
        mpv_get_property_async(m_handle.get(), replyId, name, format);
}

void MpvCore::wakeup(void *self)
{
    // Called on any thread, sometimes the GUI thread itself: post, never call mpv.
    auto *core = static_cast<MpvCore *>(self);
    if (!core->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(core, &MpvCore::drainEvents, Qt::QueuedConnection);
}

void MpvCore::drainEvents()
{
    // Cleared before reading: an event arriving after the loop's last look then queues another
    // drain instead of being left unread.
    m_drainQueued = false;
    // A receiver of what the handler emits may delete this core.
    const QPointer<MpvCore> alive(this);
    while (alive && m_handle) {
        // Timeout 0 returns at once; the event stays valid only until the next mpv_wait_event().
        const mpv_event *event = mpv_wait_event(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        m_handler(*event);
    }
}
