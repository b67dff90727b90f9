/*
 * Checks the socket error tables and drives StreamSocket over real loopback TCP connections.
 * Listener plays the server in the same process: a test connects first and accepts afterwards,
 * which works on one thread because the kernel completes the connection in the listen backlog.
 * Receive notifications arrive only while the test pumps the message loop. The later tests share a
 * fixture whose peer does not read, so that bytes pile up in the socket's own queue and its time
 * limit, order and size limit can be seen.
 */
#include "platform/loop/socket.h"

#include "platform/base/clock.h"
#include "platform/loop/message_loop.h"
#include "platform/loop/socket_errors.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A listening socket on a free loopback port.
class Listener {
public:
    Listener() {
        // The address below leaves sin_port at zero, which makes bind pick a free port;
        // getsockname then reads back which one, so it has to follow bind.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // The listener keeps the accepted descriptor and closes it, so a test uses the returned value
    // but must not close it itself.
    int accept() { return peer_ = ::accept(fd_, nullptr, nullptr); }
    // Connections accepted from now on take little before their reader reads.
    void smallReceiveBuffer() {
        // Set on the listening socket because accepted connections inherit it, so it must be
        // called before the client connects.
        int size = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    void closePeer() {
        ::close(peer_);
        // Marks the descriptor as closed, so the destructor does not close the same number a
        // second time.
        peer_ = -1;
    }
    // A port nothing listens on: this one, once closed.
    static std::uint16_t closedPort() {
        // The port number is copied out before the destructor closes the socket, so by the time
        // the caller has it nobody is listening there.
        Listener l;
        return l.port();
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    std::uint16_t port_ = 0;
};

TEST(SocketErrors, NamesEveryWindowsSocketsError) {
    EXPECT_EQ(wsaErrorName(10061), "WSAECONNREFUSED");
    EXPECT_EQ(wsaErrorName(11001), "WSAHOST_NOT_FOUND");
    EXPECT_EQ(wsaErrorName(10035), "WSAEWOULDBLOCK");
    EXPECT_EQ(wsaErrorName(10093), "WSANOTINITIALISED");
    EXPECT_EQ(wsaErrorName(10000), "UNDEFINED");
    EXPECT_EQ(wsaErrorName(5), "UNDEFINED");
    for (int code = 10035; code <= 10071; ++code) EXPECT_NE(wsaErrorName(code), "UNDEFINED") << code;
}

TEST(SocketErrors, MapsTheErrnoValuesASocketMeets) {
    struct Case {
        int err;
        int wsa;
    };
    // Two errno values may share one code, as ECONNRESET and EPIPE do with 10054; EIO shows that a
    // value without a counterpart comes back unchanged.
    for (const Case& c : {Case{ECONNREFUSED, 10061}, Case{ETIMEDOUT, 10060}, Case{ECONNRESET, 10054},
                          Case{EPIPE, 10054}, Case{EHOSTUNREACH, 10065}, Case{ENETUNREACH, 10051},
                          Case{EAGAIN, 10035}, Case{EINTR, 10004}, Case{EADDRINUSE, 10048}, Case{EIO, EIO}})
        EXPECT_EQ(wsaErrorFromErrno(c.err), c.wsa) << c.err;
}

TEST(StreamSocket, ARefusedConnectionIs10061) {
    StreamSocket s;
    ASSERT_TRUE(s.create());
    auto r = s.connect("127.0.0.1", Listener::closedPort());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(ErrorDomain::Sockets, wsa::ConnectionRefused));
    EXPECT_NE(r.error().message.find("WSAECONNREFUSED"), std::string::npos);
}

TEST(StreamSocket, AnUnknownHostNameIs11001) {
    StreamSocket s;
    ASSERT_TRUE(s.create());
    // The .invalid domain is reserved and never resolves, so the lookup fails without depending on
    // any real host.
    auto r = s.connect("no-such-host.invalid", 23);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(ErrorDomain::Sockets, wsa::HostNotFound));
}

TEST(StreamSocket, SendsReceivesAndNotifiesOncePerReceive) {
    Listener l;
    StreamSocket s;
    ASSERT_TRUE(s.create());
    ASSERT_TRUE(s.connect("localhost", l.port()));
    ASSERT_TRUE(s.setKeepAlive(true));
    ASSERT_TRUE(s.setNoDelay(true));
    int peer = l.accept();
    ASSERT_GE(peer, 0);
    int notifications = 0;
    s.onReceive([&](int error) {
        EXPECT_EQ(error, 0);
        ++notifications;
    });

    char buf[16];
    // Nothing has been sent yet: an empty socket answers with an error at once instead of blocking
    // the test.
    auto nothing = s.receive(buf, sizeof buf);
    ASSERT_FALSE(nothing);
    EXPECT_TRUE(nothing.error().is(ErrorDomain::Sockets, wsa::WouldBlock));

    ASSERT_TRUE(s.write("PING"));
    EXPECT_EQ(s.queued(), 0u);
    char got[5] = {};
    ASSERT_EQ(::recv(peer, got, 4, MSG_WAITALL), 4);
    EXPECT_STREQ(got, "PING");

    ASSERT_EQ(::send(peer, "PONG", 4, 0), 4);
    ASSERT_TRUE(messageLoop().pumpUntil([&] { return notifications == 1; }));
    // Nothing more is announced until the data is received.
    EXPECT_FALSE(messageLoop().peek(msg::Socket, msg::Socket, false));
    // Taking the data is what allows another notification, which the peer's close then brings.
    auto n = s.receive(buf, sizeof buf);
    ASSERT_TRUE(n);
    EXPECT_EQ(std::string(buf, n.value()), "PONG");

    l.closePeer();
    ASSERT_TRUE(messageLoop().pumpUntil([&] { return notifications == 2; }));
    // An orderly close is a successful receive of zero bytes, unlike the WouldBlock error that an
    // open but empty connection gives.
    auto closed = s.receive(buf, sizeof buf);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed.value(), 0u);   // the peer has gone
}

