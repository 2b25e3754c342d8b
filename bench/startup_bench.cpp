// Start-up and exit of the real program, as the user waits for them, with a
// stored playlist of 0, 10 000, 100 000 and 1 000 000 entries (76-byte paths):
//   start: from the process's launch to the first drawing in its window
//          (the X DAMAGE extension reports it),
//   exit:  from the close request (WM_DELETE_WINDOW, as a window manager's
//          close button sends it) to the end of the process, unchanged and
//          after a change (the window moved, so the store is written again;
//          the program saves it in the background half a second after the
//          change, so the close comes 0.7 s after the move as a user's would,
//          and, the worst case, right after it, while that save is pending);
//          "gone" is when the window left the screen.
// The sizes run in turn, in alternating order; the store is the program's own
// file, in the page cache as on any start but the first after a boot.
// Needs an X server with a window manager:
//   tests/run-xvfb.sh --wm build/bench/startup_bench
// Options: --runs N (default 7), --sizes 0,10000,… , --binary PATH.
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include "benchmain.h"
#include "realprogram.h"
#include "userwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

struct Atoms
{
    xcb_atom_t pid, protocols, deleteWindow, moveResize;
};

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

std::optional<uint32_t> windowPid(xcb_connection_t *c, xcb_window_t w, const Atoms &atoms)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atoms.pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<uint32_t> out;
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 4)
        out = *static_cast<uint32_t *>(xcb_get_property_value(r));
    free(r);
    return out;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// One run of the program: start, optional change, close.
struct Run
{
    double startMs = -1; // launch → first drawing
    double goneMs = -1;  // close request → window unmapped
    double exitMs = -1;  // close request → process ended
    int status = -1;
    QString failure;
};

class Bench
{
public:
    Bench(QString binary, const ProgramFolders &folders) : m_binary(std::move(binary)), m_folders(folders) {}

    bool connect()
    {
        m_c = xcb_connect(nullptr, &m_screenNumber);
        if (xcb_connection_has_error(m_c))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        m_atoms = {atom(m_c, "_NET_WM_PID"), atom(m_c, "WM_PROTOCOLS"), atom(m_c, "WM_DELETE_WINDOW"),
                   atom(m_c, "_NET_MOVERESIZE_WINDOW")};
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return true;
    }
    ~Bench()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // What happens between the first drawing and the close.
    enum class Change { None, Settled, AtOnce };

