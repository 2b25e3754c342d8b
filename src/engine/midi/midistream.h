#pragma once

#include "midirenderer.h"

#include <QByteArray>

#include <mpv/stream_cb.h>

#include <memory>
#include <vector>

// A MIDI file as mpv reads it through the engine's stream protocol: a WAV
// file (stereo, 32-bit float) whose samples are synthesised as they are read,
// so playback starts at once, and a seek renders nothing it does not play.
// mpv calls it on its own thread, one call at a time; nothing else uses it,
// but for cancel(), which mpv calls from another thread when it stops the
// file, even after it closed the stream (giveTo() makes that harmless).
class MidiStream final
{
public:
    explicit MidiStream(MidiRenderer renderer);

    qint64 size() const;
    // Up to size bytes from the current offset; 0 at the end, -1 once cancelled.
    qint64 read(char *out, qint64 size);
    // The new offset, or -1 when it lies outside the stream or it was cancelled.
    qint64 seek(qint64 offset);
    // Ends the read or seek under way at once, and every later one.
    void cancel() { m_renderer.cancel(); }
    // See MidiRenderer::releaseSynth().
    std::unique_ptr<MidiSynth> releaseSynth() { return m_renderer.releaseSynth(); }

    // Hands the stream to mpv, which deletes it through the close callback.
    static void giveTo(std::unique_ptr<MidiStream> stream, mpv_stream_cb_info &info);

private:
    QByteArrayView rendered() const;
    void renderFrom(qint64 offset);

    MidiRenderer m_renderer;
    qint64 m_frameCount; // the song's, up to what the WAV's size fields can hold
    QByteArray m_header;
    qint64 m_offset = 0;
    std::vector<float> m_samples; // the frames rendered last,
    qint64 m_samplesOffset = 0;   // from this offset on
};
