#include "app/frmplayer.h"

#include "common/playingcaption.h"
#include "common/twips.h"
#include "engine/mediaengine.h"
#include "mpris/mprisservice.h"
#include "playback/mutecontrol.h"
#include "playback/playmodes.h"
#include "playback/transport.h"
#include "playlist/filedialogs.h"
#include "playlist/filetitle.h"
#include "playlist/listselection.h"
#include "playlist/playlistio.h"
#include "playlist/playlisteditor.h"
#include "storage/settingskeys.h"
#include "ui/frmabout.h"
#include "ui/labelmenubar.h"
#include "ui/menulabel.h"
#include "ui/picturebutton.h"
#include "ui/playlistview.h"
#include "ui/windowkeys.h"
#include "views/alwaysontop.h"
#include "views/compactview.h"
#include "views/windowgeometry.h"
#include "views/zoom.h"

#include <QCloseEvent>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace sk = settingskeys;

namespace {

constexpr QChar quote = u'"';

QString muteIcon(bool muted)
{
    return muted ? QStringLiteral(":/icons/mute-on.svg") : QStringLiteral(":/icons/mute-off.svg");
}

ControlLayout::Controls layoutControls(const PlayerControls &c)
{
    return {c.PicBackGround, c.MediaPlayer1, c.cmdPrev, c.cmdPlay, c.cmdPause, c.cmdStop, c.cmdNext,
            c.cmdopen, c.cmdMute, c.List1, c.cmdAdd, c.cmdRemove, c.lblList};
}

} // namespace

