// Where files were left: the positions store on disk (one store writes,
// another reads what reached the file), and the rules of what is kept,
// driven through the recording engine.
#include "filebytes.h"
#include "playback/resumekeeper.h"
#include "recordingengine.h"
#include "storage/resumestore.h"
#include "userfolders.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Place = std::optional<double>;
// Lets a data table hold a Place. An empty one means that no position is kept, which is not the
// same as a position of 0.
Q_DECLARE_METATYPE(Place)

class TestResumeStore final : public QObject
{
    Q_OBJECT

private slots:
    // A new folder for each test and each data row, so no positions file is carried over to the
    // next.
    void init() { m_folders = std::make_unique<UserFolders>(); }
    void cleanup() { m_folders.reset(); }

    void keptPlacesReachTheFile();
    void aChangedFileIsNotOffered_data();
    void aChangedFileIsNotOffered();
    void keepsTheLastThousandFiles();
    void leavesOutWhatDoesNotRead();
    void keepsWhatIsWorthContinuing_data();
    void keepsWhatIsWorthContinuing();
    void offersTheKeptPlaceAndKeepsWhilePlaying();

private:
    // The size matters because the store writes it next to the position. qFatal() stands here
    // because QVERIFY returns without a value, which a function returning QString does not allow.
    QString media(const QString &name, qint64 bytes = 10)
    {
        const QString file = m_folders->path() + u'/' + name;
        if (!writeBytes(file, QByteArray(bytes, 'm')))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    std::unique_ptr<UserFolders> m_folders;
};

void TestResumeStore::keptPlacesReachTheFile()
{
    const QString plain = media(QStringLiteral("Film.mkv"));
    const QString odd = media(QStringLiteral("tab\there\nand a line % done.mkv"));
    {
        // The inner block ends the store before the file is read. Keeping plain twice must leave a
        // single line for it, moved behind odd.
        ResumeStore store;
        QCOMPARE(store.fileName(), m_folders->positionsFile());
        store.keep(plain, 754.25);
        store.keep(odd, 20);
        store.keep(plain, 754.5); // the newest again
    }                             // the store waits for its writes as it goes
    const QList<QByteArray> lines = readBytes(m_folders->positionsFile()).split('\n');
    QCOMPARE(lines.size(), 4); // the header, two files, and the end of the last line
    QCOMPARE(lines.at(0), QByteArray("# Ondavia positions 1"));
    // The file left last comes last. A line holds the position with three decimals, the size, the
    // time of the last change and the path, parted by tabs.
    QVERIFY2(lines.at(2).startsWith("754.500\t10\t") && lines.at(2).endsWith(QFile::encodeName(plain)), lines.at(2));
    // A tab or line break in the name would split the line, so they are written as %09 and %0A,
    // and % itself as %25 so that a name holding such text stays distinct.
    QVERIFY2(lines.at(1).endsWith("tab%09here%0Aand a line %25 done.mkv"), lines.at(1));
    ResumeStore again;
    QCOMPARE(again.position(plain), Place(754.5));
    QCOMPARE(again.position(odd), Place(20));
    QCOMPARE(again.position(media(QStringLiteral("never.mkv"))), Place());
}

void TestResumeStore::aChangedFileIsNotOffered_data()
{
    QTest::addColumn<std::function<bool(const QString &)>>("change");
    QTest::newRow("longer") << std::function<bool(const QString &)>(
        [](const QString &f) { return writeBytes(f, QByteArray(11, 'm')); });
    // Opening for reading and writing without truncating keeps the 10 bytes, so the time alone
    // differs. Setting it 5 s ahead saves waiting for the clock.
    QTest::newRow("same size, written later") << std::function<bool(const QString &)>([](const QString &f) {
        QFile file(f);
        return file.open(QIODevice::ReadWrite) &&
            file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    });
    QTest::newRow("gone") << std::function<bool(const QString &)>([](const QString &f) { return QFile::remove(f); });
}

// The same store answers before and after the change, so position() must look at the file as it is
// now and not rely on a check made when the place was kept.
void TestResumeStore::aChangedFileIsNotOffered()
{
    QFETCH(std::function<bool(const QString &)>, change);
    const QString file = media(QStringLiteral("a.mkv"));
    ResumeStore store;
    store.keep(file, 20);
    QCOMPARE(store.position(file), Place(20));
    QVERIFY(change(file));
    QCOMPARE(store.position(file), Place());
}

void TestResumeStore::keepsTheLastThousandFiles()
{
    QStringList files;
    // The <= makes kMaxFiles + 1 files, one too many, so 0.mkv has to go and 1.mkv is the oldest
    // left. The line ends counted below are the header's and those of kMaxFiles files.
    for (int i = 0; i <= ResumeStore::kMaxFiles; ++i)
        files.append(media(QStringLiteral("%1.mkv").arg(i)));
    {
        ResumeStore store;
        for (const QString &file : files)
            store.keep(file, 15);
    }
    QCOMPARE(readBytes(m_folders->positionsFile()).count('\n'), ResumeStore::kMaxFiles + 1);
    ResumeStore again;
    QCOMPARE(again.position(files.first()), Place()); // the one left longest ago
    QCOMPARE(again.position(files.at(1)), Place(15));
    QCOMPARE(again.position(files.last()), Place(15));
}

void TestResumeStore::leavesOutWhatDoesNotRead()
{
    const QString file = media(QStringLiteral("a.mkv"));
    const QByteArray good = "20.000\t10\t" + QByteArray::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()) +
        '\t' + QFile::encodeName(file);
    QVERIFY(QDir().mkpath(QFileInfo(m_folders->positionsFile()).path()));
    // A line that does not read is passed over by itself: the good one among bad ones still gives
    // 20. A missing header, or one with another number, leaves the whole file unread.
    const struct
    {
        QByteArray text;
        Place place;
    } cases[] = {
        {"# Ondavia positions 1\n" + good + '\n', 20},
        {"# Ondavia positions 1\nnonsense\nnan\t10\t0\t/x\n-4\t1\t2\t/y\n" + good + "\n30\t10\n", 20},
        {"# Ondavia positions 2\n" + good + '\n', std::nullopt}, // a later format is left unread
        {good + '\n', std::nullopt},
    };
    for (const auto &c : cases) {
        QVERIFY(writeBytes(m_folders->positionsFile(), c.text));
        ResumeStore store;
        QCOMPARE(store.position(file), c.place);
    }
}

