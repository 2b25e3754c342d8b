/*
 * Tests how playlists are read and saved, using files on disk. The reading tests write a data
 * row's bytes below a temporary folder, call readPlaylist() on that file and compare entries,
 * titles and the counts of what was passed over, or the reason for a refusal. The saving tests go
 * through save(), which commits what writePlaylistUncommitted() prepared, then check the bytes,
 * read them back or let mpv play them. The format follows from the file name, so rows carry names
 * as well as contents.
 */
#include "storage/atomicfile.h"
#include "storage/playlistformat.h"
#include "support/filebytes.h"
#include "support/mediafiles.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Other players' playlists as they are found in the wild, read through the
// one entry point the program uses, and the M3U8 that Save playlist writes.
class tst_PlaylistFormats final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formatByName_data();
    void formatByName();
    void realWorldShapes_data();
    void realWorldShapes();
    void refused_data();
    void refused();
    void m3u8SaveLoadsBack();
    void m3u8SaveReadsInMpv();
    void odvStaysOdv();

private:
    // The folder the playlists are in, below the test's temporary folder.
    QString lists() const { return m_dir.filePath(QStringLiteral("lists")); }
    static QString save(const QString &file, const PathList &paths, const QStringList &titles);

    // One folder for the whole run, removed with the test object. Files of earlier rows stay in
    // it, so a test must write its own file before it reads one.
    QTemporaryDir m_dir;
};

void tst_PlaylistFormats::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("lists")));
}

QString tst_PlaylistFormats::save(const QString &file, const PathList &paths, const QStringList &titles)
{
    // The target is not replaced yet at this point. A list that cannot be written comes back with
    // an error and is not committed, which is what leaves an old file untouched.
    textfilesave::Written written = writePlaylistUncommitted(file, paths, titles);
    if (!written.error.isEmpty() || !written.file)
        return written.error.isEmpty() ? QStringLiteral("no file") : written.error;
    return written.file->commit() ? QString() : written.file->errorString();
}

void tst_PlaylistFormats::formatByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("openFileFormat"); // with the .odv test of Open file
    const int none = int(PlaylistFormat::None), odv = int(PlaylistFormat::Odv), m3u = int(PlaylistFormat::M3u);
    QTest::newRow("odv") << "/l/a.odv" << odv << odv;
    // Qt::CaseSensitive matters to .odv alone: "A.ODV" is then no playlist, while "A.M3U8",
    // "radio.Pls" and "mix.XSPF" keep their format.
    QTest::newRow("ODV") << "/l/A.ODV" << odv << none;
    // The ending odv counts without a full stop, the ending m3u does not: compare "/l/am3u" below.
    QTest::newRow("odv with no full stop") << "/l/aodv" << odv << odv;
    QTest::newRow("m3u") << "/l/a.m3u" << m3u << m3u;
    QTest::newRow("M3U8") << "/l/A.M3U8" << m3u << m3u;
    QTest::newRow("pls") << "/l/radio.Pls" << int(PlaylistFormat::Pls) << int(PlaylistFormat::Pls);
    QTest::newRow("xspf") << "/l/mix.XSPF" << int(PlaylistFormat::Xspf) << int(PlaylistFormat::Xspf);
    QTest::newRow("no full stop before m3u") << "/l/am3u" << none << none;
    QTest::newRow("media") << "/m/a.mp3" << none << none;
    QTest::newRow("m3u folder name") << "/l.m3u/a.mp3" << none << none;
}

void tst_PlaylistFormats::formatByName()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QFETCH(int, openFileFormat);
    QCOMPARE(int(playlistFormatOf(path)), format);
    QCOMPARE(int(playlistFormatOf(path, Qt::CaseSensitive)), openFileFormat);
}

