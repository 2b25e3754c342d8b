#pragma once

// What the benchmarks that run the real program share: its folders (a store
// and a lock of its own), its environment, starting it, their options, and
// the media they make with ffmpeg.

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

// The value after "--name" among the arguments, or the fallback.
inline QString optionValue(const QStringList &args, QLatin1StringView name, const QString &fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

// A temporary home for the program: config/ (its store), runtime/ (its lock),
// state/ (the places it keeps to continue files from).
class ProgramFolders final
{
public:
    ProgramFolders()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("config/Ondavia"));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString storeFile() const { return m_dir.filePath(QStringLiteral("config/Ondavia/Ondavia.conf")); }
    QString log() const { return m_dir.filePath(QStringLiteral("programs.log")); }
    void keep() { m_dir.setAutoRemove(false); }
    // The program's environment: these folders, X, and no session bus (so it
    // takes no media-player name on the desktop's).
    QList<QByteArray> environment() const
    {
        return {"XDG_CONFIG_HOME=" + QFile::encodeName(filePath(QStringLiteral("config"))),
                "XDG_RUNTIME_DIR=" + QFile::encodeName(filePath(QStringLiteral("runtime"))),
                "XDG_STATE_HOME=" + QFile::encodeName(filePath(QStringLiteral("state"))), "QT_QPA_PLATFORM=xcb",
                "DBUS_SESSION_BUS_ADDRESS="};
    }

private:
    QTemporaryDir m_dir;
};

// Starts argv[0] (looked up in PATH) with this process's environment and
// the extra variables in place of its own; stdout and stderr go to the log.
// The process id, or -1.
inline pid_t startProcess(const QStringList &argv, const QList<QByteArray> &extraEnv, const QString &log)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArrayView v(*e);
        bool replaced = false;
        for (const QByteArray &x : extraEnv)
            replaced = replaced || v.startsWith(x.left(x.indexOf('=') + 1));
        if (!replaced)
            env.append(QByteArray(*e));
    }
    env += extraEnv;
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QList<QByteArray> args;
    for (const QString &a : argv)
        args.append(QFile::encodeName(a));
    std::vector<char *> argp;
    for (QByteArray &a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logName = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&actions, 1, logName.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, logName.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Makes a media file with ffmpeg from a lavfi source and these encoding
// options (arguments, then the file); ffmpeg's messages go to the log.
// False when it could not.
inline bool makeWithFfmpeg(const QString &path, const QStringList &arguments, const QString &log)
{
    const QStringList command = QStringList{QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                            QStringLiteral("error"), QStringLiteral("-y")} +
        arguments + QStringList{path};
    const pid_t pid = startProcess(command, {}, log);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        QFileInfo(path).size() > 0;
}
