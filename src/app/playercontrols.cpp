/*
 * Builds the widgets of the main window in one pass and leaves them in public pointers for the
 * window's handlers. place() names a widget and turns its twips into pixels, while button() and
 * menuLabel() add the font, colours and hand cursor their kind shares. Each widget is created with
 * the window as its parent, and creation order decides which one lies on top where two overlap. No
 * signals are connected here.
 */
#include "app/playercontrols.h"

#include "common/twips.h"
#include "ui/menulabel.h"
#include "ui/picturebutton.h"
#include "ui/playlistview.h"
#include "views/video/mediacontrol.h"

#include <QCursor>
#include <QPixmap>

namespace {

// The cursor is built on the first call, not at program start, because a QPixmap needs the
// application object to exist.
const QCursor &handCursor()
{
    static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 12, 1);
    return cursor;
}

// The DPI is the widget's own. At 96 dpi, 600, 4200, 615, 420 twips become 40, 280, 41, 28 pixels.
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

// The picture is the base name of an icon resource: "mute-off" gives ":/icons/mute-off.svg".
PictureButton *button(QWidget &window, const char *name, const char *picture, const char *tip,
                      double left, double top, double width, double height)
{
    auto *b = new PictureButton(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(picture)), &window);
    place(b, name, left, top, width, height);
    b->setToolTip(QLatin1StringView(tip));
    b->setCursor(handCursor());
    b->setFont(font("MS Sans Serif", 8.25));
    // The Tab key reaches the button but a click does not move the focus, so the list can keep it
    // while the mouse is used.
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
    // Runs after setFont() so that the size hint can follow the font. The hint replaces the size
    // given to place(); the position stays.
    l->adjustSize();
    return l;
}

} // namespace

PlayerControls::PlayerControls(QWidget &window, MediaEngine &engine)
{
    // Created from the back to the front: the backdrop, the video over it,
    // then the buttons, the list and the labels over the video where they meet.
    PicBackGround = new QWidget(&window);
    place(PicBackGround, "PicBackGround", 2640, 240, 2625, 1935);
    // A plain child widget does not paint its Window colour unless this is set.
    PicBackGround->setAutoFillBackground(true);
    QPalette black = PicBackGround->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::black);
    PicBackGround->setPalette(black);

    MediaPlayer1 = new MediaControl(engine, &window);
    MediaPlayer1->setAccessibleName(QStringLiteral("Video"));
    place(MediaPlayer1, "MediaPlayer1", 0, 240, 2625, 2805);

    cmdRemove = button(window, "cmdRemove", "remove", "Remove file from playlist", 5400, 4440, 1215, 290);
    cmdAdd = button(window, "cmdAdd", "add", "Add file to playlist", 5400, 4080, 1215, 290);
    // Buttons 615 twips wide stand 600 apart, so at 96 dpi neighbours share a pixel column:
    // cmdPrev covers 0 to 40 and cmdPlay starts at 40.
    cmdPrev = button(window, "cmdPrev", "prev", "Play Previous", 0, 4200, 615, 420);
    cmdPlay = button(window, "cmdPlay", "play", "Play", 600, 4200, 615, 420);
    cmdPause = button(window, "cmdPause", "pause", "Pause", 1200, 4200, 615, 420);
    cmdStop = button(window, "cmdStop", "stop", "Stop", 1800, 4200, 615, 420);
    cmdNext = button(window, "cmdNext", "next", "Play next", 2400, 4200, 615, 420);
    cmdopen = button(window, "cmdopen", "open", "Open file", 3000, 4200, 615, 420);
    cmdMute = button(window, "cmdMute", "mute-off", "Mute", 3600, 4200, 615, 420);
    cmdMute->setCheckable(true); // checked while muted

    List1 = new PlaylistView(&window);
    place(List1, "List1", 5400, 240, 1935, 3300);
    List1->setFont(font("Tahoma", 8.25));
    List1->setCursor(handCursor());
    // The viewport is a widget of its own, lying over the list's contents.
    List1->viewport()->setCursor(handCursor());
    QPalette listPalette = List1->palette();
    listPalette.setColor(QPalette::Base, lightBlue);
    listPalette.setColor(QPalette::Text, Qt::black);
    List1->setPalette(listPalette);

    lblFile = menuLabel(window, "lblFile", "File", 15, 240);
    lblView = menuLabel(window, "lblView", "View", 360, 345);
    lblPlay = menuLabel(window, "lblPlay", "Play", 840, 300);
    lblHelp = menuLabel(window, "lblHelp", "Help", 1320, 330);

    lblList = new MenuLabel(QStringLiteral("List"), &window);
    place(lblList, "lblList", 1800, 0, 480, 240);
    lblList->setFont(font("MS Sans Serif", 9.75, true, true));
    lblList->setAutoFillBackground(true);
    QPalette listLabel = lblList->palette();
    listLabel.setColor(QPalette::Window, lightBlue);
    listLabel.setColor(QPalette::WindowText, yellow);
    lblList->setPalette(listLabel);
    lblList->setCursor(handCursor());
    lblList->adjustSize();
    // An explicit hide() keeps the label hidden when the window is shown; other children appear
    // with it.
    lblList->hide();

    // The keyboard's way through the window, in reading order.
    QWidget *const tabOrder[] = {List1, cmdPrev, cmdPlay, cmdPause, cmdStop, cmdNext, cmdopen, cmdMute, cmdAdd, cmdRemove};
    // Each call links one neighbouring pair, so the pairs must be set from first to last to form
    // the chain.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    List1->setFocus(); // where the window opens with the focus
}
