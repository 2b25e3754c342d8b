#include "storage/pathlist.h"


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

QByteArray &PathList::ownBlock(qsizetype needed)
{
    if (m_ownBlock >= 0) {
        QByteArray &block = m_blocks[m_ownBlock]; // detaches the list of blocks, not the block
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
    QByteArray &block = ownBlock(bytes.size());
    const qsizetype offset = block.size();
    block.append(bytes);
    m_refs.append({quint32(m_ownBlock), quint32(offset), quint32(bytes.size())});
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
    for (const Ref &r : other.m_refs)
        m_refs.append({map[r.block], r.offset, r.length});
}

qsizetype PathList::addBlock(const QByteArray &bytes)
{
    m_blocks.append(bytes);
    return m_blocks.size() - 1;
}

void PathList::appendFromBlock(qsizetype block, qsizetype offset, qsizetype length)
{
    m_refs.append({quint32(block), quint32(offset), quint32(length)});
}

void PathList::replaceAt(qsizetype i, QStringView path)
{
    append(path);
    m_refs[i] = m_refs.takeLast();
}

void PathList::removeAt(qsizetype i)
{
    m_refs.removeAt(i);
}

void PathList::clear()
{
    m_refs.clear();
    m_blocks.clear();
    m_ownBlock = -1;
}

PathList PathList::first(qsizetype n) const
{
    PathList out;
    out.m_blocks = m_blocks;
    out.m_refs = m_refs.first(n);
    return out;
}

PathList PathList::withOwnTable() const
{
    PathList out = *this;
    out.m_refs.detach();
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
        if (m_refs.constData() == other.m_refs.constData() ||
            std::memcmp(m_refs.constData(), other.m_refs.constData(), size_t(size()) * sizeof(Ref)) == 0)
            return true;
    }
    for (qsizetype i = 0; i < size(); ++i) {
        if (utf8At(i) != other.utf8At(i))
            return false;
    }
    return true;
}
