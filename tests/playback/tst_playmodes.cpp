/*
 * Checks the play modes and the mute switch through a started window on a recording engine. Menu
 * triggers, direct calls to PlayModes or mouse clicks change a setting; the tests then compare
 * check marks, button picture, engine state and stored value. Where restoring is tested, a first
 * Player is destroyed and a second one starts on the same store. The store is emptied before each
 * test, so a new window begins with no mode marked and the sound on.
 */
#include "playerfixture.h"

#include "app/playermenus.h"
#include "playback/playmodes.h"
#include "storage/settingsstore.h"
#include "widgets/picturebutton.h"

#include <QAction>
#include <QSignalSpy>

namespace {

// The three mode items in a fixed order, for comparing their check marks.
QList<QAction *> modeItems(const PlayerWindow &w)
{
    // Positions 0, 1 and 2 are the numbers in the "on" and "clicked" columns and the places in the
    // "after" lists, so a new order here needs the same change there.
    return {w.menus().repeatFileAction, w.menus().repeatPlaylistAction, w.menus().shuffleAction};
}

QList<bool> checks(const PlayerWindow &w)
{
    QList<bool> on;
    for (QAction *a : modeItems(w))
        on.append(a->isChecked());
    return on;
}

// What the store holds for "Section/Key" (written to the file at the exit).
QString saved(const char *key)
{
    // Splits at the first slash: "Sound/Mute" reads "Mute" in section "Sound".
    const QString k = QString::fromLatin1(key);
    return SettingsStore().read(k.section(u'/', 0, 0), k.section(u'/', 1));
}

} // namespace

class tst_PlayModes final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    // Runs before each data row too, so a mode saved by one row is not restored in the next.
    void init() { savedSettings().clear(); }

    void modeClick_data();
    void modeClick();
    void marksShowTheOwnersMode();
    void muteTwiceRestoresSound();
    void muteIsRestoredAtNextStart();

private:
    UserFolders m_folders; // made before the first settings store
};

void tst_PlayModes::modeClick_data()
{
    QTest::addColumn<int>("on"); // the mode item on before the click, -1 none
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QList<bool>>("after");
    QTest::addColumn<QString>("savedValue");

    // Numbered like modeItems(). The int() casts are needed because the columns are declared as
    // int and the data must have that exact type.
    enum { RepCurFile, RepPlayList, Shuffle };
    const QList<bool> none{false, false, false};
    QTest::newRow("repeat file on") << -1 << int(RepCurFile) << QList<bool>{true, false, false} << "RepCurFile";
    QTest::newRow("repeat list on") << -1 << int(RepPlayList) << QList<bool>{false, true, false} << "RepPlayList";
    QTest::newRow("shuffle on") << -1 << int(Shuffle) << QList<bool>{false, false, true} << "Shuffle";
    QTest::newRow("shuffle over repeat list") << int(RepPlayList) << int(Shuffle) << QList<bool>{false, false, true}
                                              << "Shuffle";
    QTest::newRow("repeat file over shuffle") << int(Shuffle) << int(RepCurFile) << QList<bool>{true, false, false}
                                              << "RepCurFile";
    QTest::newRow("repeat list over repeat file") << int(RepCurFile) << int(RepPlayList)
                                                  << QList<bool>{false, true, false} << "RepPlayList";
    // A click on the item that is already on leaves no mode on, and the store gets a text of its
    // own for that state.
    QTest::newRow("repeat file off") << int(RepCurFile) << int(RepCurFile) << none << "Not Checked";
    QTest::newRow("repeat list off") << int(RepPlayList) << int(RepPlayList) << none << "Not Checked";
    QTest::newRow("shuffle off") << int(Shuffle) << int(Shuffle) << none << "Not Checked";
}

void tst_PlayModes::modeClick()
{
    QFETCH(int, on);
    QFETCH(int, clicked);
    QFETCH(QList<bool>, after);
    QFETCH(QString, savedValue);

    {
        // The block destroys this window before the second one starts, so what is stored at the
        // exit is there to be restored.
        Player p;
        QVERIFY(p.started);
        QCOMPARE(checks(p.w), (QList<bool>{false, false, false}));
        // Drops the calls made while starting, so the check for no calls covers just the mode
        // clicks.
        p.engine.calls.clear();
        if (on >= 0)
            modeItems(p.w)[on]->trigger();
        modeItems(p.w)[clicked]->trigger();
        QCOMPARE(checks(p.w), after);
        QCOMPARE(saved("PlayMode/PlayMode"), savedValue);
        // What plays goes on; the mode counts from the next Next.
        QVERIFY(p.engine.calls.isEmpty());
    }
    // The next start restores the mode.
    Player next;
    QVERIFY(next.started);
    QCOMPARE(checks(next.w), after);
}

// The mode is PlayModes' own: asked for outside the menu (as the media
// controls do), the marks follow; each change is told once.
void tst_PlayModes::marksShowTheOwnersMode()
{
    using Mode = PlayModes::Mode;
    Player p;
    QVERIFY(p.started);
    auto *modes = p.w.findChild<PlayModes *>();
    QVERIFY(modes);
    QSignalSpy changes(modes, &PlayModes::modeChanged);
    modes->toggle(Mode::Shuffle);
    QCOMPARE(checks(p.w), (QList<bool>{false, false, true}));
    QCOMPARE(saved("PlayMode/PlayMode"), QStringLiteral("Shuffle"));
    p.w.menus().repeatFileAction->trigger();
    QCOMPARE(modes->mode(), Mode::RepeatCurrentFile);
    QCOMPARE(checks(p.w), (QList<bool>{true, false, false}));
    modes->toggle(Mode::RepeatCurrentFile);
    QCOMPARE(modes->mode(), Mode::ListOrder);
    QCOMPARE(checks(p.w), (QList<bool>{false, false, false}));
    // Shuffle, repeat file and list order make three changes. Going from shuffle straight to
    // repeat file counts once, with no list order told in between; that change, at index 1, came
    // from the menu item.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.at(1).at(0).value<Mode>(), Mode::RepeatCurrentFile);
}

void tst_PlayModes::muteTwiceRestoresSound()
{
    Player p;
    PictureButton *muteButton = p.w.controls().muteButton;
    QCOMPARE(muteButton->picture(), QStringLiteral(":/icons/mute-off.svg"));

    // One click has to reach the engine, the picture and the store; the second has to undo all
    // three.
    QTest::mouseClick(muteButton, Qt::LeftButton);
    QVERIFY(p.engine.isMuted());
    QCOMPARE(muteButton->picture(), QStringLiteral(":/icons/mute-on.svg"));
    QCOMPARE(saved("Sound/Mute"), QStringLiteral("On"));

    QTest::mouseClick(muteButton, Qt::LeftButton);
    QVERIFY(!p.engine.isMuted());
    QCOMPARE(muteButton->picture(), QStringLiteral(":/icons/mute-off.svg"));
    QCOMPARE(saved("Sound/Mute"), QStringLiteral("Off"));
}

void tst_PlayModes::muteIsRestoredAtNextStart()
{
    {
        Player p;
        QTest::mouseClick(p.w.controls().muteButton, Qt::LeftButton);
    }
    Player next;
    // The test sends this second engine no mute itself, so the state comes from the store.
    QVERIFY(next.engine.isMuted());
    QCOMPARE(next.w.controls().muteButton->picture(), QStringLiteral(":/icons/mute-on.svg"));
}

QTEST_MAIN(tst_PlayModes)
#include "tst_playmodes.moc"
