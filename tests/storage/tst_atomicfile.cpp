#include "storage/atomicfile.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// What this process renames and syncs, in order: the calls of the code under
// test reach these first, and they hand them on to the C library.
namespace {
QStringList g_calls;
bool g_recording = false;
} // namespace

extern "C" int rename(const char *from, const char *to)
{
    static const auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    const int rc = real(from, to);
    if (g_recording && rc == 0)
        g_calls.append(QStringLiteral("rename to ") + QFile::decodeName(to));
    return rc;
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st = {};
    if (g_recording && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char path[PATH_MAX] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t n = ::readlink(link.constData(), path, sizeof path - 1);
        g_calls.append(QStringLiteral("sync folder ") + QFile::decodeName(QByteArray(path, n > 0 ? int(n) : 0)));
    }
    return real(fd);
}

class tst_AtomicFile final : public QObject
{
    Q_OBJECT

private slots:
    void commitSyncsTheFolderAfterTheRename();
    void removeStaleTakesOnlyWhatKilledSavesLeft();
};

// A save told done survives a power cut only once the folder holding the
// renamed entry is on disk too.
void tst_AtomicFile::commitSyncsTheFolderAfterTheRename()
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).canonicalPath() + QStringLiteral("/list.odv");
    AtomicFile file(target);
    QVERIFY(file.open());
    QVERIFY(file.write("/a.wav\r\n"));
    g_calls.clear();
    g_recording = true;
    const bool committed = file.commit();
    g_recording = false;
    QVERIFY2(committed, qPrintable(file.errorString()));
    QCOMPARE(g_calls,
             (QStringList{QStringLiteral("rename to ") + target,
                          QStringLiteral("sync folder ") + QDir(dir.path()).canonicalPath()}));
    QCOMPARE(readBytes(target), QByteArray("/a.wav\r\n"));
}

// Only "NAME.saving-XXXXXX" that no save holds is a leftover; a user's copy
// named with six letters ("MyCopy", "BackUp") is the user's, and so is
// anything beside another file.
void tst_AtomicFile::removeStaleTakesOnlyWhatKilledSavesLeft()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Ondavia.conf"));
    QVERIFY(writeBytes(target, "[Sound]\nMute=On\n"));
    const QStringList stale{QStringLiteral("Ondavia.conf.saving-Ab12Cd"), QStringLiteral("Ondavia.conf.saving-zzzzzz")};
    const QStringList kept{QStringLiteral("Ondavia.conf.MyCopy"),         QStringLiteral("Ondavia.conf.BackUp"),
                           QStringLiteral("Ondavia.conf.QwErTy"),         QStringLiteral("Ondavia.conf.backup"),
                           QStringLiteral("Ondavia.conf.saving-running"), QStringLiteral("Ondavia.conf.saving-A"),
                           QStringLiteral("Other.conf.saving-Ab12Cd")};
    for (const QString &name : stale + kept) {
        QVERIFY(writeBytes(dir.filePath(name), "partial"));
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // A save that runs holds its file locked.
    const int running = ::open(
        QFile::encodeName(dir.filePath(QStringLiteral("Ondavia.conf.saving-running"))).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(running >= 0);
    QCOMPARE(::flock(running, LOCK_EX), 0);
    AtomicFile::removeStale(target);
    ::close(running);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = kept + QStringList{QStringLiteral("Ondavia.conf")};
    expected.sort();
    QCOMPARE(left, expected);
}

QTEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_atomicfile.moc"
