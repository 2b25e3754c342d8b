#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class ScrollableMenuStyle;

// The file items of the "List" menu (the family firstFileAction): element i stands
// for playlist entry i and shows that entry's text as it read when the family
// was last built. Element 0 is the menu's fixed item and is never removed;
// the others exist from a build until unloadFileItems().
//
// The family is kept as a function that gives an element's caption (reading
// the entries as they were at the build); the menu's items and their
// captions are made when the menu, or the range holding them, is about to
// show, so building costs the same whatever the length.
// Up to pageSize items stand in the menu itself, which scrolls when taller
// than the screen; a longer family is split into submenus of consecutive
// entries ("1 – 500", …), each made when it opens, so every entry stays
// reachable in a few steps.
class FilesMenu final : public QObject
{
    Q_OBJECT

public:
    static constexpr int pageSize = 500;

    FilesMenu(QMenu &listMenu, QAction &element0, QObject *parent = nullptr);

    QMenu &menu() const { return m_mnuList; }
    // The caption of an element, 0 <= element < count.
    using Captions = std::function<QString(int element)>;

    // Elements, element 0 included.
    int count() const { return m_count; }
    QString caption(int element) const;

    // Element i takes the caption captions(i), for i < n, and element 0 is
    // enabled; elements from n on keep what they had. captions is asked
    // only for the items of a menu about to show.
    void build(int n, Captions captions);
    void build(const QStringList &texts);
    // Element 0 reads "Empty" and is disabled.
    void showEmpty();
    // Removes elements 1 and up; element 0 keeps its caption and state.
    void unloadFileItems();

signals:
    void chosen(int element);

private:
    void refresh();
    // Puts the items of elements [first, end) into menu, split into submenus when many.
    // Returns what it made, for the next refresh to delete.
    QList<QObject *> fill(QMenu &menu, int first, int end);
    QAction *item(int element, QMenu &menu);
    QMenu *rangeMenu(int first, int end, QMenu &parent);

    QMenu &m_mnuList;
    QAction &m_element0;
    int m_count = 1;
    Captions m_captions;
    ScrollableMenuStyle *m_style;
    // What the last refresh added to listMenu: items or submenus.
    QList<QObject *> m_made;
    bool m_stale = false;
};
