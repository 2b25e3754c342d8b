/*
 * Tests the playlist editor from outside, through a started window whose engine records its calls
 * and whose dialogs answer from queues. A test typically fills the list, queues the dialog
 * answers, triggers a button, menu entry or drop, and then compares row texts, selection, engine
 * calls, caption and messages. Playlist files to read are written once into a shared folder before
 * the first test, while tests that save make a temporary folder of their own. Saving goes on in
 * the background, so a test waits for the saves before it reads the file, unless the waiting
 * itself is under test. Many messages also arrive later, through the event loop, and are polled
 * for instead of checked at once.
 */
#include "editorwindow.h"
#include "playlisteditor/filedialogs.h"
#include "support/filebytes.h"
#include "support/userfolders.h"
#include "video/videoarea.h"
#include "video/positionstrip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths and the row texts they give. A row shows its number, a separator and the file name with
// the first letter in upper case and the rest in lower case, so "/m/a.wav" in the first row
// becomes "1. A.wav".
const QStringList ab{"/m/a.wav", "/m/b.wav"};
const QStringList abc{"/m/a.wav", "/m/b.wav", "/m/c.wav"};
const QStringList abTexts{"1. A.wav", "2. B.wav"};

// Builds one description and pattern pair of a dialog filter, each part closed by a NUL character.
QString filterPair(const char *description)
{
    // The NULs are added as QChar(0) because a NUL inside the C string would end it for fromUtf8,
    // and the pattern after it would be lost.
    return QString::fromUtf8(description) + QChar(0) + QStringLiteral("*.odv") + QChar(0);
}

// Gives 65,536 bytes of noise, one for each round of a xorshift generator. The fixed seed makes
// the bytes the same in each run, so a failure can be repeated. Without NULs the text must pass as
// lines; with them it must be refused as binary.
QByteArray garbage(bool withNul)
{
    QByteArray out;
    quint32 x = 2463534242u;
    for (int i = 0; i < 1 << 16; ++i) {
        // The state starts off zero and these three steps cannot turn a nonzero state into zero,
        // so the sequence does not get stuck. The low byte of the state becomes the output byte.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        const char c = char(x);
        // The condition groups as (withNul || c != '\0') ? c : 'x', so a NUL is replaced by 'x'
        // when NULs are not wanted, and the length stays the same either way.
        out.append(withNul || c != '\0' ? c : 'x');
    }
    return out;
}

// Makes writes past the size fail (EFBIG, as on a full disk) while it lives.
class FileSizeLimit final
{
public:
    // The limit holds for the whole process and for files of any thread, so a save written in the
    // background meets it too. SIGXFSZ has to be ignored first: its default action ends the
    // process, whereas an ignored signal lets the write return with an error. The signal stays
    // ignored after the object is gone.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Lowers the soft limit and keeps the hard one, because a process without privileges may
        // raise its soft limit again only up to the hard limit. Lowering both would make the
        // destructor's call fail.
        const rlimit small{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The limits found at construction, which the destructor puts back.
    rlimit m_old{};
};

// Root passes the permission checks that some cases depend on, so those cases skip themselves when
// this is true.
bool runningAsRoot()
{
    // The effective user counts here, since file access is checked against it and not against the
    // real one.
    return ::geteuid() == 0;
}

} // namespace

// Qt Test runs initTestCase first and then the test slots in the order declared. A slot named like
// a test with "_data" added fills that test's table, and the test runs once for each row. What the
// tests share is the folder that initTestCase fills, so a test must not change the files in it.
class tst_PlaylistEditor final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openFile_data();
    void openFile();
    void openFileThatFailsStartsNothingElse();
    void dropsNeverMove_data();
    void dropsNeverMove();
    void droppedNameThatIsNotTextIsRefused();
    void addFile_data();
    void addFile();
    void compactStepsRunAtTheirPoints();
    void remove_data();
    void remove();
    void drop_data();
    void drop();
    void dropOfTextTakesItsWebAddresses();
    void dropShowsWaitPointerOverTheList();
    void loadList_data();
    void loadList();
    void saveNames_data();
    void saveNames();
    void saveAndLoadAgain_data();
    void saveAndLoadAgain();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void savesInARowLandInOrder();
    void saveWritesTheListAsItWasChosen();
    void theEndWaitsForSaves();
    void unreadablePlaylistChangesNothing_data();
    void unreadablePlaylistChangesNothing();
    void garbageWithoutNulIsReadAsLines();
    void namesNotUtf8AreLeftOut_data();
    void namesNotUtf8AreLeftOut();
    void noEntryLimit();
    void otherPlayersPlaylists_data();
    void otherPlayersPlaylists();
    void savedM3u8LoadsBackWithTitles_data();
    void savedM3u8LoadsBackWithTitles();

private:
    // Absolute path of a name in the shared folder. The file need not exist: "missing.odv" is used
    // because it does not, and "song.mp3" is just the expected result of resolving a relative
    // entry.
    QString file(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    UserFolders m_folders;
    QTemporaryDir m_dir;
};

