#include "instance/instancehandover.h"

#include "instance/singleinstance.h"
#include "instance/translations.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// A text of this file in the user's language, also before the application exists.
QString text(const char *source)
{
    return translations::text("InstanceHandover", source);
}

// A request is the magic, the length of its body and the body: as a
// QDataStream, the time after which the sender no longer waits for an answer
// (CLOCK_MONOTONIC, shared by the machine's processes), then the file list.
// The answer is the length of its body and the body: one QString. Lengths
// and the magic are 32-bit big-endian.
constexpr quint32 magic = 0x4f445631; // "ODV1"
constexpr int headerSize = 8;
constexpr int answerHeaderSize = 4;
// Far more than any command line can carry.
constexpr quint32 largestBody = 64 * 1024 * 1024;
// A start that connects and then sends nothing is not waited for longer.
constexpr int requestTimeoutMs = 30000;
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
// A request is acted on only this long before its sender stops waiting, so
// that the answer still reaches it: a sender that gave up and said its files
// were not opened is not proved wrong later by a window that was stalled.
constexpr qint64 answerMarginMs = 2000;

qint64 monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray encodeFiles(const QStringList &files, qint64 givenUpAt)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << givenUpAt << files;
    return bigEndian(magic) + bigEndian(quint32(body.size())) + body;
}

// Reads a request's body: the time and the file list as QDataStream wrote
// them. Every count and length is checked against the bytes there are
// before anything is made for it: a count of 0xFFFFFFFF would make Qt's own
// reader reserve a hundred gigabytes.
bool decodeFiles(QByteArrayView body, qint64 &givenUpAt, QStringList &files)
{
    qsizetype at = 0;
    const auto take = [&](qsizetype n) {
        return body.size() - at >= n ? body.data() + std::exchange(at, at + n) : nullptr;
    };
    const char *time = take(8);
    const char *count = take(4);
    if (!time || !count)
        return false;
    givenUpAt = qFromBigEndian<qint64>(time);
    const quint32 n = qFromBigEndian<quint32>(count);
    if (n > quint32((body.size() - at) / 4)) // each string takes at least its length
        return false;
    files.reserve(qsizetype(n));
    for (quint32 i = 0; i < n; ++i) {
        const char *length = take(4);
        if (!length)
            return false;
        const quint32 bytes = qFromBigEndian<quint32>(length);
        if (bytes == 0xFFFFFFFF) { // a null string
            files.append(QString());
            continue;
        }
        const char *text = bytes % 2 == 0 ? take(qsizetype(bytes)) : nullptr;
        if (!text)
            return false;
        QString file(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(text, file.size(), file.data());
        files.append(file);
    }
    return at == body.size();
}

QByteArray encodeAnswer(const QString &answer)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << answer;
    return bigEndian(quint32(body.size())) + body;
}

// The client's side, in plain POSIX calls: it runs before the program has a
// QCoreApplication.
class Connection final
{
public:
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Connects, trying again while nobody listens yet and stillRunning()
    // holds. "" or why it failed; gone tells that stillRunning() ended it.
    QString connectTo(const QString &path, const QDeadlineTimer &deadline, const std::function<bool()> &stillRunning,
                      bool &gone)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof(address.sun_path))
            return text(QT_TRANSLATE_NOOP("InstanceHandover", "the socket's path %1 is too long")).arg(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        for (;;) {
            m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (m_fd < 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                return {};
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            // No socket yet, or one left by a crashed instance: the running
            // instance is still starting.
            if ((error != ENOENT && error != ECONNREFUSED) || deadline.hasExpired())
                return error == ENOENT
                    ? text(QT_TRANSLATE_NOOP("InstanceHandover", "it takes no files (no socket %1)")).arg(path)
                    : QString::fromLocal8Bit(std::strerror(error));
            if (!stillRunning()) {
                gone = true;
                return text(QT_TRANSLATE_NOOP("InstanceHandover", "it has ended"));
            }
            ::usleep(50000);
        }
    }

    bool writeAll(const QByteArray &bytes, const QDeadlineTimer &deadline)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            if (!await(POLLOUT, deadline))
                return false;
            const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                return false;
            if (n > 0)
                done += n;
        }
        return true;
    }

    // Exactly size bytes, or an empty array when they did not come.
    QByteArray read(qsizetype size, const QDeadlineTimer &deadline)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        qsizetype done = 0;
        while (done < size) {
            if (!await(POLLIN, deadline))
                return {};
            const ssize_t n = ::recv(m_fd, bytes.data() + done, size_t(size - done), 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                return {};
            if (n > 0)
                done += n;
        }
        return bytes;
    }

