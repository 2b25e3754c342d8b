#include "storage/playlistfile.h"
#include "support/filebytes.h"

#include <QTemporaryDir>
#include <QTest>

class tst_PlaylistFile final : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void writeGivesCrLfLines();
    void roundTrip();
    void garbageIsReadWithoutHang();
    void refusesWhatIsNoPlaylist_data();
    void refusesWhatIsNoPlaylist();
    void failedWriteKeepsOldFile();
    void writeToFullDevice();
};

void tst_PlaylistFile::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("paths");

    const QStringList ab{QStringLiteral("C:\\a.mp3"), QStringLiteral("/music/b.wav")};
    QTest::newRow("CR LF") << QByteArray("C:\\a.mp3\r\n/music/b.wav\r\n") << ab;
    QTest::newRow("CR alone") << QByteArray("C:\\a.mp3\r/music/b.wav\r") << ab;
    QTest::newRow("LF alone") << QByteArray("C:\\a.mp3\n/music/b.wav\n") << ab;
    QTest::newRow("no final line end") << QByteArray("C:\\a.mp3\r\n/music/b.wav") << ab;
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nC:\\a.mp3\r\n\n\r/music/b.wav\r\n\r\n") << ab;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "C:\\a.mp3\r\n/music/b.wav") << ab;
    QTest::newRow("non-ASCII") << QByteArray("/m\xC3\xBCsik/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\r\n")
                               << QStringList{QString::fromUtf8("/müsik/Песня.mp3")};
    QTest::newRow("kept as written") << QByteArray("  spaced name .MP3 \r\nrelative/x.ogg\r\n")
                                     << QStringList{QStringLiteral("  spaced name .MP3 "),
                                                    QStringLiteral("relative/x.ogg")};
    const QByteArray longLine(200000, 'x');
    QTest::newRow("very long line") << (longLine + "\r\n") << QStringList{QString::fromLatin1(longLine)};
}

void tst_PlaylistFile::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, paths);
    QCOMPARE(playlistfile::parse(data), paths);
}

void tst_PlaylistFile::writeGivesCrLfLines()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("two.odv"));
    QCOMPARE(playlistfile::write(file, {QStringLiteral("C:\\a.mp3"), QStringLiteral("D:\\b.wav")}), QString());
    QCOMPARE(readBytes(file), QByteArray("C:\\a.mp3\r\nD:\\b.wav\r\n"));

    QCOMPARE(playlistfile::write(file, {}), QString());
    QCOMPARE(QFileInfo(file).size(), 0);
}

void tst_PlaylistFile::roundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.odv"));
    const QStringList paths{QStringLiteral("/a b/\"quoted\"; name.mp3"), QString::fromUtf8("/ü/日本.flac"),
                            QStringLiteral("-leading-dash.wav"), QStringLiteral("${path}.ogg")};
    QCOMPARE(playlistfile::write(file, paths), QString());
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY(result.ok());
    QCOMPARE(result.paths, paths);
}

void tst_PlaylistFile::garbageIsReadWithoutHang()
{
    QByteArray garbage;
    quint32 x = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.append(char(x >> 24));
    }
    const QStringList paths = playlistfile::parse(garbage);
    for (const QString &p : paths)
        QVERIFY(!p.isEmpty());
}

void tst_PlaylistFile::refusesWhatIsNoPlaylist_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/list.odv");
    QTest::newRow("directory") << QStringLiteral("/tmp");
    QTest::newRow("device") << QStringLiteral("/dev/zero");
}

void tst_PlaylistFile::refusesWhatIsNoPlaylist()
{
    QFETCH(QString, path);
    const playlistfile::ReadResult result = playlistfile::read(path);
    QVERIFY(!result.ok());
    QVERIFY(result.paths.isEmpty());
}

void tst_PlaylistFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    // A path below a regular file cannot be created, whoever runs the test.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QVERIFY(playlistfile::write(blocker, {QStringLiteral("/old.mp3")}).isEmpty());
    const QString error = playlistfile::write(blocker + QStringLiteral("/sub.odv"), {QStringLiteral("/new.mp3")});
    QVERIFY(!error.isEmpty());
    QCOMPARE(playlistfile::read(blocker).paths, QStringList{QStringLiteral("/old.mp3")});
}

void tst_PlaylistFile::writeToFullDevice()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const QString error = playlistfile::write(QStringLiteral("/dev/full"), {QStringLiteral("/a.mp3")});
    QVERIFY(!error.isEmpty());
    // The device is still a device, not a file put in its place.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

QTEST_GUILESS_MAIN(tst_PlaylistFile)
#include "tst_playlistfile.moc"
