#pragma once

#include <QTemporaryDir>

// Points the settings store (XDG_CONFIG_HOME), the single-instance lock
// (XDG_RUNTIME_DIR) and the kept positions (XDG_STATE_HOME) at a fresh
// temporary folder for as long as it lives.
class UserFolders final
{
public:
    UserFolders();
    ~UserFolders();
    UserFolders(const UserFolders &) = delete;
    UserFolders &operator=(const UserFolders &) = delete;

    QString path() const { return m_dir.path(); }
    QString settingsFile() const;
    QString positionsFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldRuntime;
    QByteArray m_oldState;
};
