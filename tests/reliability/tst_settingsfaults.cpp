#include "app/frmplayer.h"
#include "filebytes.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "ui/picturebutton.h"
#include "userfolders.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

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

    void damagedStoreIsLeftAlone_data();
    void damagedStoreIsLeftAlone();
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
    frmPlayer w(engine);
    QVERIFY(w.Load({}));
    QVERIFY(w.isVisible());
    QVERIFY(w.playlist().isEmpty());
    QVERIFY(!engine.isMuted());
    QVERIFY(!w.menus().itmShuffle->isChecked());
    QCOMPARE(w.frameGeometry().size(), QSize(519, 357)); // 7785 x 5355 twips at 15 twips a pixel

    // What the user sets in this run holds for the run, though it cannot be saved.
    w.playlist().append(QStringLiteral("/music/new.wav"));
    w.controls().cmdMute->click();
    QVERIFY(engine.isMuted());
    w.controls().cmdPlay->click(); // Play applies the saved mute state again
    QVERIFY(engine.isMuted());
    w.close();
}

void tst_SettingsFaults::damagedStoreIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("random bytes") << randomBytes(4096);
    QTest::newRow("NUL-filled") << QByteArray(4096, '\0');
    QTest::newRow("a NUL inside a value") << QByteArray(goodStore).replace("two", QByteArray("t\0o", 3));
    // Read as U+FFFD and written back as such: the original bytes would be lost.
    QTest::newRow("not UTF-8") << QByteArray(goodStore).replace("two", "caf\xe9");
    QTest::newRow("truncated in a section name") << goodStore.left(goodStore.indexOf("[Size]") + 3);
    // A line with no "=" is dropped by the reader without a word.
    QTest::newRow("a line that is no key") << QByteArray(goodStore).replace("W=9000", "W 9000");
    QTest::newRow("unterminated section") << QByteArray(goodStore).replace("[Sound]", "[Sound");
    // Read as the section "Size=inf" (found by the fuzzer).
    QTest::newRow("unterminated section with an equals sign") << QByteArray(goodStore).replace("[Sound]", "[Size=inf");
    // The reader ends a section at its "]" and drops the rest of the line.
    QTest::newRow("a key after a section on its line") << QByteArray(goodStore).replace("[Sound]", "[Sound]Mute=On");
    QTest::newRow("a # comment") << QByteArray(goodStore).replace("[Sound]", "# sound\n[Sound]");
    // A lone CR ends a line for the reader, so the text after it is a line of its own.
    QTest::newRow("a lone CR") << QByteArray(goodStore).replace("W=9000", "W=9000\rjunk");
    QTest::newRow("printable garbage") << QByteArray("Lorem ipsum dolor sit amet\nconsectetur\n");
}

void tst_SettingsFaults::damagedStoreIsLeftAlone()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeBytes(storeFile(), content));
    startWithDefaultsAndClose();
    QCOMPARE(readBytes(storeFile()), content);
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
        frmPlayer w(engine);
        QVERIFY(w.Load({}));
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
        frmPlayer w(engine);
        QVERIFY(w.Load({}));
        // The store is read as usual …
        QCOMPARE(w.playlist().count(), 2);
        QVERIFY(engine.isMuted());
        QVERIFY(w.menus().itmShuffle->isChecked());
        // … and what cannot be written leaves the old store whole.
        w.playlist().removeAt(0);
        w.menus().itmShuffle->trigger();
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
        frmPlayer w(engine);
        QVERIFY(w.Load({}));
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
    frmPlayer w(engine);
    QVERIFY(w.Load({}));
    QCOMPARE(w.playlist().paths(), (QStringList{QStringLiteral("/music/one.wav"), QStringLiteral("/music/two.wav")}));
    QVERIFY(engine.isMuted());
    QVERIFY(w.menus().itmShuffle->isChecked());
    QCOMPARE(w.frameGeometry(), QRect(100, 50, 600, 400));
    w.close();
    QCOMPARE(readBytes(storeFile()), goodStore);
}

QTEST_MAIN(tst_SettingsFaults)
#include "tst_settingsfaults.moc"
