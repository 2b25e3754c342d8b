/*
 * Drives the playlist reader and writer through real files, and the bare parser and formatter
 * through byte strings. Parsing splits the bytes into lines and drops those that are not UTF-8,
 * while reading a file also resolves relative names against the list's folder, tries a name
 * without its outer blanks and leaves out lines too long to be a path. A write reports success as
 * an empty string and failure as text; a read hands back the entries, counts of dropped lines and
 * an error. No test uses files made by another, so they can run in any order.
 */
#include "storage/playlistfile.h"
#include "support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots as tests. One whose name ends in _data is not a test itself: it
// fills the rows for the slot of the same name, which then runs once per row.
class tst_PlaylistFile final : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void writeGivesCrLfLines();
    void roundTrip();
    void relativeLinesResolveAgainstTheListsFolder();
    void linesNotUtf8AreLeftOut();
    void aMillionEntriesLoad();
    void longEntriesAreWrittenWhole();
    void garbageIsReadWithoutHang();
    void linesTooLongAreLeftOut();
    void blanksAroundAName_data();
    void blanksAroundAName();
    void saveThroughALinkKeepsTheLink();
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
    // Empty lines give no entries, wherever they stand and whichever line ends make them, so the
    // result is the same two paths.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nC:\\a.mp3\r\n\n\r/music/b.wav\r\n\r\n") << ab;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: the C of "C:" would become part of \xBF.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "C:\\a.mp3\r\n/music/b.wav") << ab;
    QTest::newRow("non-ASCII") << QByteArray("/m\xC3\xBCsik/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\r\n")
                               << QStringList{QString::fromUtf8("/müsik/Песня.mp3")};
    // parse() neither trims blanks nor resolves relative names; both need the list's folder, which
    // read() knows and parse() is not given.
    QTest::newRow("kept as written") << QByteArray("  spaced name .MP3 \r\nrelative/x.ogg\r\n")
                                     << QStringList{QStringLiteral("  spaced name .MP3 "),
                                                    QStringLiteral("relative/x.ogg")};
    // Lines of 15, 16, 17 and 33 bytes, ends of each kind, runs of them
    // across the scanner's sixteen-byte steps.
    const QByteArray l15(15, 'a'), l16(16, 'b'), l17(17, 'c'), l33(33, 'd');
    // The first CR is byte 15 and its LF byte 16, so that pair lies across a step counted from the
    // start of the text. The eight line ends after the 17-byte line fill bytes 51 to 58 and must
    // leave no empty entry behind.
    QTest::newRow("mixed ends across the steps")
        << (l15 + "\r\n" + l16 + "\r" + l17 + "\n\r\n\r\r\n\n\n" + l33 + "\r\n\r\n" + l15)
        << QStringList{QString::fromLatin1(l15), QString::fromLatin1(l16), QString::fromLatin1(l17),
                       QString::fromLatin1(l33), QString::fromLatin1(l15)};
    // parse() sets no limit on length that this line reaches, though read() drops a line of 40001
    // bytes as too long.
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

    // The second write replaces the two lines of the first. An empty list is a file of no bytes,
    // without even a line end.
    QCOMPARE(playlistfile::write(file, {}), QString());
    QCOMPARE(QFileInfo(file).size(), 0);
}

void tst_PlaylistFile::roundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.odv"));
    // All the names start with a slash, so read() has nothing to resolve and must give them back
    // unchanged. They hold what quoting, option parsing or variable expansion would alter, a
    // byte-order mark that is not at the start of the file, and a character outside the 16-bit
    // range, stored as two UTF-16 units.
    const QStringList paths{QStringLiteral("/a b/\"quoted\"; name.mp3"), QString::fromUtf8("/ü/日本.flac"),
                            QStringLiteral("/-leading-dash.wav"), QStringLiteral("/${path}.ogg"),
                            QStringLiteral("/bom") + QChar(0xFEFF) + QStringLiteral("inside.wav"), QString::fromUtf8("/🎵.wav")};
    QCOMPARE(playlistfile::write(file, paths), QString());
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY(result.ok());
    QCOMPARE(result.paths.toStringList(), paths);
}

