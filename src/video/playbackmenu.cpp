/*
 * Fills a context menu's playback entries from the engine's state each time the menu opens, and
 * carries out what is chosen there. The named actions are made once in the constructor and are
 * reachable through actions(), while the speed, chapter and delay items are rebuilt on each
 * opening. A choice goes to the engine first; the message sent with told() is then mostly worded
 * from what the engine reports back. The keep-speed choice lives in the settings store and decides
 * whether a newly loaded file starts at normal speed.
 */
#include "video/playbackmenu.h"

#include "engine/mediaengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "video/positionstrip.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <cmath>

namespace sk = settingskeys;

namespace {

constexpr double kSpeedChoices[] = {0.5, 0.75, 1, 1.25, 1.5, 2};

// A duration of 0 makes formatTime leave out the total, so 83.9 seconds reads "1:23".
QString clockText(double seconds)
{
    return PositionStrip::formatTime(seconds, 0);
}

// Rounds to whole milliseconds before choosing the sign, so a remainder such as -0.0004 s reads "0
// ms" and not "−0 ms"; 0.1 s reads "+100 ms". The minus is part of the sign text, hence the
// absolute value after it.
QString delayText(double seconds)
{
    const long ms = std::lround(seconds * 1000);
    const QString sign = ms > 0 ? QStringLiteral("+") : QStringLiteral("−");
    return ms == 0 ? QStringLiteral("0 ms") : QStringLiteral("%1%2 ms").arg(sign).arg(std::abs(ms));
}

// The index must be valid for the list, as at() does not accept others. An untitled chapter is
// numbered from one: index 0 reads "Chapter 1".
QString chapterTitle(const QList<MediaEngine::Chapter> &chapters, int index)
{
    const QString title = chapters.at(index).title;
    return title.isEmpty() ? PlaybackMenu::tr("Chapter %1").arg(index + 1) : title;
}

} // namespace

PlaybackMenu::PlaybackMenu(MediaEngine &engine, QMenu &menu, SettingsStore &store, QObject *parent)
    : QObject(parent), m_engine(engine), m_store(store), m_speedMenu(new QMenu(tr("Speed"), &menu)),
      m_chapterMenu(new QMenu(tr("Chapters"), &menu)), m_audioDelayMenu(new QMenu(&menu)),
      m_subtitleDelayMenu(new QMenu(&menu)), m_keepSpeed(new QAction(tr("Keep speed for the next files"), this))
{
    m_speedMenu->setObjectName(QStringLiteral("speedMenu"));
    m_chapterMenu->setObjectName(QStringLiteral("chapterMenu"));
    m_actions.faster = new QAction(tr("Faster"), this);
    m_actions.slower = new QAction(tr("Slower"), this);
    m_actions.normalSpeed = new QAction(tr("Normal speed"), this);
    m_actions.nextChapter = new QAction(tr("Next chapter"), this);
    m_actions.previousChapter = new QAction(tr("Previous chapter"), this);
    m_actions.abLoop = new QAction(tr("A-B loop"), this);
    // Nothing is loaded yet as far as the menu knows; newFile() enables it once the engine names a
    // file.
    m_actions.abLoop->setEnabled(false);
    m_actions.screenshot = new QAction(tr("Screenshot"), this);
    m_actions.screenshot->setObjectName(QStringLiteral("screenshotAction"));
    m_actions.screenshot->setEnabled(false);
    connect(m_actions.screenshot, &QAction::triggered, this, &PlaybackMenu::screenshotChosen);
    connect(&engine, &MediaEngine::playsVideoChanged, m_actions.screenshot, &QAction::setEnabled);
    // Steps are ratios, so one faster and one slower cancel out: 1 goes to 1.1, then 1.21, and
    // back the same way.
    connect(m_actions.faster, &QAction::triggered, this, [this] { setSpeed(m_engine.speed() * kSpeedStep); });
    connect(m_actions.slower, &QAction::triggered, this, [this] { setSpeed(m_engine.speed() / kSpeedStep); });
    connect(m_actions.normalSpeed, &QAction::triggered, this, [this] { setSpeed(1); });
    connect(m_actions.nextChapter, &QAction::triggered, this, [this] { stepChapter(+1); });
    connect(m_actions.previousChapter, &QAction::triggered, this, [this] { stepChapter(-1); });
    connect(m_actions.abLoop, &QAction::triggered, this, &PlaybackMenu::stepAbLoop);

    m_keepSpeed->setCheckable(true);
    // Restored before toggled is connected, so reading the setting does not write it back.
    m_keepSpeed->setChecked(m_store.read(sk::playback, sk::keepSpeed) == sk::keepSpeedOn);
    connect(m_keepSpeed, &QAction::toggled, this,
            [this](bool on) { m_store.write(sk::playback, sk::keepSpeed, on ? sk::keepSpeedOn : sk::keepSpeedOff); });
    connect(&engine, &MediaEngine::loadedChanged, this, &PlaybackMenu::newFile);
    // The submenus must be filled before the menu is laid out, which aboutToShow allows. The menu
    // is also the sender, so the captured reference is not used after the menu is gone.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] { addTo(menu); });
}