// Writes the playlists that the tables refer to. A check that fails here stops the whole run, as
// the tests would otherwise fail for want of their files.
void tst_PlaylistEditor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeBytes(file("party.odv"), "/d/d.mp3\r\n/d/e.mp3\r\n"));
    // Differs from the file above in case alone, with other entries, so a test can tell which of
    // the two was read. This needs a case-sensitive file system; elsewhere this write would
    // replace the first file and the rows expecting D and E would fail.
    QVERIFY(writeBytes(file("PARTY.ODV"), "/u/u.mp3\r\n/u/v.mp3\r\n"));
    // The last line has no line end, and its entry must still be read: the drop test expects both
    // F.wav and G.wav.
    QVERIFY(writeBytes(file("other.odv"), "/o/f.wav\r\n/o/g.wav"));
    QVERIFY(writeBytes(file("three.odv"), "C:\\a.mp3\r\nC:\\b.wav\r\nC:\\c.avi\r\n"));
    QVERIFY(writeBytes(file("empty.odv"), ""));
    // Mixes CR LF, a lone LF and a lone CR with empty lines between. Just two entries may come out
    // of it, /a.mp3 and /b.mp3.
    QVERIFY(writeBytes(file("gaps.odv"), "\r\n/a.mp3\r\n\r\n\n\r/b.mp3"));
    QVERIFY(writeBytes(file("binary.odv"), garbage(true)));
    QVERIFY(writeBytes(file("noisy.odv"), garbage(false)));
    // The byte E9 would begin a longer UTF-8 sequence, but a full stop follows, so the first line
    // is not valid UTF-8. The second line is valid and must survive.
    QVERIFY(writeBytes(file("latin1.odv"), "/m/caf\xE9.wav\r\n/m/ok.wav\r\n"));
    // Three lines are not valid UTF-8: FF does not occur in UTF-8 at all, and C3 and E9 lack the
    // bytes that must follow them. The fourth line is also a relative path. Two good lines remain,
    // which gives the "3 entries" and the two texts expected later.
    QVERIFY(writeBytes(file("mixed.odv"), "/m/\xFF.wav\r\n/m/ok.wav\r\n/m/\xC3.wav\r\nrel\xE9.wav\r\n/m/two.wav\r\n"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Album")));
    // A folder whose name looks like a playlist file, for opening something that has the right
    // ending but cannot be read as a file.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.odv")));
    QVERIFY(writeBytes(file("locked.odv"), "/l/l.mp3\r\n"));
    // Takes away every permission after the content is written. The folder can still be removed at
    // the end, since deleting a file depends on the rights of its folder.
    QVERIFY(QFile::setPermissions(file("locked.odv"), {}));
    // One line for each case: a title that itself holds a comma, a relative path, an entry that is
    // a playlist, a line with a control character, and a web address without a title. The first
    // and last entries are kept and the two between them are left out.
    QVERIFY(writeBytes(file("mix.m3u"), "#EXTM3U\r\n#EXTINF:12,Artist - Song, Live\r\nsong.mp3\r\ninner.pls\r\n"
                                        "\x01junk\r\nhttp://radio.example/live\r\n"));
    // The upper-case ending checks that the format is recognised in any case, and the second entry
    // has no title, so its tooltip must be the row text alone.
    QVERIFY(writeBytes(file("RADIO.PLS"), "[playlist]\nFile1=/r/one.mp3\nTitle1=One\nFile2=/r/two.mp3\n"));
    // The location is a percent-encoded file URL, so it has to be decoded before the row can read
    // "My song.ogg".
    QVERIFY(writeBytes(file("mix.xspf"), "<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList><track>"
                                         "<location>file:///x/My%20Song.ogg</location><title>Mine</title>"
                                         "</track></trackList></playlist>"));
}

void tst_PlaylistEditor::openFile_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("failOpen");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("caption");

    // The row text is recased but the path is not: the list shows "Song.mp3" while the engine and
    // the caption get "/music/Song.MP3" as it was chosen.
    QTest::newRow("media file") << "/music/Song.MP3" << false << (abTexts + QStringList{"3. Song.mp3"}) << 2
                                << QStringList{"/music/Song.MP3"} << "\"/music/Song.MP3\" - Ondavia";
    QTest::newRow("cancelled") << "" << false << abTexts << 0 << QStringList() << "Ondavia";
    // Open treats this name as media, so the file itself goes to the engine. Add file and drops
    // read the very same file as a playlist, as their tables show.
    QTest::newRow("upper-case ODV is media") << file("PARTY.ODV") << false << (abTexts + QStringList{"3. Party.odv"}) << 2
                                             << QStringList{file("PARTY.ODV")}
                                             << '"' + file("PARTY.ODV") + "\" - Ondavia";
    QTest::newRow("playlist replaces the list") << file("party.odv") << false << QStringList{"1. D.mp3", "2. E.mp3"}
                                                << 0 << QStringList() << "Ondavia";
    // The blanks are part of the file name for the list and the engine, and only the caption
    // leaves them off.
    QTest::newRow("caption from the trimmed path") << "  /music/x y.wav  " << false << (abTexts + QStringList{"3. X y.wav  "})
                                                   << 2 << QStringList{"  /music/x y.wav  "}
                                                   << "\"/music/x y.wav\" - Ondavia";
    // The entry is listed, selected and handed to the engine even though opening is refused, and
    // nothing is shown in a message box. The caption still names the file in this case.
    QTest::newRow("engine cannot open it") << "/music/bad.wav" << true << (abTexts + QStringList{"3. Bad.wav"}) << 2
                                           << QStringList{"/music/bad.wav"} << "\"/music/bad.wav\" - Ondavia";
}

// Open file plays a media file at once; a playlist file (lower-case "odv"
// only) replaces the list and plays nothing.
void tst_PlaylistEditor::openFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, failOpen);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);
    QFETCH(QStringList, opened);
    QFETCH(QString, caption);

    EditorWindow win(ab, 0);
    QVERIFY(win.started);
    win.engine.failOpen = failOpen;
    win.openAnswers = {answer};
    win.controls().openButton->click();

    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE(win.asked, (QList<EditorWindow::Asked>{{openDialogFilter(), "Open file"}}));
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), selected);
    QCOMPARE(win.engine.opened(), opened);
    QCOMPARE(win.w.windowTitle(), caption);
    // The new entry is the last one and must hold the dialog's answer unchanged, blanks and upper
    // case included.
    if (!opened.isEmpty())
        QCOMPARE(win.w.playlist().path(win.w.playlist().count() - 1), answer);
    QVERIFY(win.messages.isEmpty());
}

// Open file of a file that cannot be played: it is listed and tried, nothing
// else starts in its place, and the caption does not claim it plays.
void tst_PlaylistEditor::openFileThatFailsStartsNothingElse()
{
    EditorWindow win(abc, 0);
    win.menus().playAction->trigger(); // a plays
    const QString broken = QStringLiteral("/m/broken.wav");
    win.engine.unopenable = {broken};
    // Forgets that a was opened, so the comparison below sees just what Open file causes.
    win.engine.calls.clear();
    win.openAnswers = {broken};

    win.menus().openAction->trigger();
    QTest::qWait(20); // a wrongly queued step on would have run by now
    QCOMPARE(win.engine.opened(), QStringList{broken});
    QCOMPARE(win.w.windowTitle(), QStringLiteral("Ondavia"));
    QVERIFY(win.controls().videoArea->strip()->noticeText().contains(QLatin1StringView("broken.wav")));
}

// A drop is taken as a copy or a link, never as a move: a source that deletes
// what it moved would lose the files.
void tst_PlaylistEditor::dropsNeverMove_data()
{
    // The first column is what the source offers, the second what the drop must report back. A
    // source that offers nothing but a move gets a refusal.
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::DropAction>("taken");
    QTest::newRow("move or copy") << (Qt::MoveAction | Qt::CopyAction) << Qt::CopyAction;
    QTest::newRow("copy") << Qt::DropActions(Qt::CopyAction) << Qt::CopyAction;
    QTest::newRow("link") << Qt::DropActions(Qt::LinkAction) << Qt::LinkAction;
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::IgnoreAction;
}

void tst_PlaylistEditor::dropsNeverMove()
{
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::DropAction, taken);
    EditorWindow win;
    QCOMPARE(win.drop({QUrl::fromLocalFile(QStringLiteral("/m/x.mp3"))}, offered), taken);
    // A refused drop must not leave an entry behind either, or the list would name a file the
    // source believes was not taken.
    QCOMPARE(win.w.playlist().count(), taken == Qt::IgnoreAction ? 0 : 1);
}

