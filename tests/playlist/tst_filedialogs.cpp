/*
 * These tests drive ShowOpen and ShowSave through the real QFileDialog they bring up. Both calls
 * block until the dialog closes, so a test first arms a ModalAction, whose callback then inspects
 * or operates the dialog from inside that loop and must end by closing it. What the callback sees
 * goes into captured locals, which are compared once the call has returned. Filters travel as one
 * string of description and pattern pieces separated by NUL characters. The widgets are found by
 * the object names they have in Qt's own dialog, so a desktop's native dialog could not be driven
 * this way.
 */
#include "modalaction.h"
#include "playlisteditor/filedialogs.h"
#include "support/filebytes.h"
#include "support/userfolders.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Used as a column type in the data tables, so that one test body covers both functions through
// show().
enum class Kind { Open, Save };

// Blocks until the dialog is closed, so the ModalAction that answers it has to exist before this
// is called. Gives an empty string when the dialog was left without a choice.
QString show(Kind kind, QWidget *parent, const QString &filter, const QString &title)
{
    return kind == Kind::Open ? ShowOpen(parent, filter, title) : ShowSave(parent, filter, title);
}

// Joins the pieces with a NUL between neighbours and, if asked, one more at the end. {"Media",
// "*.mp3;*.wav", "All", "*.*"} without the closing one holds three NULs; a single pair with it
// holds two. The tests use both forms.
QString pairs(std::initializer_list<const char *> pieces, bool closingNul)
{
    // The pieces come one by one because fromUtf8() of a plain char pointer stops at the first
    // NUL, so one literal holding them all would be cut after its first piece.
    QStringList list;
    for (const char *p : pieces)
        list.append(QString::fromUtf8(p));
    return list.join(QChar(0)) + (closingNul ? QString(QChar(0)) : QString());
}

// The load and save descriptions differ by the blank before the parenthesis. The tests compare
// them literally, so the difference has to stay.
const QString loadFilter = pairs({"Ondavia playlist files (*.odv)", "*.odv"}, true);
const QString saveFilter = pairs({"Ondavia playlist files(*.odv)", "*.odv"}, true);

// The names the dialog's file list shows in its current folder, sorted.
QStringList shownNames(QFileDialog &dialog)
{
    // "listView" is the name of the list inside Qt's own dialog. A native dialog has no such
    // child, and the pointer would be null.
    const auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QStringList names;
    // The model is a tree of the file system, so the rows have to be counted below the view's
    // root, which is the dialog's current folder.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names.append(view->model()->index(r, 0, root).data().toString());
    // Sorts by character code, capitals before small letters: "BIG.ODV" comes before "a.wav". The
    // expected lists have to be written in that order.
    names.sort();
    return names;
}

// The folder is listed in the background: waits, inside the dialog's own loop.
QStringList waitForNames(QFileDialog &dialog, const QStringList &expected)
{
    // After five seconds without a match the last names seen are returned, so the caller's
    // comparison fails and prints what was really listed. qWait() keeps events running between
    // looks; without it the background listing could not reach the model.
    QStringList names;
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QTest::qWait(10)) {
        names = shownNames(dialog);
        if (names == expected)
            break;
    }
    return names;
}

// A relative name is resolved against the folder set here, while a full path stands for itself.
// Nothing is chosen until a button is pressed.
void type(QFileDialog &dialog, const QString &folder, const QString &name)
{
    dialog.setDirectory(folder);
    dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
}

