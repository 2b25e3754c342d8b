#pragma once

#include "midifile.h"

#include <QByteArrayView>
#include <QString>

#include <fluidsynth/types.h>

#include <memory>

// One FluidSynth synthesiser with the General MIDI SoundFont loaded: it plays
// MIDI events and renders them to stereo float samples. It belongs to whoever
// created it and is used from one thread at a time.
class MidiSynth final
{
public:
    static constexpr int kSampleRate = MidiFile::kSampleRate;
    static constexpr int kChannels = 2; // interleaved stereo

    // The SoundFont MIDI files are played with: the file ONDAVIA_SOUNDFONT names
    // when it is set; otherwise the system's default General MIDI SoundFont
    // (so a larger one the user installs is used), or "" when there is none.
    static QString soundFontPath();

    // Null when no SoundFont is found or it cannot be loaded; error says why.
    static std::unique_ptr<MidiSynth> create(QString *error = nullptr);
    ~MidiSynth();

    void send(const MidiFile::Event &event, QByteArrayView sysex);
    // FluidSynth renders in blocks of this many frames; an event sent between
    // two render() calls starts with the next block.
    int blockFrames() const;
    // Silences every voice, puts every channel back to its start state and
    // drops what was rendered ahead, so the next block starts afresh.
    void reset();
    // Two floats a frame, left then right.
    void render(float *frames, int count);

private:
    struct Free
    {
        void operator()(fluid_settings_t *settings) const;
        void operator()(fluid_synth_t *synth) const;
    };

    MidiSynth() = default;

    // The synth refers to its settings, so it is declared after them and goes first.
    std::unique_ptr<fluid_settings_t, Free> m_settings;
    std::unique_ptr<fluid_synth_t, Free> m_synth;
    qint64 m_rendered = 0; // frames handed out since the last reset
};
