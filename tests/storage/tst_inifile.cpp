/*
 * Checks ini::Document by reading the same bytes twice, once with it and once with QSettings on a
 * temporary file, and flattening both readings to a map from full key to text, so that comparing
 * two maps compares whole documents. Writing is tested the other way: the output of toBytes() is
 * read by QSettings, or compared with a file QSettings wrote from the same keys. The last tests
 * leave QSettings out and state the expected bytes, key order or damaged line themselves. The
 * tests that need files share one temporary folder, which must be valid before the first of them
 * runs.
 */
#include "storage/inifile.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The store's INI reader and writer against QSettings, which wrote every store
// before: what one writes the other reads the same, key for key, and a store
// as the program writes it comes out byte for byte as QSettings wrote it.
class tst_IniFile final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void readsAsQSettingsReads_data();
    void readsAsQSettingsReads();
    void randomTextReadsAsQSettingsReads();
    void writesWhatQSettingsReadsBack();
    void writesTheBytesQSettingsWrites();
    void keepsTypedValuesAsWritten();
    void numberedKeysInAnyOrder();
    void damageIsFound_data();
    void damageIsFound();
    void cleanTextHasNoDamage();

private:
    // Every key QSettings reads from the text, with its value as the store
    // reads it (a list joined by ", "), "<invalid>" for no value.
    QMap<QString, QString> qsettingsView(const QByteArray &text);
    static QMap<QString, QString> ownView(const ini::Document &doc);
    QString writeFile(const QByteArray &text);

    QTemporaryDir m_dir;
    // Gives each text a file name of its own; QSettings objects on one path can share what was
    // read, so a reused name could show an earlier text.
    int m_files = 0;
};

// Returns the path of a new file holding the text; the QFile closes on return, so the bytes are on
// their way out of its buffer before QSettings opens the path. A failure ends the process, as
// QVERIFY cannot be used in a function that returns a value.
QString tst_IniFile::writeFile(const QByteArray &text)
{
    const QString name = m_dir.filePath(QStringLiteral("f%1.ini").arg(m_files++));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

QMap<QString, QString> tst_IniFile::qsettingsView(const QByteArray &text)
{
    QSettings settings(writeFile(text), QSettings::IniFormat);
    QMap<QString, QString> out;
    for (const QString &key : settings.allKeys()) {
        // An unquoted comma makes QSettings return a list, and toString() on a list of several
        // items is empty, hence the join: "x,y", z has the items x,y and z and becomes "x,y, z".
        const QVariant v = settings.value(key);
        // The marker keeps @Invalid() apart from an empty string, which toString() alone would
        // not.
        if (!v.isValid())
            out.insert(key, QStringLiteral("<invalid>"));
        else if (v.metaType().id() == QMetaType::QStringList)
            out.insert(key, v.toStringList().join(QStringLiteral(", ")));
        else
            out.insert(key, v.toString());
    }
    return out;
}

// Must build keys and values in exactly the form qsettingsView() gives them, or equal readings
// would compare as different.
QMap<QString, QString> tst_IniFile::ownView(const ini::Document &doc)
{
    QMap<QString, QString> out;
    for (const ini::Section &s : doc.sections()) {
        s.forEach([&](QStringView key, qsizetype number, const ini::Value &value) {
            // A number of 0 or more marks a numbered key, whose name is made from that number;
            // other keys come with a negative number and their text.
            const QString k = number >= 0 ? QString::number(number) : key.toString();
            // Section S with key 0 gives "S/0"; keys of the unnamed section stand bare, as
            // QSettings reports them.
            const QString full = s.name().isEmpty() ? k : s.name() + u'/' + k;
            out.insert(full, value.valid ? value.text : QStringLiteral("<invalid>"));
        });
    }
    return out;
}

// The rows hold input only. QSettings supplies the expected result when the test runs, so a new
// row needs no more than its text.
void tst_IniFile::readsAsQSettingsReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a store") << QByteArray("[PlayListFiles]\n0=/m/a.mp3\n1=/m/b c.wav\n\n[Size]\nW=9000\n");
    QTest::newRow("CR LF") << QByteArray("[Size]\r\nW=9000\r\nH=6000\r\n");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Size]\nW=1\n");
    QTest::newRow("spaces around") << QByteArray("[Size]\n  W  =   9000   \n\tH\t=\t1\t\n");
    QTest::newRow("quoted") << QByteArray("[S]\na=\"  x, y; z = w  \"\nb=\"\"\nc=\"a\"b\"c\"\n");
    QTest::newRow("escapes") << QByteArray("[S]\na=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\\nb=\\x41\\x4a\\101q\\z\n");
    // The first escape ends at the x, which is no hex digit, the second has four digits, and the
    // last has none.
    QTest::newRow("hex escape runs on") << QByteArray("[S]\na=\\x1fx\\x0041\\x\n");
    QTest::newRow("lists") << QByteArray("[S]\na=1, 2 ,3\nb=\"x,y\", z\nc=,\nd=a,\n");
    QTest::newRow("at signs") << QByteArray("[S]\na=@@home\nb=@Invalid()\nc=@ByteArray(bytes)\nd=@plain\ne=@String(s)\n");
    QTest::newRow("key escapes") << QByteArray("[S]\na%20b=1\nc%U00E9d=2\ne\\f=3\n%=4\n%4=5\n%zz=6\n");
    QTest::newRow("section escapes") << QByteArray("[Play%20List]\n0=x\n[%U00FCber]\n0=y\n");
    // QSettings takes [General], in either case, for the unnamed group that top is in, and
    // [%General] for a group really named General: the keys are top, a, b and General/c.
    QTest::newRow("general") << QByteArray("top=1\n[General]\na=2\n[general]\nb=3\n[%General]\nc=4\n");
    QTest::newRow("comments") << QByteArray("; a comment\n[S]\n;a=1\nb=2\n  ; indented\nc=\";\"\n");
    QTest::newRow("a repeated key") << QByteArray("[S]\na=1\na=2\n0=x\n1=y\n0=z\n");
    QTest::newRow("a repeated section") << QByteArray("[S]\na=1\n[T]\nb=2\n[S]\nc=3\n");
    QTest::newRow("UTF-8") << QString::fromUtf8("[S]\n0=/müsik/日本/🎵.flac\n1=\"ü, ß\"\n").toUtf8();
    // Only the first equals sign divides the line: a is "b=c" and d is "=".
    QTest::newRow("equals in the value") << QByteArray("[S]\na=b=c\nd==\n");
    QTest::newRow("empty value") << QByteArray("[S]\na=\nb=  \n");
    QTest::newRow("no final line end") << QByteArray("[S]\na=1");
    QTest::newRow("numbered out of order") << QByteArray("[P]\n2=c\n0=a\n1=b\n4=e\n");
}

