/*
 * Turns the argument list into an Options value or into one message that names the offending
 * option. ParseOptions() splits each argument into name and value, looks the name up in
 * OptionTable() and lets the entry's setter check and store the value. A setter reports failure by
 * returning a text, and an empty string means success. Conflicts between options are judged only
 * after the last argument, so their order does not matter. To add an option, give it a table
 * entry, a field in Options and a line in HelpText().
 */
#include "options.h"

#include "reply_page.h"
#include "rule_values.h"

#include <functional>
#include <map>

namespace hostsim {
namespace {

using Setter = std::function<std::string(Options&, const std::string&)>;

// takesValue decides how ParseOptions() reads the argument; the setter of an option without a
// value is called with an empty string and ignores it.
struct OptionEntry {
    bool takesValue;
    Setter set;
};

// Puts the option's name before a setter's message and keeps an empty string empty, since empty
// means success to the caller.
std::string Wrap(const std::string& option, const std::string& error) {
    return error.empty() ? std::string() : option + ": " + error;
}

// Built once, on the first call, and shared by later lookups. A repeated option simply runs its
// setter again, so the last value given wins.
const std::map<std::string, OptionEntry>& OptionTable() {
    static const std::map<std::string, OptionEntry> table{
        {"--listen", {true, [](Options& o, const std::string& v) { o.listen = v; o.listenGiven = true; return std::string(); }}},
        {"--stdio", {false, [](Options& o, const std::string&) { o.stdio = true; return std::string(); }}},
        {"--once", {false, [](Options& o, const std::string&) { o.once = true; return std::string(); }}},
        {"--no-login", {false, [](Options& o, const std::string&) { o.noLogin = true; return std::string(); }}},
        {"--quiet", {false, [](Options& o, const std::string&) { o.quiet = true; return std::string(); }}},
        {"--help", {false, [](Options& o, const std::string&) { o.help = true; return std::string(); }}},
        {"--version", {false, [](Options& o, const std::string&) { o.version = true; return std::string(); }}},
        {"--check", {false, [](Options& o, const std::string&) { o.check = true; return std::string(); }}},
        {"--rules", {true, [](Options& o, const std::string& v) { o.rulesFile = v; return std::string(); }}},
        {"--request-log", {true, [](Options& o, const std::string& v) { o.requestLog = v; return std::string(); }}},
        {"--login-file", {true, [](Options& o, const std::string& v) { o.loginFile = v; return std::string(); }}},
        {"--log", {true, [](Options& o, const std::string& v) { o.logFile = v; return std::string(); }}},
        {"--time", {true, [](Options& o, const std::string& v) {
             // Each branch undoes the other, which keeps `time` and `clockTime` from both being
             // set: "--time clock --time 120000" ends with the fixed time, the reverse order with
             // the clock.
             if (v == "clock") { o.clockTime = true; o.time.reset(); return std::string(); }
             auto t = ParseHostTime(v);
             // "clock" is accepted above and unknown to ParseHostTime(), so the message has to add
             // it.
             if (!t) return t.error().message + " or clock";
             o.time = t.value();
             o.clockTime = false;
             return std::string();
         }}},
        {"--delay", {true, [](Options& o, const std::string& v) {
             auto d = ParseDuration(v);
             if (!d) return d.error().message;
             o.globals.delay = d.value();
             return std::string();
         }}},
        {"--pause", {true, [](Options& o, const std::string& v) {
             auto d = ParseDuration(v);
             if (!d) return d.error().message;
             o.globals.pause = d.value();
             return std::string();
         }}},
        {"--split", {true, [](Options& o, const std::string& v) {
             // The upper bound is the full record of 1,219 bytes; a segment of that size already
             // holds a whole reply. Zero is kept out, as segments of no bytes would never finish
             // one.
             auto n = ParseCount(v, 1, kReplyLength);
             if (!n) return n.error().message;
             o.globals.split = n.value();
             return std::string();
         }}},
        {"--seed", {true, [](Options& o, const std::string& v) {
             // The upper bound is the largest 32-bit value, so the cast below loses nothing.
             auto n = ParseCount(v, 0, 0xFFFFFFFFu);
             if (!n) return n.error().message;
             o.seed = static_cast<std::uint32_t>(n.value());
             return std::string();
         }}},
        {"--max-sessions", {true, [](Options& o, const std::string& v) {
             // The range 1-256 is also written out in HelpText(); change both together.
             auto n = ParseCount(v, 1, 256);
             if (!n) return n.error().message;
             o.maxSessions = n.value();
             return std::string();
         }}},
    };
    return table;
}

}  // namespace

// Stops at the first error. The whole list is parsed even when --help or --version is in it, so
// "--help --bogus" is an error and prints no help.
Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        if (name == "-h") name = "--help";
        // Tested after the split, so "--login=USER:PASSWORD" is caught too, and before the lookup,
        // whose error would repeat the argument with the password in it.
        if (name == "--login")
            return Error{"--login: a password on the command line can be read by every user of the machine; "
                         "use --login-file FILE or HOSTSIM_LOGIN=USER:PASSWORD"};
        auto entry = OptionTable().find(name);
        if (entry == OptionTable().end()) return Error{"unknown option \"" + args[i] + "\" (see --help)"};
        // An inline value counts as given even when empty: "--rules=" does not take the next
        // argument. Otherwise the next argument is taken as it stands, even if it begins with
        // "--", and ++i keeps it from being read as an option.
        if (entry->second.takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return Error{name + ": the value is missing"};
            value = args[++i];
        } else if (!entry->second.takesValue && inlineValue) {
            return Error{name + ": takes no value"};
        }
        // The setter has to run for flags as well, since it is what stores them.
        if (std::string e = Wrap(name, entry->second.set(o, value)); !e.empty()) return Error{e};
    }
    // Needs listenGiven because `listen` has a default, so its value cannot tell whether the user
    // asked for an address.
    if (o.stdio && o.listenGiven) return Error{"--stdio and --listen: choose one"};
    if (o.stdio && o.loginFile) return Error{"--login-file: there is no login over --stdio (the telnetd's login(1) does it)"};
    if (o.noLogin && o.loginFile) return Error{"--no-login and --login-file: choose one"};
    // Only a pause without a split is refused; --split alone is accepted.
    if (o.globals.pause && !o.globals.split) return Error{"--pause: there are no segments to pause between; add --split"};
    return o;
}

