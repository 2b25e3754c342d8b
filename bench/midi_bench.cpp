// MIDI playback on a five-minute song (testmedia::writeMidi: chords of eight
// notes every quarter second):
//   BM_MidiFirstAudio: from loadfile, on an mpv core set up like the engine's
//     with the engine's MIDI protocol, to MPV_EVENT_PLAYBACK_RESTART, when mpv
//     hands the first samples to the audio output. The same for a five-minute
//     WAV file gives mpv's own share (wav_first_audio_ms). The first open in
//     the process also starts the libraries the synthesiser uses (first_midi_ms).
//   BM_MidiOpen: what the protocol does when mpv opens the song: reading the
//     file and starting a synthesiser with the SoundFont.
//   BM_MidiCpu: CPU time of this whole process per second of MIDI played by
//     the engine in real time (null outputs; 30 s from the 5th second on,
//     once the file is open and mpv's read-ahead is full), against the CPU
//     time of `fluidsynth -ni -F OUT.wav SF2 FILE` rendering the whole song,
//     per second of it. The engine playing the same samples from a WAV file
//     (the song's first 40 s, synthesised beforehand) gives the share of
//     playback itself (engine_wav_cpu_ms_per_s); what the MIDI costs on top is
//     the synthesis (synthesis_cpu_ms_per_s, against fluidsynth synthesis_ratio).
//   BM_MidiFluidsynthRealTime: for scale, the CPU time per second of the
//     fluidsynth program playing the song's first 40 s in real time, to a file
//     through its timed file audio driver (`-a file`).
// bench/midi.sh installs the fluidsynth program if needed and runs them.
#include "benchmain.h"
#include "engine/midi/midifile.h"
#include "engine/midi/midiprotocol.h"
#include "engine/midi/midistream.h"
#include "engine/midi/midisynth.h"
#include "engine/mpvcore.h"
#include "engine/mpvengine.h"
#include "engine/mpvpath.h"
#include "support/mediafiles.h"
#include "support/silentengine.h"
#include "userwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

