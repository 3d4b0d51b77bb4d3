/*
 * Relay listens on a loopback port; an accept thread pairs each incoming connection with a new
 * connection to the real server and starts one pump thread for the pair. Client-to-server bytes
 * are cut into protocol packets so that one statement can be recognised and held back;
 * server-to-client bytes pass unparsed. HoldNext arms the hold and WaitSent waits for it to be
 * released; both share holdText_, holdMs_, armed_ and released_ with the pumps under mutex_.
 * ViaRelay points the program's DataModule1 at a relay for its lifetime.
 */
#include "tests/support/relay.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include "data/datamodule.h"
#include "tests/support/testdb.h"
#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// send may write only part of the buffer, so it loops until everything is written. MSG_NOSIGNAL
// turns a closed peer into a failed send instead of a SIGPIPE that would end the test process.
bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

Relay::Relay(const QString& host, int port) : host_(host), port_(port)
{
    // Port 0 lets the system pick a free port; getsockname then reads the chosen port back into
    // localPort_.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 64) != 0)
        throw std::runtime_error("relay: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    localPort_ = ntohs(a.sin_port);
    // The accept thread starts last, once localPort_ is known and the listener is ready.
    acceptor_ = std::thread([this] { Accept(); });
}

// Setting stop_ ends Accept within one 50 ms poll, and the listener is closed only after that
// thread is joined. The pumps are swapped out under the lock and joined outside it, because a
// pump's markSent takes mutex_ and joining under the lock would deadlock. A pump that is holding a
// statement keeps running until it sends it, so the destructor can wait up to the hold time.
Relay::~Relay()
{
    stop_ = true;
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> pumps;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pumps.swap(pumps_);
    }
    for (std::thread& t : pumps) t.join();
}

QString Relay::Address() const { return QStringLiteral("127.0.0.1:%1").arg(localPort_); }

void Relay::HoldNext(const QString& statement, double seconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // For example, seconds 2.5 gives holdMs_ 2500. Resetting released_ makes WaitSent wait for
    // this hold, not for an earlier one.
    holdText_ = statement;
    holdMs_ = int(seconds * 1000);
    armed_ = true;
    released_ = false;
}

bool Relay::WaitSent(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also covers a release that happened before the wait began. The call returns
    // false on timeout.
    return sent_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return released_; });
}

int Relay::Connect()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.toUtf8().constData(), QByteArray::number(port_).constData(), &hints, &found) != 0) return -1;
    int fd = -1;
    // The loop tries each resolved address in turn and stops at the first one that connects. If
    // none connects, it returns -1.
    for (addrinfo* p = found; p && fd < 0; p = p->ai_next) {
        fd = ::socket(p->ai_family, p->ai_socktype, p->ai_protocol);
        if (fd >= 0 && ::connect(fd, p->ai_addr, p->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

void Relay::Accept()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms poll timeout is what lets the loop notice stop_.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        if (refusing_) {
            ::close(client);
            continue;
        }
        // Each client gets its own server connection; if the server cannot be reached, the client
        // is dropped at once.
        const int server = Connect();
        if (server < 0) {
            ::close(client);
            continue;
        }
        const int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard<std::mutex> lock(mutex_);
        pumps_.emplace_back([this, client, server] { Pump(client, server); });
    }
}

// Client to server the bytes go packet by packet (a 3-byte length, a sequence number, the
// payload), so that one statement can be told and held; server to client as they come.
void Relay::Pump(int client, int server)
{
    QByteArray pending;     // from the client, not yet passed on
    bool raw = false;       // TLS asked for: passed on as it comes
    bool first = true;      // the client's first packet (the handshake's answer)
    bool holding = false;
    bool awaitingAnswer = false;  // the held statement went on: the server's answer tells it landed
    bool clientGone = false;
    Clock::time_point until;
    char buf[65536];
    const auto markSent = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        sent_.notify_all();
    };
    for (;;) {
        // While a statement is held the pump keeps running even after stop_, so the held statement
        // still reaches the server.
        if (stop_ && !holding) break;
        // what can go on now
        while (!holding && !pending.isEmpty()) {
            if (raw) {
                if (!WriteAll(server, pending.constData(), pending.size())) clientGone = true;
                pending.clear();
                break;
            }
            if (pending.size() < 4) break;
            const auto* h = reinterpret_cast<const unsigned char*>(pending.constData());
            // The length is little-endian over three bytes: bytes 05 00 00 give a 5-byte payload,
            // so the whole packet takes 9 bytes.
            const qsizetype length = qsizetype(h[0]) | qsizetype(h[1]) << 8 | qsizetype(h[2]) << 16;
            if (pending.size() < 4 + length) break;
            if (first) {
                first = false;
                raw = length == 32;  // a TLS request is the short form of the handshake's answer
            } else if (h[3] == 0 && length >= 1 && h[4] == 0x03) {
                const QString text = QString::fromUtf8(pending.constData() + 5, int(length - 1));
                std::lock_guard<std::mutex> lock(mutex_);
                // The comparison trims whitespace and ignores case. Clearing armed_ means only one
                // statement is held per HoldNext.
                if (armed_ && text.trimmed().compare(holdText_, Qt::CaseInsensitive) == 0) {
                    armed_ = false;
                    holding = true;
                    until = Clock::now() + std::chrono::milliseconds(holdMs_);
                    // Breaking out leaves the held packet, unsent, at the front of pending.
                    break;
                }
            }
            if (!WriteAll(server, pending.constData(), 4 + length)) {
                pending.clear();
                break;
            }
            pending.remove(0, 4 + length);
        }
        if (holding && Clock::now() >= until) {
            holding = false;
            awaitingAnswer = true;
            continue;  // the held packet is at the front of `pending`: it goes now
        }
        // Even after the client has closed, the pump stays alive to send a held statement and wait
        // for the server's answer to it.
        if (clientGone && !holding && !awaitingAnswer) break;
        // An fd of -1 makes poll skip the client entry once the client is gone.
        pollfd fds[2] = {{server, POLLIN, 0}, {clientGone ? -1 : client, POLLIN, 0}};
        // The 20 ms timeout lets the loop check the hold deadline even when no bytes arrive.
        if (::poll(fds, 2, 20) < 0) break;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(server, buf, sizeof buf, 0);
            if (n <= 0) {
                // the session ended (killed): the statement, sent or held, can land no more
                if (awaitingAnswer || holding) markSent();
                break;
            }
            // The first server bytes after the held statement went on are taken as its answer.
            if (awaitingAnswer) {
                awaitingAnswer = false;
                markSent();
                if (clientGone) break;
            }
            if (!clientGone && !WriteAll(client, buf, n)) clientGone = true;
        }
        if (!clientGone && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) clientGone = true;
            else pending.append(buf, int(n));
        }
    }
    ::close(client);
    ::close(server);
}

// The relay forwards to the test server's own host and port. The new module connects to the
// relay's address instead, and the module it replaces is kept in before_ for the destructor to
// restore.
ViaRelay::ViaRelay(int timeout) : relay(testdb::Settings().host, testdb::Settings().port)
{
    DbSettings s = testdb::Settings();
    s.host = relay.Address();
    s.timeout = timeout;
    module_ = std::make_unique<TDataModule1>(s);
    before_ = DataModule1;
    DataModule1 = module_.get();
}

ViaRelay::~ViaRelay() { DataModule1 = before_; }
