#include "app/frmplayer.h"
#include "engine/mpvengine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondavia"));
    QApplication::setOrganizationName(QStringLiteral("Ondavia"));

    MpvEngine engine;
    frmPlayer window(engine);
    if (!window.Load(QApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
