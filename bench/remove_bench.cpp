// Remove on the real program, timed from outside it as the user waits for
// it, with a stored playlist of 10 000, 100 000 and 1 000 000 entries
// (76-byte paths). Each start removes several entries as a user does: a
// click (XTest) on a row of the list, then a click on the Remove button.
//   Remove:    from the Remove button's press and release to the last
//              drawing in the window (X DAMAGE) of the burst that follows,
//              once the window has drawn nothing for 100 ms;
//   row click: the same for the click that selects the row, for reference;
//   freeze:    the longest wait for the answer to a window manager's ping
//              (_NET_WM_PING, sent every 2 ms from the click on; the GUI
//              thread answers it), until that last drawing, and until the
//              session's save half a second later has put the store in place.
// The freeze is measured on Removes of their own, as the pings cost the
// program a little. Every Remove must be followed by the store written
// again, and the store the program leaves must have lost one entry per
// Remove; else the benchmark stops.
// Needs an X server with a window manager:
//   tests/run-xvfb.sh --wm build/bench/remove_bench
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
#include <map>

namespace {

// Where the layout (window/controllayout.cpp) puts the list and its Remove
// button for the window's outer size, in the window's own pixels at 96 dpi
// (15 twips a pixel, as Qt takes an X screen without an Xft.dpi).
struct Places
{
    QPoint rows[2]; // two rows a few apart near the list's top
    QPoint remove;
};

Places placesFor(int outerWidth, int outerHeight)
{
    constexpr double perPixel = 15;
    const double width = outerWidth * perPixel, height = outerHeight * perPixel;
    const double listLeft = width - width / 4.5 + 50, listRight = width - 100, listTop = 250;
    const int x = int((listLeft + listRight) / 2 / perPixel);
    const int top = int(listTop / perPixel);
    // Remove: 290 twips high, its bottom 497 twips above the outer bottom.
    return {{QPoint(x, top + 30), QPoint(x, top + 60)}, QPoint(x, int((height - 787 + 145) / perPixel))};
}

// What one click cost.
struct Click
{
    double lastDrawingMs = -1;   // press and release → the burst's last damage
    double freezeMs = 0;         // the longest unanswered ping until then
    double freezeWithSaveMs = 0; // … until the store was written again
    QString failure;
};

// The samples of one list size.
struct Figures
{
    Samples removeMs, rowMs, freezeMs, freezeWithSaveMs;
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
        return m_inotify >= 0 && inotify_add_watch(m_inotify, folder.constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
    }

