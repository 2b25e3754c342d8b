#include "storage/settingsstore.h"

#include "storage/atomicfile.h"
#include "storage/boundedread.h"
#include "storage/settingskeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's Ondavia/Ondavia.conf, where QSettings' native format kept it.
// The path is looked up afresh each time, so it follows XDG_CONFIG_HOME.
QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ondavia/Ondavia.conf");
}

// QSettings locked the store while it wrote, and a run killed right then can
// have left its lock file behind; nothing takes that lock any more, so one
// that no live process holds is removed with the other leftovers.
void dropDeadWriteLock(const QString &fileName)
{
    const QString lockName = fileName + QStringLiteral(".lock");
    if (!QFileInfo::exists(lockName))
        return;
    QLockFile lock(lockName);
    lock.setStaleLockTime(2000);
    if (lock.tryLock(0))
        lock.unlock();
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("SettingsStore", "a folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("SettingsStore", "a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("SettingsStore", "a device");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("SettingsStore", "a socket");
    return QCoreApplication::translate("SettingsStore", "no regular file");
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void tellOnStderr(const QString &text)
{
    std::fprintf(stderr, "ondavia: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString keyText(QAnyStringView view)
{
    return view.toString();
}

} // namespace

// What the store objects on one file share: the file as read, this run's
// changes, and what was found wrong with the file.
struct SettingsStore::Backend
{
    enum class State { Good, Damaged, Unusable };
    // What the file was when it was last read or written, to see a change.
    struct Stamp
    {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Loaded
    {
        State state = State::Good;
        ini::Document document;
        Stamp stamp;
        QString problem; // why the file is damaged or unusable
    };
    // A change since the last save, kept to put over the file again when
    // another program changed it meanwhile.
    struct Change
    {
        enum Kind { Set, Remove, SetList, ReplaceAll } kind;
        QString section;
        QString key;
        ini::Value value;
        PathList list;
        ini::Document all;
        quint64 serial = 0; // in the order recorded
    };
    // What a save in the background writes: the document as it was then.
    struct Snapshot
    {
        QString target;
        ini::Document document;
        quint64 serial = 0; // the last change it holds
    };

    explicit Backend(QString file);
    ~Backend();
    static Loaded load(const QString &fileName);
    static Stamp stampOf(const struct stat &st);
    static bool apply(ini::Document &document, const Change &change);
    void record(Change change);
    // Takes in another program's change to the file, if there is one.
    void refresh();
    bool setDamagedFileAside();
    // The checks before a save; false when the file cannot be saved.
    bool prepareSave();
    bool sync();
    bool writeFile();
    // Tells why a save failed, and keeps it for saveError(); returns false.
    bool failSave(const QString &text);
    // The file's path to write (a link's target), "" when its folder cannot be made.
    QString saveTarget();
    void saveInBackground();
    void runSaver();
    // Once a background save is in place: the changes it holds are saved.
    void savedInBackground(const Snapshot &saved);
    void awaitBackgroundSave(std::unique_lock<std::mutex> &lock);

    // The GUI thread and the background saver share the backend.
    std::mutex mutex;
    std::condition_variable saverWake; // a save asked for, or the end
    std::condition_variable saverIdle; // no background save runs
    bool saveAsked = false;
    bool saving = false;
    bool stopping = false;
    std::thread saver;       // started with the first background save
    quint64 serial = 0;      // of the last change recorded
    quint64 dirtySerial = 0; // of the last change that made the document differ from the file

    QString fileName;
    State state = State::Good;
    ini::Document document; // the file as read, with this run's changes
    Stamp stamp;
    QList<Change> changes; // since the last save
    bool dirty = false;    // document differs from the file as last read or written
    bool failed = false;   // the last save failed, and nothing changed since
    QString problem;
    QString saveError; // why the last sync() failed
};

namespace {

// The backends of this process, by file: store objects on one file share one.
QHash<QString, std::weak_ptr<SettingsStore::Backend>> &backends()
{
    static QHash<QString, std::weak_ptr<SettingsStore::Backend>> all;
    return all;
}

} // namespace

SettingsStore::SettingsStore()
{
    const QString file = storeFile();
    m_backend = backends().value(file).lock();
    if (!m_backend) {
        m_backend = std::make_shared<Backend>(file);
        backends().insert(file, m_backend);
    }
}

SettingsStore::~SettingsStore()
{
    // As QSettings did: the last object on the file writes what is pending.
    if (m_backend.use_count() == 1) {
        {
            std::unique_lock lock(m_backend->mutex);
            m_backend->awaitBackgroundSave(lock);
            if (!m_backend->changes.isEmpty() && !m_backend->failed)
                m_backend->sync();
        }
        backends().remove(m_backend->fileName);
    }
}

SettingsStore::Backend::~Backend()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    saverWake.notify_all();
    if (saver.joinable())
        saver.join();
}

SettingsStore::Backend::Backend(QString file)
    : fileName(std::move(file))
{
    // What saves killed midway left beside the store (also beside the file
    // a link leads to).
    AtomicFile::removeStale(fileName);
    const QFileInfo link(fileName);
    if (link.isSymLink() && link.exists())
        AtomicFile::removeStale(link.canonicalFilePath());
    dropDeadWriteLock(fileName);

    Loaded loaded = load(fileName);
    state = loaded.state;
    document = std::move(loaded.document);
    stamp = loaded.stamp;
    problem = loaded.problem;
}

SettingsStore::Backend::Stamp SettingsStore::Backend::stampOf(const struct stat &st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool SettingsStore::isWritable() const
{
    const std::lock_guard lock(m_backend->mutex);
    return m_backend->state != Backend::State::Unusable;
}

QString SettingsStore::fileName() const
{
    return m_backend->fileName;
}

// Reads the file, never blocking on it and never reading more than the
// largest store: a pipe, a device or a folder is refused unread.
SettingsStore::Backend::Loaded SettingsStore::Backend::load(const QString &fileName)
{
    Loaded out;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return out; // a first start
        out.state = State::Unusable;
        out.problem = QCoreApplication::translate("SettingsStore", "The settings file \"%1\" cannot be read: %2.")
                          .arg(fileName, errorText(errno));
        return out;
    }
    if (S_ISLNK(st.st_mode) && ::stat(path.constData(), &st) != 0) {
        out.state = State::Unusable;
        out.problem =
            QCoreApplication::translate("SettingsStore", "The settings file \"%1\" is a link that leads nowhere.")
                .arg(fileName);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.state = State::Unusable;
        out.problem = QCoreApplication::translate("SettingsStore", "The settings file \"%1\" is %2, not a file.")
                          .arg(fileName, kindOf(st.st_mode));
        return out;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.state = State::Unusable;
        out.problem = QCoreApplication::translate("SettingsStore", "The settings file \"%1\" cannot be read: %2.")
                          .arg(fileName, errorText(errno));
        return out;
    }
    // The file opened may not be the one looked at: what counts is the open one.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxFileSize) {
        ::close(fd);
        out.state = State::Unusable;
        out.problem = S_ISREG(st.st_mode)
            ? QCoreApplication::translate("SettingsStore", "The settings file \"%1\" is too large to be a store.")
                  .arg(fileName)
            : QCoreApplication::translate("SettingsStore", "The settings file \"%1\" is %2, not a file.")
                  .arg(fileName, kindOf(st.st_mode));
        return out;
    }
    const BoundedRead whole = readBounded(fd, st.st_size, maxFileSize);
    ::close(fd);
    if (!whole.ok()) {
        out.state = State::Unusable;
        out.problem = whole.tooLarge
            ? QCoreApplication::translate("SettingsStore", "The settings file \"%1\" is too large to be a store.")
                  .arg(fileName)
            : QCoreApplication::translate("SettingsStore", "The settings file \"%1\" cannot be read: %2.")
                  .arg(fileName, errorText(whole.error));
        return out;
    }
    const QByteArray &data = whole.data;
    out.stamp = stampOf(st);
    ini::Damage damage;
    out.document = ini::Document::parse(data, &damage);
    if (damage.found()) {
        out.state = State::Damaged;
        out.problem = QCoreApplication::translate(
                          "SettingsStore", "The settings file \"%1\" is damaged: line %2 cannot be read whole (%3).")
                          .arg(fileName)
                          .arg(damage.line)
                          .arg(damage.reason);
    }
    return out;
}

QString SettingsStore::read(QAnyStringView section, QAnyStringView key, const QString &fallback) const
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->refresh();
    const ini::Section *s = m_backend->document.section(keyText(section));
    if (!s)
        return fallback;
    const std::optional<ini::Value> value = s->value(keyText(key));
    return value && value->valid ? value->text : fallback;
}

double SettingsStore::readNumber(QAnyStringView section, QAnyStringView key, double fallback) const
{
    bool ok = false;
    const float value = read(section, key).trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? double(value) : fallback;
}

bool SettingsStore::Backend::apply(ini::Document &document, const Change &change)
{
    switch (change.kind) {
    case Change::Set:
        return document.sectionForWriting(change.section).set(change.key, change.value);
    case Change::Remove: {
        ini::Section *section = document.section(change.section);
        return section && section->remove(change.key);
    }
    case Change::SetList:
        if (change.list.isEmpty())
            return document.removeSection(change.section);
        return document.sectionForWriting(change.section).setNumbered(change.list);
    case Change::ReplaceAll:
        document = change.all;
        return true;
    }
    return false;
}

void SettingsStore::Backend::record(Change change)
{
    failed = false;
    change.serial = ++serial;
    if (apply(document, change)) {
        dirty = true;
        dirtySerial = serial;
    }
    // Only the last change of a key or section counts.
    changes.removeIf([&change](const Change &old) {
        if (change.kind == Change::ReplaceAll)
            return true;
        if (old.kind == Change::ReplaceAll || old.section != change.section)
            return false;
        const auto ofKey = [](const Change &c) { return c.kind == Change::Set || c.kind == Change::Remove; };
        return !ofKey(change) || (ofKey(old) && old.key == change.key);
    });
    changes.append(std::move(change));
}

void SettingsStore::Backend::refresh()
{
    if (state != State::Good)
        return;
    struct stat st{};
    const QByteArray path = QFile::encodeName(fileName);
    const bool exists = ::stat(path.constData(), &st) == 0;
    if (exists ? S_ISREG(st.st_mode) && stampOf(st) == stamp : !stamp.exists)
        return;
    Loaded now = load(fileName);
    if (now.state != State::Good)
        return; // what is wrong with it is found at the save
    bool changed = false;
    for (const Change &change : std::as_const(changes))
        changed = apply(now.document, change) || changed;
    document = std::move(now.document);
    stamp = now.stamp;
    dirty = changed;
    dirtySerial = changed ? serial : 0;
}

void SettingsStore::write(QAnyStringView section, QAnyStringView key, const QString &value)
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->record({Backend::Change::Set, keyText(section), keyText(key), ini::Value::of(value), {}, {}});
}

