#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A relay on loopback between the program and one database server: every byte passes both ways
// as it comes, except one statement of one connection, which it can hold back for a while — what a
// network that delays a packet, or a node alive but out of reach, does to a COMMIT. The server
// keeps running meanwhile, and the held statement is sent on when the time is up even when the
// program has given up on that connection since: the server then applies it (unless the session
// was killed first). While `Refusing`, new connections are closed at once: the server cannot be
// reached to look anything up. Speaks the client protocol without TLS (the tests' own).
class Relay {
public:
    // Listens on 127.0.0.1 on a free port, passing to `host`:`port`.
    Relay(const QString& host, int port);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // "127.0.0.1:PORT", for a host list.
    QString Address() const;
    // The next statement of any connection whose text is `statement` (case aside) is held
    // `seconds` before it goes on; one statement only.
    void HoldNext(const QString& statement, double seconds);
    // Whether the held statement was sent on to the server and the server answered it (waits up
    // to `ms`).
    bool WaitSent(int ms);
    void SetRefusing(bool refusing) { refusing_ = refusing; }

private:
    struct Pair;
    void Accept();
    void Pump(int client, int server);
    int Connect();

    QString host_;
    int port_;
    int listener_ = -1;
    int localPort_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> refusing_{false};
    std::mutex mutex_;
    std::condition_variable sent_;
    QString holdText_;
    int holdMs_ = 0;
    bool armed_ = false;
    bool released_ = false;
    std::thread acceptor_;
    std::vector<std::thread> pumps_;
};

// The program's connection (DataModule1) through a relay to the test server while this lives,
// waiting `timeout` seconds for an answer; the module before it comes back after.
class TDataModule1;
class ViaRelay {
public:
    explicit ViaRelay(int timeout = 3);
    ~ViaRelay();
    Relay relay;

private:
    std::unique_ptr<TDataModule1> module_;
    TDataModule1* before_;
};
