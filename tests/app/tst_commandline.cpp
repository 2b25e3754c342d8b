// The command line's rules one by one: the options, the files the arguments
// name, and the window's opening of files handed to it from outside. The real
// program's handling of them is in tests/cli.
#include "instance/commandline.h"
#include "app/playerwindow.h"
#include "instance/singleinstance.h"
#include "common/version.h"
#include "modalcloser.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/playlistfile.h"
#include "userfolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using commandline::Options;
using commandline::StartFiles;

namespace {

// Puts the program's name in front, as in argv, so that a test lists only the arguments after it.
Options parsed(const QStringList &arguments)
{
    return commandline::parse(QStringList{QStringLiteral("ondavia")} + arguments);
}

// Opening for writing creates the file, or empties one already there, and the destructor closes
// it. The result is false when it cannot be opened, for example because its folder does not exist.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

// The tests go from the inside out: parse with plain argument lists, then startFiles against a
// small folder tree, then a PlayerWindow with a recording engine, and last the lock between
// processes. Qt Test calls init before and cleanup after each test function and each data row, so
// the tests do not depend on their order.
class tst_CommandLine final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Done here and not left to the next init: there make_unique would build the new UserFolders
    // while the old one still existed.
    void cleanup() { m_folders.reset(); }

    void helpAndVersionEndTheStart_data();
    void helpAndVersionEndTheStart();
    void mistakesEndWithStatus2_data();
    void mistakesEndWithStatus2();
    void filesAndQtOptionsStart();

    void noFiles_data();
    void noFiles();
    void oneFileIsMadeAbsolute();
    void joinedArgumentsNamingAFileAreOneFile();
    void severalFilesAreEachTaken();
    void oneNameThatDoesNotExistIsKept();
    void quotesGoOnlyWhereTheNameWithoutThemExists();
    void addresses();

    void openFilesAppendsAndPlaysTheFirst();
    void openFilesLoadsASolePlaylist();
    void openFilesTellsAnUnreadablePlaylist();
    void severalFilesAtStart();
    void lockIsSharedWithinTheProcess();

private:
    // Only puts the path together and never looks at the disk, so it serves for names that are
    // meant not to exist as well.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<UserFolders> m_folders;
    // The music folder of the running test. It is set by init, and file() gives useful paths only
    // after that.
    QDir m_dir;
};

void tst_CommandLine::init()
{
    m_folders = std::make_unique<UserFolders>();
    m_dir = QDir(m_folders->path());
    // The folder has to exist before cd, which leaves m_dir where it was when the target is
    // missing; every path of the tests would then be wrong.
    QVERIFY(m_dir.mkpath(QStringLiteral("music/sub")));
    m_dir.cd(QStringLiteral("music"));
    // The names are chosen for the quote rules: hi.wav exists beside the name with "hi" in quotes,
    // "q".wav exists only with its quotes, and my song.wav can arrive split at its space.
    for (const char *name : {"a.wav", "b.wav", "hi.wav", "say \"hi\".wav", "my song.wav", "\"q\".wav"})
        QVERIFY(touch(file(QString::fromUtf8(name))));
}

void tst_CommandLine::helpAndVersionEndTheStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << true;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << false;
    // The option counts behind a file name too, and the file does not turn this into a normal
    // start.
    QTest::newRow("after a file") << QStringList{QStringLiteral("a.wav"), QStringLiteral("--version")} << false;
}

void tst_CommandLine::helpAndVersionEndTheStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    const Options options = parsed(arguments);
    QVERIFY(options.exit);
    QCOMPARE(options.exitCode, 0);
    QVERIFY(options.error.isEmpty());
    // The help is checked only by its beginning and by one option it must list, so its wording can
    // change; the version line is compared whole, line end included.
    if (help) {
        QVERIFY(options.output.startsWith(QLatin1StringView("Usage: ondavia ")));
        QVERIFY(options.output.contains(QLatin1StringView("--version")));
    } else {
        QCOMPARE(options.output, QStringLiteral("Ondavia %1\n").arg(QLatin1StringView(buildinfo::version)));
    }
}

