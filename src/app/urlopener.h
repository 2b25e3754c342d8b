#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// "Open URL…" of the video area's menu: a one-line dialog asks for a web
// address (http or https), preset with the clipboard's when it holds one;
// the address is opened as a file handed to the window is (listed, then
// played). Text that is no web address is told in a message box.
class UrlOpener final : public QObject
{
    Q_OBJECT

public:
    // How the address is opened: the window's openFiles.
    using Open = std::function<void(const QStringList &paths)>;

    UrlOpener(QWidget &window, Open open, QObject *parent = nullptr);

    void open();
    // The dialog's title.
    static QString title() { return tr("Open URL"); }

private:
    QWidget &m_window;
    Open m_open;
};
