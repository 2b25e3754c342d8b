/*
 * Alternates between feeding the synth and rendering from it: events due at the current frame are
 * sent first, then frames are rendered up to the next event's block or the end of the request. One
 * event is held ahead in m_next, and seek() finishes through render(), so both share the same
 * timing.
 */
#include "midirenderer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// How many events a seek walks past between two looks at whether it was cancelled.
constexpr int kCancelCheckInterval = 1024;

} // namespace

MidiRenderer::MidiRenderer(MidiFile file, std::unique_ptr<MidiSynth> synth)
    : m_file(std::move(file)), m_synth(std::move(synth)),
      m_frameCount(m_file.duration() * MidiSynth::kSampleRate / 1'000'000), m_sequence(m_file.sequence())
{
    static_assert(MidiSynth::kSampleRate == MidiFile::kSampleRate);
    advance();
}

std::unique_ptr<MidiSynth> MidiRenderer::releaseSynth()
{
    // With the flag set first, later calls of seek() and render() return before they reach the
    // pointer moved out below.
    cancel();
    return std::move(m_synth);
}

void MidiRenderer::restart()
{
    m_sequence = m_file.sequence();
    advance();
}

void MidiRenderer::advance()
{
    MidiFile::Event event;
    if (m_sequence.next(event))
        m_next = event;
    else
        m_next.reset();
}

void MidiRenderer::send(const MidiFile::Event &event)
{
    m_synth->send(event, m_file.sysexData(event));
}

void MidiRenderer::seek(qint64 frame)
{
    frame = std::clamp<qint64>(frame, 0, m_frameCount);
    if (frame == m_frame || isCancelled())
        return;
    m_synth->reset();
    // If a block had 64 frames, frame 1000 would lie in block 15: rendering resumes at frame 960
    // and the 40 frames before the target are dropped.
    const qint64 block = frame / MidiFile::kBlockFrames;
    restart();
    // Events of the target block itself stay unsent here, for render() to send at the block's
    // start.
    for (int walked = 1; m_next && m_next->block < block; ++walked) {
        const quint8 kind = m_next->status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            send(*m_next);
        advance();
        if (walked % kCancelCheckInterval == 0 && isCancelled())
            return;
    }
    m_frame = block * MidiFile::kBlockFrames;
    std::vector<float> skipped(size_t(MidiSynth::kChannels * (frame - m_frame)));
    render(skipped.data(), int(frame - m_frame));
}

// The synth renders in blocks of MidiFile::kBlockFrames: events sent with the
// frames rendered so far ending on a block's start sound from that block on.
int MidiRenderer::render(float *frames, int count)
{
    if (isCancelled())
        return 0;
    const qint64 end = std::min(m_frameCount, m_frame + std::max(count, 0));
    const qint64 start = m_frame;
    while (m_frame < end) {
        const qint64 nextStart = m_next ? m_next->block * MidiFile::kBlockFrames : std::numeric_limits<qint64>::max();
        if (nextStart == m_frame) {
            // The block number is copied because advance() replaces m_next while the loop runs.
            for (const qint64 block = m_next->block; m_next && m_next->block == block; advance())
                send(*m_next);
            continue;
        }
        const qint64 until = std::min(end, nextStart);
        m_synth->render(frames + MidiSynth::kChannels * (m_frame - start), int(until - m_frame));
        m_frame = until;
    }
    return int(end - start);
}
