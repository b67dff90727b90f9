/*
 * Runs the real hostsim program as a child process and talks to it as a test's operator and as its
 * Telnet client. The child's standard input and output are pipes or one pseudo-terminal, and its
 * error output goes to a file. What it prints collects in pending_, and the reading methods take
 * text off the front, so port() has to come before other reads, as it needs the first line. The
 * port number then goes to TelnetTestClient, which answers the option negotiation and keeps the
 * plain data for the test. Waits for input have a deadline, so a silent host makes a test fail
 * instead of hanging it.
 */
#include "hostsim_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace hostsim::test {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as waiting without end.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// One read of what is there, waiting at most until `deadline`; false at the
// end, after an error or when the time is up.
bool ReadSome(int fd, std::string& into, Clock::time_point deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, RemainingMs(deadline)) <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    // On Linux, reading a pty master gives an error and not zero bytes once the other side is
    // closed, so both count as the end.
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

TempDir::TempDir() {
    // An array and not a pointer to a literal, since mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/hostsim-test-XXXXXX";
    path_ = mkdtemp(pattern);
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

std::string TempDir::file(const std::string& name, const std::string& text, int mode) const {
    std::string p = path_ + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    // Sets the mode explicitly, as the one a new file gets depends on the umask. The stream above
    // is a temporary, so the text is already written and the file closed here.
    chmod(p.c_str(), static_cast<mode_t>(mode));
    return p;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

HostsimProcess::HostsimProcess(const std::vector<std::string>& args, const std::string& stderrFile,
                               const std::vector<std::string>& env, Input input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int childIn = -1, childOut = -1;
    std::string slave;
    if (input == Input::Pty) {
        // A pseudo-terminal is one descriptor for both directions. in_ and out_ are then equal,
        // which closeInput and the destructor check for.
        in_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(in_);
        unlockpt(in_);
        slave = ptsname(in_);
        out_ = in_;
        // The child opens the terminal by name as its descriptor 0 and copies that to 1, so both
        // are the same terminal.
        posix_spawn_file_actions_addopen(&actions, 0, slave.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
    } else {
        int toChild[2], fromChild[2];
        // Close-on-exec keeps the parent's ends out of the child. If the child held the write end
        // of its own input, it would never see that input end. The copies made by dup2 below don't
        // carry the flag and stay open.
        pipe2(toChild, O_CLOEXEC);
        pipe2(fromChild, O_CLOEXEC);
        childIn = toChild[0];
        in_ = toChild[1];
        out_ = fromChild[0];
        childOut = fromChild[1];
        posix_spawn_file_actions_adddup2(&actions, childIn, 0);
        posix_spawn_file_actions_adddup2(&actions, childOut, 1);
    }
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argStore{CORVID_HOSTSIM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argStore is complete, since growing the vector could move
    // the strings. The same goes for envStore below.
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // Inherited HOSTSIM_ variables are dropped, so the settings of whoever runs the tests can't
    // change the outcome. The test's own are added afterwards.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOSTSIM_", 8) != 0) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    if (posix_spawn(&pid_, CORVID_HOSTSIM, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up the child's ends: while it held the write end, reading out_ would
    // not reach the end of the data after the child exits.
    if (childIn >= 0) close(childIn);
    if (childOut >= 0) close(childOut);
}

HostsimProcess::~HostsimProcess() {
    // kill with -1 would signal every process it may reach, hence the check for a positive pid.
    // After wait() the number may already belong to another process.
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0 && out_ != in_) close(out_);
}

// One deadline covers the whole line, however many reads it takes. When time runs out, whatever
// has arrived is returned.
std::string HostsimProcess::firstLine() {
    auto deadline = Clock::now() + kPatience;
    while (pending_.find('\n') == std::string::npos && ReadSome(out_, pending_, deadline)) {
    }
    std::size_t end = pending_.find('\n');
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end == std::string::npos ? pending_.size() : end + 1);
    return line;
}

int HostsimProcess::port() {
    std::string line = firstLine();
    if (!line.starts_with("listening on ")) return 0;
    // Searching for the last colon also suits an IPv6 address: "[::1]:2323" gives 2323. Callers
    // get 0 for an unexpected line.
    return std::atoi(line.substr(line.rfind(':') + 1).c_str());
}

// Returns the text up to and including the marker and keeps the rest for the next call. The whole
// buffer is searched after each read, so a marker cut in two by a read is still found.
std::string HostsimProcess::readUntil(std::string_view marker) {
    auto deadline = Clock::now() + kPatience;
    while (pending_.find(marker) == std::string::npos && ReadSome(out_, pending_, deadline)) {
    }
    std::size_t at = pending_.find(marker);
    std::size_t end = at == std::string::npos ? pending_.size() : at + marker.size();
    std::string text = pending_.substr(0, end);
    pending_.erase(0, end);
    return text;
}

void HostsimProcess::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// With pipes, the child now sees the end of its input. With a pseudo-terminal nothing happens, as
// closing it would also cut off the output still to be read.
void HostsimProcess::closeInput() {
    if (in_ != out_) {
        close(in_);
        in_ = -1;
    }
}

void HostsimProcess::signal(int number) { kill(pid_, number); }

// Polls every 10 ms until the patience runs out, then kills the child. Both a killed child and one
// ended by a signal give -1. The result is kept because a child can be waited for only once.
int HostsimProcess::wait() {
    if (waited_) return status_;
    auto deadline = Clock::now() + kPatience;
    int raw = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &raw, WNOHANG)) == 0 && Clock::now() < deadline) usleep(10'000);
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &raw, 0);
        raw = -1;
    }
    waited_ = true;
    status_ = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
}

