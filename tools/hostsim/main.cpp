// hostsim: a simulated bank host on a Telnet line, for development, demos
// and tests, with faults on demand. See docs/tools/hostsim.md.
#include "credentials.h"
#include "event_loop.h"
#include "listen_address.h"
#include "log_files.h"
#include "options.h"
#include "product_version.h"
#include "rules_parser.h"
#include "terminal_echo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace {

using namespace hostsim;

constexpr std::size_t kMaxRulesFile = 1 << 20;
// Global because a signal handler gets no context argument; StopSignals() sets it before it
// installs the handler.
int gStopWrite = -1;

// Runs inside a signal handler, so it does nothing but write(), which is async-signal-safe. The
// pipe is non-blocking: if it is full the byte is dropped, which does no harm because unread bytes
// already wake the loop.
void OnStop(int) {
    char byte = 's';
    [[maybe_unused]] ssize_t n = write(gStopWrite, &byte, 1);
}

// Returns the status so that callers can write "return Fail(...)". The default 2 stands for bad
// input such as options, rules or login file; failures while running pass 1.
int Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "hostsim: %s\n", message.c_str());
    return status;
}

Result<RuleSet> ReadRules(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Error{path + ": " + std::strerror(errno)};
    // Checked before the file is opened: opening a FIFO for reading would block until a writer
    // came.
    if (!S_ISREG(st.st_mode)) return Error{path + ": not a regular file"};
    // The whole file is read into memory below, so its size is bounded first.
    if (static_cast<std::size_t>(st.st_size) > kMaxRulesFile) return Error{path + ": larger than 1 MiB; is it a rules file?"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot be read"};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseRules(text, path);
}

// Creates the pipe that SIGTERM, SIGINT and SIGHUP write to; the loop polls it.
int StopSignals() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    // The write end must be in place before the first sigaction(), or an early signal would write
    // to descriptor -1 and be lost.
    gStopWrite = fds[1];
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &stop, nullptr);
    // Writing to a peer that has closed then fails with EPIPE instead of killing the process.
    signal(SIGPIPE, SIG_IGN);
    return fds[0];
}

// Opens the listening socket, announces its address and runs the loop, whose result becomes the
// exit status. `where` is the text the user gave and serves the error message only.
int Listen(const std::string& where, const ListenAddress& address, DiagnosticLog& log, EventLoop& loop) {
    int fd = socket(address.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Lets a restarted hostsim bind the same port while connections of the previous run are still
    // in TIME_WAIT.
    int on = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
        ::listen(fd, 16) != 0)
        return Fail("cannot listen on " + where + ": " + std::strerror(errno), 1);
    // Asked back from the system because the requested port may be 0; only the bound address holds
    // the port really chosen.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    std::string line = "listening on " + FormatAddress(reinterpret_cast<sockaddr*>(&bound), length) + "\n";
    // Printed only after listen() succeeded, so a script that reads this line can connect at once.
    // A direct write() leaves nothing in a stdio buffer when standard output is a pipe.
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return Fail("cannot write to standard output", 1);
    log.note(line.substr(0, line.size() - 1));
    loop.listen(fd);
    return loop.run();
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) return Fail(parsed.error().message);
    const Options& o = parsed.value();
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("hostsim %s\n", corvid::kProductVersion);
        return 0;
    }

    auto rules = o.rulesFile ? ReadRules(*o.rulesFile) : Result<RuleSet>(BuiltInRules());
    if (!rules) return Fail("the rules cannot be used:\n" + rules.error().message);
    // The command line wins over the rules file: a fixed --time replaces the file's time, and
    // "--time clock" removes it. ParseOptions() keeps at most one of the two set, so the order of
    // these lines does not matter.
    if (o.time) rules.value().time = o.time;
    if (o.clockTime) rules.value().time.reset();
    // Stops before credentials, log files and sockets are touched, but after --time has been
    // checked and applied.
    if (o.check) {
        std::printf("%s: %zu rules and the default rule \"%s\"\n", o.rulesFile ? o.rulesFile->c_str() : "built-in",
                    rules.value().rules.size(), rules.value().fallback.name.c_str());
        return 0;
    }

    LoopConfig config;
    config.session.telnet = !o.stdio;
    // Over stdio there is neither Telnet nor a login, so credentials are not even loaded.
    config.session.login = !o.stdio && !o.noLogin;
    if (config.session.login) {
        auto credentials = LoadCredentials(o.loginFile, std::getenv(kLoginVariable));
        if (!credentials) return Fail(credentials.error().message);
        config.session.credentials = std::move(credentials).value();
    }
    config.globals = o.globals;
    config.once = o.once;
    config.maxSessions = o.maxSessions;
    // Drawn here rather than later so that the note below can log the seed and a random run can be
    // repeated with --seed.
    config.seed = o.seed ? *o.seed : std::random_device{}();

    // A bad --listen is a bad command line: refused before anything is logged.
    std::optional<ListenAddress> address;
    if (!o.stdio) {
        auto parsedAddress = ParseListenAddress(o.listen);
        if (!parsedAddress) return Fail(parsedAddress.error().message);
        address = parsedAddress.value();
    }

    LogFile requestLog;
    if (o.requestLog) {
        auto opened = LogFile::Open(*o.requestLog);
        if (!opened) return Fail(opened.error().message);
        requestLog = std::move(opened).value();
    }
    // With stdio the default is a closed LogFile, whose diagnostics go nowhere; --log below
    // replaces it in either mode.
    LogFile diagnostics = o.stdio ? LogFile() : LogFile::Borrow(STDERR_FILENO);
    if (o.logFile) {
        auto opened = LogFile::Open(*o.logFile);
        if (!opened) return Fail(opened.error().message);
        diagnostics = std::move(opened).value();
    }
    DiagnosticLog log(std::move(diagnostics), o.quiet);
    log.note("rules: " + std::string(o.rulesFile ? *o.rulesFile : "built-in") + ", " +
             std::to_string(rules.value().rules.size()) + " rules; seed " + std::to_string(config.seed) +
             (config.session.login ? (config.session.credentials ? "; login checked" : "; login takes any user")
                                   : "; no login"));

    int stopFd = StopSignals();
    if (stopFd < 0) return Fail(std::string("cannot set up the stop signals: ") + std::strerror(errno), 1);
    EventLoop loop(config, rules.value(), requestLog, log, stopFd);
    // `address` is set exactly when stdio is off, so it also selects the mode.
    if (address) return Listen(o.listen, *address, log, loop);
    // A named object, so it lives until loop.run() has returned.
    TerminalEchoOff echoOff(STDIN_FILENO);
    loop.serve(STDIN_FILENO, STDOUT_FILENO, "standard input");
    return loop.run();
}