// Null when the box has no such button, which pressAccept() allows for.
QPushButton *dialogButton(QFileDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

// Presses Open or Save. A disabled button makes the test leave by Cancel, so it
// fails instead of waiting.
void pressAccept(QFileDialog &dialog)
{
    QPushButton *button = dialogButton(
        dialog, dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    if (button && button->isEnabled())
        button->click();
    else
        dialog.reject();
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds; a
// slot without such a partner runs once.
class tst_FileDialogs final : public QObject
{
    Q_OBJECT

private slots:
    void filtersAndTitle_data();
    void filtersAndTitle();
    void cancelGivesEmpty_data();
    void cancelGivesEmpty();
    void returnsChosenPath_data();
    void returnsChosenPath();
    void openAcceptsOnlyExistingFile();
    void saveConfirmsReplacing();
    void openDialogFilterPieces();
    void desktopDialogUnlessQtsIsAskedFor_data();
    void desktopDialogUnlessQtsIsAskedFor();

private:
    UserFolders m_folders; // the dialog keeps its history in the settings folder
};

void tst_FileDialogs::filtersAndTitle_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("shown");

    // Written in the order shownNames() sorts. "noext" belongs to it, so the pattern "*.*" has to
    // list names without a dot too.
    const QStringList all{"BIG.ODV", "a.wav", "list.odv", "noext", "song.mp3"};
    QTest::newRow("open file") << Kind::Open << openDialogFilter() << "Open file"
                               << QStringList{"All Files (*.*)", "MPEG files (*.mpg)", "Wave files (*.wav)",
                                              "AVI files (*.avi)", "MIDI files (*.mid)", "MP3 files (*.mp3)",
                                              "WMA files (*.wma)", "Ondavia playlist files (*.odv)"}
                               << all;
    // "*.odv" is expected to match "BIG.ODV" as well: the pattern ignores case.
    QTest::newRow("load playlist") << Kind::Open << loadFilter << "Load Ondavia's playlist"
                                   << QStringList{"Ondavia playlist files (*.odv)"}
                                   << QStringList{"BIG.ODV", "list.odv"};
    QTest::newRow("save playlist") << Kind::Save << saveFilter << "Save Ondavia's playlist"
                                   << QStringList{"Ondavia playlist files(*.odv)"}
                                   << QStringList{"BIG.ODV", "list.odv"};
    // Has two pairs, a pattern list split by ";" and no closing NUL. The first pair is the
    // selected one, so the two media files are listed and the "*.*" of the second pair plays no
    // part yet.
    QTest::newRow("pattern list, second pair") << Kind::Open << pairs({"Media", "*.mp3;*.wav", "All", "*.*"}, false)
                                               << "Pick" << QStringList{"Media", "All"}
                                               << QStringList{"a.wav", "song.mp3"};
}

// The dialog shows each description as given, the first pair selected, and
// lists what its pattern matches; it is modal over its owner.
void tst_FileDialogs::filtersAndTitle()
{
    QFETCH(Kind, kind);
    QFETCH(QString, filter);
    QFETCH(QString, title);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, shown);

    QTemporaryDir dir;
    for (const char *name : {"BIG.ODV", "a.wav", "list.odv", "noext", "song.mp3"})
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(name)), {}));
    QWidget owner;
    owner.show();

    // Filled in the callback and compared afterwards. A failing QCOMPARE inside the lambda would
    // return from it before reject() and leave the dialog open.
    struct Seen
    {
        QString title;
        QStringList descriptions;
        int current = -1;
        QStringList names;
        bool ownedAndModal = false;
    } seen;
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        seen.title = d.windowTitle();
        const auto *box = d.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < box->count(); ++i)
            seen.descriptions.append(box->itemText(i));
        seen.current = box->currentIndex();
        seen.ownedAndModal = d.parentWidget() == &owner && d.isModal();
        // The listing needs the folder and the expected names, so the wait ends as soon as they
        // match rather than after a fixed time.
        d.setDirectory(dir.path());
        seen.names = waitForNames(d, shown);
        d.reject();
    });
    QCOMPARE(show(kind, &owner, filter, title), QString());
    QVERIFY(user.seen());
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.descriptions, descriptions);
    QCOMPARE(seen.current, 0);
    QCOMPARE(seen.names, shown);
    QVERIFY(seen.ownedAndModal);
}

void tst_FileDialogs::cancelGivesEmpty_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("how");
    // The values 0, 1 and 2 go through the int column and are compared as bare numbers in
    // cancelGivesEmpty(), so the order here matters.
    enum { Cancel, Escape, Close };
    QTest::newRow("open, Cancel") << Kind::Open << int(Cancel);
    QTest::newRow("open, Escape") << Kind::Open << int(Escape);
    QTest::newRow("open, closed") << Kind::Open << int(Close);
    QTest::newRow("save, Cancel") << Kind::Save << int(Cancel);
    QTest::newRow("save, Escape") << Kind::Save << int(Escape);
    QTest::newRow("save, closed") << Kind::Save << int(Close);
}

