// Remove as the user clicks it in the shown, active window under a window
// manager: once the button is down, its release draws the window once (the
// released button, the list without the entry, the new selection and the
// scroll bar together, not each in a drawing of its own), and what the
// screen then shows of the list and the button is what drawing them afresh
// shows: no row that changed is left as it was.
#include "testwindow.h"

#include "widgets/picturebutton.h"

#include <QScreen>
#include <QScrollBar>

namespace {

// Counts the window's drawings: the updates of the window in which some
// widget painted.
class DrawingCounter final : public QObject
{
public:
    explicit DrawingCounter(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }
    ~DrawingCounter() override { qApp->removeEventFilter(this); }

    int drawings() const { return int(m_painted.size()); }
    // The widgets painted in each drawing.
    QList<QSet<QObject *>> painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::UpdateRequest)
            m_inUpdate = true, m_started = false;
        if (event->type() == QEvent::Paint && m_inUpdate) {
            if (!m_started)
                m_painted.append(QSet<QObject *>()), m_started = true;
            m_painted.last().insert(watched);
        }
        return false;
    }

private:
    QWidget &m_window;
    QList<QSet<QObject *>> m_painted;
    bool m_inUpdate = false;
    bool m_started = false;
};

QStringList entries(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/music/track %1 of a rather long album title.wav").arg(i + 1));
    return paths;
}

// The widget as the screen shows it and as it draws afresh.
QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage drawnAfresh(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_RemoveDrawing final : public QObject
{
    Q_OBJECT

private slots:
    void drawsOnceWhatAFreshDrawingShows_data();
    void drawsOnceWhatAFreshDrawingShows();
};

void tst_RemoveDrawing::drawsOnceWhatAFreshDrawingShows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::newRow("the first of a long list") << 500 << 0;
    QTest::newRow("among the shown rows") << 500 << 5;
    QTest::newRow("the last, the list scrolled to its end") << 500 << 499;
    QTest::newRow("in a list shorter than the view") << 6 << 2;
    QTest::newRow("the last of a short list") << 6 << 5;
    QTest::newRow("the only entry") << 1 << 0;
}

void tst_RemoveDrawing::drawsOnceWhatAFreshDrawingShows()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    TestWindow t(entries(count));
    QVERIFY(t.started && t.active);
    t.list()->setCurrentIndex(t.w.playlist().index(selected));
    t.list()->setFocus();
    QTest::qWait(200);
    const int top = t.list()->verticalScrollBar()->value();
    PictureButton *remove = t.w.controls().removeButton;
    const QPoint at = remove->mapTo(&t.w, remove->rect().center());
    QWindow *window = t.w.windowHandle();
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::qWait(100); // the pressed button drawn
    {
        const DrawingCounter counter(t.w);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QTest::qWait(200);
        QCOMPARE(t.w.playlist().count(), count - 1);
        QCOMPARE(counter.drawings(), 1);
        const QSet<QObject *> drawn = counter.painted().first();
        QVERIFY(drawn.contains(remove));
        if (count > 1)
            QVERIFY(drawn.contains(t.list()->viewport()));
    }
    QCOMPARE(t.w.selectedIndex(), std::min(selected, count - 2));
    if (selected < count - 1 && count > 100)
        QCOMPARE(t.list()->verticalScrollBar()->value(), top); // the rows above stay where they were
    for (QWidget *widget : {static_cast<QWidget *>(t.list()), static_cast<QWidget *>(remove)}) {
        const QImage shown = onScreen(widget), fresh = drawnAfresh(widget);
        if (shown != fresh) {
            shown.save(QDir::temp().filePath(QStringLiteral("removedrawing-shown.png")));
            fresh.save(QDir::temp().filePath(QStringLiteral("removedrawing-fresh.png")));
        }
        QVERIFY2(shown == fresh,
                 qPrintable(widget->objectName() +
                            QStringLiteral(" shows other pixels than it draws afresh; both "
                                           "pictures are in the temporary folder")));
    }
}

QTEST_MAIN(tst_RemoveDrawing)
#include "tst_removedrawing_wm.moc"
