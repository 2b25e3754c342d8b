#pragma once

#include "midifile.h"
#include "midisynth.h"

#include <atomic>
#include <memory>
#include <optional>

// Plays a MidiFile on its own MidiSynth: renders the song as stereo float
// frames at the synth's rate, from any frame on. Each event goes to the synth
// at the start of the block its sequence gives it, so no block costs more than
// the file's block budget. Seeking sends the song's settings (programs,
// controllers, pitch bends, system exclusive) up to the new point without its
// notes and renders less than one of the synth's blocks, so it costs little
// more than a walk through the events. The blocks stay on the same grid from
// the song's start, so what follows a seek sounds as it does when played
// through.
//
// FluidSynth's own MIDI player (fluid_player_*, 2.3) is not used: it cannot
// tell the length in seconds (only ticks, and it ends when its voices fall
// silent, not at the end of the track), which the stream needs up front; it
// seeks by tick and times events on whole milliseconds of its sample timer,
// so a seek to a frame cannot sound as playing through does; it refuses RMID
// files, SMPTE timing and a file cut short (nothing plays), and plays only the
// first 128 tracks; and it parses the whole file into about 48 bytes an event
// inside the first block it renders, then sends every event that is due in
// one block however many there are.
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
    // From any thread: seek() and render() return at once from then on,
    // render() with 0 frames.
    // A renderer moved from has no flag, and reads as cancelled.
    void cancel()
    {
        if (std::atomic_bool *flag = m_cancelled.get())
            flag->store(true);
    }
    bool isCancelled() const
    {
        const std::atomic_bool *flag = m_cancelled.get();
        return !flag || flag->load();
    }
    // Hands the synth back, to play another song on once reset; nothing
    // is rendered from then on.
    std::unique_ptr<MidiSynth> releaseSynth();

private:
    void restart();
    void advance();
    void send(const MidiFile::Event &event);

    MidiFile m_file;
    std::unique_ptr<MidiSynth> m_synth;
    qint64 m_frameCount;
    qint64 m_frame = 0;
    MidiFile::Sequence m_sequence;
    std::optional<MidiFile::Event> m_next; // the first event not sent yet
    std::unique_ptr<std::atomic_bool> m_cancelled = std::make_unique<std::atomic_bool>(false);
};
