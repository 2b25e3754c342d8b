#include "midiprotocol.h"

#include "midifile.h"
#include "midistream.h"
#include "midisynth.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// Random hexadecimal digits: 16 for each 64 bits.
QByteArray randomHex(int words)
{
    QByteArray hex;
    for (int i = 0; i < words; ++i)
        hex.append(QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0'));
    return hex;
}

} // namespace

bool MidiProtocol::isMidiFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && MidiFile::looksLikeMidi(file.read(MidiFile::kHeadSize));
}

MidiProtocol::MidiProtocol() : m_name("odvmidi" + randomHex(1)) {}

bool MidiProtocol::registerWith(mpv_handle *mpv)
{
    m_registered = mpv && mpv_stream_cb_add_ro(mpv, m_name.constData(), this, &MidiProtocol::openCallback) >= 0;
    return m_registered;
}

QByteArray MidiProtocol::route(const MpvPath &target, bool isMidi)
{
    const QString &path = target.localPath;
    const bool midi = m_registered && !path.isEmpty() && isMidi;
    const std::lock_guard lock(m_mutex);
    m_address = midi ? m_name + "://" + randomHex(2) : QByteArray();
    m_path = midi ? path : QString();
    m_error.clear();
    return midi ? m_address : target.argument;
}

QByteArray MidiProtocol::address() const
{
    const std::lock_guard lock(m_mutex);
    return m_address;
}

QString MidiProtocol::openError() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void MidiProtocol::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_address.clear();
    m_path.clear();
}

bool MidiProtocol::isCurrent(const QByteArray &uri) const
{
    const std::lock_guard lock(m_mutex);
    return uri == m_address && !m_address.isEmpty();
}

int MidiProtocol::openCallback(void *self, char *uri, mpv_stream_cb_info *info)
{
    return static_cast<MidiProtocol *>(self)->open(QByteArray(uri), *info);
}

// Called on mpv's thread. Reading the file and loading the SoundFont happen
// outside the lock, so routing the next file never waits for them; the
// reading stops once the file is no longer the one routed last.
int MidiProtocol::open(const QByteArray &uri, mpv_stream_cb_info &info)
{
    QString path;
    {
        const std::lock_guard lock(m_mutex);
        if (uri != m_address || m_address.isEmpty())
            return MPV_ERROR_LOADING_FAILED; // a file routed before, or no file of ours
        path = m_path;
    }
    QString error;
    std::optional<MidiFile> file = MidiFile::read(path, &error, [&] { return !isCurrent(uri); });
    std::unique_ptr<MidiSynth> synth = file ? MidiSynth::create(&error) : nullptr;
    if (synth) {
        MidiStream::giveTo(std::make_unique<MidiStream>(MidiRenderer(std::move(*file), std::move(synth))), info);
        return 0;
    }
    const std::lock_guard lock(m_mutex);
    if (uri != m_address)
        return MPV_ERROR_LOADING_FAILED; // cancelled, or another file came: nobody waits for the reason
    qWarning("Cannot play the MIDI file %s: %s", qPrintable(path), qPrintable(error));
    m_error = error;
    return MPV_ERROR_LOADING_FAILED;
}
