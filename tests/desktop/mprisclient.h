#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QVariantMap>

// A media-controls client on a bus connection of its own, as a panel widget
// is: it calls the player through the bus daemon and keeps a mirror of the
// player's properties built from GetAll and PropertiesChanged alone, so a test
// sees what such a widget would show.
class MprisClient final : public QObject
{
    Q_OBJECT

public:
    static inline const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
    static inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

    MprisClient(const QString &address, const QString &service);
    ~MprisClient() override;

    QDBusConnection &bus() { return m_bus; }
    // Reads every property into the mirror and follows changes from now on.
    bool follow();

    // A method of the player; the reply, or an error message when none came.
    QDBusMessage call(const QString &method, const QVariantList &arguments = {},
                      const QString &interface = playerInterface);
    // A property read afresh through the bus.
    QVariant get(const QString &interface, const QString &property);
    QDBusMessage set(const QString &interface, const QString &property, const QVariant &value);

    // What the signals told so far.
    QVariant shown(const QString &property, const QString &interface = playerInterface) const;
    QVariant shownMetadata(const QString &key) const;
    int changeSignals() const { return m_changeSignals; }
    QList<qlonglong> seeked;

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void playerSeeked(qlonglong position);

private:
    QDBusMessage send(const QDBusMessage &message);

    QString m_service;
    QString m_connectionName;
    QDBusConnection m_bus;
    QHash<QString, QVariantMap> m_mirror;
    int m_changeSignals = 0;
};