frmPlayer::frmPlayer(MediaEngine &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_controls(*this, engine), m_menus(*this),
      m_layout(*this, layoutControls(m_controls), *m_menus.itmCompact)
{
    setObjectName(QStringLiteral("frmPlayer"));
    setWindowTitle(appTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/ondavia.svg")));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, PlayerControls::lightBlue);
    setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    resize(twips::toPixelsX(7665, *this), twips::toPixelsY(4950, *this));

    m_controls.List1->setModel(&m_playlist);
    composePlayback();
    composePlaylistEditing();
    composeViews();
    composeKeysAndHelp();
    connect(m_menus.itmExit, &QAction::triggered, this, &QWidget::close);
}

void frmPlayer::composePlayback()
{
    m_mute = new MuteControl(m_engine, m_store, this);
    connect(m_mute, &MuteControl::muteShown, this,
            [this](bool muted) { m_controls.cmdMute->setPicture(muteIcon(muted)); });
    connect(m_controls.cmdMute, &QPushButton::clicked, m_mute, &MuteControl::toggle);

    m_playModes = new PlayModes(m_menus.itmRepCurFile, m_menus.itmRepPlayList, m_menus.itmShuffle, m_store, this);

    // Before the transport, so the media controls see a file's end before the next file opens.
    new MprisService(m_engine, *m_playModes,
                     {m_menus.itmplay, m_menus.itmPause, m_menus.itmStop, m_menus.itmPlNext, m_menus.itmPlPrev,
                      m_menus.itmRepCurFile, m_menus.itmRepPlayList, m_menus.itmShuffle, m_controls.cmdPlay,
                      m_controls.cmdPause},
                     *this, this);

    m_transport = new Transport(m_engine, m_playlist, *m_controls.List1->selectionModel(), *m_playModes, *m_mute,
                                *this, this);
    m_transport->bind(m_controls.cmdPlay, m_menus.itmplay, &Transport::play);
    m_transport->bind(m_controls.cmdPause, m_menus.itmPause, &Transport::pause);
    m_transport->bind(m_controls.cmdStop, m_menus.itmStop, &Transport::stop);
    m_transport->bind(m_controls.cmdNext, m_menus.itmPlNext, &Transport::playNext);
    m_transport->bind(m_controls.cmdPrev, m_menus.itmPlPrev, &Transport::playPrevious);
    connect(m_controls.List1, &PlaylistView::doubleClicked, m_transport, &Transport::openSelected);
    connect(m_controls.List1, &PlaylistView::enterPressed, m_transport, &Transport::openSelected);
}

void frmPlayer::composePlaylistEditing()
{
    m_editor = new PlaylistEditor(m_engine, m_playlist, *m_controls.List1, *this, this);
    connect(m_controls.cmdopen, &QAbstractButton::clicked, m_editor, &PlaylistEditor::openFile);
    connect(m_menus.itmOpen, &QAction::triggered, m_editor, &PlaylistEditor::openFile);
    connect(m_controls.cmdAdd, &QAbstractButton::clicked, m_editor, &PlaylistEditor::addFile);
    connect(m_menus.itmAdd, &QAction::triggered, m_editor, &PlaylistEditor::addFileFromMenu);
    connect(m_controls.cmdRemove, &QAbstractButton::clicked, m_editor, &PlaylistEditor::remove);
    connect(m_controls.List1, &PlaylistView::deletePressed, m_controls.cmdRemove, &QAbstractButton::click);
    connect(m_menus.itmLoadList, &QAction::triggered, m_editor, &PlaylistEditor::loadList);
    connect(m_menus.itmSaveList, &QAction::triggered, m_editor, &PlaylistEditor::saveList);
    connect(m_controls.List1, &PlaylistView::filesDropped, m_editor, &PlaylistEditor::drop);
}

void frmPlayer::composeViews()
{
    m_onTop = new AlwaysOnTop(*this, m_menus.itmOnTop, m_store, this);

    m_compactView = new CompactView(*this, m_layout, *m_menus.itmCompact, *m_menus.mnuList,
                                    *m_menus.itmFiles.first(), m_playlist, *m_controls.List1->selectionModel(), this);
    connect(m_controls.lblList, &MenuLabel::mouseDown, m_compactView, &CompactView::popUpList);
    connect(m_compactView, &CompactView::fileChosen, m_transport, &Transport::openSelected);
    connect(m_editor, &PlaylistEditor::openAppended, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::addFinished, m_compactView, &CompactView::entriesAdded);
    connect(m_editor, &PlaylistEditor::playlistReplacedFromMenu, m_compactView, &CompactView::playlistReplaced);

    m_zoom = new Zoom(m_engine,
                      {m_menus.itmHalfSize, m_menus.itmNormalSize, m_menus.itmDoubleSize, m_menus.itmFittoSize,
                       m_menus.itmFullscr},
                      m_layout, this);
}

void frmPlayer::composeKeysAndHelp()
{
    m_labelMenus = new LabelMenuBar(*this, *m_controls.MediaPlayer1, {m_controls.lblFile, m_menus.mnuFile},
                                    {m_controls.lblView, m_menus.mnuView}, {m_controls.lblPlay, m_menus.mnuPlay},
                                    {m_controls.lblHelp, m_menus.mnuHelp}, this);
    new WindowKeys(*this, m_engine,
                   {m_menus.itmAbout, m_menus.itmAdd, m_menus.itmLoadList, m_menus.itmOpen, m_menus.itmSaveList,
                    m_controls.lblList, m_controls.lblFile, m_controls.lblView, m_controls.lblPlay,
                    m_controls.lblHelp},
                   this);
    connect(m_menus.itmAbout, &QAction::triggered, this,
            [this] { frmAbout::showAbout(*this, &AlwaysOnTop::SetTopMost); });
}

frmPlayer::~frmPlayer() = default;

bool frmPlayer::CheckSoftware()
{
    return m_instance.acquire();
}

bool frmPlayer::Load(const QStringList &arguments)
{
    if (!CheckSoftware())
        return false;
    m_editor->setFileFilter(openDialogFilter());
    // A damaged settings file is moved aside now; the user hears of it once.
    const QString storeProblem = m_store.checkAtStart();

    getMuteFromReg();
    getPlayModeFromReg();

    // The arguments together are one path; every quote character is removed.
    const QString commandLine = arguments.join(QLatin1Char(' '));
    QString path = commandLine;
    path.remove(quote);

    if (!path.isEmpty() && isPlaylistPath(path, PlaylistTest::CaseInsensitive))
        m_editor->loadAtStart(path);
    else if (!path.isEmpty())
        startWithMediaFile(path, commandLine);
    else
        startWithSavedPlaylist(); // also a command line of nothing but quotes

    applySavedGeometry();
    show();
    windowgeometry::keepTitleBarOnScreen(*this);
    if (!storeProblem.isEmpty())
        tellStoreProblem(storeProblem);
    return true;
}

void frmPlayer::tellStoreProblem(const QString &text)
{
    // Not modal: the player is usable at once, and nothing waits on the box.
    auto *box = new QMessageBox(QMessageBox::Warning, appTitle, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void frmPlayer::startWithMediaFile(const QString &path, const QString &commandLine)
{
    m_playlist.append(path);
    m_engine.openFile(path);
    setWindowTitle(captionNaming(commandLine));
    selectFirstEntry();
}

void frmPlayer::startWithSavedPlaylist()
{
    m_playlist.append(m_store.playlist());
    arrangeControls();
    selectFirstEntry();
    if (m_store.read(sk::view, sk::compact, sk::compactOff) == sk::compactOn) {
        m_menus.itmCompact->setChecked(true);
        compact(false);
    }
}

void frmPlayer::selectFirstEntry()
{
    if (!m_playlist.isEmpty())
        listselection::select(*m_controls.List1->selectionModel(), 0);
}

int frmPlayer::selectedIndex() const
{
    return listselection::selected(*m_controls.List1->selectionModel());
}

void frmPlayer::applySavedGeometry()
{
    const bool compactView = m_menus.itmCompact->isChecked();
    OuterGeometry g{};
    g.width = m_store.readNumber(sk::size, compactView ? sk::compactWidth : sk::width,
                                 compactView ? sk::defaultCompactWidth : sk::defaultWidth);
    g.height = m_store.readNumber(sk::size, compactView ? sk::compactHeight : sk::height,
                                  compactView ? sk::defaultCompactHeight : sk::defaultHeight);
    g.top = m_store.readNumber(sk::size, sk::top, sk::defaultTop);
    g.left = m_store.readNumber(sk::size, sk::left, sk::defaultLeft);
    // A damaged store's size larger than all screens together would make a
    // window no screen shows and no memory can draw: it gets their size.
    const QRect desktop = screen()->availableVirtualGeometry();
    g.width = std::min(g.width, twips::fromPixelsX(desktop.width(), *this));
    g.height = std::min(g.height, twips::fromPixelsY(desktop.height(), *this));
    windowgeometry::setOuterWidth(*this, g.width);
    windowgeometry::setOuterHeight(*this, g.height);
    arrangeControls();
    windowgeometry::setOuterPosition(*this, g.left, g.top);
    m_startGeometry = g;
    // Without a window manager the frame never arrives; stop waiting for it.
    QTimer::singleShot(3000, this, [this] { m_startGeometry.reset(); });
}

bool frmPlayer::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Once the window manager has framed the window, apply the start's outer
    // size again, now less the frame.
    if (m_startGeometry && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !windowgeometry::frameMargins(*this).isNull()) {
        const OuterGeometry g = *m_startGeometry;
        m_startGeometry.reset();
        windowgeometry::setOuterWidth(*this, g.width);
        windowgeometry::setOuterHeight(*this, g.height);
        windowgeometry::setOuterPosition(*this, g.left, g.top);
        arrangeControls();
    }
    return handled;
}

void frmPlayer::getMuteFromReg()
{
    m_mute->getMuteFromReg();
}

void frmPlayer::getPlayModeFromReg()
{
    m_playModes->restore();
    m_onTop->restore();
}

void frmPlayer::closeEvent(QCloseEvent *event)
{
    Unload();
    event->accept();
}

void frmPlayer::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    const bool minimised = isMinimized();
    if (!minimised)
        saveSettings(); // read the geometry while the window is still mapped
    // The window goes at once; the store is written once it has gone.
    hide();
    m_engine.stop();
    m_store.sync();
}

void frmPlayer::saveSettings()
{
    m_store.writePlaylist(m_playlist.pathList());
    const bool compactView = m_menus.itmCompact->isChecked();
    m_store.writeNumber(sk::size, compactView ? sk::compactWidth : sk::width, windowgeometry::outerWidth(*this));
    m_store.writeNumber(sk::size, compactView ? sk::compactHeight : sk::height, windowgeometry::outerHeight(*this));
    m_store.writeNumber(sk::size, sk::top, windowgeometry::outerTop(*this));
    m_store.writeNumber(sk::size, sk::left, windowgeometry::outerLeft(*this));
    m_store.write(sk::view, sk::compact, compactView ? sk::compactOn : sk::compactOff);
}

void frmPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void frmPlayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        arrangeControls();
        // A window manager may change the frame's borders a moment after the
        // state, and no event tells it: lay out from the outer size again then.
        QTimer::singleShot(300, this, &frmPlayer::arrangeControls);
    }
}

void frmPlayer::arrangeControls()
{
    m_layout.arrangeControls();
}

void frmPlayer::compact(bool adding)
{
    m_compactView->compact(adding);
}
