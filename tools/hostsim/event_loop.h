// The one loop of hostsim: the listening socket, the sessions, their timers
// and the stop signal, all in one thread with poll().
//
// Sessions are served side by side (up to a limit), as a host serves the
// teller stations of a branch at once; each connection carries out its own
// steps in order, and a delay on one does not hold up another. The loop only
// moves bytes and time: what to send comes from Session.
//
// Rules for callers: the RuleSet and the logs outlive the loop; `stopFd`
// becomes readable when the process is asked to stop (SIGTERM, SIGINT,
// SIGHUP); run() returns once and closes every descriptor it was given.
// A connection whose unsent output passes OutputQueue::kDefaultLimit is
// dropped: its peer sends but does not read.
#pragma once

#include "log_files.h"
#include "output_queue.h"
#include "rules.h"
#include "session.h"
#include "step_queue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

struct LoopConfig {
    SessionConfig session;
    Faults globals;
    std::uint32_t seed = 0;
    bool once = false;              // stop listening after the first connection
    std::size_t maxSessions = 8;
};

class EventLoop {
public:
    EventLoop(const LoopConfig& config, const RuleSet& rules, LogFile& requestLog, DiagnosticLog& log, int stopFd);
    ~EventLoop();

    // A listening, non-blocking socket.
    void listen(int fd);
    // A session on these descriptors (one socket, or standard input and output).
    void serve(int inFd, int outFd, std::string peer);
    // 0 when it ended as asked, 1 when the request log could not be written.
    int run();

private:
    struct Connection;

    void accept();
    void readFrom(Connection& c);
    void apply(Connection& c, SessionOutput out);
    void advance(Connection& c);
    void flush(Connection& c);
    // False when the bytes would overfill the connection's output queue: it is dropped.
    bool queueOutput(Connection& c, std::string_view bytes);
    enum class Severity { Note, Error };
    void drop(Connection& c, const std::string& why, Severity severity = Severity::Note);

    LoopConfig config_;
    const RuleSet& rules_;
    LogFile& requestLog_;
    DiagnosticLog& log_;
    int stopFd_;
    int listenFd_ = -1;
    std::vector<std::unique_ptr<Connection>> connections_;
    int nextId_ = 1;
    bool logFailed_ = false;
};

}  // namespace hostsim