    // One start: `removes` times a row clicked, then Remove, and as many
    // times again with pings for the freeze; then closed. The failure, or
    // an empty text.
    QString run(int removes, Figures &figures)
    {
        m_program = m_x.start(m_binary, m_folders);
        if (!m_program.failure.isEmpty())
            return m_program.failure;
        // The window manager frames the window, the program settles.
        m_x.settleFor(1500);
        const xcb_damage_damage_t damage = xcb_generate_id(m_x.connection());
        xcb_damage_create(m_x.connection(), damage, m_program.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        QString failure = placeControls();
        // A first click, untimed: the window takes the focus if it has not.
        if (failure.isEmpty())
            failure = click(m_places.rows[1], Action::Select).failure;
        for (int i = 0; i < 2 * removes && failure.isEmpty(); ++i) {
            const Click row = click(m_places.rows[i % 2], Action::Select);
            failure = row.failure;
            if (!failure.isEmpty())
                break;
            figures.rowMs.add(row.lastDrawingMs);
            // The pings cost the program a little: they are sent only while
            // the freeze is measured, every other time.
            const bool pinged = i % 2;
            const Click remove = click(m_places.remove, pinged ? Action::RemovePinged : Action::Remove);
            failure = remove.failure;
            if (!pinged) {
                figures.removeMs.add(remove.lastDrawingMs);
            } else {
                figures.freezeMs.add(remove.freezeMs);
                figures.freezeWithSaveMs.add(remove.freezeWithSaveMs);
            }
        }
        xcb_damage_destroy(m_x.connection(), damage);
        const XWatch::Closed end = m_x.close(m_program);
        return failure.isEmpty() ? end.failure : failure;
    }

private:
    // The list's rows and the Remove button in root coordinates, from the
    // window's client area and the frame's extents.
    QString placeControls()
    {
        xcb_connection_t *c = m_x.connection();
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, m_program.window), nullptr);
        xcb_translate_coordinates_reply_t *t = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, m_program.window, m_x.root(), 0, 0), nullptr);
        xcb_get_property_reply_t *e = xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_program.window, m_x.atoms().frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        QString failure;
        if (!g || !t || !e || xcb_get_property_value_length(e) != 16) {
            failure = QStringLiteral("the window's geometry or its frame's extents are not known");
        } else {
            const auto *extents = static_cast<const uint32_t *>(xcb_get_property_value(e)); // left, right, top, bottom
            m_places = placesFor(g->width + int(extents[0] + extents[1]), g->height + int(extents[2] + extents[3]));
            const QPoint origin(t->dst_x, t->dst_y);
            for (QPoint &row : m_places.rows)
                row += origin;
            m_places.remove += origin;
        }
        free(g);
        free(t);
        free(e);
        return failure;
    }

    enum class Action { Select, Remove, RemovePinged };
    // Moves the pointer there and lets the hover drawing settle, then
    // presses and releases the first button; times the drawing that follows
    // and, for a Remove, waits for the store to be written again; pings the
    // window every 2 ms throughout if asked to.
    Click click(QPoint at, Action action)
    {
        const bool isRemove = action != Action::Select, pinging = action == Action::RemovePinged;
        xcb_connection_t *c = m_x.connection();
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_x.root(), int16_t(at.x()), int16_t(at.y()),
                            XCB_NONE);
        xcb_flush(c);
        m_x.settleFor(200);
        m_x.drain();
        drainStoreEvents();
        Click out;
        std::map<uint32_t, double> pending; // ping stamp → when it was sent
        QElapsedTimer clock;
        clock.start();
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
        xcb_flush(c);
        constexpr double quietMs = 100, pingEveryMs = 2, giveUpMs = 20000;
        double nextPing = 0, lastDrawing = -1, saved = -1, longest = 0;
        const auto longestWait = [&](double now) {
            double l = longest;
            for (const auto &[stamp, sent] : pending)
                l = std::max(l, now - sent);
            return l;
        };
        for (;;) {
            const double now = msSince(clock);
            if (pinging && now >= nextPing) {
                m_x.sendProtocol(m_program.window, m_x.atoms().ping, ++m_stamp);
                pending[m_stamp] = now;
                nextPing = now + pingEveryMs;
            }
            while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
                const double when = msSince(clock);
                if ((ev->response_type & 0x7f) == m_x.damageEvent() &&
                    reinterpret_cast<xcb_damage_notify_event_t *>(ev)->drawable == m_program.window)
                    lastDrawing = when;
                if (const std::optional<uint32_t> stamp = m_x.pingAnswer(ev); stamp && pending.count(*stamp)) {
                    longest = std::max(longest, when - pending[*stamp]);
                    pending.erase(*stamp);
                }
                free(ev);
            }
            if (storeWritten() && saved < 0)
                saved = msSince(clock);
            const double at = msSince(clock);
            const bool drawn = lastDrawing >= 0 && at - lastDrawing >= quietMs;
            if (drawn && out.lastDrawingMs < 0) {
                out.lastDrawingMs = lastDrawing;
                out.freezeMs = longestWait(at);
            }
            if (drawn && (!isRemove || (saved >= 0 && at - saved >= quietMs)))
                break;
            if (at > giveUpMs) {
                out.failure = lastDrawing < 0 ? QStringLiteral("a click drew nothing (is the layout still the one the "
                                                               "benchmark clicks on?)")
                                              : QStringLiteral("Remove did not write the store again: the click "
                                                               "missed the button, or nothing was removed");
                break;
            }
            // Awake for the next ping, or to see the quiet out.
            const double wake = pinging ? nextPing : at + 5;
            pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {m_inotify, POLLIN, 0}};
            ::poll(fds, 2, std::max(0, int(wake - msSince(clock)) + 1));
        }
        out.freezeWithSaveMs = longestWait(msSince(clock));
        return out;
    }

    // Whether the program has put a new store in place since the last look.
    bool storeWritten()
    {
        alignas(inotify_event) char buffer[4096];
        bool written = false;
        for (ssize_t n; (n = ::read(m_inotify, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                written = written ||
                    (e->len > 0 && QFile::decodeName(e->name) == QFileInfo(m_folders.storeFile()).fileName());
                p += sizeof(inotify_event) + e->len;
            }
        }
        return written;
    }
    void drainStoreEvents() { storeWritten(); }

    QString m_binary;
    const ProgramFolders &m_folders;
    XWatch m_x;
    XWatch::Started m_program;
    Places m_places{};
    int m_inotify = -1;
    uint32_t m_stamp = 0;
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
                     "remove_bench: needs an X server with the DAMAGE and XTEST extensions "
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
                std::fprintf(stderr, "remove_bench: %s (%s); program output in %s\n", qPrintable(failure),
                             qPrintable(sizeText(count)), qPrintable(dir.log()));
                dir.keep();
                return 1;
            }
        }
    }
    static const Goal remove100k{Goal::AtMost, 2, "ms"}, remove1M{Goal::AtMost, 10, "ms"};
    static const Goal freeze1M{Goal::AtMost, 100, "ms"};
    for (int count : sizes) {
        const QString size = sizeText(count);
        report(nullptr, QStringLiteral("Remove at %1 (real program, from outside: click → last drawing)").arg(size),
               figures[count].removeMs, "ms",
               count == 100'000         ? &remove100k
                   : count == 1'000'000 ? &remove1M
                                        : nullptr);
        report(nullptr, QStringLiteral("row click at %1 (real program, from outside: click → last drawing)").arg(size),
               figures[count].rowMs, "ms");
        report(nullptr,
               QStringLiteral("longest freeze during Remove at %1 (real program: ping unanswered, click → last "
                              "drawing)")
                   .arg(size),
               figures[count].freezeMs, "ms", count == 1'000'000 ? &freeze1M : nullptr);
        report(nullptr,
               QStringLiteral("longest freeze during Remove at %1 and the list's save after it (real program: ping "
                              "unanswered)")
                   .arg(size),
               figures[count].freezeWithSaveMs, "ms", count == 1'000'000 ? &freeze1M : nullptr);
    }
    return 0;
}