// A dropped name that is not valid UTF-8 text cannot be kept: it is left out
// and said so once, never listed as another name; the rest of the drop stays.
void tst_PlaylistEditor::droppedNameThatIsNotTextIsRefused()
{
    EditorWindow win;
    // The name is given percent-encoded because the byte E9 alone cannot be written in a QString.
    // It has to be judged before it is decoded to text, where it would turn into some other name.
    win.drop({QUrl::fromEncoded("file:///m/caf%E9.wav"), QUrl::fromLocalFile(QStringLiteral("/m/x.mp3"))});
    QCOMPARE(win.w.playlist().paths(), QStringList{QStringLiteral("/m/x.mp3")});
    // Polled, since the message about a drop comes after the drop has returned to its source.
    QTRY_COMPARE(win.messages.size(), 1);
    // The bad byte is shown as four plain characters, a backslash followed by "xe9", so the user
    // can recognise the name. The second backslash here is just C++ escaping.
    QVERIFY2(win.messages.first().contains(QLatin1StringView("/m/caf\\xe9.wav")), qPrintable(win.messages.first()));
}

void tst_PlaylistEditor::addFile_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<int>("startSelected");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");

    // Adding media selects nothing, so an empty list goes on having no selection, in contrast to a
    // playlist added to an empty list two rows further down.
    QTest::newRow("media to an empty list") << QStringList() << -1 << "/music/a.mp3" << QStringList{"1. A.mp3"} << -1;
    QTest::newRow("media keeps the selection") << ab << 1 << "/music/C.mp3" << (abTexts + QStringList{"3. C.mp3"}) << 1;
    // Appending a playlist moves the selection to the first entry of the whole list, here from row
    // 2 to row 0, and not to the first entry that was added.
    QTest::newRow("playlist appended to three")
        << abc << 2 << file("party.odv")
        << QStringList{"1. A.wav", "2. B.wav", "3. C.wav", "4. D.mp3", "5. E.mp3"} << 0;
    QTest::newRow("upper-case ODV is a playlist") << QStringList() << -1 << file("PARTY.ODV")
                                                  << QStringList{"1. U.mp3", "2. V.mp3"} << 0;
    // Even a playlist without entries moves the selection, from row 1 to row 0, though the texts
    // do not change.
    QTest::newRow("empty playlist appended") << ab << 1 << file("empty.odv") << abTexts << 0;
    QTest::newRow("cancelled") << ab << 1 << "" << abTexts << 1;
}

// Add file lists a media file without playing it, appends a playlist file.
void tst_PlaylistEditor::addFile()
{
    QFETCH(QStringList, start);
    QFETCH(int, startSelected);
    QFETCH(QString, answer);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);

    // The list's button and the menu entry must do the same, so each gets a fresh window with the
    // same start and the same answer.
    for (const bool fromMenu : {false, true}) {
        EditorWindow win(start, startSelected);
        win.openAnswers = {answer};
        if (fromMenu)
            win.menus().addAction->trigger();
        else
            win.controls().addButton->click();
        QCOMPARE(win.asked, (QList<EditorWindow::Asked>{{openDialogFilter(), "Add file to Ondavia's playlist"}}));
        QCOMPARE(win.texts(), texts);
        QCOMPARE(win.selected(), selected);
        QCOMPARE(win.engine.opened(), QStringList());
        QCOMPARE(win.w.windowTitle(), QStringLiteral("Ondavia"));
        QVERIFY(win.messages.isEmpty());
    }
}

// The compact view's steps: after Open's new entry and before the engine
// opens it; after the menu's Add file, whatever it did; after Load playlist,
// also when cancelled. The list button's Add file has none.
void tst_PlaylistEditor::compactStepsRunAtTheirPoints()
{
    EditorWindow win(ab);
    PlaylistEditor &editor = win.editor();
    QStringList seen;
    // Notes the state at the moment of the signal. The count includes the new entry and the engine
    // has opened nothing yet, which pins the step between the two.
    connect(&editor, &PlaylistEditor::openAppended, this, [&] {
        seen.append(QStringLiteral("open %1 entries, %2 opened").arg(win.w.playlist().count())
                        .arg(win.engine.opened().size()));
    });
    connect(&editor, &PlaylistEditor::addFinished, this,
            [&] { seen.append(QStringLiteral("add %1 entries").arg(win.w.playlist().count())); });
    connect(&editor, &PlaylistEditor::playlistReplacedFromMenu, this,
            [&] { seen.append(QStringLiteral("load %1 entries").arg(win.w.playlist().count())); });

    // One answer is taken for each trigger below, in this order, so the two lists must be changed
    // together. The entry counts run 2, 3 after c, 2 after party.odv replaces the list, 3 after d,
    // 4 after e and 3 after three.odv. Cancelled dialogs leave the count alone, which is why "add
    // 3" and "load 4" appear.
    win.openAnswers = {"/m/c.wav", file("party.odv"), "", "/m/d.wav", "", "/m/e.wav", "", file("three.odv")};
    win.menus().openAction->trigger();     // media: the step
    win.menus().openAction->trigger();     // a playlist: none
    win.controls().openButton->click();    // cancelled: none
    win.controls().addButton->click();     // the button: none
    win.menus().addAction->trigger();      // cancelled: the step all the same
    win.menus().addAction->trigger();      // the step after the entry
    win.menus().loadPlaylistAction->trigger(); // cancelled: the step all the same
    win.menus().loadPlaylistAction->trigger();
    QCOMPARE(seen, (QStringList{"open 3 entries, 0 opened", "add 3 entries", "add 4 entries", "load 4 entries",
                                "load 3 entries"}));
}

void tst_PlaylistEditor::remove_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("startSelected");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");

    const QStringList mixed{"/m/A.mp3", "/m/B.wav"};
    // The selection keeps its row number, not its entry: with row 1 of three removed, row 1 now
    // holds C.
    QTest::newRow("middle") << abc << false << 1 << QStringList{"1. A.wav", "2. C.wav"} << 1;
    // Row 2 no longer exists after the removal, so the selection falls back to the new last row,
    // 1.
    QTest::newRow("last") << abc << false << 2 << abTexts << 1;
    QTest::newRow("first") << abc << false << 0 << QStringList{"1. B.wav", "2. C.wav"} << 0;
    QTest::newRow("only entry") << QStringList{"/m/a.wav"} << false << 0 << QStringList() << -1;
    // With nothing selected no entry goes, but the rows are still renumbered, which turns
    // "1.A.mp3" into "1. A.mp3".
    QTest::newRow("nothing selected rewrites dropped texts")
        << mixed << true << -1 << QStringList{"1. A.mp3", "2. B.wav"} << -1;
    QTest::newRow("first of two dropped") << mixed << true << 0 << QStringList{"1. B.wav"} << 0;
    QTest::newRow("empty list") << QStringList() << false << -1 << QStringList() << -1;
}

// Remove takes out the selected entry, renumbers every text with ". ", keeps
// the selection's position and gives the list the focus; nothing plays or stops.
void tst_PlaylistEditor::remove()
{
    QFETCH(QStringList, start);
    QFETCH(bool, dropped);
    QFETCH(int, startSelected);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);

    EditorWindow win(start, startSelected,
                     dropped ? PlaylistModel::Separator::Dropped : PlaylistModel::Separator::Normal);
    // Puts the focus elsewhere first, so that finding it on the list afterwards proves that Remove
    // moved it. The click() below does not move the focus by itself.
    win.controls().addButton->setFocus();
    const qsizetype engineCalls = win.engine.calls.size();
    win.controls().removeButton->click();
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), selected);
    // Asks the window for its focus widget instead of the application, which has one only while
    // the window is active, and that is not certain in a test run.
    QCOMPARE(win.w.focusWidget(), win.list());
    QCOMPARE(win.engine.calls.size(), engineCalls);
}

