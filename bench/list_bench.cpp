// The list of the real program, timed from outside it as the user waits
// for it, with a stored playlist of 10 000, 100 000 and 1 000 000 entries
// (76-byte paths). Each start drives the window as a user does, with XTest
// clicks, keys and wheel steps, and watches its drawing (X DAMAGE, on the
// window and on the menus it pops up) and its answers to a window manager's
// ping (_NET_WM_PING, sent every 2 ms while a freeze is measured; the GUI
// thread answers it):
//   Remove:       a click on a row of the list, then on the Remove button;
//                 from the button's press and release to the last drawing of
//                 the burst that follows, once nothing has drawn for 100 ms;
//   row click:    the same for the click that selects the row, for reference;
//   Remove freeze: the longest wait for a ping's answer, on Removes of their
//                 own (the pings cost the program a little), until that last
//                 drawing, and until the session's save half a second later
//                 has put the store in place;
//   keys:         End, Home, Page Down and Down in the focused list, and
//                 wheel steps (buttons 5, 5, 4) over it: the longest freeze
//                 from the press until 300 ms after the last drawing;
//   compact:      View → Compact as a user picks it: Alt+V opens the View
//                 menu, then C, timed from the press of C to the last drawing
//                 (the menu closing, the window shrinking and drawn again),
//                 and the longest freeze until 300 ms after it; the same keys
//                 take the window back to the full view;
//   files menu:   in the compact view, a click on the List label to the last
//                 drawing of the menu that pops up (closed again with Esc),
//                 and the longest freeze until 300 ms after it.
// Every Remove must be followed by the store written again, and the store
// the program leaves must have lost one entry per Remove; else the benchmark
// stops.
// Needs an X server with a window manager:
//   tests/run-xvfb.sh --wm build/bench/list_bench
// Options: --runs N starts per size (default 7), --removes N timed Removes
// (and as many pinged ones) per start (default 3), --sizes 10000,…,
// --binary PATH.
#include "userwait.h"
#include "xwatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPoint>

#include <xcb/xtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace {

// X keysyms of the keys the benchmark presses.
namespace keysym {
constexpr uint32_t alt = 0xffe9, shift = 0xffe1, ctrl = 0xffe3, enter = 0xff0d, escape = 0xff1b, home = 0xff50,
                   down = 0xff54, pageDown = 0xff56, end = 0xff57;
}

// Where the layout (window/controllayout.cpp) puts the list, its Remove
// button and the compact view's List label for the window's outer size, in
// the window's own pixels at 96 dpi (15 twips a pixel, as Qt takes an X
// screen without an Xft.dpi).
constexpr double perPixel = 15;
struct Places
{
    QPoint rows[2]; // two rows a few apart near the list's top
    QPoint remove;
};

Places placesFor(QSize outer)
{
    const double width = outer.width() * perPixel, height = outer.height() * perPixel;
    const double listLeft = width - width / 4.5 + 50, listRight = width - 100, listTop = 250;
    const int x = int((listLeft + listRight) / 2 / perPixel);
    const int top = int(listTop / perPixel);
    // Remove: 290 twips high, its bottom 497 twips above the outer bottom.
    return {{QPoint(x, top + 30), QPoint(x, top + 60)}, QPoint(x, int((height - 787 + 145) / perPixel))};
}

// The List label: 550 twips left of the outer right edge, on the top row.
QPoint listLabelFor(QSize outer)
{
    return {int((outer.width() * perPixel - 550 + 120) / perPixel), int(120 / perPixel)};
}

// What one input cost.
struct Timed
{
    double lastDrawingMs = -1;  // input → the burst's last damage in any of the program's windows
    double popupDrawingMs = -1; // … in a menu it popped up
    double freezeMs = 0;        // the longest unanswered ping until the last drawing
    double freezeSettledMs = 0; // … until 300 ms after it, or until the file was written
    double writtenMs = -1;      // input → the file waited for in place
    QString failure;
};

// The samples of one list size.
struct Figures
{
    Samples removeMs, rowMs, freezeMs, freezeWithSaveMs;
    Samples compactMs, compactFreezeMs, fullMs, fullFreezeMs, filesMenuMs, filesMenuFreezeMs, wheelFreezeMs;
    std::map<QString, Samples> keyFreezeMs;
    Samples saveMs, savedMs, saveFreezeMs, loadMs, loadFreezeMs;
};

