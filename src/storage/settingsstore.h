#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// The per-user settings store: string values addressed by section and key,
// under the application "Ondavia". A store whose file cannot be parsed is read
// as empty and never written, so a damaged file is not overwritten.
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
    bool isWritable() const { return m_writable; }
    QString fileName() const { return m_settings.fileName(); }

private:
    static QString keyOf(QAnyStringView section, QAnyStringView key);

    mutable QSettings m_settings;
    bool m_writable = true;
};
