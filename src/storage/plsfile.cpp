/*
 * Turns PLS text into a list of entries in two passes. The first walks the lines and gathers
 * locations and titles in a map keyed by entry number, so the two lines of an entry may come in
 * either order and far apart. The second hands the entries that have a location to the collector,
 * which also counts the damaged lines and gives the result.
 */
#include "storage/plsfile.h"

#include "storage/entrycollector.h"
#include "storage/textlines.h"

#include <QMap>

namespace plsfile {

namespace {

struct Entry
{
    QByteArray location; // null until the File line is read
    QString title;
};

// The entry number after a key's name ("File12" gives 12), or -1.
qint64 numberAfter(QByteArrayView key, QByteArrayView name)
{
    if (key.size() <= name.size() || key.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return -1;
    bool ok = false;
    const qint64 n = key.sliced(name.size()).toLongLong(&ok);
    // toLongLong() also takes a sign, so "File+5" would pass as 5; the digit test right after the
    // name gives -1 instead. A number too large for 64 bits clears ok and gives -1 too.
    return ok && n >= 0 && key[name.size()] >= '0' && key[name.size()] <= '9' ? n : -1;
}

bool isKey(QByteArrayView key, QByteArrayView name)
{
    return key.size() >= name.size() && key.first(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

PlaylistRead parse(QByteArrayView data, const QString &folder)
{
    if (data.startsWith(textlines::bom))
        data = data.sliced(textlines::bom.size());
    EntryCollector collector(folder);
    QMap<qint64, Entry> entries;
    bool inPlaylist = true; // until another section begins
    textlines::forEachLine(data, [&](qsizetype from, qsizetype to) {
        const QByteArrayView line = data.sliced(from, to - from).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            return true;
        if (line.startsWith('[')) {
            inPlaylist = line.compare("[playlist]", Qt::CaseInsensitive) == 0;
            return true;
        }
        if (!inPlaylist)
            return true;
        const qsizetype equals = line.indexOf('=');
        // 0 is a line with an empty key ("=x"), -1 one without any equals sign.
        if (equals <= 0) {
            collector.addDamaged();
            return true;
        }
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        if (const qint64 n = numberAfter(key, "File"); n >= 0) {
            // "File1=" is stored as empty but not null: it takes the number, so a later File1 line
            // counts as damaged.
            Entry &entry = entries[n];
            if (!entry.location.isNull())
                collector.addDamaged(); // the first File line of a number stands
            else
                entry.location = value.isEmpty() ? QByteArray("") : value.toByteArray();
        } else if (const qint64 t = numberAfter(key, "Title"); t >= 0) {
            if (value.isValidUtf8())
                entries[t].title = QString::fromUtf8(value);
            else
                collector.addDamaged();
        } else if (isKey(key, "File") || isKey(key, "Title")) {
            collector.addDamaged(); // no number, or not one
        }
        return true;
    });
    // The map runs in numeric order, so File2 comes before File10. A number with only a Title line
    // is passed over.
    for (const Entry &entry : std::as_const(entries)) {
        if (!entry.location.isNull())
            collector.addLine(entry.location, entry.title);
    }
    return collector.take();
}

} // namespace plsfile