class Bench
{
public:
    Bench(QString binary, const ProgramFolders &folders) : m_binary(std::move(binary)), m_folders(folders) {}
    ~Bench()
    {
        if (m_inotify >= 0)
            ::close(m_inotify);
    }

    // False without X, DAMAGE, XTest or a way to watch the store's folder.
    bool connect()
    {
        if (!m_x.connect())
            return false;
        xcb_connection_t *c = m_x.connection();
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_test_id);
        if (!ext || !ext->present)
            return false;
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const QByteArray folder = QFile::encodeName(QFileInfo(m_folders.storeFile()).path());
        const uint32_t events = IN_MOVED_TO | IN_CLOSE_WRITE;
        return m_inotify >= 0 && inotify_add_watch(m_inotify, folder.constData(), events) >= 0 &&
            inotify_add_watch(m_inotify, QFile::encodeName(m_folders.filePath({})).constData(), events) >= 0;
    }

    // One start: `removes` times a row clicked, then Remove, and as many
    // times again with pings for the freeze; the keys and wheel steps in the
    // list; the compact view, its files menu twice and the full view again;
    // then closed. The failure, or an empty text.
    QString run(int removes, Figures &figures)
    {
        m_program = m_x.start(m_binary, m_folders);
        if (!m_program.failure.isEmpty())
            return m_program.failure;
        m_ours = {{m_program.window, true}};
        // The window manager frames the window, the program settles.
        m_x.settleFor(1500);
        const xcb_damage_damage_t damage = xcb_generate_id(m_x.connection());
        xcb_damage_create(m_x.connection(), damage, m_program.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        QString failure = placeControls();
        // A first click, untimed: the window takes the focus if it has not.
        if (failure.isEmpty())
            failure = click(m_places.rows[1], Action::Select).failure;
        for (int i = 0; i < 2 * removes && failure.isEmpty(); ++i) {
            const Timed row = click(m_places.rows[i % 2], Action::Select);
            failure = row.failure;
            if (!failure.isEmpty())
                break;
            figures.rowMs.add(row.lastDrawingMs);
            // The pings cost the program a little: they are sent only while
            // the freeze is measured, every other time.
            const bool pinged = i % 2;
            const Timed remove = click(m_places.remove, pinged ? Action::RemovePinged : Action::Remove);
            failure = remove.failure;
            if (!pinged) {
                figures.removeMs.add(remove.lastDrawingMs);
            } else {
                figures.freezeMs.add(remove.freezeMs);
                figures.freezeWithSaveMs.add(remove.freezeSettledMs);
            }
        }
        if (failure.isEmpty())
            failure = keysAndWheel(figures);
        if (failure.isEmpty())
            failure = compactView(figures);
        if (failure.isEmpty())
            failure = saveAndLoad(figures);
        xcb_damage_destroy(m_x.connection(), damage);
        const XWatch::Closed end = m_x.close(m_program);
        return failure.isEmpty() ? end.failure : failure;
    }

private:
    // The list focused by a click on a row, then each key and wheel step
    // timed with pings.
    QString keysAndWheel(Figures &figures)
    {
        Timed t = click(m_places.rows[0], Action::Select);
        const std::pair<const char *, uint32_t> keys[] = {
            {"End", keysym::end}, {"Home", keysym::home}, {"Page Down", keysym::pageDown}, {"Down", keysym::down}};
        for (const auto &[name, sym] : keys) {
            if (!t.failure.isEmpty())
                break;
            t = timed([&] { key(sym); }, Pinged);
            figures.keyFreezeMs[QString::fromUtf8(name)].add(t.freezeSettledMs);
        }
        for (const uint8_t button : {5, 5, 4}) {
            if (!t.failure.isEmpty())
                break;
            t = timed([&] { press(XCB_BUTTON_PRESS, button), press(XCB_BUTTON_RELEASE, button); }, Pinged);
            figures.wheelFreezeMs.add(t.freezeSettledMs);
        }
        return t.failure;
    }

    // View → Compact by its keys, the files menu twice from the List label,
    // and View → Compact again to the full view.
    QString compactView(Figures &figures)
    {
        const std::optional<XWatch::Frame> full = m_x.frame(m_program.window);
        Timed t = viewCompact();
        figures.compactMs.add(t.lastDrawingMs);
        figures.compactFreezeMs.add(t.freezeSettledMs);
        const std::optional<XWatch::Frame> frame = m_x.frame(m_program.window);
        if (t.failure.isEmpty() && (!frame || !full || frame->outer == full->outer))
            t.failure = QStringLiteral("View → Compact did not shrink the window");
        for (int i = 0; i < 2 && t.failure.isEmpty(); ++i) {
            moveTo(frame->clientOrigin + listLabelFor(frame->outer));
            t = timed([this] { press(XCB_BUTTON_PRESS, 1), press(XCB_BUTTON_RELEASE, 1); }, Pinged | Popup);
            figures.filesMenuMs.add(t.popupDrawingMs);
            figures.filesMenuFreezeMs.add(t.freezeSettledMs);
            if (t.failure.isEmpty())
                t = timed([this] { key(keysym::escape); }, 0);
        }
        if (!t.failure.isEmpty())
            return t.failure;
        t = viewCompact();
        figures.fullMs.add(t.lastDrawingMs);
        figures.fullFreezeMs.add(t.freezeSettledMs);
        return t.failure;
    }
    // Alt+V, untimed until the View menu has drawn, then C timed with pings.
    Timed viewCompact()
    {
        Timed t = timed([this] { key('v', keysym::alt); }, Popup);
        return t.failure.isEmpty() ? timed([this] { key('c'); }, Pinged) : t;
    }

    // File → Save Playlist by Ctrl+S, a new file's path typed in the dialog
    // and Return; then File → Load playlist by Ctrl+L on that file.
    QString saveAndLoad(Figures &figures)
    {
        const QString name = QStringLiteral("saved%1.odv").arg(++m_saves);
        Timed t = throughDialog('s', name, name);
        figures.saveMs.add(t.lastDrawingMs);
        figures.savedMs.add(t.writtenMs);
        figures.saveFreezeMs.add(t.freezeSettledMs);
        if (!t.failure.isEmpty())
            return t.failure;
        t = throughDialog('l', name, {});
        figures.loadMs.add(t.lastDrawingMs);
        figures.loadFreezeMs.add(t.freezeSettledMs);
        return t.failure;
    }
    // Ctrl and the letter, untimed until the dialog has drawn; the file's
    // folder and name typed; Return timed with pings, until the file waited for (if
    // named) is in place.
    Timed throughDialog(char letter, const QString &name, const QString &waitFor)
    {
        Timed t = timed([&] { key(uint32_t(letter), keysym::ctrl); }, Popup);
        if (!t.failure.isEmpty())
            return t;
        // The folder first, as an open dialog puts the name of a file it
        // finds elsewhere in place of its path; Return goes into the folder.
        type(m_folders.filePath({}) + u'/');
        settle(300);
        key(keysym::enter);
        settle(300);
        type(name);
        settle(500);
        // A list of completions may have opened under the name: Esc closes it
        // (and only it), as Return would without accepting the dialog.
        const std::vector<xcb_window_t> popups = m_x.mappedPopups();
        if (std::any_of(popups.begin(), popups.end(), [this](xcb_window_t w) { return isOurs(w); })) {
            key(keysym::escape);
            settle(300);
        }
        return timed([this] { key(keysym::enter); }, Pinged, waitFor);
    }

    // The list's rows and the Remove button in root coordinates.
    QString placeControls()
    {
        const std::optional<XWatch::Frame> frame = m_x.frame(m_program.window);
        if (!frame)
            return QStringLiteral("the window's geometry or its frame's extents are not known");
        m_places = placesFor(frame->outer);
        for (QPoint &row : m_places.rows)
            row += frame->clientOrigin;
        m_places.remove += frame->clientOrigin;
        return {};
    }

    // XTest input: a button, a key with a modifier held, the pointer moved.
    void press(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(m_x.connection(), type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
    }
    void key(uint32_t sym, uint32_t modifier = 0)
    {
        const XWatch::Key k = m_x.key(sym);
        const xcb_keycode_t held = m_x.key(k.shifted ? keysym::shift : modifier).code;
        if (held)
            press(XCB_KEY_PRESS, held);
        press(XCB_KEY_PRESS, k.code);
        press(XCB_KEY_RELEASE, k.code);
        if (held)
            press(XCB_KEY_RELEASE, held);
    }
    // Types the text (Latin-1: its characters are their own keysyms).
    void type(const QString &text)
    {
        for (const QChar ch : text)
            key(ch.unicode());
        xcb_flush(m_x.connection());
    }
    // Moves the pointer there and lets the hover drawing settle.
    void moveTo(QPoint at)
    {
        xcb_test_fake_input(m_x.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_x.root(), int16_t(at.x()),
                            int16_t(at.y()), XCB_NONE);
        xcb_flush(m_x.connection());
        settle(200);
    }
    // Lets the program draw for that long; the new windows among the drawing
    // are watched from then on.
    void settle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (xcb_generic_event_t *ev = m_x.waitEvent(int(ms - t.elapsed()))) {
                m_x.watchIfNew(ev);
                free(ev);
            }
        }
    }

    enum class Action { Select, Remove, RemovePinged };
    // A click there with the first button, timed; a Remove waits for the
    // store to be written again.
    Timed click(QPoint at, Action action)
    {
        moveTo(at);
        return timed([this] { press(XCB_BUTTON_PRESS, 1), press(XCB_BUTTON_RELEASE, 1); },
                     action == Action::RemovePinged ? Pinged : 0,
                     action == Action::Select ? QString() : QFileInfo(m_folders.storeFile()).fileName());
    }

    enum How { Pinged = 1, Popup = 2 };
    // Sends the input and times the drawing that follows; pings the window
    // every 2 ms throughout if Pinged, waits for a new window's drawing (a
    // menu, a dialog) if Popup, and for the file to be put in place if named.
    Timed timed(const std::function<void()> &input, int how, const QString &file = {})
    {
        xcb_connection_t *c = m_x.connection();
        settle(100);
        m_written.clear();
        Timed out;
        std::map<uint32_t, double> pending; // ping stamp → when it was sent
        QElapsedTimer clock;
        clock.start();
        input();
        xcb_flush(c);
        constexpr double quietMs = 100, settledMs = 300, pingEveryMs = 2, giveUpMs = 20000;
        double nextPing = 0, lastDrawing = -1, saved = -1, longest = 0, lastAnswered = -1;
        const auto longestWait = [&](double now) {
            double l = longest;
            for (const auto &[stamp, sent] : pending)
                l = std::max(l, now - sent);
            return l;
        };
        for (;;) {
            const double now = msSince(clock);
            if ((how & Pinged) && now >= nextPing) {
                m_x.sendProtocol(m_program.window, m_x.atoms().ping, ++m_stamp);
                pending[m_stamp] = now;
                nextPing = now + pingEveryMs;
            }
            while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
                const double when = msSince(clock);
                m_x.watchIfNew(ev);
                const auto drawable = reinterpret_cast<xcb_damage_notify_event_t *>(ev)->drawable;
                if ((ev->response_type & 0x7f) == m_x.damageEvent() && isOurs(drawable)) {
                    lastDrawing = when;
                    if (drawable != m_program.window)
                        out.popupDrawingMs = when;
                }
                if (const std::optional<uint32_t> stamp = m_x.pingAnswer(ev); stamp && pending.count(*stamp)) {
                    longest = std::max(longest, when - pending[*stamp]);
                    lastAnswered = std::max(lastAnswered, pending[*stamp]);
                    pending.erase(*stamp);
                }
                free(ev);
            }
            if (!file.isEmpty() && saved < 0 && written(file))
                saved = msSince(clock);
            const double at = msSince(clock);
            // With pings, the quiet counts only once the GUI thread has
            // answered through it: a frozen window draws nothing either.
            const bool drawn = lastDrawing >= 0 && at - lastDrawing >= quietMs &&
                (!(how & Pinged) || lastAnswered - lastDrawing >= quietMs) &&
                (!(how & Popup) || out.popupDrawingMs >= 0);
            if (drawn && out.lastDrawingMs < 0) {
                out.lastDrawingMs = lastDrawing;
                out.freezeMs = longestWait(at);
            }
            if (drawn && (file.isEmpty() || (saved >= 0 && at - saved >= quietMs)) &&
                (!(how & Pinged) || at - lastDrawing >= settledMs))
                break;
            if (at > giveUpMs) {
                const QString missing = lastDrawing < 0 ? QStringLiteral("the input drew nothing")
                    : file.isEmpty()                    ? QStringLiteral("no menu or dialog drew")
                                                        : file + QStringLiteral(" was not written");
                out.failure = missing +
                    QStringLiteral(" within 20 s: is the layout still the one the benchmark clicks on? (for a "
                                   "Remove: the click missed the button, or nothing was removed)");
                break;
            }
            // Awake for the next ping, or to see the quiet out.
            const double wake = (how & Pinged) ? nextPing : at + 5;
            pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {m_inotify, POLLIN, 0}};
            ::poll(fds, 2, std::max(0, int(wake - msSince(clock)) + 1));
        }
        out.freezeSettledMs = longestWait(msSince(clock));
        out.writtenMs = saved;
        return out;
    }

    // Whether the window is the program's (its main window or a menu).
    bool isOurs(xcb_window_t window)
    {
        const auto [it, added] = m_ours.try_emplace(window, false);
        if (added)
            it->second = m_x.windowPid(window) == uint32_t(m_program.pid);
        return it->second;
    }

    // Whether the program has put a file of that name in place (in the
    // store's folder or the benchmark's) since the input.
    bool written(const QString &name)
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_inotify, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (e->len > 0)
                    m_written.insert(QFile::decodeName(e->name));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return m_written.count(name);
    }

    QString m_binary;
    const ProgramFolders &m_folders;
    XWatch m_x;
    XWatch::Started m_program;
    std::map<xcb_window_t, bool> m_ours; // whether each window seen drawing is the program's
    std::set<QString> m_written;         // the files put in place since the input
    Places m_places{};
    int m_inotify = -1;
    uint32_t m_stamp = 0;
    int m_saves = 0;
};

