// File names that are not valid UTF-8. Qt 6.4 reads each such byte as U+FFFD
// and writes U+FFFD back as three other bytes, so a QString cannot hold the
// name: the engine says so instead of only "does not exist".
#include "enginetestbase.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

class TestByteNames final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void nameQtCannotKeepIsRefusedWithReason();
};

void TestByteNames::nameQtCannotKeepIsRefusedWithReason()
{
    const QByteArray bytes = QFile::encodeName(m_dir.path()) + "/caf\xe9-\xff.wav";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    const QString decoded = QFile::decodeName(bytes);
    // What the program can do with the name at all, measured here.
    QVERIFY(decoded.contains(QChar::ReplacementCharacter));
    QVERIFY(QFile::encodeName(decoded) != bytes);
    QVERIFY(!QFile::exists(decoded));

    auto engine = nullEngine();
    QSignalSpy failures(engine.get(), &MediaEngine::openFailed);
    engine->openFile(decoded);
    QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, kTimeoutMs);
    QVERIFY2(failures.at(0).at(1).toString().contains(QLatin1StringView("not valid UTF-8")),
             qPrintable(failures.at(0).at(1).toString()));
    // A name that merely holds U+FFFD as a letter is a name like any other.
    const QString letter = wav(QStringLiteral("caf\uFFFD.wav"), 0.2);
    QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
    engine->openFile(letter);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(failures.count(), 1);
}

QTEST_MAIN(TestByteNames)
#include "tst_engine_bytenames.moc"
