// Files whose content makes the media library open what they name (playlists,
// edit lists, cue sheets, streaming lists), whatever their extension: every
// open they lead to passes the rules a playlist entry passes, or the file is
// refused, each with a reason and in bounded time; a good file plays after.
#include "enginetestbase.h"
#include "support/filebytes.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

class TestLeadElsewhere final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusedWithReason_data();
    void refusedWithReason();
    void playlistsOfGoodFilesPlay_data();
    void playlistsOfGoodFilesPlay();

private:
    // The fixture's text with "@" standing for the test folder, written to name.
    QString write(const QString &name, QByteArray content)
    {
        const QString file = path(name);
        if (!writeBytes(file, content.replace('@', QFile::encodeName(m_dir.path()))))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
};

// "/dev/stdin" leads to the test's standard input, which is whatever
// started it (a terminal, a file, nothing): it is made a pipe nobody writes
// to, the same however the test is run.
void TestLeadElsewhere::initTestCase()
{
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    QCOMPARE(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    ::close(ends[0]); // the write end stays open, so the pipe never ends
}

void TestLeadElsewhere::init()
{
    // What the fixtures name: pipes nobody writes to, and a folder.
    for (const char *pipe : {"pipe", "pipe.ts", "pipe.wav"}) {
        const QByteArray fifo = QFile::encodeName(path(QLatin1StringView(pipe)));
        QVERIFY(QFile::exists(QString::fromUtf8(fifo)) || mkfifo(fifo.constData(), 0600) == 0);
    }
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
}

void TestLeadElsewhere::refusedWithReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason"); // a part of what openFailed says

    const QString pipe = QStringLiteral("a device or a pipe");
    QTest::newRow("#EXTM3U naming a pipe, as .mp3") << "a.mp3" << QByteArray("#EXTM3U\n@/pipe\n") << pipe;
    QTest::newRow("#EXTM3U naming a folder, as .wav")
        << "b.wav" << QByteArray("#EXTM3U\n@/folder\n") << QStringLiteral("folder");
    QTest::newRow("#EXTM3U naming /dev/zero") << "c.ogg" << QByteArray("#EXTM3U\n/dev/zero\n") << pipe;
    QTest::newRow("#EXTM3U naming /dev/stdin") << "d.wav" << QByteArray("#EXTM3U\n/dev/stdin\n") << pipe;
    QTest::newRow("#EXTM3U naming edl://")
        << "e.wav" << QByteArray("#EXTM3U\nedl://@/pipe.wav\n") << QStringLiteral("edl://");
    QTest::newRow("#EXTM3U naming a missing file")
        << "f.wav" << QByteArray("#EXTM3U\n@/gone.wav\n") << QStringLiteral("does not exist");
    QTest::newRow(".pls naming a pipe")
        << "radio.pls" << QByteArray("[playlist]\nFile1=@/pipe\nNumberOfEntries=1\n") << pipe;
    QTest::newRow("[playlist] naming a pipe, as .flac")
        << "g.flac" << QByteArray("[playlist]\nFile1=@/pipe\nNumberOfEntries=1\n") << pipe;
    // Nested lists: the entry of the entry is checked too.
    QTest::newRow("a playlist naming a playlist naming a pipe")
        << "outer.wav" << QByteArray("#EXTM3U\n@/inner.m3u\n") << pipe;
    QTest::newRow("a playlist naming itself")
        << "self.m3u" << QByteArray("#EXTM3U\n@/self.m3u\n") << QStringLiteral("nested too deeply");
    QTest::newRow("an empty playlist") << "empty.m3u" << QByteArray("#EXTM3U\n") << QStringLiteral("nothing");
    // What a demuxer would open by itself is refused with the file.
    QTest::newRow("edit list naming a pipe, as .wav")
        << "cut.wav" << QByteArray("# mpv EDL v0\n@/pipe\n") << QStringLiteral("edit list");
    QTest::newRow("edit list naming /dev/zero")
        << "cut2.mkv" << QByteArray("# mpv EDL v0\n/dev/zero\n") << QStringLiteral("edit list");
    QTest::newRow("streaming list naming a pipe")
        << "live.m3u8"
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n@/pipe.ts\n#EXT-X-ENDLIST\n")
        << QStringLiteral("streaming list");
    QTest::newRow("cue sheet naming a pipe, as .wav")
        << "sheet.wav" << QByteArray("FILE \"@/pipe.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n")
        << QString();
    QTest::newRow("header-less .m3u naming a pipe") << "plain.m3u" << QByteArray("@/pipe\n") << QString();
}

void TestLeadElsewhere::refusedWithReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    write(QStringLiteral("inner.m3u"), "#EXTM3U\n@/pipe\n");
    const QString file = write(name, content);

    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    QCOMPARE(failures.at(0).at(0).toString(), file);
    const QString said = failures.at(0).at(1).toString();
    QVERIFY2(!said.isEmpty() && said.contains(reason), qPrintable(said));
    QCOMPARE(engine->fileName(), QString());
    QCOMPARE(engine->play(), MediaEngine::PlayResult::Failed);

    engine->openFile(wav(QStringLiteral("after.wav"), 0.2));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 1);
}

void TestLeadElsewhere::playlistsOfGoodFilesPlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow(".m3u") << "list.m3u" << QByteArray("#EXTM3U\n@/good.wav\n");
    QTest::newRow(".pls") << "radio.pls" << QByteArray("[playlist]\nFile1=@/good.wav\nNumberOfEntries=1\n");
    QTest::newRow("a refused entry, then a good one") << "mixed.m3u" << QByteArray("#EXTM3U\n@/pipe\n@/good.wav\n");
    QTest::newRow("nested once") << "outer.m3u" << QByteArray("#EXTM3U\n@/list2.m3u\n");
}

// A plain playlist still plays its entries in its place, nested ones too.
void TestLeadElsewhere::playlistsOfGoodFilesPlay()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    wav(QStringLiteral("good.wav"), 0.2);
    write(QStringLiteral("list2.m3u"), "#EXTM3U\n@/good.wav\n");
    const QString file = write(name, content);

    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(file);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(engine->fileName(), file);
    QVERIFY(qAbs(engine->duration() - 0.2) < 0.05);
}

QTEST_MAIN(TestLeadElsewhere)
#include "tst_engine_leadelsewhere.moc"
