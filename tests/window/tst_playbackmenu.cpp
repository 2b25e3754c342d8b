// The right-click menu's playback part on the recording engine: what its
// submenus read (checks, titles, disabled states), what choosing an item
// asks of the engine and tells the strip, and the speed a new file plays at.
#include "recordingengine.h"
#include "storage/settingsstore.h"
#include "userfolders.h"
#include "video/playbackmenu.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Matches on the start of the title because some titles carry a value that changes, such as "Audio
// delay: 0 ms". The first match wins, and a missing submenu gives null, so check the result before
// using it.
QMenu *submenu(const QMenu &menu, const QString &titleStart)
{
    for (const QAction *a : menu.actions()) {
        if (a->menu() && a->text().startsWith(titleStart))
            return a->menu();
    }
    return nullptr;
}

// "* x" checked, "(x)" disabled, "--" a separator.
QStringList itemTexts(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions()) {
        // Separators are tested first, so their text and state never reach the list. An entry that
        // is both checked and disabled would read "* (x)".
        if (a->isSeparator())
            out.append(QStringLiteral("--"));
        else
            out.append((a->isChecked() ? QStringLiteral("* ") : QString()) +
                       (a->isEnabled() ? a->text() : u'(' + a->text() + u')'));
    }
    return out;
}

// Needs the action's exact text, without the marks itemTexts adds. QFAIL returns from this helper
// only, so the calling test records the failure and still runs its next lines.
void choose(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text) {
            a->trigger();
            // Leaves at once, so the loop touches no further action after the handlers have run.
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no item ") + text));
}

} // namespace

class TestPlaybackMenu final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folders come before the store, and the engine and store before the part that takes
        // references to them. The spy comes last because it connects to the part.
        m_folders = std::make_unique<UserFolders>();
        m_store = std::make_unique<SettingsStore>();
        m_engine = std::make_unique<RecordingEngine>();
        m_part = std::make_unique<PlaybackMenu>(*m_engine, m_menu, *m_store);
        m_told = std::make_unique<QSignalSpy>(m_part.get(), &PlaybackMenu::told);
    }
    void cleanup()
    {
        // Takes things down in reverse order of init. The menu is a plain member that outlives
        // each test, so it is emptied here for the next one.
        m_told.reset();
        m_part.reset();
        m_menu.clear();
        m_engine.reset();
        m_store.reset();
        m_folders.reset();
    }

    void speedsAndANewFile();
    void chapters();
    void delaysInStepsForTheFile();

private:
    // Does the work of a right click without showing a popup: the entries are filled in while
    // aboutToShow is emitted. Clearing first keeps a second call from piling up entries; fetch
    // submenus again afterwards.
    void open()
    {
        m_menu.clear();
        emit m_menu.aboutToShow();
    }
    QString lastTold() const { return m_told->isEmpty() ? QString() : m_told->last().at(0).toString(); }

    std::unique_ptr<UserFolders> m_folders;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<RecordingEngine> m_engine;
    QMenu m_menu;
    // Declared after the menu, engine and store it refers to, so it is also destroyed before them.
    std::unique_ptr<PlaybackMenu> m_part;
    std::unique_ptr<QSignalSpy> m_told;
};

void TestPlaybackMenu::speedsAndANewFile()
{
    m_engine->openFile(QStringLiteral("/a.mkv"));
    open();
    QMenu *speed = submenu(m_menu, QStringLiteral("Speed"));
    QVERIFY(speed);
    QCOMPARE(itemTexts(*speed),
             (QStringList{QStringLiteral("0.5×"), QStringLiteral("0.75×"), QStringLiteral("* 1×"),
                          QStringLiteral("1.25×"), QStringLiteral("1.5×"), QStringLiteral("2×"), QStringLiteral("--"),
                          QStringLiteral("Faster"), QStringLiteral("Slower"), QStringLiteral("Normal speed")}));
    choose(*speed, QStringLiteral("1.5×"));
    QCOMPARE(m_engine->speed(), 1.5);
    QCOMPARE(lastTold(), QStringLiteral("Speed 1.50×"));
    m_part->actions().faster->trigger();
    // The step from 1.5 is 0.15, a tenth of the speed, which lands between the listed 1.5 and 2.
    QCOMPARE(lastTold(), QStringLiteral("Speed 1.65×"));
    open();
    QVERIFY(!itemTexts(*submenu(m_menu, QStringLiteral("Speed"))).join(u'|').contains(u'*')); // 1.65: none checked

    m_engine->openFile(QStringLiteral("/b.mkv"));
    QCOMPARE(m_engine->speed(), 1.0); // a new file plays at 1x
    // Set on the engine directly and before the option is ticked, so the option must keep a speed
    // that was not chosen from the menu.
    m_engine->setSpeed(2);
    choose(m_menu, QStringLiteral("Keep speed for the next files"));
    m_engine->openFile(QStringLiteral("/c.mkv"));
    QCOMPARE(m_engine->speed(), 2.0);
    QVERIFY(m_store->sync());
    // A second store reads the value back, so it must have left the first one's memory.
    SettingsStore again;
    QCOMPARE(again.read(QStringLiteral("Playback"), QStringLiteral("KeepSpeed")), QStringLiteral("1"));
}