void tst_FileDialogs::cancelGivesEmpty()
{
    QFETCH(Kind, kind);
    QFETCH(int, how);
    QTemporaryDir dir;
    // The typed name exists and could be opened, so an empty result can come only from the way the
    // dialog was left.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("a.mp3")), {}));
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        // A name is typed, then the dialog is left without choosing it.
        type(d, dir.path(), QStringLiteral("a.mp3"));
        if (how == 0)
            dialogButton(d, QDialogButtonBox::Cancel)->click();
        else if (how == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
    });
    QCOMPARE(show(kind, nullptr, openDialogFilter(), QStringLiteral("t")), QString());
    // Without this check a function that returned an empty string and showed no dialog would pass.
    QVERIFY(user.seen());
}

void tst_FileDialogs::returnsChosenPath_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed"); // "@" stands for the folder
    QTest::addColumn<QString>("result");

    QTest::newRow("open, name") << Kind::Open << "a.mp3" << "a.mp3" << "a.mp3";
    QTest::newRow("open, full path") << Kind::Open << "a.mp3" << "@/a.mp3" << "a.mp3";
    QTest::newRow("open, no extension") << Kind::Open << "noext" << "noext" << "noext";
    QTest::newRow("open, spaces and non-ASCII") << Kind::Open << "Müsik – два.mp3" << "Müsik – два.mp3"
                                                << "Müsik – два.mp3";
    // The path comes back as typed. The ".odv" ending is the playlist editor's work, not the
    // dialog's.
    QTest::newRow("save, no extension added") << Kind::Save << "" << "party" << "party";
    QTest::newRow("save, new name") << Kind::Save << "" << "party.odv" << "party.odv";
    // ShowSave does not insist that the folder exists; that failure shows up when the file is
    // written.
    QTest::newRow("save, missing folder") << Kind::Save << "" << "nofolder/x.odv" << "nofolder/x.odv";
}

void tst_FileDialogs::returnsChosenPath()
{
    QFETCH(Kind, kind);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(QString, result);

    QTemporaryDir dir;
    if (!existing.isEmpty())
        QVERIFY(writeBytes(dir.filePath(existing), {}));
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        // In a folder /tmp/x, "@/a.mp3" becomes "/tmp/x/a.mp3". The replacement works on a copy
        // because replace() changes the string it is called on.
        type(d, dir.path(), QString(typed).replace(QLatin1Char('@'), dir.path()));
        pressAccept(d);
    });
    const QString filter = kind == Kind::Open ? openDialogFilter() : saveFilter;
    QCOMPARE(show(kind, nullptr, filter, QStringLiteral("t")), dir.filePath(result));
    QVERIFY(user.seen());
}

// A name that names no file cannot be chosen: Open brings Qt's message (or
// is disabled) and the dialog stays open.
void tst_FileDialogs::openAcceptsOnlyExistingFile()
{
    QTemporaryDir dir;
    QString message;
    bool stayedOpen = false;
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        type(d, dir.path(), QStringLiteral("missing.mp3"));
        // Armed before the click, since the click does not return while Qt's message box is open.
        ModalAction<QMessageBox> warning([&](QMessageBox &box) {
            message = box.text();
            box.accept();
        });
        QPushButton *open = dialogButton(d, QDialogButtonBox::Open);
        if (open->isEnabled())
            open->click();
        else
            message = QStringLiteral("missing.mp3: Open is disabled");
        // Noted after the click and before reject(), the one moment that tells whether Open closed
        // the dialog.
        stayedOpen = d.isVisible();
        d.reject();
    });
    QCOMPARE(ShowOpen(nullptr, openDialogFilter(), QStringLiteral("Open file")), QString());
    QVERIFY(stayedOpen);
    QVERIFY2(message.contains(QStringLiteral("missing.mp3")), qPrintable(message));
}