namespace {

constexpr double kSongSeconds = 300;
constexpr int kPlayedSeconds = 30;
constexpr int kWarmSeconds = 5;

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The WAV file the engine's stream of a MIDI file reads as.
bool writeSynthesised(const QString &midi, const QString &wav)
{
    std::optional<MidiFile> file = MidiFile::read(midi);
    std::unique_ptr<MidiSynth> synth = MidiSynth::create();
    QFile out(wav);
    if (!file || !synth || !out.open(QIODevice::WriteOnly))
        return false;
    MidiStream stream(MidiRenderer(std::move(*file), std::move(synth)));
    QByteArray buffer(65536, '\0');
    for (qint64 n; (n = stream.read(buffer.data(), buffer.size())) > 0;)
        out.write(buffer.constData(), n);
    return out.size() == stream.size();
}

struct Media
{
    QTemporaryDir dir;
    QString midi = dir.filePath(QStringLiteral("five-minutes.mid"));
    QString wav = dir.filePath(QStringLiteral("five-minutes.wav"));
    Media()
    {
        if (!testmedia::writeMidi(midi, kSongSeconds, 8) || !testmedia::writeWav(wav, kSongSeconds))
            qFatal("cannot write the media");
    }
};

const Media &media()
{
    static const Media files;
    return files;
}

// The song's first 40 seconds.
const QString &shortMidi()
{
    static const QString midi = [] {
        const QString path = media().dir.filePath(QStringLiteral("forty-seconds.mid"));
        if (!testmedia::writeMidi(path, kWarmSeconds + kPlayedSeconds + 5, 8))
            qFatal("cannot write the media");
        return path;
    }();
    return midi;
}

// Their samples, synthesised into a WAV file (made when first asked for, so
// that the first open of BM_MidiFirstAudio is the first synthesiser of the process).
const QString &synthesised()
{
    static const QString wav = [] {
        const QString path = media().dir.filePath(QStringLiteral("forty-seconds.wav"));
        if (!writeSynthesised(shortMidi(), path))
            qFatal("cannot write the media");
        return path;
    }();
    return wav;
}

// Milliseconds from loadfile to the start of playback; -1 if it did not start.
double firstAudioMs(const QString &path)
{
    const QList<MpvCore::Option> options{
        {"config", "no"}, {"terminal", "no"}, {"idle", "yes"}, {"keep-open", "yes"},
        {"gapless-audio", "no"}, {"audio-fallback-to-null", "yes"}, {"vo", "null"}, {"ao", "null"}};
    QEventLoop loop;
    bool started = false;
    MidiProtocol midi;
    MpvCore core(options, [&](const mpv_event &event) {
        started = started || event.event_id == MPV_EVENT_PLAYBACK_RESTART;
        if (started || event.event_id == MPV_EVENT_END_FILE)
            loop.quit();
    });
    midi.registerWith(core.handle());
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    const MpvPath target = MpvPath::fromUserPath(path);
    const QByteArray argument = midi.route(target, MidiProtocol::isMidiFile(target.localPath));
    core.command({"loadfile", argument.constData()});
    loop.exec();
    return started ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

void BM_MidiFirstAudio(benchmark::State &state)
{
    double midiTotal = 0, wavTotal = 0;
    Samples midiMs;
    for (auto _ : state) {
        const double midi = firstAudioMs(media().midi);
        if (midiTotal == 0)
            state.counters["first_midi_ms"] = midi;
        const double wav = firstAudioMs(media().wav);
        if (midi < 0 || wav < 0) {
            state.SkipWithError("playback did not start");
            return;
        }
        state.SetIterationTime(midi / 1000);
        midiMs.add(midi);
        midiTotal += midi;
        wavTotal += wav;
    }
    state.counters["midi_first_audio_ms"] = midiTotal / double(state.iterations());
    state.counters["wav_first_audio_ms"] = wavTotal / double(state.iterations());
    static const Goal goal{Goal::AtMost, 100, "ms"};
    report(nullptr, QStringLiteral("MIDI: open → first audio of a five-minute song"), midiMs, "ms", &goal);
}

void BM_MidiOpen(benchmark::State &state)
{
    for (auto _ : state) {
        std::optional<MidiFile> file = MidiFile::read(media().midi);
        std::unique_ptr<MidiSynth> synth = MidiSynth::create();
        if (!file || !synth) {
            state.SkipWithError("the song or the SoundFont did not load");
            return;
        }
        benchmark::DoNotOptimize(synth.get());
    }
}

// CPU seconds of this process while the engine plays the first seconds of the file.
double engineCpu(const QString &path)
{
    MpvEngine engine(silentEngineOptions());
    engine.openFile(path);
    QEventLoop loop;
    QObject::connect(&engine, &MediaEngine::openFailed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kWarmSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double before = cpuSeconds(RUSAGE_SELF);
    QTimer::singleShot(kPlayedSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double used = cpuSeconds(RUSAGE_SELF) - before;
    return engine.position() > kWarmSeconds + kPlayedSeconds - 1 ? used : -1;
}

// CPU seconds of the fluidsynth program run with these options and then the
// SoundFont and the file; -1 if it failed.
double fluidsynthCpu(QStringList arguments, const QString &midi)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QProcess fluidsynth;
    fluidsynth.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fluidsynth.start(QStringLiteral("fluidsynth"), arguments << MidiSynth::soundFontPath() << midi);
    if (!fluidsynth.waitForFinished(400000) || fluidsynth.exitCode() != 0)
        return -1;
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

QString outFile() { return media().dir.filePath(QStringLiteral("out.wav")); }

void BM_MidiCpu(benchmark::State &state)
{
    double engineTotal = 0, wavTotal = 0, fluidTotal = 0;
    Samples ratios;
    for (auto _ : state) {
        const double engine = engineCpu(media().midi);
        const double wav = engineCpu(synthesised());
        const double fluid = fluidsynthCpu({QStringLiteral("-ni"), QStringLiteral("-F"), outFile()}, media().midi);
        if (engine < 0 || wav < 0 || fluid < 0) {
            state.SkipWithError(fluid < 0 ? "fluidsynth failed (is it installed?)" : "the engine did not play");
            return;
        }
        state.SetIterationTime(engine);
        ratios.add((engine / kPlayedSeconds) / (fluid / kSongSeconds));
        engineTotal += engine / kPlayedSeconds;
        wavTotal += wav / kPlayedSeconds;
        fluidTotal += fluid / kSongSeconds;
    }
    const double n = double(state.iterations());
    state.counters["engine_cpu_ms_per_s"] = engineTotal / n * 1000;
    state.counters["engine_wav_cpu_ms_per_s"] = wavTotal / n * 1000;
    state.counters["synthesis_cpu_ms_per_s"] = (engineTotal - wavTotal) / n * 1000;
    state.counters["fluidsynth_cpu_ms_per_s"] = fluidTotal / n * 1000;
    state.counters["ratio"] = engineTotal / fluidTotal;
    state.counters["synthesis_ratio"] = (engineTotal - wavTotal) / fluidTotal;
    static const Goal goal{Goal::AtMost, 1.0, "×"};
    report(nullptr, QStringLiteral("MIDI: CPU per second played against the fluidsynth program"), ratios, "×", &goal);
}

void BM_MidiFluidsynthRealTime(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = fluidsynthCpu({QStringLiteral("-ni"), QStringLiteral("-a"), QStringLiteral("file"),
                                          QStringLiteral("-o"), QStringLiteral("audio.file.name=") + outFile()},
                                         shortMidi());
        if (cpu < 0) {
            state.SkipWithError("fluidsynth failed (is it installed?)");
            return;
        }
        state.SetIterationTime(cpu);
        state.counters["fluidsynth_realtime_cpu_ms_per_s"] = cpu / (double(clock.elapsed()) / 1000) * 1000;
    }
}

BENCHMARK(BM_MidiFirstAudio)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiCpu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiFluidsynthRealTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