// How many entries the store the program left holds.
qsizetype storedEntries(const ProgramFolders &folders)
{
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.filePath(QStringLiteral("config"))));
    const qsizetype n = SettingsStore().readPlaylist().size();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ondavia"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ondavia"));
    const QStringList args = app.arguments();
    const int runs = optionValue(args, QLatin1StringView("--runs"), QStringLiteral("7")).toInt();
    const int removes = optionValue(args, QLatin1StringView("--removes"), QStringLiteral("3")).toInt();
    const QString binary = optionValue(args, QLatin1StringView("--binary"), QStringLiteral(ONDAVIA_BINARY));
    QList<int> sizes;
    for (const QString &s :
         optionValue(args, QLatin1StringView("--sizes"), QStringLiteral("10000,100000,1000000")).split(u','))
        sizes.append(s.toInt());
    ProgramFolders dir;
    std::map<int, QByteArray> stores;
    for (int count : sizes)
        stores[count] = storeBytes(dir.path(), count);

    Bench bench(binary, dir);
    if (!bench.connect()) {
        std::fprintf(stderr,
                     "list_bench: needs an X server with the DAMAGE and XTEST extensions "
                     "(run it under tests/run-xvfb.sh --wm)\n");
        return 1;
    }
    std::map<int, Figures> figures;
    for (int round = 0; round < runs; ++round) {
        QList<int> order = sizes;
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (int count : order) {
            QString failure = writeStore(dir, stores[count]) ? QString() : QStringLiteral("cannot write the store");
            if (failure.isEmpty())
                failure = bench.run(removes, figures[count]);
            if (const qsizetype left = storedEntries(dir); failure.isEmpty() && left != count - 2 * removes)
                failure = QStringLiteral("the store holds %1 entries after %2 Removes from %3")
                              .arg(left)
                              .arg(2 * removes)
                              .arg(count);
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "list_bench: %s (%s); program output in %s\n", qPrintable(failure),
                             qPrintable(sizeText(count)), qPrintable(dir.log()));
                dir.keep();
                return 1;
            }
        }
    }
    static const Goal remove100k{Goal::AtMost, 2, "ms"}, remove1M{Goal::AtMost, 10, "ms"};
    static const Goal freeze1M{Goal::AtMost, 100, "ms"}, compact100k{Goal::AtMost, 10, "ms"},
        compact1M{Goal::AtMost, 50, "ms"}, load100k{Goal::AtMost, 10, "ms"}, save100k{Goal::AtMost, 15, "ms"},
        saved100k{Goal::AtMost, 30, "ms"}, save1M{Goal::AtMost, 50, "ms"};
    for (int count : sizes) {
        const Figures &f = figures[count];
        // One line; its goal, if any, is that of 100k or of 1M.
        const auto line = [count](const QString &what, const Samples &samples, const Goal *at100k, const Goal *at1M) {
            report(nullptr, what.arg(sizeText(count)), samples, "ms",
                   count == 100'000         ? at100k
                       : count == 1'000'000 ? at1M
                                            : nullptr);
        };
        line(QStringLiteral("Remove at %1 (real program, from outside: click → last drawing)"), f.removeMs, &remove100k,
             &remove1M);
        line(QStringLiteral("row click at %1 (real program, from outside: click → last drawing)"), f.rowMs, nullptr,
             nullptr);
        line(QStringLiteral("longest freeze during Remove at %1 (real program: ping unanswered, click → last "
                            "drawing)"),
             f.freezeMs, nullptr, &freeze1M);
        line(QStringLiteral("longest freeze during Remove at %1 and the list's save after it (real program: ping "
                            "unanswered)"),
             f.freezeWithSaveMs, nullptr, &freeze1M);
        for (const auto &[key, samples] : f.keyFreezeMs)
            line(QStringLiteral("longest freeze for %2 in the list at %1 (real program, from outside: key → last "
                                "drawing + 300 ms)")
                     .arg(u"%1", key),
                 samples, nullptr, &freeze1M);
        line(QStringLiteral("longest freeze for a wheel step over the list at %1 (real program, from outside: "
                            "step → last drawing + 300 ms)"),
             f.wheelFreezeMs, nullptr, &freeze1M);
        line(QStringLiteral("View → Compact at %1 (real program, from outside: C in the View menu → last drawing)"),
             f.compactMs, nullptr, nullptr);
        line(QStringLiteral("View → Compact at %1, the window frozen (real program, from outside: C → last drawing "
                            "+ 300 ms)"),
             f.compactFreezeMs, &compact100k, &compact1M);
        line(QStringLiteral("View → Compact back to the full view at %1 (real program, from outside: C → last "
                            "drawing)"),
             f.fullMs, nullptr, nullptr);
        line(QStringLiteral("View → Compact back to the full view at %1, the window frozen (real program, from "
                            "outside: C → last drawing + 300 ms)"),
             f.fullFreezeMs, nullptr, &freeze1M);
        line(QStringLiteral("files menu of the compact view at %1 (real program, from outside: click on List → "
                            "menu's last drawing)"),
             f.filesMenuMs, nullptr, nullptr);
        line(QStringLiteral("longest freeze opening the files menu at %1 (real program, from outside: click → last "
                            "drawing + 300 ms)"),
             f.filesMenuFreezeMs, nullptr, &freeze1M);
        line(QStringLiteral("Save at %1, window free again (real program, from outside: Return in the dialog → "
                            "last drawing, the dialog closing included)"),
             f.saveMs, &save100k, &save1M);
        line(QStringLiteral("Save at %1, file in place (real program, from outside: Return in the dialog → the "
                            "file renamed into its folder)"),
             f.savedMs, &saved100k, nullptr);
        line(QStringLiteral("longest freeze during Save at %1 (real program, from outside: Return → file in place "
                            "or last drawing + 300 ms)"),
             f.saveFreezeMs, nullptr, &freeze1M);
        line(QStringLiteral("Load at %1 (real program, from outside: Return in the dialog → last drawing, the dialog "
                            "closing included, the file warm)"),
             f.loadMs, &load100k, &freeze1M);
        line(QStringLiteral("longest freeze during Load at %1 (real program, from outside: Return → last drawing + "
                            "300 ms)"),
             f.loadFreezeMs, nullptr, &freeze1M);
    }
    return 0;
}
