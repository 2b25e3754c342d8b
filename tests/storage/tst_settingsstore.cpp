#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace sk = settingskeys;

// The real store, kept in a temporary XDG_CONFIG_HOME.
class tst_SettingsStore final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyStoreGivesDefaults();
    void roundTripOfEveryKey();
    void playlistStopsAtFirstGap();
    void writingPlaylistReplacesSection();
    void numbersThatAreNotNumbersReadAsDefault_data();
    void numbersThatAreNotNumbersReadAsDefault();

private:
    QString settingsFile() const { return m_dir->filePath(QStringLiteral("Ondavia/Ondavia.conf")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit());
}

void tst_SettingsStore::emptyStoreGivesDefaults()
{
    const SettingsStore store;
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

void tst_SettingsStore::playlistStopsAtFirstGap()
{
    {
        SettingsStore store;
        store.write(sk::playListFiles, QStringLiteral("0"), QStringLiteral("/a.mp3"));
        store.write(sk::playListFiles, QStringLiteral("1"), QStringLiteral("/b.mp3"));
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
    store.writePlaylist({QStringLiteral("/x")});
    store.sync();
    QCOMPARE(SettingsStore().readPlaylist(), QStringList{QStringLiteral("/x")});
    store.writePlaylist({});
    store.sync();
    QFile file(settingsFile());
    QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("PlayListFiles"));
}

void tst_SettingsStore::numbersThatAreNotNumbersReadAsDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("read");
    QTest::newRow("text") << QStringLiteral("wide") << 7785.0;
    QTest::newRow("empty") << QString() << 7785.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << 7785.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << 7785.0;
    QTest::newRow("too large for single precision") << QStringLiteral("1e300") << 7785.0;
    QTest::newRow("decimal") << QStringLiteral("8000.25") << 8000.25;
}

void tst_SettingsStore::numbersThatAreNotNumbersReadAsDefault()
{
    QFETCH(QString, stored);
    QFETCH(double, read);
    SettingsStore store;
    store.write(sk::size, sk::width, stored);
    QCOMPARE(store.readNumber(sk::size, sk::width, sk::defaultWidth), read);
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
