/*
 * Reads the argument list once from left to right into an Options value and returns an error at
 * the first argument that does not fit. Words that are not options are gathered and counted after
 * the loop, so the mailbox may stand anywhere on the line. Checks that concern more than one
 * argument also wait until then, and help or version skips them.
 */
#include "supervisor_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace supervisor {

namespace {

plat::Error usage(const std::string& why) { return plat::Error::plain(why); }

// Digits only, from 0 to `most`.
std::optional<int> wholeNumber(const std::string& text, long most) {
    // strtol alone would take leading spaces and a sign, so anything but digits is turned away
    // first. errno is cleared because strtol sets it on overflow but never resets it. With most =
    // 9999, "0042" gives 42 and "10000" gives none.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || n > most) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

plat::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> words;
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
        // Only the first '=' splits, so --name=a=b has the value a=b, and --answer= has an empty
        // value, which still counts as one.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "--version" || name == "--once") {
            if (value) return usage(name + " takes no value");
            (name == "--help" ? o.help : name == "--version" ? o.version : o.once) = true;
            continue;
        }
        if (name != "--script" && name != "--answer" && name != "--pictures" && name != "--timeout" &&
            name != "--name" && name != "--number")
            return usage("unknown option " + args[i]);
        if (!value) {
            if (i + 1 >= args.size()) return usage(name + " needs a value");
            // The next argument is taken whatever it looks like: --answer --once makes "--once"
            // the answer.
            value = args[++i];
        }
        if (name == "--script") {
            o.script = *value;
        } else if (name == "--answer") {
            o.answer = *value;
        } else if (name == "--pictures") {
            if (value->empty()) return usage("--pictures needs a directory");
            o.pictures = *value;
        } else if (name == "--timeout") {
            o.timeoutMs = wholeNumber(*value, INT_MAX);
            if (!o.timeoutMs) return usage("--timeout needs milliseconds, got \"" + *value + "\"");
        } else if (name == "--number") {
            o.defaults.number = wholeNumber(*value, 9999);
            if (!o.defaults.number) return usage("--number needs a teller number from 0 to 9999, got \"" + *value + "\"");
        } else {
            if (value->find('\0') != std::string::npos || value->empty()) return usage("--name needs a name");
            o.defaults.name = *value;
        }
    }
    // Help and version need no mailbox, but a bad option anywhere on the line has been refused
    // before this.
    if (o.help || o.version) return o;
    if (words.empty()) return usage("no MAILBOX directory given");
    if (words.size() > 1) return usage("one MAILBOX directory only, got also \"" + words[1] + "\"");
    if (o.script && o.answer) return usage("--script and --answer cannot go together");
    o.mailbox = words.front();
    if (o.pictures.empty()) o.pictures = o.mailbox;
    return o;
}

}  // namespace supervisor
