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
#include "userwait.h"
#include "xwatch.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// One run of the program: start, optional change, close.
struct Run
{
    double startMs = -1; // launch → first drawing
    XWatch::Closed end;
    QString failure;
};

class Bench
{
public:
    Bench(QString binary, const ProgramFolders &folders) : m_binary(std::move(binary)), m_folders(folders) {}

    bool connect() { return m_x.connect(); }

    // What happens between the first drawing and the close.
    enum class Change { None, Settled, AtOnce };

    Run run(Change change)
    {
        Run out;
        const XWatch::Started started = m_x.start(m_binary, m_folders);
        out.startMs = started.startMs;
        out.failure = started.failure;
        if (!out.failure.isEmpty())
            return out;
        // The window manager frames the window, the program settles.
        m_x.settleFor(1500);
        if (change != Change::None) {
            // Moved as a user would drag it: the position is a setting, so the
            // exit writes the store again.
            xcb_client_message_event_t move{};
            move.response_type = XCB_CLIENT_MESSAGE;
            move.format = 32;
            move.window = started.window;
            move.type = m_x.atoms().moveResize;
            move.data.data32[0] = (1 << 8) | (1 << 9) | (2 << 12); // x and y, from a pager
            move.data.data32[1] = 40 + uint32_t(m_moves++ % 2) * 30;
            move.data.data32[2] = 60;
            xcb_send_event(m_x.connection(), 0, m_x.root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&move));
            xcb_flush(m_x.connection());
            // At once: only as long as the window manager and the program take to see the move.
            m_x.settleFor(change == Change::Settled ? 700 : 50);
        }
        out.end = m_x.close(started);
        out.failure = out.end.failure;
        return out;
    }

private:
    QString m_binary;
    const ProgramFolders &m_folders;
    XWatch m_x;
    int m_moves = 0;
};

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
                if (!writeStore(dir, stores[count]))
                    return 1;
                const Run r = bench.run(change);
                if (!r.failure.isEmpty()) {
                    std::fprintf(stderr, "startup_bench: %s (%s); program output in %s\n", qPrintable(r.failure),
                                 qPrintable(sizeText(count)),
                                 qPrintable(dir.log()));
                    dir.keep();
                    return 1;
                }
                start[count].add(r.startMs);
                exits[change][count].add(r.end.exitMs);
                if (change == Change::Settled)
                    goneChanged[count].add(r.end.goneMs);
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
