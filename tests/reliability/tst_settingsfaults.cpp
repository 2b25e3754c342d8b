#include "app/playerwindow.h"
#include "filebytes.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "widgets/picturebutton.h"
#include "storedplaylist.h"
#include "userfolders.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>
#include <unistd.h>

namespace {

// A store the program wrote: two entries, muted, shuffle, a wide window.
const QByteArray goodStore = "[PlayListFiles]\n0=/music/one.wav\n1=/music/two.wav\n\n"
                             "[PlayMode]\nPlayMode=Shuffle\n\n[Size]\nH=6000\nLeft=1500\nTop=750\nW=9000\n\n"
                             "[Sound]\nMute=On\n\n[View]\nCompact=0\n";

QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator random(9);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(random.bounded(256));
    return out;
}

// Makes the folder read-only for this process, also for root: a read-only
// bind mount of it in a mount namespace of this process's own.
bool makeReadOnly(const QString &dir)
{
    if (geteuid() != 0)
        return QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = QFile::encodeName(dir);
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// A tmpfs of `bytes` over the folder, in a mount namespace of this process's
// own (as root, or in a user namespace where that is allowed).
bool mountSmallDisk(const QString &dir, qint64 bytes)
{
    const QByteArray path = QFile::encodeName(dir);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (geteuid() != 0)
        return false;
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0;
}

void unmountSmallDisk(const QString &dir)
{
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

void makeWritable(const QString &dir)
{
    if (geteuid() == 0)
        umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
    else
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// A damaged, unreadable or unwritable settings store: the program starts with
// the defaults for what it cannot read, goes on working, and leaves a file it
// could not trust exactly as it was.
class tst_SettingsFaults final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init();
    void cleanup() { m_folders.reset(); }

    void damagedStoreIsKeptAside_data();
    void damagedStoreIsKeptAside();
    void storeSwappedWhileRunning_data();
    void storeSwappedWhileRunning();
    void fullDiskKeepsTheOldStore_data();
    void fullDiskKeepsTheOldStore();
    void startRemovesWhatKilledSavesLeft();
    void storeInPlaceOfSomethingElse_data();
    void storeInPlaceOfSomethingElse();
    void truncatedStoreReadsWhatIsThere();
    void readOnlyFolderLosesNothing();
    void deadWriteLockDoesNotStallSaving();
    void goodStoreReadsTheSame();

private:
    // Starts the window, checks it came up with every default, toggles mute
    // (which must hold for the session) and closes it.
    void startWithDefaultsAndClose();

    QString storeFile() const { return m_folders->settingsFile(); }
    std::unique_ptr<UserFolders> m_folders;
};

void tst_SettingsFaults::init()
{
    m_folders = std::make_unique<UserFolders>();
    QVERIFY(QDir().mkpath(QFileInfo(storeFile()).path()));
}

void tst_SettingsFaults::startWithDefaultsAndClose()
{
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QVERIFY(w.isVisible());
    QVERIFY(w.playlist().isEmpty());
    QVERIFY(!engine.isMuted());
    QVERIFY(!w.menus().shuffleAction->isChecked());
    QCOMPARE(w.frameGeometry().size(), QSize(519, 357)); // 7785 x 5355 twips at 15 twips a pixel

    // What the user sets in this run holds for the run, though it cannot be saved.
    w.playlist().append(QStringLiteral("/music/new.wav"));
    w.controls().muteButton->click();
    QVERIFY(engine.isMuted());
    w.controls().playButton->click(); // Play applies the saved mute state again
    QVERIFY(engine.isMuted());
    w.close();
}

void tst_SettingsFaults::damagedStoreIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("paths"); // what the start reads of the list
    QTest::addColumn<bool>("muted");
    const QStringList two{QStringLiteral("/music/one.wav"), QStringLiteral("/music/two.wav")};
    QTest::newRow("random bytes") << randomBytes(4096) << QStringList() << false;
    QTest::newRow("NUL-filled") << QByteArray(4096, '\0') << QStringList() << false;
    // The line of the entry is no text, but its key is: read, the byte as U+FFFD.
    QTest::newRow("a NUL inside a value") << QByteArray(goodStore).replace("two", QByteArray("t\0o", 3))
                                          << QStringList{two[0], QStringLiteral("/music/t") + QChar(0) + QStringLiteral("o.wav")}
                                          << true;
    QTest::newRow("not UTF-8") << QByteArray(goodStore).replace("two", "caf\xe9")
                               << QStringList{two[0], QString::fromUtf8("/music/caf\uFFFD.wav")} << true;
    QTest::newRow("truncated in a section name") << goodStore.left(goodStore.indexOf("[Size]") + 3) << two << false;
    // A line with no "=" is dropped by the reader.
    QTest::newRow("a line that is no key") << QByteArray(goodStore).replace("W=9000", "W 9000") << two << true;
    QTest::newRow("unterminated section") << QByteArray(goodStore).replace("[Sound]", "[Sound") << two << true;
    // Read as the section "Size=inf" (found by the fuzzer).
    QTest::newRow("unterminated section with an equals sign")
        << QByteArray(goodStore).replace("[Sound]", "[Size=inf") << two << false;
    // The reader ends a section at its "]" and drops the rest of the line.
    QTest::newRow("a key after a section on its line")
        << QByteArray(goodStore).replace("[Sound]\nMute=On", "[Sound]Mute=On") << two << false;
    QTest::newRow("a # comment") << QByteArray(goodStore).replace("[Sound]", "# sound\n[Sound]") << two << true;
    // A lone CR ends a line for the reader, so the text after it is a line of its own.
    QTest::newRow("a lone CR") << QByteArray(goodStore).replace("W=9000", "W=9000\rjunk") << two << true;
    QTest::newRow("a comment after a value")
        << QByteArray(goodStore).replace("one.wav", "one;two.wav") << QStringList{QStringLiteral("/music/one"), two[1]}
        << true;
    QTest::newRow("printable garbage") << QByteArray("Lorem ipsum dolor sit amet\nconsectetur\n") << QStringList()
                                       << false;
}

// A damaged store is moved aside whole under a name that says so, the user
// is told once where it is, the start reads what it can, and the exit saves
// a whole store as at any exit.
void tst_SettingsFaults::damagedStoreIsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, paths);
    QFETCH(bool, muted);
    QVERIFY(writeBytes(storeFile(), content));
    const QString folder = QFileInfo(storeFile()).path();
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        QCOMPARE(w.playlist().paths(), paths);
        QCOMPARE(engine.isMuted(), muted);
        // Told in a message that does not block, naming where the file is now.
        const QList<QMessageBox *> boxes = w.findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first()->isVisible() && !boxes.first()->isModal());
        const QStringList aside = QDir(folder).entryList({QStringLiteral("Ondavia.conf.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(boxes.first()->text().contains(QDir(folder).filePath(aside.first())),
                 qPrintable(boxes.first()->text()));
        QCOMPARE(readBytes(QDir(folder).filePath(aside.first())), content);
        w.playlist().append(QStringLiteral("/music/new.wav"));
        w.close();
    }
    // A whole store, with this run's list, is saved in its place …
    {
        const SettingsStore store;
        QCOMPARE(store.readPlaylist(), paths + QStringList{QStringLiteral("/music/new.wav")});
        QCOMPARE(store.read(settingskeys::sound, settingskeys::mute), muted ? QStringLiteral("On") : QString());
    }
    // … and the next start has nothing to tell.
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QVERIFY(w.findChildren<QMessageBox *>().isEmpty());
    QCOMPARE(QDir(folder).entryList({QStringLiteral("Ondavia.conf.damaged-*")}, QDir::Files).size(), 1);
}

