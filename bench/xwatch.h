#pragma once

// What the benchmarks that watch the real program's window through X share:
// a store with a large list to start it on, its start up to the first
// drawing in its window (the DAMAGE extension reports it), the events of
// that window, and the close request a window manager's close button sends;
// the keys of the keyboard, the frame around a window and the drawing of the
// popups (menus) a program opens.

#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include "benchmain.h"
#include "realprogram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QSize>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

inline double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// A store as a closed window leaves it: the list, the geometry, the view.
inline QByteArray storeBytes(const QString &folder, int count)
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

// Puts the bytes in place of the program's store; false when it could not.
inline bool writeStore(const ProgramFolders &folders, const QByteArray &bytes)
{
    QFile store(folders.storeFile());
    return store.open(QIODevice::WriteOnly | QIODevice::Truncate) && store.write(bytes) == bytes.size();
}

inline QString sizeText(int count)
{
    return count == 0        ? QStringLiteral("an empty store")
        : count >= 1'000'000 ? QStringLiteral("%1M").arg(count / 1'000'000)
                             : QStringLiteral("%1k").arg(count / 1000);
}

// A connection to the X server that watches the program's windows.
class XWatch final
{
public:
    struct Atoms
    {
        xcb_atom_t pid, protocols, deleteWindow, moveResize, ping, frameExtents;
    };
    // A started program and its window, or why there is none.
    struct Started
    {
        pid_t pid = -1;
        xcb_window_t window = XCB_WINDOW_NONE;
        double startMs = -1; // launch → first drawing
        QString failure;
    };

