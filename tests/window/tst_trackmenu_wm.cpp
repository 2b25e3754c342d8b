// The video area's track menu on the shown window under a window manager,
// with the real libmpv engine playing a Matroska file the test writes (two
// audio tracks, one subtitle track): a right click on the video opens it,
// and what is chosen there is what mpv then plays.
#include "app/playerwindow.h"
#include "modalaction.h"
#include "support/mediafiles.h"
#include "support/silentengine.h"
#include "support/userfolders.h"
#include "video/videoarea.h"
#include "video/trackmenu.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using Track = MediaEngine::Track;

// Each test runs between init, which starts a new window on film.mkv and waits for its tracks, and
// cleanup, which takes it down. The tests act through rightClickVideo and then read the engine's
// own track list, so a choice passes only when the engine has taken it up, not merely when the
// menu shows it.
class tst_TrackMenuWm final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theMenuListsTheFilesTracks();
    void choosingATrackPlaysIt_data();
    void choosingATrackPlaysIt();
    void loadSubtitlesAddsAnExternalFile();
    void subtitlesThatCannotBeLoadedAreTold();
    void nothingLoadedOffersNothing();

private:
    // Right-clicks the middle of the video and runs act on the menu that opens.
    // Returns the menu's item texts, headers and disabled items in brackets.
    QStringList rightClickVideo(const std::function<void(TrackMenu &)> &act);
    // Text of the selected track of this kind as TrackMenu::itemText words it, so it compares
    // directly with a menu item; "none" when no track of the kind is selected.
    QString selectedText(Track::Kind kind) const;

    // Lives as long as the test object, not one test: film.mkv is written anew by each init, and
    // subtitle files of earlier tests stay beside it.
    QTemporaryDir m_dir;
    std::unique_ptr<UserFolders> m_folders;
    std::unique_ptr<MpvEngine> m_engine;
    // Built on *m_engine, so it is declared after the engine and destroyed before it.
    std::unique_ptr<PlayerWindow> m_window;
    QString m_film;
};

namespace {

// Chooses path in Qt's file dialog; a dialog that refuses it is cancelled.
void choose(QFileDialog &dialog, const QString &path)
{
    dialog.selectFile(path);
    // QFileDialog::accept is protected, but the same virtual function is public in QDialog; the
    // cast makes it callable and still runs the file dialog's own version.
    static_cast<QDialog &>(dialog).accept();
    // A dialog left open would keep its modal loop running and the test would hang instead of
    // failing.
    if (dialog.isVisible())
        dialog.reject();
}

// Writes a menu as comparable text: "--" for a separator, a leading "* " for a checked item and
// parentheses round a disabled one. An item that is both checked and disabled, such as Off with no
// file, becomes "* (Off)".
QStringList itemTexts(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator())
            out.append(QStringLiteral("--"));
        else
            out.append((a->isChecked() ? QStringLiteral("* ") : QString()) +
                       (a->isEnabled() ? a->text() : QLatin1Char('(') + a->text() + QLatin1Char(')')));
    }
    return out;
}

// Clicks the first item whose text matches exactly. When none does, the menu is closed, since
// rightClickVideo waits until no popup is left.
void clickItem(QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
            return;
        }
    }
    menu.close();
}

} // namespace

void tst_TrackMenuWm::init()
{
    QVERIFY(m_dir.isValid());
    m_film = m_dir.filePath(QStringLiteral("film.mkv"));
    QVERIFY(testmedia::writeMatroska(m_film, 30, {QStringLiteral("eng"), QStringLiteral("deu")},
                                     QStringLiteral("fra"), QStringLiteral("Bonjour")));
    // Made before the engine and the window and released after them, so it covers their whole
    // life.
    m_folders = std::make_unique<UserFolders>();
    m_engine = std::make_unique<MpvEngine>(silentEngineOptions());
    m_window = std::make_unique<PlayerWindow>(*m_engine);
    QVERIFY(m_window->start({m_film}));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The file loads in the background; two audio tracks and one subtitle track make the three
    // awaited here.
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->tracks().size(), 3, 10000);
    // mpv may list the tracks a moment before it has chosen the ones to play.
    QTRY_VERIFY_WITH_TIMEOUT(selectedText(Track::Kind::Audio) != QLatin1StringView("none"), 10000);
}

