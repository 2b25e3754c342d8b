#include "midistream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace {

constexpr int kChannels = MidiSynth::kChannels;
constexpr qint64 kFrameBytes = kChannels * sizeof(float);
// 12 bytes of RIFF and WAVE tags, 24 of fmt chunk and 8 of data chunk header.
constexpr qint64 kHeaderBytes = 44;
// The RIFF size field counts the whole file but its first 8 bytes.
constexpr qint64 kMaxFrames = (std::numeric_limits<quint32>::max() - (kHeaderBytes - 8)) / kFrameBytes;
// Frames rendered at a time: about a tenth of a second.
constexpr int kChunkFrames = 4096;

// Appends the lowest byte first: 300 in two bytes becomes 0x2C, 0x01.
void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i) & 0xff));
}

QByteArray wavHeader(qint64 frames)
{
    // Fits 32 bits because the constructor limits the frames to kMaxFrames.
    const auto dataBytes = quint32(frames * kFrameBytes);
    QByteArray header("RIFF");
    putLe(header, dataBytes + kHeaderBytes - 8, 4);
    header.append("WAVEfmt ");
    putLe(header, 16, 4); // the fmt chunk's size
    putLe(header, 3, 2);  // IEEE float samples
    putLe(header, kChannels, 2);
    putLe(header, MidiSynth::kSampleRate, 4);
    putLe(header, MidiSynth::kSampleRate * kFrameBytes, 4); // bytes a second
    putLe(header, kFrameBytes, 2);
    putLe(header, 8 * sizeof(float), 2); // bits a sample
    header.append("data");
    putLe(header, dataBytes, 4);
    return header;
}

// The streams mpv holds, by the number it knows each by. mpv may call a
// stream's cancel_fn from its core thread after close_fn has returned on the
// demux thread (while it tears the stream down), so its cookie is a number
// never used again, not the stream's address: a late cancel finds nothing.
class OpenStreams
{
public:
    static OpenStreams &instance()
    {
        static OpenStreams streams;
        return streams;
    }
    void *add(std::unique_ptr<MidiStream> stream)
    {
        const std::lock_guard lock(m_mutex);
        const std::uintptr_t id = ++m_lastId;
        m_streams.emplace(id, std::move(stream));
        return reinterpret_cast<void *>(id);
    }
    // Only close() deletes a stream, and mpv calls read, seek, size and
    // close on one thread, one at a time: what this returns stays there
    // until that thread closes it.
    MidiStream &find(void *cookie)
    {
        const std::lock_guard lock(m_mutex);
        return *m_streams.at(reinterpret_cast<std::uintptr_t>(cookie));
    }
    void cancel(void *cookie)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto it = m_streams.find(reinterpret_cast<std::uintptr_t>(cookie)); it != m_streams.end())
            it->second->cancel();
    }
    void close(void *cookie)
    {
        std::unique_ptr<MidiStream> closed;
        {
            const std::lock_guard lock(m_mutex);
            const auto it = m_streams.find(reinterpret_cast<std::uintptr_t>(cookie));
            if (it == m_streams.end())
                return;
            closed = std::move(it->second);
            m_streams.erase(it);
        }
        // Deleted outside the lock: a cancel of another stream need not wait for it.
    }

private:
    std::mutex m_mutex;
    std::uintptr_t m_lastId = 0;
    std::unordered_map<std::uintptr_t, std::unique_ptr<MidiStream>> m_streams;
};

} // namespace

MidiStream::MidiStream(MidiRenderer renderer)
    : m_renderer(std::move(renderer)), m_frameCount(std::min(m_renderer.frameCount(), kMaxFrames)),
      m_header(wavHeader(m_frameCount))
{
}

qint64 MidiStream::size() const { return kHeaderBytes + m_frameCount * kFrameBytes; }

qint64 MidiStream::seek(qint64 offset)
{
    // An offset equal to size() is accepted; the next read there returns 0.
    if (offset < 0 || offset > size() || m_renderer.isCancelled())
        return -1;
    m_offset = offset;
    return offset;
}

qint64 MidiStream::read(char *out, qint64 size)
{
    if (m_renderer.isCancelled())
        return -1;
    if (size <= 0 || m_offset >= this->size())
        return 0;
    QByteArrayView source;
    if (m_offset < kHeaderBytes) {
        // A read does not cross from header to samples: at offset 40 it gives at most 4 bytes, and
        // the next one starts on the samples.
        source = QByteArrayView(m_header).sliced(m_offset);
    } else {
        if (m_offset < m_samplesOffset || m_offset >= m_samplesOffset + rendered().size())
            renderFrom(m_offset);
        // A cancel during renderFrom() can leave the chunk unfilled, so its contents must not be
        // handed out.
        if (m_renderer.isCancelled())
            return -1;
        source = rendered().sliced(m_offset - m_samplesOffset);
    }
    const qint64 count = std::min(size, source.size());
    std::memcpy(out, source.data(), size_t(count));
    m_offset += count;
    return count;
}

QByteArrayView MidiStream::rendered() const
{
    return {reinterpret_cast<const char *>(m_samples.data()), qsizetype(m_samples.size() * sizeof(float))};
}

// Renders the frames from the one holding offset on, moving the song there first if needed.
void MidiStream::renderFrom(qint64 offset)
{
    // Offsets may fall inside a frame: with 8 bytes a frame, offset 63 gives frame 2, whose chunk
    // starts at byte 60, and read() skips the 3 bytes before it.
    const qint64 frame = (offset - kHeaderBytes) / kFrameBytes;
    m_renderer.seek(frame);
    m_samples.resize(size_t(std::min<qint64>(kChunkFrames, m_frameCount - frame) * kChannels));
    m_renderer.render(m_samples.data(), int(m_samples.size() / kChannels));
    m_samplesOffset = kHeaderBytes + frame * kFrameBytes;
}

void MidiStream::giveTo(std::unique_ptr<MidiStream> stream, mpv_stream_cb_info &info)
{
    info.cookie = OpenStreams::instance().add(std::move(stream));
    info.read_fn = [](void *cookie, char *buffer, uint64_t size) -> int64_t {
        MidiStream &self = OpenStreams::instance().find(cookie);
        return self.read(buffer, qint64(std::min<uint64_t>(size, std::numeric_limits<int>::max())));
    };
    info.seek_fn = [](void *cookie, int64_t offset) -> int64_t {
        const qint64 result = OpenStreams::instance().find(cookie).seek(offset);
        return result < 0 ? int64_t(MPV_ERROR_GENERIC) : result;
    };
    info.size_fn = [](void *cookie) -> int64_t { return OpenStreams::instance().find(cookie).size(); };
    info.close_fn = [](void *cookie) { OpenStreams::instance().close(cookie); };
    info.cancel_fn = [](void *cookie) { OpenStreams::instance().cancel(cookie); };
}
