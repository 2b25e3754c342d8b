#include "common/twips.h"
#include "common/version.h"
#include "modalcloser.h"
#include "testwindow.h"
#include "programnames.h"
#include "widgets/aboutbox.h"
#include "widgets/picturebutton.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace {

enum class CloseBy { OkClick, Enter, KeypadEnter, Esc, CloseButton };

// The About box, found while it is shown.
AboutBox *shownBox(QWidget *window)
{
    auto *box = qobject_cast<AboutBox *>(window);
    return box && box->isVisible() ? box : nullptr;
}

} // namespace

// The About box runs under a window manager: modal, above an always-on-top
// main window, centred on it.
class tst_AboutBox final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nameApplication();
    }

    void composition();
    void closes_data();
    void closes();
    void freshBoxEachTimeWithTheWindowsIcon();
    void opensAboveAnAlwaysOnTopWindow();
    void cannotBeMadeTopmostIsToldAndShown();
};

void tst_AboutBox::composition()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    // The window takes its start size from its outer size once the window
    // manager has told its frame, which can come after it is active.
    const QSize outer(twips::toPixelsX(7785, win.w), twips::toPixelsY(5355, win.w));
    QTRY_VERIFY(!win.w.windowHandle()->frameMargins().isNull() && win.w.frameGeometry().size() == outer);
    bool seen = false;
    ModalCloser closer([&](QWidget *w) {
        AboutBox *box = shownBox(w);
        if (!box)
            return false;
        seen = true;
        [&] {
            QCOMPARE(QApplication::activeModalWidget(), box);
            QCOMPARE(box->windowTitle(), QStringLiteral("About Ondavia"));
            const QSize client(twips::toPixelsX(4485, *box), twips::toPixelsY(1440, *box));
            QCOMPARE(box->size(), client);
            QCOMPARE(box->minimumSize(), client);
            QCOMPARE(box->maximumSize(), client);
            QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Centred on the main window once the window manager has framed it.
            QTRY_VERIFY(!box->windowHandle()->frameMargins().isNull());
            const QPoint offset =
                box->windowHandle()->frameGeometry().center() - win.w.windowHandle()->frameGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));

            // The banner reaches past the right and bottom edges and is cut off there.
            auto *picture = box->findChild<QWidget *>(QStringLiteral("picture"));
            QVERIFY(picture);
            QCOMPARE(picture->geometry(), QRect(twips::toPixels(240, 0, *box), QSize(364, 98)));
            QVERIFY(!box->rect().contains(picture->geometry()));
            auto *ok = box->findChild<PictureButton *>(QStringLiteral("okButton"));
            QVERIFY(ok);
            QCOMPARE(ok->parentWidget(), picture);
            QCOMPARE(ok->geometry(), twips::toPixels(3000, 960, 1140, 345, *box));
            QVERIFY(ok->isDefault());
            QVERIFY(ok->text().isEmpty());
            // The OK picture, black around its letters, lies on a black face:
            // no box of another shade shows around it inside the border.
            const QImage face = ok->grab().toImage();
            for (const QPoint at : {QPoint(4, face.height() / 2), QPoint(face.width() / 2, 4),
                                    QPoint(face.width() - 5, face.height() - 5)})
                QCOMPARE(face.pixelColor(at).rgb(), QColor(Qt::black).rgb());

            // The build's version, as --version prints it, where the box shows it whole.
            auto *version = box->findChild<QLabel *>(QStringLiteral("versionLabel"));
            QVERIFY(version);
            QCOMPARE(version->text(), QStringLiteral("Version %1").arg(QLatin1StringView(buildinfo::version)));
            const QRect shown(version->mapTo(box, QPoint()), version->size());
            QVERIFY(box->rect().contains(shown));
            QVERIFY(!version->geometry().intersects(ok->geometry()));
            QVERIFY(version->fontMetrics().horizontalAdvance(version->text()) <= version->width());

            // Black where the banner does not reach, the banner's own pixels beside it.
            const QImage shot = box->grab().toImage();
            QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));
            const QImage banner(QStringLiteral(":/about/banner.png"));
            const QPoint inBanner = picture->pos() + QPoint(100, 30);
            QCOMPARE(shot.pixelColor(inBanner).rgb(), banner.pixelColor(100, 30).rgb());
        }();
        return false;
    });
    win.w.menus().aboutAction->trigger();
    QVERIFY(seen);
    QCOMPARE(closer.names(), QStringList{QStringLiteral("AboutBox")});
}