    Run run(Change change)
    {
        Run out;
        QElapsedTimer clock;
        drain();
        clock.start();
        const pid_t pid = startProcess({m_binary}, m_folders.environment(), m_folders.log());
        if (pid < 0) {
            out.failure = QStringLiteral("cannot start %1").arg(m_binary);
            return out;
        }
        // Every new top-level window gets a damage object; the first damage
        // to a window of the program is its first drawing.
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
        xcb_window_t window = XCB_WINDOW_NONE;
        while (out.startMs < 0) {
            xcb_generic_event_t *ev = waitEvent(20000);
            if (!ev) {
                out.failure = QStringLiteral("no window drew within 20 s");
                break;
            }
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto *e = reinterpret_cast<xcb_create_notify_event_t *>(ev);
                if (e->parent == m_root && !damages.count(e->window)) {
                    const xcb_damage_damage_t d = xcb_generate_id(m_c);
                    xcb_damage_create(m_c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    damages[e->window] = d;
                    xcb_flush(m_c);
                }
            } else if (type == m_damageEvent) {
                auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
                if (windowPid(m_c, e->drawable, m_atoms) == uint32_t(pid)) {
                    out.startMs = msSince(clock);
                    window = e->drawable;
                }
            }
            free(ev);
        }
        for (const auto &[w, d] : damages)
            xcb_damage_destroy(m_c, d);
        xcb_flush(m_c);
        if (out.startMs < 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return out;
        }
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        // The window manager frames the window, the program settles.
        settleFor(1500);
        if (change != Change::None) {
            // Moved as a user would drag it: the position is a setting, so the
            // exit writes the store again.
            xcb_client_message_event_t move{};
            move.response_type = XCB_CLIENT_MESSAGE;
            move.format = 32;
            move.window = window;
            move.type = m_atoms.moveResize;
            move.data.data32[0] = (1 << 8) | (1 << 9) | (2 << 12); // x and y, from a pager
            move.data.data32[1] = 40 + uint32_t(m_moves++ % 2) * 30;
            move.data.data32[2] = 60;
            xcb_send_event(m_c, 0, m_root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&move));
            xcb_flush(m_c);
            // At once: only as long as the window manager and the program take to see the move.
            settleFor(change == Change::Settled ? 700 : 50);
        }
        drain();
        xcb_client_message_event_t close{};
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = window;
        close.type = m_atoms.protocols;
        close.data.data32[0] = m_atoms.deleteWindow;
        close.data.data32[1] = XCB_CURRENT_TIME;
        clock.restart();
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&close));
        xcb_flush(m_c);
        int status = 0;
        while (out.exitMs < 0) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                out.exitMs = msSince(clock);
                break;
            }
            if (msSince(clock) > 60000) {
                out.failure = QStringLiteral("the program did not end within 60 s of the close request");
                ::kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            if (xcb_generic_event_t *ev = waitEvent(1)) {
                if ((ev->response_type & 0x7f) == XCB_UNMAP_NOTIFY && out.goneMs < 0 &&
                    reinterpret_cast<xcb_unmap_notify_event_t *>(ev)->window == window)
                    out.goneMs = msSince(clock);
                free(ev);
            }
        }
        if (out.goneMs < 0)
            out.goneMs = out.exitMs; // gone with the process
        out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (out.failure.isEmpty() && out.status != 0)
            out.failure = QStringLiteral("the program ended with status %1").arg(out.status);
        return out;
    }

private:
    // The next event, waiting up to ms; nullptr when none came.
    xcb_generic_event_t *waitEvent(int ms)
    {
        if (xcb_generic_event_t *ev = xcb_poll_for_event(m_c))
            return ev;
        pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return nullptr;
        return xcb_poll_for_event(m_c);
    }
    void drain()
    {
        while (xcb_generic_event_t *ev = xcb_poll_for_event(m_c))
            free(ev);
    }
    void settleFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (xcb_generic_event_t *ev = waitEvent(int(ms - t.elapsed())))
                free(ev);
        }
    }

    QString m_binary;
    const ProgramFolders &m_folders;
    xcb_connection_t *m_c = nullptr;
    int m_screenNumber = 0;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    Atoms m_atoms{};
    int m_moves = 0;
};