QString PlaybackMenu::speedText(double factor)
{
    return tr("Speed %1×").arg(QString::number(factor, 'f', 2));
}

// Runs on loading and unloading alike; an empty file name means nothing is loaded. The speed is
// reset on the engine directly, not through setSpeed(), so a new file brings no speed message.
void PlaybackMenu::newFile()
{
    m_actions.abLoop->setEnabled(!m_engine.fileName().isEmpty());
    if (!m_engine.fileName().isEmpty() && !m_keepSpeed->isChecked())
        m_engine.setSpeed(1);
}

void PlaybackMenu::addTo(QMenu &menu)
{
    fillSpeed();
    fillChapters();
    fillDelays();
    const bool loaded = !m_engine.fileName().isEmpty();
    menu.addSeparator();
    menu.addMenu(m_speedMenu);
    menu.addMenu(m_chapterMenu);
    menu.addActions({m_actions.screenshot, m_actions.abLoop});
    // addMenu returns the submenu's own entry, and that is what gets disabled without a file.
    menu.addMenu(m_audioDelayMenu)->setEnabled(loaded);
    menu.addMenu(m_subtitleDelayMenu)->setEnabled(loaded);
    menu.addAction(m_keepSpeed);
}

void PlaybackMenu::fillSpeed()
{
    // clear() deletes the items the submenu owns, but faster, slower and normal speed belong to
    // this object and survive to be added again below.
    m_speedMenu->clear();
    auto *group = new QActionGroup(m_speedMenu);
    for (const double choice : kSpeedChoices) {
        QAction *item =
            m_speedMenu->addAction(QStringLiteral("%1×").arg(choice), this, [this, choice] { setSpeed(choice); });
        item->setCheckable(true);
        // Compares with a tolerance because stepped speeds are inexact. After one "Faster" from 1
        // the speed is 1.1, which is near no choice, so no item is checked.
        item->setChecked(std::abs(m_engine.speed() - choice) < 0.005);
        group->addAction(item);
    }
    m_speedMenu->addSeparator();
    m_speedMenu->addActions({m_actions.faster, m_actions.slower, m_actions.normalSpeed});
}

void PlaybackMenu::fillChapters()
{
    m_chapterMenu->clear();
    const QList<MediaEngine::Chapter> chapters = m_engine.chapters();
    m_chapterMenu->setEnabled(!chapters.isEmpty());
    const int current = m_engine.currentChapter();
    auto *group = new QActionGroup(m_chapterMenu);
    for (int i = 0; i < chapters.size(); ++i) {
        const QString text = QStringLiteral("%1 (%2)").arg(chapterTitle(chapters, i), clockText(chapters.at(i).start));
        // A menu takes a single & as the mark of a shortcut letter, so it is doubled to show as
        // itself. The replacement works on a copy because replace() changes the string in place.
        QAction *item = m_chapterMenu->addAction(QString(text).replace(u'&', QStringLiteral("&&")), this,
                                                 [this, i] { goToChapter(i); });
        item->setCheckable(true);
        item->setChecked(i == current);
        group->addAction(item);
    }
    if (!chapters.isEmpty()) {
        m_chapterMenu->addSeparator();
        m_chapterMenu->addActions({m_actions.nextChapter, m_actions.previousChapter});
    }
}

