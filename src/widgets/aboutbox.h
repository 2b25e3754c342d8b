#pragma once

#include <QDialog>

class QLabel;
class PictureButton;

// The About box: a small black window with the banner picture, the
// program's version on it, and the OK picture button, which is both the
// default button (Enter) and the cancel button (Esc). Each showing creates a
// fresh box and frees it when closed.
class AboutBox final : public QDialog
{
    Q_OBJECT

public:
    // Makes a window stay above others (mode 1) or not (mode 0); false on failure.
    using TopMost = bool (*)(int mode, QWidget *window);

    // The box, centred on owner and carrying owner's icon; not shown yet.
    explicit AboutBox(QWidget &owner);

    // The About item: a fresh box made topmost, so it opens above an
    // always-on-top owner, shown modally until it is closed. When it cannot
    // be made topmost the user is told, and the box is shown all the same.
    static void showAbout(QWidget &owner, TopMost setTopMost);

private:
    void centreOn(const QWidget &owner);

    QLabel *picture;
    QLabel *versionLabel; // the program's version, from the build
    PictureButton *okButton;
};
