// Open URL…'s dialog: the clipboard's address preset, what is typed taken as
// a web address (spaces around it left out) or told as none.
#include "app/urlopener.h"
#include "support/modalcloser.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QTest>

// Runs UrlOpener::open() once for each data row, with the row's text on the application's
// clipboard. The function given to ModalCloser plays the user: it notes the preset and title of
// the QInputDialog, then types and accepts, or rejects. What the opener passes to its callback and
// the text of a message that was closed are gathered in locals, and compared once open() has
// returned.
class tst_UrlOpener final : public QObject
{
    Q_OBJECT

private slots:
    void asksAndOpens_data();
    void asksAndOpens();
};

void tst_UrlOpener::asksAndOpens_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("preset"); // what the dialog holds when it opens
    QTest::addColumn<QString>("typed");  // what the user leaves in it; null: Cancel
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("told"); // a part of the message shown, "" for none

    const QString radio = QStringLiteral("https://radio.example/live?id=3");
    QTest::newRow("the clipboard's address, taken") << radio << radio << radio << QStringList{radio} << QString();
    QTest::newRow("an address in the clipboard's text, spaces around")
        << QStringLiteral("  ") + radio + QStringLiteral("\n") << radio << radio << QStringList{radio} << QString();
    QTest::newRow("no address in the clipboard, one typed")
        << QStringLiteral("some words") << QString() << QStringLiteral(" http://h/a.mp3 ")
        << QStringList{QStringLiteral("http://h/a.mp3")} << QString();
    QTest::newRow("another protocol") << QString() << QString() << QStringLiteral("ftp://h/a.mp3") << QStringList()
                                      << QStringLiteral("not a web address");
    QTest::newRow("a local path") << QString() << QString() << QStringLiteral("/etc/passwd") << QStringList()
                                  << QStringLiteral("not a web address");
    QTest::newRow("an address with no host") << QString() << QString() << QStringLiteral("http:///a.mp3")
                                             << QStringList() << QStringLiteral("not a web address");
    // QString("") is empty but not null, so the dialog is accepted with nothing in it. The null
    // QString() of the next row takes the reject branch instead.
    QTest::newRow("nothing typed") << QString() << QString() << QString("") << QStringList() << QString();
    QTest::newRow("cancelled") << radio << radio << QString() << QStringList() << QString();
}

void tst_UrlOpener::asksAndOpens()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QStringList, opened);
    QFETCH(QString, told);

    QApplication::clipboard()->setText(clipboard);
    QWidget window;
    window.show();
    // Paths are added rather than assigned, so a callback that ran twice would give a longer list
    // than the row expects.
    QStringList got;
    UrlOpener opener(window, [&](const QStringList &paths) { got += paths; });
    QString shownPreset, title;
    // In place before open(), because the checks right after that call need the dialog to have
    // been answered by then.
    ModalCloser closer([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        if (!dialog)
            return false;
        shownPreset = dialog->textValue();
        title = dialog->windowTitle();
        if (typed.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(typed);
            dialog->accept();
        }
        return true;
    });
    opener.open();
    QCOMPARE(title, UrlOpener::title());
    QCOMPARE(shownPreset, preset);
    QCOMPARE(got, opened);
    // A message may be closed only after open() has returned, so a row that expects one waits for
    // it here. For the others the condition holds at once.
    QTRY_VERIFY(told.isEmpty() || !closer.closed.isEmpty());
    const QString message = closer.closed.isEmpty() ? QString() : closer.closed.last().text;
    QVERIFY2(told.isEmpty() ? message.isEmpty() : message.contains(told), qPrintable(message));
}

QTEST_MAIN(tst_UrlOpener)
#include "tst_urlopener.moc"
