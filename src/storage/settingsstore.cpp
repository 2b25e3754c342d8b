#include "storage/settingsstore.h"

#include "storage/settingskeys.h"

#include <QStandardPaths>

#include <cmath>

namespace {

// The user's Ondavia/Ondavia.conf, where the native format keeps it. The path
// is looked up afresh each time, so it follows XDG_CONFIG_HOME.
QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ondavia/Ondavia.conf");
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(storeFile(), QSettings::IniFormat)
{
    // A file that exists but cannot be parsed is left alone: nothing is read
    // from it and nothing is written over it.
    m_writable = m_settings.status() == QSettings::NoError;
}

QString SettingsStore::keyOf(QAnyStringView section, QAnyStringView key)
{
    return section.toString() + QLatin1Char('/') + key.toString();
}

QString SettingsStore::read(QAnyStringView section, QAnyStringView key, const QString &fallback) const
{
    const QVariant value = m_settings.value(keyOf(section, key));
    if (!value.isValid())
        return fallback;
    return value.toString();
}

double SettingsStore::readNumber(QAnyStringView section, QAnyStringView key, double fallback) const
{
    bool ok = false;
    const float value = read(section, key).trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? double(value) : fallback;
}

void SettingsStore::write(QAnyStringView section, QAnyStringView key, const QString &value)
{
    if (m_writable)
        m_settings.setValue(keyOf(section, key), value);
}

void SettingsStore::writeNumber(QAnyStringView section, QAnyStringView key, double value)
{
    // Single-precision twips, written as their shortest decimal text ("7785").
    write(section, key, QString::number(float(value), 'g', 9));
}

void SettingsStore::deleteSection(QAnyStringView section)
{
    if (m_writable)
        m_settings.remove(section.toString());
}

QStringList SettingsStore::readPlaylist() const
{
    QStringList paths;
    m_settings.beginGroup(QString(settingskeys::playListFiles));
    for (int i = 0;; ++i) {
        const QString path = m_settings.value(QString::number(i)).toString();
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    m_settings.endGroup();
    return paths;
}

void SettingsStore::writePlaylist(const QStringList &paths)
{
    if (!m_writable)
        return;
    m_settings.remove(QString(settingskeys::playListFiles));
    m_settings.beginGroup(QString(settingskeys::playListFiles));
    for (qsizetype i = 0; i < paths.size(); ++i)
        m_settings.setValue(QString::number(i), paths[i]);
    m_settings.endGroup();
}

bool SettingsStore::sync()
{
    if (!m_writable)
        return false;
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
