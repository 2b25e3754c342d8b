/*
 * Supplies Qt with accessible interfaces for this folder's widgets, for menu actions and for a
 * window that has a label menu bar. install() registers create(), which Qt then calls with an
 * object and one of its class names. A nullptr answer leaves the object to Qt's other factories.
 */
#include "widgets/accessiblefactory.h"

#include "widgets/labelmenubar.h"
#include "widgets/labelmenubaraccessible.h"
#include "widgets/menubarwindowaccessible.h"
#include "widgets/menulabel.h"
#include "widgets/menuitemaccessible.h"
#include "widgets/menulabelaccessible.h"
#include "widgets/picturebutton.h"
#include "widgets/picturebuttonaccessible.h"
#include "widgets/uniformlistaccessible.h"
#include "widgets/uniformlistview.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace {

// Asked for each class of the object from the most derived one up; answers
// for the most derived one only.
QAccessibleInterface *create(const QString &className, QObject *object)
{
    // The casts below ignore className, so without this test the object would be tried again under
    // each base class name.
    if (className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    if (auto *button = qobject_cast<PictureButton *>(object))
        return new PictureButtonAccessible(button);
    if (auto *label = qobject_cast<MenuLabel *>(object))
        return new MenuLabelAccessible(label);
    if (auto *list = qobject_cast<UniformListView *>(object))
        return new UniformListAccessible(list);
    if (auto *bar = qobject_cast<LabelMenuBar *>(object))
        return new LabelMenuBarAccessible(bar);
    if (auto *action = qobject_cast<QAction *>(object)) {
        const QList<QObject *> holders = action->associatedObjects();
        // One menu among the holders is enough; an action held only by other objects gets no
        // interface here.
        const bool inMenu =
            std::any_of(holders.begin(), holders.end(), [](QObject *holder) { return qobject_cast<QMenu *>(holder); });
        return inMenu ? new MenuItemAccessible(action) : nullptr;
    }
    // The bar must be a direct child of the window, as of() searches no deeper.
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && LabelMenuBar::of(*widget))
        return new MenuBarWindowAccessible(widget);
    return nullptr;
}

} // namespace

void accessiblefactory::install()
{
    // A local static's initialiser runs on the first call only, so later calls change nothing.
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    Q_UNUSED(installed)
}