// A store as a closed window leaves it: the list, the geometry, the view.
QByteArray storeBytes(const QString &folder, int count)
{
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    QByteArray bytes;
    {
        namespace sk = settingskeys;
        SettingsStore store;
        store.writePlaylist(libraryPaths(count));
        store.writeNumber(sk::size, sk::width, 9000);
        store.writeNumber(sk::size, sk::height, 6000);
        store.writeNumber(sk::size, sk::left, 1500);
        store.writeNumber(sk::size, sk::top, 750);
        store.write(sk::view, sk::compact, sk::compactOff);
        store.sync();
        QFile file(store.fileName());
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
    return bytes;
}

QString sizeText(int count)
{
    return count == 0 ? QStringLiteral("an empty store")
                      : count >= 1'000'000 ? QStringLiteral("%1M").arg(count / 1'000'000)
                                           : QStringLiteral("%1k").arg(count / 1000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondavia"));
    QApplication::setOrganizationName(QStringLiteral("Ondavia"));
    const QStringList args = app.arguments();
    const int runs = optionValue(args, QLatin1StringView("--runs"), QStringLiteral("7")).toInt();
    const QString binary = optionValue(args, QLatin1StringView("--binary"), QStringLiteral(ONDAVIA_BINARY));
    QList<int> sizes;
    for (const QString &s : optionValue(args, QLatin1StringView("--sizes"), QStringLiteral("0,10000,100000,1000000")).split(u','))
        sizes.append(s.toInt());
    ProgramFolders dir;
    const QString storePath = dir.storeFile();
    std::map<int, QByteArray> stores;
    for (int count : sizes)
        stores[count] = storeBytes(dir.path(), count);

    Bench bench(binary, dir);
    if (!bench.connect()) {
        std::fprintf(stderr, "startup_bench: needs an X server with the DAMAGE extension "
                             "(run it under tests/run-xvfb.sh --wm)\n");
        return 1;
    }
    using Change = Bench::Change;
    std::map<int, Samples> start, goneChanged;
    std::map<Change, std::map<int, Samples>> exits;
    for (int round = 0; round < runs; ++round) {
        QList<int> order = sizes;
        if (round % 2)
            std::reverse(order.begin(), order.end());
        for (int count : order) {
            for (Change change : {Change::None, Change::Settled, Change::AtOnce}) {
                QFile store(storePath);
                if (!store.open(QIODevice::WriteOnly | QIODevice::Truncate) || store.write(stores[count]) < 0)
                    return 1;
                store.close();
                const Run r = bench.run(change);
                if (!r.failure.isEmpty()) {
                    std::fprintf(stderr, "startup_bench: %s (%s); program output in %s\n", qPrintable(r.failure),
                                 qPrintable(sizeText(count)),
                                 qPrintable(dir.log()));
                    dir.keep();
                    return 1;
                }
                start[count].add(r.startMs);
                exits[change][count].add(r.exitMs);
                if (change == Change::Settled)
                    goneChanged[count].add(r.goneMs);
            }
        }
    }
    // The goals: the start more than with an empty store, and the exit after
    // a change (the store written again), at 100k and 1M.
    static const Goal start100k{Goal::AtMost, 100, "ms more"}, start1M{Goal::AtMost, 250, "ms more"};
    static const Goal exit100k{Goal::AtMost, 150, "ms"}, exit1M{Goal::AtMost, 150, "ms"};
    // Against an empty store, run by run: the pairs ran next to each other.
    auto paired = [](const Samples &a, const Samples &b) {
        Samples d;
        for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
            d.add(a.values()[i] - b.values()[i]);
        return d;
    };
    for (int count : sizes) {
        report(nullptr, QStringLiteral("start with %1 (launch → first drawing)").arg(sizeText(count)), start[count],
               "ms");
        if (count != 0 && start.count(0)) {
            report(nullptr, QStringLiteral("start with %1, more than with an empty store").arg(sizeText(count)),
                   paired(start[count], start[0]), "ms",
                   count == 100'000         ? &start100k
                       : count == 1'000'000 ? &start1M
                                            : nullptr);
            report(nullptr,
                   QStringLiteral("exit with %1 after a change, more than with an empty store").arg(sizeText(count)),
                   paired(exits[Change::Settled][count], exits[Change::Settled][0]), "ms");
        }
        report(nullptr, QStringLiteral("exit with %1, nothing changed (close → process end)").arg(sizeText(count)),
               exits[Change::None][count], "ms");
        report(nullptr, QStringLiteral("exit with %1 after a change (close → process end)").arg(sizeText(count)),
               exits[Change::Settled][count], "ms",
               count == 100'000         ? &exit100k
                   : count == 1'000'000 ? &exit1M
                                        : nullptr);
        report(nullptr, QStringLiteral("window gone with %1 after a change (close → unmapped)").arg(sizeText(count)),
               goneChanged[count], "ms");
        report(nullptr,
               QStringLiteral("exit with %1 right after a change, its save still pending (close → process end)")
                   .arg(sizeText(count)),
               exits[Change::AtOnce][count], "ms");
    }
    return 0;
}
