/*
 * Gives the comm tests a private machine to run on: temporary Windows, product and work
 * directories, a scripted headless desktop, and hosts to talk to. Workstation builds that
 * environment before each test and takes it down in an order that keeps files and desktop alive
 * for whatever still uses them. FakeTransport stands in for the line with prepared answers, and
 * Target calls the automation object the way a client does. HostSim runs the simulator as a child
 * process, while PlainHost is a bare loopback socket that the test drives byte by byte. pumpUntil
 * keeps the message loop turning while a test waits for either.
 */
#include "plover_test_support.h"

#include "loopback.h"

#include "interfaces/comm_members.h"
#include "platform/ui/desktop.h"
#include "platform/loop/message_loop.h"
#include "platform/config/profile.h"
#include "platform/automation/variant.h"
#include "support/product_path.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace plover_test {

namespace {

// True also when the peer has closed or the socket has failed, so the read that follows returns at
// once but may bring no bytes.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// mkdtemp fills in the X's in place, hence the writable string. An empty path reports failure.
fs::path freshDirectory(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

// A file that does not exist reads as an empty string, the same as an empty one.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// --- Workstation ---------------------------------------------------------------

void Workstation::SetUp() {
    // The module's application object exists before the search, so the
    // product directory found is the one every path request uses.
    module = std::make_unique<plover::CCommModule>();
    root_ = freshDirectory("plover-test");
    ASSERT_FALSE(root_.empty());
    fs::create_directories(windowsDir());
    fs::create_directories(productDir());
    fs::create_directories(workDir());
    // Remembered only if it was set, so that TearDown can tell restoring a value from removing the
    // variable.
    if (const char* old = std::getenv("CORVID_WINDOWS_DIR")) oldWindowsDir_ = old;
    setenv("CORVID_WINDOWS_DIR", windowsDir().c_str(), 1);
    oldCwd_ = fs::current_path();
    fs::current_path(workDir());
    // Has to be in place before FindProductPath below, which looks up the product directory
    // through it.
    writeFile(windowsDir() / "corvid.ini", "[Settings]\nCorvid Path=" + productDir().string() + "\n");
    writeFile(productDir() / "viriza.ini", "[Settings]\nHost Logging=2\nVerbosity=4\n");
    support::FindProductPath();
    // Real sockets: the loop never waits long for nothing.
    plat::messageLoop().setWaitLimit(20);
    // Installs a desktop without rules, so transcript() has a file to read even in a test that
    // scripts nothing.
    script("");
}

void Workstation::TearDown() {
    module.reset();   // while its trace directory is still there
    // Detached before it is destroyed, and the transcript is closed only after the desktop that
    // writes to it is gone.
    plat::setDesktop(nullptr);
    desk.reset();
    if (transcript_) std::fclose(transcript_);
    transcript_ = nullptr;
    // Nothing a test left queued reaches the next one.
    for (int i = 0; i < 1000 && plat::messageLoop().peek(1, 0xFFFFFFFF, true); ++i) {
    }
    plat::messageLoop().setWaitLimit(0);
    // Leaves the work directory before the tree that contains it is removed.
    fs::current_path(oldCwd_);
    if (oldWindowsDir_) setenv("CORVID_WINDOWS_DIR", oldWindowsDir_->c_str(), 1);
    else unsetenv("CORVID_WINDOWS_DIR");
    // With an error code remove_all does not throw when something cannot be deleted.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

// Each call starts a new desktop with an empty transcript, so what an earlier script recorded is
// gone. A script that does not parse fails the test and leaves the current desktop in place.
void Workstation::script(std::string_view text) {
    auto rules = plat::parseUiScript(text);
    ASSERT_TRUE(rules) << rules.error().message;
    plat::setDesktop(nullptr);
    if (transcript_) std::fclose(transcript_);
    transcript_ = std::tmpfile();
    desk = std::make_unique<plat::HeadlessDesktop>(std::move(rules.value()), transcript_);
    plat::setDesktop(desk.get());
}

// Can be called repeatedly: reading up to the end leaves the file position where the desktop's
// next output belongs.
std::string Workstation::transcript() {
    std::fflush(transcript_);
    std::rewind(transcript_);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, transcript_)) out.append(buf, n);
    return out;
}

std::string Workstation::trace(const std::string& station) const {
    // As a client back in its loop: a trace batch still waiting goes out.
    plat::messageLoop().dispatchPending();
    return readFile(workDir() / (station + ".log"));
}

// --- MessageBoxes ----------------------------------------------------------------

MessageBoxes::MessageBoxes() {
    // The handler holds a pointer to this object, so the destructor must take it out again. Every
    // box is answered with OK at once, and its request is kept for the test to inspect.
    plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
        shown.push_back(r);
        return plat::MessageResult::Ok;
    });
}

