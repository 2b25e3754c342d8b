#include "app/playercontrols.h"

#include "common/twips.h"
#include "widgets/menulabel.h"
#include "widgets/picturebutton.h"
#include "widgets/playlistview.h"
#include "video/videoarea.h"

#include <QCursor>
#include <QPixmap>

namespace {

const QCursor &handCursor()
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 12, 1);
    return cursor;
}

void place(QWidget *w, const char *name, double left, double top, double width, double height)
{
    w->setObjectName(QLatin1StringView(name));
    w->setGeometry(twips::toPixels(left, top, width, height, *w));
}

QFont font(const char *family, double points, bool bold = false, bool italic = false)
{
    QFont f{QLatin1StringView(family)};
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

PictureButton *button(QWidget &window, const char *name, const char *picture, const char *tip,
                      double left, double top, double width, double height)
{
    auto *b = new PictureButton(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(picture)), &window);
    place(b, name, left, top, width, height);
    b->setToolTip(QLatin1StringView(tip));
    b->setCursor(handCursor());
    b->setFont(font("MS Sans Serif", 8.25));
    b->setFocusPolicy(Qt::TabFocus);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, PlayerControls::lightBlue);
    b->setPalette(p);
    return b;
}

MenuLabel *menuLabel(QWidget &window, const char *name, const char *caption, double left, double width)
{
    auto *l = new MenuLabel(QLatin1StringView(caption), &window);
    place(l, name, left, 0, width, 195);
    QFont f = font("MS Sans Serif", 8.25);
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, PlayerControls::yellow);
    l->setPalette(p);
    l->setCursor(handCursor());
    l->adjustSize();
    return l;
}

} // namespace

PlayerControls::PlayerControls(QWidget &window, MediaEngine &engine)
{
    // Created from the back to the front: the backdrop, the video over it,
    // then the buttons, the list and the labels over the video where they meet.
    backdrop = new QWidget(&window);
    place(backdrop, "backdrop", 2640, 240, 2625, 1935);
    backdrop->setAutoFillBackground(true);
    QPalette black = backdrop->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::black);
    backdrop->setPalette(black);

    videoArea = new VideoArea(engine, &window);
    videoArea->setAccessibleName(QStringLiteral("Video"));
    place(videoArea, "videoArea", 0, 240, 2625, 2805);

    removeButton = button(window, "removeButton", "remove", "Remove file from playlist", 5400, 4440, 1215, 290);
    addButton = button(window, "addButton", "add", "Add file to playlist", 5400, 4080, 1215, 290);
    previousButton = button(window, "previousButton", "prev", "Play Previous", 0, 4200, 615, 420);
    playButton = button(window, "playButton", "play", "Play", 600, 4200, 615, 420);
    pauseButton = button(window, "pauseButton", "pause", "Pause", 1200, 4200, 615, 420);
    stopButton = button(window, "stopButton", "stop", "Stop", 1800, 4200, 615, 420);
    nextButton = button(window, "nextButton", "next", "Play next", 2400, 4200, 615, 420);
    openButton = button(window, "openButton", "open", "Open file", 3000, 4200, 615, 420);
    muteButton = button(window, "muteButton", "mute-off", "Mute", 3600, 4200, 615, 420);
    muteButton->setCheckable(true); // checked while muted

    playlistView = new PlaylistView(&window);
    place(playlistView, "playlistView", 5400, 240, 1935, 3300);
    playlistView->setFont(font("Tahoma", 8.25));
    playlistView->setCursor(handCursor());
    playlistView->viewport()->setCursor(handCursor());
    QPalette listPalette = playlistView->palette();
    listPalette.setColor(QPalette::Base, lightBlue);
    listPalette.setColor(QPalette::Text, Qt::black);
    playlistView->setPalette(listPalette);

    fileLabel = menuLabel(window, "fileLabel", "File", 15, 240);
    viewLabel = menuLabel(window, "viewLabel", "View", 360, 345);
    playLabel = menuLabel(window, "playLabel", "Play", 840, 300);
    helpLabel = menuLabel(window, "helpLabel", "Help", 1320, 330);

    listLabel = new MenuLabel(QStringLiteral("List"), &window);
    place(listLabel, "listLabel", 1800, 0, 480, 240);
    listLabel->setFont(font("MS Sans Serif", 9.75, true, true));
    listLabel->setAutoFillBackground(true);
    QPalette labelPalette = listLabel->palette();
    labelPalette.setColor(QPalette::Window, lightBlue);
    labelPalette.setColor(QPalette::WindowText, yellow);
    listLabel->setPalette(labelPalette);
    listLabel->setCursor(handCursor());
    listLabel->adjustSize();
    listLabel->hide();

    // The keyboard's way through the window, in reading order.
    QWidget *const tabOrder[] = {playlistView, previousButton, playButton, pauseButton, stopButton, nextButton, openButton, muteButton, addButton, removeButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    playlistView->setFocus(); // where the window opens with the focus
}