// Paths below: "{dir}" is the playlist's folder, "{up}" the one above it.
void tst_PlaylistFormats::realWorldShapes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("leftOut"); // names not UTF-8
    QTest::addColumn<int>("damaged");
    QTest::addColumn<int>("nested");
    // For lists in which no entry has a title: the reader then gives an empty list, not one "" per
    // entry. Once one entry has a title, there is one item per path, with "" for the rest.
    const QStringList none;

    // M3U and M3U8.
    QTest::newRow("m3u plain") << "plain.m3u" << QByteArray("a.mp3\n/abs/b.mp3\n  spaced.ogg  \n\n")
                               << QStringList{"{dir}/a.mp3", "/abs/b.mp3", "{dir}/spaced.ogg"} << none << 0 << 0 << 0;
    // The title begins after the first comma outside quotation marks, so the commas in tvg-name
    // and group-title do not cut it, and later commas belong to it. The #EXTVLCOPT line becomes
    // neither path nor title, and the last entry counts though no line end follows it.
    QTest::newRow("m3u8 extended, CR LF, BOM, commas in titles")
        << "list.m3u8"
        << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n"
                      "#EXTINF:215,Artist, The - Song, Part 2\r\nsong.mp3\r\n"
                      "#EXTINF:-1 tvg-name=\"a, b\" group-title=\"News, Live\",Radio, One\r\n"
                      "http://radio.example/stream\r\n"
                      "#EXTVLCOPT:network-caching=1000\r\n"
                      "untitled.mp3\r\n"
                      "#EXTINF:12,\r\nempty-title.mp3")
        << QStringList{"{dir}/song.mp3", "http://radio.example/stream", "{dir}/untitled.mp3", "{dir}/empty-title.mp3"}
        << QStringList{"Artist, The - Song, Part 2", "Radio, One", "", ""} << 0 << 0 << 0;
    // A CR with no LF ends a line too. Otherwise the whole file would be one comment line starting
    // with #EXTM3U, and the list would be empty.
    QTest::newRow("m3u CR alone") << "mac.m3u" << QByteArray("#EXTM3U\r#EXTINF:1,T\ra.mp3\rb.mp3\r")
                                  << QStringList{"{dir}/a.mp3", "{dir}/b.mp3"} << QStringList{"T", ""} << 0 << 0 << 0;
    // Paths with a drive letter, a server or a leading backslash are kept as they stand. The
    // relative ones get slashes and are resolved against the playlist's folder: "..\c.mp3" becomes
    // c.mp3 in the folder above.
    QTest::newRow("m3u Windows paths")
        << "win.m3u" << QByteArray("C:\\Music\\a.mp3\r\nMusic\\Sub\\b.mp3\r\n..\\c.mp3\r\n\\\\server\\share\\d.mp3\r\n"
                                   "\\Music\\e.mp3\r\nD:/f.mp3\r\n")
        << QStringList{"C:\\Music\\a.mp3", "{dir}/Music/Sub/b.mp3", "{up}/c.mp3", "\\\\server\\share\\d.mp3",
                       "\\Music\\e.mp3", "D:/f.mp3"}
        << none << 0 << 0 << 0;
    QTest::newRow("m3u relative paths")
        << "rel.m3u" << QByteArray("../up.mp3\n./here.ogg\nsub/x y.flac\nsub/../back.wav\n-dash.mp3\n")
        << QStringList{"{up}/up.mp3", "{dir}/here.ogg", "{dir}/sub/x y.flac", "{dir}/back.wav", "{dir}/-dash.mp3"}
        << none << 0 << 0 << 0;
    // Six lines give three paths. %E9 alone is not UTF-8 and makes the 1 left out; another host
    // and a decoded line break make the 2 damaged. The scheme may be in capitals, and %23 becomes
    // a # inside the name without starting a comment.
    QTest::newRow("m3u file URLs")
        << "urls.m3u"
        << QByteArray("file:///music/My%20Song.mp3\nfile://localhost/music/b%23c.ogg\nFILE:///music/%C3%BC.mp3\n"
                      "file://otherhost/music/d.mp3\nfile:///music/caf%E9.mp3\nfile:///music/%0A.mp3\n")
        << QStringList{"/music/My Song.mp3", "/music/b#c.ogg", QString::fromUtf8("/music/ü.mp3")} << none << 1 << 2 << 0;
    QTest::newRow("m3u entries that are URLs")
        << "urls.m3u8"
        << QByteArray("https://example.org/live/index.m3u8\nhttp://host:8000/stream.mp3?x=1&y=%20\nrtsp://cam/feed\n")
        << QStringList{"https://example.org/live/index.m3u8", "http://host:8000/stream.mp3?x=1&y=%20", "rtsp://cam/feed"}
        << none << 0 << 0 << 0;
    // A local entry that is itself a playlist is counted instead of listed: other.m3u, radio.PLS,
    // x.odv and mix.xspf make the 4. The same ending on an http address does not count, so that
    // entry stays.
    QTest::newRow("m3u nested playlists")
        << "outer.m3u" << QByteArray("other.m3u\nradio.PLS\n/l/x.odv\nfile:///l/mix.xspf\nhttp://host/pl.m3u\nsong.mp3\n")
        << QStringList{"http://host/pl.m3u", "{dir}/song.mp3"} << none << 0 << 0 << 4;
    // A bad line does not stop the entries after it. The two names that are not UTF-8 make the 2
    // left out, and the title Lost goes with the second of them: last.mp3 must not inherit it,
    // which the empty title list checks.
    QTest::newRow("m3u garbage lines")
        << "junk.m3u"
        << QByteArray("#EXTM3U\n#EXTINF:broken-no-comma\nok.mp3\n\x01\x02junk\n\xFF\xFE bad\n   \t \n#random comment\n"
                      "#EXTINF:1,caf\xE9\nnext.mp3\n#EXTINF:1,Lost\n\xC3(.mp3\nlast.mp3\n")
        << QStringList{"{dir}/ok.mp3", "{dir}/next.mp3", "{dir}/last.mp3"} << none << 2 << 3 << 0;

    // PLS.
    QTest::newRow("pls CR LF, BOM, titles")
        << "radio.pls"
        << QByteArray("\xEF\xBB\xBF[playlist]\r\nNumberOfEntries=2\r\nFile1=song.mp3\r\nTitle1=Artist - Song, Live\r\n"
                      "Length1=215\r\nFile2=http://radio.example:8000/\r\nTitle2=Radio = One\r\nLength2=-1\r\nVersion=2\r\n")
        << QStringList{"{dir}/song.mp3", "http://radio.example:8000/"} << QStringList{"Artist - Song, Live", "Radio = One"}
        << 0 << 0 << 0;
    // Entries are ordered by number, not by their place in the file or as text, where 10 would
    // come before 3. Numbers may have gaps, keys may have blanks round them, and Title7 without a
    // File7 is dropped without counting as damaged.
    QTest::newRow("pls numbered out of order, any case")
        << "order.pls" << QByteArray("[Playlist]\nfile10=j.mp3\nfile3=c.mp3\n FILE1 = a.mp3 \ntitle3=C\nTitle7=no file\n")
        << QStringList{"{dir}/a.mp3", "{dir}/c.mp3", "{dir}/j.mp3"} << QStringList{"", "C", ""} << 0 << 0 << 0;
    QTest::newRow("pls Windows paths and file URLs")
        << "win.pls"
        << QByteArray("[playlist]\r\nFile1=C:\\Music\\a.mp3\r\nFile2=Music\\b.mp3\r\nFile3=file:///music/My%20Song.mp3\r\n")
        << QStringList{"C:\\Music\\a.mp3", "{dir}/Music/b.mp3", "/music/My Song.mp3"} << none << 0 << 0 << 0;
    // The 5 damaged are the line without =, FileX, File with no number, the second File2 and the
    // title that is not UTF-8. The first File2 wins, so ok.mp3 stays, without a title. The comment
    // and the key under [other] add nothing to the counts.
    QTest::newRow("pls nested and garbage")
        << "junk.pls"
        << QByteArray("[playlist]\nFile1=inner.m3u\nFile2=ok.mp3\nthis is junk\nFileX=bad.mp3\nFile=bad.mp3\n"
                      "File2=dup.mp3\nFile3=\xFF.mp3\nTitle2=\xFF\n; a comment\n[other]\nFile9=ignored.mp3\n")
        << QStringList{"{dir}/ok.mp3"} << none << 1 << 5 << 1;

    // XSPF.
    QTest::newRow("xspf as players write it")
        << "mix.xspf"
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\" xmlns:p=\"http://example.org/player/0\">\n"
                      "  <title>Mix</title>\n  <trackList>\n"
                      "    <track><location>file:///music/My%20Song.mp3</location><title>Song</title>"
                      "<creator>Artist</creator><duration>1000</duration>\n"
                      "      <extension application=\"http://example.org/player/0\"><p:id>0</p:id></extension></track>\n"
                      "    <track><location>sub/a%26b.ogg</location><location>file:///ignored.mp3</location></track>\n"
                      "    <track><location>https://example.org/live.m3u8</location><title>Live, HD</title></track>\n"
                      "  </trackList>\n"
                      "  <extension application=\"http://example.org/player/0\"><p:node title=\"x\"/></extension>\n"
                      "</playlist>\n")
        << QStringList{"/music/My Song.mp3", "{dir}/sub/a&b.ogg", "https://example.org/live.m3u8"}
        << QStringList{"Artist - Song", "", "Live, HD"} << 0 << 0 << 0;
    // Blanks round a location are trimmed and entities are decoded. The file URL gives its path
    // part as a Unix path, so "/C:/Music/b c.mp3" keeps the slash in front of the drive letter.
    QTest::newRow("xspf CR LF, BOM, entities, Windows path")
        << "win.xspf"
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<playlist xmlns=\"http://xspf.org/ns/0/\">\r\n<trackList>\r\n"
                      "<track><location>  C:\\Music\\a.mp3 </location><title>Tom &amp; Jerry</title></track>\r\n"
                      "<track><location>file:///C:/Music/b%20c.mp3</location></track>\r\n"
                      "</trackList></playlist>\r\n")
        << QStringList{"C:\\Music\\a.mp3", "/C:/Music/b c.mp3"} << QStringList{"Tom & Jerry", ""} << 0 << 0 << 0;
    QTest::newRow("xspf nested and garbage")
        << "junk.xspf"
        << QByteArray("<playlist><trackList><track><location>inner.xspf</location></track>"
                      "<track><title>no location</title></track>"
                      "<track><location>file://host/x.mp3</location></track>"
                      "<track><location>caf%E9.mp3</location></track><junk/>"
                      "<track><location>ok.mp3</location></track></trackList></playlist>")
        << QStringList{"{dir}/ok.mp3"} << none << 1 << 2 << 1;
    // The XML ends inside the second track. The first is complete, so the list is read with 1
    // damaged instead of being refused; d.xspf in refused_data() breaks off before a first entry
    // is complete and gives an error.
    QTest::newRow("xspf broken after an entry")
        << "cut.xspf"
        << QByteArray("<playlist><trackList><track><location>a.mp3</location></track><track><location>b.mp3</loc")
        << QStringList{"{dir}/a.mp3"} << none << 0 << 1 << 0;
}