// The titles carry the current values, so they are set anew together with the items: 0.1 s gives
// "Audio delay: +100 ms".
void PlaybackMenu::fillDelays()
{
    const auto fill = [this](QMenu *menu, const QString &title, bool subtitles, double value) {
        menu->clear();
        menu->setTitle(QStringLiteral("%1: %2").arg(title, delayText(value)));
        menu->addAction(tr("Later by 100 ms"), this, [this, subtitles] { changeDelay(subtitles, +kDelayStep); });
        menu->addAction(tr("Earlier by 100 ms"), this, [this, subtitles] { changeDelay(subtitles, -kDelayStep); });
        // Reset adds the negated value read when the menu was filled, which comes to zero as long
        // as the delay has not changed since.
        menu->addAction(tr("Reset"), this, [this, subtitles, value] { changeDelay(subtitles, -value); });
    };
    fill(m_audioDelayMenu, tr("Audio delay"), false, m_engine.audioDelay());
    fill(m_subtitleDelayMenu, tr("Subtitle delay"), true, m_engine.subtitleDelay());
}

// Reads the speed back after setting it, so the message gives the speed the engine holds and not
// the one asked for.
void PlaybackMenu::setSpeed(double factor)
{
    m_engine.setSpeed(factor);
    emit told(speedText(m_engine.speed()));
}

void PlaybackMenu::stepChapter(int step)
{
    // The engine picks the target and returns its index; a negative one means there was no move,
    // and nothing is told.
    const int chapter = m_engine.goToChapter(step);
    if (chapter >= 0)
        emit told(chapterTitle(m_engine.chapters(), chapter));
}

void PlaybackMenu::goToChapter(int index)
{
    const QList<MediaEngine::Chapter> chapters = m_engine.chapters();
    // The index was captured when the menu was filled, and the chapter list may have become
    // shorter since.
    if (index < 0 || index >= chapters.size())
        return;
    m_engine.setPosition(chapters.at(index).start);
    emit told(chapterTitle(chapters, index));
}

void PlaybackMenu::changeDelay(bool subtitles, double seconds)
{
    // Whole milliseconds: steps of a tenth add up without drifting.
    if (subtitles) {
        // For example 0.1 + 0.2 becomes 300 / 1000, which is 0.3. The delay is then read back for
        // the message.
        m_engine.setSubtitleDelay(std::round((m_engine.subtitleDelay() + seconds) * 1000) / 1000);
        emit told(tr("Subtitle delay %1").arg(delayText(m_engine.subtitleDelay())));
    } else {
        m_engine.setAudioDelay(std::round((m_engine.audioDelay() + seconds) * 1000) / 1000);
        emit told(tr("Audio delay %1").arg(delayText(m_engine.audioDelay())));
    }
}

void PlaybackMenu::stepAbLoop()
{
    // The method is public and can be called while the action is disabled, so it checks for a file
    // itself.
    if (m_engine.fileName().isEmpty())
        return;
    MediaEngine::AbLoop loop = m_engine.abLoop();
    const double here = m_engine.position();
    if (!loop.a)
        loop.a = here;
    else if (!loop.b)
        loop.b = here;
    else
        loop = {};
    m_engine.setAbLoop(loop);
    // Worded from the loop the engine now holds: with only A set at 83 s the message reads "A-B
    // loop: A at 1:23".
    const MediaEngine::AbLoop now = m_engine.abLoop();
    if (!now.a)
        emit told(tr("A-B loop off"));
    else if (!now.b)
        emit told(tr("A-B loop: A at %1").arg(clockText(*now.a)));
    else
        emit told(tr("A-B loop %1 – %2").arg(clockText(*now.a), clockText(*now.b)));
}