void SettingsStore::writeNumber(QAnyStringView section, QAnyStringView key, double value)
{
    // Single-precision twips, written as their shortest decimal text ("7785").
    write(section, key, QString::number(float(value), 'g', 9));
}

SettingsStore::Kept SettingsStore::keep(QAnyStringView section, QAnyStringView key) const
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->refresh();
    Kept kept{keyText(section), keyText(key), std::nullopt};
    if (const ini::Section *s = m_backend->document.section(kept.section))
        kept.value = s->value(kept.key);
    return kept;
}

void SettingsStore::restore(const Kept &kept)
{
    const std::lock_guard lock(m_backend->mutex);
    if (kept.value)
        m_backend->record({Backend::Change::Set, kept.section, kept.key, *kept.value, {}, {}});
    else
        m_backend->record({Backend::Change::Remove, kept.section, kept.key, {}, {}, {}});
}

PathList SettingsStore::playlist() const
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->refresh();
    const ini::Section *s = m_backend->document.section(QString(settingskeys::playListFiles));
    if (!s)
        return {};
    const PathList &all = s->numbered();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.utf8At(i).isEmpty())
            return all.first(i);
    }
    // The bytes are shared with the store, not the table: the caller's edits
    // then copy nothing of the store's list (nor the store's of theirs).
    return all.withOwnTable();
}

