// The start's reading of the settings store on arbitrary content: either a
// whole store file of fuzzed bytes, or fuzzed values written into every key
// through the store. The real window starts on it (recording engine,
// offscreen platform) and closes again. Checked: no crash or hang; a file the
// store could not trust is left byte for byte; a trusted one is saved back
// with the playlist the window showed.
#include "app/frmplayer.h"
#include "filebytes.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace sk = settingskeys;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString storeFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Ondavia/Ondavia.conf");
}

void writeRaw(QByteArrayView bytes)
{
    check(writeBytes(storeFile(), bytes.toByteArray()));
}

// Values separated by NUL bytes go to the keys in turn; what is left over
// goes to further playlist entries.
void writeValues(QByteArrayView bytes)
{
    static const QList<std::pair<QLatin1StringView, QLatin1StringView>> keys{
        {sk::size, sk::width},      {sk::size, sk::height}, {sk::size, sk::compactWidth},
        {sk::size, sk::compactHeight}, {sk::size, sk::top}, {sk::size, sk::left},
        {sk::view, sk::compact},    {sk::sound, sk::mute},  {sk::playMode, sk::playMode},
        {sk::winPos, sk::winPos},   {sk::playListFiles, QLatin1StringView("0")},
    };
    SettingsStore store;
    qsizetype i = 0;
    for (const QByteArray &value : bytes.toByteArray().split('\0')) {
        const QString text = QString::fromUtf8(value);
        if (i < keys.size())
            store.write(keys[i].first, keys[i].second, text);
        else
            store.write(sk::playListFiles, QString::number(i - keys.size() + 1), text);
        ++i;
    }
    store.sync();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir folder;
    check(folder.isValid() && QDir(folder.path()).mkpath(QStringLiteral("config/Ondavia")) &&
          QDir(folder.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("runtime"))));
    // Never destroyed: libFuzzer ends with exit(), and a QApplication torn
    // down among the exit handlers meets Qt Gui's globals already gone.
    new QApplication(*argc, *argv);
    QApplication::setApplicationName(QStringLiteral("Ondavia"));
    QApplication::setOrganizationName(QStringLiteral("Ondavia"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QFile::remove(storeFile());
    const QByteArrayView rest(data + 1, qsizetype(size - 1));
    if (data[0] & 1)
        writeRaw(rest);
    else
        writeValues(rest);

    const QByteArray before = readBytes(storeFile());
    const bool trusted = SettingsStore().isWritable();
    QStringList shown;
    {
        RecordingEngine engine;
        frmPlayer w(engine);
        check(w.Load({}));
        QCoreApplication::processEvents();
        shown = w.playlist().paths();
        const QString mute = SettingsStore().read(sk::sound, sk::mute);
        check(engine.isMuted() == (trusted && mute == sk::muteOn));
        w.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (!trusted)
        check(readBytes(storeFile()) == before);
    else
        check(SettingsStore().readPlaylist() == shown);
    return 0;
}
