#include "app/playerwindow.h"
#include "programnames.h"
#include "recordingengine.h"
#include "storage/playlistfile.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"
#include "userfolders.h"

#include <QScreen>
#include <QTest>

namespace sk = settingskeys;

// What the fuzzers found, kept as cases.
class tst_FuzzFindings final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }

    void byteOrderMarksInsideAPlaylist_data();
    void byteOrderMarksInsideAPlaylist();
    void aWindowLargerThanEveryScreen();
};

void tst_FuzzFindings::byteOrderMarksInsideAPlaylist_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("paths");
    const QString bom(QChar(0xFEFF));
    // A line of nothing but a mark read as an empty path; a mark starting a
    // line was dropped, so the path read back was another.
    QTest::newRow("a line of only a mark") << QByteArray("/a\r\n\xEF\xBB\xBF\r\n/b\r\n")
                                           << QStringList{"/a", bom, "/b"};
    QTest::newRow("a mark starting a later line") << QByteArray("/a\r\n\xEF\xBB\xBF/b\r\n")
                                                  << QStringList{"/a", bom + "/b"};
    QTest::newRow("the file's mark and the first path's") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF/a\r\n")
                                                          << QStringList{bom + "/a"};
}

void tst_FuzzFindings::byteOrderMarksInsideAPlaylist()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, paths);
    QCOMPARE(playlistfile::parse(file), paths);
    // Written and read again, every path comes back whole.
    QCOMPARE(playlistfile::parse(playlistfile::format(paths)), paths);
}

// Sizes beyond every screen made the start ask for a window of gigabytes
// of pixels; the window now gets the screens' size.
void tst_FuzzFindings::aWindowLargerThanEveryScreen()
{
    UserFolders folders;
    {
        SettingsStore store;
        store.write(sk::size, sk::width, QStringLiteral("99999999"));
        store.write(sk::size, sk::height, QStringLiteral("3.4e38"));
        QVERIFY(store.sync());
    }
    RecordingEngine engine;
    PlayerWindow w(engine);
    QVERIFY(w.start({}));
    QTest::qWait(50); // painted
    const QRect desktop = w.screen()->availableVirtualGeometry();
    QVERIFY(w.frameGeometry().width() <= desktop.width());
    QVERIFY(w.frameGeometry().height() <= desktop.height());
    w.close();
}

QTEST_MAIN(tst_FuzzFindings)
#include "tst_fuzzfindings.moc"
