/*
 * Builds the main window's controls in one pass of the constructor, from positions and sizes in
 * twips that place() turns into pixels. The struct keeps bare pointers to widgets created under
 * the window. Creation order matters: a later sibling lies above an earlier one, and the menu
 * labels must all exist before fitToTexts moves them as a row. No signals are connected here; that
 * is left to the code that uses the pointers.
 */
#include "app/playercontrols.h"

#include "common/twips.h"
#include "widgets/menulabel.h"
#include "widgets/picturebutton.h"
#include "widgets/playlistview.h"
#include "video/videoarea.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

namespace {

const QCursor &handCursor()
{
    // Built at the first call and then shared: a QPixmap needs the application object, which does
    // not exist yet when globals are initialised. 12, 1 is the hot spot, the pixel of the picture
    // that does the pointing.
    static const QCursor cursor(QPixmap(QStringLiteral(":/cursors/hand.png")), 12, 1);
    return cursor;
}

void place(QWidget *w, const char *name, double left, double top, double width, double height)
{
    w->setObjectName(QLatin1StringView(name));
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel, and a button of 615
    // by 420 twips comes to 41 by 28.
    w->setGeometry(twips::toPixels(left, top, width, height, *w));
}

QFont font(const char *family, double points, bool bold = false, bool italic = false)
{
    QFont f{QLatin1StringView(family)};
    // The sizes are fractions such as 8.25, which the integer setPointSize() could not take.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A translation may be longer than the label its English text was placed
// in: that label grows to its text, and the labels after it move right so
// as not to cover it. Texts that fit keep the places they were given.
void fitToTexts(std::initializer_list<MenuLabel *> row)
{
    // Right edge of the text placed so far, 0 before the first label. Say the first label is at 1
    // with a text 40 wide: end becomes 41, and with a gap of 6 a second label designed at 24 moves
    // to 47.
    int end = 0;
    for (MenuLabel *label : row) {
        const int gap = end > 0 ? label->fontMetrics().averageCharWidth() : 0;
        const int text = label->sizeHint().width();
        label->setGeometry(std::max(label->x(), end + gap), label->y(), std::max(label->width(), text),
                           label->height());
        // Counts the text, not the label: a label at 24, 30 wide with a text of 18, gives 42 and
        // not 54, so spare width pushes nothing aside. The lower bound of 1 covers an empty text.
        end = label->x() + std::min(label->width(), std::max(text, 1));
    }
}

PictureButton *button(QWidget &window, const char *name, const char *picture, const char *tip,
                      double left, double top, double width, double height)
{
    auto *b = new PictureButton(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(picture)), &window);
    place(b, name, left, top, width, height);
    // The tip arrives as source text, only marked for translation by the caller; the context here
    // must be the one named in that mark, or the lookup finds nothing.
    b->setToolTip(QCoreApplication::translate("PlayerControls", tip));
    b->setCursor(handCursor());
    b->setFont(font("MS Sans Serif", 8.25));
    // Tab reaches the button, but a mouse click does not take the focus away from where it was,
    // such as the playlist.
    b->setFocusPolicy(Qt::TabFocus);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, PlayerControls::lightBlue);
    b->setPalette(p);
    return b;
}

MenuLabel *menuLabel(QWidget &window, const char *name, const char *caption, double left, double width)
{
    auto *l = new MenuLabel(QCoreApplication::translate("MenuLabels", caption), &window);
    place(l, name, left, 0, width, 195);
    QFont f = font("MS Sans Serif", 8.25);
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, PlayerControls::yellow);
    l->setPalette(p);
    l->setCursor(handCursor());
    // Comes after the font, on which the size of the text depends.
    l->adjustSize();
    return l;
}

} // namespace