void SettingsStore::writePlaylist(const PathList &paths)
{
    // The section ends up as if deleted and written afresh; an unchanged list
    // changes nothing, so nothing is written for it.
    const std::lock_guard lock(m_backend->mutex);
    m_backend->record({Backend::Change::SetList, QString(settingskeys::playListFiles), {}, {}, paths, {}});
}

QString SettingsStore::checkAtStart()
{
    Backend &b = *m_backend;
    const std::lock_guard lock(b.mutex);
    if (b.state == Backend::State::Damaged)
        b.setDamagedFileAside();
    if (!b.problem.isEmpty())
        tellOnStderr(b.problem);
    return b.problem;
}

bool SettingsStore::sync()
{
    std::unique_lock lock(m_backend->mutex);
    // A save still running in the background lands first, and one asked for is made here.
    m_backend->awaitBackgroundSave(lock);
    return m_backend->sync();
}

QString SettingsStore::saveError() const
{
    const std::lock_guard lock(m_backend->mutex);
    return m_backend->saveError;
}

void SettingsStore::saveSoon()
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->saveInBackground();
}

bool SettingsStore::Backend::setDamagedFileAside()
{
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(fileName);
    for (int n = 1; n < 100; ++n) {
        const QString aside = fileName + QStringLiteral(".damaged-") + when +
                              (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray to = QFile::encodeName(aside);
        // Never over another file: a name already taken makes the next one.
        int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL && !QFileInfo::exists(aside)) // no RENAME_NOREPLACE here
            rc = ::rename(from.constData(), to.constData());
        if (rc == 0) {
            problem += QCoreApplication::translate("SettingsStore",
                                                   " It was kept as \"%1\"; Ondavia starts from what it could read and "
                                                   "saves its settings anew.")
                           .arg(aside);
            state = State::Good;
            stamp = {};
            // The file is gone: all of the store is a change now.
            changes.clear();
            changes.append({Change::ReplaceAll, {}, {}, {}, {}, document, ++serial});
            dirty = true;
            dirtySerial = serial;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    problem += QCoreApplication::translate("SettingsStore",
                                           " It could not be moved aside (%1), so the settings are not saved.")
                   .arg(errorText(errno));
    return false;
}

bool SettingsStore::Backend::prepareSave()
{
    if (state == State::Unusable)
        return false;
    // The checks of the start, made again: the file may have been replaced
    // (by a pipe, a link to a device, another program's save) meanwhile.
    const Loaded now = [this]() -> Loaded {
        struct stat st{};
        const QByteArray path = QFile::encodeName(fileName);
        if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && stampOf(st) == stamp)
            return {State::Good, {}, stamp, {}}; // as read: nothing to read again
        if (!stamp.exists && ::lstat(path.constData(), &st) != 0 && errno == ENOENT)
            return {State::Good, {}, stamp, {}};
        return load(fileName);
    }();
    if (now.state == State::Unusable) {
        return failSave(now.problem + QCoreApplication::translate("SettingsStore", " The settings are not saved."));
    }
    if (!(now.stamp == stamp)) {
        // Another program changed the file: this run's changes go over its version.
        ini::Document merged = now.document;
        bool changed = false;
        for (const Change &change : std::as_const(changes))
            changed = apply(merged, change) || changed;
        document = std::move(merged);
        stamp = now.stamp;
        dirty = changed;
        dirtySerial = changed ? serial : 0;
        state = now.state;
        problem = now.problem;
    }
    if (state == State::Damaged) {
        const bool aside = setDamagedFileAside();
        if (!aside)
            return failSave(problem);
        tellOnStderr(problem);
    }
    return true;
}

bool SettingsStore::Backend::failSave(const QString &text)
{
    saveError = text;
    tellOnStderr(text);
    return false;
}

bool SettingsStore::Backend::sync()
{
    failed = true; // until it succeeds
    saveError.clear();
    if (!prepareSave())
        return false;
    if (dirty && !writeFile())
        return false;
    changes.clear();
    dirty = false;
    failed = false;
    return true;
}

QString SettingsStore::Backend::saveTarget()
{
    // A link to the store is kept: the file it leads to is replaced.
    QString target = fileName;
    const QFileInfo info(fileName);
    if (info.isSymLink())
        target = info.canonicalFilePath();
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).path())) {
        failSave(QCoreApplication::translate("SettingsStore",
                                             "The settings cannot be saved: the folder of \"%1\" cannot be made.")
                     .arg(fileName));
        return {};
    }
    return target;
}

