#pragma once

#include "app/playercontrols.h"
#include "app/playermenus.h"
#include "app/singleinstance.h"
#include "playlist/playlistmodel.h"
#include "storage/settingsstore.h"
#include "views/controllayout.h"

#include <QWidget>

#include <memory>
#include <optional>

class AlwaysOnTop;
class CompactView;
class LabelMenuBar;
class MediaEngine;
class MuteControl;
class PlayModes;
class PlaylistEditor;
class Transport;
class Zoom;

// The main window: the composition root. It builds the controls and menus,
// owns the playlist and hands each subsystem what it needs; its start (Load)
// and end (Unload) restore and save what the settings store keeps.
class frmPlayer final : public QWidget
{
    Q_OBJECT

public:
    explicit frmPlayer(MediaEngine &engine, QWidget *parent = nullptr);
    ~frmPlayer() override;

    // The start, with the program's arguments (the program name left out).
    // Returns false, showing nothing, when another instance runs.
    bool Load(const QStringList &arguments);

    // The public interface of the window.
    void getPlayModeFromReg();
    void compact(bool adding);
    bool CheckSoftware();

    PlaylistModel &playlist() { return m_playlist; }
    const PlayerControls &controls() const { return m_controls; }
    const PlayerMenus &menus() const { return m_menus; }
    // The selected entry, -1 when none.
    int selectedIndex() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Each subsystem, built and connected to the controls and menus it serves.
    void composePlayback();
    void composePlaylistEditing();
    void composeViews();
    void composeKeysAndHelp();

    void startWithMediaFile(const QString &path, const QString &commandLine);
    void startWithSavedPlaylist();
    void applySavedGeometry();
    void selectFirstEntry();

    void Unload();
    // Puts this run's settings into the store (written by Unload once the window is gone).
    void saveSettings();
    void tellStoreProblem(const QString &text);
    void getMuteFromReg();
    void arrangeControls();

    // The outer size and position the start applies, kept until the window
    // manager has framed the window, so the frame is not added to the size.
    // Declared first: event() reads it while the controls are being created.
    struct OuterGeometry
    {
        double width, height, left, top;
    };
    std::optional<OuterGeometry> m_startGeometry;

    MediaEngine &m_engine;
    SettingsStore m_store;
    SingleInstance m_instance;
    PlaylistModel m_playlist;
    PlayerControls m_controls;
    PlayerMenus m_menus;
    ControlLayout m_layout;
    MuteControl *m_mute;
    PlayModes *m_playModes;
    AlwaysOnTop *m_onTop;
    Transport *m_transport;
    LabelMenuBar *m_labelMenus;
    PlaylistEditor *m_editor;
    CompactView *m_compactView;
    Zoom *m_zoom;

    bool m_unloaded = false;
};
