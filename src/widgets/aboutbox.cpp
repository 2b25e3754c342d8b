#include "widgets/aboutbox.h"

#include "common/twips.h"
#include "common/version.h"
#include "widgets/picturebutton.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags fixedBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

void paintBlack(QWidget &w, QPalette::ColorRole role)
{
    QPalette p = w.palette();
    p.setColor(role, Qt::black);
    w.setPalette(p);
}

} // namespace

AboutBox::AboutBox(QWidget &owner)
    : QDialog(&owner, fixedBorder)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Ondavia"));
    setWindowIcon(owner.windowIcon());
    setAutoFillBackground(true);
    paintBlack(*this, QPalette::Window);
    setFixedSize(twips::toPixelsX(4485, *this), twips::toPixelsY(1440, *this));

    // The banner keeps its own size and reaches past the window's right and
    // bottom edges, which cut it off.
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const QPixmap banner(QStringLiteral(":/about/banner.png"));
    picture->setPixmap(banner);
    picture->setGeometry(QRect(twips::toPixels(240, 0, *this), banner.deviceIndependentSize().toSize()));

    // The version, in the banner's black band above the name, ending where
    // the OK button ends.
    versionLabel = new QLabel(tr("Version %1").arg(QLatin1StringView(buildinfo::version)), picture);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    versionLabel->setFont(small);
    QPalette versionColours = versionLabel->palette();
    versionColours.setColor(QPalette::WindowText, QColor(0xb0, 0xb0, 0xff));
    versionLabel->setPalette(versionColours);

    okButton = new PictureButton(QStringLiteral(":/about/ok.png"), picture);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setAccessibleName(tr("OK"));
    okButton->setGeometry(twips::toPixels(3000, 960, 1140, 345, *this));
    paintBlack(*okButton, QPalette::Button);
    okButton->setPlainFace(true); // the picture is drawn on black
    okButton->setDefault(true);
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    const QRect ok = okButton->geometry();
    versionLabel->setGeometry(QRect(QPoint(ok.right() - 139, 2), QPoint(ok.right(), 15)));

    centreOn(owner);
}

void AboutBox::centreOn(const QWidget &owner)
{
    // The box's frame is not known before it is shown; it is taken to be
    // like the owner's, so the two frames share their centre. The box stays
    // on the owner's screen.
    const QMargins frame = owner.windowHandle() ? owner.windowHandle()->frameMargins() : QMargins();
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(owner.frameGeometry().center());
    if (const QScreen *screen = owner.screen()) {
        const QRect avail = screen->availableGeometry();
        const auto within = [](int start, int length, int first, int end) {
            return std::clamp(start, first, std::max(first, end - length));
        };
        outer.moveTo(within(outer.left(), outer.width(), avail.left(), avail.left() + avail.width()),
                     within(outer.top(), outer.height(), avail.top(), avail.top() + avail.height()));
    }
    move(outer.topLeft()); // the frame's position, before the box is first shown
}

void AboutBox::showAbout(QWidget &owner, TopMost setTopMost)
{
    AboutBox box(owner);
    if (!setTopMost(1, &box)) {
        QMessageBox message(QMessageBox::NoIcon, tr("About"), tr("Error showing about box"), QMessageBox::Ok, &owner);
        message.exec();
    }
    box.exec(); // Esc and the close button end it as okButton does
}
