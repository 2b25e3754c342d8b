/*
 * Fills a menu with one item per caption, leaving the work until the menu is about to show. A
 * build stores the caption function and marks the menu stale; refresh() then deletes the earlier
 * items and has fill() make new ones, either directly or as range submenus that call fill() again
 * when they open. Element 0's action comes from outside, so its text and enabled state are written
 * at once and it is never deleted.
 */
#include "window/filesmenu.h"

#include "window/scrollablemenustyle.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// An item's text shows "&" as itself rather than as an access key.
QString menuText(const QString &caption)
{
    return QString(caption).replace(QLatin1Char('&'), QLatin1StringView("&&"));
}

} // namespace

FilesMenu::FilesMenu(QMenu &listMenu, QAction &element0, QObject *parent)
    : QObject(parent), m_mnuList(listMenu), m_element0(element0),
      m_captions([first = element0.text()](int) { return first; }), m_style(new ScrollableMenuStyle)
{
    // setStyle() takes no ownership, so the style needs a parent; the range submenus share it.
    m_style->setParent(this);
    m_mnuList.setStyle(m_style);
    // The two separators under "== PLAYLIST==" show as two lines.
    m_mnuList.setSeparatorsCollapsible(false);
    connect(&m_mnuList, &QMenu::aboutToShow, this, &FilesMenu::refresh);
    connect(&m_element0, &QAction::triggered, this, [this] { emit chosen(0); });
}

QString FilesMenu::caption(int element) const
{
    return element >= 0 && element < m_count ? m_captions(element) : QString();
}

void FilesMenu::build(int n, Captions captions)
{
    if (n <= 0)
        return;
    // A shorter build wraps the old function instead of replacing it: with 5 elements and n = 2,
    // elements 0 and 1 ask now, 2 to 4 ask before.
    if (n >= m_count) {
        m_captions = std::move(captions);
    } else {
        // The elements past the new ones keep the captions they had.
        m_captions = [n, now = std::move(captions), before = std::move(m_captions)](int element) {
            return element < n ? now(element) : before(element);
        };
    }
    m_count = std::max(m_count, n);
    m_element0.setText(menuText(m_captions(0)));
    m_element0.setEnabled(true);
    m_stale = true;
}

void FilesMenu::build(const QStringList &texts)
{
    build(int(texts.size()), [texts](int element) { return texts[element]; });
}

void FilesMenu::showEmpty()
{
    // No stale mark is needed, as element 0's action is changed in place.
    if (m_count == 1) {
        m_captions = [](int) { return tr("Empty"); };
    } else {
        m_captions = [others = std::move(m_captions)](int element) {
            return element == 0 ? tr("Empty") : others(element);
        };
    }
    m_element0.setText(m_captions(0));
    m_element0.setEnabled(false);
}

void FilesMenu::unloadFileItems()
{
    if (m_count > 1) {
        // Only element 0's caption is kept, not what the others were read from.
        m_captions = [first = m_captions(0)](int) { return first; };
        m_count = 1;
        m_stale = true;
    }
}

void FilesMenu::refresh()
{
    if (!m_stale)
        return;
    m_stale = false;
    // Deleting an item or submenu also takes it out of the menu. Element 0 is not in m_made, so it
    // is removed by hand, to be added again in first place.
    qDeleteAll(std::exchange(m_made, {}));
    m_mnuList.removeAction(&m_element0);
    m_made = fill(m_mnuList, 0, count());
}

QList<QObject *> FilesMenu::fill(QMenu &menu, int first, int end)
{
    const qint64 n = end - first;
    QList<QAction *> items;
    QList<QObject *> made;
    if (n <= pageSize) {
        for (int i = first; i < end; ++i) {
            items.append(item(i, menu));
            if (i != 0)
                made.append(items.last());
        }
    } else {
        // The smallest power of pageSize that leaves at most pageSize ranges.
        qint64 range = pageSize;
        // 1200 elements keep a range of 500 and give 3 submenus; 300000 would need 600, so the
        // range grows to 250000 and gives 2.
        while ((n + range - 1) / range > pageSize)
            range *= pageSize;
        for (qint64 from = first; from < end; from += range) {
            QMenu *sub = rangeMenu(int(from), int(std::min<qint64>(end, from + range)), menu);
            items.append(sub->menuAction());
            made.append(sub);
        }
    }
    menu.addActions(items);
    return made;
}

QAction *FilesMenu::item(int element, QMenu &menu)
{
    if (element == 0)
        return &m_element0;
    auto *a = new QAction(menuText(m_captions(element)), &menu);
    connect(a, &QAction::triggered, this, [this, element] { emit chosen(element); });
    return a;
}

QMenu *FilesMenu::rangeMenu(int first, int end, QMenu &parent)
{
    auto *sub = new QMenu(QStringLiteral("%1 – %2").arg(first + 1).arg(end), &parent);
    sub->setStyle(m_style);
    connect(sub, &QMenu::aboutToShow, this, [this, sub, first, end] {
        // Filled at the first opening only; the items made are the submenu's children and go with
        // it.
        if (sub->isEmpty())
            fill(*sub, first, end);
    });
    return sub;
}