void tst_CommandLine::mistakesEndWithStatus2_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("--foo") << QStringList{QStringLiteral("--foo")} << QStringLiteral("unknown option '--foo'");
    // One wrong option ends the start even though a usable file came before it.
    QTest::newRow("-x") << QStringList{QStringLiteral("a.wav"), QStringLiteral("-x")}
                        << QStringLiteral("unknown option '-x'");
    // The expected text has its closing quote right after --foo, so a message that repeated the =1
    // would fail the row.
    QTest::newRow("--foo=1") << QStringList{QStringLiteral("--foo=1")} << QStringLiteral("unknown option '--foo'");
    // This option belongs to Qt and takes the next argument as its value; here it is the last one,
    // so there is nothing to take.
    QTest::newRow("-platform without its value") << QStringList{QStringLiteral("-platform")}
                                                 << QStringLiteral("-platform");
}

void tst_CommandLine::mistakesEndWithStatus2()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const Options options = parsed(arguments);
    QVERIFY(options.exit);
    QCOMPARE(options.exitCode, 2);
    QVERIFY(options.output.isEmpty());
    // The complaint goes into error and output stays empty, the reverse of help and version. The
    // text is printed when the check fails, as the row alone would not show what was said.
    QVERIFY2(options.error.startsWith(QLatin1StringView("ondavia: ")) && options.error.contains(said),
             qPrintable(options.error));
    QVERIFY(options.error.contains(QLatin1StringView("--help")));
}

void tst_CommandLine::filesAndQtOptionsStart()
{
    // Of the nine arguments four remain as files. -platform takes xcb with it, -reverse stands
    // alone and --style=fusion carries its own value. A single dash is a file name, while the
    // double dash is dropped and makes the --version after it a name instead of an option.
    const Options options =
        parsed({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("a.wav"), QStringLiteral("-reverse"),
                QStringLiteral("--style=fusion"), QStringLiteral("b c.wav"), QStringLiteral("-"),
                QStringLiteral("--"), QStringLiteral("--version")});
    QVERIFY(!options.exit);
    QCOMPARE(options.files, (QStringList{QStringLiteral("a.wav"), QStringLiteral("b c.wav"), QStringLiteral("-"),
                                         QStringLiteral("--version")}));
}

void tst_CommandLine::noFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("an empty argument") << QStringList{QString()};
    QTest::newRow("only quotes") << QStringList{QStringLiteral("\"\"")};
    // Neither argument holds anything but quotes and spaces, so there is no name to open and also
    // none to report as left out.
    QTest::newRow("quotes and spaces") << QStringList{QStringLiteral("\""), QStringLiteral(" \"")};
}

void tst_CommandLine::noFiles()
{
    QFETCH(QStringList, arguments);
    const StartFiles start = commandline::startFiles(arguments, m_dir.path());
    QVERIFY(start.paths.isEmpty());
    QVERIFY(start.leftOut.isEmpty());
}

void tst_CommandLine::oneFileIsMadeAbsolute()
{
    // The second argument is the folder that relative names start from. The path becomes absolute
    // while the caption keeps the name as it was given.
    StartFiles start = commandline::startFiles({QStringLiteral("a.wav")}, m_dir.path());
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("a.wav"))});
    QCOMPARE(start.caption, QStringLiteral("a.wav"));
    // Seen from music/sub, the two steps up lead to the folder above music, and the rest leads
    // back down to music/b.wav; the dots must be gone from the result.
    start = commandline::startFiles({QStringLiteral("../../music/./b.wav")}, m_dir.filePath(QStringLiteral("sub")));
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("b.wav"))});
    // An absolute name ignores the folder, so the root given here must not show in the path.
    start = commandline::startFiles({file(QStringLiteral("b.wav"))}, QStringLiteral("/"));
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("b.wav"))});
}

