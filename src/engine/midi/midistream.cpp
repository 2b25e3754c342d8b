/*
 * Presents a rendered song as the bytes of a WAV file. The header is built up front from the frame
 * count, while samples are rendered in chunks when a read reaches them. Offsets count bytes from
 * the start of the file, header included, and seek() just records one; read() then decides whether
 * the chunk at hand covers it. The callbacks set at the end pass mpv's calls on to these methods.
 */
#include "midistream.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

MidiStream *self(void *cookie) { return static_cast<MidiStream *>(cookie); }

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
    info.cookie = stream.release();
    info.read_fn = [](void *cookie, char *buffer, uint64_t size) -> int64_t {
        // The limit keeps mpv's unsigned size from turning negative in the conversion.
        return self(cookie)->read(buffer, qint64(std::min<uint64_t>(size, std::numeric_limits<int>::max())));
    };
    info.seek_fn = [](void *cookie, int64_t offset) -> int64_t {
        const qint64 result = self(cookie)->seek(offset);
        return result < 0 ? int64_t(MPV_ERROR_GENERIC) : result;
    };
    info.size_fn = [](void *cookie) -> int64_t { return self(cookie)->size(); };
    info.close_fn = [](void *cookie) { delete self(cookie); };
    info.cancel_fn = [](void *cookie) { self(cookie)->cancel(); };
}
