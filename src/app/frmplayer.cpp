/*
 * Builds the main window, connects its parts, and takes it through its start and exit. The
 * constructor creates the controls, menus and layout, then the compose steps create helpers that
 * share one engine, one playlist and one settings store and talk mostly through signals. Load()
 * comes next: it takes the instance lock, restores the settings, opens what the arguments name or
 * the saved playlist, and shows the window. Closing leads to Unload(), which saves the session,
 * hides the window, halts playback and writes the store.
 */
#include "app/frmplayer.h"

#include "app/commandline.h"
#include "common/playingcaption.h"
#include "app/subtitleloader.h"
#include "common/twips.h"
#include "engine/mediaengine.h"
#include "mpris/mprisservice.h"
#include "playback/mutecontrol.h"
#include "playback/playmodes.h"
#include "playback/transport.h"
#include "playback/volumecontrol.h"
#include "playlisteditor/filedialogs.h"
#include "playlist/filetitle.h"
#include "playlist/listselection.h"
#include "playlist/playlistio.h"
#include "playlisteditor/playlisteditor.h"
#include "screensaver/screensaverinhibitor.h"
#include "storage/settingskeys.h"
#include "ui/frmabout.h"
#include "ui/labelmenubar.h"
#include "ui/menulabel.h"
#include "ui/picturebutton.h"
#include "ui/playbackkeys.h"
#include "ui/playlistview.h"
#include "ui/volumeinput.h"
#include "ui/windowkeys.h"
#include "views/video/mediacontrol.h"
#include "views/video/positionstrip.h"
#include "views/video/trackmenu.h"
#include "views/alwaysontop.h"
#include "views/compactview.h"
#include "views/windowcaption.h"
#include "views/windowgeometry.h"
#include "views/windowplacement.h"
#include "views/zoom.h"

#include <QCloseEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace sk = settingskeys;

namespace {

QString muteIcon(bool muted)
{
    return muted ? QStringLiteral(":/icons/mute-on.svg") : QStringLiteral(":/icons/mute-off.svg");
}

ControlLayout::Controls layoutControls(const PlayerControls &c)
{
    // The values are matched to the fields of ControlLayout::Controls by position, so a control
    // added or moved there must change place here as well.
    return {c.PicBackGround, c.MediaPlayer1, c.cmdPrev, c.cmdPlay, c.cmdPause, c.cmdStop, c.cmdNext,
            c.cmdopen, c.cmdMute, c.List1, c.cmdAdd, c.cmdRemove, c.lblList};
}

} // namespace

// The layout is built from m_controls and m_menus, so the class must declare both before it:
// members are built in the order of their declaration, not in the order of this list.
frmPlayer::frmPlayer(MediaEngine &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_controls(*this, engine), m_menus(*this),
      m_layout(*this, layoutControls(m_controls), *m_menus.itmCompact)
{
    setObjectName(QStringLiteral("frmPlayer"));
    m_caption = new WindowCaption(*this, this);
    m_placement = new WindowPlacement(*this, this);
    connect(m_placement, &WindowPlacement::outerGeometryChanged, this, &frmPlayer::arrangeControls);
    setWindowIcon(QIcon(QStringLiteral(":/icons/ondavia.svg")));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, PlayerControls::lightBlue);
    setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    // A twip is 1/1440 inch, so at 96 dots per inch this comes to 511 by 330 pixels. It is a first
    // size only: Load() puts the stored geometry in its place before the window is shown.
    resize(twips::toPixelsX(7665, *this), twips::toPixelsY(4950, *this));

    // Must come before the compose steps: setting a model gives the view a new selection model,
    // and Transport and CompactView are handed that object by reference. Another setModel() later
    // would leave them with the old one.
    m_controls.List1->setModel(&m_playlist);
    // The order of these steps matters. Playback creates the transport and the volume control, and
    // editing creates the editor; the views connect to the transport and the editor, and the last
    // step connects to the volume control.
    composePlayback();
    composePlaylistEditing();
    composeViews();
    composeKeysAndHelp();
    composeVolume();
    connect(m_menus.itmExit, &QAction::triggered, this, &QWidget::close);
}

