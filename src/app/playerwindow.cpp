#include "app/playerwindow.h"

#include "instance/commandline.h"
#include "common/playingcaption.h"
#include "app/playbackcommands.h"
#include "app/subtitleloader.h"
#include "app/urlopener.h"
#include "common/webaddress.h"
#include "common/twips.h"
#include "engine/mediaengine.h"
#include "mpris/mprisservice.h"
#include "playback/hardwaredecoding.h"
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
#include "widgets/aboutbox.h"
#include "widgets/labelmenubar.h"
#include "widgets/menulabel.h"
#include "widgets/picturebutton.h"
#include "input/keyrouter.h"
#include "input/playbackkeys.h"
#include "widgets/playlistview.h"
#include "input/volumeinput.h"
#include "input/windowkeys.h"
#include "video/videoarea.h"
#include "video/positionstrip.h"
#include "video/trackmenu.h"
#include "window/alwaysontop.h"
#include "window/compactview.h"
#include "window/presentationstate.h"
#include "window/windowcaption.h"
#include "window/windowgeometry.h"
#include "window/windowplacement.h"
#include "window/zoom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace sk = settingskeys;

namespace {

QString muteIcon(bool muted)
{
    return muted ? QStringLiteral(":/icons/mute-on.svg") : QStringLiteral(":/icons/mute-off.svg");
}

ControlLayout::Controls layoutControls(const PlayerControls &c)
{
    return {c.backdrop, c.videoArea, c.previousButton, c.playButton, c.pauseButton, c.stopButton, c.nextButton,
            c.openButton, c.muteButton, c.playlistView, c.addButton, c.removeButton, c.listLabel};
}

} // namespace

namespace {

// The session is saved this long after its last change: a burst of edits,
// or a window dragged across the screen, is one save.
constexpr int sessionSaveDelayMs = 500;

} // namespace

PlayerWindow::PlayerWindow(MediaEngine &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_controls(*this, engine), m_menus(*this),
      m_placement(new WindowPlacement(*this, this)),
      m_presentation(new PresentationState(*this, *m_placement, engine, this)),
      m_layout(*this, layoutControls(m_controls), *m_presentation)
{
    setObjectName(QStringLiteral("PlayerWindow"));
    m_caption = new WindowCaption(*this, this);
    connect(m_placement, &WindowPlacement::outerGeometryChanged, this, &PlayerWindow::arrangeControls);
    setWindowIcon(QIcon(QStringLiteral(":/icons/ondavia.svg")));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, PlayerControls::lightBlue);
    setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    resize(twips::toPixelsX(7665, *this), twips::toPixelsY(4950, *this));

    m_controls.playlistView->setModel(&m_playlist);
    composePlayback();
    composePlaylistEditing();
    composeViews();
    composeKeysAndHelp();
    composeVolume();
    connect(m_menus.exitAction, &QAction::triggered, this, &QWidget::close);

    // The list, the window's place and its view reach the disk soon after
    // they change, not only at the exit: a crash or a display that goes away
    // keeps them, and an exit has nothing left to write (the store holds the
    // whole list, so a write of a long one takes a while).
    m_sessionSave.setSingleShot(true);
    m_sessionSave.setInterval(sessionSaveDelayMs);
    connect(&m_sessionSave, &QTimer::timeout, this, &PlayerWindow::saveSessionSoon);
    connect(m_placement, &WindowPlacement::outerGeometryChanged, this, &PlayerWindow::sessionChanged);
    connect(m_presentation, &PresentationState::compactChanged, this, &PlayerWindow::sessionChanged);
    for (const auto changed : {&PlaylistModel::rowsInserted, &PlaylistModel::rowsRemoved})
        connect(&m_playlist, changed, this, &PlayerWindow::listChanged);
    connect(&m_playlist, &PlaylistModel::rowsMoved, this, &PlayerWindow::listChanged);
    connect(&m_playlist, &PlaylistModel::modelReset, this, &PlayerWindow::listChanged);
    connect(&m_playlist, &PlaylistModel::dataChanged, this, &PlayerWindow::listChanged);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &PlayerWindow::commitData);
}

