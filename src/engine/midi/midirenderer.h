#pragma once

#include "midifile.h"
#include "midisynth.h"

#include <memory>

// Plays a MidiFile on its own MidiSynth: renders the song as stereo float
// frames at the synth's rate, from any frame on. Seeking sends the song's
// settings (programs, controllers, pitch bends, system exclusive) up to the
// new point without its notes and renders less than one of the synth's
// blocks, so it costs little more than a walk through the events. The blocks
// stay on the same grid from the song's start, so what follows a seek
// sounds as it does when played through.
class MidiRenderer final
{
public:
    MidiRenderer(MidiFile file, std::unique_ptr<MidiSynth> synth);

    qint64 frameCount() const { return m_frameCount; }
    qint64 position() const { return m_frame; }
    void seek(qint64 frame);
    // Renders up to count frames from position() (none past the end) into
    // frames, two floats each; returns how many.
    int render(float *frames, int count);

private:
    qint64 frameOf(qint64 microseconds) const;
    void send(const MidiFile::Event &event);

    MidiFile m_file;
    std::unique_ptr<MidiSynth> m_synth;
    qint64 m_frameCount;
    qint64 m_frame = 0;
    qsizetype m_next = 0; // the first event not sent yet
};
