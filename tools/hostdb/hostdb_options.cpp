/*
 * Turns the command line into an Options value or a usage error. One pass over the arguments sets
 * the options and gathers the other words; the first word is then taken as the command, and the
 * rest must fit it in number. Options may stand before or after the command, so whether they suit
 * it is checked only after the pass.
 */
#include "hostdb_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace hostdb {

namespace {

plat::Error usage(const std::string& why) { return plat::Error::plain(why); }

// A host type or bank number: a whole number in the range of a long.
std::optional<std::int32_t> wholeNumber(const std::string& text) {
    // strtoll would itself accept a leading space or plus sign; a minus sign is let through.
    if (text.empty() || text.front() == ' ' || text.front() == '+') return std::nullopt;
    // strtoll leaves errno alone on success, so an old value would look like a range error.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

plat::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> words;
    bool hostGiven = false, bankGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "-h") {
            o.help = true;
            continue;
        }
        if (name.rfind("--", 0) != 0 || name == "--") {
            words.push_back(name);
            continue;
        }
        std::optional<std::string> value;
        // "--host=3" splits into "--host" and "3"; "--host=" gives an empty value, which
        // wholeNumber refuses.
        if (std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "--force" || name == "--version") {
            if (value) return usage(name + " takes no value");
            (name == "--help" ? o.help : name == "--force" ? o.force : o.version) = true;
            continue;
        }
        if (name != "--host" && name != "--bank") return usage("unknown option " + args[i]);
        if (!value) {
            if (i + 1 >= args.size()) return usage(name + " needs a number");
            // The next argument is taken whatever it looks like, so "--bank -1" works and "--host
            // --force" fails as a number.
            value = args[++i];
        }
        auto n = wholeNumber(*value);
        if (!n) return usage(name + " needs a whole number, got \"" + *value + "\"");
        (name == "--host" ? o.hostId : o.bankId) = *n;
        (name == "--host" ? hostGiven : bankGiven) = true;
    }
    // Help and version need no command, but a bad option anywhere has already ended in an error.
    if (o.help || o.version) return o;
    if (words.empty()) return usage("no command: give build or check");
    const std::string command = words.front();
    words.erase(words.begin());
    if (command == "build") {
        if (words.size() != 2) return usage("build needs SQLFILE and OUT.mdb");
        if (hostGiven || bankGiven) return usage((hostGiven ? "--host" : "--bank") + std::string(" is for check"));
        o.command = Command::Build;
    } else if (command == "check") {
        if (words.size() != 1) return usage("check needs one FILE");
        if (o.force) return usage("--force is for build");
        o.command = Command::Check;
    } else {
        return usage("unknown command " + command + ": give build or check");
    }
    o.files = std::move(words);
    return o;
}

}  // namespace hostdb