void TestPlaybackMenu::chapters()
{
    open();
    // With no file open, only the speed entries and the keep option are enabled.
    QCOMPARE(itemTexts(m_menu),
             (QStringList{QStringLiteral("--"), QStringLiteral("Speed"), QStringLiteral("(Chapters)"),
                          QStringLiteral("(Screenshot)"), QStringLiteral("(A-B loop)"),
                          QStringLiteral("(Audio delay: 0 ms)"), QStringLiteral("(Subtitle delay: 0 ms)"),
                          QStringLiteral("Keep speed for the next files")}));
    m_engine->openFile(QStringLiteral("/film.mkv"));
    // Starts are in seconds: 3725 is 3600 + 120 + 5, shown as 1:02:05. The untitled second chapter
    // is named by its place counted from 1, and "&" is doubled because Qt menus read a single one
    // as a shortcut mark.
    m_engine->chaptersFound({{QStringLiteral("Opening"), 0}, {QString(), 45}, {QStringLiteral("Fish & chips"), 3725}});
    // 50 lies between the starts 45 and 3725, so the second chapter is the checked one.
    m_engine->playOnTo(50);
    open();
    QMenu *chapters = submenu(m_menu, QStringLiteral("Chapters"));
    QVERIFY(chapters && chapters->isEnabled());
    QCOMPARE(itemTexts(*chapters),
             (QStringList{QStringLiteral("Opening (0:00)"), QStringLiteral("* Chapter 2 (0:45)"),
                          QStringLiteral("Fish && chips (1:02:05)"), QStringLiteral("--"),
                          QStringLiteral("Next chapter"), QStringLiteral("Previous chapter")}));
    // Drops the calls made so far, so the comparison sees only what the choice asks for.
    m_engine->calls.clear();
    choose(*chapters, QStringLiteral("Opening (0:00)"));
    QCOMPARE(m_engine->calls, QStringList{QStringLiteral("setPosition 0")});
    QCOMPARE(lastTold(), QStringLiteral("Opening"));
    m_part->actions().nextChapter->trigger();
    QCOMPARE(lastTold(), QStringLiteral("Chapter 2"));
}

void TestPlaybackMenu::delaysInStepsForTheFile()
{
    m_engine->openFile(QStringLiteral("/film.mkv"));
    open();
    QMenu *audio = submenu(m_menu, QStringLiteral("Audio delay"));
    QVERIFY(audio && audio->isEnabled());
    for (int i = 0; i < 3; ++i)
        choose(*audio, QStringLiteral("Later by 100 ms"));
    QCOMPARE(m_engine->audioDelay(), 0.3); // whole milliseconds, no drift from adding tenths
    QCOMPARE(lastTold(), QStringLiteral("Audio delay +300 ms"));
    QMenu *subtitles = submenu(m_menu, QStringLiteral("Subtitle delay"));
    choose(*subtitles, QStringLiteral("Earlier by 100 ms"));
    QCOMPARE(lastTold(), QStringLiteral("Subtitle delay −100 ms"));
    // The value in the title is written when the menu opens, so it must be opened again to show
    // +300 ms.
    open();
    QVERIFY(submenu(m_menu, QStringLiteral("Audio delay: +300 ms")));
    choose(*submenu(m_menu, QStringLiteral("Audio delay")), QStringLiteral("Reset"));
    QCOMPARE(m_engine->audioDelay(), 0.0);
    m_engine->openFile(QStringLiteral("/next.mkv")); // the delays were the file's
    // The subtitle delay was still −100 ms, while the audio delay had already been reset by hand,
    // so this is the value that shows the new file's effect.
    QCOMPARE(m_engine->subtitleDelay(), 0.0);
}

QTEST_MAIN(TestPlaybackMenu)
#include "tst_playbackmenu.moc"