void tst_PlaylistEditor::drop_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<int>("startSelected");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");

    const auto local = [](const QString &p) { return QUrl::fromLocalFile(p); };
    // Dropped media get "." without a blank after the number, and they do not select anything.
    QTest::newRow("media files") << QStringList() << -1
                                 << QList<QUrl>{local("/m/A.mp3"), local("/m/B.wav")}
                                 << QStringList{"1.A.mp3", "2.B.wav"} << -1;
    QTest::newRow("after entries, selection kept") << ab << 1 << QList<QUrl>{local("/m/C.mp3")}
                                                   << (abTexts + QStringList{"3.C.mp3"}) << 1;
    // Both separators meet in one drop: the playlist's entries get ". " and the media file after
    // it gets ".". The playlist also selects row 0, which media alone would not do.
    QTest::newRow("playlist, then media") << QStringList() << -1
                                          << QList<QUrl>{local(file("party.odv")), local("/m/C.mp3")}
                                          << QStringList{"1. D.mp3", "2. E.mp3", "3.C.mp3"} << 0;
    QTest::newRow("media, then playlist") << QStringList() << -1
                                          << QList<QUrl>{local("/m/C.mp3"), local(file("party.odv"))}
                                          << QStringList{"1.C.mp3", "2. D.mp3", "3. E.mp3"} << 0;
    // The entries follow the order of the drop and the numbering runs on through both files. The
    // selection moves from row 1 to row 0.
    QTest::newRow("two playlists in drop order")
        << ab << 1 << QList<QUrl>{local(file("other.odv")), local(file("PARTY.ODV"))}
        << (abTexts + QStringList{"3. F.wav", "4. G.wav", "5. U.mp3", "6. V.mp3"}) << 0;
    QTest::newRow("a folder becomes an entry") << QStringList() << -1 << QList<QUrl>{local(file("Album"))}
                                               << QStringList{"1.Album"} << -1;
    // The row is named after the last part of the address, decoded: "Live%20One" shows as "Live
    // one".
    QTest::newRow("web addresses as they are")
        << QStringList() << -1 << QList<QUrl>{QUrl("https://example.com/radio/Live%20One"), local("/m/C.mp3")}
        << QStringList{"1.Live one", "2.C.mp3"} << -1;
    // Schemes other than file and web ones are passed over without a message, and the selection
    // stays as it was.
    QTest::newRow("neither a local file nor a web address adds nothing")
        << ab << 0 << QList<QUrl>{QUrl("ftp://example.com/a.mp3"), QUrl("lavfi://sine")} << abTexts << 0;
}

// Dropped media files are appended with "."; dropped playlist files (any
// case of "odv") are appended as playlists, where they stand in the drop.
void tst_PlaylistEditor::drop()
{
    QFETCH(QStringList, start);
    QFETCH(int, startSelected);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);

    EditorWindow win(start, startSelected);
    const qsizetype engineCalls = win.engine.calls.size();
    win.drop(urls);
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), selected);
    QCOMPARE(win.engine.calls.size(), engineCalls);
    QCOMPARE(win.w.windowTitle(), QStringLiteral("Ondavia"));
    QVERIFY(win.messages.isEmpty());
}

// A browser's link dropped as text alone: each line that is a web address is
// an entry; the rest is left out.
void tst_PlaylistEditor::dropOfTextTakesItsWebAddresses()
{
    EditorWindow win({}, -1);
    QMimeData text;
    // Of the four lines two are web addresses. The first must be trimmed of its blanks, and the
    // file address is left out although it is a valid URL. The last address has no file name, so
    // its row shows the host.
    text.setText(
        QStringLiteral("  https://example.com/a.mp3 \nnot an address\nfile:///etc/passwd\nhttp://example.org/"));
    QCOMPARE(win.drop(text), Qt::CopyAction);
    QCOMPARE(win.texts(), (QStringList{"1.A.mp3", "2.Example.org"}));
    QCOMPARE(win.w.playlist().paths(), (QStringList{"https://example.com/a.mp3", "http://example.org/"}));
    QMimeData none;
    none.setText(QStringLiteral("just words"));
    // Text without a single web address is not accepted at all, so the source learns that nothing
    // was taken, and the count stays at 2.
    QCOMPARE(win.drop(none), Qt::IgnoreAction);
    QCOMPARE(win.w.playlist().count(), 2);
}

// While a drop is added the list shows the wait pointer, and the window too
// while a playlist file is read; afterwards each has its own pointer back.
void tst_PlaylistEditor::dropShowsWaitPointerOverTheList()
{
    EditorWindow win;
    QWidget *viewport = win.list()->viewport();
    const QCursor own = viewport->cursor();
    // The list's own pointer is made from a picture. This is checked first because the comparison
    // of pictures at the end would mean nothing for a standard shape.
    QCOMPARE(own.shape(), Qt::BitmapCursor);
    QStringList seen;
    // The signal is sent while the entries are being added, so the pointers are read in the middle
    // of the drop. After drop() returns they would already be restored.
    connect(&win.w.playlist(), &QAbstractItemModel::rowsInserted, this, [&] {
        const QCursor *app = QApplication::overrideCursor();
        // A window value of -1 stands for no override pointer, which no real shape number equals.
        seen.append(QStringLiteral("list %1 window %2")
                        .arg(int(viewport->cursor().shape()))
                        .arg(app ? int(app->shape()) : -1));
    });
    win.drop({QUrl::fromLocalFile("/m/A.mp3"), QUrl::fromLocalFile(file("party.odv"))});
    const QString wait = QString::number(int(Qt::WaitCursor));
    // Two insertions are expected for three entries: one for the media file, with the wait pointer
    // over the list alone, and one for the whole playlist, with both pointers set.
    QCOMPARE(seen, (QStringList{"list " + wait + " window -1", "list " + wait + " window " + wait}));
    QCOMPARE(viewport->cursor().shape(), Qt::BitmapCursor);
    // Two different pictures have the same shape value, so the cache key is compared to show that
    // it is the list's own picture again.
    QCOMPARE(viewport->cursor().pixmap().cacheKey(), own.pixmap().cacheKey());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PlaylistEditor::loadList_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<int>("startSelected");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selected");

    const QStringList three{"1. A.mp3", "2. B.wav", "3. C.avi"};
    // The selection was on row 2 and must go to the first entry of the new list.
    QTest::newRow("over a list") << abc << 2 << file("three.odv") << three << 0;
    QTest::newRow("over an empty list") << QStringList() << -1 << file("three.odv") << three << 0;
    // An empty file is a valid playlist without entries: the list is emptied, no row is selected
    // and no message appears.
    QTest::newRow("empty file empties the list") << ab << 1 << file("empty.odv") << QStringList() << -1;
    QTest::newRow("empty lines make no entry") << QStringList() << -1 << file("gaps.odv")
                                               << QStringList{"1. A.mp3", "2. B.mp3"} << 0;
    QTest::newRow("cancelled keeps list and selection") << ab << 1 << "" << abTexts << 1;
}

