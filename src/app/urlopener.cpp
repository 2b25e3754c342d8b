/*
 * Asks for a web address in a modal dialog and hands the accepted one, trimmed, to the callback
 * given at construction.
 */
#include "app/urlopener.h"

#include "common/playingcaption.h"
#include "common/webaddress.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

UrlOpener::UrlOpener(QWidget &window, Open open, QObject *parent)
    : QObject(parent), m_window(window), m_open(std::move(open))
{
}

void UrlOpener::open()
{
    // Empty unless the clipboard text as a whole is one web address, so other copied text is not
    // offered.
    const QString preset = webaddress::fromText(QGuiApplication::clipboard()->text());
    bool ok = false;
    const QString text =
        QInputDialog::getText(&m_window, title(), tr("Address (http:// or https://):"), QLineEdit::Normal, preset, &ok);
    if (!ok || text.trimmed().isEmpty())
        return;
    const QString address = webaddress::fromText(text);
    if (address.isEmpty()) {
        QMessageBox::warning(&m_window, appTitle,
                             tr("\"%1\" is not a web address: Ondavia opens addresses that begin "
                                "with http:// or https://.")
                                 .arg(text.trimmed()));
        return;
    }
    m_open({address});
}
