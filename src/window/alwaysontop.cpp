#include "window/alwaysontop.h"

#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "window/presentationstate.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

AlwaysOnTop::AlwaysOnTop(QWidget &window, PresentationState &presentation, QAction *onTopAction, SettingsStore &store,
                         QObject *parent)
    : QObject(parent), m_window(window), m_presentation(presentation), m_store(store)
{
    connect(onTopAction, &QAction::triggered, this, &AlwaysOnTop::clicked);
    connect(&presentation, &PresentationState::onTopChanged, onTopAction, &QAction::setChecked);
    onTopAction->setChecked(presentation.isOnTop());
}

void AlwaysOnTop::restore()
{
    if (m_store.read(settingskeys::winPos, settingskeys::winPos, settingskeys::notOnTop) == settingskeys::onTop) {
        m_presentation.setOnTop(true);
        // Where it cannot be done, the state alone is restored: the user was
        // told when they set it.
        if (isSupported())
            setOnTop();
    }
}

void AlwaysOnTop::setOnTop()
{
    if (!isSupported()) {
        if (m_presentation.isOnTop() && !m_toldUnsupported) {
            m_toldUnsupported = true;
            reportFailure(tr("This desktop does not let a window keep itself above the others."));
        }
        return;
    }
    if (!setTopMost(m_presentation.isOnTop() ? 1 : 0, &m_window))
        reportFailure();
}

bool AlwaysOnTop::isSupported()
{
    // Qt's Wayland platform accepts the flag and does nothing with it.
    return !QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

void AlwaysOnTop::reportFailure(const QString &detail)
{
    QMessageBox box(QMessageBox::Critical, tr("Program Error"), tr("Positioning Error"), QMessageBox::Ok, &m_window);
    box.setInformativeText(detail);
    box.exec();
}

bool AlwaysOnTop::setTopMost(int mode, QWidget *window)
{
    if ((mode != 0 && mode != 1) || !window)
        return false;
    const bool on = mode == 1;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return true;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow *handle = window->windowHandle()) {
        // The shown window is told the flag as it stands: setWindowFlags()
        // would hide it and show it again, and a maximised window shown
        // anew takes its maximised size as its normal one.
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on;
}

void AlwaysOnTop::clicked()
{
    // The click has inverted the check mark already; the state follows, and the mark shows it.
    m_presentation.setOnTop(!m_presentation.isOnTop());
    setOnTop();
    m_store.write(settingskeys::winPos, settingskeys::winPos,
                  m_presentation.isOnTop() ? settingskeys::onTop : settingskeys::notOnTop);
    m_store.saveSoon(); // on disk at once: a crash keeps it
}