// Load playlist replaces the list with the file's entries and selects the
// first; it neither touches the engine nor the caption, and the pointer is
// the default afterwards.
void tst_PlaylistEditor::loadList()
{
    QFETCH(QStringList, start);
    QFETCH(int, startSelected);
    QFETCH(QString, answer);
    QFETCH(QStringList, texts);
    QFETCH(int, selected);

    EditorWindow win(start, startSelected);
    // Gives the caption a text that differs from the plain one, so that a load which resets the
    // caption is noticed.
    win.w.setWindowTitle(QStringLiteral("\"/m/playing.wav\" - Ondavia"));
    const qsizetype engineCalls = win.engine.calls.size();
    int waitPointers = 0;
    connect(&win.w.playlist(), &QAbstractItemModel::rowsInserted, this, [&] {
        // Adds 1 for an insertion that happens under the wait pointer and 0 for one that does not.
        waitPointers += QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    win.openAnswers = {answer};
    win.menus().loadPlaylistAction->trigger();

    // The second filter pair, for the formats of other players. It is offered for loading but, as
    // the save test shows, not in the save dialog.
    const QString otherPlayers = QStringLiteral("Playlists (*.odv *.m3u *.m3u8 *.pls *.xspf)") + QChar(0) +
                                 QStringLiteral("*.odv;*.m3u;*.m3u8;*.pls;*.xspf") + QChar(0);
    QCOMPARE(win.asked, (QList<EditorWindow::Asked>{
                            {filterPair("Ondavia playlist files (*.odv)") + otherPlayers, "Load Ondavia's playlist"}}));
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), selected);
    QCOMPARE(win.engine.calls.size(), engineCalls);
    QCOMPARE(win.w.windowTitle(), QStringLiteral("\"/m/playing.wav\" - Ondavia"));
    // The file's entries are inserted in one go, so three.odv with three entries counts 1. It is 0
    // when the dialog was cancelled or the file had nothing to insert.
    QCOMPARE(waitPointers, answer.isEmpty() || texts.isEmpty() ? 0 : 1);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(win.messages.isEmpty());
}

void tst_PlaylistEditor::saveNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // holds "old" before the save
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("written"); // "" when nothing is written
    QTest::addColumn<int>("questions");

    QTest::newRow("party") << "party" << "" << QMessageBox::Yes << "party.odv" << 0;
    QTest::newRow("party.odv") << "party.odv" << "" << QMessageBox::Yes << "party.odv" << 0;
    // The ending is compared with its case, so ".ODV" does not count as the ending and ".odv" is
    // added after it.
    QTest::newRow("party.ODV") << "party.ODV" << "" << QMessageBox::Yes << "party.ODV.odv" << 0;
    QTest::newRow("short name") << "ab" << "" << QMessageBox::Yes << "ab.odv" << 0;
    // The dialog knew the name "party" only, so the editor itself has to ask about "party.odv".
    // That is the one question counted.
    QTest::newRow("party, party.odv exists, replace") << "party" << "party.odv" << QMessageBox::Yes
                                                      << "party.odv" << 1;
    QTest::newRow("party, party.odv exists, keep") << "party" << "party.odv" << QMessageBox::No << "" << 1;
    // The dialog itself asked about the name as typed.
    QTest::newRow("party.odv exists") << "party.odv" << "party.odv" << QMessageBox::No << "party.odv" << 0;
    QTest::newRow("cancelled") << "" << "party.odv" << QMessageBox::Yes << "" << 0;
}

// Save playlist appends ".odv" unless the name ends with exactly that, asks
// before replacing a file of the extended name, and writes one CR LF line
// per entry; the window does not change.
void tst_PlaylistEditor::saveNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, written);
    QFETCH(int, questions);

    QTemporaryDir dir;
    if (!existing.isEmpty())
        QVERIFY(writeBytes(dir.filePath(existing), "old"));
    // The second path has characters outside ASCII, so the comparison of bytes below shows that
    // the file is written as UTF-8.
    EditorWindow win({"/m/a.wav", QString::fromUtf8("/ü/日本 x.flac")}, 1, PlaylistModel::Separator::Dropped);
    win.answer = answer;
    // A cancel is an empty answer. The empty name must not go through filePath(), which would give
    // the folder's own path and so look like a choice.
    win.saveAnswers = {typed.isEmpty() ? QString() : dir.filePath(typed)};
    const QStringList texts = win.texts();
    win.menus().savePlaylistAction->trigger();
    win.editor().waitForSaves();

    QCOMPARE(win.asked,
             (QList<EditorWindow::Asked>{{filterPair("Ondavia playlist files(*.odv)"), "Save Ondavia's playlist"}}));
    QCOMPARE(win.messages.size(), questions);
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The written file is compared and then taken off the list, so the loop below sees just the
    // files the save had no business with. Those must be the existing one, still holding "old".
    if (!written.isEmpty()) {
        QCOMPARE(readBytes(dir.filePath(written)), QString::fromUtf8("/m/a.wav\r\n/ü/日本 x.flac\r\n").toUtf8());
        files.removeOne(written);
    }
    for (const QString &other : files) {
        QCOMPARE(other, existing);
        QCOMPARE(readBytes(dir.filePath(other)), QByteArray("old"));
    }
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), 1);
}

void tst_PlaylistEditor::saveAndLoadAgain_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("dropped entries come back with \". \"")
        << QStringList{"/m/A.mp3", "/m/Song.MP3"} << QByteArray("/m/A.mp3\r\n/m/Song.MP3\r\n")
        << QStringList{"1. A.mp3", "2. Song.mp3"};
    // Saving an empty list gives a file of no bytes, not one with an empty line, and loading it
    // back gives an empty list without a message.
    QTest::newRow("empty playlist, empty file") << QStringList() << QByteArray() << QStringList();
}

void tst_PlaylistEditor::saveAndLoadAgain()
{
    QFETCH(QStringList, paths);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);

    QTemporaryDir dir;
    EditorWindow win(paths, -1, PlaylistModel::Separator::Dropped);
    win.saveAnswers = {dir.filePath(QStringLiteral("list"))};
    win.menus().savePlaylistAction->trigger();
    win.editor().waitForSaves();
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("list.odv"))), file);

    // Makes the list differ from the file, so the texts below can match only if the load really
    // replaced it.
    win.w.playlist().append(QStringLiteral("/m/other.wav"));
    win.openAnswers = {dir.filePath(QStringLiteral("list.odv"))};
    win.menus().loadPlaylistAction->trigger();
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), texts.isEmpty() ? -1 : 0);
    QVERIFY(win.messages.isEmpty());
}

void tst_PlaylistEditor::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"below a regular file", "missing folder", "full device", "disk full midway",
                             "read-only folder", "pipe", "a folder of that name"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A save that cannot be done tells the user which file and why, and leaves
