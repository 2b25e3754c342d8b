#pragma once

#include <QListView>
#include <QStringList>

// The list `List1`: shows the playlist model and reports what the user does
// with it. Dropped local files and folders arrive as paths, in the order the
// file manager gives them; a drop without local files reports nothing.
class PlaylistView final : public QListView
{
    Q_OBJECT

public:
    explicit PlaylistView(QWidget *parent = nullptr);

signals:
    void doubleClicked();
    void filesDropped(const QStringList &paths);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
