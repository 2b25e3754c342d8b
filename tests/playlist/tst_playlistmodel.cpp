#include "playlist/filetitle.h"
#include "playlist/playlistmodel.h"
#include "support/rowtexts.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_PlaylistModel final : public QObject
{
    Q_OBJECT

private slots:
    void fileTitle_data();
    void fileTitle();
    void playlistPath_data();
    void playlistPath();
    void textsFollowEveryChange();
    void emptyPathsMakeNoEntry();
    void titlesFollowTheirEntries();
    void webAddressesTakeTheirStreamsTitle();
};

void tst_PlaylistModel::fileTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper-case name") << "C:\\Music\\MY SONG.MP3" << "My song.mp3";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no folder") << "song.mp3" << "Song.mp3";
    QTest::newRow("one letter") << "C:\\a" << "A";
    // Nothing follows the last separator, so the title is empty and does not fall back to the
    // folder name.
    QTest::newRow("ends with a separator") << "C:\\Music\\" << "";
    QTest::newRow("Linux path") << "/home/u/ÜBER Song.OGG" << "Über song.ogg";
    // Either separator can end the folder part: after the last backslash only "x.ODV" is left,
    // which becomes "X.odv".
    QTest::newRow("mixed separators") << "/mnt/c\\Lists\\x.ODV" << "X.odv";
    // Upper-casing these would make two characters: they stay as they are.
    QTest::newRow("sharp s first") << QString::fromUtf8("/m/ßig.wav") << QString::fromUtf8("ßig.wav");
    QTest::newRow("ligature first") << QString::fromUtf8("/m/\uFB01LE.wav") << QString::fromUtf8("\uFB01le.wav");
    QTest::newRow("first character outside the BMP") << QString::fromUtf8("/m/𝔸bc.wav") << QString::fromUtf8("𝔸bc.wav");
}

// Applying the capitalisation again changes nothing.
void tst_PlaylistModel::fileTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(FileTitle(path), title);
    QCOMPARE(FileTitle(FileTitle(path)), title);
}

void tst_PlaylistModel::playlistPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("anyCase");
    QTest::newRow("lower case") << "/l/party.odv" << true << true;
    QTest::newRow("upper case") << "/l/PARTY.ODV" << false << true;
    QTest::newRow("mixed case") << "/l/party.Odv" << false << true;
    QTest::newRow("no full stop needed") << "/l/partyodv" << true << true;
    QTest::newRow("media") << "/m/a.mp3" << false << false;
    QTest::newRow("shorter than three") << "dv" << false << false;
    QTest::newRow("exactly three") << "ODV" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("other players' lists in any case") << "/l/A.M3u8" << true << true;
    QTest::newRow("pls") << "/l/radio.pls" << true << true;
    QTest::newRow("extension needs its full stop") << "/l/radiopls" << false << false;
    // A list on the web is a stream to play, never a file to read.
    QTest::newRow("a web address") << "http://radio.example/live.pls" << false << false;
    QTest::newRow("a web address in capitals") << "HTTPS://radio.example/list.odv" << false << false;
}

void tst_PlaylistModel::playlistPath()
{
    QFETCH(QString, path);
    QFETCH(bool, exact);
    QFETCH(bool, anyCase);
    QCOMPARE(isPlaylistPath(path, PlaylistTest::CaseSensitive), exact);
    QCOMPARE(isPlaylistPath(path, PlaylistTest::CaseInsensitive), anyCase);
}

