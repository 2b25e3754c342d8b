#include "app/playerwindow.h"
#include "filebytes.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/playlistfile.h"
#include "storage/resumestore.h"
#include "userfolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/time.h>

namespace {

// Two versions of a list, long enough that a save takes a moment.
QStringList version(int which)
{
    QStringList paths;
    for (int i = 0; i < 1000; ++i)
        paths.append(QStringLiteral("/music/version %1/track %2.wav").arg(which).arg(i));
    if (which == 1)
        paths.removeLast(); // the two differ in length too
    return paths;
}

// The child tells the parent when its first save is done: from then on it
// only repeats the same cycle, so a kill at any moment of a cycle's length
// after it can land in any part of a save.
void tellFirstSave(int i)
{
    if (i == 0) {
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}

// The child's loops, killed by the parent at a random moment.
int savePlaylistLoop(const QString &file, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!playlistfile::write(file, version(i % 2)).isEmpty())
            return 1;
        tellFirstSave(i);
    }
    return 0;
}

// The positions store of files 0 … 999 in mediaFolder; each cycle keeps
// file 0 at 20 s or 21 s in turn (the first at 20), as the newest, and waits
// for the write.
int savePositionsLoop(const QString &stateFile, const QString &mediaFolder, int count)
{
    ResumeStore store(stateFile);
    const auto media = [&](int i) { return mediaFolder + QStringLiteral("/file %1.mkv").arg(i); };
    for (int i = 1; i < ResumeStore::kMaxFiles; ++i) {
        if (!store.position(media(i)))
            store.keep(media(i), 30);
    }
    for (int i = 0; i < count; ++i) {
        store.keep(media(0), 20 + i % 2);
        store.waitForWrites();
        tellFirstSave(i);
    }
    return 0;
}

// Starts the window on the saved list, puts the other version in its place
// and closes it, which saves the store.
int saveSettingsLoop(int count, int first)
{
    for (int i = 0; i < count; ++i) {
        RecordingEngine engine;
        PlayerWindow w(engine);
        if (!w.start({}))
            return 1;
        w.playlist().clear();
        w.playlist().append(version((first + i) % 2));
        w.close();
        tellFirstSave(i);
    }
    return 0;
}

