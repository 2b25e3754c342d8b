#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class QDBusAbstractAdaptor;

// Emits org.freedesktop.DBus.Properties.PropertiesChanged for the adaptors of
// one object: after schedule(), once control is back in the event loop, it
// reads every property, compares each with the value last announced and
// sends the ones that differ. Changes made in one go thus give one signal, and
// a step that ends where it began gives none. Position is left out, as the
// interface asks (clients follow it themselves).
class PropertiesChangedNotifier final : public QObject
{
    Q_OBJECT

public:
    PropertiesChangedNotifier(const QDBusConnection &bus, const QString &path,
                              const QList<QDBusAbstractAdaptor *> &adaptors, QObject *parent = nullptr);

    void schedule();

private:
    struct Watched
    {
        QDBusAbstractAdaptor *adaptor;
        QString interface;
        QVariantMap announced;
    };
    static QVariantMap read(const QDBusAbstractAdaptor &adaptor);
    void flush();

    QDBusConnection m_bus;
    QString m_path;
    QList<Watched> m_watched;
    QTimer m_timer;
};
