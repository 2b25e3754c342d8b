#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <mpv/client.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// One libmpv core: created with its options, drained on the GUI thread.
// The wakeup callback only posts a queued call; the events are read in that
// call and handed to the event handler one by one. Every request is
// asynchronous, so the GUI thread (which is also the render thread) never
// waits on the core.
class MpvCore final : public QObject
{
    Q_OBJECT

public:
    using Option = std::pair<QByteArray, QByteArray>;
    using EventHandler = std::function<void(const mpv_event &)>;

    // Sets LC_NUMERIC to "C" (libmpv refuses other locales), creates the core,
    // sets the options and initialises it. On any failure the core is
    // unavailable: errorString() says why and every request does nothing.
    MpvCore(const QList<Option> &options, EventHandler handler, QObject *parent = nullptr);
    ~MpvCore() override;

    bool isAvailable() const { return bool(m_handle); }
    QString errorString() const { return m_error; }
    mpv_handle *handle() const { return m_handle.get(); }

    // An argv-form command; replyId comes back in its COMMAND_REPLY event.
    void command(std::initializer_list<const char *> args, quint64 replyId = 0);
    void setFlag(const char *name, bool value);
    void setString(const char *name, const char *value);
    void observe(const char *name, mpv_format format);
    // Asks for a property once; it comes in a GET_PROPERTY_REPLY event with replyId.
    void get(const char *name, mpv_format format, quint64 replyId);

private:
    struct Destroy
    {
        void operator()(mpv_handle *h) const { mpv_terminate_destroy(h); }
    };

    bool setUp(const QList<Option> &options);
    void drainEvents();
    static void wakeup(void *self);

    EventHandler m_handler;
    std::unique_ptr<mpv_handle, Destroy> m_handle;
    std::atomic_bool m_drainQueued{false};
    QString m_error;
};
