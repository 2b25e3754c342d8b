// The MIDI reader and renderer on arbitrary bytes, through the stream mpv
// reads: a file that parses is played for a moment from its start, from a
// third and two thirds of the way in, and up to its end, with one
// synthesiser for the whole run (loading the SoundFont takes longer than an
// input). Checked: no crash, no undefined behaviour, no hang; the events come
// in time order, within the song, each in a block no earlier than its time
// and within the block budget; the stream's size and reads agree with the
// song's length. The work per input is bounded by the reader's limits and the
// few blocks rendered.
#include "fuzzcheck.h"
#include "engine/midi/midifile.h"
#include "engine/midi/midirenderer.h"
#include "engine/midi/midistream.h"
#include "engine/midi/midisynth.h"

#include <QCoreApplication>
#include <QHash>

#include <cstdint>
#include <vector>

namespace {

constexpr qint64 kHeaderBytes = 44;
constexpr qint64 kFrameBytes = MidiSynth::kChannels * sizeof(float);
// Frames rendered from each point: a few blocks.
constexpr qint64 kFramesPlayed = 4 * MidiFile::kBlockFrames + 7;

std::unique_ptr<MidiSynth> &spareSynth()
{
    static std::unique_ptr<MidiSynth> synth;
    return synth;
}

void checkSequence(const MidiFile &midi)
{
    MidiFile::Sequence sequence = midi.sequence();
    qint64 time = 0, block = 0;
    QHash<qint64, int> used;
    for (MidiFile::Event event; sequence.next(event);) {
        CHECK(event.time >= time && event.time <= midi.duration());
        CHECK(event.block >= block);
        CHECK(event.block * MidiFile::kBlockFrames >= event.time * MidiFile::kSampleRate / 1'000'000);
        used[event.block] += event.status == 0xF0 ? MidiFile::kSysexCost : 1;
        CHECK(used[event.block] <= MidiFile::kBlockBudget);
        CHECK(event.status >= 0x80 && event.data1 < 0x80 && event.data2 < 0x80);
        CHECK(event.status != 0xF0 || !midi.sysexData(event).isEmpty());
        time = event.time;
        block = event.block;
    }
    CHECK(sequence.time() <= MidiFile::kMaxDuration);
}

void play(MidiStream &stream, qint64 frame, qint64 frames)
{
    const qint64 offset = kHeaderBytes + frame * kFrameBytes;
    CHECK(stream.seek(offset) == offset);
    std::vector<char> buffer(size_t(kFramesPlayed * kFrameBytes));
    const qint64 wanted = std::min(frames - frame, kFramesPlayed) * kFrameBytes;
    qint64 got = 0;
    for (qint64 n; got < wanted && (n = stream.read(buffer.data(), wanted - got)) > 0;)
        got += n;
    CHECK(got == wanted);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv); // lives until exit, like the other targets'
    spareSynth() = MidiSynth::create();
    CHECK(spareSynth() != nullptr); // a General MIDI SoundFont must be installed
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    std::optional<MidiFile> midi = MidiFile::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    CHECK(midi.has_value() != !error.isEmpty());
    if (!midi)
        return 0;
    CHECK(midi->duration() > 0 && midi->duration() <= MidiFile::kMaxDuration);
    checkSequence(*midi);

    spareSynth()->reset();
    MidiRenderer renderer(std::move(*midi), std::move(spareSynth()));
    const qint64 frames = renderer.frameCount();
    MidiStream stream(std::move(renderer));
    CHECK(stream.size() == kHeaderBytes + frames * kFrameBytes);
    for (const qint64 frame : {qint64(0), frames / 3, 2 * frames / 3, std::max<qint64>(0, frames - 100)})
        play(stream, frame, frames);
    spareSynth() = stream.releaseSynth();
    return 0;
}
