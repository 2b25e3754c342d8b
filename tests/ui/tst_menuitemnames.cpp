// The menu items as assistive technology reads them, beside what the eye
// sees: clean words for a name while the caption stays exactly as it is, the
// key as the item's key binding, and a toggle told as one while unchecked.
#include "testwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>

class tst_MenuItemNames final : public QObject
{
    Q_OBJECT

private slots:
    void readsWordsBesideTheCaption_data();
    void readsWordsBesideTheCaption();
};

// Each row pairs an action's object name with its exact caption and with what its accessible
// interface should report; the object name also labels the row.
void tst_MenuItemNames::readsWordsBesideTheCaption_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("toggle");
    const auto row = [](const char *item, const char *caption, const char *name, const char *keys, bool toggle) {
        QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(caption) << QString::fromLatin1(name)
                            << QString::fromLatin1(keys) << toggle;
    };
    // The name loses the mnemonic's "&", the padding and the key, and splits the word in two; the
    // key is expected as the accelerator instead.
    row("fullScreenAction", "&Fullscreen         Alt+Enter", "Full screen", "Alt+Enter", false);
    // The name has a letter the caption lacks, so it can't be made by cleaning up the caption
    // alone.
    row("repeatPlaylistAction", "Repeat Playlis", "Repeat playlist", "", true);
    row("repeatFileAction", "Repeat current file", "Repeat current file", "", true);
    row("shuffleAction", "Shuffle", "Shuffle", "", true);
    row("onTopAction", "Always on &top", "Always on top", "", true);
    row("compactAction", "&Compact", "Compact", "", true);
    row("halfSizeAction", "50%", "50%", "", true);
    // The caption shows no key here, yet one is expected, so keys can't be read from captions
    // alone.
    row("openAction", "&Open file", "Open file", "Ctrl+O", false);
    row("savePlaylistAction", "&Save Playlist", "Save playlist", "Ctrl+S", false);
    row("nextAction", "Play Next", "Play next", "", false);
    row("exitAction", "E&xit", "Exit", "", false);
    row("aboutAction", "About", "About", "F1", false);
    row("playlistAction", "== PLAYLIST==", "Playlist", "", false);
}

void tst_MenuItemNames::readsWordsBesideTheCaption()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(bool, toggle);
    // Every data row builds its own window, and nothing is looked up in it until it reports that
    // it started.
    TestWindow win;
    QVERIFY(win.started);
    auto *action = win.w.findChild<QAction *>(item);
    QVERIFY(action);
    // Checked exactly, "&" and padding included, so that a better name can't be had by editing the
    // visible text.
    QCOMPARE(action->text(), caption);

    // As the bridge meets an item: a child of its open menu.
    auto *menu = qobject_cast<QMenu *>(action->associatedObjects().value(0));
    QVERIFY(menu);
    QAccessibleInterface *menuAccess = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(menuAccess);
    // The item's position among the menu's actions serves as its child index; comparing the object
    // confirms that both orders agree.
    QAccessibleInterface *access = menuAccess->child(int(menu->actions().indexOf(action)));
    QVERIFY(access && access->object() == action);
    QCOMPARE(access->text(QAccessible::Name), name);
    QCOMPARE(access->text(QAccessible::Accelerator), keys);
    // The role depends on whether the item can be toggled, not on its being checked.
    QCOMPARE(access->role(), toggle ? QAccessible::CheckBox : QAccessible::MenuItem);
    QCOMPARE(access->state().checkable, toggle);
    QAccessibleActionInterface *actions = access->actionInterface();
    QVERIFY(actions);
    const QStringList bound = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    // An item without a key must give an empty list, not a list holding one empty string.
    QCOMPARE(bound, keys.isEmpty() ? QStringList() : QStringList{keys});
}

QTEST_MAIN(tst_MenuItemNames)
#include "tst_menuitemnames.moc"