TEST(StreamSocket, OperationsWithoutAConnectionAreErrors) {
    StreamSocket s;
    char buf[4];
    EXPECT_TRUE(s.receive(buf, 4).error().is(ErrorDomain::Sockets, wsa::NotConnected));
    EXPECT_TRUE(s.write("x").error().is(ErrorDomain::Sockets, wsa::NotConnected));
    EXPECT_TRUE(s.flush(0).error().is(ErrorDomain::Sockets, wsa::NotConnected));
    // Without create() there is no descriptor to connect, hence NotSocket where the calls above
    // report NotConnected.
    EXPECT_TRUE(s.connect("127.0.0.1", 23).error().is(ErrorDomain::Sockets, wsa::NotSocket));
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

// Bytes that say where in the stream they stand.
std::string numbered(std::size_t from, std::size_t count) {
    std::string bytes(count, '\0');
    // The pattern repeats every 251 bytes, which does not divide the chunk size: 16384 % 251 is
    // 69, so the second chunk starts with 69 and not 0, and swapped or lost chunks show up.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((from + i) % 251);
    return bytes;
}

// A connection whose peer does not read, written until the socket queues.
class StalledPeer : public ::testing::Test {
protected:
    void SetUp() override {
        listener.smallReceiveBuffer();
        ASSERT_TRUE(s.create());
        ASSERT_TRUE(s.connect("127.0.0.1", listener.port()));
        peer = listener.accept();
        ASSERT_GE(peer, 0);
        // 64 MiB, more than the 2000 * 16 KiB the loop can write, so the limit cannot be what
        // stops it.
        s.setQueueLimit(std::size_t{1} << 26);
        // The kernel's buffers absorb the first writes; queued() leaves zero only once they are
        // full. How many writes that takes varies, so `written` records the total.
        for (int i = 0; i < 2000 && s.queued() == 0; ++i) {
            ASSERT_TRUE(s.write(numbered(written, kChunk)));
            written += kChunk;
        }
        ASSERT_GT(s.queued(), 0u);
    }
    // The ManualClock is a local of the test body, so the global pointer to it must not survive
    // into the next test.
    void TearDown() override { setClock(nullptr); }

    static constexpr std::size_t kChunk = 16 * 1024;
    Listener listener;
    StreamSocket s;
    int peer = -1;
    std::size_t written = 0;
};

TEST_F(StalledPeer, AFlushGivesUpWhenThePeerTakesNothingForTheLimit) {
    ManualClock clock;
    setClock(&clock);
    const std::uint32_t start = clock.tickCount();
    auto r = s.flush(3000);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(ErrorDomain::Sockets, wsa::TimedOut));
    // Time is read from the manual clock, so the three seconds are not tied to real time; the
    // unsigned difference stays right even if the tick count wraps.
    EXPECT_GE(clock.tickCount() - start, 3000u);
    EXPECT_FALSE(s.inBlockingCall());
    EXPECT_GT(s.queued(), 0u);   // nothing was lost: the bytes still wait
}

TEST_F(StalledPeer, QueuedBytesGoOutInOrderOnceThePeerReads) {
    ASSERT_TRUE(s.write("tail", true));   // behind the queue, whatever `more` says
    const std::string expected = numbered(0, written) + "tail";
    std::string got;
    // The flush blocks this thread until the queue is empty, so the peer has to be read on another
    // one. `got` belongs to the reader until join().
    std::thread reader([&] {
        std::vector<char> buf(65536);
        while (got.size() < expected.size()) {
            ssize_t n = ::recv(peer, buf.data(), buf.size(), 0);
            if (n <= 0) break;
            got.append(buf.data(), static_cast<std::size_t>(n));
        }
    });
    auto r = s.flush(0);
    // Joined before any ASSERT, because a failed ASSERT returns at once and destroying a joinable
    // thread ends the program.
    reader.join();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(s.queued(), 0u);
    // A plain truth test, so that a failure prints the sizes and not megabytes of bytes.
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size() << " bytes, or not in order";
}

TEST_F(StalledPeer, AQueuePastItsLimitFailsEveryLaterWrite) {
    // Room for exactly 100 more bytes: the next write fills the queue to its limit and succeeds,
    // and the single byte after it goes over. That drops what was queued, and the error stays for
    // each later call.
    s.setQueueLimit(s.queued() + 100);
    EXPECT_TRUE(s.write(std::string(100, 'x')));
    auto r = s.write("y");
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(ErrorDomain::Sockets, wsa::NoBuffers));
    EXPECT_EQ(s.queued(), 0u);
    EXPECT_TRUE(s.write("z").error().is(ErrorDomain::Sockets, wsa::NoBuffers));
    EXPECT_TRUE(s.writeState().error().is(ErrorDomain::Sockets, wsa::NoBuffers));
    EXPECT_TRUE(s.flush(0).error().is(ErrorDomain::Sockets, wsa::NoBuffers));
}

}  // namespace
}  // namespace plat