MessageBoxes::~MessageBoxes() { plat::setMessageBoxHandler({}); }

// --- FakeTransport ---------------------------------------------------------------

int FakeTransport::record(int operation) {
    // Notes what the wait screen shows at the moment of the call, since it may have changed by the
    // time the test looks. Without a screen the text stays empty and the button counts as hidden.
    // The result is the call's number, starting at 1.
    Call call{operation, "", false};
    if (screen) {
        if (plat::Window* text = screen->control(plover::CHostWaitDlg::kMessageId)) call.shownText = text->text();
        if (plat::Window* quit = screen->control(plover::CHostWaitDlg::kQuitId)) call.quitVisible = quit->visible();
    }
    calls.push_back(call);
    return static_cast<int>(calls.size());
}

// Counts down the polls: with unsentPolls at 2 the results are 1000, 1000, then 0. Each poll is
// recorded as operation 3, like Send, and so also moves the position in answers on by one.
std::int32_t FakeTransport::SendProgress() {
    record(3);
    if (unsentPolls <= 0) return 0;
    --unsentPolls;
    return 1000;
}

// The number is taken before the hook runs, so a call made from within the hook gets the next
// answer: the outer call takes answers[0], the nested one answers[1]. deepest keeps the greatest
// nesting seen. Once the answers run out the last one repeats, so the list must hold at least one.
std::int32_t FakeTransport::answer(int operation) {
    const int number = record(operation);
    deepest = std::max(deepest, ++depth);
    if (during) during(number);
    --depth;
    const std::size_t at = std::min(static_cast<std::size_t>(number - 1), answers.size() - 1);
    return answers[at];
}

std::int32_t FakeTransport::Send(const char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t* notify) {
    // Set before answer(), so the hook already sees the changed value. Zero means leave the
    // caller's flag alone.
    if (notifyAfterSend && notify) *notify = notifyAfterSend;
    return answer(3);
}

std::int32_t FakeTransport::Read(char* buffer, std::int16_t length, std::int16_t, std::int16_t, std::int16_t*,
                                 std::string_view, bool) {
    const std::int32_t result = answer(2);
    if (result == 0 && length >= 0) {
        // The terminator goes after the copied text, so the buffer needs length + 1 bytes: a reply
        // "ABCDE" with length 3 writes "ABC" and a zero, four bytes in all.
        const std::size_t n = std::min(reply.size(), static_cast<std::size_t>(length));
        std::memcpy(buffer, reply.data(), n);
        buffer[n] = '\0';
    }
    return result;
}

// --- Target ----------------------------------------------------------------------

namespace {
// One server shared by all Targets, separate from the one in the fixture's module, so their locks
// do not show in that module's count.
plat::ServerModule& testServer() {
    static plat::ModuleApp app("PloverTests");
    static plat::ServerModule server(app);
    return server;
}
}  // namespace

Target::Target(plover::CCommTransport& transport, plover::CHostWaitDlg& screen)
    : object_(new plover::CCommTarget(transport, screen, plat::ServerLock(testServer()))) {
    // Target's own reference; the destructor gives it back with release() instead of deleting the
    // object.
    object_->addRef();
}

Target::~Target() { object_->release(); }

// notify is a copy whose address is passed on, so whatever the call writes there is lost to the
// caller. -9999 marks an invoke that failed, as opposed to a result of the method itself.
std::int32_t Target::send(std::string_view message, std::int16_t length, std::int16_t notify) {
    std::vector<plat::Variant> args{plat::Variant::fromAnsi(message), plat::Variant(length),
                                    plat::Variant(std::int16_t{0}), plat::Variant(std::int16_t{0}),
                                    plat::Variant(&notify)};
    plat::Variant result;
    if (object_->invoke(comm::kSend, plat::InvokeKind::Method, args, &result, nullptr) != plat::Status::Ok) return -9999;
    return *result.get<std::int32_t>();
}

// --- HostSim ---------------------------------------------------------------------