void tst_TrackMenuWm::cleanup()
{
    // The window goes first because it works on the engine; the folders go last.
    m_window.reset();
    m_engine.reset();
    m_folders.reset();
}

// A timer handles the menu, because the click may not return until the menu has closed. The timer
// also fires inside a menu's own event loop, so this works whether the menu blocks or not.
QStringList tst_TrackMenuWm::rightClickVideo(const std::function<void(TrackMenu &)> &act)
{
    VideoArea *video = m_window->controls().videoArea;
    QStringList shown;
    bool opened = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<TrackMenu *>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        // Set before act runs: act may open a dialog with its own event loop, in which the timer
        // fires again, and act must not run twice.
        opened = true;
        // Read before act, which may close the menu or change what it shows.
        shown = itemTexts(*menu);
        act(*menu);
    });
    poll.start(20);
    // The click goes to the native window, so the point is converted from the video area's
    // coordinates to the window's.
    const QPoint middle = video->mapTo(m_window.get(), video->videoRect().center());
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, middle);
    // An empty list fails the caller: the menu never opened or never closed.
    if (!QTest::qWaitFor([&] { return opened && !QApplication::activePopupWidget(); }))
        return {};
    return shown;
}

QString tst_TrackMenuWm::selectedText(Track::Kind kind) const
{
    for (const Track &t : m_engine->tracks()) {
        if (t.kind == kind && t.selected)
            return TrackMenu::itemText(t);
    }
    return QStringLiteral("none");
}

void tst_TrackMenuWm::theMenuListsTheFilesTracks()
{
    const QStringList shown = rightClickVideo([](TrackMenu &menu) { menu.close(); });
    // The section headers are disabled items, hence the parentheses. The marks show what plays at
    // the start: the first audio track and the only subtitle track.
    const QStringList expected{QStringLiteral("(Audio)"),         QStringLiteral("* Audio eng [eng]"),
                               QStringLiteral("Audio deu [deu]"), QStringLiteral("--"),
                               QStringLiteral("(Subtitles)"),     QStringLiteral("Off"),
                               QStringLiteral("* Track 1 [fra]"), QStringLiteral("--"),
                               QStringLiteral("Load subtitles…"), QStringLiteral("--"),
                               QStringLiteral("Open URL…"),       QStringLiteral("* Hardware decoding")};
    // The length is capped because first() must not be asked for more items than there are; an
    // empty list from a menu that failed then gives a failed comparison.
    QCOMPARE(shown.first(std::min(shown.size(), expected.size())), expected); // the playback part follows
}

void tst_TrackMenuWm::choosingATrackPlaysIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("subtitles");
    // Each row changes one kind of track and expects the other to stay: choosing the German audio
    // leaves the French subtitles selected, and turning subtitles off leaves the English audio.
    QTest::newRow("second audio track") << "Audio deu [deu]" << "Audio deu [deu]" << "Track 1 [fra]";
    QTest::newRow("subtitles off") << "Off" << "Audio eng [eng]" << "none";
}

void tst_TrackMenuWm::choosingATrackPlaysIt()
{
    QFETCH(QString, item);
    QFETCH(QString, audio);
    QFETCH(QString, subtitles);
    rightClickVideo([&](TrackMenu &menu) { clickItem(menu, item); });
    // The engine applies the choice in its own time, so both values are waited for.
    QTRY_COMPARE(selectedText(Track::Kind::Audio), audio);
    QTRY_COMPARE(selectedText(Track::Kind::Subtitle), subtitles);
    // The next opening shows the choice.
    const QStringList shown = rightClickVideo([](TrackMenu &menu) { menu.close(); });
    // For "Off" the mark must be on Off itself, as the audio column holds the English track, which
    // was marked from the start. For the other row the audio column is the chosen item, giving "*
    // Audio deu [deu]".
    QVERIFY2(shown.contains(QStringLiteral("* ") + (item == QLatin1StringView("Off") ? item : audio)),
             qPrintable(shown.join(u'|')));
}

