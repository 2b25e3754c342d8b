#include "midirenderer.h"

#include <algorithm>
#include <vector>

MidiRenderer::MidiRenderer(MidiFile file, std::unique_ptr<MidiSynth> synth)
    : m_file(std::move(file)), m_synth(std::move(synth)), m_frameCount(frameOf(m_file.duration()))
{
}

qint64 MidiRenderer::frameOf(qint64 microseconds) const
{
    return microseconds * MidiSynth::kSampleRate / 1'000'000;
}

void MidiRenderer::send(const MidiFile::Event &event)
{
    m_synth->send(event, m_file.sysexData(event));
}

void MidiRenderer::seek(qint64 frame)
{
    frame = std::clamp<qint64>(frame, 0, m_frameCount);
    if (frame == m_frame)
        return;
    m_synth->reset();
    const qint64 blockStart = frame - frame % m_synth->blockFrames();
    const QList<MidiFile::Event> &events = m_file.events();
    m_next = 0;
    for (; m_next < events.size() && frameOf(events[m_next].time) < blockStart; ++m_next) {
        const quint8 kind = events[m_next].status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            send(events[m_next]);
    }
    m_frame = blockStart;
    std::vector<float> skipped(size_t(MidiSynth::kChannels * (frame - blockStart)));
    render(skipped.data(), int(frame - blockStart));
}

int MidiRenderer::render(float *frames, int count)
{
    const QList<MidiFile::Event> &events = m_file.events();
    const qint64 end = std::min(m_frameCount, m_frame + std::max(count, 0));
    const qint64 start = m_frame;
    while (m_frame < end) {
        for (; m_next < events.size() && frameOf(events[m_next].time) <= m_frame; ++m_next)
            send(events[m_next]);
        const qint64 until = m_next < events.size() ? std::min(end, frameOf(events[m_next].time)) : end;
        m_synth->render(frames + MidiSynth::kChannels * (m_frame - start), int(until - m_frame));
        m_frame = until;
    }
    return int(end - start);
}
