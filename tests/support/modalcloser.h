#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Closes every pop-up menu and modal window that opens while it lives (menus
// and dialogs run their own event loop, so the test cannot close them in
// line) and records what it closed, in order. An optional hook sees a window
// before it is closed and may close it itself (return true).
class ModalCloser final : public QObject
{
    Q_OBJECT

public:
    struct Closed
    {
        QString className;  // "QMenu", "QFileDialog", "AboutBox", "QMessageBox" …
        QString objectName; // "fileMenu" …
        QString title;      // the window title
        QString text;       // a message box's text
        QPoint pos;         // where it stood on the screen
    };
    using Hook = std::function<bool(QWidget *window)>;

    explicit ModalCloser(Hook hook = {}, QObject *parent = nullptr);

    QList<Closed> closed;
    QStringList names() const; // objectName, or className when it has none

private:
    void poll();

    Hook m_hook;
    QTimer m_timer;
};
