#pragma once

#include "storage/pathlist.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The settings store's file format: the INI dialect of QSettings, read and
// written the way QSettings reads and writes it (its line rules, quoting,
// escapes, "%XX" keys, "[General]", "@"-prefixed values), so a store
// QSettings wrote reads the same here and the other way round.
//
// Why not QSettings itself: it holds the whole file as a sorted map of
// variants, and for any change, however small, it reads the file again and
// rewrites and re-sorts all of it; with a playlist of a million entries a
// start took two seconds and an exit five and a half. It also writes a file
// cut short on a full disk in place of the good one, and it blocks on a pipe
// or reads /dev/zero without end where the store was swapped for one. Here a
// section whose keys are "0", "1", … (the playlist) is a plain list of
// strings, a file is read in one pass, and written in one streaming pass.
namespace ini {

// One key's value.
struct Value
{
    QString text;   // as read: a string, or a list's items joined by ", "
    QByteArray raw; // the file's own text of a value that is more than a plain
                    // string (a list, an "@" type), written back as it was
    bool valid = true; // false: "@Invalid()", a key that reads as absent

    static Value of(const QString &text) { return {text, {}, true}; }
    bool sameAs(const Value &other) const
    {
        return valid == other.valid && text == other.text && raw == other.raw;
    }
};

// A section. Keys "0", "1", … "n-1" (decimal, from 0, without a gap) are kept
// as a list; any other key by name, in the order of the file.
class Section
{
public:
    explicit Section(QString name = {}) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    bool isEmpty() const { return m_numbered.isEmpty() && m_live == 0; }
    std::optional<Value> value(QStringView key) const;
    // Sets the key; true when that changed the section.
    bool set(const QString &key, Value value);
    // Removes a key that is no entry of the list ("0".."n-1"); true when it was there.
    bool remove(QStringView key);
    // The texts of keys "0".."n-1".
    const PathList &numbered() const { return m_numbered; }
    // Makes the section hold exactly keys "0".."n-1" with these texts; true
    // when that changed it.
    bool setNumbered(const PathList &texts);
    // Every key and value: the numbered ones first, then the others.
    void forEach(const std::function<void(QStringView key, qsizetype number, const Value &value)> &visit) const;

private:
    friend class Document;
    struct Named
    {
        QString key;
        Value value;
        bool live = true;
    };
    // -1 unless "0", "1", … without leading zeros (a QStringView or the file's QByteArrayView)
    template<typename Chars>
    static qsizetype numberOf(Chars key);
    void absorbNumbered(); // moves named keys "n", "n+1", … onto the list
    void compact();

    QString m_name;
    PathList m_numbered;
    QHash<qsizetype, Value> m_numberedSpecial; // entries of the list that are no plain string
    QList<Named> m_named;
    QHash<QString, qsizetype> m_index; // key → position in m_named
    qsizetype m_live = 0;
    qsizetype m_fromFile = 0; // the first m_named entries came from the file, the rest are new
    bool m_newSection = true;
};

// Why a file cannot be taken whole: what its first such line holds.
struct Damage
{
    qsizetype line = 0; // 1-based; 0 when there is none
    QString reason;
    bool found() const { return line > 0; }
};

class Document
{
public:
    // Reads the file's text; what the reader cannot take whole (a line that
    // is no key, section or comment, bytes that are not UTF-8 text, a value
    // over several lines, a comment after a value) is noted in damage, and
    // the rest is read as QSettings reads it.
    // The texts of plain values point into data's bytes (shared, not copied).
    static Document parse(const QByteArray &data, Damage *damage = nullptr);

    Section *section(QStringView name);
    const Section *section(QStringView name) const;
    // The section, made (after the file's own, among the new in name order) when missing.
    Section &sectionForWriting(const QString &name);
    bool removeSection(QStringView name);
    bool isEmpty() const;
    const QList<Section> &sections() const { return m_sections; }

    // The file's text, as QSettings writes it, handed out in pieces.
    bool write(const std::function<bool(QByteArrayView)> &sink) const;
    QByteArray toBytes() const;

private:
    class Reader; // parse()'s work

    QList<Section> m_sections;
};

} // namespace ini