private:
    bool await(short events, const QDeadlineTimer &deadline)
    {
        for (;;) {
            pollfd entry = {m_fd, events, 0};
            const int wait = int(qMin<qint64>(deadline.remainingTime(), 60000));
            const int ready = ::poll(&entry, 1, wait < 0 ? 0 : wait);
            if (ready > 0)
                return true;
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }

    int m_fd = -1;
};

} // namespace

QString InstanceHandover::socketPath()
{
    return SingleInstance::folder() + QStringLiteral("/ondavia.socket");
}

InstanceHandover::InstanceHandover(Opener open, QObject *parent)
    : QObject(parent), m_open(std::move(open)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceHandover::accept);
}

InstanceHandover::~InstanceHandover()
{
    stop();
}

void InstanceHandover::stop()
{
    m_server->close(); // removes the socket; a start waiting on it tries again
}

bool InstanceHandover::listen()
{
    const QString path = socketPath();
    // The lock is held, so no running instance listens here.
    QLocalServer::removeServer(path);
    if (m_server->listen(path))
        return true;
    std::fprintf(stderr, "ondavia: other starts cannot hand files to this window (%s: %s)\n",
                 QFile::encodeName(path).constData(), m_server->errorString().toLocal8Bit().constData());
    return false;
}

void InstanceHandover::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        QTimer::singleShot(requestTimeoutMs, socket, &QLocalSocket::abort);
        read(socket);
    }
}

void InstanceHandover::read(QLocalSocket *socket)
{
    if (socket->property("answered").toBool() || socket->bytesAvailable() < headerSize)
        return;
    const QByteArray header = socket->peek(headerSize);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + 4);
    if (qFromBigEndian<quint32>(header.constData()) != magic || length > largestBody) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < headerSize + qint64(length))
        return;
    socket->skip(headerSize);
    const QByteArray body = socket->read(length);
    qint64 givenUpAt = 0;
    QStringList files;
    if (!decodeFiles(body, givenUpAt, files) || monotonicMs() > givenUpAt - answerMarginMs) {
        socket->abort(); // malformed, or its sender no longer waits
        return;
    }
    socket->setProperty("answered", true);
    const QString answer = m_open(files);
    socket->write(encodeAnswer(answer));
    socket->disconnectFromServer(); // once the answer is written
}

InstanceHandover::Result InstanceHandover::send(const QStringList &files, int timeoutMs, const std::function<bool()> &stillRunning)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray request = encodeFiles(files, monotonicMs() + timeoutMs);
    Result result;
    for (;;) {
        Connection connection;
        result.failure = connection.connectTo(socketPath(), deadline, stillRunning, result.instanceGone);
        if (!result.failure.isEmpty())
            return result;
        const QByteArray header = connection.writeAll(request, deadline)
                                      ? connection.read(answerHeaderSize, deadline)
                                      : QByteArray();
        if (header.isEmpty() && deadline.hasExpired()) {
            result.failure = text(QT_TRANSLATE_NOOP("InstanceHandover", "it did not answer within %1 seconds"))
                                 .arg(timeoutMs / 1000);
            return result;
        }
        if (header.isEmpty()) {
            // Closed without an answer: the window closed, and the program
            // is ending. Try again, until it has ended.
            if (!stillRunning()) {
                result.instanceGone = true;
                result.failure = text(QT_TRANSLATE_NOOP("InstanceHandover", "it has ended"));
                return result;
            }
            ::usleep(50000);
            continue;
        }
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray body = length > largestBody ? QByteArray() : connection.read(length, deadline);
        QDataStream in(body);
        in.setVersion(streamVersion);
        in >> result.answer;
        if (qsizetype(length) != body.size() || in.status() != QDataStream::Ok) {
            result.failure = text(QT_TRANSLATE_NOOP("InstanceHandover", "its answer could not be read"));
            result.answer.clear();
            return result;
        }
        result.delivered = true;
        return result;
    }
}
