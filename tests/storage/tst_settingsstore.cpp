/*
 * Tests the settings store against a real file: what one SettingsStore writes is checked through a
 * second store or in the bytes on disk. init() gives each test a folder of its own, so a store
 * starts empty unless the test writes the file first. Changes reach the disk by sync(), which the
 * tests call before they look, or by saveSoon(), for which they wait. Much of the rest is about
 * the playlist section, whose numbered keys must match the list last written, and about values
 * that must survive or be replaced by a default.
 */
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "support/filebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace sk = settingskeys;

// The real store, kept in a temporary XDG_CONFIG_HOME.
class tst_SettingsStore final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyStoreGivesDefaults();
    void roundTripOfEveryKey();
    void saveSoonWritesInTheBackground();
    void keptValuesAreRestoredExactly_data();
    void keptValuesAreRestoredExactly();
    void playlistStopsAtFirstGap();
    void writingPlaylistReplacesSection();
    void rewritingReadPlaylistGivesTheNewListOnly_data();
    void rewritingReadPlaylistGivesTheNewListOnly();
    void namelessKeyInThePlaylistKeepsTheList();
    void numbersThatAreNotNumbersReadAsDefault_data();
    void numbersThatAreNotNumbersReadAsDefault();

private:
    // Tests read and write this file directly where they need the stored text itself and not the
    // store's view of it.
    QString settingsFile() const { return m_dir->filePath(QStringLiteral("Ondavia/Ondavia.conf")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The new folder takes the place of the old one, which is deleted with its settings. A
// SettingsStore must be made after this, since the variable decides where its file is.
void tst_SettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit());
}

void tst_SettingsStore::emptyStoreGivesDefaults()
{
    const SettingsStore store;
    // The expected numbers are written out and not taken from the sk:: defaults, so a changed
    // default fails here.
    QCOMPARE(store.readNumber(sk::size, sk::width, sk::defaultWidth), 7785.0);
    QCOMPARE(store.readNumber(sk::size, sk::height, sk::defaultHeight), 5355.0);
    QCOMPARE(store.readNumber(sk::size, sk::left, sk::defaultLeft), 4980.0);
    QCOMPARE(store.readNumber(sk::size, sk::top, sk::defaultTop), 3090.0);
    QCOMPARE(store.read(sk::view, sk::compact, sk::compactOff), QStringLiteral("0"));
    QCOMPARE(store.read(sk::sound, sk::mute), QString());
    QCOMPARE(store.read(sk::playMode, sk::playMode), QString());
    QCOMPARE(store.read(sk::winPos, sk::winPos, sk::notOnTop), QStringLiteral("NotOnTop"));
    QVERIFY(store.readPlaylist().isEmpty());
}

void tst_SettingsStore::roundTripOfEveryKey()
{
    {
        SettingsStore store;
        // Quotation marks and a semicolon have a meaning of their own in an INI file, so the
        // second entry shows that such names come back whole.
        store.writePlaylist({QStringLiteral("/a.mp3"), QStringLiteral("/b c/\"d\";.wav")});
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000.5);
        store.writeNumber(sk::size, sk::compactWidth, 4000);
        store.writeNumber(sk::size, sk::compactHeight, 3000);
        store.writeNumber(sk::size, sk::top, -15);
        store.writeNumber(sk::size, sk::left, 45000);
        store.write(sk::view, sk::compact, sk::compactOn);
        store.write(sk::sound, sk::mute, sk::muteOn);
        store.write(sk::playMode, sk::playMode, sk::repPlayList);
        store.write(sk::winPos, sk::winPos, sk::onTop);
        QVERIFY(store.sync());
    }
    const SettingsStore store;
    QCOMPARE(store.readPlaylist(), (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/b c/\"d\";.wav")}));
    // Read as text to show that a whole number is stored without decimals.
    QCOMPARE(store.read(sk::size, sk::width), QStringLiteral("9000"));
    QCOMPARE(store.readNumber(sk::size, sk::height, 0), 6000.5);
    QCOMPARE(store.readNumber(sk::size, sk::compactWidth, 0), 4000.0);
    QCOMPARE(store.readNumber(sk::size, sk::compactHeight, 0), 3000.0);
    QCOMPARE(store.readNumber(sk::size, sk::top, 0), -15.0);
    QCOMPARE(store.readNumber(sk::size, sk::left, 0), 45000.0);
    QCOMPARE(store.read(sk::view, sk::compact), QStringLiteral("1"));
    QCOMPARE(store.read(sk::sound, sk::mute), QStringLiteral("On"));
    QCOMPARE(store.read(sk::playMode, sk::playMode), QStringLiteral("RepPlayList"));
    QCOMPARE(store.read(sk::winPos, sk::winPos), QStringLiteral("OnTop"));
}

