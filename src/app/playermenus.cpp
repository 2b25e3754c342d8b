/*
 * Builds the window's menus and their actions through small helpers that also give each an object
 * name to be found by. The menus are children of the window and the actions belong to the menu
 * that adds them, so the pointers in the struct hold as long as those menus do. Nothing is
 * connected here: the code that uses an action connects it and keeps its check mark. Names for
 * screen readers are set last, on the finished actions.
 */
#include "app/playermenus.h"

#include "widgets/menuitemaccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

QMenu *menu(QWidget &window, const char *name, const char *title)
{
    // The title comes as marked source text and is translated here. The context equals the one
    // tr() uses in this class, so both kinds of text are found in the same place.
    auto *m = new QMenu(QCoreApplication::translate("PlayerMenus", title), &window);
    m->setObjectName(QLatin1StringView(name));
    return m;
}

QAction *item(QMenu *menu, const char *name, const QString &caption, bool checkable = false)
{
    // Unlike the title in menu(), the caption must already be translated.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1StringView(name));
    a->setCheckable(checkable);
    return a;
}

// The shortcut is shown in the menu, but the window's own key handler acts on
// it: the action is bound to the menu widget alone, so a key press runs once.
QAction *itemWithShortcut(QMenu *menu, const char *name, const char *caption, const char *keys)
{
    QAction *a = item(menu, name, QCoreApplication::translate("PlayerMenus", caption));
    a->setShortcut(QKeySequence(QLatin1StringView(keys)));
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

} // namespace

PlayerMenus::PlayerMenus(QWidget &window)
{
    fileMenu = menu(window, "fileMenu", QT_TRANSLATE_NOOP("PlayerMenus", "&File"));
    openAction = itemWithShortcut(fileMenu, "openAction", QT_TRANSLATE_NOOP("PlayerMenus", "&Open file"), "Ctrl+O");
    addAction = itemWithShortcut(fileMenu, "addAction", QT_TRANSLATE_NOOP("PlayerMenus", "Add file"), "Ctrl+A");
    // addSeparator() returns the separator's action, so it can be named on the spot.
    fileMenu->addSeparator()->setObjectName(QStringLiteral("sep"));
    savePlaylistAction =
        itemWithShortcut(fileMenu, "savePlaylistAction", QT_TRANSLATE_NOOP("PlayerMenus", "&Save Playlist"), "Ctrl+S");
    loadPlaylistAction =
        itemWithShortcut(fileMenu, "loadPlaylistAction", QT_TRANSLATE_NOOP("PlayerMenus", "&Load playlist"), "Ctrl+L");
    fileMenu->addSeparator()->setObjectName(QStringLiteral("sep4"));
    exitAction = item(fileMenu, "exitAction", tr("E&xit"));

    viewMenu = menu(window, "viewMenu", QT_TRANSLATE_NOOP("PlayerMenus", "&View"));
    // The key is part of the caption, not a shortcut: Qt binds nothing to it, and a translation
    // has to carry it along.
    fullScreenAction = item(viewMenu, "fullScreenAction", tr("&Fullscreen         Alt+Enter"));
    onTopAction = item(viewMenu, "onTopAction", tr("Always on &top"), true);
    compactAction = item(viewMenu, "compactAction", tr("&Compact"), true);
    zoomMenu = menu(window, "zoomMenu", QT_TRANSLATE_NOOP("PlayerMenus", "Zoom"));
    // addMenu() does not take ownership; the zoom menu stays a child of the window.
    viewMenu->addMenu(zoomMenu);
    // No QActionGroup joins these four, so Qt does not clear one check when another is set; that
    // is left to the code that sets them.
    halfSizeAction = item(zoomMenu, "halfSizeAction", tr("50%"), true);
    normalSizeAction = item(zoomMenu, "normalSizeAction", tr("100%"), true);
    doubleSizeAction = item(zoomMenu, "doubleSizeAction", tr("200%"), true);
    fitToSizeAction = item(zoomMenu, "fitToSizeAction", tr("Fit to size"), true);

    playMenu = menu(window, "playMenu", QT_TRANSLATE_NOOP("PlayerMenus", "&Play"));
    playAction = item(playMenu, "playAction", tr("Play"));
    pauseAction = item(playMenu, "pauseAction", tr("Pause"));
    stopAction = item(playMenu, "stopAction", tr("Stop"));
    playMenu->addSeparator()->setObjectName(QStringLiteral("sep2"));
    nextAction = item(playMenu, "nextAction", tr("Play Next"));
    previousAction = item(playMenu, "previousAction", tr("Play Previous"));
    playMenu->addSeparator()->setObjectName(QStringLiteral("sep3"));
    repeatPlaylistAction = item(playMenu, "repeatPlaylistAction", tr("Repeat Playlis"), true);
    repeatFileAction = item(playMenu, "repeatFileAction", tr("Repeat current file"), true);
    shuffleAction = item(playMenu, "shuffleAction", tr("Shuffle"), true);

    helpMenu = menu(window, "helpMenu", QT_TRANSLATE_NOOP("PlayerMenus", "&Help"));
    aboutAction = item(helpMenu, "aboutAction", tr("About"));

    listMenu = menu(window, "listMenu", QT_TRANSLATE_NOOP("PlayerMenus", "List"));
    playlistAction = item(listMenu, "playlistAction", tr("== PLAYLIST=="));
    listMenu->addSeparator()->setObjectName(QStringLiteral("listSeparator1"));
    // Nothing stands between the two separators yet, and QMenu by default draws neighbouring
    // separators as one. Their different names tell them apart.
    listMenu->addSeparator()->setObjectName(QStringLiteral("listSeparator2"));
    firstFileAction = item(listMenu, "firstFileAction", tr("Empty"));
    // A disabled item cannot be chosen, so the placeholder does nothing until other code enables
    // it.
    firstFileAction->setEnabled(false);

    // Must stay after the last item, because it dereferences the action pointers set above.
    nameForScreenReaders();
}

// Captions written for the eye, read as words; keys the window handles.
void PlayerMenus::nameForScreenReaders()
{
    MenuItemAccessible::setName(*savePlaylistAction, tr("Save playlist"));
    MenuItemAccessible::setName(*fullScreenAction, tr("Full screen"));
    // The action has no QKeySequence of its own from which the key could be read, so it is stated
    // here. This describes the key and does not replace the window's handling of it.
    MenuItemAccessible::setKeyBinding(*fullScreenAction, QKeySequence(Qt::ALT | Qt::Key_Enter));
    MenuItemAccessible::setName(*nextAction, tr("Play next"));
    MenuItemAccessible::setName(*previousAction, tr("Play previous"));
    MenuItemAccessible::setName(*repeatPlaylistAction, tr("Repeat playlist"));
    // The visible caption shows no key and no shortcut is set above, so within these menus F1 is
    // told only here.
    MenuItemAccessible::setKeyBinding(*aboutAction, QKeySequence(Qt::Key_F1));
    MenuItemAccessible::setName(*playlistAction, tr("Playlist"));
}