void frmPlayer::composePlayback()
{
    m_mute = new MuteControl(m_engine, m_store, this);
    connect(m_mute, &MuteControl::muteShown, this,
            [this](bool muted) {
                m_controls.cmdMute->setPicture(muteIcon(muted));
                m_controls.cmdMute->setChecked(muted);
            });
    // clicked comes from the user's click and not from setChecked(), so showing the state in the
    // handler above does not toggle the sound again.
    connect(m_controls.cmdMute, &QPushButton::clicked, m_mute, &MuteControl::toggle);

    m_volume = new VolumeControl(m_engine, m_store, this);
    m_playModes = new PlayModes(m_menus.itmRepCurFile, m_menus.itmRepPlayList, m_menus.itmShuffle, m_store, this);

    // Takes the play modes and the mute control by reference, so both have to exist by now.
    m_transport = new Transport(m_engine, m_playlist, *m_controls.List1->selectionModel(), *m_playModes, *m_mute,
                                this);
    connect(m_transport, &Transport::opened, m_caption, &WindowCaption::showPlaying);
    connect(m_transport, &Transport::stopped, m_caption, &WindowCaption::showIdle);
    // A file that failed to open is not playing, whatever opened it. Queued: the
    // opener names the file after an engine that fails at once has said so, and
    // when Next has already stepped on to another file, that one's name stays.
    connect(&m_engine, &MediaEngine::openFailed, m_caption, [this] {
        if (m_engine.fileName().isEmpty())
            m_caption->showIdle();
    }, Qt::QueuedConnection);
    m_transport->bind(m_controls.cmdPlay, m_menus.itmplay, &Transport::play);
    m_transport->bind(m_controls.cmdPause, m_menus.itmPause, &Transport::pause);
    m_transport->bind(m_controls.cmdStop, m_menus.itmStop, &Transport::stop);
    m_transport->bind(m_controls.cmdNext, m_menus.itmPlNext, &Transport::playNext);
    m_transport->bind(m_controls.cmdPrev, m_menus.itmPlPrev, &Transport::playPrevious);
    connect(m_controls.List1, &PlaylistView::doubleClicked, m_transport, &Transport::openSelected);
    connect(m_controls.List1, &PlaylistView::enterPressed, m_transport, &Transport::openSelected);

    // The actions are matched by position, so their order must follow the struct they fill. The
    // function at the end sends file requests through openFiles(), which uses the same editor
    // method as a start with several files.
    new MprisService(m_engine, *m_playModes, *m_transport, *m_volume,
                     {m_menus.itmplay, m_menus.itmPause, m_menus.itmStop, m_menus.itmPlNext, m_menus.itmPlPrev,
                      m_menus.itmRepCurFile, m_menus.itmRepPlayList, m_menus.itmShuffle,
                      [this](const QStringList &paths) { return openFiles(paths); }},
                     *this, this);
    new ScreenSaverInhibitor(m_engine, this);
}

void frmPlayer::composePlaylistEditing()
{
    m_editor = new PlaylistEditor(m_engine, m_playlist, *m_controls.List1, *this, this);
    connect(m_editor, &PlaylistEditor::fileOpened, m_caption, &WindowCaption::showOpenedFile);
    connect(m_controls.cmdopen, &QAbstractButton::clicked, m_editor, &PlaylistEditor::openFile);
    connect(m_menus.itmOpen, &QAction::triggered, m_editor, &PlaylistEditor::openFile);
    connect(m_controls.cmdAdd, &QAbstractButton::clicked, m_editor, &PlaylistEditor::addFile);
    connect(m_menus.itmAdd, &QAction::triggered, m_editor, &PlaylistEditor::addFileFromMenu);
    connect(m_controls.cmdRemove, &QAbstractButton::clicked, m_editor, &PlaylistEditor::remove);
    // The key presses the button instead of calling remove() directly, so it does nothing while
    // the button is disabled, just like a mouse click.
    connect(m_controls.List1, &PlaylistView::deletePressed, m_controls.cmdRemove, &QAbstractButton::click);
    connect(m_menus.itmLoadList, &QAction::triggered, m_editor, &PlaylistEditor::loadList);
    connect(m_menus.itmSaveList, &QAction::triggered, m_editor, &PlaylistEditor::saveList);
    connect(m_controls.List1, &PlaylistView::filesDropped, m_editor, &PlaylistEditor::drop);
    connect(m_controls.List1, &PlaylistView::namesRefused, m_editor, &PlaylistEditor::tellRefusedNames);
}