void tst_IniFile::readsAsQSettingsReads()
{
    QFETCH(QByteArray, text);
    QCOMPARE(ownView(ini::Document::parse(text)), qsettingsView(text));
}

// Random text of the characters that matter to the format.
void tst_IniFile::randomTextReadsAsQSettingsReads()
{
    // Headers and key starts are whole pieces, as single characters would seldom form them. The
    // line end is listed twice to be drawn twice as often.
    static const QStringList pieces{
        QStringLiteral("a"),  QStringLiteral("B"),  QStringLiteral("0"),  QStringLiteral("7"),
        QStringLiteral(" "),  QStringLiteral("\t"), QStringLiteral("="),  QStringLiteral(","),
        QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("@"),  QStringLiteral("%"),
        QStringLiteral("x"),  QStringLiteral("n"),  QStringLiteral("ü"),  QStringLiteral("日"),
        QStringLiteral("\n"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("[S]\n"),
        QStringLiteral("[T]\n"), QStringLiteral("k="), QStringLiteral("1="), QStringLiteral("/"),
        QStringLiteral("U"), QStringLiteral("f")};
    // The fixed seed gives the same texts on each run, so a failure can be repeated; changing the
    // pieces or the order of the draws changes the texts.
    QRandomGenerator random(20250101);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(random.bounded(1, 60));
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        const QByteArray bytes = text.toUtf8();
        const ini::Document doc = ini::Document::parse(bytes);
        const QMap<QString, QString> own = ownView(doc);
        // QSettings folds the slashes of key paths ("a//b", "/a"), so a key
        // with one is not what it reads back; nor is a key of nothing.
        bool clash = false;
        // Keys before the first header are in the unnamed section and also skip the round, so the
        // texts compared have all their keys in named sections.
        for (const ini::Section &s : doc.sections())
            clash = clash || s.name().contains(u'/') || (s.name().isEmpty() && !s.isEmpty());
        // Looks at what follows the first slash: "S/a" leaves "a" and passes, "S/a/b" leaves "a/b"
        // and skips the round.
        for (const QString &key : own.keys())
            clash = clash || key.section(u'/', 1).contains(u'/');
        const QMap<QString, QString> theirs = qsettingsView(bytes);
        for (const QString &key : theirs.keys())
            clash = clash || key.isEmpty() || key.endsWith(u'/');
        if (clash)
            continue;
        // The bytes are printed before QCOMPARE leaves the test, since two differing maps do not
        // show the text that caused them.
        if (own != theirs) {
            qWarning() << "text:" << bytes;
            QCOMPARE(own, theirs);
        }
    }
}

