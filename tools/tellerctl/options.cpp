/*
 * Reads a command line into an Options value in one pass, stopping at the first argument it cannot
 * accept. Flags are set directly, options with a value are looked up in a table that says where
 * the value goes, and the rest is kept in order as calls. Values that need parsing have their own
 * branches after the table lookup. Options::desktopSettings later lays the desktop options that
 * were given over the environment's.
 */
#include "options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace tellerctl {

namespace {

plat::Error usage(const std::string& why) { return plat::Error::plain(why); }

// A whole number of seconds above 0, as alarm() takes it.
std::optional<int> wholeSeconds(const std::string& text) {
    // strtol would itself accept a sign or a leading space, so these are turned away first.
    if (text.empty() || text.front() == '-' || text.front() == '+' || text.front() == ' ') return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so an older error would look
    // like one of this call.
    errno = 0;
    char* end = nullptr;
    long seconds = std::strtol(text.c_str(), &end, 10);
    // "30s" stops at the 's' and is refused, as is 0. The INT_MAX limit keeps the cast below from
    // changing the number.
    if (errno != 0 || *end != '\0' || seconds <= 0 || seconds > INT_MAX) return std::nullopt;
    return static_cast<int>(seconds);
}

}  // namespace

plat::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // A null target marks a value that must be parsed, which the branches by name below do. A
    // non-null `given` records that the option appeared, so that an empty value can be told from
    // an absent option.
    struct TextOption {
        const char* name;
        std::string* target;
        const char* needs;
        bool* given;
    };
    const TextOption textOptions[] = {
        {"--progid", &o.progId, "a ProgID", nullptr},
        {"--script", &o.script, "a file", nullptr},
        {"--ui", &o.uiScript, "a file", &o.uiScriptGiven},
        {"--transcript", &o.transcript, "a file", &o.transcriptGiven},
        {"--snapshot", &o.snapshotDir, "a directory", &o.snapshotDirGiven},
        {"--authority", nullptr, "a number", nullptr},
        {"--verify", nullptr, "ID:PASSWORD:LEVEL", nullptr},
        {"--verify-file", &o.verifyFile, "a file", nullptr},
        {"--timeout", nullptr, "a whole number of seconds above 0", nullptr},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) != 0) {
            if (name == "-h") {
                o.help = true;
                continue;
            }
            o.calls.push_back(name);
            continue;
        }
        // The split is at the first '=', so a value may hold more of them: --script=a=b gives the
        // name --script and the value a=b.
        if (std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "--list" || name == "--version" || name == "--verbose") {
            if (value) return usage(name + " takes no value");
            (name == "--help" ? o.help : name == "--list" ? o.list : name == "--version" ? o.version : o.verbose) = true;
            continue;
        }
        const TextOption* option = nullptr;
        for (const TextOption& t : textOptions)
            if (name == t.name) option = &t;
        if (!option) return usage("unknown option " + name);   // not its value: it may be a password
        // Without '=' the next argument is the value; ++i steps over it, so the loop does not read
        // it again as an option or a call.
        if (!value) {
            if (i + 1 >= args.size()) return usage(name + " needs " + option->needs);
            value = args[++i];
        }
        if (option->target) {
            *option->target = *value;
            if (option->given) *option->given = true;
        } else if (name == "--authority") {
            // Read as a leading decimal integer, as the teller application reads it.
            o.authority = static_cast<std::int32_t>(std::strtol(value->c_str(), nullptr, 10));
            o.authorityGiven = true;
        } else if (name == "--verify") {
            // The value holds a password: no message repeats it.
            auto entry = ParseVerifyEntry(*value);
            if (!entry) return usage("--verify: " + entry.error().message);
            if (auto added = o.verify.add(std::move(entry).value()); !added)
                return usage("--verify: " + added.error().message);
        } else {
            // Only --timeout gets here, being the last name with a null target. Another parsed
            // option needs its own branch before this one.
            auto seconds = wholeSeconds(*value);
            if (!seconds) return usage("--timeout needs a whole number of seconds above 0, got \"" + *value + "\"");
            o.timeoutSeconds = *seconds;
        }
    }
    // Checked after the loop, so the order of the options on the command line makes no difference.
    if (o.authorityGiven && (!o.verify.empty() || !o.verifyFile.empty()))
        return usage("--authority answers for every teller when there is no --verify table; give one or the other");
    return o;
}

plat::DesktopSettings Options::desktopSettings(plat::DesktopSettings environment) const {
    // The flag decides, not the text: an empty value that was given must still replace the
    // environment's.
    if (uiScriptGiven) environment.uiScript = uiScript;
    if (transcriptGiven) environment.transcript = transcript;
    if (snapshotDirGiven) environment.snapshotDir = snapshotDir;
    return environment;
}

}  // namespace tellerctl