// Numbers follow the rows through appends and removals; dropped entries keep
// "." until renumber(); views are told of every change.
void tst_PlaylistModel::textsFollowEveryChange()
{
    PlaylistModel model;
    // The tester expects the rows after a removed one to keep their data; here
    // their numbers change (and dataChanged says so), so it checks the appends.
    auto tester = std::make_unique<QAbstractItemModelTester>(&model,
                                                             QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.append({"/m/a.mp3", "/m/b.mp3"});
    // Numbering continues from the rows already there, so this batch starts at 3; Dropped leaves
    // out the space after the full stop, giving "3.C.wav".
    model.append({"/m/C.WAV", "/m/d.wav"}, PlaylistModel::Separator::Dropped);
    QCOMPARE(rowTexts(model), (QStringList{"1. A.mp3", "2. B.mp3", "3.C.wav", "4.D.wav"}));
    // The role returns the path as it was appended; the changed capitals exist only in the
    // displayed text.
    QCOMPARE(model.index(2).data(PlaylistModel::PathRole).toString(), QStringLiteral("/m/C.WAV"));

    tester.reset();
    // Created after the appends and just before the removal, so the count below covers removeAt(0)
    // alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.removeAt(0);
    QCOMPARE(rowTexts(model), (QStringList{"1. B.mp3", "2.C.wav", "3.D.wav"}));
    QCOMPARE(changed.size(), 1); // the rows after the removed one were renumbered
    // Only rows 0 to 2 are left, so an index past the end must leave the model as it is.
    model.removeAt(7);
    QCOMPARE(model.count(), 3);

    model.renumber();
    QCOMPARE(rowTexts(model), (QStringList{"1. B.mp3", "2. C.wav", "3. D.wav"}));
    QCOMPARE(model.paths(), (QStringList{"/m/b.mp3", "/m/C.WAV", "/m/d.wav"}));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void tst_PlaylistModel::emptyPathsMakeNoEntry()
{
    PlaylistModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Three of the five paths are empty; the two kept ones must arrive in a single insertion, and
    // the empty append after it must not signal another.
    model.append({"", "/m/a.mp3", "", "/m/b.mp3", ""});
    model.append(QString());
    QCOMPARE(model.paths(), (QStringList{"/m/a.mp3", "/m/b.mp3"}));
    QCOMPARE(inserted.size(), 1);
}

// A title a playlist gave its entry stays with that entry through appends
// (also of entries without one, and with empty paths left out), removals and
// renumbering; the tooltip shows it under the entry's text.
void tst_PlaylistModel::titlesFollowTheirEntries()
{
    PlaylistModel model;
    model.append(QStringLiteral("/m/a.mp3"));
    QVERIFY(model.titles().isEmpty());
    model.append(PathList::fromStringList({"/m/b.mp3", "", "/m/c.mp3"}), PlaylistModel::Separator::Dropped,
                 {"Bee", "lost with its empty path", ""});
    model.append(QStringLiteral("/m/d.mp3"));
    QCOMPARE(model.titles(), (QStringList{"", "Bee", "", ""}));
    QCOMPARE(model.index(1).data(Qt::ToolTipRole).toString(), QStringLiteral("2.B.mp3\nBee"));
    QCOMPARE(model.index(2).data(Qt::ToolTipRole).toString(), QStringLiteral("3.C.mp3"));

    model.removeAt(0);
    model.renumber();
    QCOMPARE(model.index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("1. B.mp3\nBee"));
    QCOMPARE(model.title(0), QStringLiteral("Bee"));
    QCOMPARE(model.title(2), QString());
    model.clear();
    model.append(QStringLiteral("/m/e.mp3"));
    QVERIFY(model.titles().isEmpty());
}

// A web address is listed by its path's last part (decoded, or its host) until
// its stream names itself; every entry of that address follows, files never.
void tst_PlaylistModel::webAddressesTakeTheirStreamsTitle()
{
    PlaylistModel model;
    QAbstractItemModelTester tester(&model);
    const QString radio = QStringLiteral("https://radio.example/Live%20ONE?id=3");
    model.append(QStringList{radio, QStringLiteral("/m/Live ONE"), QStringLiteral("http://radio.example/"), radio});
    const QStringList before{QStringLiteral("1. Live one"), QStringLiteral("2. Live one"),
                             QStringLiteral("3. Radio.example"), QStringLiteral("4. Live one")};
    QCOMPARE(rowTexts(model), before);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setStreamTitle(radio, QStringLiteral("Artist - Song"));
    QCOMPARE(
        rowTexts(model),
        (QStringList{QStringLiteral("1. Artist - Song"), before[1], before[2], QStringLiteral("4. Artist - Song")}));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.paths().first(), radio); // the address itself is kept, and saved
    model.setStreamTitle(radio, QString());
    QCOMPARE(rowTexts(model), before);
}

// Supplies a main() with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_PlaylistModel)
#include "tst_playlistmodel.moc"
