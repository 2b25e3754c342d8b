#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in a terminal,
// the terminal closed) into a queued terminationRequested() on the GUI
// thread, so the window closes the normal way and saves what it keeps. A
// program started to ignore hangups (nohup) goes on ignoring them.
class TerminationWatcher final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

signals:
    void terminationRequested();

private:
    static void onSignal(int);
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