// saveSoon() puts the changes on disk without a sync(); changes made while
// it runs stay pending and reach the disk with the next save; a sync() with
// nothing changed since writes nothing.
void tst_SettingsStore::saveSoonWritesInTheBackground()
{
    SettingsStore store;
    store.write(sk::sound, sk::mute, sk::muteOn);
    store.saveSoon();
    // Changes can fall into a save that is still running. Waiting for Volume=99 shows that the
    // last of them is not lost.
    for (int i = 0; i < 100; ++i) {
        store.write(sk::sound, sk::volume, QString::number(i));
        store.saveSoon();
    }
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(settingsFile()).contains("Volume=99"), 2000);
    QVERIFY(readBytes(settingsFile()).contains("Mute=On"));
    store.writePlaylist({QStringLiteral("/a.wav")});
    store.saveSoon();
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(settingsFile()).contains("0=/a.wav"), 2000);
    // The store reads the file it saved as its own: nothing to write again.
    const auto inode = [this] {
        // A save that puts a new file in the place of the old one changes the inode number, so an
        // equal number after sync() stands for a file that was not written again.
        struct stat st = {};
        return ::stat(QFile::encodeName(settingsFile()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t saved = inode();
    QCOMPARE(store.read(sk::sound, sk::volume), QStringLiteral("99"));
    store.writePlaylist({QStringLiteral("/a.wav")});
    QVERIFY(store.sync());
    QCOMPARE(inode(), saved);
}

// keep() and restore() put a key back as the file had it, over writes that
// were saved meanwhile: its own text (a number no float gives back, a value
// of QSettings' own types), or no key (nor section) at all.
void tst_SettingsStore::keptValuesAreRestoredExactly_data()
{
    QTest::addColumn<QByteArray>("file");
    // Left=1503.000 shows why the text is kept: read as a number and written again, it would
    // become 1503.
    QTest::newRow("plain values") << QByteArray("[Size]\nW=9007\nLeft=1503.000\n\n[Sound]\nMute=On\n");
    QTest::newRow("a list and an invalid value")
        << QByteArray("[Size]\nW=\"1, 2\"\nLeft=@Invalid()\nTop=@ByteArray(x)\n");
    QTest::newRow("some keys missing") << QByteArray("[Size]\nTop=750\n\n[Sound]\nMute=On\n");
    // Here the writes create [Size], so restoring has to take out the heading along with the keys.
    QTest::newRow("no such section") << QByteArray("[Sound]\nMute=On\n");
}

void tst_SettingsStore::keptValuesAreRestoredExactly()
{
    QFETCH(QByteArray, file);
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QVERIFY(writeBytes(settingsFile(), file));
    SettingsStore store;
    QList<SettingsStore::Kept> kept;
    // compactWidth is in none of the rows, so each row has at least one key that must be gone
    // again at the end.
    for (const QLatin1StringView key : {sk::width, sk::left, sk::top, sk::compactWidth})
        kept.append(store.keep(sk::size, key));
    for (const QLatin1StringView key : {sk::width, sk::left, sk::top, sk::compactWidth})
        store.writeNumber(sk::size, key, 4500);
    QVERIFY(store.sync());
    // Makes sure the writes reached the file. Without this the last comparison would also hold if
    // neither the writes nor restore() did anything.
    QVERIFY(readBytes(settingsFile()).contains("Wcompact=4500"));
    for (const SettingsStore::Kept &k : std::as_const(kept))
        store.restore(k);
    QVERIFY(store.sync());
    QCOMPARE(readBytes(settingsFile()), file);
}

void tst_SettingsStore::playlistStopsAtFirstGap()
{
    {
        SettingsStore store;
        store.write(sk::playListFiles, QStringLiteral("0"), QStringLiteral("/a.mp3"));
        store.write(sk::playListFiles, QStringLiteral("1"), QStringLiteral("/b.mp3"));
        // An empty value ends the list as a missing key does, so /d.mp3 under 3 is not reached.
        store.write(sk::playListFiles, QStringLiteral("2"), QString());
        store.write(sk::playListFiles, QStringLiteral("3"), QStringLiteral("/d.mp3"));
        store.sync();
    }
    QCOMPARE(SettingsStore().readPlaylist(), (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}));
}

void tst_SettingsStore::writingPlaylistReplacesSection()
{
    SettingsStore store;
    store.writePlaylist({QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3")});
    // Keys 1 and 2 of the longer list must go, or the section would read back as /x, /2, /3.
    store.writePlaylist({QStringLiteral("/x")});
    store.sync();
    QCOMPARE(SettingsStore().readPlaylist(), QStringList{QStringLiteral("/x")});
    store.writePlaylist({});
    store.sync();
    QVERIFY(!readBytes(settingsFile()).contains("PlayListFiles"));
}

// A playlist read at the start and saved at the exit: whatever the store held
// (a longer list, keys after a gap, an edit from outside in between), the
// section then holds exactly the new list.
void tst_SettingsStore::rewritingReadPlaylistGivesTheNewListOnly_data()
{
    QTest::addColumn<QStringList>("storedKeys"); // "key=value"
    QTest::addColumn<QStringList>("newList");
    QTest::addColumn<bool>("editFromOutside");
    const QStringList four{"0=/a", "1=/b", "2=/c", "3=/d"};
    QTest::newRow("shorter") << four << QStringList{"/a", "/x"} << false;
    QTest::newRow("longer") << four << QStringList{"/a", "/b", "/c", "/d", "/e"} << false;
    QTest::newRow("unchanged") << four << QStringList{"/a", "/b", "/c", "/d"} << false;
    QTest::newRow("emptied") << four << QStringList{} << false;
    // 3=/d is not read, as 2 is missing. Left in the file, it would come back as soon as a list of
    // three entries filled the gap.
    QTest::newRow("keys after a gap") << QStringList{"0=/a", "1=/b", "3=/d"} << QStringList{"/a", "/b"} << false;
    QTest::newRow("edited from outside") << four << QStringList{"/a", "/b", "/c", "/d"} << true;
}

void tst_SettingsStore::rewritingReadPlaylistGivesTheNewListOnly()
{
    QFETCH(QStringList, storedKeys);
    QFETCH(QStringList, newList);
    QFETCH(bool, editFromOutside);
    {
        SettingsStore store;
        for (const QString &kv : storedKeys)
            store.write(sk::playListFiles, kv.section(u'=', 0, 0), kv.section(u'=', 1));
        store.sync();
    }
    SettingsStore store;
    // The result is not used. The call puts the store in the state of a program that has loaded
    // its list, which the edit from outside then makes out of date.
    store.readPlaylist();
    if (editFromOutside) {
        QTest::qWait(20); // a new modification time
        SettingsStore other;
        other.write(sk::playListFiles, QStringLiteral("1"), QStringLiteral("/changed"));
        other.sync();
    }
    store.writePlaylist(newList);
    QVERIFY(store.sync());

    const SettingsStore after;
    QCOMPARE(after.readPlaylist(), newList);
    // Looks past the end of the new list, up to key 5, for leftovers that readPlaylist() would not
    // reach behind a gap. The default "none" tells a missing key from an empty one.
    for (int i = int(newList.size()); i < 6; ++i)
        QCOMPARE(after.read(sk::playListFiles, QString::number(i), QStringLiteral("none")), QStringLiteral("none"));
}

// A line without a key in the section (written by hand; found by the
// settings fuzz target) is no entry, and saving does not take it for the
// whole section: the list is kept.
void tst_SettingsStore::namelessKeyInThePlaylistKeepsTheList()
{
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QVERIFY(writeBytes(settingsFile(), "[PlayListFiles]\n0=/a\n=/x\n1=/b\n"));
    SettingsStore store;
    const QStringList list = store.readPlaylist();
    QCOMPARE(list, (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    // In QSettings, remove() with an empty key takes out the whole current group, so a nameless
    // key handled like the others would delete the entries with it.
    store.writePlaylist(list);
    QVERIFY(store.sync());
    QCOMPARE(SettingsStore().readPlaylist(), list);
}

void tst_SettingsStore::numbersThatAreNotNumbersReadAsDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("read");
    QTest::newRow("text") << QStringLiteral("wide") << 7785.0;
    QTest::newRow("empty") << QString() << 7785.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << 7785.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << 7785.0;
    // A double holds 1e300, but a float ends near 3.4e38, so this one fails for its size and not
    // for its spelling.
    QTest::newRow("too large for single precision") << QStringLiteral("1e300") << 7785.0;
    QTest::newRow("decimal") << QStringLiteral("8000.25") << 8000.25;
}

void tst_SettingsStore::numbersThatAreNotNumbersReadAsDefault()
{
    QFETCH(QString, stored);
    QFETCH(double, read);
    SettingsStore store;
    // Stored as text through write(), because writeNumber() takes a number and could not store
    // "wide".
    store.write(sk::size, sk::width, stored);
    QCOMPARE(store.readNumber(sk::size, sk::width, sk::defaultWidth), read);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