// The store replaced, while the program runs, by something else: the save
// makes the start's checks again and writes nothing into it, at once.
void tst_SettingsFaults::storeSwappedWhileRunning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe (writing or reading it would block)") << "fifo";
    QTest::newRow("a link to /dev/zero (it never ends)") << "zero";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link that leads nowhere") << "dangling";
}

void tst_SettingsFaults::storeSwappedWhileRunning()
{
    QFETCH(QString, kind);
    QVERIFY(writeBytes(storeFile(), goodStore));
    const QByteArray path = QFile::encodeName(storeFile());
    QElapsedTimer clock;
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        QCOMPARE(w.playlist().count(), 2);
        w.playlist().removeAt(0);
        QVERIFY(QFile::remove(storeFile()));
        if (kind == QLatin1StringView("fifo"))
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        else if (kind == QLatin1StringView("zero"))
            QCOMPARE(symlink("/dev/zero", path.constData()), 0);
        else if (kind == QLatin1StringView("folder"))
            QVERIFY(QDir().mkdir(storeFile()));
        else
            QCOMPARE(symlink("/nowhere/Ondavia.conf", path.constData()), 0);
        clock.start();
        w.close();
    }
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("the exit took %1 ms").arg(clock.elapsed())));
    struct stat st{};
    QCOMPARE(lstat(path.constData(), &st), 0);
    if (kind == QLatin1StringView("fifo"))
        QVERIFY(S_ISFIFO(st.st_mode));
    else if (kind == QLatin1StringView("folder"))
        QVERIFY(S_ISDIR(st.st_mode) && QDir(storeFile()).isEmpty());
    else
        QVERIFY(S_ISLNK(st.st_mode));
    QCOMPARE(QDir(QFileInfo(storeFile()).path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
             kind == QLatin1StringView("folder") ? 0 : 1);
}