// Defaults and limits appear here as plain text, for example port 2323, 8 sessions and three login
// tries. They do not follow the code, so a change to Options, the table or LoginDialog::kAttempts
// must be repeated here.
std::string HelpText() {
    return R"(hostsim: a simulated bank host on a Telnet line, with faults on demand.

Usage: hostsim [options]            listen for Telnet connections
       hostsim --stdio [options]    serve one session on standard input/output
       hostsim --check --rules FILE read the rules file, report, exit

Connections
  --listen HOST:PORT   where to listen (default 127.0.0.1:2323). Loopback only:
                       127.0.0.0/8, localhost or [::1]. Port 0 picks a free port.
                       The first line on standard output is "listening on HOST:PORT".
  --once               serve one connection, then exit.
  --max-sessions N     sessions served at the same time (default 8, 1-256);
                       a connection beyond them is told so and closed.
  --stdio              no socket: standard input and output are the session, for
                       running behind a real telnetd as a login shell. No Telnet
                       negotiation and no login of its own; terminal echo is
                       switched off when standard input is a terminal.

Login (Telnet only)
  By default a banner and "login: " are shown and any user name is taken without
  a password.
  --login-file FILE    check a user name and password: FILE holds one line
                       USER:PASSWORD and must not be readable by group or others.
                       The environment variable HOSTSIM_LOGIN=USER:PASSWORD does
                       the same. Three wrong tries close the connection.
  --no-login           no login dialogue: requests straight away.

Replies
  --rules FILE         the rules that choose and shape the replies (format in
                       docs/tools/hostsim.md). Without it every request gets an
                       accept, kind A, with the text "  Accepted ".
  --time HHMMSS|clock  the host time in every reply: fixed, or the clock (default:
                       what the rules file says, else the clock).
  --seed N             seed of the random bytes of "garbage" rules (default: random,
                       written to the diagnostic log so that a run can be repeated).

Faults for every reply whose rule sets none of its own
  --delay DURATION     wait before replying (250ms, 2s, 1.5s).
  --split BYTES        send the reply in segments of BYTES bytes ...
  --pause DURATION     ... with this pause between them (default 20ms).

Checking
  --check              read the rules file (and --time), print how many rules it
                       holds and its default rule, and exit.

Logs
  --request-log FILE   append every request line to FILE, as received, one a line.
  --log FILE           diagnostic log (default standard error; with --stdio none,
                       since standard error is the client's terminal there).
  --quiet              no diagnostic log, errors only.
  --help, -h           this text.
  --version            print the product's version.

Options take their value as the next argument or after '=' (--listen=127.0.0.1:0).

Signals: SIGTERM, SIGINT and SIGHUP end hostsim cleanly (SIGHUP is what a
telnetd sends when the line hangs up, under --stdio).

Exit status: 0 done (also after SIGTERM, SIGINT or SIGHUP), 1 a failure while
running, 2 a bad command line, rules file or login file.
)";
}

}  // namespace hostsim