void SettingsStore::Backend::saveInBackground()
{
    if (!dirty || state == State::Unusable)
        return;
    saveAsked = true; // a burst of changes is one save
    if (!saver.joinable())
        saver = std::thread(&Backend::runSaver, this);
    saverWake.notify_one();
}

void SettingsStore::Backend::awaitBackgroundSave(std::unique_lock<std::mutex> &lock)
{
    saveAsked = false; // what the caller saves itself
    saverIdle.wait(lock, [this] { return !saving; });
}

// The saver: the checks and a copy of the document under the lock (the copy
// shares the document's data), the writing and syncing without it, so the
// window never waits for the disk. Changes made meanwhile stay for the next save.
void SettingsStore::Backend::runSaver()
{
    std::unique_lock lock(mutex);
    for (;;) {
        saverWake.wait(lock, [this] { return stopping || saveAsked; });
        if (stopping)
            return;
        saveAsked = false;
        if (!dirty || !prepareSave() || !dirty)
            continue;
        const Snapshot snapshot{saveTarget(), document, serial};
        if (snapshot.target.isEmpty())
            continue;
        saving = true;
        lock.unlock();
        AtomicFile file(snapshot.target);
        const bool ok = file.open() &&
            snapshot.document.write([&file](QByteArrayView piece) { return file.write(piece); }) && file.commit();
        if (!ok)
            tellOnStderr(QCoreApplication::translate("SettingsStore",
                                                     "The settings are not saved yet (the old file is kept): %1.")
                             .arg(file.errorString()));
        lock.lock();
        if (ok)
            savedInBackground(snapshot);
        saving = false;
        saverIdle.notify_all();
    }
}

void SettingsStore::Backend::savedInBackground(const Snapshot &saved)
{
    changes.removeIf([&saved](const Change &change) { return change.serial <= saved.serial; });
    dirty = dirty && dirtySerial > saved.serial;
    struct stat st = {};
    if (::stat(QFile::encodeName(saved.target).constData(), &st) == 0)
        stamp = stampOf(st);
}

bool SettingsStore::Backend::writeFile()
{
    const QString target = saveTarget();
    if (target.isEmpty())
        return false;
    AtomicFile file(target);
    const bool ok = file.open() && document.write([&file](QByteArrayView piece) { return file.write(piece); }) &&
                    file.commit();
    if (!ok) {
        return failSave(
            QCoreApplication::translate("SettingsStore", "The settings are not saved (the old file is kept): %1.")
                .arg(file.errorString()));
    }
    struct stat st{};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        stamp = stampOf(st);
    return true;
}