// A nearly full disk: the new store cannot be written whole, so the old one
// stays as it was (a tmpfs of a few KiB in a mount namespace of its own).
void tst_SettingsFaults::fullDiskKeepsTheOldStore_data()
{
    QTest::addColumn<int>("freeKiB");
    QTest::newRow("24 KiB free") << 24;
    QTest::newRow("12 KiB free") << 12;
    QTest::newRow("4 KiB free") << 4;
}

void tst_SettingsFaults::fullDiskKeepsTheOldStore()
{
    QFETCH(int, freeKiB);
    const QString folder = QFileInfo(storeFile()).path();
    if (!mountSmallDisk(folder, 64 * 1024))
        QSKIP("this process cannot mount a small file system");
    QStringList list;
    for (int i = 0; i < 900; ++i)
        list.append(QStringLiteral("/music/album %1/track %2.wav").arg(i / 10).arg(i));
    QVERIFY(storePlaylist(list));
    const QByteArray old = readBytes(storeFile());
    QVERIFY(old.size() > 26000);
    // Less stays free than a new store takes (the file system counts in pages of 4 KiB).
    const qint64 storePages = (old.size() + 4095) / 4096 * 4096;
    QVERIFY(writeBytes(folder + QStringLiteral("/filler"), QByteArray(64 * 1024 - freeKiB * 1024 - storePages, 'x')));
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        QCOMPARE(w.playlist().count(), 900);
        w.controls().muteButton->click();
        w.menus().shuffleAction->trigger();
        // The new store is larger than the old one by far more than is free.
        for (int i = 0; i < 300; ++i)
            w.playlist().append(QStringLiteral("/music/added/track %1.wav").arg(i));
        w.close();
    }
    const QByteArray now = readBytes(storeFile());
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    unmountSmallDisk(folder);
    QCOMPARE(now.size(), old.size());
    QCOMPARE(now, old);
    left.removeOne(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("Ondavia.conf")});
}

// Saves killed midway left their temporary files beside the store: the start
// removes those of its own store, and nothing else.
void tst_SettingsFaults::startRemovesWhatKilledSavesLeft()
{
    QVERIFY(writeBytes(storeFile(), goodStore));
    const QString folder = QFileInfo(storeFile()).path();
    const QStringList stale{QStringLiteral("Ondavia.conf.saving-Ab12Cd"), QStringLiteral("Ondavia.conf.saving-zzzzzz"),
                            QStringLiteral("Ondavia.conf.QwErTy")}; // the last as QSaveFile named them
    const QStringList kept{QStringLiteral("Ondavia.conf.backup"),         QStringLiteral("Ondavia.conf.Backup"),
                           QStringLiteral("Ondavia.conf.saving-running"), QStringLiteral("Ondavia.conf.saving-A"),
                           QStringLiteral("Other.conf.saving-Ab12Cd"),    QStringLiteral("Ondavia.conf.QwErTyUi")};
    for (const QString &name : stale + kept) {
        QVERIFY(writeBytes(QDir(folder).filePath(name), goodStore.left(40)));
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // A save that is running holds its file locked; it is left alone, however old.
    const int running = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Ondavia.conf.saving-running"))).constData(),
                               O_RDWR | O_CLOEXEC);
    QVERIFY(running >= 0);
    const int live = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Ondavia.conf.saving-Ab12Cd"))).constData(),
                            O_RDWR | O_CLOEXEC);
    QVERIFY(live >= 0);
    QCOMPARE(::flock(running, LOCK_EX), 0);
    ::close(live); // a killed save's lock went with it
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.close();
    }
    ::close(running);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(QStringLiteral("Ondavia.conf"));
    std::sort(left.begin(), left.end());
    QStringList expected = kept;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(left, expected);
}

