#include "midisynth.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <vector>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MidiSynth", text); }

// Where distributions put a General MIDI SoundFont, tried after the default
// FluidSynth was built with (on Debian an .sf3 link only some packages make).
constexpr const char *kKnownSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", // Debian's alternative: the best one installed
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

QString fluidDefaultSoundFont()
{
    const std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t *)> settings(
        new_fluid_settings(), &delete_fluid_settings);
    char *value = nullptr;
    if (!settings || fluid_settings_dupstr(settings.get(), "synth.default-soundfont", &value) != FLUID_OK)
        return {};
    const QString path = QFile::decodeName(value);
    fluid_free(value);
    return path;
}

std::unique_ptr<MidiSynth> refused(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

void MidiSynth::Free::operator()(fluid_settings_t *settings) const { delete_fluid_settings(settings); }
void MidiSynth::Free::operator()(fluid_synth_t *synth) const { delete_fluid_synth(synth); }

MidiSynth::~MidiSynth() = default;

QString MidiSynth::soundFontPath()
{
    const QString chosen = qEnvironmentVariable("ONDAVIA_SOUNDFONT");
    if (!chosen.isEmpty())
        return chosen;
    const QString fluidDefault = fluidDefaultSoundFont();
    if (!fluidDefault.isEmpty() && QFileInfo(fluidDefault).isFile())
        return fluidDefault;
    for (const char *path : kKnownSoundFonts) {
        if (QFileInfo(QFile::decodeName(path)).isFile())
            return QFile::decodeName(path);
    }
    return {};
}

std::unique_ptr<MidiSynth> MidiSynth::create(QString *error)
{
    const QString soundFont = soundFontPath();
    if (soundFont.isEmpty() || !QFileInfo(soundFont).isFile())
        return refused(error, tr("No General MIDI SoundFont is installed, so MIDI files cannot be "
                                 "played (the package timgm6mb-soundfont provides one)."));
    std::unique_ptr<MidiSynth> synth(new MidiSynth);
    synth->m_settings.reset(new_fluid_settings());
    fluid_settings_t *settings = synth->m_settings.get();
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
        // One thread at a time renders it: no locking. Samples are read only for
        // the instruments a file uses, which keeps opening quick.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        synth->m_synth.reset(new_fluid_synth(settings));
    }
    // MidiFile's sequence times events in the synthesiser's blocks.
    if (!synth->m_synth || fluid_synth_get_internal_bufsize(synth->m_synth.get()) != MidiFile::kBlockFrames)
        return refused(error, tr("The MIDI synthesiser could not be started."));
    if (fluid_synth_sfload(synth->m_synth.get(), QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return refused(error, tr("The SoundFont %1 could not be loaded.").arg(soundFont));
    return synth;
}

void MidiSynth::send(const MidiFile::Event &event, QByteArrayView sysex)
{
    fluid_synth_t *synth = m_synth.get();
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, event.data1);
        break;
    case 0x90: // velocity 0 is a note-off
        if (event.data2)
            fluid_synth_noteon(synth, channel, event.data1, event.data2);
        else
            fluid_synth_noteoff(synth, channel, event.data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, event.data1, event.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, event.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, event.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, event.data2 << 7 | event.data1);
        break;
    case 0xF0:
        fluid_synth_sysex(synth, sysex.data(), int(sysex.size()), nullptr, nullptr, nullptr, 0);
        break;
    default:
        break;
    }
}

int MidiSynth::blockFrames() const { return fluid_synth_get_internal_bufsize(m_synth.get()); }

// The reset alone only releases the notes, which ring on; stopped after it
// (not before), the voices fade out within two blocks, and a second reset
// then clears the reverb they fed meanwhile. What is rendered in between,
// up to the end of a block, is dropped.
void MidiSynth::reset()
{
    fluid_synth_system_reset(m_synth.get());
    fluid_synth_all_sounds_off(m_synth.get(), -1);
    const int block = blockFrames();
    const int dropped = int((block - m_rendered % block) % block) + 2 * block;
    std::vector<float> samples(size_t(kChannels * dropped));
    render(samples.data(), dropped);
    fluid_synth_system_reset(m_synth.get());
    m_rendered = 0;
}

void MidiSynth::render(float *frames, int count)
{
    fluid_synth_write_float(m_synth.get(), count, frames, 0, kChannels, frames, 1, kChannels);
    m_rendered += count;
}
