/*
 * Remembers a position in seconds for each path and gives it back only while the file's size and
 * modification time are what they were when it was kept. The entries live in memory, oldest first,
 * and are loaded once by the constructor. Each change to them rewrites the whole text through the
 * write queue, whose failures come back as a signal.
 */
#include "storage/resumestore.h"

#include "storage/atomicfile.h"
#include "storage/boundedread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kHeader[] = "# Ondavia positions 1";
// Bytes of a path that stay as they are; the rest is percent-encoded.
constexpr char kPlainBytes[] = "/ -._~+,()[]'&!=@#";

struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedMs = 0;
};

std::optional<FileStamp> stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// Any failure gives empty bytes, which do not pass the header test in read(): the store then
// starts without entries.
QByteArray readWhole(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    const BoundedRead read = readBounded(fd, QFileInfo(fileName).size(), ResumeStore::kMaxFileSize);
    ::close(fd);
    return read.ok() ? read.data : QByteArray();
}

} // namespace

ResumeStore::ResumeStore(const QString &fileName, QObject *parent) : QObject(parent), m_fileName(fileName)
{
    connect(&m_writes, &CommitQueue::failed, this,
            [this](const QString &, const QString &reason) { emit writeFailed(reason); });
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    AtomicFile::removeStale(m_fileName);
    read();
}

ResumeStore::~ResumeStore()
{
    // Waits for the queued saves, so a position kept just before the end still gets its write.
    m_writes.waitForAll();
}

QString ResumeStore::defaultFileName()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable gives an empty string, which is not absolute either and takes the same
    // fallback.
    if (!QDir::isAbsolutePath(state)) // relative ones are to be ignored
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Ondavia/positions");
}

void ResumeStore::read()
{
    const QList<QByteArray> lines = readWhole(m_fileName).split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        // The text ends in a newline, so the last piece is empty and is skipped here.
        if (fields.size() != 4)
            continue;
        bool ok[3] = {};
        // A line holds seconds, size, modification time and path, while Entry takes the path first
        // and the seconds last; hence the order of the indexes.
        Entry entry{QFile::decodeName(QByteArray::fromPercentEncoding(fields.at(3))), fields.at(1).toLongLong(&ok[0]),
                    fields.at(2).toLongLong(&ok[1]), fields.at(0).toDouble(&ok[2])};
        if (ok[0] && ok[1] && ok[2] && std::isfinite(entry.seconds) && entry.seconds >= 0 && !entry.path.isEmpty() &&
            indexOf(entry.path) < 0)
            m_entries.append(entry);
    }
    while (m_entries.size() > kMaxFiles)
        m_entries.removeFirst();
}

qsizetype ResumeStore::indexOf(const QString &path) const
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).path == path)
            return i;
    }
    return -1;
}

std::optional<double> ResumeStore::position(const QString &path) const
{
    const qsizetype i = indexOf(path);
    const auto stamp = stampOf(path);
    // The index and the stamp are tested before either is used; the order of these conditions
    // matters.
    if (i < 0 || !stamp || stamp->size != m_entries.at(i).size || stamp->modifiedMs != m_entries.at(i).modifiedMs)
        return std::nullopt;
    return m_entries.at(i).seconds;
}

void ResumeStore::keep(const QString &path, double seconds)
{
    const auto stamp = stampOf(path);
    // A position that cannot be kept also drops the one stored earlier for the path.
    if (!stamp || !std::isfinite(seconds) || seconds < 0) {
        forget(path);
        return;
    }
    const qsizetype i = indexOf(path);
    // Removing and appending again moves the path to the end: with A, B, C stored, keeping A gives
    // B, C, A, and B is the next to go when the list is over its limit.
    if (i >= 0)
        m_entries.removeAt(i);
    m_entries.append({path, stamp->size, stamp->modifiedMs, seconds});
    while (m_entries.size() > kMaxFiles)
        m_entries.removeFirst();
    save();
}

void ResumeStore::forget(const QString &path)
{
    const qsizetype i = indexOf(path);
    if (i < 0)
        return;
    m_entries.removeAt(i);
    save();
}

void ResumeStore::save()
{
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const Entry &e : m_entries) {
        // A tab or newline in a path becomes %09 or %0A, so neither can split a line or a field.
        // Seconds are rounded to three decimals: 12.34567 is read back as 12.346.
        text += QByteArray::number(e.seconds, 'f', 3) + '\t' + QByteArray::number(e.size) + '\t' +
            QByteArray::number(e.modifiedMs) + '\t' + QFile::encodeName(e.path).toPercentEncoding(kPlainBytes) + '\n';
    }
    m_writes.save(m_fileName, text, m_fileName);
}
