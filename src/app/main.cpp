#include "app/frmplayer.h"
#include "app/terminationwatcher.h"
#include "common/desktopentry.h"
#include "common/playingcaption.h"
#include "engine/mpvengine.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle);
    QApplication::setOrganizationName(appTitle);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopentry::appId));

    MpvEngine engine;
    frmPlayer window(engine);
    if (!window.Load(QApplication::arguments().mid(1)))
        return 0;

    if (!engine.isAvailable()) {
        QTimer::singleShot(0, &window, [&] {
            QMessageBox::warning(&window, appTitle,
                                 QStringLiteral("The media engine could not be started, so nothing can be "
                                                "played.\n%1").arg(engine.unavailableReason()));
        });
    }

    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &window, &QWidget::close);
    return QApplication::exec();
}
