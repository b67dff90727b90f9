#include "platform/socket.h"

#include "platform/message_loop.h"
#include "platform/socket_errors.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace plat {
namespace {

// A listening socket on a free loopback port.
class Listener {
public:
    Listener() {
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
    int accept() { return peer_ = ::accept(fd_, nullptr, nullptr); }
    void closePeer() {
        ::close(peer_);
        peer_ = -1;
    }
    // A port nothing listens on: this one, once closed.
    static std::uint16_t closedPort() {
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
    EXPECT_EQ(r.error().code, 10061);
    EXPECT_NE(r.error().message.find("WSAECONNREFUSED"), std::string::npos);
}

TEST(StreamSocket, AnUnknownHostNameIs11001) {
    StreamSocket s;
    ASSERT_TRUE(s.create());
    auto r = s.connect("no-such-host.invalid", 23);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, 11001);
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
    auto nothing = s.receive(buf, sizeof buf);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().code, 10035);

    ASSERT_TRUE(s.sendAll("PING"));
    char got[5] = {};
    ASSERT_EQ(::recv(peer, got, 4, MSG_WAITALL), 4);
    EXPECT_STREQ(got, "PING");

    ASSERT_EQ(::send(peer, "PONG", 4, 0), 4);
    ASSERT_TRUE(messageLoop().pumpUntil([&] { return notifications == 1; }));
    // Nothing more is announced until the data is received.
    EXPECT_FALSE(messageLoop().peek(msg::Socket, msg::Socket, false));
    auto n = s.receive(buf, sizeof buf);
    ASSERT_TRUE(n);
    EXPECT_EQ(std::string(buf, n.value()), "PONG");

    l.closePeer();
    ASSERT_TRUE(messageLoop().pumpUntil([&] { return notifications == 2; }));
    auto closed = s.receive(buf, sizeof buf);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed.value(), 0u);   // the peer has gone
}

TEST(StreamSocket, OperationsWithoutAConnectionAreErrors) {
    StreamSocket s;
    char buf[4];
    EXPECT_EQ(s.receive(buf, 4).error().code, 10057);
    EXPECT_EQ(s.sendAll("x").error().code, 10057);
    EXPECT_EQ(s.connect("127.0.0.1", 23).error().code, 10038);
}

}  // namespace
}  // namespace plat