// Lines that are no full path are relative to the list's folder, as in every
// other player's playlists, wherever the program runs from.
void tst_PlaylistFile::relativeLinesResolveAgainstTheListsFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lists/sub")));
    const QString folder = dir.filePath(QStringLiteral("lists"));
    const QString file = folder + QStringLiteral("/list.odv");
    // Drive paths and http or https addresses count as full even where the system's own paths
    // start with a slash. A colon alone does not make a line an address: "not a:scheme.wav" is
    // still a relative name.
    QVERIFY(writeBytes(file, "a.wav\r\nsub/b.wav\r\n./c.wav\r\n../d.wav\r\n-e.wav\r\n/abs/f.wav\r\n"
                             "C:\\Music\\g.mp3\r\nhttp://host/h.mp3\r\nhttps://host/i.ogg\r\n"
                             "not a:scheme.wav\r\n\xC3\xBC.wav\r\n"));
    const QStringList expected{folder + QStringLiteral("/a.wav"),
                               folder + QStringLiteral("/sub/b.wav"),
                               folder + QStringLiteral("/c.wav"),
                               dir.path() + QStringLiteral("/d.wav"),
                               folder + QStringLiteral("/-e.wav"),
                               QStringLiteral("/abs/f.wav"),
                               QStringLiteral("C:\\Music\\g.mp3"),
                               QStringLiteral("http://host/h.mp3"),
                               QStringLiteral("https://host/i.ogg"),
                               folder + QStringLiteral("/not a:scheme.wav"),
                               folder + QString::fromUtf8("/ü.wav")};
    // Read from another folder, by a relative name too.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The list's own name is relative here, yet the entries must come out absolute. Otherwise they
    // would point elsewhere as soon as the working folder changes, as it does next.
    const playlistfile::ReadResult byRelativeName = playlistfile::read(QStringLiteral("lists/list.odv"));
    QVERIFY(QDir::setCurrent(QStringLiteral("/")));
    const playlistfile::ReadResult byFullName = playlistfile::read(file);
    // The working folder belongs to the whole process. It is put back before the checks below,
    // since a failing check returns from the test at once.
    QDir::setCurrent(before);
    QVERIFY(byRelativeName.ok() && byFullName.ok());
    QCOMPARE(byRelativeName.paths.toStringList(), expected);
    QCOMPARE(byFullName.paths.toStringList(), expected);
}

// A line whose bytes are not UTF-8 would read as another name (each stray
// byte as U+FFFD): it is left out and counted, and the other lines are kept.
void tst_PlaylistFile::linesNotUtf8AreLeftOut()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mixed.odv"));
    // Seven lines, of which five are bad. The first shows that the mark before it is removed and
    // that a proper two-byte é passes; the last has two bytes of a three-byte character and then
    // the file ends, with no line end to close it.
    QVERIFY(writeBytes(file, "\xEF\xBB\xBF/m/caf\xC3\xA9.wav\r\n"
                             "/m/caf\xE9.wav\r\n"       // Latin-1
                             "/m/\xC0\xAF.wav\r\n"      // an overlong '/'
                             "/m/\xED\xA0\x80.wav\r\n"  // a UTF-16 surrogate
                             "rel\xFF.wav\r\n"          // a relative line
                             "/m/ok.wav\r\n"
                             "/m/cut\xE2\x82"));        // cut short at the end
    const QStringList kept{QString::fromUtf8("/m/café.wav"), QStringLiteral("/m/ok.wav")};
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.leftOut, 5);
    QCOMPARE(result.paths.toStringList(), kept);
    // The parser drops the same lines but returns the paths alone, so the count is to be had from
    // read().
    QCOMPARE(playlistfile::parse(readBytes(file)), kept);

    // A file of UTF-8 lines only leaves nothing out.
    QCOMPARE(playlistfile::write(file, result.paths), QString());
    const playlistfile::ReadResult again = playlistfile::read(file);
    QCOMPARE(again.leftOut, 0);
    QCOMPARE(again.paths.toStringList(), kept);
}