void PlayerWindow::composePlayback()
{
    m_mute = new MuteControl(m_engine, m_store, this);
    connect(m_mute, &MuteControl::muteShown, this,
            [this](bool muted) {
                m_controls.muteButton->setPicture(muteIcon(muted));
                m_controls.muteButton->setChecked(muted);
            });
    connect(m_controls.muteButton, &QPushButton::clicked, m_mute, &MuteControl::toggle);

    m_volume = new VolumeControl(m_engine, m_store, this);
    m_hardwareDecoding = new HardwareDecoding(m_engine, m_store, this);
    // A stream's entries take the title it gives.
    connect(&m_engine, &MediaEngine::tagsChanged, this, [this] {
        const QString path = m_engine.fileName();
        if (webaddress::isWebAddress(path) && !m_engine.tags().title.isEmpty())
            m_playlist.setStreamTitle(path, m_engine.tags().title);
    });
    m_playModes = new PlayModes(m_menus.repeatFileAction, m_menus.repeatPlaylistAction, m_menus.shuffleAction, m_store, this);

    m_transport = new Transport(m_engine, m_playlist, *m_controls.playlistView->selectionModel(), *m_playModes, *m_mute,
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
    connect(&m_engine, &MediaEngine::openFailed, this, &PlayerWindow::tellPlayFailure);
    // Each operation runs from its button and from its Play menu item.
    const std::tuple<QAbstractButton *, QAction *, void (Transport::*)()> operations[] = {
        {m_controls.playButton, m_menus.playAction, &Transport::play},
        {m_controls.pauseButton, m_menus.pauseAction, &Transport::pause},
        {m_controls.stopButton, m_menus.stopAction, &Transport::stop},
        {m_controls.nextButton, m_menus.nextAction, &Transport::playNext},
        {m_controls.previousButton, m_menus.previousAction, &Transport::playPrevious}};
    for (const auto &[button, item, operation] : operations) {
        connect(button, &QAbstractButton::clicked, m_transport, operation);
        connect(item, &QAction::triggered, m_transport, operation);
    }
    connect(m_controls.playlistView, &PlaylistView::doubleClicked, m_transport, &Transport::openSelected);
    connect(m_controls.playlistView, &PlaylistView::enterPressed, m_transport, &Transport::openSelected);
    connect(m_controls.playlistView, &UniformListView::rowActionTriggered, m_transport, &Transport::openSelected);

    m_mpris = new MprisService(m_engine, *m_playModes, *m_transport, *m_volume,
                               {m_menus.playAction, m_menus.pauseAction, m_menus.stopAction, m_menus.nextAction,
                                m_menus.previousAction, [this](const QStringList &paths) { return openFiles(paths); },
                                [this] { raiseWindow(); },
                                // As File → Exit: the close saves the settings and ends the program.
                                [this] { close(); }, [this] { return m_presentation->isFullScreen(); },
                                [this](bool on) { m_presentation->setFullScreen(on); }},
                               this);
    new ScreenSaverInhibitor(m_engine, this);
}

void PlayerWindow::composePlaylistEditing()
{
    m_editor = new PlaylistEditor(m_engine, m_playlist, *m_controls.playlistView, *this, this);
    connect(m_editor, &PlaylistEditor::fileOpened, m_caption, &WindowCaption::showOpenedFile);
    connect(m_controls.openButton, &QAbstractButton::clicked, m_editor, &PlaylistEditor::openFile);
    connect(m_menus.openAction, &QAction::triggered, m_editor, &PlaylistEditor::openFile);
    connect(m_controls.addButton, &QAbstractButton::clicked, m_editor, &PlaylistEditor::addFile);
    connect(m_menus.addAction, &QAction::triggered, m_editor, &PlaylistEditor::addFileFromMenu);
    connect(m_controls.removeButton, &QAbstractButton::clicked, m_editor, &PlaylistEditor::remove);
    connect(m_controls.playlistView, &PlaylistView::deletePressed, m_controls.removeButton, &QAbstractButton::click);
    connect(m_menus.loadPlaylistAction, &QAction::triggered, m_editor, &PlaylistEditor::loadList);
    connect(m_menus.savePlaylistAction, &QAction::triggered, m_editor, &PlaylistEditor::saveList);
    connect(m_controls.playlistView, &PlaylistView::filesDropped, m_editor, &PlaylistEditor::drop);
    connect(m_controls.playlistView, &PlaylistView::namesRefused, m_editor, &PlaylistEditor::tellRefusedNames);
}

void PlayerWindow::composeViews()
{
    m_onTop = new AlwaysOnTop(*this, *m_presentation, m_menus.onTopAction, m_store, this);

    m_compactView =
        new CompactView(*this, *m_placement, *m_presentation, m_layout, *m_menus.compactAction, *m_menus.listMenu,
                        *m_menus.firstFileAction, m_playlist, *m_controls.playlistView->selectionModel(), this);
    connect(m_controls.listLabel, &MenuLabel::mouseDown, m_compactView, &CompactView::popUpList);
    connect(m_compactView, &CompactView::fileChosen, m_transport, &Transport::openSelected);
    connect(m_editor, &PlaylistEditor::openAppended, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::addFinished, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::playlistReplacedFromMenu, m_compactView, &CompactView::playlistReplaced);

    VideoArea *video = m_controls.videoArea;
    connect(m_presentation, &PresentationState::fullScreenChanged, video, &VideoArea::setFullScreen);
    connect(m_presentation, &PresentationState::fullScreenChanged, m_mpris, &MprisService::fullScreenChanged);
    connect(video, &VideoArea::leaveFullScreenAsked, m_presentation, [this] { m_presentation->setFullScreen(false); });
    m_zoom = new Zoom(*m_presentation,
                      {m_menus.halfSizeAction, m_menus.normalSizeAction, m_menus.doubleSizeAction,
                       m_menus.fitToSizeAction, m_menus.fullScreenAction},
                      m_layout, this);

    auto *subtitles = new SubtitleLoader(m_engine, *this, this);
    TrackMenu *menu = m_controls.videoArea->trackMenu();
    connect(menu, &TrackMenu::loadSubtitlesChosen, subtitles, &SubtitleLoader::load);
    auto *urls = new UrlOpener(
        *this, [this](const QStringList &paths) { openFiles(paths); }, this);
    connect(menu, &TrackMenu::openUrlChosen, urls, &UrlOpener::open);
    connect(menu, &TrackMenu::hardwareDecodingChosen, m_hardwareDecoding, &HardwareDecoding::set);
}

void PlayerWindow::composeKeysAndHelp()
{
    m_labelMenus = new LabelMenuBar(*this, *m_controls.videoArea, {m_controls.fileLabel, m_menus.fileMenu},
                                    {m_controls.viewLabel, m_menus.viewMenu}, {m_controls.playLabel, m_menus.playMenu},
                                    {m_controls.helpLabel, m_menus.helpMenu}, {m_controls.listLabel, m_menus.listMenu}, this);
    m_windowKeys =
        new WindowKeys(*this, *m_presentation,
                       {m_menus.aboutAction, m_menus.addAction, m_menus.loadPlaylistAction, m_menus.openAction,
                        m_menus.savePlaylistAction, m_controls.listLabel, m_controls.fileLabel, m_controls.viewLabel,
                        m_controls.playLabel, m_controls.helpLabel},
                       this);
    m_playbackKeys = new PlaybackKeys(*this, m_engine, *m_menus.playAction, *m_menus.pauseAction, this);
    auto *commands = new PlaybackCommands(
        m_engine, m_store,
        {m_controls.videoArea->trackMenu(), m_controls.videoArea->strip(), m_controls.muteButton, m_presentation},
        this);
    commands->bindKeys(*m_playbackKeys);
    connect(m_menus.aboutAction, &QAction::triggered, this,
            [this] { AboutBox::showAbout(*this, &AlwaysOnTop::setTopMost); });
}

void PlayerWindow::composeVolume()
{
    auto *input = new VolumeInput(*this, *m_controls.playlistView, *m_controls.videoArea, *m_controls.muteButton, this);
    connect(input, &VolumeInput::stepped, m_volume, &VolumeControl::step);
    new KeyRouter(*input, *m_playbackKeys, *m_windowKeys, this);
    // A screen reader reads and sets the level on the mute button.
    PictureButton *mute = m_controls.muteButton;
    mute->setValueRange(0, MediaEngine::kMaxVolume, VolumeControl::kStepPercent);
    mute->setValue(m_engine.volume());
    connect(&m_engine, &MediaEngine::volumeChanged, mute, &PictureButton::setValue);
    connect(mute, &PictureButton::valueRequested, m_volume, &VolumeControl::setLevel);
    connect(m_volume, &VolumeControl::levelShown, this, [this](int percent, bool muted) {
        const QString level = muted ? tr("Volume %1 % (muted)") : tr("Volume %1 %");
        m_controls.videoArea->strip()->flashTimeText(level.arg(percent));
    });
}

PlayerWindow::~PlayerWindow() = default;

bool PlayerWindow::takeInstanceLock()
{
    return m_instance.acquire();
}

bool PlayerWindow::start(const QStringList &arguments)
{
    if (!takeInstanceLock())
        return false;
    m_editor->setFileFilter(openDialogFilter());
    // A damaged settings file is moved aside now; the user hears of it once.
    const QString storeProblem = m_store.checkAtStart();
    m_store.saveSoon(); // a store set aside as damaged is written anew at once
    keepStartGeometry();

    restoreMute();
    m_volume->getVolumeFromReg();
    m_hardwareDecoding->restore();
    restorePlayMode();

    bool startCompact = false;
    const commandline::StartFiles start = commandline::startFiles(arguments);
    commandline::tellLeftOut(start);
    if (start.paths.isEmpty())
        startCompact = startWithSavedPlaylist(); // also a command line of nothing but quotes
    else if (start.paths.size() > 1)
        startWithMediaFiles(start.paths);
    else if (isPlaylistPath(start.paths.first(), PlaylistTest::CaseInsensitive))
        m_keepStoredList = !m_editor->loadAtStart(start.paths.first());
    else
        startWithMediaFile(start.paths.first(), start.caption);

    // The full view's geometry first: the compact view keeps it to return to.
    applySavedGeometry(false);
    if (startCompact) {
        m_presentation->setCompact(true);
        applySavedGeometry(true);
    }
    show();
    m_controls.playlistView->setFocus(Qt::ActiveWindowFocusReason);
    if (!storeProblem.isEmpty())
        tellStoreProblem(storeProblem);
    return true;
}

void PlayerWindow::tellStoreProblem(const QString &text)
{
    // Not modal: the player is usable at once, and nothing waits on the box.
    auto *box = new QMessageBox(QMessageBox::Warning, appTitle, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void PlayerWindow::startWithMediaFile(const QString &path, const QString &commandLine)
{
    m_playlist.append(path);
    m_engine.openFile(path);
    m_caption->showCommandLine(commandLine);
    selectFirstEntry();
}

void PlayerWindow::startWithMediaFiles(const QStringList &paths)
{
    // The files are listed, playlists' entries where they stand, and the first plays.
    m_editor->openFiles(paths);
}

QString PlayerWindow::openFiles(const QStringList &paths)
{
    return m_editor->openFiles(paths);
}

bool PlayerWindow::startWithSavedPlaylist()
{
    m_playlist.append(m_store.playlist());
    arrangeControls();
    selectFirstEntry();
    return m_store.read(sk::view, sk::compact, sk::compactOff) == sk::compactOn;
}

void PlayerWindow::selectFirstEntry()
{
    if (!m_playlist.isEmpty())
        listselection::select(*m_controls.playlistView->selectionModel(), 0);
}

int PlayerWindow::selectedIndex() const
{
    return listselection::selected(*m_controls.playlistView->selectionModel());
}

void PlayerWindow::applySavedGeometry(bool compactView)
{
    const double width = m_store.readNumber(sk::size, compactView ? sk::compactWidth : sk::width,
                                            compactView ? sk::defaultCompactWidth : sk::defaultWidth);
    const double height = m_store.readNumber(sk::size, compactView ? sk::compactHeight : sk::height,
                                             compactView ? sk::defaultCompactHeight : sk::defaultHeight);
    const double top = m_store.readNumber(sk::size, sk::top, sk::defaultTop);
    const double left = m_store.readNumber(sk::size, sk::left, sk::defaultLeft);
    // A damaged store's size larger than all screens together would make a
    // window no screen shows and no memory can draw: it gets their size; one
    // too small to show the controls, or no window at all, gets the least
    // that shows them.
    const QRect desktop = screen()->availableVirtualGeometry();
    const QSize size(std::min(twips::toPixelsX(width, *this), desktop.width()),
                     std::min(twips::toPixelsY(height, *this), desktop.height()));
    m_placement->setOuterGeometry(QRect(twips::toPixels(left, top, *this), size.expandedTo(m_layout.minimumSize())));
    arrangeControls();
}

void PlayerWindow::tellPlayFailure(const QString &path, const QString &reason)
{
    // Whoever started the program from a terminal sees the whole path there.
    std::fprintf(stderr, "Ondavia: cannot play %s: %s\n", qPrintable(path), qPrintable(reason));
    std::fflush(stderr);
    // A web address is shown whole: its last part may say little.
    const QString name = webaddress::isWebAddress(path) ? path : QFileInfo(path).fileName();
    m_controls.videoArea->strip()->showNotice(
        tr("Cannot play \u201c%1\u201d: %2").arg(name.isEmpty() ? path : name, reason));
}

void PlayerWindow::raiseWindow()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void PlayerWindow::restoreMute()
{
    m_mute->restoreMute();
}

void PlayerWindow::restorePlayMode()
{
    m_playModes->restore();
    m_onTop->restore();
}

void PlayerWindow::closeForTermination()
{
    m_askOnSaveFailure = false;
    if (m_saveFailure)
        m_saveFailure->reject(); // a message about the save is up: quit anyway
    else
        close();
}

void PlayerWindow::closeEvent(QCloseEvent *event)
{
    saveSession();
    event->accept();
}

void PlayerWindow::listChanged()
{
    m_keepStoredList = false;
    m_listChangedSinceSave = true;
    sessionChanged();
}

void PlayerWindow::sessionChanged()
{
    if (!m_sessionSaved)
        m_sessionSave.start();
}

void PlayerWindow::saveSessionSoon()
{
    // The geometry as the exit would store it; a minimised or hidden window keeps the stored one.
    saveSettings(isMinimized() || !isVisible() ? Geometry::Keep : Geometry::Save);
    m_store.saveSoon();
}

void PlayerWindow::commitData()
{
    if (m_sessionSaved)
        return;
    saveSettings(isMinimized() ? Geometry::AsAtStart : Geometry::Save);
    m_store.sync();
}

void PlayerWindow::saveSession()
{
    if (m_sessionSaved)
        return;
    m_sessionSaved = true;
    // A minimised window's geometry is unreliable: the one stored before this
    // run stays, and everything else of the session is saved as at any exit.
    m_sessionSave.stop();
    saveSettings(isMinimized() ? Geometry::AsAtStart : Geometry::Save); // while the window is still mapped
    syncStore();                                                        // while the window is up, to tell a failure
    hide();
    m_transport->halt();
}

void PlayerWindow::syncStore()
{
    while (!m_store.sync()) {
        const QString reason = m_store.saveError();
        if (!m_askOnSaveFailure || reason.isEmpty() || !isVisible())
            return; // told on stderr; a store unusable since the start was told then
        QMessageBox box(QMessageBox::Warning, appTitle,
                        tr("The session could not be saved: the playlist and the settings of this run "
                           "would be lost.\n%1")
                            .arg(reason),
                        QMessageBox::NoButton, this);
        box.addButton(QMessageBox::Retry);
        QPushButton *quit = box.addButton(tr("Quit anyway"), QMessageBox::RejectRole);
        box.setDefaultButton(QMessageBox::Retry);
        box.setEscapeButton(quit);
        m_saveFailure = &box;
        box.exec();
        m_saveFailure = nullptr;
        if (box.clickedButton() != box.button(QMessageBox::Retry))
            return;
    }
}

void PlayerWindow::saveSettings(Geometry geometry)
{
    // A list changed while the program runs on goes to the store with a
    // table of entries of its own, so that the list's next edit does not
    // copy the whole table (12 MB at a million entries) on its way to the
    // screen; at the end, or unchanged, the table is shared.
    if (!m_keepStoredList) {
        const bool own = m_listChangedSinceSave && !m_sessionSaved;
        m_store.writePlaylist(own ? m_playlist.pathList().withOwnTable() : m_playlist.pathList());
        m_listChangedSinceSave = false;
    }
    const bool compactView = m_presentation->isCompact();
    m_store.write(sk::view, sk::compact, compactView ? sk::compactOn : sk::compactOff);
    if (geometry == Geometry::Save)
        saveGeometry(compactView);
    else if (geometry == Geometry::AsAtStart)
        for (const SettingsStore::Kept &kept : std::as_const(m_startGeometry))
            m_store.restore(kept); // over what this run's saves stored
}

void PlayerWindow::keepStartGeometry()
{
    for (const QLatin1StringView key : {sk::width, sk::height, sk::compactWidth, sk::compactHeight, sk::top, sk::left})
        m_startGeometry.append(m_store.keep(sk::size, key));
}

void PlayerWindow::saveGeometry(bool compactView)
{
    // A full-screen window is stored as it was before.
    const QRect outer = isFullScreen() ? m_placement->normalOuterGeometry() : windowgeometry::outerGeometry(*this);
    m_store.writeNumber(sk::size, compactView ? sk::compactWidth : sk::width, twips::fromPixelsX(outer.width(), *this));
    m_store.writeNumber(sk::size, compactView ? sk::compactHeight : sk::height,
                        twips::fromPixelsY(outer.height(), *this));
    m_store.writeNumber(sk::size, sk::top, twips::fromPixelsY(outer.y(), *this));
    m_store.writeNumber(sk::size, sk::left, twips::fromPixelsX(outer.x(), *this));
}

void PlayerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void PlayerWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        arrangeControls();
}

void PlayerWindow::arrangeControls()
{
    m_layout.arrangeControls();
}

void PlayerWindow::compact(bool adding)
{
    m_compactView->compact(adding);
}
