#pragma once

#include "app/playercontrols.h"
#include "app/playermenus.h"
#include "instance/singleinstance.h"
#include "playlist/playlistmodel.h"
#include "storage/settingsstore.h"
#include "window/controllayout.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>


class AlwaysOnTop;
class HardwareDecoding;
class CompactView;
class LabelMenuBar;
class QMessageBox;
class MediaEngine;
class MprisService;
class MuteControl;
class PlayModes;
class PlaybackKeys;
class PlaylistEditor;
class PresentationState;
class Transport;
class VolumeControl;
class WindowCaption;
class WindowKeys;
class WindowPlacement;
class Zoom;

// The main window: the composition root. It builds the controls and menus,
// owns the playlist and hands each subsystem what it needs; its start
// and its end (saveSession) restore and save what the settings store keeps.
class PlayerWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerWindow(MediaEngine &engine, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // The start, with the program's file arguments (its name and options
    // left out; see commandline::startFiles). Returns false, showing nothing,
    // when another instance runs.
    bool start(const QStringList &arguments);

    // Closes the window for a termination signal: what is kept is saved, and
    // a save that fails is told on stderr only, as nobody may be there to answer.
    void closeForTermination();

    // Files from outside the window (another start handing its files over,
    // the media controls' OpenUri), opened as Open file does: see
    // PlaylistEditor::openFiles. Returns "" or what could not be opened.
    QString openFiles(const QStringList &paths);

    // The public interface of the window.
    void restorePlayMode();
    void compact(bool adding);
    bool takeInstanceLock();

    PlaylistModel &playlist() { return m_playlist; }
    const PlayerControls &controls() const { return m_controls; }
    const PlayerMenus &menus() const { return m_menus; }
    PresentationState &presentation() { return *m_presentation; }
    // The selected entry, -1 when none.
    int selectedIndex() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Each subsystem, built and connected to the controls and menus it serves.
    void composePlayback();
    void composePlaylistEditing();
    void composeViews();
    void composeKeysAndHelp();
    void composeVolume();

    void startWithMediaFile(const QString &path, const QString &commandLine);
    void startWithMediaFiles(const QStringList &paths);
    // Whether the saved view to start in is the compact one.
    bool startWithSavedPlaylist();
    // The stored outer geometry of the full or the compact view.
    void applySavedGeometry(bool compactView);
    void selectFirstEntry();

    void saveSession();
    // The exit's save; a failure is told with Retry and Quit anyway while the window is up.
    void syncStore();
    // The list changed: saved soon after the last change, as the session is.
    void listChanged();
    // The list, the window's place or its view changed: the session is saved soon after the last change.
    void sessionChanged();
    void saveSessionSoon();
    // The session manager asks for the session to be saved (a logout).
    void commitData();
    // The window's geometry is saved, left as stored, or put back as it was
    // stored at the start (a minimised window cannot tell its own).
    enum class Geometry { Save, Keep, AsAtStart };
    void saveSettings(Geometry geometry);
    void saveGeometry(bool compactView);
    void keepStartGeometry();
    void tellStoreProblem(const QString &text);
    void restoreMute();
    void arrangeControls();
    // A file did not play: the strip says so for a while, and so does stderr.
    void tellPlayFailure(const QString &path, const QString &reason);
    // The media controls' Raise: the window, minimised or not, to the front.
    void raiseWindow();

    MediaEngine &m_engine;
    SettingsStore m_store;
    SingleInstance m_instance;
    PlaylistModel m_playlist;
    PlayerControls m_controls;
    PlayerMenus m_menus;
    // Children of the window; the layout reads the presentation's view.
    WindowPlacement *m_placement;
    PresentationState *m_presentation;
    ControlLayout m_layout;
    // Children of the window, made by the compose steps.
    WindowCaption *m_caption = nullptr;
    MuteControl *m_mute = nullptr;
    VolumeControl *m_volume = nullptr;
    HardwareDecoding *m_hardwareDecoding = nullptr;
    PlayModes *m_playModes = nullptr;
    AlwaysOnTop *m_onTop = nullptr;
    Transport *m_transport = nullptr;
    LabelMenuBar *m_labelMenus = nullptr;
    PlaylistEditor *m_editor = nullptr;
    CompactView *m_compactView = nullptr;
    Zoom *m_zoom = nullptr;
    WindowKeys *m_windowKeys = nullptr;
    MprisService *m_mpris = nullptr;
    PlaybackKeys *m_playbackKeys = nullptr;

    bool m_sessionSaved = false;
    QTimer m_sessionSave; // from the last change of the session to its save
    QList<SettingsStore::Kept> m_startGeometry;
    // A start whose playlist argument could not be read leaves the stored
    // list as it was, until the list is changed.
    bool m_keepStoredList = false;
    bool m_listChangedSinceSave = false;
    bool m_askOnSaveFailure = true;
    QPointer<QMessageBox> m_saveFailure; // the exit's message, while it is up
};