// Values of every kind written by the store are read back by QSettings as written.
void tst_IniFile::writesWhatQSettingsReadsBack()
{
    // A control character followed by a hex digit is the hard case: character 1 and then f,
    // written plainly as \x1f, would read back as the single character 0x1f. Values such as
    // "@Invalid()" and "\x41" must come back as text, not be interpreted.
    QStringList values{QStringLiteral("plain"), QString(), QStringLiteral(" lead"), QStringLiteral("trail "),
                       QStringLiteral("a,b"), QStringLiteral("a;b"), QStringLiteral("a=b"), QStringLiteral("\"q\""),
                       QStringLiteral("back\\slash"), QStringLiteral("@at"), QStringLiteral("@@two"),
                       QStringLiteral("@Invalid()"), QStringLiteral("@ByteArray(x)"), QStringLiteral("tab\there"),
                       QStringLiteral("line\nbreak"), QStringLiteral("cr\rhere"), QString(QChar(1)) + u'f',
                       QString(QChar(0)) + u'1', QStringLiteral("\x7f"), QString::fromUtf8("ü日🎵"),
                       QStringLiteral("  "), QStringLiteral("\\x41")};
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        QString v;
        // Up to 11 characters, about half of them printable ASCII and the others below 0x3000, so
        // no lone surrogate, which UTF-8 cannot carry, is ever made.
        for (int j = int(random.bounded(12)); j > 0; --j)
            v += QChar(char16_t(random.bounded(2) ? random.bounded(0x20, 0x7f) : random.bounded(0, 0x3000)));
        values.append(v);
    }
    ini::Document doc;
    ini::Section &named = doc.sectionForWriting(QStringLiteral("Named"));
    PathList list;
    for (qsizetype i = 0; i < values.size(); ++i) {
        named.set(QStringLiteral("k%1").arg(i), ini::Value::of(values[i]));
        list.append(values[i]);
    }
    doc.sectionForWriting(QStringLiteral("List")).setNumbered(list);
    // Spaces, a slash and a letter outside ASCII in both names test the escaping of keys;
    // QSettings then finds the value under the two names joined by a slash.
    doc.sectionForWriting(QStringLiteral("odd key / é")).set(QStringLiteral("a b/c"), ini::Value::of(u"x"_qs));
    const QByteArray bytes = doc.toBytes();
    QSettings settings(writeFile(bytes), QSettings::IniFormat);
    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(settings.value(QStringLiteral("Named/k%1").arg(i)).toString(), values[i]);
        QCOMPARE(settings.value(QStringLiteral("List/%1").arg(i)).toString(), values[i]);
    }
    QCOMPARE(settings.value(QStringLiteral("odd key / é/a b/c")).toString(), QStringLiteral("x"));
    // And the store reads its own writing the same.
    const ini::Document again = ini::Document::parse(bytes);
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(again.section(u"List")->numbered().at(i), values[i]);
}

