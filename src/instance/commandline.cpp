/*
 * Turns the program's arguments into what it does first: print a text and end, or open a set of
 * files. parse() sorts options from file arguments with QCommandLineParser and returns its
 * findings as Options; it prints nothing itself. startFiles() resolves file arguments against a
 * folder by trying three readings in turn: one name the shell split, one lone argument, several
 * separate names. What the last reading drops is kept with its reason, for tellLeftOut() to print.
 * No state is kept between calls.
 */
#include "instance/commandline.h"

#include "instance/translations.h"

#include "common/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace commandline {

namespace {

// A text of this file in the user's language, also before the application exists.
QString text(const char *source)
{
    // This context has to equal the first argument of each QT_TRANSLATE_NOOP below, because the
    // texts are looked up under it.
    return translations::text("commandline", source);
}

constexpr QChar quote = u'"';
const QString programName = QStringLiteral("ondavia");

// Qt's own options, which QApplication takes out of the arguments itself:
// those with a value, then those without.
constexpr const char *qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon", "qwindowtitle", "title", "session", "display", "name", "style", "stylesheet", "qmljsdebugger",
};
constexpr const char *qtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability", "visual"};

// Makes the parser accept Qt's options instead of reporting them as unknown. Which of them take a
// value matters: in "-platform xcb a.mkv" the parser then consumes "xcb", and only "a.mkv" is left
// as a file.
void addQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

bool isAddress(const QString &argument)
{
    return argument.startsWith(QLatin1StringView("http://"), Qt::CaseInsensitive) ||
           argument.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive);
}

// The local name an argument gives: a file:// address is the path it names.
QString localName(const QString &argument)
{
    if (argument.startsWith(QLatin1StringView("file://"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return argument;
}

bool exists(const QDir &dir, const QString &name)
{
    // An empty name would stand for the folder itself and so exist. Folders do count as existing
    // here; the loop in startFiles() tells them apart.
    return !name.isEmpty() && QFileInfo(dir, name).exists();
}

// The name as given when it exists; else, when it has quotes, the name
// without them when that one exists.
std::optional<QString> existingName(const QDir &dir, const QString &given)
{
    if (exists(dir, given))
        return given;
    QString unquoted = given;
    unquoted.remove(quote);
    if (unquoted != given && exists(dir, unquoted))
        return unquoted;
    return std::nullopt;
}

QString absolute(const QDir &dir, const QString &name)
{
    // cleanPath works on the text alone: "../a.mkv" taken in /home/b gives "/home/a.mkv", whether
    // or not that file exists.
    return QDir::cleanPath(dir.absoluteFilePath(name));
}

// What is wrong with the options, naming an unknown one as it was typed.
QString mistake(const QCommandLineParser &parser, const QStringList &arguments)
{
    // The parser gives unknown names without dashes and value, so the arguments are searched for
    // the spelling. For "--foo=3" it reports "foo"; typed becomes "--foo", and without its two
    // dashes it matches. Other mistakes, such as a missing value, leave this list empty and are
    // told in Qt's words.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText();
    for (const QString &argument : arguments.mid(1)) {
        // After "--" the arguments are file names, so a match there would not be the option.
        if (argument == QLatin1StringView("--"))
            break;
        const qsizetype dashes = argument.startsWith(QLatin1StringView("--")) ? 2 : 1;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1Char('-')) && typed.mid(dashes) == unknown.first())
            return text(QT_TRANSLATE_NOOP("commandline", "unknown option '%1'")).arg(typed);
    }
    return text(QT_TRANSLATE_NOOP("commandline", "unknown option '%1'")).arg(unknown.first());
}

} // namespace

void print(std::FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // A process ended by std::_Exit need not write out its stdio buffers, so the text must not
    // wait in one.
    std::fflush(stream);
}