void TestResumeStore::keepsWhatIsWorthContinuing_data()
{
    // At the end, the stricter of the two limits counts. For 600 s, 5 % is 30 s, so 575 is dropped
    // though 25 s remain; for 90 s, 5 % is 4.5 s, so the 10 s rule decides and 79, with 11 s left,
    // is kept. At the start, exactly 10 s is enough.
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("leftAt");
    QTest::addColumn<Place>("kept");
    QTest::newRow("0:20 of 1:30") << 90.0 << 20.0 << Place(20);
    QTest::newRow("0:05 of 1:30: near the start") << 90.0 << 5.0 << Place();
    QTest::newRow("0:10 of 1:30") << 90.0 << 10.0 << Place(10);
    QTest::newRow("1:28 of 1:30: the last 10 s") << 90.0 << 88.0 << Place();
    QTest::newRow("1:19 of 1:30") << 90.0 << 79.0 << Place(79);
    QTest::newRow("9:35 of 10:00: the last 5 %") << 600.0 << 575.0 << Place();
    QTest::newRow("9:00 of 10:00") << 600.0 << 540.0 << Place(540);
    QTest::newRow("0:30 of 0:50: shorter than a minute") << 50.0 << 30.0 << Place();
    QTest::newRow("length unknown") << 0.0 << 30.0 << Place();
}

void TestResumeStore::keepsWhatIsWorthContinuing()
{
    QFETCH(double, duration);
    QFETCH(double, leftAt);
    QFETCH(Place, kept);
    const QString file = media(QStringLiteral("film.mkv"));
    ResumeStore store;
    store.keep(file, 33); // left there before: what is not worth keeping now is forgotten
    RecordingEngine engine;
    ResumeKeeper keeper(engine, store);
    for (const auto leave : {&MediaEngine::stop, &MediaEngine::unload}) {
        // Opening the file brings up the offer of the kept place. Left unanswered it would protect
        // that place, and 33 would stay whatever the new position is.
        engine.openFile(file);
        keeper.resume(); // the offer (if any) answered: what follows is kept, or not, by the rules
        engine.setDuration(duration);
        engine.playOnTo(leftAt);
        (engine.*leave)();
        QCOMPARE(store.position(file), kept);
    }
}

void TestResumeStore::offersTheKeptPlaceAndKeepsWhilePlaying()
{
    const QString film = media(QStringLiteral("film.mkv"));
    const QString other = media(QStringLiteral("other.mkv"));
    ResumeStore store;
    store.keep(film, 25);
    RecordingEngine engine;
    ResumeKeeper keeper(engine, store);
    QSignalSpy offers(&keeper, &ResumeKeeper::offerChanged);
    engine.openFile(film);
    engine.setDuration(90);
    engine.playOnTo(3);
    engine.stop(); // while the offer stands: the place stays
    QCOMPARE(store.position(film), Place(25));
    engine.openFile(film);
    engine.setPosition(5); // a seek answers the offer
    QCOMPARE(keeper.offered(), Place());
    engine.stop();
    QCOMPARE(store.position(film), Place()); // and 0:05 is no place to continue from
    store.keep(film, 25);
    engine.openFile(film);
    QCOMPARE(engine.position(), 0.0); // it plays from the start
    QCOMPARE(keeper.offered(), Place(25));
    QVERIFY(keeper.resume());
    QCOMPARE(engine.position(), 25.0);
    QCOMPARE(keeper.offered(), Place());
    QVERIFY(!keeper.resume());

    engine.setDuration(90);
    engine.playOnTo(40);
    engine.openFile(other); // Open of another file keeps the one that goes
    QCOMPARE(store.position(film), Place(40));
    QCOMPARE(keeper.offered(), Place());
    engine.openFile(film);
    QCOMPARE(keeper.offered(), Place(40));
    engine.setDuration(90);
    engine.playOnTo(50);
    // Nothing is stopped or opened here: the place has to go from 40 to 50 while the file plays,
    // within one keep interval and 1 s of grace.
    QTRY_COMPARE_WITH_TIMEOUT(store.position(film), Place(50), ResumeKeeper::kKeepIntervalMs + 1000);
    QTRY_COMPARE_WITH_TIMEOUT(keeper.offered(), Place(), 1000); // the offer has run out too
    // One signal for each change of the offer. The film was opened four times with a place kept,
    // which makes four offers, and each of them ended once: the first by the stop or the
    // reopening, then by the seek, by resume() and by running out.
    QCOMPARE(offers.count(), 8);
    engine.finishPlaying(); // played to its end: nothing to continue
    QCOMPARE(store.position(film), Place());
}

QTEST_MAIN(TestResumeStore)
#include "tst_resumestore.moc"
