#pragma once

#include <QList>
#include <QObject>

class MenuLabel;
class QMenu;
class QWidget;

// The row of labels that serves as the window's menu bar: a press of any mouse
// button on "File", "View", "Play" or "Help" pops up its menu just below the
// row, at the video area's top. The File menu opens at the window's left edge,
// the others at their label's left edge. The pop-ups are modal (exec()).
//
// The compact view's "List" label belongs to the row too, though its owner
// pops its menu up. With one of the row's menus open, Left and Right close it
// and open the neighbouring one (wrapping round, skipping a hidden label), as
// in a menu bar; in a submenu Left closes the submenu and Right opens one
// where the active item has it. A menu opened without a mouse button held
// (the keyboard, assistive technology) opens with its first item active.
// Assistive technology sees the row as a menu bar of menu items.
class LabelMenuBar final : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        MenuLabel *label;
        QMenu *menu;
    };

    LabelMenuBar(QWidget &window, QWidget &mediaPlayer1, Entry file, Entry view, Entry play, Entry help, Entry list,
                 QObject *parent = nullptr);

    // The bar of window's row, nullptr when it has none.
    static LabelMenuBar *of(const QWidget &window);

    QWidget &window() const { return m_window; }
    // From left to right: File, View, Play, Help, List.
    QList<MenuLabel *> labels() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pops the menu up at x pixels from the window's left edge, at the video area's top.
    void popUp(QMenu *menu, int x);
    // The entry whose menu is menu or holds it as a submenu, -1 when none.
    int entryOf(QMenu *menu) const;
    // Left or Right in an open menu of the row; true when it moved to another menu.
    bool moveToNeighbour(QMenu &menu, int key);

    QWidget &m_window;
    QWidget &m_mediaPlayer1;
    QList<Entry> m_entries;
};
