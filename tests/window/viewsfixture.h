#pragma once

#include "app/playerwindow.h"
#include "common/twips.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "storedplaylist.h"
#include "widgets/menulabel.h"
#include "widgets/picturebutton.h"
#include "widgets/playlistview.h"
#include "window/compactview.h"
#include "window/windowgeometry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSizeF>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>

// Values are applied in whole pixels, 15 twips each here: a figure read back
// may differ from the formula's by up to one pixel.
constexpr double onePixel = 15;

inline bool nearTwips(double a, double b)
{
    return std::abs(a - b) <= onePixel;
}

inline bool nearTwips(const QSizeF &a, const QSizeF &b)
{
    return nearTwips(a.width(), b.width()) && nearTwips(a.height(), b.height());
}

#define QCOMPARE_TWIPS(actual, expected)                                                                          \
    QVERIFY2(nearTwips((actual), (expected)),                                                                    \
             qPrintable(QStringLiteral(#actual " is %1, expected %2").arg(actual).arg(expected)))

// A control's place in twips, as the control reports it in the window's client area.
struct TwipsRect
{
    double left, top, width, height;
};

inline TwipsRect twipsOf(const QWidget *w)
{
    return {twips::fromPixelsX(w->x(), *w), twips::fromPixelsY(w->y(), *w), twips::fromPixelsX(w->width(), *w),
            twips::fromPixelsY(w->height(), *w)};
}

// Stores the playlist and the view to start in; false when the store could not be written.
inline bool storeSettings(const QStringList &playlist, bool compact = false)
{
    if (!storePlaylist(playlist))
        return false;
    SettingsStore store;
    store.write(settingskeys::view, settingskeys::compact,
                compact ? settingskeys::compactOn : settingskeys::compactOff);
    return store.sync();
}

inline QStringList musicPaths(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/music/song %1.wav").arg(i));
    return paths;
}

// What a menu shows: each item's text, "-" for a separator, " (disabled)"
// after an item that cannot be chosen and " >" after a submenu.
inline QStringList shownItems(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            out.append(QStringLiteral("-"));
        else
            out.append(a->text() + (a->menu() ? QStringLiteral(" >") : QString()) +
                       (a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    }
    return out;
}

// The transport row from left to right.
inline std::array<QWidget *, 7> transportRow(const PlayerControls &c)
{
    return {c.previousButton, c.playButton, c.pauseButton, c.stopButton, c.nextButton, c.openButton, c.muteButton};
}

// A started window on the recording engine.
struct Player
{
    explicit Player(const QStringList &arguments = {}) { started = w.start(arguments); }

    const PlayerControls &c() const { return w.controls(); }
    CompactView &compactView() { return *w.findChild<CompactView *>(); }
    int selected() const { return w.selectedIndex(); }
    double outerWidth() const { return windowgeometry::outerWidth(w); }
    double outerHeight() const { return windowgeometry::outerHeight(w); }
    void setOuterSize(double width, double height)
    {
        windowgeometry::setOuterWidth(w, width);
        windowgeometry::setOuterHeight(w, height);
    }

    // Presses "List" and hands the menu that pops up to whileOpen, which
    // may choose an item; the menu is closed afterwards. Returns what the
    // menu showed, or an empty list when nothing popped up.
    QStringList popUpList(const std::function<void(QMenu &)> &whileOpen = {})
    {
        QStringList shown;
        QTimer::singleShot(0, &w, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = shownItems(menu);
            if (whileOpen)
                whileOpen(*menu);
            if (menu->isVisible())
                menu->close();
        });
        // A hidden label cannot be clicked; Alt+L presses it all the same.
        if (c().listLabel->isVisible())
            QTest::mouseClick(c().listLabel, Qt::LeftButton);
        else
            c().listLabel->press();
        QCoreApplication::processEvents(); // the check runs even when no menu blocked
        return shown;
    }

    RecordingEngine engine;
    PlayerWindow w{engine};
    bool started = false;
};

// Clicks the item as the user would, which closes the menu.
inline void clickItem(QMenu &menu, QAction *item)
{
    QVERIFY(item);
    const QRect area = menu.actionGeometry(item);
    QVERIFY(!area.isEmpty());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, area.center());
}

inline QAction *itemNamed(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}
