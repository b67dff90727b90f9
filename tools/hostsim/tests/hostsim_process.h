// Test helpers: the hostsim program as a child process, and a Telnet client
// that negotiates as the branch's client does (refuses echo, offers to
// suppress go-ahead, answers the terminal-type query with "ANSI", refuses
// everything else).
//
// Waits are bounded only to tell "it finished" from "it hangs": generous,
// never a measure of speed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim::test {

inline constexpr std::chrono::seconds kPatience{20};

// A fresh directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name, const std::string& text, int mode = 0600) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

class HostsimProcess {
public:
    enum class Input { Pipe, Pty };

    // Starts CORVID_HOSTSIM with `args`; `env` entries NAME=VALUE are added.
    // Standard error goes to `stderrFile`.
    HostsimProcess(const std::vector<std::string>& args, const std::string& stderrFile,
                   const std::vector<std::string>& env = {}, Input input = Input::Pipe);
    ~HostsimProcess();

    // The port from the "listening on HOST:PORT" line; 0 if there was none.
    int port();
    // The first line on standard output, without its line end.
    std::string firstLine();
    // Reads standard output until `marker` has come (or the end, or the patience ran out).
    std::string readUntil(std::string_view marker);
    void write(std::string_view bytes);
    void closeInput();
    void signal(int number);
    // Exit status, or -1 if it had to be killed or died of a signal.
    int wait();

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;   // our ends (the same descriptor for a pty)
    std::string pending_;
    bool waited_ = false;
    int status_ = -1;
};

// The text without its CR and LF bytes.
std::string WithoutLineEnds(std::string text);

class TelnetTestClient {
public:
    explicit TelnetTestClient(int port);
    ~TelnetTestClient();

    // Data bytes (commands taken out and answered) until `marker` has come,
    // the peer closed, or the patience ran out.
    std::string readUntil(std::string_view marker);
    // A reply as the branch client sees it: the data until "~E", without the
    // CR and LF bytes its filter drops (those that end the previous output).
    std::string readReply() { return WithoutLineEnds(readUntil("~E")); }
    // Reads until the peer closes; the data bytes.
    std::string readToEnd();
    // A message as the client sends it: the bytes, CR LF, and IAC GA unless
    // the host agreed to suppress go-ahead.
    void sendMessage(std::string_view text);
    void sendRaw(std::string_view bytes);

    bool peerClosed() const { return closed_; }
    const std::string& raw() const { return raw_; }   // every byte received
    const std::string& terminalQueries() const { return queries_; }
    bool goAheadSuppressed() const { return suppressed_; }

private:
    bool receive();   // false at the end or after the patience
    void filter(std::string_view bytes);

    int fd_ = -1;
    std::string raw_, data_, queries_, held_;
    bool closed_ = false;
    bool suppressed_ = false;
};

// A 191-character request: "CORVD", the code, "NNNNNN" flags (override kind
// at 14), '0's, the account at 48.
std::string MakeRequest(std::string_view code, std::string_view account = "000000000000", char override = 'N');

}  // namespace hostsim::test