// Needs m_transport and m_editor from the two steps before: a connection to a pointer not yet set
// would fail.
void frmPlayer::composeViews()
{
    m_onTop = new AlwaysOnTop(*this, m_menus.itmOnTop, m_store, this);

    m_compactView = new CompactView(*this, *m_placement, m_layout, *m_menus.itmCompact, *m_menus.mnuList,
                                    *m_menus.itmFiles, m_playlist, *m_controls.List1->selectionModel(), this);
    connect(m_controls.lblList, &MenuLabel::mouseDown, m_compactView, &CompactView::popUpList);
    connect(m_compactView, &CompactView::fileChosen, m_transport, &Transport::openSelected);
    // The compact view hears of each way the editor changes the list: files opened, files added,
    // and a playlist loaded from the menu.
    connect(m_editor, &PlaylistEditor::openAppended, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::addFinished, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::playlistReplacedFromMenu, m_compactView, &CompactView::playlistReplaced);

    m_zoom = new Zoom(m_engine,
                      {m_menus.itmHalfSize, m_menus.itmNormalSize, m_menus.itmDoubleSize, m_menus.itmFittoSize,
                       m_menus.itmFullscr},
                      m_layout, this);

    auto *subtitles = new SubtitleLoader(m_engine, *this, this);
    connect(m_controls.MediaPlayer1->trackMenu(), &TrackMenu::loadSubtitlesChosen, subtitles,
            &SubtitleLoader::load);
}

void frmPlayer::composeKeysAndHelp()
{
    m_labelMenus = new LabelMenuBar(*this, *m_controls.MediaPlayer1, {m_controls.lblFile, m_menus.mnuFile},
                                    {m_controls.lblView, m_menus.mnuView}, {m_controls.lblPlay, m_menus.mnuPlay},
                                    {m_controls.lblHelp, m_menus.mnuHelp}, {m_controls.lblList, m_menus.mnuList}, this);
    new WindowKeys(*this, m_engine,
                   {m_menus.itmAbout, m_menus.itmAdd, m_menus.itmLoadList, m_menus.itmOpen, m_menus.itmSaveList,
                    m_controls.lblList, m_controls.lblFile, m_controls.lblView, m_controls.lblPlay,
                    m_controls.lblHelp},
                   this);
    new PlaybackKeys(*this, m_engine, *m_menus.itmplay, *m_menus.itmPause, this);
    connect(m_menus.itmAbout, &QAction::triggered, this,
            [this] { frmAbout::showAbout(*this, &AlwaysOnTop::SetTopMost); });
}

void frmPlayer::composeVolume()
{
    auto *input = new VolumeInput(*this, *m_controls.List1, *m_controls.MediaPlayer1, *m_controls.cmdMute, this);
    connect(input, &VolumeInput::stepped, m_volume, &VolumeControl::step);
    connect(m_volume, &VolumeControl::levelShown, this, [this](int percent, bool muted) {
        // Two whole sentences rather than one with a part glued on, so that each can be translated
        // as it reads. arg() replaces only the %1 and leaves the lone percent sign: 40 while muted
        // gives "Volume 40 % (muted)".
        const QString level = muted ? tr("Volume %1 % (muted)") : tr("Volume %1 %");
        m_controls.MediaPlayer1->strip()->flashTimeText(level.arg(percent));
    });
}

frmPlayer::~frmPlayer() = default;

bool frmPlayer::CheckSoftware()
{
    // False means that the lock was not obtained; Load() then returns before it touches the
    // settings or the playlist, and the window is never shown.
    return m_instance.acquire();
}

