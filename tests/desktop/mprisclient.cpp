/*
 * Talks to a media player over D-Bus and keeps a copy of its properties. follow fills the copy
 * with GetAll and then subscribes, after which propertiesChanged alters it from signals; shown and
 * shownMetadata read only that copy, while get asks the player again. Method calls go through
 * send, which runs the event loop while it waits. Property values arrive wrapped in D-Bus types,
 * so they pass through unpacked or unpackedMap before they are stored or returned.
 */
#include "mprisclient.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Nested maps arrive still marshalled; everything else Qt has unpacked.
QVariant unpacked(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return unpacked(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value;
}

QVariantMap unpackedMap(const QVariant &value)
{
    // Values inside the map may be wrapped in turn: Metadata in a GetAll reply is a map in a map.
    QVariantMap map = unpacked(value).toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = unpacked(it.value());
    return map;
}

QString uniqueConnectionName()
{
    // connectToBus hands back an existing connection when the name is taken, so each client needs
    // a new one.
    static int count = 0;
    return QStringLiteral("mpris-client-%1").arg(++count);
}

} // namespace

// The name is declared before m_bus in the class, so it is ready when m_bus connects with it.
MprisClient::MprisClient(const QString &address, const QString &service)
    : m_service(service), m_connectionName(uniqueConnectionName()),
      m_bus(QDBusConnection::connectToBus(address, m_connectionName))
{
}

MprisClient::~MprisClient()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool MprisClient::follow()
{
    for (const QString &interface : {rootInterface, playerInterface}) {
        const QDBusMessage reply = call(QStringLiteral("GetAll"), {interface}, propertiesInterface);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return false;
        m_mirror[interface] = unpackedMap(reply.arguments().value(0));
    }
    return m_bus.connect(m_service, objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(propertiesChanged(QString, QVariantMap, QStringList))) &&
           m_bus.connect(m_service, objectPath, playerInterface, QStringLiteral("Seeked"), this,
                         SLOT(playerSeeked(qlonglong)));
}

QDBusMessage MprisClient::send(const QDBusMessage &message)
{
    // The player answers from this thread, so the reply is awaited in the event loop.
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, 5000));
    // The call itself gives up after 5000 ms, so the 6000 ms limit is a backstop and a silent
    // player normally yields the error from D-Bus.
    if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 6000))
        return message.createErrorReply(QDBusError::Timeout, QStringLiteral("no reply"));
    return watcher.reply();
}

QDBusMessage MprisClient::call(const QString &method, const QVariantList &arguments, const QString &interface)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, objectPath, interface, method);
    message.setArguments(arguments);
    return send(message);
}

QVariant MprisClient::get(const QString &interface, const QString &property)
{
    const QDBusMessage reply = call(QStringLiteral("Get"), {interface, property}, propertiesInterface);
    const QVariant value = unpacked(reply.arguments().value(0));
    return property == QLatin1StringView("Metadata") ? QVariant(unpackedMap(value)) : value;
}

QDBusMessage MprisClient::set(const QString &interface, const QString &property, const QVariant &value)
{
    // Set takes a variant, so the value is wrapped; bare, it would go out with its own type and
    // not match the signature.
    return call(QStringLiteral("Set"), {interface, property, QVariant::fromValue(QDBusVariant(value))},
                propertiesInterface);
}

QVariant MprisClient::shown(const QString &property, const QString &interface) const
{
    return m_mirror.value(interface).value(property);
}

QVariant MprisClient::shownMetadata(const QString &key) const
{
    const QVariant value = shown(QStringLiteral("Metadata")).toMap().value(key);
    // The track id is an object path; it is compared as text.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value;
}

void MprisClient::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                    const QStringList &invalidated)
{
    // Counts signals, not properties: one signal carrying three changes adds 1.
    ++m_changeSignals;
    QVariantMap &mirror = m_mirror[interface];
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        mirror.insert(it.key(), it.key() == QLatin1StringView("Metadata") ? unpackedMap(it.value())
                                                                            : unpacked(it.value()));
    // Invalidated names come without a value, so the old one is dropped and shown returns an
    // invalid QVariant.
    for (const QString &name : invalidated)
        mirror.remove(name);
}

void MprisClient::playerSeeked(qlonglong position)
{
    seeked.append(position);
}
