// The engine starts and plays when the application runs under a locale that
// writes numbers with a decimal comma.
#include "enginetestbase.h"

#include <QApplication>

#include <clocale>

class TestEngineLocale final : public EngineTestBase
{
    Q_OBJECT

private slots:
    void playsUnderAGermanLocale()
    {
        const QByteArray numeric = std::setlocale(LC_NUMERIC, nullptr);
        QVERIFY2(numeric.startsWith("de_DE"),
                 "run under LC_ALL=de_DE.UTF-8 (scripts/deps.sh makes the locale): " + numeric);
        const QString file = wav(QStringLiteral("komma.wav"), 0.5);
        auto engine = nullEngine();
        QVERIFY2(engine->isAvailable(), qPrintable(engine->unavailableReason()));
        QSignalSpy ends(engine.get(), &MediaEngine::endOfStream);
        engine->openFile(file);
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
        QVERIFY(qAbs(engine->duration() - 0.5) < 0.05);
        engine->setStartPosition(0.25); // a fraction must reach mpv as 0.250
        engine->openFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(engine->duration() > 0, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() >= 0.25, kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, kTimeoutMs);
    }
};

QTEST_MAIN(TestEngineLocale)
#include "tst_engine_locale.moc"
