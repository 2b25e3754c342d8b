// The settings store on arbitrary content, as a start reads it and an exit
// saves it, without a window: either a whole store file of fuzzed bytes, or
// fuzzed values written into every key through the store. The store's trust
// check decides; the start's restore (playlist, sizes, mute through the mute
// control, play mode through the play modes) reads what it may; the exit's
// save writes them back. Checked: no crash or hang; a file the store could
// not trust is never read (every value its default) and is left byte for
// byte; a trusted one reads back with the playlist that was restored.
#include "fuzzcheck.h"
#include "filebytes.h"
#include "playback/mutecontrol.h"
#include "playback/playmodes.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>

namespace sk = settingskeys;

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    CHECK(dir.isValid());
    return dir;
}

// Each input gets a configuration folder of its own: QSettings keeps what it
// read of a file, and tells a rewrite of the same size within a millisecond
// from the file it read by its timestamp only.
QString freshStoreFile()
{
    static quint64 input = 0;
    QDir(folder().filePath(QString::number(input))).removeRecursively();
    const QString config = folder().filePath(QString::number(++input));
    CHECK(QDir(config).mkpath(QStringLiteral("Ondavia")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    return config + QStringLiteral("/Ondavia/Ondavia.conf");
}

struct Key
{
    QLatin1StringView section, key;
    double fallback; // for the sizes; NAN for the others
};

const QList<Key> &keys()
{
    static const QList<Key> list{
        {sk::size, sk::width, sk::defaultWidth},
        {sk::size, sk::height, sk::defaultHeight},
        {sk::size, sk::compactWidth, sk::defaultCompactWidth},
        {sk::size, sk::compactHeight, sk::defaultCompactHeight},
        {sk::size, sk::top, sk::defaultTop},
        {sk::size, sk::left, sk::defaultLeft},
        {sk::view, sk::compact, NAN},
        {sk::sound, sk::mute, NAN},
        {sk::playMode, sk::playMode, NAN},
        {sk::winPos, sk::winPos, NAN},
        {sk::playListFiles, QLatin1StringView("0"), NAN},
    };
    return list;
}

// Values separated by NUL bytes go to the keys in turn; what is left over
// goes to further playlist entries.
void writeValues(QByteArrayView bytes)
{
    SettingsStore store;
    CHECK(store.isWritable());
    qsizetype i = 0;
    for (const QByteArray &value : bytes.toByteArray().split('\0')) {
        const QString text = QString::fromUtf8(value);
        if (i < keys().size())
            store.write(keys()[i].section, keys()[i].key, text);
        else
            store.write(sk::playListFiles, QString::number(i - keys().size() + 1), text);
        ++i;
    }
    CHECK(store.sync());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    const QString file = freshStoreFile();
    const QByteArrayView rest(data + 1, qsizetype(size - 1));
    if (data[0] & 1)
        CHECK(writeBytes(file, rest.toByteArray()));
    else
        writeValues(rest);
    const QByteArray before = readBytes(file);

    // The start.
    SettingsStore store;
    const bool trusted = store.isWritable();
    RecordingEngine engine;
    MuteControl mute(engine, store);
    mute.restoreMute();
    QAction repeatFile, repeatList, shuffle;
    for (QAction *action : {&repeatFile, &repeatList, &shuffle})
        action->setCheckable(true);
    PlayModes modes(&repeatFile, &repeatList, &shuffle, store);
    modes.restore();
    const QStringList playlist = store.readPlaylist();
    for (const Key &key : keys()) {
        const QString value = store.read(key.section, key.key, QStringLiteral("fallback"));
        CHECK(trusted || value == QStringLiteral("fallback"));
        if (!std::isnan(key.fallback)) {
            const double number = store.readNumber(key.section, key.key, key.fallback);
            CHECK(std::isfinite(number) && (trusted || number == key.fallback));
        }
    }
    CHECK(engine.isMuted() == (trusted && store.read(sk::sound, sk::mute) == sk::muteOn));
    CHECK(repeatFile.isChecked() + repeatList.isChecked() + shuffle.isChecked() <= 1);
    CHECK(trusted || (modes.mode() == PlayModes::Mode::ListOrder && playlist.isEmpty()));
    for (const QString &path : playlist)
        CHECK(!path.isEmpty());

    // The exit.
    store.writePlaylist(playlist);
    for (const Key &key : keys().first(6))
        store.writeNumber(key.section, key.key, store.readNumber(key.section, key.key, key.fallback));
    // A trusted file QSettings flags as malformed only when the save reads it
    // again (a section line with more after its "]", a key holding '/' and
    // quotes) saves but reports failure: what was restored must still read back.
    const bool saved = store.sync();
    CHECK(!saved || trusted);
    if (!trusted)
        CHECK(readBytes(file) == before);
    else
        CHECK(SettingsStore().readPlaylist() == playlist);
    return 0;
}
