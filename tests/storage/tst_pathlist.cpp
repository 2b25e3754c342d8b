// The path list after removals anywhere in it, at sizes round the lengths
// in which it keeps its table: it holds what a plain list of strings holds
// after the same removals and appends, a copy taken before keeps what it
// had, and a playlist file written from it holds its entries in order.
#include "storage/pathlist.h"
#include "storage/playlistfile.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList numbered(int count, int from = 0)
{
    QStringList paths;
    for (int i = from; i < from + count; ++i)
        paths.append(QStringLiteral("/music/%1.mp3").arg(i));
    return paths;
}

QStringList contents(const PathList &list)
{
    return list.toStringList();
}

} // namespace

class tst_PathList final : public QObject
{
    Q_OBJECT

private slots:
    void holdsWhatAPlainListHolds_data();
    void holdsWhatAPlainListHolds();
    void copiesKeepWhatTheyHad();
    void writesItsEntriesInOrder();
};

void tst_PathList::holdsWhatAPlainListHolds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("where"); // first, last, random
    QTest::addColumn<int>("removals");
    // 4096 entries is one whole chunk of the table.
    for (const int count : {1, 100, 4095, 4096, 4097, 8192, 3 * 4096 + 17}) {
        for (const char *where : {"first", "last", "random"}) {
            const int removals = std::min(count, 300);
            QTest::addRow("%d, %s", count, where) << count << QString::fromLatin1(where) << removals;
        }
    }
    QTest::addRow("12305 entries emptied from the front") << 12305 << QStringLiteral("first") << 12305;
    QTest::addRow("8193 entries emptied at random") << 8193 << QStringLiteral("random") << 8193;
}

// Each removal, then an append now and then, checked against a QStringList
// after every step at the places that move (the ends of the chunks).
void tst_PathList::holdsWhatAPlainListHolds()
{
    QFETCH(int, count);
    QFETCH(QString, where);
    QFETCH(int, removals);
    QStringList expected = numbered(count);
    PathList list = PathList::fromStringList(expected);
    QRandomGenerator random(count);
    int added = count;
    for (int step = 0; step < removals; ++step) {
        const int at = where == u"first" ? 0
            : where == u"last"           ? int(expected.size()) - 1
                                         : int(random.bounded(quint32(expected.size())));
        expected.removeAt(at);
        list.removeAt(at);
        if (step % 97 == 96) { // appends among the removals
            const QString path = QStringLiteral("/added/%1.mp3").arg(added++);
            expected.append(path);
            list.append(path);
        }
        QCOMPARE(list.size(), expected.size());
        for (qsizetype i : {qsizetype(at) - 1, qsizetype(at), qsizetype(at) + 1, qsizetype(4095), qsizetype(4096),
                            expected.size() - 1}) {
            if (i >= 0 && i < expected.size())
                QCOMPARE(list.at(i), expected.at(i));
        }
    }
    QCOMPARE(contents(list), expected);
    QCOMPARE(list.first(list.size() / 2), PathList::fromStringList(expected.first(expected.size() / 2)));
    QVERIFY(list == PathList::fromStringList(expected));
    if (!expected.isEmpty()) { // replaceAt names an entry that is there
        list.replaceAt(0, QStringLiteral("/replaced.mp3"));
        expected[0] = QStringLiteral("/replaced.mp3");
        QCOMPARE(contents(list), expected);
    }
}

// A copy (a save in progress, the texts a view was given) reads the same
// whatever the list it came from does afterwards, and the other way round.
void tst_PathList::copiesKeepWhatTheyHad()
{
    const QStringList paths = numbered(3 * 4096 + 5);
    PathList list = PathList::fromStringList(paths);
    for (int i = 0; i < 5000; i += 7)
        list.removeAt(i);
    const QStringList before = contents(list);
    const PathList shared = list;
    const PathList own = list.withOwnTable();
    for (int i = 0; i < 3000; i += 3)
        list.removeAt(list.size() - 1 - i % list.size());
    list.append(QStringLiteral("/new.mp3"));
    QCOMPARE(contents(shared), before);
    QCOMPARE(contents(own), before);
    QVERIFY(shared == own);
    QVERIFY(list != shared);
    PathList copy = shared;
    copy.removeAt(0);
    QCOMPARE(contents(shared), before);
    QCOMPARE(contents(copy), before.mid(1));
}

// The bytes on disk are the entries as they read after the removals.
void tst_PathList::writesItsEntriesInOrder()
{
    QStringList expected = numbered(2 * 4096 + 3);
    PathList list = PathList::fromStringList(expected);
    for (const int at : {4096, 0, 5000, 8000, 4095, 1}) {
        list.removeAt(at);
        expected.removeAt(at);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.odv"));
    QCOMPARE(playlistfile::write(file, list), QString());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(written.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(tst_PathList)
#include "tst_pathlist.moc"