// A million entries of ordinary 76-byte paths (78 MB) are a playlist, and
// saved again they are the same bytes: every line in its place, the pieces
// the writer makes joined without a byte lost or doubled.
void tst_PlaylistFile::aMillionEntriesLoad()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.odv"));
    QByteArray text;
    text.reserve(78'000'000);
    // The numbers start at 100000 and 1000000 so that their widths never change: i / 12 reaches
    // 83333, giving 183333, and the track number ends at 1999999. Each line is then 76 bytes and
    // CR LF, which makes the 78'000'000 checked below.
    for (int i = 0; i < 1'000'000; ++i)
        text += QByteArray("/home/user/Music/Some Artist/Album ") + QByteArray::number(100000 + i / 12) + "/Track " +
            QByteArray::number(1000000 + i) + " of the album AB.flac\r\n";
    QCOMPARE(text.size(), 78'000'000);
    QVERIFY(writeBytes(file, text));
    QVERIFY(text.size() < playlistfile::maxFileSize);
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.paths.size(), 1'000'000);
    QCOMPARE(result.paths.at(999'999),
             QStringLiteral("/home/user/Music/Some Artist/Album 183333/Track 1999999 of the album AB.flac"));
    const QString copy = dir.filePath(QStringLiteral("copy.odv"));
    QCOMPARE(playlistfile::write(copy, result.paths), QString());
    QVERIFY(readBytes(copy) == text);
}

// Entries longer than the writer's piece, between short ones and first.
void tst_PlaylistFile::longEntriesAreWrittenWhole()
{
    // A slash and 3 << 20 letters make 3145729 characters, all ASCII, so the UTF-8 form has as
    // many bytes. The order below puts a long entry first, one after a short entry and one
    // straight after another long one.
    const QString longEntry = QStringLiteral("/") + QString(3 << 20, u'n');
    const QStringList paths{longEntry, QStringLiteral("/a.mp3"), longEntry, longEntry, QStringLiteral("/b.mp3")};
    const QByteArray l = longEntry.toUtf8();
    QVERIFY(playlistfile::format(paths) == l + "\r\n/a.mp3\r\n" + l + "\r\n" + l + "\r\n/b.mp3\r\n");
}

void tst_PlaylistFile::garbageIsReadWithoutHang()
{
    QByteArray garbage;
    // The seed is fixed, so every run sees the same bytes and a failure can be repeated. The
    // product wraps at 32 bits, which is defined for unsigned numbers, and the top byte is taken
    // because the low bits of such a generator repeat after short periods.
    quint32 x = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.append(char(x >> 24));
    }
    // Random bytes bring stray line ends and broken UTF-8 in quantity. What survives is not fixed
    // here, just that the call returns and that no entry is empty.
    const QStringList paths = playlistfile::parse(garbage);
    for (const QString &p : paths)
        QVERIFY(!p.isEmpty());
}

// One line too long to be a path leaves the others readable; a file of
// nothing but such lines is no playlist.
void tst_PlaylistFile::linesTooLongAreLeftOut()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.odv"));
    const QByteArray tooLong = '/' + QByteArray(40000, 'x');
    QVERIFY(writeBytes(file, "/m/a.wav\r\n" + tooLong + "\r\n/m/b.wav\r\n" + tooLong + "\r\n"));
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The two counts are kept apart: damaged is for lines that are too long, leftOut for lines
    // that are not UTF-8.
    QCOMPARE(result.damaged, 2);
    QCOMPARE(result.leftOut, 0);
    QCOMPARE(result.paths.toStringList(), (QStringList{QStringLiteral("/m/a.wav"), QStringLiteral("/m/b.wav")}));
    // The longest line that can be a path is kept.
    const QByteArray longest = '/' + QByteArray(playlistfile::maxLineLength - 1, 'y');
    // The slash and maxLineLength - 1 letters come to exactly maxLineLength bytes, so the limit
    // itself is still allowed. The line end is not counted.
    QVERIFY(writeBytes(file, longest + "\r\n"));
    QCOMPARE(playlistfile::read(file).paths.toStringList(), QStringList{QString::fromLatin1(longest)});

    // The same long line that was skipped above now stands alone. With no entry left the read
    // fails, rather than passing for an empty playlist.
    QVERIFY(writeBytes(file, tooLong));
    const playlistfile::ReadResult none = playlistfile::read(file);
    QVERIFY(!none.ok());
    QVERIFY(none.paths.isEmpty());
}

