#pragma once

#include "app/playerwindow.h"
#include "modalaction.h"
#include "playlisteditor/playlisteditor.h"
#include "support/recordingengine.h"
#include "support/rowtexts.h"
#include "widgets/picturebutton.h"
#include "widgets/playlistview.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// A started window on the recording engine, its list filled with the given
// entries. Its file dialogs answer from queues (an empty queue cancels) and
// note what they were asked; every message box is noted and answered at once.
class EditorWindow final
{
public:
    explicit EditorWindow(const QStringList &paths = {}, int selected = -1,
                          PlaylistModel::Separator separator = PlaylistModel::Separator::Normal)
    {
        started = w.start({});
        w.playlist().append(paths, separator);
        select(selected);
        editor().setDialogs(
            [this](QWidget *, const QString &filter, const QString &title) {
                asked.append({filter, title});
                return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
            },
            [this](QWidget *, const QString &filter, const QString &title) {
                asked.append({filter, title});
                return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
            });
    }

    PlaylistEditor &editor() { return *w.findChild<PlaylistEditor *>(); }
    PlaylistView *list() const { return w.controls().playlistView; }
    const PlayerMenus &menus() const { return w.menus(); }
    const PlayerControls &controls() const { return w.controls(); }

    // What the list shows.
    QStringList texts() const { return rowTexts(*list()->model()); }
    int selected() const { return w.selectedIndex(); }
    void select(int row)
    {
        if (row < 0)
            list()->selectionModel()->clear();
        else
            list()->setCurrentIndex(w.playlist().index(row));
    }

    // Drags the URLs onto the list and drops them, as a file manager does,
    // offering the actions; returns the action the drop was taken with.
    Qt::DropAction drop(const QList<QUrl> &urls, Qt::DropActions actions = Qt::CopyAction)
    {
        QMimeData mime;
        mime.setUrls(urls);
        return drop(mime, actions);
    }

    // Drags the data onto the list and drops it.
    Qt::DropAction drop(const QMimeData &mime, Qt::DropActions actions = Qt::CopyAction)
    {
        QWidget *viewport = list()->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }

    struct Asked
    {
        QString filter;
        QString title;
        bool operator==(const Asked &) const = default;
    };
    QStringList openAnswers;
    QStringList saveAnswers;
    QList<Asked> asked;

    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes; // to a question

    RecordingEngine engine;
    PlayerWindow w{engine};
    bool started = false;

private:
    ModalAction<QMessageBox> m_messageBoxes{[this](QMessageBox &box) {
                                                  messages.append(box.text());
                                                  if (QAbstractButton *b = box.button(answer))
                                                      b->click();
                                                  else
                                                      box.accept();
                                              },
                                              ModalAction<QMessageBox>::Repeat};
};

inline char *toString(const EditorWindow::Asked &a)
{
    return QTest::toString(QString(a.title + QStringLiteral(" | ") + QString(a.filter).replace(QChar(0), u'|')));
}