// The members have no initialisers, so each pointer is indeterminate until its line below has run;
// a new member needs an assignment here.
PlayerControls::PlayerControls(QWidget &window, MediaEngine &engine)
{
    // Created from the back to the front: the backdrop, the video over it,
    // then the buttons, the list and the labels over the video where they meet.
    backdrop = new QWidget(&window);
    place(backdrop, "backdrop", 2640, 240, 2625, 1935);
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // black set below would not show.
    backdrop->setAutoFillBackground(true);
    QPalette black = backdrop->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::black);
    backdrop->setPalette(black);

    videoArea = new VideoArea(engine, &window);
    videoArea->setAccessibleName(QCoreApplication::translate("PlayerControls", "Video"));
    place(videoArea, "videoArea", 0, 240, 2625, 2805);

    removeButton = button(window, "removeButton", "remove",
                          QT_TRANSLATE_NOOP("PlayerControls", "Remove file from playlist"), 5400, 4440, 1215, 290);
    addButton = button(window, "addButton", "add", QT_TRANSLATE_NOOP("PlayerControls", "Add file to playlist"), 5400,
                       4080, 1215, 290);
    // The buttons of this row start 600 twips apart but are 615 wide, so neighbours overlap by 15:
    // previous covers 0 to 615, play 600 to 1215. The one created later lies on top there.
    previousButton = button(window, "previousButton", "prev", QT_TRANSLATE_NOOP("PlayerControls", "Play Previous"), 0,
                            4200, 615, 420);
    playButton = button(window, "playButton", "play", QT_TRANSLATE_NOOP("PlayerControls", "Play"), 600, 4200, 615, 420);
    pauseButton =
        button(window, "pauseButton", "pause", QT_TRANSLATE_NOOP("PlayerControls", "Pause"), 1200, 4200, 615, 420);
    stopButton =
        button(window, "stopButton", "stop", QT_TRANSLATE_NOOP("PlayerControls", "Stop"), 1800, 4200, 615, 420);
    nextButton =
        button(window, "nextButton", "next", QT_TRANSLATE_NOOP("PlayerControls", "Play next"), 2400, 4200, 615, 420);
    openButton =
        button(window, "openButton", "open", QT_TRANSLATE_NOOP("PlayerControls", "Open file"), 3000, 4200, 615, 420);
    muteButton =
        button(window, "muteButton", "mute-off", QT_TRANSLATE_NOOP("PlayerControls", "Mute"), 3600, 4200, 615, 420);
    muteButton->setCheckable(true); // checked while muted

    playlistView = new PlaylistView(&window);
    place(playlistView, "playlistView", 5400, 240, 1935, 3300);
    playlistView->setFont(font("Tahoma", 8.25));
    playlistView->setCursor(handCursor());
    // The viewport is a widget of its own covering the inside of the view, so it is given the
    // cursor as well.
    playlistView->viewport()->setCursor(handCursor());
    QPalette listPalette = playlistView->palette();
    listPalette.setColor(QPalette::Base, lightBlue);
    listPalette.setColor(QPalette::Text, Qt::black);
    playlistView->setPalette(listPalette);

    fileLabel = menuLabel(window, "fileLabel", QT_TRANSLATE_NOOP("MenuLabels", "File"), 15, 240);
    viewLabel = menuLabel(window, "viewLabel", QT_TRANSLATE_NOOP("MenuLabels", "View"), 360, 345);
    playLabel = menuLabel(window, "playLabel", QT_TRANSLATE_NOOP("MenuLabels", "Play"), 840, 300);
    helpLabel = menuLabel(window, "helpLabel", QT_TRANSLATE_NOOP("MenuLabels", "Help"), 1320, 330);
    // Left to right, since each label is placed by the end of the one before it.
    fitToTexts({fileLabel, viewLabel, playLabel, helpLabel});

    listLabel = new MenuLabel(QCoreApplication::translate("MenuLabels", "List"), &window);
    place(listLabel, "listLabel", 1800, 0, 480, 240);
    listLabel->setFont(font("MS Sans Serif", 9.75, true, true));
    listLabel->setAutoFillBackground(true);
    QPalette labelPalette = listLabel->palette();
    labelPalette.setColor(QPalette::Window, lightBlue);
    labelPalette.setColor(QPalette::WindowText, yellow);
    listLabel->setPalette(labelPalette);
    listLabel->setCursor(handCursor());
    listLabel->adjustSize();
    // An explicit hide() also holds when the window is shown: the label stays away until it is
    // shown itself.
    listLabel->hide();

    // The keyboard's way through the window, in reading order.
    QWidget *const tabOrder[] = {playlistView, previousButton, playButton, pauseButton, stopButton, nextButton, openButton, muteButton, addButton, removeButton};
    // Each call puts the second widget right after the first, so the pairs must be linked from the
    // front on. Without this, Tab would follow the order of creation, in which the remove button
    // precedes the playlist.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    playlistView->setFocus(); // where the window opens with the focus
}
