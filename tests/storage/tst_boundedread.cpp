// Reading a file whole under a cap, as the playlist files, the settings
// store and the resume store are read: a large file goes in slices side by
// side (what the page cache holds; the rest in order), and whatever size the
// file was said to have, what comes back is the file's bytes in order, or
// too large.
#include "storage/boundedread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bytes that tell each place of the file from the others: a slice put at
// the wrong offset, or read twice, changes them.
QByteArray numbered(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        out[i] = char(x);
    }
    return out;
}

constexpr qint64 MiB = 1024 * 1024;

} // namespace

class tst_BoundedRead final : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFileWhole_data();
    void readsTheFileWhole();
    void readsAPipeToItsEnd();
    void readsWithoutThreadsToBeHad();
};

void tst_BoundedRead::readsTheFileWhole_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("sizeHint"); // the size the file was looked at with
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<bool>("cold"); // its pages dropped from the page cache first

    const qint64 large = 45 * MiB + 12345; // read in slices
    QTest::newRow("small, as looked at") << qint64(3000) << qint64(3000) << large << false << false;
    QTest::newRow("small, grown since") << qint64(3000) << qint64(100) << large << false << false;
    QTest::newRow("empty") << qint64(0) << qint64(0) << large << false << false;
    QTest::newRow("large, as looked at") << large << large << large << false << false;
    QTest::newRow("large, grown since") << large << 20 * MiB << large << false << false;
    QTest::newRow("large, cut short since") << large << large + 9 * MiB << large + 9 * MiB << false << false;
    QTest::newRow("large, a size that lied: nothing") << large << qint64(0) << large << false << false;
    QTest::newRow("large, over the cap") << large << large << large - 1 << true << false;
    QTest::newRow("large, grown over the cap") << large << 30 * MiB << 40 * MiB << true << false;
    QTest::newRow("large, cold") << large << large << large << false << true;
    QTest::newRow("large, cold, grown since") << large << 20 * MiB << large << false << true;
}

void tst_BoundedRead::readsTheFileWhole()
{
    QFETCH(qint64, size);
    QFETCH(qint64, sizeHint);
    QFETCH(qint64, cap);
    QFETCH(bool, tooLarge);
    QFETCH(bool, cold);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("file"));
    const QByteArray bytes = numbered(size);
    QFile out(name);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == size);
    out.close();

    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fd >= 0);
    if (cold) {
        QCOMPARE(::fdatasync(fd), 0);
        QCOMPARE(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    }
    const BoundedRead read = readBounded(fd, sizeHint, cap);
    ::close(fd);
    QCOMPARE(read.error, 0);
    QCOMPARE(read.tooLarge, tooLarge);
    if (tooLarge) {
        QVERIFY(read.data.isEmpty());
        return;
    }
    QCOMPARE(read.data.size(), bytes.size());
    QVERIFY2(read.data == bytes, "the bytes read are not the file's, in its order");
}

// A pipe has no size and cannot be read at an offset: it is read to its end.
void tst_BoundedRead::readsAPipeToItsEnd()
{
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    const QByteArray bytes = numbered(40000);
    QCOMPARE(::write(ends[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(ends[1]);
    const BoundedRead read = readBounded(ends[0], 40 * MiB, 50 * MiB);
    ::close(ends[0]);
    QVERIFY(read.ok());
    QVERIFY(read.data == bytes);
}

// Where the process may start no more threads (its user's process limit
// reached), a large file is read whole all the same, on the calling thread.
void tst_BoundedRead::readsWithoutThreadsToBeHad()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("file"));
    const QByteArray bytes = numbered(20 * MiB);
    QFile out(name);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ExeOwner | QFile::ReadOwner | QFile::ExeOther | QFile::WriteOwner));
    const QByteArray path = QFile::encodeName(name);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A user of its own (root is not held by the process limit) with
        // room for this process alone.
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(3);
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0)
            ::_exit(3);
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            ::_exit(4);
        try {
            const BoundedRead read = readBounded(fd, bytes.size(), 2 * bytes.size());
            ::_exit(read.ok() && read.data == bytes ? 0 : 1);
        } catch (...) {
            ::_exit(2); // not back into the test runner, which the child has no threads of
        }
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) != 2, "the read threw (a thread that could not start)");
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_GUILESS_MAIN(tst_BoundedRead)
#include "tst_boundedread.moc"
