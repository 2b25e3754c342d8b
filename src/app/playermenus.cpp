/*
 * Creates the menus and their actions with names, captions and starting states, and leaves them in
 * public pointers. menu() makes a menu, item() adds an action to it, and itemWithShortcut() builds
 * on item() to show a key as well. Nothing is connected here, so choosing an action has no effect
 * until other code listens to it.
 */
#include "app/playermenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

// The window is the parent and deletes the menu.
QMenu *menu(QWidget &window, const char *name, const char *title)
{
    auto *m = new QMenu(QLatin1StringView(title), &window);
    m->setObjectName(QLatin1StringView(name));
    return m;
}

// The menu owns the action that addAction() makes, so the returned pointer is valid only as long
// as the menu lives.
QAction *item(QMenu *menu, const char *name, const QString &caption, bool checkable = false)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1StringView(name));
    a->setCheckable(checkable);
    return a;
}

// The shortcut is shown in the menu, but the window's own key handler acts on
// it: the action is bound to the menu widget alone, so a key press runs once.
QAction *itemWithShortcut(QMenu *menu, const char *name, const char *caption, const char *keys)
{
    QAction *a = item(menu, name, QLatin1StringView(caption));
    a->setShortcut(QKeySequence(QLatin1StringView(keys)));
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

} // namespace

PlayerMenus::PlayerMenus(QWidget &window)
{
    mnuFile = menu(window, "mnuFile", "&File");
    itmOpen = itemWithShortcut(mnuFile, "itmOpen", "&Open file", "Ctrl+O");
    itmAdd = itemWithShortcut(mnuFile, "itmAdd", "Add file", "Ctrl+A");
    // A separator is an action too, which is why it can carry an object name.
    mnuFile->addSeparator()->setObjectName(QStringLiteral("sep"));
    itmSaveList = itemWithShortcut(mnuFile, "itmSaveList", "&Save Playlist", "Ctrl+S");
    itmLoadList = itemWithShortcut(mnuFile, "itmLoadList", "&Load playlist", "Ctrl+L");
    mnuFile->addSeparator()->setObjectName(QStringLiteral("sep4"));
    itmExit = item(mnuFile, "itmExit", QStringLiteral("E&xit"));

    mnuView = menu(window, "mnuView", "&View");
    // The key is only part of the caption: no shortcut is set, so this action does not react to
    // Alt+Enter by itself.
    itmFullscr = item(mnuView, "itmFullscr", QStringLiteral("&Fullscreen         Alt+Enter"));
    itmOnTop = item(mnuView, "itmOnTop", QStringLiteral("Always on &top"), true);
    itmCompact = item(mnuView, "itmCompact", QStringLiteral("&Compact"), true);
    // addMenu() does not take ownership of a submenu, so this one also needs the window as its
    // parent.
    itmZoom = menu(window, "itmZoom", "Zoom");
    mnuView->addMenu(itmZoom);
    // No QActionGroup joins the four sizes, so Qt does not uncheck one when another is checked.
    itmHalfSize = item(itmZoom, "itmHalfSize", QStringLiteral("50%"), true);
    itmNormalSize = item(itmZoom, "itmNormalSize", QStringLiteral("100%"), true);
    itmDoubleSize = item(itmZoom, "itmDoubleSize", QStringLiteral("200%"), true);
    itmFittoSize = item(itmZoom, "itmFittoSize", QStringLiteral("Fit to size"), true);
    // Matches no click: it sets the starting state, before anything can be connected to the
    // action.
    itmFittoSize->setChecked(true);

    mnuPlay = menu(window, "mnuPlay", "&Play");
    itmplay = item(mnuPlay, "itmplay", QStringLiteral("Play"));
    itmPause = item(mnuPlay, "itmPause", QStringLiteral("Pause"));
    itmStop = item(mnuPlay, "itmStop", QStringLiteral("Stop"));
    mnuPlay->addSeparator()->setObjectName(QStringLiteral("sep2"));
    itmPlNext = item(mnuPlay, "itmPlNext", QStringLiteral("Play Next"));
    itmPlPrev = item(mnuPlay, "itmPlPrev", QStringLiteral("Play Previous"));
    mnuPlay->addSeparator()->setObjectName(QStringLiteral("sep3"));
    // These three check marks are independent of each other as far as Qt is concerned.
    itmRepPlayList = item(mnuPlay, "itmRepPlayList", QStringLiteral("Repeat Playlis"), true);
    itmRepCurFile = item(mnuPlay, "itmRepCurFile", QStringLiteral("Repeat current file"), true);
    itmShuffle = item(mnuPlay, "itmShuffle", QStringLiteral("Shuffle"), true);

    mnuHelp = menu(window, "mnuHelp", "&Help");
    itmAbout = item(mnuHelp, "itmAbout", QStringLiteral("About"));

    mnuList = menu(window, "mnuList", "List");
    itmPlaylist = item(mnuList, "itmPlaylist", QStringLiteral("== PLAYLIST=="));
    // QMenu by default draws adjacent separators as one, so the second shows only once a visible
    // item stands between them.
    mnuList->addSeparator()->setObjectName(QStringLiteral("itmSep1"));
    mnuList->addSeparator()->setObjectName(QStringLiteral("itmSep2"));
    itmFiles = item(mnuList, "itmFiles", QStringLiteral("Empty"));
    itmFiles->setEnabled(false);
}