void tst_AboutBox::closes_data()
{
    QTest::addColumn<CloseBy>("by");
    QTest::newRow("OK clicked") << CloseBy::OkClick;
    QTest::newRow("Enter") << CloseBy::Enter;
    QTest::newRow("keypad Enter") << CloseBy::KeypadEnter;
    QTest::newRow("Esc") << CloseBy::Esc;
    QTest::newRow("close button") << CloseBy::CloseButton;
}

// Opened by F1, the box holds the program until it is closed; then it is gone.
void tst_AboutBox::closes()
{
    QFETCH(CloseBy, by);
    TestWindow win;
    QVERIFY(win.started && win.active);
    QPointer<AboutBox> opened;
    ModalCloser closer([&](QWidget *w) {
        AboutBox *box = shownBox(w);
        if (!box)
            return false;
        opened = box;
        QWindow *window = box->windowHandle();
        switch (by) {
        case CloseBy::OkClick:
            QTest::mouseClick(box->findChild<QWidget *>(QStringLiteral("okButton")), Qt::LeftButton);
            break;
        case CloseBy::Enter: QTest::keyClick(window, Qt::Key_Return); break;
        case CloseBy::KeypadEnter: QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier); break;
        case CloseBy::Esc: QTest::keyClick(window, Qt::Key_Escape); break;
        case CloseBy::CloseButton: window->close(); break;
        }
        return true;
    });

    win.press(win.list(), Qt::Key_F1, Qt::NoModifier);

    // A box that stayed open would be closed again, and counted twice.
    QCOMPARE(closer.names(), QStringList{QStringLiteral("AboutBox")});
    QVERIFY(opened.isNull());
    QVERIFY(win.w.findChildren<AboutBox *>().isEmpty());
}

void tst_AboutBox::freshBoxEachTimeWithTheWindowsIcon()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QList<QPointer<AboutBox>> boxes;
    QList<qint64> icons;
    ModalCloser closer([&](QWidget *w) {
        if (AboutBox *box = shownBox(w)) {
            boxes.append(box);
            icons.append(box->windowIcon().cacheKey());
        }
        return false;
    });

    const QIcon first = win.w.windowIcon();
    win.w.menus().aboutAction->trigger();
    QPixmap red(32, 32);
    red.fill(Qt::red);
    const QIcon second(red);
    win.w.setWindowIcon(second);
    win.w.menus().aboutAction->trigger();

    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0].isNull() && boxes[1].isNull());
    QCOMPARE(icons, (QList<qint64>{first.cacheKey(), second.cacheKey()}));
}

void tst_AboutBox::opensAboveAnAlwaysOnTopWindow()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    win.w.menus().onTopAction->trigger();
    QVERIFY(win.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(QTest::qWaitForWindowExposed(&win.w));
    bool overTheWindow = false;
    bool above = false;
    ModalCloser closer([&](QWidget *w) {
        if (AboutBox *box = shownBox(w)) {
            const QPoint centre = box->mapToGlobal(box->rect().center());
            overTheWindow = win.w.frameGeometry().contains(centre);
            above = QTest::qWaitFor([&] { return QApplication::topLevelAt(centre) == box; });
        }
        return false;
    });

    win.press(win.list(), Qt::Key_F1, Qt::NoModifier);
    QVERIFY(overTheWindow);
    QVERIFY(above);
}

// When the box cannot be made topmost the user is told, and sees the box.
void tst_AboutBox::cannotBeMadeTopmostIsToldAndShown()
{
    TestWindow win;
    QVERIFY(win.started && win.active);
    QMessageBox::Icon icon = QMessageBox::Critical;
    QMessageBox::StandardButtons buttons;
    ModalCloser closer([&](QWidget *w) {
        if (auto *message = qobject_cast<QMessageBox *>(w)) {
            icon = message->icon();
            buttons = message->standardButtons();
        }
        return false;
    });

    AboutBox::showAbout(win.w, [](int, QWidget *) { return false; });

    QCOMPARE(closer.names(), (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("AboutBox")}));
    QCOMPARE(closer.closed[0].title, QStringLiteral("About"));
    QCOMPARE(closer.closed[0].text, QStringLiteral("Error showing about box"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QMessageBox::Ok);
}

QTEST_MAIN(tst_AboutBox)
#include "tst_aboutbox.moc"