// A store as the program writes it, written afresh: the same bytes as QSettings'.
void tst_IniFile::writesTheBytesQSettingsWrites()
{
    const QList<std::pair<QString, QString>> keys{{"PlayListFiles/0", "/music/one.wav"},
                                                  {"PlayListFiles/1", "/music/a \"b\", c; d.mp3"},
                                                  {"PlayListFiles/2", " spaced "},
                                                  {"PlayListFiles/3", QString::fromUtf8("/ü/日本.flac")},
                                                  {"PlayListFiles/4", "@first.ogg"},
                                                  {"PlayListFiles/5", "/a=b\tc\\d.wav"},
                                                  {"Size/W", "9000"},
                                                  {"Size/H", "6000"},
                                                  {"Size/Left", "-15"},
                                                  {"Size/Top", "750.5"},
                                                  {"Sound/Mute", "On"},
                                                  {"PlayMode/PlayMode", "Not Checked"},
                                                  {"View/Compact", "0"},
                                                  {"WinPos/WinPos", "NotOnTop"}};
    const QString qsFile = m_dir.filePath(QStringLiteral("qsettings.ini"));
    {
        // The block ends the life of this object, whose destructor writes the file; reading it
        // before that could find it missing or incomplete.
        QSettings settings(qsFile, QSettings::IniFormat);
        for (const auto &[key, value] : keys)
            settings.setValue(key, value);
    }
    QFile f(qsFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray theirs = f.readAll();

    ini::Document doc;
    // "PlayListFiles/0" splits into section and key at its first slash. Numbered keys go in one by
    // one through set() here, and must come out as they do from QSettings.
    for (const auto &[key, value] : keys)
        doc.sectionForWriting(key.section(u'/', 0, 0)).set(key.section(u'/', 1), ini::Value::of(value));
    QCOMPARE(doc.toBytes(), theirs);
    // And what QSettings wrote reads back and is written again unchanged.
    QCOMPARE(ini::Document::parse(theirs).toBytes(), theirs);
}

// Typed values and lists must keep their written form: c=1, 2 may not turn into a quoted string,
// although its text reads "1, 2".
void tst_IniFile::keepsTypedValuesAsWritten()
{
    const QByteArray text = "[S]\na=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\nb=@Rect(1 2 3 4)\nc=1, 2\nd=@Invalid()\n";
    const ini::Document doc = ini::Document::parse(text);
    QCOMPARE(doc.toBytes(), text);
}

void tst_IniFile::numberedKeysInAnyOrder()
{
    const ini::Document doc = ini::Document::parse("[P]\n2=c\n0=a\nx=y\n1=b\n4=e\n1=B\n");
    const ini::Section *p = doc.section(u"P");
    QVERIFY(p);
    // The numbered run goes from 0 to the first gap. Here 3 is missing, so 4 stays outside it and
    // is reached by value(), and the later 1=B has replaced 1=b.
    QCOMPARE(p->numbered().toStringList(), (QStringList{"a", "B", "c"}));
    QCOMPARE(p->value(u"4")->text, QStringLiteral("e"));
    QCOMPARE(p->value(u"x")->text, QStringLiteral("y"));
    // The run is written in order where it began, ahead of x, and 4 keeps its place after x.
    QCOMPARE(doc.toBytes(), QByteArray("[P]\n0=a\n1=B\n2=c\nx=y\n4=e\n"));
}

void tst_IniFile::damageIsFound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("a line that is no key") << QByteArray("[S]\na=1\nW 9000\n") << 3;
    QTest::newRow("not UTF-8") << QByteArray("[S]\n0=caf\xe9\n") << 2;
    // The length is given because the text would otherwise end at the NUL: 4 bytes for the header
    // line and 6 for the next.
    QTest::newRow("a NUL byte") << QByteArray("[S]\n0=t\0o\n", 10) << 2;
    QTest::newRow("an unterminated section") << QByteArray("[S]\na=1\n[T\nb=2\n") << 3;
    QTest::newRow("text after a section") << QByteArray("[S]x=1\n") << 1;
    QTest::newRow("a comment after a value") << QByteArray("[S]\na=/m/a;b.mp3\n") << 2;
    QTest::newRow("a quote over lines") << QByteArray("[S]\na=\"x\ny\"\n") << 2;
    QTest::newRow("a line continued") << QByteArray("[S]\na=x\\\ny\n") << 2;
    QTest::newRow("a lone CR before text") << QByteArray("[S]\nW=9000\rjunk\n") << 3;
    QTest::newRow("a value without a key") << QByteArray("[S]\n=1\n") << 2;
    QTest::newRow("a # comment") << QByteArray("# sound\n[S]\n") << 1;
}

void tst_IniFile::damageIsFound()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    ini::Damage damage;
    ini::Document::parse(text, &damage);
    QVERIFY(damage.found());
    QCOMPARE(damage.line, line);
    QVERIFY(!damage.reason.isEmpty());
}

// Guards against false alarms: a semicolon inside quotes, an escaped quote that opens nothing,
// blank lines, mixed line ends and spaces after a header are all valid.
void tst_IniFile::cleanTextHasNoDamage()
{
    ini::Damage damage;
    ini::Document::parse("; comment\r\n[S]\r\n a = \"x; y\" \r\n\r\nb=\\\"\n[T]  \n", &damage);
    QVERIFY2(!damage.found(), qPrintable(damage.reason));
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
