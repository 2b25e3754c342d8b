#include "app/playermenus.h"

#include "widgets/menuitemaccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

QMenu *menu(QWidget &window, const char *name, const char *title)
{
    auto *m = new QMenu(QLatin1StringView(title), &window);
    m->setObjectName(QLatin1StringView(name));
    return m;
}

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
    fileMenu = menu(window, "fileMenu", "&File");
    openAction = itemWithShortcut(fileMenu, "openAction", "&Open file", "Ctrl+O");
    addAction = itemWithShortcut(fileMenu, "addAction", "Add file", "Ctrl+A");
    fileMenu->addSeparator()->setObjectName(QStringLiteral("sep"));
    savePlaylistAction = itemWithShortcut(fileMenu, "savePlaylistAction", "&Save Playlist", "Ctrl+S");
    loadPlaylistAction = itemWithShortcut(fileMenu, "loadPlaylistAction", "&Load playlist", "Ctrl+L");
    fileMenu->addSeparator()->setObjectName(QStringLiteral("sep4"));
    exitAction = item(fileMenu, "exitAction", QStringLiteral("E&xit"));

    viewMenu = menu(window, "viewMenu", "&View");
    fullScreenAction = item(viewMenu, "fullScreenAction", QStringLiteral("&Fullscreen         Alt+Enter"));
    onTopAction = item(viewMenu, "onTopAction", QStringLiteral("Always on &top"), true);
    compactAction = item(viewMenu, "compactAction", QStringLiteral("&Compact"), true);
    zoomMenu = menu(window, "zoomMenu", "Zoom");
    viewMenu->addMenu(zoomMenu);
    halfSizeAction = item(zoomMenu, "halfSizeAction", QStringLiteral("50%"), true);
    normalSizeAction = item(zoomMenu, "normalSizeAction", QStringLiteral("100%"), true);
    doubleSizeAction = item(zoomMenu, "doubleSizeAction", QStringLiteral("200%"), true);
    fitToSizeAction = item(zoomMenu, "fitToSizeAction", QStringLiteral("Fit to size"), true);

    playMenu = menu(window, "playMenu", "&Play");
    playAction = item(playMenu, "playAction", QStringLiteral("Play"));
    pauseAction = item(playMenu, "pauseAction", QStringLiteral("Pause"));
    stopAction = item(playMenu, "stopAction", QStringLiteral("Stop"));
    playMenu->addSeparator()->setObjectName(QStringLiteral("sep2"));
    nextAction = item(playMenu, "nextAction", QStringLiteral("Play Next"));
    previousAction = item(playMenu, "previousAction", QStringLiteral("Play Previous"));
    playMenu->addSeparator()->setObjectName(QStringLiteral("sep3"));
    repeatPlaylistAction = item(playMenu, "repeatPlaylistAction", QStringLiteral("Repeat Playlis"), true);
    repeatFileAction = item(playMenu, "repeatFileAction", QStringLiteral("Repeat current file"), true);
    shuffleAction = item(playMenu, "shuffleAction", QStringLiteral("Shuffle"), true);

    helpMenu = menu(window, "helpMenu", "&Help");
    aboutAction = item(helpMenu, "aboutAction", QStringLiteral("About"));

    listMenu = menu(window, "listMenu", "List");
    playlistAction = item(listMenu, "playlistAction", QStringLiteral("== PLAYLIST=="));
    listMenu->addSeparator()->setObjectName(QStringLiteral("listSeparator1"));
    listMenu->addSeparator()->setObjectName(QStringLiteral("listSeparator2"));
    firstFileAction = item(listMenu, "firstFileAction", QStringLiteral("Empty"));
    firstFileAction->setEnabled(false);

    nameForScreenReaders();
}

// Captions written for the eye, read as words; keys the window handles.
void PlayerMenus::nameForScreenReaders()
{
    MenuItemAccessible::setName(*savePlaylistAction, tr("Save playlist"));
    MenuItemAccessible::setName(*fullScreenAction, tr("Full screen"));
    MenuItemAccessible::setKeyBinding(*fullScreenAction, QKeySequence(Qt::ALT | Qt::Key_Enter));
    MenuItemAccessible::setName(*nextAction, tr("Play next"));
    MenuItemAccessible::setName(*previousAction, tr("Play previous"));
    MenuItemAccessible::setName(*repeatPlaylistAction, tr("Repeat playlist"));
    MenuItemAccessible::setKeyBinding(*aboutAction, QKeySequence(Qt::Key_F1));
    MenuItemAccessible::setName(*playlistAction, tr("Playlist"));
}
