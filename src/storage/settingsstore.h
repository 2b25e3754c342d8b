#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

// The per-user settings store: string values addressed by section and key,
// under the application "Ondavia". A store file that cannot be trusted (not a
// regular file, unreadable, binary, not UTF-8 text, or text the INI reader
// would silently drop or fail on) is never read nor written: every key reads
// its default, and what this run writes is kept in memory only, so a damaged
// file is left as it was.
class SettingsStore final
{
public:
    SettingsStore();

    QString read(QAnyStringView section, QAnyStringView key, const QString &fallback = {}) const;
    // A size or position in twips; a value that is not a finite number reads as the fallback.
    double readNumber(QAnyStringView section, QAnyStringView key, double fallback) const;
    void write(QAnyStringView section, QAnyStringView key, const QString &value);
    void writeNumber(QAnyStringView section, QAnyStringView key, double value);
    void deleteSection(QAnyStringView section);

    // The saved playlist: keys "0", "1", … up to the first missing or empty one.
    QStringList readPlaylist() const;
    // Replaces the saved playlist with these paths, one key per entry.
    void writePlaylist(const QStringList &paths);

    // Writes pending changes to disk; false when they could not be written.
    bool sync();
    bool isWritable() const { return m_settings.has_value(); }
    QString fileName() const { return m_fileName; }

private:
    static QString keyOf(QAnyStringView section, QAnyStringView key);

    QString m_fileName;
    std::optional<QSettings> m_settings;         // the file, when it can be trusted
    QHash<QString, QString> m_unsaved;            // this run's values, when it cannot
};