// what was there as it was; a device is never replaced by a file.
void tst_PlaylistEditor::saveFailureKeepsOldFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.odv"));
    QString target;
    // The target's parent is a regular file, so nothing can be created there, and that file must
    // keep its content.
    if (kind == "below a regular file") {
        QVERIFY(writeBytes(old, "old"));
        target = old + QStringLiteral("/sub.odv");
    } else if (kind == "missing folder") {
        target = dir.filePath(QStringLiteral("nofolder/list.odv"));
    } else if (kind == "full device") {
        // Writing to this device fails as on a full disk. The target is a link to it, and a save
        // that renames a finished file over the target would replace the link, which is checked
        // further down.
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full here");
        target = dir.filePath(QStringLiteral("full.odv"));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), target));
    } else if (kind == "disk full midway") {
        // The process may write only a few bytes into any file.
        target = old;
        QVERIFY(writeBytes(old, "old"));
    } else if (kind == "read-only folder") {
        if (runningAsRoot())
            QSKIP("root may write into a read-only folder: tst_playlisteditor_unprivileged runs this case");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        target = dir.filePath(QStringLiteral("ro/list.odv"));
        QVERIFY(writeBytes(target, "old"));
        // Without write permission on the folder no new file can be made in it and none renamed,
        // though the old file in it could still be opened for writing.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == "pipe") {
        target = dir.filePath(QStringLiteral("pipe.odv"));
        // Opening a pipe for writing normally blocks until someone reads from it, so a save that
        // simply opened the target would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        target = dir.filePath(QStringLiteral("list.odv"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("list.odv")));
    }

    // Hidden and system entries are included, so a temporary file left behind, the pipe and the
    // link to the device all show up in the comparison.
    const auto listing = [&dir] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    const QStringList before = listing();
    EditorWindow win(ab, 0);
    win.saveAnswers = {target};
    if (kind == "disk full midway") {
        // Brings the file to 6,220 bytes: 200 lines of 31 and two of 10. That is well past the
        // limit of 512, so the write breaks off part of the way through.
        win.w.playlist().append(QStringList(200, QStringLiteral("/m/a long name for a file.wav")));
        const FileSizeLimit limit(512);
        win.menus().savePlaylistAction->trigger();
        win.editor().waitForSaves(); // the file is written in the background, while the limit holds
    } else {
        win.menus().savePlaylistAction->trigger();
    }
    win.editor().waitForSaves();
    // A failure of the sync or the rename, which run in the background, is
    // told once the event loop runs.
    QTRY_COMPARE(win.messages.size(), 1);
    // The message has the file on its first line and the reason on its second. The wording of the
    // reason is left open, it just has to be there.
    const QStringList lines = win.messages.first().split(QLatin1Char('\n'));
    QVERIFY2(lines.first().contains(target), qPrintable(win.messages.first()));
    QVERIFY2(lines.size() > 1 && !lines.at(1).isEmpty(), qPrintable(win.messages.first()));

    if (kind == "below a regular file" || kind == "disk full midway")
        QCOMPARE(readBytes(old), QByteArray("old"));
    if (kind == "missing folder")
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nofolder"))));
    if (kind == "full device") {
        QCOMPARE(QFileInfo(target).symLinkTarget(), QStringLiteral("/dev/full"));
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
    if (kind == "read-only folder") {
        QCOMPARE(readBytes(target), QByteArray("old"));
        // Gives the write permission back, as otherwise the temporary folder could not delete the
        // file inside.
        QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner |
                                                                      QFile::ExeOwner);
    }
    if (kind == "pipe")
        QVERIFY(!QFileInfo(target).isFile());
    QCOMPARE(listing(), before); // no file left behind
    // Compares the first two rows alone, because the case of the full disk has 200 more behind
    // them.
    QCOMPARE(win.texts().mid(0, 2), abTexts);
}

// Two saves of one file in a row land in the order they were made (the
// first, larger one takes longer to sync), and a load right after a save
// reads what was saved.
void tst_PlaylistEditor::savesInARowLandInOrder()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.odv"));
    // About 14.7 million bytes, 300,000 lines of 49, so the first save is probably still under way
    // when the second is asked for.
    EditorWindow win(QStringList(300'000, QStringLiteral("/m/a long name for a file of the large list.wav")), 0);
    win.saveAnswers = {target, target};
    win.menus().savePlaylistAction->trigger();
    win.w.playlist().clear();
    win.w.playlist().append(ab);
    win.menus().savePlaylistAction->trigger();
    // There is no wait for the saves before this load on purpose: the load itself must see the
    // second save's content, not the large list and not a missing file.
    win.openAnswers = {target};
    win.menus().loadPlaylistAction->trigger();
    QCOMPARE(win.texts(), abTexts);
    QCOMPARE(readBytes(target), QByteArray("/m/a.wav\r\n/m/b.wav\r\n"));
    // Hidden files are listed too, so a temporary file left by either save would make this fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.odv")});
    QVERIFY(win.messages.isEmpty());
}

// Save writes the list as it was when it was chosen, though the list changes
// at once (entries removed, others appended into the same bytes' blocks)
// while the file is still being written in the background.
void tst_PlaylistEditor::saveWritesTheListAsItWasChosen()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.odv"));
    QStringList paths;
    // The number in each path makes the lines differ, so a line lost, repeated or taken from the
    // changed list shows up in the comparison.
    for (int i = 0; i < 300'000; ++i)
        paths.append(QStringLiteral("/m/a long name for file %1 of the large list.wav").arg(i));
    EditorWindow win(paths, 0);
    win.saveAnswers = {target};
    win.menus().savePlaylistAction->trigger();
    // Each round takes one entry from the front and adds one at the end, so the count stays at
    // 300,000 while the content shifts. A save that read the live list would write some of the
    // added paths.
    for (int i = 0; i < 100; ++i) {
        win.w.playlist().removeAt(0);
        win.w.playlist().append(QStringLiteral("/m/added %1.wav").arg(i));
    }
    win.editor().waitForSaves();
    QByteArray expected;
    // Built from the test's own copy of the paths, which the changes to the window's list do not
    // touch.
    for (const QString &p : paths)
        expected += p.toUtf8() + "\r\n";
    QVERIFY(readBytes(target) == expected);
    QVERIFY(win.messages.isEmpty());
}

// Standard error of the process, caught while it lives.
class CaughtStderr final
{
public:
    // Points file descriptor 2 at a temporary file, so output written through stdio and output
    // written directly are both caught. A copy of the old descriptor is kept to switch back.
    CaughtStderr() : m_saved(::dup(2))
    {
        m_file.open();
        // Empties the buffer before the switch, so text printed earlier goes to the real standard
        // error and not into the file.
        std::fflush(stderr);
        ::dup2(m_file.handle(), 2);
    }
    ~CaughtStderr() { restore(); }
    // Ends the catching and returns what was caught. Output after the first call goes to the real
    // standard error again.
    QByteArray text()
    {
        restore();
        return readBytes(m_file.fileName());
    }

private:
    // Safe to call twice, as text() and then the destructor do: the first call closes the saved
    // descriptor and leaves -1 in its place, and the second stops at the check.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Text still in the buffer belongs to the caught part, so it has to be written out while
        // descriptor 2 still points at the file.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(std::exchange(m_saved, -1));
    }
    QTemporaryFile m_file;
    int m_saved;
};

