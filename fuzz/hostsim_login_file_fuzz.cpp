// hostsim's login file and HOSTSIM_LOGIN (tools/hostsim/credentials.*), on
// any bytes.
//
// Checked:
// - a text that reads is USER:PASSWORD with at most one line end after it:
//   the user name and the password are exactly the text's, neither is
//   empty, the user name holds no ':', neither holds a line break; written
//   out again, with or without a line end, it reads back the same;
// - a client that types that user name and password at the session's
//   "login: " is logged in and its next line is a request; one that types
//   another password is not;
// - a text that does not read gets one of the fixed messages, which names
//   the source and says what the text lacks, and quotes nothing of it;
// - the same bytes in a file of mode 0600 read the same (under 4 KiB; a
//   larger file is refused), whatever HOSTSIM_LOGIN holds; in a file others
//   may read they are refused unread; as HOSTSIM_LOGIN (up to a NUL, as the
//   environment holds them) they read as the text does.
#include "fuzz_check.h"
#include "credentials.h"
#include "rules_parser.h"
#include "session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace hostsim;

constexpr std::string_view kSource = "login.txt";

// What the text lacks, by the message that said so.
void checkRefusal(const std::string& message, std::string_view text, std::string_view source) {
    const std::string where = std::string(source) + ": ";
    CHECK(message.starts_with(where), message);
    const std::string_view why = std::string_view(message).substr(where.size());
    std::string_view line = text;
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool oneLine = line.find_first_of("\r\n") == std::string_view::npos;
    if (why == "expected one line USER:PASSWORD") {
        CHECK(!oneLine, fuzzcheck::escaped(text));
    } else if (why == "expected USER:PASSWORD (no ':' found)") {
        CHECK(oneLine && line.find(':') == std::string_view::npos, fuzzcheck::escaped(text));
    } else if (why == "the user name is empty") {
        CHECK(oneLine && line.starts_with(':'), fuzzcheck::escaped(text));
    } else if (why == "the password is empty") {
        CHECK(oneLine && line.find(':') + 1 == line.size() && !line.starts_with(':'), fuzzcheck::escaped(text));
    } else {
        CHECK(false, message);
    }
}

// Same outcome: the same pair, or the same refusal (each naming its source).
void checkSame(const Result<Credentials>& a, std::string_view sourceA, const Result<std::optional<Credentials>>& b,
               std::string_view sourceB) {
    CHECK(a.ok() == b.ok(), b.ok() ? a.error().message : b.error().message);
    if (a.ok()) {
        CHECK(b.value().has_value());
        CHECK(b.value()->user == a.value().user && b.value()->password == a.value().password);
    } else {
        CHECK(a.error().message.substr(sourceA.size()) == b.error().message.substr(sourceB.size()), b.error().message);
    }
}

const RuleSet& rules() {
    static const RuleSet set = BuiltInRules();
    return set;
}

// The bytes a Telnet client sends for a typed line.
std::string typed(std::string_view line) {
    std::string out;
    for (char c : line) {
        out += c;
        if (static_cast<unsigned char>(c) == 0xff) out += c;
    }
    return out + "\r\n";
}

// Whether the session takes requests after the pair was typed at its login.
bool logsIn(const Credentials& file, std::string_view user, std::string_view password) {
    Session session({true, true, file, 8192}, rules(), Responder(rules(), Faults{}, [] { return std::string("101010"); }, 1));
    (void)session.start();
    (void)session.receive(typed(user));
    (void)session.receive(typed(password));
    return session.receive("CORVD0001\r\n").requests.size() == 1;
}

std::string scratchFile(std::string_view bytes, mode_t mode) {
    const std::string path = fuzzcheck::scratchDirectory() + "/login";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    CHECK(fd >= 0);
    CHECK(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    CHECK(fchmod(fd, mode) == 0);
    close(fd);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result<Credentials> parsed = ParseCredentials(text, kSource);
    if (parsed) {
        const Credentials& c = parsed.value();
        CHECK(!c.user.empty() && !c.password.empty());
        CHECK(c.user.find(':') == std::string::npos, fuzzcheck::escaped(c.user));
        CHECK((c.user + c.password).find_first_of("\r\n") == std::string::npos, fuzzcheck::escaped(text));
        const std::string pair = c.user + ":" + c.password;
        CHECK(text == pair || text == pair + "\n" || text == pair + "\r\n" || text == pair + "\r", fuzzcheck::escaped(text));
        for (const std::string& again : {pair, pair + "\n"}) {
            const Result<Credentials> back = ParseCredentials(again, kSource);
            CHECK(back && back.value().user == c.user && back.value().password == c.password, fuzzcheck::escaped(again));
        }
        CHECK(logsIn(c, c.user, c.password), fuzzcheck::escaped(text));
        CHECK(!logsIn(c, c.user, c.password + "x"), fuzzcheck::escaped(text));
    } else {
        checkRefusal(parsed.error().message, text, kSource);
    }

    const std::string path = scratchFile(text, 0600);
    const Result<std::optional<Credentials>> fromFile = LoadCredentials(path, "someone:else");
    if (size < 4096) {
        checkSame(parsed, kSource, fromFile, path);
    } else {
        CHECK(!fromFile && fromFile.error().message == path + ": not a regular file under 4 KiB", fromFile.error().message);
    }
    scratchFile(text, 0640);
    const Result<std::optional<Credentials>> shared = LoadCredentials(path, nullptr);
    CHECK(!shared && shared.error().message == path + ": group or others may read it (mode 0640); chmod 600 it",
          shared.ok() ? "read" : shared.error().message);

    const std::string environment(text.substr(0, text.find('\0')));
    checkSame(ParseCredentials(environment, kLoginVariable), kLoginVariable,
              LoadCredentials(std::nullopt, environment.c_str()), kLoginVariable);
    const Result<std::optional<Credentials>> none = LoadCredentials(std::nullopt, nullptr);
    CHECK(none && !none.value());
    return 0;
}