void tst_PlaylistFile::blanksAroundAName_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("files"); // made in the list's folder; "@" is that folder
    QTest::addColumn<QString>("entry");
    QTest::newRow("absolute path after blanks") << "  @/a.wav" << QStringList{"@/a.wav"} << "@/a.wav";
    QTest::newRow("a tab and trailing blanks") << "\t@/a.wav  " << QStringList{"@/a.wav"} << "@/a.wav";
    QTest::newRow("relative name after blanks") << "  a.wav" << QStringList{"@/a.wav"} << "@/a.wav";
    // The name as written wins when both files exist; the trimmed name is tried after it.
    QTest::newRow("the name with blanks exists") << "  a.wav" << QStringList{"@/a.wav", "@/  a.wav"} << "@/  a.wav";
    // A line that starts with a blank is not an absolute path. With no file to decide for the
    // trimmed name, the whole line is joined to the folder: for a folder /t the entry is "/t/
    // /t/gone.wav".
    QTest::newRow("neither exists: as written") << "  @/gone.wav" << QStringList{} << "@/  @/gone.wav";
    // A line of blanks is not an empty line, so it stays an entry and is not dropped.
    QTest::newRow("blanks only") << "   " << QStringList{} << "@/   ";
}

// "  /music/a.wav" names /music/a.wav where no file has the name as written.
void tst_PlaylistFile::blanksAroundAName()
{
    QFETCH(QString, line);
    QFETCH(QStringList, files);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    // Links in the temporary path are resolved once, so that the line, the files and the expected
    // entry all spell the folder alike.
    const QString folder = QDir(dir.path()).canonicalPath();
    // The files must be there before the read, because their existence decides which form of the
    // name is used.
    for (const QString &f : files)
        QVERIFY(writeBytes(QString(f).replace(u'@', folder), "RIFF"));
    const QString file = folder + QStringLiteral("/list.odv");
    // The second line shows that handling the blanks of one line leaves the next as it is.
    QVERIFY(writeBytes(file, QString(line).replace(u'@', folder).toUtf8() + "\r\n/m/next.wav\r\n"));
    const playlistfile::ReadResult result = playlistfile::read(file);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.paths.toStringList(), (QStringList{entry.replace(u'@', folder), QStringLiteral("/m/next.wav")}));
}

// A list saved through a link ("playlist.odv -> real/list.odv") stays a
// link: the file it leads to holds the new list.
void tst_PlaylistFile::saveThroughALinkKeepsTheLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/list.odv"));
    const QString link = dir.filePath(QStringLiteral("playlist.odv"));
    QVERIFY(writeBytes(real, "/m/old.wav\r\n"));
    // The link stores this relative target as given. It is looked up from the link's own folder,
    // not from the working folder, while symLinkTarget() below reports it as an absolute path.
    QVERIFY(QFile::link(QStringLiteral("real/list.odv"), link));
    QCOMPARE(playlistfile::write(link, {QStringLiteral("/m/new.wav")}), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QCOMPARE(readBytes(real), QByteArray("/m/new.wav\r\n"));
    // Hidden files are listed too, here and in the folder of the real file, so a temporary file
    // left behind by the write would show in either place.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("playlist.odv"), QStringLiteral("real")}));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("list.odv")});
}

void tst_PlaylistFile::refusesWhatIsNoPlaylist_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/list.odv");
    QTest::newRow("directory") << QStringLiteral("/tmp");
    // /dev/zero never comes to an end, so a reader that went on until the end of the file would
    // not return.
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
    // The blocker is a regular file, so it cannot also be a folder that holds sub.odv. The write
    // has to say so in its result and leave the blocker's one entry alone.
    const QString error = playlistfile::write(blocker + QStringLiteral("/sub.odv"), {QStringLiteral("/new.mp3")});
    QVERIFY(!error.isEmpty());
    QCOMPARE(playlistfile::read(blocker).paths.toStringList(), QStringList{QStringLiteral("/old.mp3")});
}

void tst_PlaylistFile::writeToFullDevice()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // /dev/full can be opened but answers writes with "no space left", so this covers a failure
    // that an open alone would not show.
    const QString error = playlistfile::write(QStringLiteral("/dev/full"), {QStringLiteral("/a.mp3")});
    QVERIFY(!error.isEmpty());
    // The device is still a device, not a file put in its place.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// Makes a main() with a core application and no GUI, so the test needs no display. The .moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_PlaylistFile)
#include "tst_playlistfile.moc"