void tst_SettingsFaults::storeInPlaceOfSomethingElse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe (reading it would block the start)") << "fifo";
    QTest::newRow("unreadable (no permissions)") << "unreadable";
}

void tst_SettingsFaults::storeInPlaceOfSomethingElse()
{
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(storeFile());
    if (kind == QLatin1StringView("folder")) {
        QVERIFY(QDir().mkdir(storeFile()));
    } else if (kind == QLatin1StringView("fifo")) {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else {
        if (geteuid() == 0)
            QSKIP("root reads a file without permissions: tst_settingsfaults_unprivileged runs this case");
        QVERIFY(writeBytes(storeFile(), goodStore));
        QVERIFY(QFile::setPermissions(storeFile(), {}));
    }
    QElapsedTimer clock;
    clock.start();
    startWithDefaultsAndClose();
    QVERIFY2(clock.elapsed() < 5000, "the start waited on the store");

    struct stat st{};
    QCOMPARE(lstat(path.constData(), &st), 0);
    if (kind == QLatin1StringView("folder"))
        QVERIFY(S_ISDIR(st.st_mode));
    else if (kind == QLatin1StringView("fifo"))
        QVERIFY(S_ISFIFO(st.st_mode));
    else
        QVERIFY(S_ISREG(st.st_mode) && (st.st_mode & 0777) == 0 && st.st_size == goodStore.size());
}

void tst_SettingsFaults::truncatedStoreReadsWhatIsThere()
{
    // Cut inside the second entry's path: what is there is read, the rest
    // has its defaults, and the exit writes a whole store again.
    QVERIFY(writeBytes(storeFile(), goodStore.left(goodStore.indexOf("two.wav") + 2)));
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        QCOMPARE(w.playlist().paths(), (QStringList{QStringLiteral("/music/one.wav"), QStringLiteral("/music/tw")}));
        QVERIFY(!engine.isMuted());
        QCOMPARE(w.frameGeometry().size(), QSize(519, 357));
        w.close();
    }
    const SettingsStore store;
    QVERIFY(store.isWritable());
    QCOMPARE(store.readPlaylist().size(), 2);
    QCOMPARE(store.read(settingskeys::view, settingskeys::compact), QStringLiteral("0"));
}

void tst_SettingsFaults::readOnlyFolderLosesNothing()
{
    QVERIFY(writeBytes(storeFile(), goodStore));
    const QString folder = QFileInfo(storeFile()).path();
    if (!makeReadOnly(folder))
        QSKIP("this process cannot make a folder read-only");
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        // The store is read as usual …
        QCOMPARE(w.playlist().count(), 2);
        QVERIFY(engine.isMuted());
        QVERIFY(w.menus().shuffleAction->isChecked());
        // … and what cannot be written leaves the old store whole.
        w.playlist().removeAt(0);
        w.menus().shuffleAction->trigger();
        w.close();
    }
    const QByteArray kept = readBytes(storeFile());
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    makeWritable(folder);
    QCOMPARE(kept, goodStore);
    QCOMPARE(files, QStringList{QStringLiteral("Ondavia.conf")});
}

// A run killed while the store was being written left its lock file empty.
void tst_SettingsFaults::deadWriteLockDoesNotStallSaving()
{
    QVERIFY(writeBytes(storeFile(), goodStore));
    QFile lock(storeFile() + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    lock.close();
    QElapsedTimer clock;
    clock.start();
    {
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
        w.playlist().removeAt(0);
        w.close();
    }
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("saving took %1 ms").arg(clock.elapsed())));
    QCOMPARE(SettingsStore().readPlaylist(), QStringList{QStringLiteral("/music/two.wav")});
}

void tst_SettingsFaults::goodStoreReadsTheSame()
{
    QVERIFY(writeBytes(storeFile(), goodStore));
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QCOMPARE(w.playlist().paths(), (QStringList{QStringLiteral("/music/one.wav"), QStringLiteral("/music/two.wav")}));
    QVERIFY(engine.isMuted());
    QVERIFY(w.menus().shuffleAction->isChecked());
    QCOMPARE(w.frameGeometry(), QRect(100, 50, 600, 400));
    w.close();
    QCOMPARE(readBytes(storeFile()), goodStore);
}

QTEST_MAIN(tst_SettingsFaults)
#include "tst_settingsfaults.moc"
