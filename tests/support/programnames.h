#pragma once

#include <QCoreApplication>

// Names the application as the program's main() does.
inline void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Ondavia"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ondavia"));
}