QString helpText()
{
    // The figures are typed by hand: 5 s, 1 s and 1 minute repeat the seek constants of
    // PlaybackKeys, and status 2 repeats parse(). A change there has to be made here too.
    return text(QT_TRANSLATE_NOOP("commandline",
                                  "Usage: ondavia [OPTION] [FILE...]\n"
                                  "Plays audio and video files and playlists (.odv, .m3u, .m3u8, .pls, .xspf)\n"
                                  "in one window.\n"
                                  "\n"
                                  "  FILE            a media file or a web address (http://, https://) to\n"
                                  "                  play, or a playlist to load in place of the list; several\n"
                                  "                  are listed and the first one plays. Without FILE, the\n"
                                  "                  playlist of the last exit is back.\n"
                                  "\n"
                                  "Options:\n"
                                  "  -h, --help      show this help and exit\n"
                                  "  -v, --version   show the version and exit\n"
                                  "\n"
                                  "Only one Ondavia runs at a time: while one runs, another start hands its\n"
                                  "files to the running window, which appends them and plays the first one,\n"
                                  "and ends at once.\n"
                                  "\n"
                                  "Keys while a file plays (anywhere in the window but a text field):\n"
                                  "  Space                 play or pause\n"
                                  "  Left, Right           5 s back or on; with Shift 1 s, with Ctrl 1 minute\n"
                                  "  ] [ Backspace         faster, slower (by 1.1, 0.25x to 4x), normal speed\n"
                                  "  Ctrl+PgDn, Ctrl+PgUp  next or previous chapter\n"
                                  "  Ctrl+R                continue from where the file was left last time\n"
                                  "  s                     save the picture shown in Pictures/Ondavia/\n"
                                  "  l                     A-B loop: set A, then B, then clear\n"
                                  "  m                     mute or sound\n"
                                  "  f                     full screen or back (also Alt+Enter; Esc leaves)\n"
                                  "  * / (0 9)             louder, softer\n"
                                  "The video's right-click menu has the tracks, speed, chapters, the\n"
                                  "screenshot, the A-B loop and the audio and subtitle delays.\n"
                                  "\n"
                                  "Exit status: 0 on success, 1 when the files could not be handed to a\n"
                                  "running Ondavia, 2 for a mistake in the options.\n"));
}

QString versionText()
{
    return text(QT_TRANSLATE_NOOP("commandline", "Ondavia %1\n")).arg(QLatin1StringView(buildinfo::version));
}

Options parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options have one dash and a whole word: "-platform xcb".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    Options options;
    // parse() only reports, where process() would print and end the program itself. Mistakes come
    // before the options' own effects: "--help --nonsense" gives status 2 and no help text.
    if (!parser.parse(arguments)) {
        options.exit = true;
        options.exitCode = 2;
        // Both values go in with one arg() call, so a "%2" inside what the user typed is not taken
        // for a placeholder.
        options.error = text(QT_TRANSLATE_NOOP("commandline", "%1: %2\nTry 'ondavia --help' for more information.\n"))
                            .arg(programName, mistake(parser, arguments));
        return options;
    }
    if (parser.isSet(help)) {
        options.exit = true;
        options.output = helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.exit = true;
        options.output = versionText();
        return options;
    }
    // Names after "--" are included even when they start with a dash: "-- -a.mkv" gives "-a.mkv".
    options.files = parser.positionalArguments();
    return options;
}

StartFiles startFiles(const QStringList &arguments, const QString &workingDirectory)
{
    StartFiles start;
    const QDir dir(workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory);
    // The shell splits My film.mkv into two arguments, and one space puts the name together again.
    // A name with two spaces in a row is not recovered this way.
    const QString commandLine = arguments.join(QLatin1Char(' '));
    QString bare = commandLine;
    bare.remove(quote);
    if (bare.trimmed().isEmpty())
        return start;

    // The old rule first: the arguments together name one file.
    if (!isAddress(commandLine)) {
        // For two separate files the joined text, such as "a.mkv b.mkv", normally names nothing,
        // and control goes on to the readings below.
        if (const std::optional<QString> name = existingName(dir, localName(commandLine))) {
            start.paths = QStringList{absolute(dir, *name)};
            start.caption = commandLine;
            return start;
        }
    }
    // With one argument the joined text was that argument, so it is an address or a name that was
    // not found. The name keeps its quotes.
    if (arguments.size() == 1) {
        const QString &only = arguments.first();
        start.paths = QStringList{isAddress(only) ? only : absolute(dir, localName(only))};
        start.caption = commandLine;
        return start;
    }

    // Each argument is judged alone, and the order is kept. An address is taken without a check,
    // and a name given twice is listed twice. When nothing is found, paths stays empty while
    // leftOut is filled.
    for (const QString &argument : arguments) {
        if (isAddress(argument)) {
            start.paths.append(argument);
            continue;
        }
        const std::optional<QString> name = existingName(dir, localName(argument));
        if (!name)
            start.leftOut.append(text(QT_TRANSLATE_NOOP("commandline", "\"%1\": there is no such file")).arg(argument));
        else if (QFileInfo(dir, *name).isDir())
            start.leftOut.append(
                text(QT_TRANSLATE_NOOP("commandline", "\"%1\": it is a folder, not a file")).arg(argument));
        else
            start.paths.append(absolute(dir, *name));
    }
    return start;
}

void tellLeftOut(const StartFiles &files)
{
    // Each reason holds a name the user typed, so it too goes in by a single arg() call.
    for (const QString &reason : files.leftOut)
        print(stderr, text(QT_TRANSLATE_NOOP("commandline", "%1: left out %2\n")).arg(programName, reason));
}

} // namespace commandline
