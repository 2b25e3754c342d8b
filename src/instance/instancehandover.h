#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Files handed from a start that finds Ondavia running to the running window,
// over a local socket beside the single-instance lock (in the user's runtime
// folder, open to the user alone): the new start sends its files and waits
// for the window's answer, then ends; the window lists them and plays the
// first, as Open file does. Nothing goes over the session bus, so the new
// start never shows itself there as a second media player.
class InstanceHandover final : public QObject
{
    Q_OBJECT

public:
    // Opens what another start handed over (nothing: it was started without
    // files); returns "" or what could not be opened, and why.
    using Opener = std::function<QString(const QStringList &files)>;

    // The running instance's side: takes the files other starts hand over.
    explicit InstanceHandover(Opener open, QObject *parent = nullptr);
    ~InstanceHandover() override;

    // Takes hand-overs from now on. Only for the holder of the single-instance
    // lock: a socket left behind by a crashed instance is replaced. False,
    // told on standard error, when the socket cannot be made.
    bool listen();
    // Takes no more, as when the window has closed: a start that tries now
    // waits for the program to end and then runs as the instance.
    void stop();

    // What became of a hand-over.
    struct Result
    {
        bool delivered = false;    // the running window took the files
        bool instanceGone = false; // nobody to take them: the running instance ended meanwhile
        QString answer;            // its answer: "" or what it could not open
        QString failure;           // why nothing was delivered
    };

    // The new start's side: hands the files (absolute paths) to the running
    // instance and waits for its answer, at most timeoutMs in all, also while
    // that instance is still starting and not yet listening. While nothing
    // listens, stillRunning() is asked between the tries: false (the instance
    // ended, as when it was quitting) stops them with instanceGone. Needs no
    // QCoreApplication, so it runs before the program makes one.
    static Result send(const QStringList &files, int timeoutMs, const std::function<bool()> &stillRunning);

    // The socket's path, beside the single-instance lock.
    static QString socketPath();

private:
    void accept();
    void read(QLocalSocket *socket);

    Opener m_open;
    QLocalServer *m_server;
};