void tst_CommandLine::joinedArgumentsNamingAFileAreOneFile()
{
    // This is what a name with a space becomes when it is typed without quotes. Neither my nor
    // song.wav exists alone, yet nothing is reported, because the two joined by a space name a
    // file.
    const StartFiles start = commandline::startFiles({QStringLiteral("my"), QStringLiteral("song.wav")}, m_dir.path());
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("my song.wav"))});
    QCOMPARE(start.caption, QStringLiteral("my song.wav"));
    QVERIFY(start.leftOut.isEmpty());
}

void tst_CommandLine::severalFilesAreEachTaken()
{
    // Joined, these five name no file, so each is judged alone: b.wav and a.wav are taken in the
    // order given, and the other three are left out with a reason.
    const StartFiles start = commandline::startFiles(
        {QStringLiteral("b.wav"), QStringLiteral("missing.wav"), QStringLiteral("sub"), QStringLiteral("a.wav"),
         QStringLiteral("list.ODV")},
        m_dir.path());
    // list.ODV does not exist: left out like any missing file.
    QCOMPARE(start.paths, (QStringList{file(QStringLiteral("b.wav")), file(QStringLiteral("a.wav"))}));
    // With several arguments there is no one name to show, unlike the single and the joined file
    // above.
    QVERIFY(start.caption.isEmpty());
    // The reasons follow the order of the arguments and quote each name as given, not its full
    // path. A folder is told apart from a missing file.
    QCOMPARE(start.leftOut, (QStringList{QStringLiteral("\"missing.wav\": there is no such file"),
                                         QStringLiteral("\"sub\": it is a folder, not a file"),
                                         QStringLiteral("\"list.ODV\": there is no such file")}));
}

void tst_CommandLine::oneNameThatDoesNotExistIsKept()
{
    // A missing name is dropped with a reason when it is one of several, but kept when it is the
    // only one: the path is passed on and leftOut stays empty.
    const StartFiles start = commandline::startFiles({QStringLiteral("gone.wav")}, m_dir.path());
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("gone.wav"))});
    QCOMPARE(start.caption, QStringLiteral("gone.wav"));
    QVERIFY(start.leftOut.isEmpty());
}

void tst_CommandLine::quotesGoOnlyWhereTheNameWithoutThemExists()
{
    const auto paths = [this](const QStringList &arguments) {
        return commandline::startFiles(arguments, m_dir.path()).paths;
    };
    // Exists as given: kept, though hi.wav exists too.
    QCOMPARE(paths({QStringLiteral("say \"hi\".wav")}), QStringList{file(QStringLiteral("say \"hi\".wav"))});
    // There is no q.wav, so taking the quotes off here would turn an existing file into a missing
    // one.
    QCOMPARE(paths({QStringLiteral("\"q\".wav")}), QStringList{file(QStringLiteral("\"q\".wav"))});
    // Only the name without them exists.
    QCOMPARE(paths({QStringLiteral("\"hi.wav\"")}), QStringList{file(QStringLiteral("hi.wav"))});
    // The pair of quotes is spread over two arguments. Only after joining them to "my song.wav"
    // can both quotes go and the file be found.
    QCOMPARE(paths({QStringLiteral("\"my"), QStringLiteral("song.wav\"")}),
             QStringList{file(QStringLiteral("my song.wav"))});
    // Taken as one name the two arguments match no file, so the quotes are taken off each one
    // separately.
    QCOMPARE(paths({QStringLiteral("\"a.wav\""), QStringLiteral("\"b.wav\"")}),
             (QStringList{file(QStringLiteral("a.wav")), file(QStringLiteral("b.wav"))}));
    // Neither exists: used as given.
    QCOMPARE(paths({QStringLiteral("\"gone.wav\"")}), QStringList{file(QStringLiteral("\"gone.wav\""))});
}