void tst_PlaylistFormats::realWorldShapes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, titles);
    QFETCH(int, leftOut);
    QFETCH(int, damaged);
    QFETCH(int, nested);
    for (QString &path : paths)
        path.replace(QStringLiteral("{dir}"), lists()).replace(QStringLiteral("{up}"), m_dir.path());

    const QString file = lists() + u'/' + name;
    QVERIFY(writeBytes(file, bytes));
    const PlaylistRead read = readPlaylist(file);
    // Checked before the parts, so that a refused file shows its error text instead of a
    // difference in paths.
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.paths.toStringList(), paths);
    QCOMPARE(read.titles, titles);
    QCOMPARE(read.leftOut, leftOut);
    QCOMPARE(read.damaged, damaged);
    QCOMPARE(read.nested, nested);
}

void tst_PlaylistFormats::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The length is given because a QByteArray made from a plain literal ends at the first zero
    // byte: 6 bytes up to the line end and 3 binary ones make 9. Without it the row would hold a
    // valid list of one entry.
    QTest::newRow("m3u binary") << "a.m3u" << QByteArray("a.mp3\n\0\x01\x02", 9) << "binary";
    QTest::newRow("m3u8 streaming list")
        << "stream.m3u8"
        << QByteArray("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nseg0.ts\n#EXTINF:10,\nseg1.ts\n")
        << "streaming list";
    QTest::newRow("m3u8 streaming variants")
        << "master.m3u8" << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000\nlow/index.m3u8\n")
        << "streaming list";
    QTest::newRow("pls binary") << "a.pls" << QByteArray("[playlist]\0", 11) << "binary";
    QTest::newRow("xspf not XML") << "a.xspf" << QByteArray("just text\n") << "not a readable XSPF";
    QTest::newRow("xspf empty") << "b.xspf" << QByteArray() << "not a readable XSPF";
    QTest::newRow("xspf other XML") << "c.xspf" << QByteArray("<html><body/></html>") << "not an XSPF";
    QTest::newRow("xspf broken before any entry")
        << "d.xspf" << QByteArray("<playlist><trackList><track><location>a.mp3</location>") << "not a readable XSPF";
    // Each entity repeats the one before it 16 times, so &d; stands for 16 * 16 * 16 = 4096 copies
    // of the text of a. The reader must give up with an error instead of returning such a
    // location.
    QTest::newRow("xspf entity bomb")
        << "e.xspf"
        << QByteArray("<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                      "<playlist><trackList><track><location>&d;</location></track></trackList></playlist>")
        << "not a readable XSPF";
}