// --- The Telnet client -------------------------------------------------------

namespace {
// Kept as char so that they compare equal to bytes in a string whether char is signed or not.
constexpr char kIac = '\xff', kDont = '\xfe', kDo = '\xfd', kWont = '\xfc', kWill = '\xfb', kSb = '\xfa',
               kGa = '\xf9', kSe = '\xf0';
constexpr char kEcho = 1, kSga = 3, kTtype = 24;
}  // namespace

TelnetTestClient::TelnetTestClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) closed_ = true;
    // The client speaks first: it asks the host not to echo and offers to suppress go-ahead. Later
    // answers in filter() rely on this offer.
    sendRaw(std::string{kIac, kDont, kEcho, kIac, kWill, kSga, kIac, kGa});
}

TelnetTestClient::~TelnetTestClient() {
    if (fd_ >= 0) close(fd_);
}

void TelnetTestClient::sendRaw(std::string_view bytes) {
    if (closed_) return;
    // MSG_NOSIGNAL keeps a connection the host has closed from ending the test program with
    // SIGPIPE.
    [[maybe_unused]] ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void TelnetTestClient::sendMessage(std::string_view text) {
    std::string m(text);
    m += "\r\n";
    // Until the host has agreed with DO SGA, each message ends with a go-ahead. The flag changes
    // in filter(), so only once that answer has been read.
    if (!suppressed_) m += {kIac, kGa};
    sendRaw(m);
}

bool TelnetTestClient::receive() {
    if (closed_) return false;
    std::string got;
    if (!ReadSome(fd_, got, Clock::now() + kPatience)) {
        // A time-out counts as a close too, so later reads and sends return at once.
        closed_ = true;
        return false;
    }
    raw_ += got;
    filter(got);
    return true;
}

// Separates data from Telnet commands. A command cut off by the end of a read stays in held_:
// after "AB" and 0xff, only AB is passed on, and when 0xfd 0x18 follows, the complete DO 24 is
// answered with WILL 24.
void TelnetTestClient::filter(std::string_view bytes) {
    held_ += bytes;
    std::size_t i = 0;
    while (i < held_.size()) {
        if (held_[i] != kIac) {
            data_ += held_[i++];
            continue;
        }
        if (i + 1 >= held_.size()) break;
        char c = held_[i + 1];
        // A doubled 0xff stands for one data byte of that value.
        if (c == kIac) {
            data_ += kIac;
            i += 2;
        } else if (c == kSb) {
            std::size_t end = held_.find(std::string{kIac, kSe}, i);
            if (end == std::string::npos) break;
            std::string sub = held_.substr(i, end + 2 - i);
            queries_ += sub;
            // Code 1 asks for the terminal type, and code 0 in the answer introduces it.
            if (sub == std::string{kIac, kSb, kTtype, 1, kIac, kSe})
                sendRaw(std::string{kIac, kSb, kTtype, 0} + "ANSI" + std::string{kIac, kSe});
            i = end + 2;
        } else if (c == kWill || c == kWont || c == kDo || c == kDont) {
            if (i + 2 >= held_.size()) break;
            char option = held_[i + 2];
            // Terminal type and suppressed go-ahead are agreed to, other offers and requests
            // refused. DO SGA gets no reply because it already answers the constructor's offer.
            // WONT and DONT need none, and replying to them could set off an endless exchange.
            if (c == kDo && option == kTtype) sendRaw(std::string{kIac, kWill, kTtype});
            else if (c == kDo && option == kSga) suppressed_ = true;
            else if (c == kWill && option == kSga) sendRaw(std::string{kIac, kDo, kSga});
            else if (c == kDo) sendRaw(std::string{kIac, kWont, option});
            else if (c == kWill) sendRaw(std::string{kIac, kDont, option});
            i += 3;
        } else {
            // Two-byte commands such as go-ahead carry nothing for the test and are dropped.
            i += 2;
        }
    }
    // i stands at the first byte not dealt with yet, so exactly the incomplete command remains.
    held_.erase(0, i);
}

std::string TelnetTestClient::readUntil(std::string_view marker) {
    // The time limit starts anew with each read, so a slow host may take longer in all as long as
    // it keeps sending.
    while (data_.find(marker) == std::string::npos && receive()) {
    }
    std::size_t at = data_.find(marker);
    std::size_t end = at == std::string::npos ? data_.size() : at + marker.size();
    std::string text = data_.substr(0, end);
    data_.erase(0, end);
    return text;
}

std::string TelnetTestClient::readToEnd() {
    while (receive()) {
    }
    return std::exchange(data_, {});
}

std::string WithoutLineEnds(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// The prefix, a four-character code and six N make 15 characters, positions 0 to 14, so the
// override replaces the last N. Zeros fill the request up to 191 characters. The account must have
// exactly 12 characters, for positions 48 to 59; another length would shift what follows and
// change the total.
std::string MakeRequest(std::string_view code, std::string_view account, char override) {
    std::string r = "CORVD" + std::string(code) + "NNNNNN";
    r.resize(191, '0');
    r[14] = override;
    r.replace(48, 12, account);
    return r;
}

}  // namespace hostsim::test
