#pragma once

#include "widgets/uniformlistview.h"

#include <QStringList>

// The list `playlistView`: shows the playlist model and reports what the user does
// with it. Dropped local files and folders arrive as paths, in the order the
// file manager gives them, web addresses (http, https) as they are, also
// those a browser drops as text alone; a drop without either reports nothing.
// Enter (but not Alt+Enter, the window's full screen key) and Delete are
// reported before the list's own handling of the key. The tooltip is the
// whole text of the entry under the mouse pointer (with the title its
// playlist gave it on a line below), "" where there is none.
// Assistive technology reads it as the list "Playlist", an item per entry,
// whose action "Play" plays it as a double-click does. While it holds the
// keyboard focus a frame in the highlight colour runs round it.
class PlaylistView final : public UniformListView
{
    Q_OBJECT

public:
    explicit PlaylistView(QWidget *parent = nullptr);

    static constexpr int kFocusFrameWidth = 2;

signals:
    void doubleClicked();
    void filesDropped(const QStringList &paths);
    // Dropped files whose names are not valid UTF-8 text: left out, as shown here.
    void namesRefused(const QStringList &names);
    void enterPressed();
    void deletePressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showTip(const QPoint &globalPos, const QString &tip, const QModelIndex &entry);
    static QString asPlainText(const QString &tip);
};