void tst_PlaylistFormats::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString file = lists() + u'/' + name;
    QVERIFY(writeBytes(file, bytes));
    const PlaylistRead read = readPlaylist(file);
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    // Nothing read before the error may come through: a.m3u, for one, starts with a good line.
    QVERIFY(read.paths.isEmpty());
}

// What Save playlist writes under a name ending in .m3u8 or .m3u: an
// extended M3U in UTF-8 that reads back as the same entries and titles,
// whatever their names hold.
void tst_PlaylistFormats::m3u8SaveLoadsBack()
{
    // The reader trims blanks round a line, so the name with a blank at its end cannot be saved as
    // bare text and still come back whole. The % in 100%.ogg must stay a plain character, and the
    // %20 of the address must not be decoded.
    const QStringList paths{
        QStringLiteral("/music/a b/\"quoted\"; it's, #1.mp3"), QString::fromUtf8("/müsik/日本/🎵.flac"),
        QStringLiteral("/music/trailing blank.mp3 "), QStringLiteral("/music/100%.ogg"),
        QStringLiteral("https://radio.example/live.m3u8?a=1&b=%20"), QStringLiteral("C:\\Music\\windows.mp3"),
        // A fuzz finding: "//" first and a blank last is no host.
        QStringLiteral("//m/\"y ")};
    // One title for each path, by position. The third and fourth do not come back as they went in:
    // a line break becomes a blank, and a leading blank is dropped.
    const QStringList titles{QStringLiteral("Artist, The - Song, Part 2"),
                             QString(),
                             QStringLiteral("Two\nlines"),
                             QStringLiteral(" #not a comment"),
                             QStringLiteral("Radio"),
                             QString(),
                             QString()};
    for (const QString &name : {QStringLiteral("saved.m3u8"), QStringLiteral("SAVED.M3U")}) {
        const QString file = lists() + u'/' + name;
        QVERIFY(savesAsM3u(file));
        QCOMPARE(save(file, PathList::fromStringList(paths), titles), QString());
        const QByteArray bytes = readBytes(file);
        QVERIFY(bytes.startsWith("#EXTM3U\n#EXTINF:-1,Artist, The - Song, Part 2\n/music/a b/"));
        QVERIFY(bytes.isValidUtf8());
        const PlaylistRead read = readPlaylist(file);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.paths.toStringList(), paths);
        QCOMPARE(read.titles, (QStringList{titles[0], "", "Two lines", "#not a comment", "Radio", "", ""}));
        QCOMPARE(read.leftOut + read.damaged + read.nested, 0);
    }
    // A list without titles writes no #EXTINF line, and reads back without titles.
    const QString file = lists() + QStringLiteral("/plain.m3u8");
    QCOMPARE(save(file, PathList::fromStringList({QStringLiteral("/a.mp3")}), {}), QString());
    QCOMPARE(readBytes(file), QByteArray("#EXTM3U\n/a.mp3\n"));
    QVERIFY(readPlaylist(file).titles.isEmpty());
    // An entry with a line break is refused, as the .odv writer refuses it,
    // and the file stays as it was.
    const QString error = save(file, PathList::fromStringList({QStringLiteral("/a\nb.mp3")}), {});
    QVERIFY(error.contains(QStringLiteral("line break")));
    QCOMPARE(readBytes(file), QByteArray("#EXTM3U\n/a.mp3\n"));
}

