#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// A list of paths kept as their UTF-8 bytes in shared blocks that never
// change once written: a million entries cost their bytes and 12 bytes
// each, in a few allocations, instead of a million strings of twice the
// size. Copying a list shares its blocks; a list read from a file points
// into the file's bytes. Entries are turned into strings when asked for.
// Removing an entry costs the same at a thousand entries as at a million: a
// few thousand moves of an entry's 12 bytes, not one for every entry after it.
class PathList final
{
public:
    PathList() = default;
    static PathList fromStringList(const QStringList &paths);

    qsizetype size() const { return m_refs.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_refs.isEmpty(); }
    QString at(qsizetype i) const { return QString::fromUtf8(utf8At(i)); }
    QString operator[](qsizetype i) const { return at(i); }
    QByteArrayView utf8At(qsizetype i) const
    {
        const Ref &r = m_refs[slot(i)];
        return QByteArrayView(m_blocks[r.block].constData() + r.offset, r.length);
    }
    QStringList toStringList() const;

    void append(QStringView path);
    // Bytes that are UTF-8 already.
    void appendUtf8(QByteArrayView bytes);
    // Shares the other list's blocks.
    void append(const PathList &other);
    // An entry that is these bytes of a block the list shares (no copy).
    // block: an index from addBlock().
    qsizetype addBlock(const QByteArray &bytes);
    void appendFromBlock(qsizetype block, qsizetype offset, qsizetype length);
    void replaceAt(qsizetype i, QStringView path);
    void removeAt(qsizetype i);
    void clear();
    void reserve(qsizetype n) { m_refs.reserve(n); }
    // The first n entries.
    PathList first(qsizetype n) const;
    // A copy with a table of entries of its own (the blocks stay shared):
    // where one of two lists is kept long, the other's next edit then does
    // not copy the whole table first.
    PathList withOwnTable() const;

    bool operator==(const PathList &other) const;
    bool operator!=(const PathList &other) const { return !(*this == other); }

private:
    struct Ref
    {
        quint32 block;
        quint32 offset;
        quint32 length;
    };
    // The table holds the entries in chunks of chunkSize. Each whole chunk
    // is a ring: its entries start at its head and wrap round, so a removal
    // shifts the entries of one chunk and then moves each later chunk's
    // first entry to the end of the chunk before it (the later chunk's head
    // steps on). The last chunk, while not whole, has its entries in order.
    static constexpr qsizetype chunkSize = 4096; // a power of two
    // Where entry i is in the table.
    qsizetype slot(qsizetype i) const
    {
        const qsizetype chunk = i / chunkSize;
        if (chunk >= m_heads.size())
            return i;
        return chunk * chunkSize + ((m_heads[chunk] + i) & (chunkSize - 1));
    }
    Ref refAt(qsizetype i) const { return m_refs[slot(i)]; }
    void appendRef(const Ref &r);
    // The bytes appended to the block this list appends to.
    Ref store(QByteArrayView bytes);
    // The block to append new bytes to: the last one when this list alone
    // holds it, else a new one.
    QByteArray &ownBlock(qsizetype needed);
    bool inOrder() const;

    QList<QByteArray> m_blocks;
    QList<Ref> m_refs;
    QList<quint16> m_heads;    // the head of each whole chunk
    qsizetype m_ownBlock = -1; // the block this list appends to, -1 when none
};