// A lock file a killed run left empty is taken over once it is a little old
// (two seconds for the settings lock, five for the single-instance lock):
// ages every lock in the folders by a minute instead of waiting for that.
// False when one could not be aged.
bool ageLocks(const QStringList &folders)
{
    for (const QString &folder : folders) {
        for (const QFileInfo &lock : QDir(folder).entryInfoList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
            timeval times[2]{};
            ::gettimeofday(&times[0], nullptr);
            times[0].tv_sec -= 60;
            times[1] = times[0];
            if (::utimes(QFile::encodeName(lock.filePath()).constData(), times) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// A save killed at any moment leaves the whole old or the whole new file,
// never a part of one.
class tst_KilledSaves final : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void killedPlaylistSave();
    void killedSettingsSave();
    void killedPositionsSave();

private:
    // Runs the child with the arguments and, once its first save is done,
    // kills it after a random time of up to maxUs microseconds; returns false
    // when it could not be started or saved nothing.
    bool runAndKill(const QStringList &arguments, qint64 maxUs);
    // Runs the child to its end.
    bool run(const QStringList &arguments);
    // The files in the folder besides the one named: what a save left behind.
    static QStringList leftovers(const QString &file);

    std::unique_ptr<UserFolders> m_folders;
    QRandomGenerator m_random{20240611};
};

bool tst_KilledSaves::runAndKill(const QStringList &arguments, qint64 maxUs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        return false;
    const bool saved = child.waitForReadyRead(60000);
    QThread::usleep(quint64(m_random.bounded(maxUs)));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    return saved;
}

bool tst_KilledSaves::run(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QStringList tst_KilledSaves::leftovers(const QString &file)
{
    QStringList names = QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden);
    names.removeOne(QFileInfo(file).fileName());
    return names;
}

void tst_KilledSaves::killedPlaylistSave()
{
    const QString file = m_folders->path() + QStringLiteral("/list.odv");
    const QByteArray old = playlistfile::format(version(1));
    const QByteArray saved = playlistfile::format(version(0));
    QVERIFY(writeBytes(file, old));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(run({QStringLiteral("--save-playlist"), file, QStringLiteral("200")}));
    const qint64 cycleUs = clock.nsecsElapsed() / 1000 / 200;
    qInfo("a save takes %lld us", cycleUs);

    for (int round = 0; round < 30; ++round) {
        QVERIFY(runAndKill({QStringLiteral("--save-playlist"), file, QStringLiteral("100000")}, 2 * cycleUs + 1));
        const QByteArray now = readBytes(file);
        QVERIFY2(now == old || now == saved, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
    }
    // A save killed before its commit may leave its temporary file beside
    // the list (where the file system has no unnamed temporary files).
    qInfo("left beside the list: %s", qPrintable(leftovers(file).join(u' ')));
}

void tst_KilledSaves::killedSettingsSave()
{
    const QString file = m_folders->settingsFile();
    // The store as a whole save of each version leaves it.
    QVERIFY(run({QStringLiteral("--save-settings"), QStringLiteral("1"), QStringLiteral("1")}));
    const QByteArray old = readBytes(file);
    QVERIFY(run({QStringLiteral("--save-settings"), QStringLiteral("1"), QStringLiteral("0")}));
    const QByteArray saved = readBytes(file);
    QVERIFY(old.contains("version 1/track 998") && !old.contains("version 0"));
    QVERIFY(saved.contains("version 0/track 999") && !saved.contains("version 1"));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(run({QStringLiteral("--save-settings"), QStringLiteral("10"), QStringLiteral("1")}));
    const qint64 cycleUs = clock.nsecsElapsed() / 1000 / 10;
    qInfo("a start and exit takes %lld us (with the process's own start)", cycleUs);

    // A run killed while it wrote a lock file (QSettings' write lock, or the
    // single-instance lock) may leave it empty: each next run finds it aged.
    const QStringList lockFolders{QFileInfo(file).path(), m_folders->path() + QStringLiteral("/runtime")};
    for (int round = 0; round < 40; ++round) {
        QVERIFY(runAndKill({QStringLiteral("--save-settings"), QStringLiteral("1000"), QStringLiteral("1")}, 2 * cycleUs));
        QVERIFY(ageLocks(lockFolders));
        const QByteArray now = readBytes(file);
        QVERIFY2(now == old || now == saved, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
    }
    // The start removes the temporary files the killed saves left, whenever
    // the kills came.
    QVERIFY(run({QStringLiteral("--save-settings"), QStringLiteral("1"), QStringLiteral("0")}));
    QCOMPARE(readBytes(file), saved);
    const QStringList left = leftovers(file);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void tst_KilledSaves::killedPositionsSave()
{
    const QString media = m_folders->path() + QStringLiteral("/media");
    QVERIFY(QDir().mkpath(media));
    for (int i = 0; i < ResumeStore::kMaxFiles; ++i)
        QVERIFY(writeBytes(media + QStringLiteral("/file %1.mkv").arg(i), QByteArray(i, 'x')));
    const QString file = m_folders->positionsFile();
    const auto positions = [&](int count) {
        return QStringList{QStringLiteral("--save-positions"), file, media, QString::number(count)};
    };
    QVERIFY(run(positions(1)));
    const QByteArray at20 = readBytes(file);
    QVERIFY(run(positions(2)));
    const QByteArray at21 = readBytes(file);
    QVERIFY(at20.contains("\n20.000\t0\t") && at20.endsWith("/file 0.mkv\n"));
    QVERIFY(at21.contains("\n21.000\t0\t") && at20 != at21);
    QCOMPARE(at21.count('\n'), ResumeStore::kMaxFiles + 1);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(run(positions(100)));
    const qint64 cycleUs = clock.nsecsElapsed() / 1000 / 100;
    qInfo("a write of the positions takes %lld us (with the process's start)", cycleUs);
    for (int round = 0; round < 30; ++round) {
        QVERIFY(runAndKill(positions(100000), 2 * cycleUs + 1));
        const QByteArray now = readBytes(file);
        QVERIFY2(now == at20 || now == at21,
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
    }
}

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--save-positions" && argc == 5) {
        QCoreApplication app(argc, argv);
        return savePositionsLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    if (mode == "--save-playlist" && argc == 4)
        return savePlaylistLoop(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    QApplication app(argc, argv);
    nameApplication();
    if (mode == "--save-settings" && argc == 4)
        return saveSettingsLoop(std::atoi(argv[2]), std::atoi(argv[3]));
    tst_KilledSaves test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedsaves.moc"