// mpv itself reads the saved list as the same files, in the same order.
void tst_PlaylistFormats::m3u8SaveReadsInMpv()
{
    // A missing mpv fails the test instead of skipping it.
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    QVERIFY2(!mpv.isEmpty(), "mpv is not installed (scripts/deps.sh test installs it)");
    const QString media = m_dir.filePath(QStringLiteral("media"));
    QVERIFY(QDir().mkpath(media));
    QStringList paths;
    for (const QString &name : {QStringLiteral("a b.wav"), QString::fromUtf8("ü, #2.wav"), QStringLiteral("c.wav ")}) {
        paths.append(media + u'/' + name);
        QVERIFY(testmedia::writeWav(paths.last(), 0.1));
    }
    const QString file = lists() + QStringLiteral("/for-mpv.m3u8");
    QCOMPARE(save(file, PathList::fromStringList(paths), {QStringLiteral("One, 1"), QString(), QStringLiteral("Three")}),
             QString());

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // --no-config keeps the user's own mpv settings out of the result. With no frames to play and
    // null outputs the run needs neither a screen nor a sound device.
    run.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--playlist=") + file, QStringLiteral("--frames=0"),
                    QStringLiteral("--vo=null"), QStringLiteral("--ao=null")});
    QVERIFY(run.waitForFinished(30000));
    const QString out = QString::fromUtf8(run.readAll());
    QStringList played;
    // MultilineOption lets ^ and $ match at each line. The group takes the rest of the line with
    // its blanks, which the name "c.wav " needs.
    static const QRegularExpression playing(QStringLiteral("^Playing: (.*)$"), QRegularExpression::MultilineOption);
    for (auto it = playing.globalMatch(out); it.hasNext();)
        played.append(it.next().captured(1));
    // mpv shows a file:// entry by its URL: the file it opens is the same.
    for (QString &p : played) {
        if (p.startsWith(QStringLiteral("file://")))
            p = QUrl(p).toLocalFile();
    }
    QCOMPARE(played, paths);
    // A name among the played files does not prove that the file could be opened, so the output is
    // searched for errors as well.
    QVERIFY2(!out.contains(QStringLiteral("Cannot open file")) && !out.contains(QStringLiteral("Failed")), qPrintable(out));
}

// Every other name saves an .odv file, titles or not.
void tst_PlaylistFormats::odvStaysOdv()
{
    const QString file = lists() + QStringLiteral("/party.odv");
    QVERIFY(!savesAsM3u(file));
    // The title is handed over but does not reach the file: the bytes below are the path and CR
    // LF, where the M3U writer ends its lines with LF.
    QCOMPARE(save(file, PathList::fromStringList({QStringLiteral("/a.mp3")}), {QStringLiteral("Title")}), QString());
    QCOMPARE(readBytes(file), QByteArray("/a.mp3\r\n"));
}

QTEST_GUILESS_MAIN(tst_PlaylistFormats)
#include "tst_playlistformats.moc"