void tst_CommandLine::addresses()
{
    // Fully encoded, the space in my song.wav is written as %20, so the comparison below fails
    // unless the address is decoded on its way to a path.
    const QString url = QUrl::fromLocalFile(file(QStringLiteral("my song.wav"))).toString(QUrl::FullyEncoded);
    StartFiles start = commandline::startFiles({url}, QStringLiteral("/"));
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("my song.wav"))});
    // A web address passes through unchanged: it is neither looked up on the disk nor put behind
    // the folder.
    start = commandline::startFiles({QStringLiteral("https://example.org/a.mp3")}, m_dir.path());
    QCOMPARE(start.paths, QStringList{QStringLiteral("https://example.org/a.mp3")});
    // A plain name, a web address and a file address may be mixed; only the web address stays an
    // address in the result.
    start = commandline::startFiles({QStringLiteral("a.wav"), QStringLiteral("http://example.org/b.mp3"), url},
                                    m_dir.path());
    QCOMPARE(start.paths, (QStringList{file(QStringLiteral("a.wav")), QStringLiteral("http://example.org/b.mp3"),
                                       file(QStringLiteral("my song.wav"))}));
    // Anything else is a name here, not an address mpv would follow.
    start = commandline::startFiles({QStringLiteral("edl://a.wav")}, m_dir.path());
    // As a relative name it is put behind the folder, and tidying the path makes one slash of the
    // two.
    QCOMPARE(start.paths, QStringList{file(QStringLiteral("edl:/a.wav"))});
}

void tst_CommandLine::openFilesAppendsAndPlaysTheFirst()
{
    // write returns the text of a failure, so an empty string means that the list was written.
    QCOMPARE(playlistfile::write(file(QStringLiteral("list.odv")), {QStringLiteral("/x/c.wav"), QStringLiteral("/x/d.wav")}),
             QString());
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({file(QStringLiteral("a.wav"))}));
    // A playlist among other files is replaced by its entries at its own place: after a.wav come
    // b.wav, then c.wav and d.wav from the list, then hi.wav, five rows in all.
    QCOMPARE(w.openFiles({file(QStringLiteral("b.wav")), file(QStringLiteral("list.odv")), file(QStringLiteral("hi.wav"))}),
             QString());
    QCOMPARE(w.playlist().paths(), (QStringList{file(QStringLiteral("a.wav")), file(QStringLiteral("b.wav")),
                                                QStringLiteral("/x/c.wav"), QStringLiteral("/x/d.wav"),
                                                file(QStringLiteral("hi.wav"))}));
    // The last file opened must be the first of those handed over, not a.wav from the start and
    // not the end of the list. Its row is 1, right behind a.wav.
    QCOMPARE(engine.opened().last(), file(QStringLiteral("b.wav")));
    QCOMPARE(w.windowTitle(), QStringLiteral("\"%1\" - Ondavia").arg(file(QStringLiteral("b.wav"))));
    QCOMPARE(w.selectedIndex(), 1);
}

void tst_CommandLine::openFilesLoadsASolePlaylist()
{
    // The extension is in capitals on purpose: it must be recognised as a playlist all the same.
    QCOMPARE(playlistfile::write(file(QStringLiteral("List.ODV")), {QStringLiteral("/x/c.wav")}), QString());
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({file(QStringLiteral("a.wav"))}));
    // Counted after start, so that whatever start opened does not matter and only a further
    // opening would show.
    const int opened = int(engine.opened().size());
    QCOMPARE(w.openFiles({file(QStringLiteral("List.ODV"))}), QString());
    // Alone, a playlist replaces the rows instead of adding to them: a.wav is gone.
    QCOMPARE(w.playlist().paths(), QStringList{QStringLiteral("/x/c.wav")});
    QCOMPARE(w.selectedIndex(), 0);
    QCOMPARE(engine.opened().size(), opened); // loaded, not played: as Open file loads a playlist
}

