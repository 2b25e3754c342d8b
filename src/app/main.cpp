#include "instance/commandline.h"
#include "instance/exitdeadline.h"
#include "app/playerwindow.h"
#include "instance/instancehandover.h"
#include "instance/singleinstance.h"
#include "instance/terminationwatcher.h"
#include "instance/translations.h"
#include "common/desktopentry.h"
#include "common/filenametext.h"
#include "common/playingcaption.h"
#include "engine/mpvengine.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace {

// A text of this file in the user's language, also before the application exists.
QString text(const char *source)
{
    return translations::text("main", source);
}

// How long a start waits for the running instance to take its files, also
// while that one is still starting.
constexpr int handoverTimeoutMs = 10000;

// A name Qt cannot carry as text is left out with a reason, never passed on as another name.
QStringList programArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (i > 0 && !filenametext::survives(bytes)) {
            commandline::print(stderr,
                               text(QT_TRANSLATE_NOOP("main", "ondavia: \"%1\" is not opened: %2\n"))
                                   .arg(filenametext::shown(bytes), filenametext::refusedReason()));
            continue;
        }
        arguments.append(QString::fromLocal8Bit(bytes));
    }
    return arguments;
}

QString runningInstance(qint64 pid)
{
    return pid > 0 ? text(QT_TRANSLATE_NOOP("main", "Ondavia is already running (process %1)")).arg(pid)
                   : text(QT_TRANSLATE_NOOP("main", "Ondavia is already running"));
}

// Another instance runs: this start hands its files to that window and ends,
// saying on standard error what became of them when it is not plain. Returns
// the exit status, or nothing when the running instance ended meanwhile and
// this start took the lock: it then runs as the instance.
std::optional<int> deferToRunningInstance(SingleInstance &instance, const QStringList &arguments)
{
    const qint64 pid = instance.runningProcess();
    const commandline::StartFiles start = commandline::startFiles(arguments);
    const InstanceHandover::Result result =
        InstanceHandover::send(start.paths, handoverTimeoutMs, [&instance] { return !instance.acquire(); });
    if (result.instanceGone)
        return std::nullopt;
    commandline::tellLeftOut(start);
    if (!result.delivered) {
        const QString what = start.paths.isEmpty() ? text(QT_TRANSLATE_NOOP("main", "this start ends"))
            : start.paths.size() == 1
            ? text(QT_TRANSLATE_NOOP("main", "\"%1\" was not opened")).arg(start.paths.first())
            : text(QT_TRANSLATE_NOOP("main", "the %1 files were not opened")).arg(start.paths.size());
        commandline::print(
            stderr,
            text(QT_TRANSLATE_NOOP("main", "ondavia: %1, but it did not take this start's files (%2); %3\n"))
                .arg(runningInstance(pid), result.failure, what));
        return 1;
    }
    if (!result.answer.isEmpty()) {
        commandline::print(stderr, text(QT_TRANSLATE_NOOP("main", "ondavia: %1\n")).arg(result.answer));
        return 1;
    }
    if (start.paths.isEmpty())
        commandline::print(stderr,
                           text(QT_TRANSLATE_NOOP("main", "ondavia: %1; its window was brought to the front\n"))
                               .arg(runningInstance(pid)));
    return 0;
}

void bringToFront(QWidget &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

// The window's run, from its start to its end (saved, its saves in place).
int runWindow(MpvEngine &engine, SingleInstance &instance, TerminationWatcher &termination, const QStringList &files)
{
    PlayerWindow window(engine);
    if (!window.start(files)) {
        // Not reached: this process holds the lock, which the window shares.
        commandline::print(
            stderr, text(QT_TRANSLATE_NOOP("main", "ondavia: another Ondavia holds the single-instance lock\n")));
        return 1;
    }

    // Other starts hand their files to this window from now on.
    InstanceHandover receiver([&window](const QStringList &handed) {
        const QString failure = handed.isEmpty() ? QString() : window.openFiles(handed);
        bringToFront(window);
        return failure;
    });
    if (instance.state() == SingleInstance::State::Held)
        receiver.listen();
    // Once the window has closed (and saved), files handed over would be lost.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &receiver, &InstanceHandover::stop);

    if (!engine.isAvailable()) {
        QTimer::singleShot(0, &window, [&] {
            QMessageBox::warning(&window, appTitle,
                                 text(QT_TRANSLATE_NOOP("main",
                                                        "The media engine could not be started, so nothing can be "
                                                        "played.\n%1"))
                                     .arg(engine.unavailableReason()));
        });
    }

    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &window,
                     &PlayerWindow::closeForTermination);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    translations::load();
    // The options first: --help, --version and a mistake end here.
    const commandline::Options options = commandline::parse(programArguments(argc, argv));
    if (options.exit) {
        commandline::print(stdout, options.output);
        commandline::print(stderr, options.error);
        return options.exitCode;
    }

    // Before the window, so a second start never shows itself anywhere.
    SingleInstance instance;
    if (!instance.acquire()) {
        if (const std::optional<int> status = deferToRunningInstance(instance, options.files))
            return *status;
    }

    QApplication app(argc, argv);
    translations::install();
    QApplication::setApplicationName(appTitle);
    QApplication::setOrganizationName(appTitle);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopentry::appId));

    // Before the store is read: a termination during the start is acted on
    // once the window runs, and saves the store (one set aside as damaged too).
    TerminationWatcher termination;
    ExitDeadline exitDeadline;
    MpvEngine engine;
    const int status = runWindow(engine, instance, termination, options.files);
    // The window has closed, saved and gone: the engine's end is bounded.
    exitDeadline.arm(status);
    return status;
}