bool frmPlayer::Load(const QStringList &arguments)
{
    if (!CheckSoftware())
        return false;
    m_editor->setFileFilter(openDialogFilter());
    // A damaged settings file is moved aside now; the user hears of it once.
    const QString storeProblem = m_store.checkAtStart();

    // Mute, volume and play mode are restored before any file is opened below, so that playback
    // begins with them.
    getMuteFromReg();
    m_volume->getVolumeFromReg();
    getPlayModeFromReg();

    bool startCompact = false;
    const commandline::StartFiles start = commandline::startFiles(arguments);
    commandline::tellLeftOut(start);
    // Also the case when every argument was left out: the reasons are on standard error by now,
    // and the saved playlist is loaded. Otherwise several paths go to the editor together, a
    // single .odv is loaded as the list, and any other single path is played.
    if (start.paths.isEmpty())
        startCompact = startWithSavedPlaylist(); // also a command line of nothing but quotes
    else if (start.paths.size() > 1)
        startWithMediaFiles(start.paths);
    else if (isPlaylistPath(start.paths.first(), PlaylistTest::CaseInsensitive))
        m_editor->loadAtStart(start.paths.first());
    else
        startWithMediaFile(start.paths.first(), start.caption);

    // The full view's geometry first: the compact view keeps it to return to.
    applySavedGeometry(false);
    if (startCompact) {
        // saveSettings() reads this check mark to learn which view is on, so it is set along with
        // the switch. The compact size follows only after compact(); set before, it would be kept
        // as the size the full view returns to.
        m_menus.itmCompact->setChecked(true);
        compact(false);
        applySavedGeometry(true);
    }
    // Shown only now, with view and geometry settled, so the window does not jump or change size
    // before the user's eyes. The message about the store waits for this too, as its box belongs
    // to this window.
    show();
    m_controls.List1->setFocus(Qt::ActiveWindowFocusReason);
    if (!storeProblem.isEmpty())
        tellStoreProblem(storeProblem);
    return true;
}

