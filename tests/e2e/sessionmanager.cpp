// A session manager as small as the session protocol (XSMP) allows, for the
// logout the tests play: it listens on a local ICE socket and prints
// "SESSION_MANAGER=<address>" for the program's environment, prints
// "registered" once a client has registered, and on the line "logout PID" on
// its standard input asks that client to save itself for the end of the
// session (SaveYourself, shutdown). When the client says it is done, the
// process PID is killed at once (SIGKILL, as a session that ends does to a
// program it would otherwise wait for), and "done 1" (or "done 0" for a
// failed save) is printed. Ends with its standard input.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A single poll loop in main() serves standard input, the listening sockets and the open ICE
// connections. Data on a connection goes through IceProcessMessages, which calls the callbacks
// that newClient() set; they share the registered client and the process to kill through these
// globals. A logout line only sends the request: the kill and the "done" line follow when the
// client's answer reaches saveYourselfDone(). The ICE library reports connections that open or
// close to watchConnection(), which keeps the list the loop polls. A later registration replaces
// the client held here.
SmsConn client = nullptr;
pid_t victim = 0;
std::vector<IceConn> connections;

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    // Output to a pipe is buffered in blocks; without the flush a waiting reader would not see the
    // line.
    std::fflush(stdout);
}

Bool anyHost(char *)
{
    return True;
}

// The previous ID is this callback's to free. A client that brings one gets a new ID all the same,
// and returning 1 accepts it.
Status registerClient(SmsConn conn, SmPointer, char *previousId)
{
    std::free(previousId);
    char *id = SmsGenerateClientID(conn);
    // The fixed text stands in if no ID could be made; it is not freed, as id is then null.
    SmsRegisterClientReply(conn, id ? id : const_cast<char *>("ondavia-test-client"));
    std::free(id);
    client = conn;
    say("registered");
    return 1;
}

void saveYourselfDone(SmsConn conn, SmPointer, Bool success)
{
    // The kill comes before SmsSaveComplete, so the client cannot act on that message. Zero or
    // less is skipped, as kill() would take it for a process group.
    if (victim > 0)
        ::kill(victim, SIGKILL);
    // Cleared so that a later "done" without a new logout kills nothing.
    victim = 0;
    say(success ? "done 1" : "done 0");
    SmsSaveComplete(conn);
}

void interactRequest(SmsConn conn, SmPointer, int)
{
    SmsInteract(conn);
}
void phase2Request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}
// The ICE connection is fetched while conn is still valid, as SmsCleanUp frees it. With shutdown
// negotiation off, the close does not wait for the other side's consent.
void closeConnection(SmsConn conn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    // A logout after this answers "no client" instead of using a freed connection.
    if (conn == client)
        client = nullptr;
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}
void setProperties(SmsConn, SmPointer, int count, SmProp **props)
{
    // The callback owns both the properties and the array, so each is freed before the array that
    // points to it.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}
void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}
void getProperties(SmsConn conn, SmPointer)
{
    // Properties are never stored, so the answer is an empty list.
    SmsReturnProperties(conn, 0, nullptr);
}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Called for each new client before it registers. The mask tells the library which callbacks are
// set, so a callback added or removed below needs its bit changed too.
Status newClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
        SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
        SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

void watchConnection(IceConn conn, IcePointer, Bool opening, IcePointer *)
{
    if (opening) {
        connections.push_back(conn);
        return;
    }
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (*it == conn) {
            // Erasing makes the iterator invalid, so the loop must end here.
            connections.erase(it);
            return;
        }
    }
}

void accept(IceListenObj listener)
{
    IceAcceptStatus status;
    IceConn conn = IceAcceptConnection(listener, &status);
    if (!conn || status != IceAcceptSuccess)
        return;
    // The connection's setup is answered as its messages come.
    while (IceConnectionStatus(conn) == IceConnectPending) {
        if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) {
            IceCloseConnection(conn);
            return;
        }
    }
}

// Returns false at the end of input or on a read error, which ends the program. A line may come in
// pieces: "logo" stays in pending until "ut 12" and its newline arrive.
bool command(std::string &pending)
{
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    pending.append(buffer, size_t(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        // True unless the line starts with "logout "; continue still runs the loop's erase, so the
        // line is dropped.
        if (line.rfind("logout ", 0) != 0)
            continue;
        if (!client) {
            say("no client");
            continue;
        }
        // Skips the 7 characters of "logout ", so "logout 1234" gives 1234. Set before the
        // request, ready for the answer.
        victim = pid_t(std::atoi(line.c_str() + 7));
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
    }
    return true;
}

} // namespace

int main()
{
    char error[256] = {};
    if (!SmsInitialize("ondavia-test", "1", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "sessionmanager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "sessionmanager: %s\n", error);
        return 1;
    }
    IceAddConnectionWatch(watchConnection, nullptr);
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char *address = IceComposeNetworkIdList(count, listeners);
    // The sockets already listen, so a client may connect as soon as this line is read.
    say(std::string("SESSION_MANAGER=") + address);
    std::free(address);

    std::string pending;
    for (;;) {
        // Order matters below: standard input is at 0, the listeners from 1, the connections after
        // them. With two listeners the first connection is at 3.
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        // A copy, since accepting and closing change the list during this round while the
        // positions must still match fds.
        const std::vector<IceConn> open = connections;
        for (IceConn conn : open)
            fds.push_back({IceConnectionNumber(conn), POLLIN, 0});
        // An interrupted poll leaves nothing to read from fds, so the round starts again.
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents && !command(pending))
            return 0;
        for (int i = 0; i < count; ++i)
            if (fds[size_t(1 + i)].revents)
                accept(listeners[i]);
        for (size_t i = 0; i < open.size(); ++i)
            if (fds[size_t(1 + count) + i].revents &&
                IceProcessMessages(open[i], nullptr, nullptr) == IceProcessMessagesIOError)
                IceCloseConnection(open[i]);
    }
}