void tst_TrackMenuWm::loadSubtitlesAddsAnExternalFile()
{
    // A name mpv would split in a command string.
    const QString srt = m_dir.filePath(QStringLiteral("it's; sub-add x.srt"));
    QFile file(srt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,000 --> 00:00:30,000\nCiao\n\n");
    // Closing writes out the buffered text before the engine opens the file.
    file.close();
    QString title;
    // Set up before the click, because the dialog opens while rightClickVideo is still working on
    // the menu.
    ModalAction<QFileDialog> dialogAnswer([&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        choose(dialog, srt);
    });
    rightClickVideo([](TrackMenu &menu) { clickItem(menu, QStringLiteral("Load subtitles…")); });
    QTRY_COMPARE(title, QStringLiteral("Load subtitles"));
    QTRY_COMPARE(m_engine->tracks().size(), 4);
    // Relies on the engine putting a newly added track at the end of its list, after the film's
    // three.
    const Track added = m_engine->tracks().last();
    QCOMPARE(added.kind, Track::Kind::Subtitle);
    QVERIFY(added.external);
    QVERIFY(added.selected);
}

void tst_TrackMenuWm::subtitlesThatCannotBeLoadedAreTold()
{
    const QString notSubtitles = m_dir.filePath(QStringLiteral("noise.srt"));
    QFile file(notSubtitles);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Control bytes without any cue or time, so only the file's name looks like subtitles.
    file.write(QByteArray(4096, '\x01'));
    file.close();
    ModalAction<QFileDialog> dialogAnswer([&](QFileDialog &dialog) {
        choose(dialog, notSubtitles);
    });
    QString told;
    // Must exist before the click as well; accepting the box ends its modal loop.
    ModalAction<QMessageBox> tell([&](QMessageBox &box) {
        told = box.text();
        box.accept();
    });
    rightClickVideo([](TrackMenu &menu) { clickItem(menu, QStringLiteral("Load subtitles…")); });
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 10000);
    // The message has to name the refused file with its full path.
    QVERIFY2(told.contains(notSubtitles), qPrintable(told));
    // The failed attempt must not leave a fourth track behind.
    QCOMPARE(m_engine->tracks().size(), 3);
}

void tst_TrackMenuWm::nothingLoadedOffersNothing()
{
    m_window->menus().stopAction->trigger();
    // Stopping takes effect later too; opening the menu before the list is empty could still show
    // the film's tracks.
    QTRY_VERIFY(m_engine->tracks().isEmpty());
    const QStringList shown = rightClickVideo([](TrackMenu &menu) { menu.close(); });
    const QStringList expected{QStringLiteral("(Audio)"), QStringLiteral("--"), QStringLiteral("(Subtitles)"),
                               QStringLiteral("* (Off)"), QStringLiteral("--"), QStringLiteral("(Load subtitles…)"),
                               QStringLiteral("--"), QStringLiteral("Open URL…"), QStringLiteral("* Hardware decoding"),
                               // The playback part: only the speed is the player's, not the file's.
                               QStringLiteral("--"), QStringLiteral("Speed"), QStringLiteral("(Chapters)"),
                               QStringLiteral("(Screenshot)"), QStringLiteral("(A-B loop)"),
                               QStringLiteral("(Audio delay: 0 ms)"), QStringLiteral("(Subtitle delay: 0 ms)"),
                               QStringLiteral("Keep speed for the next files")};
    // Compared whole, playback part included, unlike the test with a film loaded.
    QCOMPARE(shown, expected);
}

QTEST_MAIN(tst_TrackMenuWm)
#include "tst_trackmenu_wm.moc"