// The window closed (the program ending) right after saves: it ends once
// they are in place, and one that failed in the background, which the window
// can no longer show, is told on standard error.
void tst_PlaylistEditor::theEndWaitsForSaves()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.odv"));
    const QString folder = dir.filePath(QStringLiteral("folder.odv"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.odv")));
    const QStringList paths(300'000, QStringLiteral("/m/a long name for a file of the large list.wav"));
    // Made before the window and outside its block, so it is still catching while the window is
    // destroyed, which is when the failure is told.
    CaughtStderr caught;
    {
        EditorWindow win(paths, 0);
        // The first save can succeed. The second cannot, since a folder already has that name.
        win.saveAnswers = {target, folder};
        win.menus().savePlaylistAction->trigger();
        win.menus().savePlaylistAction->trigger();
        // Neither save has reported a failure yet when the window goes, so the second one's has to
        // come out by the other way.
        QVERIFY(win.messages.isEmpty());
    }
    const QByteArray told = caught.text();
    // 300,000 lines of 47 characters plus CR LF make 14,700,000 bytes. Characters can be counted
    // as bytes because the path is plain ASCII. The full size shows that the window did not end
    // before the save was complete.
    QCOMPARE(QFileInfo(target).size(), paths.size() * (paths.first().size() + 2));
    QVERIFY2(told.contains("ondavia: The playlist could not be saved as \"" + QFile::encodeName(folder) + "\".\n"),
             told.constData());
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_PlaylistEditor::unreadablePlaylistChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("load, missing") << "load" << file("missing.odv") << abTexts;
    QTest::newRow("load, a folder") << "load" << file("Album") << abTexts;
    QTest::newRow("load, binary") << "load" << file("binary.odv") << abTexts;
    QTest::newRow("load, no permission") << "load" << file("locked.odv") << abTexts;
    QTest::newRow("add, missing") << "add" << file("missing.odv") << abTexts;
    // Open file must take this as a playlist by its name and report it, without handing the folder
    // to the engine.
    QTest::newRow("open, a folder named .odv") << "open" << file("folder.odv") << abTexts;
    // The drop stops at the file it cannot read; what came before stays.
    QTest::newRow("drop, missing") << "drop" << file("missing.odv") << (abTexts + QStringList{"3.First.mp3"});
}

// A playlist file that cannot be read is told, naming the file and the reason;
// the list and its selection stay, the pointers are the default again.
void tst_PlaylistEditor::unreadablePlaylistChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QStringList, texts);
    if (path == file("locked.odv") && runningAsRoot())
        QSKIP("root reads a file without read permission: tst_playlisteditor_unprivileged runs this case");

    EditorWindow win(ab, 1);
    // Kept for the comparison at the end, where the same picture must be back although the read
    // failed.
    const QCursor own = win.list()->viewport()->cursor();
    win.openAnswers = {path};
    if (action == "load")
        win.menus().loadPlaylistAction->trigger();
    else if (action == "add")
        win.menus().addAction->trigger();
    else if (action == "open")
        win.menus().openAction->trigger();
    else
        win.drop({QUrl::fromLocalFile("/m/First.mp3"), QUrl::fromLocalFile(path), QUrl::fromLocalFile("/m/x.mp3")});

    QTRY_COMPARE(win.messages.size(), 1); // a drop tells it once the drop has returned
    const QStringList lines = win.messages.first().split(QLatin1Char('\n'));
    QVERIFY2(lines.first().contains(path), qPrintable(win.messages.first()));
    QVERIFY2(lines.size() > 1 && !lines.at(1).isEmpty(), qPrintable(win.messages.first()));
    QCOMPARE(win.texts(), texts);
    QCOMPARE(win.selected(), 1);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(win.list()->viewport()->cursor().pixmap().cacheKey(), own.pixmap().cacheKey());
    // Holds for Open file as well: a playlist that cannot be read is not tried as media instead.
    QCOMPARE(win.engine.opened(), QStringList());
}

// Text that is not a list of paths but holds no NUL byte is read as lines:
// no hang, no empty entry.
void tst_PlaylistEditor::garbageWithoutNulIsReadAsLines()
{
    EditorWindow win(ab, 1);
    win.openAnswers = {file("noisy.odv")};
    win.menus().loadPlaylistAction->trigger();
    QVERIFY(win.messages.isEmpty());
    // On average 512 of the 65,536 bytes are a CR or an LF, so the noise falls into many lines,
    // and where two line ends meet there is an empty one that must not become an entry.
    QVERIFY(win.w.playlist().count() > 0);
    for (const QString &p : win.w.playlist().paths())
        QVERIFY(!p.isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PlaylistEditor::namesNotUtf8AreLeftOut_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("told");
    // The last column is the start of the message, which has to agree in number: "1 entry" for one
    // line left out, "3 entries" for three.
    QTest::newRow("load, one line") << "load" << file("latin1.odv") << QStringList{"1. Ok.wav"} << "1 entry of";
    QTest::newRow("load, three lines") << "load" << file("mixed.odv") << QStringList{"1. Ok.wav", "2. Two.wav"}
                                       << "3 entries of";
    // A dropped playlist is appended, so the two good lines become rows 3 and 4, numbered without
    // gaps for the lines left out.
    QTest::newRow("drop") << "drop" << file("mixed.odv")
                          << (abTexts + QStringList{"3. Ok.wav", "4. Two.wav"}) << "3 entries of";
}

// A line whose name is not UTF-8 is left out, never read as another name;
// the user is told how many were, and the other lines are read.
void tst_PlaylistEditor::namesNotUtf8AreLeftOut()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QStringList, texts);
    QFETCH(QString, told);
    EditorWindow win(ab, 0);
    win.openAnswers = {path};
    if (action == "load")
        win.menus().loadPlaylistAction->trigger();
    else
        win.drop({QUrl::fromLocalFile(path)});
    QTRY_COMPARE(win.messages.size(), 1);
    QVERIFY2(win.messages.first().startsWith(told + QStringLiteral(" the playlist \"") + path + u'"'),
             qPrintable(win.messages.first()));
    QVERIFY2(win.messages.first().contains(QStringLiteral("not valid UTF-8")), qPrintable(win.messages.first()));
    QCOMPARE(win.texts(), texts);
    // A decoder that patches bad bytes puts this character in their place, so finding it would
    // mean a damaged name was listed after all.
    for (const QString &entry : win.w.playlist().paths())
        QVERIFY2(!entry.contains(QChar::ReplacementCharacter), qPrintable(entry));
}