HostSim::HostSim(const std::string& rules) : dir_(freshDirectory("plover-hostsim")) {
    writeFile(dir_ / "rules.txt", rules);
    int out[2];
    // On this and the other early return port_ keeps its initial value, as no simulator is
    // running.
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. The parent closes its own copy
    // after the spawn; otherwise the read loop would not see end-of-file if the child exited
    // early.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string rulesPath = (dir_ / "rules.txt").string();
    const std::string logPath = (dir_ / "requests.log").string();
    // Port 0 lets the system pick a free port, which the simulator then reports on its first line.
    std::vector<std::string> args = {CORVID_HOSTSIM, "--listen", "127.0.0.1:0", "--no-login", "--quiet", "--time",
                                     "093000",       "--rules",  rulesPath,     "--request-log", logPath};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, CORVID_HOSTSIM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    pid_ = pid;
    // "listening on 127.0.0.1:PORT"
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && readable(out[0], 10000) && ::read(out[0], &c, 1) == 1) line += c;
    ::close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (line.starts_with("listening on ") && colon != std::string::npos)
        port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
}

HostSim::~HostSim() {
    // The check matters: kill() with 0 or -1 would signal a whole group of processes. Waiting for
    // the child reaps it and ensures it is done with its log before the directory goes.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string HostSim::requests() const { return readFile(dir_ / "requests.log"); }

// --- PlainHost -------------------------------------------------------------------

PlainHost::PlainHost() {
    listener_ = listenOnLoopback(port_);
}

PlainHost::~PlainHost() {
    if (peer_ >= 0) ::close(peer_);
    if (listener_ >= 0) ::close(listener_);
}

bool PlainHost::accept() {
    if (!readable(listener_, 5000)) return false;
    // Close-on-exec keeps a HostSim started later from inheriting the connection, which would hold
    // it open after close().
    peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_ >= 0;
}

// Set on the listener because accepted sockets inherit it, so call it before the client connects.
// The client's sends then stall after far fewer bytes.
void PlainHost::smallReceiveBuffer() {
    int size = 4096;
    setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Does not block. 0 stands both for a full send buffer and for a failed connection.
std::size_t PlainHost::writeSome(std::string_view bytes) {
    ssize_t n = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void PlainHost::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // Gives up without a report if the connection fails; the test notices by what does not
        // arrive.
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PlainHost::writeDelivered(std::string_view bytes) {
    write(bytes);
    // What the client's side has not acknowledged yet is still on its way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int unacknowledged = 0;
    // Zero means the bytes have reached the client's socket buffer, not that the client has read
    // them. The loop also ends if the query fails or five seconds pass.
    while (::ioctl(peer_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 &&
           std::chrono::steady_clock::now() < deadline)
        ::usleep(200);
}

// May return more than want, since each pass takes whatever has arrived, or less if the time runs
// out or the peer closes.
std::string PlainHost::read(std::size_t want, int ms) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < want) {
        // Only the time still left is waited for, so ms limits the whole read and not each piece.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readable(peer_, static_cast<int>(left.count()))) break;
        char buf[4096];
        ssize_t n = ::recv(peer_, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// True only for an orderly close by the client. A reset, or five seconds without data, gives
// false.
bool PlainHost::drainToClose() {
    char buf[65536];
    while (readable(peer_, 5000)) {
        ssize_t n = ::recv(peer_, buf, sizeof buf, 0);
        if (n == 0) return true;
        if (n < 0) return false;
    }
    return false;
}

void PlainHost::close() {
    ::close(peer_);
    // Keeps the destructor from closing a descriptor number that may since belong to something
    // else.
    peer_ = -1;
}

void PlainHost::reset() {
    // Lingering for zero seconds makes close() send a reset instead of an orderly end, so the
    // client sees the connection break.
    linger hard{1, 0};
    setsockopt(peer_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(peer_);
    peer_ = -1;
}

// Binding to port 0 makes the system assign a number. Nothing listens there, so a connect is
// refused as long as no one else takes the port.
std::uint16_t closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const std::uint16_t port = boundPort(fd);
    ::close(fd);
    return port;
}

// The condition is tested first, so one that already holds returns without pumping. The deadline
// is checked only between pumps and relies on the wait limit from SetUp to end an idle one.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        plat::messageLoop().pump(true);
    }
    return true;
}

std::string request(std::string_view code, std::string_view account) {
    // The record keeps its 191 characters, because each replace swaps equal lengths as long as the
    // text fits: a code of two characters fills positions 5 and 6, an account of eight 48 to 55.
    std::string r(191, '0');
    r.replace(0, 5, "CORVD");
    r.replace(5, code.size(), code);
    r.replace(48, account.size(), account);
    return r;
}

}  // namespace plover_test
