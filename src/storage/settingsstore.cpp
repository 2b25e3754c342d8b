#include "storage/settingsstore.h"

#include "storage/settingskeys.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <algorithm>
#include <cmath>

namespace {

// A store with a playlist of 100 000 long paths is a few MiB.
constexpr qint64 maxStoreSize = 256 * 1024 * 1024;

// The user's Ondavia/Ondavia.conf, where the native format keeps it. The path
// is looked up afresh each time, so it follows XDG_CONFIG_HOME.
QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ondavia/Ondavia.conf");
}

// Every line of the INI file is one the reader keeps whole: blank, a ";"
// comment, a section (the reader ends it at its "]" and drops the rest of the
// line) or a key with its value. The reader ends lines at CR too. Any other
// line it drops, and writing the store back would lose it.
bool isIniText(QString text)
{
    if (text.startsWith(u'\xFEFF')) // a byte-order mark
        text.remove(0, 1);
    text.replace(u'\r', u'\n');
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') ? !line.endsWith(u']') : !line.contains(u'='))
            return false;
    }
    return true;
}

// Whether the file may be handed to QSettings: what QSettings reads of it is
// what it holds, and what QSettings writes back loses nothing of it.
bool canTrust(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return true; // a first start
    // A pipe would block the start; a device or folder is no store.
    if (!info.isFile() || info.size() > maxStoreSize)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asks for what the file holds and a byte more (a read of the limit would
    // reserve all of it first), then on to the limit if the file grew since.
    QByteArray data = file.read(std::min(info.size(), maxStoreSize) + 1);
    if (data.size() > info.size())
        data += file.read(maxStoreSize + 1 - data.size());
    if (file.error() != QFileDevice::NoError || data.size() > maxStoreSize || data.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(data);
    return !utf8.hasError() && isIniText(text);
}

QString textOf(const QVariant &value)
{
    // An unquoted value with commas (written by hand) reads as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// QSettings locks the store while it writes. A run killed right then can
// leave the lock file empty, and every later write would wait half a minute
// on it; such a lock, unlocked and a little old, is taken over and dropped.
void dropDeadWriteLock(const QString &fileName)
{
    const QString lockName = fileName + QStringLiteral(".lock");
    if (!QFileInfo::exists(lockName))
        return;
    QLockFile lock(lockName);
    lock.setStaleLockTime(2000);
    if (lock.tryLock(0))
        lock.unlock();
}

} // namespace

SettingsStore::SettingsStore()
    : m_fileName(storeFile())
{
    dropDeadWriteLock(m_fileName);
    if (!canTrust(m_fileName))
        return;
    m_settings.emplace(m_fileName, QSettings::IniFormat);
    // QSettings reads what it can of a malformed file; such a file is not used.
    // It tells only the first of its objects on a file (the others share what
    // that one read), so the text check above is what decides; this is a backstop.
    if (m_settings->status() != QSettings::NoError)
        m_settings.reset();
}

QString SettingsStore::keyOf(QAnyStringView section, QAnyStringView key)
{
    return section.toString() + QLatin1Char('/') + key.toString();
}

QString SettingsStore::read(QAnyStringView section, QAnyStringView key, const QString &fallback) const
{
    const QString name = keyOf(section, key);
    if (!m_settings)
        return m_unsaved.value(name, fallback);
    const QVariant value = m_settings->value(name);
    return value.isValid() ? textOf(value) : fallback;
}

double SettingsStore::readNumber(QAnyStringView section, QAnyStringView key, double fallback) const
{
    bool ok = false;
    const float value = read(section, key).trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? double(value) : fallback;
}

void SettingsStore::write(QAnyStringView section, QAnyStringView key, const QString &value)
{
    const QString name = keyOf(section, key);
    if (m_settings) {
        // Any change makes the whole file be written again at the next sync:
        // a value that is already stored is left alone.
        const QVariant stored = m_settings->value(name);
        if (!stored.isValid() || stored.metaType().id() != QMetaType::QString || stored.toString() != value)
            m_settings->setValue(name, value);
    } else
        m_unsaved.insert(name, value);
}

void SettingsStore::writeNumber(QAnyStringView section, QAnyStringView key, double value)
{
    // Single-precision twips, written as their shortest decimal text ("7785").
    write(section, key, QString::number(float(value), 'g', 9));
}

void SettingsStore::deleteSection(QAnyStringView section)
{
    if (m_settings) {
        m_settings->remove(section.toString());
        return;
    }
    const QString prefix = section.toString() + QLatin1Char('/');
    m_unsaved.removeIf([&prefix](const auto &entry) { return entry.key().startsWith(prefix); });
}

QStringList SettingsStore::readPlaylist() const
{
    QStringList paths;
    for (int i = 0;; ++i) {
        const QString path = read(settingskeys::playListFiles, QString::number(i));
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    return paths;
}

void SettingsStore::writePlaylist(const QStringList &paths)
{
    if (!m_settings) {
        deleteSection(settingskeys::playListFiles);
        for (qsizetype i = 0; i < paths.size(); ++i)
            write(settingskeys::playListFiles, QString::number(i), paths[i]);
        return;
    }
    // The section ends up as if deleted and written afresh, but only what
    // differs from the file is changed (write() leaves equal values alone),
    // so saving an unchanged list of 100 000 entries rewrites nothing. The
    // sync first takes in what others (another run, the user's editor) wrote.
    m_settings->sync();
    for (qsizetype i = 0; i < paths.size(); ++i)
        write(settingskeys::playListFiles, QString::number(i), paths[i]);
    m_settings->beginGroup(QString(settingskeys::playListFiles));
    for (const QString &key : m_settings->childKeys()) {
        if (key.isEmpty())
            continue; // a line without a key, written by hand: remove("") would empty the whole section
        bool ok = false;
        const qsizetype i = key.toLongLong(&ok);
        if (!ok || i < 0 || i >= paths.size() || key != QString::number(i))
            m_settings->remove(key);
    }
    m_settings->endGroup();
}

bool SettingsStore::sync()
{
    if (!m_settings)
        return false;
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