// Counts and numbers go past 32 767.
void tst_PlaylistEditor::noEntryLimit()
{
    // Past 32,767, the largest value of a signed 16-bit number.
    constexpr int count = 40000;
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += "/m/" + QByteArray::number(i) + ".wav\r\n";
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("big.odv")), data));

    EditorWindow win;
    // The first answer is for the load, the second for the Add button.
    win.openAnswers = {dir.filePath(QStringLiteral("big.odv")), "/m/added.wav"};
    win.menus().loadPlaylistAction->trigger();
    win.controls().addButton->click();
    win.drop({QUrl::fromLocalFile("/m/dropped.wav")});
    QCOMPARE(win.w.playlist().count(), count + 2);
    // 40,000 loaded, one added and one dropped make row 40,002. The "." without a blank marks it
    // as dropped.
    QCOMPARE(win.texts().last(), QStringLiteral("40002.Dropped.wav"));
    win.controls().removeButton->click(); // entry 0 is selected
    // With /m/0.wav gone, /m/1.wav moves to the first row. The last row becomes 40,001 and gets ".
    // ", since a removal renumbers the whole list.
    QCOMPARE(win.texts().first(), QStringLiteral("1. 1.wav"));
    QCOMPARE(win.texts().last(), QStringLiteral("40001. Dropped.wav"));

    win.saveAnswers = {dir.filePath(QStringLiteral("again"))};
    win.menus().savePlaylistAction->trigger();
    win.editor().waitForSaves();
    // The saved file is the loaded one less the removed line of 10 bytes, plus the two new lines
    // of 14 and 16 bytes, so it grows by 20.
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("again.odv"))).size(),
             data.size() - qsizetype(strlen("/m/0.wav\r\n")) + qsizetype(strlen("/m/added.wav\r\n/m/dropped.wav\r\n")));
}

void tst_PlaylistEditor::otherPlayersPlaylists_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("tips"); // the tooltip of each entry, after the load
    QTest::addColumn<QStringList>("told"); // what the message says, in its lines' order

    // A titled entry has its title on a second line of the tooltip, with the comma inside it kept.
    // An entry without a title has the row text alone.
    const QStringList mix{"1. Song.mp3\nArtist - Song, Live", "2. Live"};
    // Two lines of the file are missing from the list for different reasons: the one with the
    // control character counts as damaged, and inner.pls is a playlist itself. Both have to be
    // told in the same message, in this order.
    const QStringList mixTold{"1 line of the playlist", "damaged", "1 entry of the playlist", "playlist itself"};
    const QStringList radio{"1. One.mp3\nOne", "2. Two.mp3"};
    const QStringList appendedRadio{"1. A.wav", "2. B.wav", "3. One.mp3\nOne", "4. Two.mp3"};
    QTest::newRow("load m3u") << "load" << file("mix.m3u") << mix << mixTold;
    QTest::newRow("load xspf") << "load" << file("mix.xspf") << QStringList{"1. My song.ogg\nMine"} << QStringList();
    QTest::newRow("open PLS, upper case") << "open" << file("RADIO.PLS") << radio << QStringList();
    QTest::newRow("add pls") << "add" << file("RADIO.PLS") << appendedRadio << QStringList();
    QTest::newRow("drop pls") << "drop" << file("RADIO.PLS") << appendedRadio << QStringList();
    QTest::newRow("handed over m3u") << "hand over" << file("mix.m3u") << mix << mixTold;
}

// Other players' playlists come in by every way an .odv file does, replacing
// or appending as it would, the engine never opening them; their titles show
// in the entries' tooltips, and what was left out is told in one message.
void tst_PlaylistEditor::otherPlayersPlaylists()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QStringList, tips);
    QFETCH(QStringList, told);

    EditorWindow win(ab, 0);
    const qsizetype engineCalls = win.engine.calls.size();
    win.openAnswers = {path};
    if (action == "load")
        win.menus().loadPlaylistAction->trigger();
    else if (action == "open")
        win.menus().openAction->trigger();
    else if (action == "add")
        win.controls().addButton->click();
    else if (action == "drop")
        win.drop({QUrl::fromLocalFile(path)});
    else
        QCOMPARE(win.editor().openFiles({path}), QString());

    QStringList shown;
    for (int row = 0; row < win.w.playlist().count(); ++row)
        shown.append(win.w.playlist().index(row).data(Qt::ToolTipRole).toString());
    QCOMPARE(shown, tips);
    QCOMPARE(win.selected(), 0);
    // Covers Open file too, which plays media at once but must leave the engine alone for a
    // playlist.
    QCOMPARE(win.engine.calls.size(), engineCalls);
    if (told.isEmpty()) {
        // A message could still arrive through the event loop, so checking at once would prove
        // little.
        QTest::qWait(50);
        QVERIFY(win.messages.isEmpty());
        return;
    }
    QTRY_COMPARE(win.messages.size(), 1);
    qsizetype at = 0;
    for (const QString &part : told) {
        // The search goes on from where the last part was found, so the parts must appear in the
        // order given, not just somewhere in the message.
        at = win.messages.first().indexOf(part, at);
        QVERIFY2(at >= 0, qPrintable(win.messages.first()));
    }
}

void tst_PlaylistEditor::savedM3u8LoadsBackWithTitles_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("m3u8") << "saved.m3u8";
    QTest::newRow("M3U") << "SAVED.M3U";
}

// Save playlist under a name ending in .m3u8 or .m3u writes that file, an
// extended M3U8 with the titles, and loading it gives the same list.
void tst_PlaylistEditor::savedM3u8LoadsBackWithTitles()
{
    QFETCH(QString, typed);
    EditorWindow win;
    win.openAnswers = {file("mix.m3u")};
    win.menus().loadPlaylistAction->trigger();
    // Waits for the message about the source file, so that it is already counted and the final
    // count can show that loading the saved file caused no other.
    QTRY_COMPARE(win.messages.size(), 1); // what was left out of it
    const QStringList paths = win.w.playlist().paths();
    const QStringList titles = win.w.playlist().titles();

    QTemporaryDir dir;
    const QString saved = dir.filePath(typed);
    win.saveAnswers = {saved};
    win.menus().savePlaylistAction->trigger();
    win.editor().waitForSaves();
    // The name is used as typed, upper case included, and neither ".odv" nor a second file is
    // added.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{typed});
    // Lines end in LF here, not CR LF as in an .odv file. The relative song.mp3 has become an
    // absolute path, the length of 12 from the source is written as -1, and the address without a
    // title gets no #EXTINF line.
    QCOMPARE(readBytes(saved), ("#EXTM3U\n#EXTINF:-1,Artist - Song, Live\n" + file("song.mp3") +
                                "\nhttp://radio.example/live\n").toUtf8());

    // Empties the list, so the paths and titles compared below can come from nowhere but the saved
    // file.
    win.w.playlist().clear();
    win.openAnswers = {saved};
    win.menus().loadPlaylistAction->trigger();
    QCOMPARE(win.w.playlist().paths(), paths);
    QCOMPARE(win.w.playlist().titles(), titles);
    QCOMPARE(win.messages.size(), 1);
}

// Supplies main() with an application object for widgets. The include after it brings in the
// generated meta-object code, which has to be compiled here because the Q_OBJECT class is declared
// in a source file and not in a header.
QTEST_MAIN(tst_PlaylistEditor)
#include "tst_playlisteditor.moc"
