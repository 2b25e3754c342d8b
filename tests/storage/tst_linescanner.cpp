/*
 * Runs linescanner::findAny and skipAll, asked for CR and LF, beside two plain loops that look at
 * one byte at a time. Qt Test calls the data slot first, then the test slot once for each row it
 * added. Both sides take a start index and return the index where they stop, or the length when
 * nothing stops them.
 */
#include "storage/linescanner.h"

#include <QByteArray>
#include <QTest>

// The scanner against a plain byte loop, from every start position of texts
// whose hits fall on each side of the sixteen-byte steps and in the tail.
class tst_LineScanner final : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithAByteLoop_data();
    void agreesWithAByteLoop();
};

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

qsizetype plainFind(const QByteArray &t, qsizetype i)
{
    while (i < t.size() && !isLineEnd(t[i]))
        ++i;
    return i;
}

qsizetype plainSkip(const QByteArray &t, qsizetype i)
{
    while (i < t.size() && isLineEnd(t[i]))
        ++i;
    return i;
}

} // namespace

void tst_LineScanner::agreesWithAByteLoop_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no line end, longer than a step") << QByteArray(40, 'a');
    QTest::newRow("line ends only") << QByteArray("\r\n\r\n\n\n\r\r\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    QByteArray edges(64, 'x');
    for (int at : {0, 15, 16, 17, 31, 32, 47, 63})
        edges[at] = at % 2 ? '\r' : '\n';
    QTest::newRow("hits at the steps' edges") << edges;
    // The run covers bytes 13 to 20, so a skip from 13 crosses byte 16 and stops at 21.
    QTest::newRow("a run of line ends across a step")
        << (QByteArray(13, 'p') + QByteArray("\r\n\r\n\r\n\n\n") + QByteArray(20, 'q'));
    // 0x8D and 0x8A are CR and LF with the top bit set; a match that ignored that bit would stop
    // there.
    QTest::newRow("bytes with the high bit set")
        << QByteArray("\xC3\xBC\xFF\x8D\x8A\x80/m/\xD0\x9F\r\n\xE2\x80\xA8x\x0D\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\n");
}

void tst_LineScanner::agreesWithAByteLoop()
{
    QFETCH(QByteArray, text);
    const char *p = text.constData();
    const qsizetype n = text.size();
    // Starting at n itself is allowed and gives n back; for the empty text it is the one case.
    for (qsizetype i = 0; i <= n; ++i) {
        QCOMPARE((linescanner::findAny<'\n', '\r'>(p, i, n)), plainFind(text, i));
        QCOMPARE((linescanner::skipAll<'\n', '\r'>(p, i, n)), plainSkip(text, i));
    }
    // A scan stops at n, whatever lies beyond it.
    if (n > 1) {
        QCOMPARE((linescanner::findAny<'\n', '\r'>(p, 0, n - 1)), std::min(plainFind(text, 0), n - 1));
        QCOMPARE((linescanner::skipAll<'\n', '\r'>(p, 0, n - 1)), std::min(plainSkip(text, 0), n - 1));
    }
}

QTEST_GUILESS_MAIN(tst_LineScanner)
#include "tst_linescanner.moc"
