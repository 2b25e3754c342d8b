#include "storage/pathlist.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype firstBlockSize = 64 * 1024;
constexpr qsizetype maxBlockSize = qsizetype(1) << 30; // offsets are 32-bit

} // namespace

PathList PathList::fromStringList(const QStringList &paths)
{
    PathList out;
    out.reserve(paths.size());
    for (const QString &path : paths)
        out.append(path);
    return out;
}

QStringList PathList::toStringList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

void PathList::appendRef(const Ref &r)
{
    m_refs.append(r);
    if (m_refs.size() % chunkSize == 0)
        m_heads.append(0); // the last chunk is whole now
}

PathList::Ref PathList::store(QByteArrayView bytes)
{
    QByteArray &block = ownBlock(bytes.size());
    const qsizetype offset = block.size();
    block.append(bytes);
    return {quint32(m_ownBlock), quint32(offset), quint32(bytes.size())};
}

bool PathList::inOrder() const
{
    return std::all_of(m_heads.cbegin(), m_heads.cend(), [](quint16 head) { return head == 0; });
}

QByteArray &PathList::ownBlock(qsizetype needed)
{
    if (m_ownBlock >= 0) {
        QByteArray &block = m_blocks[m_ownBlock]; // detaches the list of blocks, not the block
        // A copy of this list holds the block too, so isDetached() is then false and new bytes go
        // to a fresh block.
        if (block.isDetached() && block.size() + needed <= maxBlockSize)
            return block;
    }
    QByteArray block;
    block.reserve(std::max(firstBlockSize, needed));
    m_blocks.append(block);
    m_ownBlock = m_blocks.size() - 1;
    return m_blocks.last();
}

void PathList::appendUtf8(QByteArrayView bytes)
{
    appendRef(store(bytes));
}

void PathList::append(QStringView path)
{
    // As QString::toUtf8 encodes: a lone surrogate becomes U+FFFD, as in every
    // other place a path is turned into bytes, instead of vanishing.
    appendUtf8(path.toUtf8());
}

void PathList::append(const PathList &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        m_ownBlock = -1; // the other list's blocks are shared now
        return;
    }
    // The other's blocks, each once.
    QList<quint32> map;
    map.reserve(other.m_blocks.size());
    for (const QByteArray &block : other.m_blocks) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < m_blocks.size() && found < 0; ++i)
            if (m_blocks[i].constData() == block.constData() && m_blocks[i].size() >= block.size())
                found = i;
        if (found < 0) {
            m_blocks.append(block);
            found = m_blocks.size() - 1;
        }
        map.append(quint32(found));
    }
    m_refs.reserve(m_refs.size() + other.m_refs.size());
    for (qsizetype i = 0; i < other.size(); ++i) {
        const Ref r = other.refAt(i);
        appendRef({map[r.block], r.offset, r.length});
    }
}

qsizetype PathList::addBlock(const QByteArray &bytes)
{
    m_blocks.append(bytes);
    return m_blocks.size() - 1;
}

void PathList::appendFromBlock(qsizetype block, qsizetype offset, qsizetype length)
{
    appendRef({quint32(block), quint32(offset), quint32(length)});
}

void PathList::replaceAt(qsizetype i, QStringView path)
{
    const Ref r = store(path.toUtf8());
    m_refs[slot(i)] = r;
}

void PathList::removeAt(qsizetype i)
{
    const qsizetype whole = m_heads.size();
    qsizetype chunk = i / chunkSize;
    if (chunk >= whole) { // in the last chunk, in order
        m_refs.removeAt(i);
        return;
    }
    constexpr qsizetype mask = chunkSize - 1;
    Ref *refs = m_refs.data();
    const auto at = [&](qsizetype c, qsizetype j) -> Ref & { return refs[c * chunkSize + ((m_heads[c] + j) & mask)]; };
    // The chunk's entries after it one place on; its last place is free.
    for (qsizetype j = i & mask; j < chunkSize - 1; ++j)
        at(chunk, j) = at(chunk, j + 1);
    // Each later whole chunk gives its first entry to the one before it.
    for (++chunk; chunk < whole; ++chunk) {
        at(chunk - 1, chunkSize - 1) = at(chunk, 0);
        m_heads[chunk] = quint16((m_heads[chunk] + 1) & mask);
    }
    const qsizetype tail = whole * chunkSize;
    if (tail < m_refs.size()) { // so does the last chunk, from its start
        at(whole - 1, chunkSize - 1) = refs[tail];
        m_refs.removeAt(tail);
        return;
    }
    // The last whole chunk is one short now: in order again, its free place last.
    Ref *last = refs + tail - chunkSize;
    std::rotate(last, last + m_heads.last(), last + chunkSize);
    m_heads.removeLast();
    m_refs.removeLast();
}

void PathList::clear()
{
    m_refs.clear();
    m_heads.clear();
    m_blocks.clear();
    m_ownBlock = -1;
}

PathList PathList::first(qsizetype n) const
{
    PathList out;
    out.m_blocks = m_blocks;
    if (inOrder()) {
        out.m_refs = m_refs.first(n);
        out.m_heads = m_heads.first(n / chunkSize);
        return out;
    }
    out.m_refs.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.appendRef(refAt(i));
    return out;
}

PathList PathList::withOwnTable() const
{
    PathList out = *this;
    out.m_refs.detach();
    out.m_heads.detach();
    return out;
}

bool PathList::operator==(const PathList &other) const
{
    if (size() != other.size())
        return false;
    const auto sameBlocks = [this, &other] {
        if (m_blocks.size() != other.m_blocks.size())
            return false;
        for (qsizetype i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i].constData() != other.m_blocks[i].constData())
                return false;
        return true;
    };
    if (sameBlocks()) {
        // The same blocks: the same places are the same entries.
        if (m_heads == other.m_heads &&
            (m_refs.constData() == other.m_refs.constData() ||
             std::memcmp(m_refs.constData(), other.m_refs.constData(), size_t(size()) * sizeof(Ref)) == 0))
            return true;
    }
    for (qsizetype i = 0; i < size(); ++i) {
        if (utf8At(i) != other.utf8At(i))
            return false;
    }
    return true;
}