// Choosing an existing name asks first; No keeps the dialog open, Yes takes it.
void tst_FileDialogs::saveConfirmsReplacing()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("old.odv")), {}));
    bool stayedOpenAfterNo = false;
    int questions = 0;
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        type(d, dir.path(), QStringLiteral("old.odv"));
        {
            // The inner block ends this action before the one answering Yes is armed, so the two
            // never wait for the same question.
            ModalAction<QMessageBox> no([&](QMessageBox &box) {
                ++questions;
                box.button(QMessageBox::No)->click();
            });
            pressAccept(d);
            stayedOpenAfterNo = no.seen() && d.isVisible();
        }
        ModalAction<QMessageBox> yes([&](QMessageBox &box) {
            ++questions;
            box.button(QMessageBox::Yes)->click();
        });
        // Presses Save again without typing, so the name has to have survived the No.
        pressAccept(d);
    });
    QCOMPARE(ShowSave(nullptr, saveFilter, QStringLiteral("Save")), dir.filePath(QStringLiteral("old.odv")));
    QVERIFY(stayedOpenAfterNo);
    // One question for each press: the earlier No is not remembered.
    QCOMPARE(questions, 2);
}

// Sixteen pieces joined by NUL: none before the first, none after the last.
void tst_FileDialogs::openDialogFilterPieces()
{
    const QString filter = openDialogFilter();
    QCOMPARE(filter.count(QChar(0)), 15);
    QVERIFY(filter.startsWith(QStringLiteral("All Files (*.*)") + QChar(0) + QStringLiteral("*.*") + QChar(0)));
    QVERIFY(filter.endsWith(QStringLiteral("Ondavia playlist files (*.odv)") + QChar(0) + QStringLiteral("*.odv")));
}

void tst_FileDialogs::desktopDialogUnlessQtsIsAskedFor_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("qtsOwn");
    QTest::newRow("open, the desktop's") << Kind::Open << false;
    QTest::newRow("save, the desktop's") << Kind::Save << false;
    QTest::newRow("open, Qt's asked for") << Kind::Open << true;
}

// Without ONDAVIA_QT_FILE_DIALOG the dialog asks the platform theme for the
// desktop's own (this machine has none, so Qt's shows), with the same title
// and filters; with it, Qt's own is kept.
void tst_FileDialogs::desktopDialogUnlessQtsIsAskedFor()
{
    QFETCH(Kind, kind);
    QFETCH(bool, qtsOwn);
    const QByteArray before = qgetenv("ONDAVIA_QT_FILE_DIALOG");
    if (qtsOwn)
        qputenv("ONDAVIA_QT_FILE_DIALOG", "1");
    else
        qunsetenv("ONDAVIA_QT_FILE_DIALOG");
    QWidget owner;
    owner.show();
    // Starts as the opposite of what is expected, so the comparison fails if the callback never
    // ran.
    bool asksForTheDesktops = qtsOwn;
    QString title;
    QStringList filters;
    ModalAction<QFileDialog> user([&](QFileDialog &d) {
        asksForTheDesktops = !d.testOption(QFileDialog::DontUseNativeDialog);
        title = d.windowTitle();
        filters = d.nameFilters();
        d.reject();
    });
    show(kind, &owner, loadFilter, QStringLiteral("Load Ondavia's playlist"));
    // Runs ahead of the checks, because a failing check returns at once and would leave this row's
    // value in the process environment.
    qputenv("ONDAVIA_QT_FILE_DIALOG", before);
    QVERIFY(user.seen());
    QCOMPARE(asksForTheDesktops, !qtsOwn);
    QCOMPARE(title, QStringLiteral("Load Ondavia's playlist"));
    // Qt takes the last parenthesised group of a name filter as its patterns. The description
    // already ends in "(*.odv)", so the pattern is added after it and the text appears twice.
    QCOMPARE(filters, QStringList{QStringLiteral("Ondavia playlist files (*.odv) (*.odv)")});
}

QTEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