void frmPlayer::tellStoreProblem(const QString &text)
{
    // Not modal: the player is usable at once, and nothing waits on the box.
    auto *box = new QMessageBox(QMessageBox::Warning, appTitle, text, QMessageBox::Ok, this);
    // Nothing keeps a pointer to the box. Without this, a closed box would stay in memory as long
    // as the window, its parent.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void frmPlayer::startWithMediaFile(const QString &path, const QString &commandLine)
{
    m_playlist.append(path);
    m_engine.openFile(path);
    // Set after openFile(). If the engine fails at once, the queued openFailed handler runs later
    // still and replaces this name with the idle caption.
    m_caption->showCommandLine(commandLine);
    selectFirstEntry();
}

void frmPlayer::startWithMediaFiles(const QStringList &paths)
{
    // The files are listed, playlists' entries where they stand, and the first plays.
    m_editor->openFiles(paths);
}

QString frmPlayer::openFiles(const QStringList &paths)
{
    // The editor's answer is passed on unchanged, for the MPRIS service that calls this through
    // the function it was given.
    return m_editor->openFiles(paths);
}

// Lists the saved entries and selects the first, but plays nothing. The result says whether the
// last exit was in the compact view; Load() switches later, once the full view has its geometry. A
// start with files does not ask this and opens in the full view.
bool frmPlayer::startWithSavedPlaylist()
{
    m_playlist.append(m_store.playlist());
    arrangeControls();
    selectFirstEntry();
    return m_store.read(sk::view, sk::compact, sk::compactOff) == sk::compactOn;
}

void frmPlayer::selectFirstEntry()
{
    // An empty list has no row 0 to select.
    if (!m_playlist.isEmpty())
        listselection::select(*m_controls.List1->selectionModel(), 0);
}

int frmPlayer::selectedIndex() const
{
    return listselection::selected(*m_controls.List1->selectionModel());
}

void frmPlayer::applySavedGeometry(bool compactView)
{
    // Each view has its own stored width and height, with its own defaults for values that are
    // absent.
    const double width = m_store.readNumber(sk::size, compactView ? sk::compactWidth : sk::width,
                                            compactView ? sk::defaultCompactWidth : sk::defaultWidth);
    const double height = m_store.readNumber(sk::size, compactView ? sk::compactHeight : sk::height,
                                             compactView ? sk::defaultCompactHeight : sk::defaultHeight);
    // The position is shared by both views, so the compact window opens at the corner where the
    // full one was placed.
    const double top = m_store.readNumber(sk::size, sk::top, sk::defaultTop);
    const double left = m_store.readNumber(sk::size, sk::left, sk::defaultLeft);
    // A damaged store's size larger than all screens together would make a
    // window no screen shows and no memory can draw: it gets their size; one
    // too small to show the controls, or no window at all, gets the least
    // that shows them.
    const QRect desktop = screen()->availableVirtualGeometry();
    // The upper limit comes first and the layout's minimum last, so the minimum wins if the two
    // conflict. On a desktop 3840 pixels wide, a stored width of 50000 pixels becomes 3840, and
    // one of 10 becomes the layout's minimum width.
    const QSize size(std::min(twips::toPixelsX(width, *this), desktop.width()),
                     std::min(twips::toPixelsY(height, *this), desktop.height()));
    m_placement->setOuterGeometry(QRect(twips::toPixels(left, top, *this), size.expandedTo(m_layout.minimumSize())));
    arrangeControls();
}

void frmPlayer::getMuteFromReg()
{
    m_mute->getMuteFromReg();
}

void frmPlayer::getPlayModeFromReg()
{
    // Restores more than the play mode: the always-on-top setting is read here as well.
    m_playModes->restore();
    m_onTop->restore();
}

void frmPlayer::closeEvent(QCloseEvent *event)
{
    // The Exit menu item gets here too, since it calls close(). The event is accepted whatever the
    // saving did, so a failed save does not keep the window open.
    Unload();
    event->accept();
}

void frmPlayer::Unload()
{
    // A second close event must not save again: the window is hidden by then, and its geometry
    // could replace the good one already stored.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A minimised window's geometry is unreliable: the stored one stays, and
    // everything else of the session is saved as at any exit.
    saveSettings(isMinimized() ? Geometry::Keep : Geometry::Save); // while the window is still mapped
    // The window goes at once; the store is written once it has gone.
    hide();
    // Halted only after the window has gone, and the store is written last, so a slow disk delays
    // neither the hiding nor the silence.
    m_transport->halt();
    m_store.sync();
}

void frmPlayer::saveSettings(Geometry geometry)
{
    m_store.writePlaylist(m_playlist.pathList());
    // The check mark decides both the view stored for the next start and the pair of size keys
    // that saveGeometry() writes.
    const bool compactView = m_menus.itmCompact->isChecked();
    m_store.write(sk::view, sk::compact, compactView ? sk::compactOn : sk::compactOff);
    if (geometry == Geometry::Save)
        saveGeometry(compactView);
}

void frmPlayer::saveGeometry(bool compactView)
{
    // A full-screen window is stored as it was before.
    const QRect outer = isFullScreen() ? m_placement->normalOuterGeometry() : windowgeometry::outerGeometry(*this);
    // Only the current view's size is written; the other view's stored size stays as it was. Twips
    // make the value independent of the screen's resolution: at 96 dots per inch, 511 pixels are
    // stored as 7665 and read back as 511.
    m_store.writeNumber(sk::size, compactView ? sk::compactWidth : sk::width, twips::fromPixelsX(outer.width(), *this));
    m_store.writeNumber(sk::size, compactView ? sk::compactHeight : sk::height,
                        twips::fromPixelsY(outer.height(), *this));
    // These are the outer window's coordinates, frame included, to match setOuterGeometry() at the
    // next start. Storing the inner position would shift the window by its frame on each run.
    m_store.writeNumber(sk::size, sk::top, twips::fromPixelsY(outer.y(), *this));
    m_store.writeNumber(sk::size, sk::left, twips::fromPixelsX(outer.x(), *this));
}

void frmPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void frmPlayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Maximising, full screen and the way back change the state, and the controls are arranged for
    // it here without relying on a resize event to follow.
    if (event->type() == QEvent::WindowStateChange)
        arrangeControls();
}

void frmPlayer::arrangeControls()
{
    // Resizes, state changes, the placement's signal and the start all come through here, so the
    // layout is worked out in one place.
    m_layout.arrangeControls();
}

void frmPlayer::compact(bool adding)
{
    // The flag is handed on as it is; the start passes false, as it is not adding files.
    m_compactView->compact(adding);
}
