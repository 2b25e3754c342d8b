#include "app/playerwindow.h"
#include "filebytes.h"
#include "modalaction.h"
#include "playlisteditor/playlisteditor.h"
#include "processmemory.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/playlistfile.h"
#include "widgets/playlistview.h"
#include "userfolders.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sanitizer builds (unoptimised, every access checked) run several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 boundMs = 25000;
#else
constexpr qint64 boundMs = 5000;
#endif

} // namespace

// Files that are no playlist, or an absurd one, given to Load playlist: each
// is refused with a message or read, quickly and in bounded memory, and the
// window goes on answering.
class tst_HostilePlaylists final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void loadIsBoundedAndTheWindowAnswers_data();
    void loadIsBoundedAndTheWindowAnswers();

private:
    QString file(const char *name) const { return m_folders->path() + QLatin1Char('/') + QLatin1StringView(name); }
    std::unique_ptr<UserFolders> m_folders;
};

void tst_HostilePlaylists::loadIsBoundedAndTheWindowAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a pipe nobody writes to") << "fifo" << true;
    QTest::newRow("/dev/zero") << "zero" << true;
    QTest::newRow("a sparse file of 1 GiB") << "huge" << true;
    QTest::newRow("one line of 64 MiB") << "longline" << true;
    QTest::newRow("the longest path there can be") << "longpath" << false;
    QTest::newRow("64 MiB of empty lines") << "emptylines" << false;
}

void tst_HostilePlaylists::loadIsBoundedAndTheWindowAnswers()
{
    QFETCH(QString, kind);
    QFETCH(bool, refused);
    QString path = file("list.odv");
    if (kind == QLatin1StringView("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1StringView("zero")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1StringView("huge")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30));
    } else if (kind == QLatin1StringView("longpath")) {
        QVERIFY(writeBytes(path, "/music/" + QByteArray(playlistfile::maxLineLength - 7, 'a') + "\r\n"));
    } else {
        const char fill = kind == QLatin1StringView("longline") ? 'a' : '\n';
        QVERIFY(writeBytes(path, "/music/" + QByteArray(playlistfile::maxFileSize - 7, fill)));
    }

    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    w.playlist().append({QStringLiteral("/music/kept.wav")});
    // The event loop runs while the load's message is up: a ticking timer shows
    // it. The message is answered on a tick, so it stays up for at least one.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QStringList told;
    ModalAction<QMessageBox> box([&](QMessageBox &b) {
        told.append(b.text());
        connect(&ticker, &QTimer::timeout, &b, &QMessageBox::accept, Qt::SingleShotConnection);
    });

    const qint64 peakBefore = peakResidentKiB();
    QElapsedTimer clock;
    clock.start();
    w.findChild<PlaylistEditor *>()->loadPlaylist(path, false);
    const int ticksDuringLoad = ticks;
    // The list, with whatever it now holds, is painted and answers at once.
    w.controls().playlistView->viewport()->repaint();
    QTest::qWait(50);
    const qint64 elapsed = clock.elapsed();
    const qint64 grownMiB = (peakResidentKiB() - peakBefore) / 1024;
    qInfo("%s: %lld ms, peak memory %lld MiB higher", qPrintable(kind), elapsed, grownMiB);

    QVERIFY2(elapsed < boundMs, "the load took too long");
    QVERIFY2(grownMiB < 600, "the load took too much memory");
    if (refused) {
        QVERIFY(ticksDuringLoad > 0);
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(path));
        QCOMPARE(w.playlist().paths(), QStringList{QStringLiteral("/music/kept.wav")});
    } else {
        QVERIFY(told.isEmpty());
        QCOMPARE(w.playlist().count(), 1); // the one line in place of the list
    }
}

QTEST_MAIN(tst_HostilePlaylists)
#include "tst_hostileplaylists.moc"