    XWatch() = default;
    XWatch(const XWatch &) = delete;
    XWatch &operator=(const XWatch &) = delete;
    ~XWatch()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // False without an X server or its DAMAGE extension.
    bool connect()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        m_atoms = {atom("_NET_WM_PID"),      atom("WM_PROTOCOLS"),
                   atom("WM_DELETE_WINDOW"), atom("_NET_MOVERESIZE_WINDOW"),
                   atom("_NET_WM_PING"),     atom("_NET_FRAME_EXTENTS")};
        // New top-level windows, and the answers to pings, which Qt sends to
        // the root for those that select its structure's events.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return true;
    }

    xcb_connection_t *connection() const { return m_c; }
    xcb_window_t root() const { return m_root; }
    uint8_t damageEvent() const { return m_damageEvent; }
    const Atoms &atoms() const { return m_atoms; }

    // Launches the program and waits for the first drawing in its window;
    // from then on the window's own structure events (its unmapping) come too.
    Started start(const QString &binary, const ProgramFolders &folders)
    {
        Started out;
        QElapsedTimer clock;
        drain();
        clock.start();
        out.pid = startProcess({binary}, folders.environment(), folders.log());
        if (out.pid < 0) {
            out.failure = QStringLiteral("cannot start %1").arg(binary);
            return out;
        }
        // Every new top-level window gets a damage object; the first damage
        // to a window of the program is its first drawing.
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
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
                if (windowPid(e->drawable) == uint32_t(out.pid)) {
                    out.startMs = msSince(clock);
                    out.window = e->drawable;
                }
            }
            free(ev);
        }
        for (const auto &[w, d] : damages)
            xcb_damage_destroy(m_c, d);
        if (out.startMs < 0) {
            ::kill(out.pid, SIGKILL);
            waitpid(out.pid, nullptr, 0);
            return out;
        }
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, out.window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return out;
    }

    // How a close request ended the program.
    struct Closed
    {
        double goneMs = -1; // close request → window unmapped
        double exitMs = -1; // close request → process ended
        int status = -1;
        QString failure;
    };
    // Asks the window to close, as a window manager's close button does, and
    // waits for the process to end (a minute at most: then it is killed).
    Closed close(const Started &program)
    {
        Closed out;
        drain();
        QElapsedTimer clock;
        clock.start();
        sendProtocol(program.window, m_atoms.deleteWindow);
        int status = 0;
        while (out.exitMs < 0) {
            if (waitpid(program.pid, &status, WNOHANG) == program.pid) {
                out.exitMs = msSince(clock);
                break;
            }
            if (msSince(clock) > 60000) {
                out.failure = QStringLiteral("the program did not end within 60 s of the close request");
                ::kill(program.pid, SIGKILL);
                waitpid(program.pid, &status, 0);
                break;
            }
            if (xcb_generic_event_t *ev = waitEvent(1)) {
                if ((ev->response_type & 0x7f) == XCB_UNMAP_NOTIFY && out.goneMs < 0 &&
                    reinterpret_cast<xcb_unmap_notify_event_t *>(ev)->window == program.window)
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

    // Sends the window a WM_PROTOCOLS message: WM_DELETE_WINDOW as a close
    // button does, or _NET_WM_PING with a stamp as a window manager asks
    // whether a program still answers.
    void sendProtocol(xcb_window_t window, xcb_atom_t protocol, uint32_t stamp = XCB_CURRENT_TIME)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_atoms.protocols;
        message.data.data32[0] = protocol;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_c);
    }
    // The stamp of a ping's answer, if the event is one.
    std::optional<uint32_t> pingAnswer(const xcb_generic_event_t *ev) const
    {
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(ev);
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->type == m_atoms.protocols &&
            m->data.data32[0] == m_atoms.ping)
            return m->data.data32[1];
        return std::nullopt;
    }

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

    // The process that says it owns the window, if one does.
    std::optional<uint32_t> windowPid(xcb_window_t w)
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, m_atoms.pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<uint32_t> out;
        if (r && r->format == 32 && xcb_get_property_value_length(r) == 4)
            out = *static_cast<uint32_t *>(xcb_get_property_value(r));
        free(r);
        return out;
    }

    // Watches the drawing of a new top-level window (a menu popping up for
    // the first time) if the event creates one; true then.
    bool watchIfNew(const xcb_generic_event_t *ev)
    {
        const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(ev);
        if ((ev->response_type & 0x7f) != XCB_CREATE_NOTIFY || e->parent != m_root)
            return false;
        xcb_damage_create(m_c, xcb_generate_id(m_c), e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_c);
        return true;
    }

    // The key that types the symbol (an X keysym: 'v', 'V', 0xff57 for End
    // …), and whether Shift must be held for it; code 0 if no key types it.
    struct Key
    {
        xcb_keycode_t code = 0;
        bool shifted = false;
    };
    Key key(uint32_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *r =
            xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        Key out;
        if (r) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
            const int perKey = r->keysyms_per_keycode;
            for (int i = 0; i < count * perKey && !out.code; ++i) {
                if (syms[i] == keysym && i % perKey < 2)
                    out = {xcb_keycode_t(setup->min_keycode + i / perKey), i % perKey == 1};
            }
        }
        free(r);
        return out;
    }

    // The override-redirect windows (menus, completion lists) mapped on the
    // screen now.
    std::vector<xcb_window_t> mappedPopups()
    {
        std::vector<xcb_window_t> out;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
        if (!tree)
            return out;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr);
            if (a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE)
                out.push_back(children[i]);
            free(a);
        }
        free(tree);
        return out;
    }

    // Where a framed window's client area starts on the screen, and the
    // frame's outer size; nothing while either is not known.
    struct Frame
    {
        QPoint clientOrigin;
        QSize outer;
    };
    std::optional<Frame> frame(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        xcb_translate_coordinates_reply_t *t =
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
        xcb_get_property_reply_t *e = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        std::optional<Frame> out;
        if (g && t && e && xcb_get_property_value_length(e) == 16) {
            const auto *x = static_cast<const uint32_t *>(xcb_get_property_value(e)); // left, right, top, bottom
            out = Frame{QPoint(t->dst_x, t->dst_y), QSize(g->width + int(x[0] + x[1]), g->height + int(x[2] + x[3]))};
        }
        free(g);
        free(t);
        free(e);
        return out;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    Atoms m_atoms{};
};
