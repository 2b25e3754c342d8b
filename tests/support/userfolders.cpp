/*
 * Redirects the XDG variables for the whole process and puts the saved values back on destruction.
 * It must therefore exist before anything that reads them, as TestWindow ensures by declaring it
 * first.
 */
#include "userfolders.h"

#include <QDir>

UserFolders::UserFolders()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")),
      m_oldState(qgetenv("XDG_STATE_HOME"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
    // The XDG specification wants the runtime folder open to its owner alone.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")).toLocal8Bit());
}

UserFolders::~UserFolders()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    qputenv("XDG_STATE_HOME", m_oldState);
}

QString UserFolders::settingsFile() const
{
    // Folder and file carry the organization and application names that nameApplication() sets.
    return m_dir.filePath(QStringLiteral("config/Ondavia/Ondavia.conf"));
}

QString UserFolders::positionsFile() const
{
    return m_dir.filePath(QStringLiteral("state/Ondavia/positions"));
}