void tst_CommandLine::openFilesTellsAnUnreadablePlaylist()
{
    ModalCloser closer;
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({file(QStringLiteral("a.wav"))}));
    // This file is never created, so reading it has to fail.
    const QString gone = file(QStringLiteral("gone.odv"));
    const QString failure = w.openFiles({file(QStringLiteral("b.wav")), gone});
    QVERIFY2(failure.startsWith(QStringLiteral("The playlist \"%1\" could not be read: ").arg(gone)),
             qPrintable(failure));
    // What could be opened was.
    QCOMPARE(w.playlist().paths(), (QStringList{file(QStringLiteral("a.wav")), file(QStringLiteral("b.wav"))}));
    QCOMPARE(engine.opened().last(), file(QStringLiteral("b.wav")));
    // The failure is both returned and shown in a message box. The box need not be closed yet when
    // openFiles returns, so the check is repeated while events are handled.
    QTRY_COMPARE(closer.closed.size(), 1);
    QVERIFY(closer.closed[0].text.contains(gone));
    // Alone, a readable playlist would replace the list. This one cannot be read, so the two rows
    // already there must survive, as the count at the end shows.
    QVERIFY(w.openFiles({gone}).contains(gone));
    QTRY_COMPARE(closer.closed.size(), 2);
    QCOMPARE(w.playlist().count(), 2);
}

void tst_CommandLine::severalFilesAtStart()
{
    RecordingEngine engine;
    PlayerWindow w(engine);
    // The missing file in the middle gets no row, so a.wav moves up to row 1. Of the two that
    // remain only the first is opened.
    QVERIFY(w.start({file(QStringLiteral("b.wav")), file(QStringLiteral("gone.wav")), file(QStringLiteral("a.wav"))}));
    QCOMPARE(w.playlist().paths(), (QStringList{file(QStringLiteral("b.wav")), file(QStringLiteral("a.wav"))}));
    QCOMPARE(engine.opened(), QStringList{file(QStringLiteral("b.wav"))});
    QCOMPARE(w.selectedIndex(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("\"%1\" - Ondavia").arg(file(QStringLiteral("b.wav"))));
}

void tst_CommandLine::lockIsSharedWithinTheProcess()
{
    // The program takes the lock before it makes its window; the window's own
    // check then finds the lock the process holds.
    auto first = std::make_unique<SingleInstance>();
    QVERIFY(first->acquire());
    QCOMPARE(first->state(), SingleInstance::State::Held);
    {
        // The inner block ends the window's life before the child process is asked, which shows
        // that the lock does not go with the window while first still holds it.
        RecordingEngine engine;
        PlayerWindow w(engine);
        QVERIFY(w.start({}));
    }
    // Still held after the window went: another process is refused.
    QProcess other;
    // Starts this same test program again; main sees --acquire and answers with the exit code
    // alone. The time limit keeps a stuck child from hanging the test.
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--acquire")});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 3);
    // Given back with the last holder.
    first.reset();
    // A QProcess can be started again once its process has finished. Only the release just above
    // differs from the first attempt, so the change from 3 to 0 is due to it.
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--acquire")});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

int main(int argc, char **argv)
{
    // As a child process: 0 when it took the lock, 3 when another holds it.
    if (argc == 2 && qstrcmp(argv[1], "--acquire") == 0) {
        // The child lives just long enough to try: returning destroys the instance, so a lock it
        // took does not stay behind for the next test.
        SingleInstance instance;
        return instance.acquire() ? 0 : 3;
    }
    nameApplication();
    // Widgets can be made only once a QApplication exists, so it comes before the tests that build
    // a PlayerWindow.
    QApplication app(argc, argv);
    tst_CommandLine test;
    // The result is not 0 when a test failed, which is how a test runner learns of it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
