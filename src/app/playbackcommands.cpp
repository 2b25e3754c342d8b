/*
 * Wires the playback helpers to one another in the constructor, so that what they report ends as
 * text in the position strip, and lets the keys run the very actions the menu holds. The helpers
 * are made here with this object as their parent, while the strip, the mute button and the
 * presentation state are borrowed from the window through plain pointers. Binding a key only
 * stores a closure; it acts on the state found when the key is pressed.
 */
#include "app/playbackcommands.h"

#include "engine/mediaengine.h"
#include "input/playbackkeys.h"
#include "playback/resumekeeper.h"
#include "storage/resumestore.h"
#include "video/playbackmenu.h"
#include "video/positionstrip.h"
#include "video/screenshots.h"
#include "video/trackmenu.h"
#include "window/presentationstate.h"

#include <QAbstractButton>
#include <QAction>

PlaybackCommands::PlaybackCommands(MediaEngine &engine, SettingsStore &store, const Window &window, QObject *parent)
    : QObject(parent), m_engine(engine), m_window(window),
      m_positions(new ResumeStore(ResumeStore::defaultFileName(), this)),
      m_keeper(new ResumeKeeper(engine, *m_positions, this)),
      m_menu(new PlaybackMenu(engine, *window.videoMenu, store, this)), m_screenshots(new Screenshots(engine, this))
{
    PositionStrip *strip = window.strip;
    connect(m_menu, &PlaybackMenu::told, strip, &PositionStrip::flashTimeText);
    connect(m_screenshots, &Screenshots::told, strip, &PositionStrip::flashTimeText);
    connect(m_menu, &PlaybackMenu::screenshotChosen, m_screenshots, &Screenshots::take);
    // The strip is the context object, so Qt drops this connection when the strip is destroyed and
    // the captured pointer is not used after that.
    connect(m_positions, &ResumeStore::writeFailed, strip, [strip](const QString &reason) {
        strip->showNotice(tr("Where the file was left could not be kept: %1").arg(reason));
    });
    connect(m_keeper, &ResumeKeeper::offerChanged, this, &PlaybackCommands::showOffer);
    connect(strip, &PositionStrip::offerClicked, m_keeper, &ResumeKeeper::resume);
}

PlaybackCommands::~PlaybackCommands() = default;

void PlaybackCommands::showOffer()
{
    // The test is whether a place exists, not its value: an offered 0.0 would still be shown.
    const std::optional<double> place = m_keeper->offered();
    if (place)
        m_window.strip->showOffer(tr("Continue from %1 — Ctrl+R").arg(PositionStrip::formatTime(*place, 0)));
    else
        m_window.strip->hideOffer();
}

void PlaybackCommands::toggleFullScreen()
{
    // On as the View menu's item goes there; off as Esc leaves.
    PresentationState &presentation = *m_window.presentation;
    presentation.setFullScreen(!presentation.isFullScreen());
}

void PlaybackCommands::bindKeys(PlaybackKeys &keys)
{
    const PlaybackMenu::Actions &a = m_menu->actions();
    // The closures outlive this function, so each copies its action pointer. An action switched
    // off with setEnabled(false) ignores trigger(), and so does its key.
    const auto run = [](QAction *action) { return [action] { action->trigger(); }; };
    using Held = PlaybackKeys::Held;
    keys.addCommand(Qt::Key_BracketRight, run(a.faster), Held::Repeats);
    keys.addCommand(Qt::Key_BracketLeft, run(a.slower), Held::Repeats);
    keys.addCommand(Qt::Key_Backspace, run(a.normalSpeed));
    keys.addCommand(Qt::ControlModifier | Qt::Key_PageDown, run(a.nextChapter), Held::Repeats);
    keys.addCommand(Qt::ControlModifier | Qt::Key_PageUp, run(a.previousChapter), Held::Repeats);
    keys.addCommand(Qt::Key_S, run(a.screenshot));
    keys.addCommand(Qt::Key_L, run(a.abLoop));
    // click() flips the checkable button and emits its signals as a mouse click does; a disabled
    // button ignores it.
    keys.addCommand(Qt::Key_M, [this] { m_window.muteButton->click(); });
    keys.addCommand(Qt::Key_F, [this] { toggleFullScreen(); });
    keys.addCommand(Qt::ControlModifier | Qt::Key_R, [this] { m_keeper->resume(); });
}
