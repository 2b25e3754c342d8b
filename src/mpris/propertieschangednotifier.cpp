/*
 * Turns a burst of schedule() calls into at most one PropertiesChanged signal for each adaptor.
 * The constructor takes a first snapshot of the properties, schedule() arms a single-shot timer of
 * zero length, and flush() reads the properties again, sends the differences and keeps the new
 * snapshot for the next round.
 */
#include "mpris/propertieschangednotifier.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QMetaClassInfo>
#include <QMetaProperty>

namespace {

// The name is the one the adaptor class declares with Q_CLASSINFO, so the signal names the same
// interface that is exported.
QString interfaceOf(const QDBusAbstractAdaptor &adaptor)
{
    const QMetaObject *meta = adaptor.metaObject();
    return QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo("D-Bus Interface")).value());
}

} // namespace

PropertiesChangedNotifier::PropertiesChangedNotifier(const QDBusConnection &bus, const QString &path,
                                                     const QList<QDBusAbstractAdaptor *> &adaptors, QObject *parent)
    : QObject(parent), m_bus(bus), m_path(path)
{
    // Values present at construction count as announced and are sent only once they change.
    for (QDBusAbstractAdaptor *adaptor : adaptors)
        m_watched.append({adaptor, interfaceOf(*adaptor), read(*adaptor)});
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &PropertiesChangedNotifier::flush);
}

void PropertiesChangedNotifier::schedule()
{
    // A pending flush reads the values when it runs, so it covers this call too.
    if (!m_timer.isActive())
        m_timer.start();
}

QVariantMap PropertiesChangedNotifier::read(const QDBusAbstractAdaptor &adaptor)
{
    QVariantMap values;
    const QMetaObject *meta = adaptor.metaObject();
    // Starting at propertyOffset() leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (qstrcmp(property.name(), "Position") != 0)
            values.insert(QString::fromLatin1(property.name()), property.read(&adaptor));
    }
    return values;
}

void PropertiesChangedNotifier::flush()
{
    for (Watched &watched : m_watched) {
        const QVariantMap now = read(*watched.adaptor);
        QVariantMap changed;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (watched.announced.value(it.key()) != it.value())
                changed.insert(it.key(), it.value());
        }
        if (changed.isEmpty())
            continue;
        watched.announced = now;
        QDBusMessage signal = QDBusMessage::createSignal(
            m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        // The empty list is that of invalidated properties: each change travels with its value
        // instead.
        signal << watched.interface << changed << QStringList();
        m_bus.send(signal);
    }
}
