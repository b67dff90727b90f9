// What every fuzz target shares: the check that stops the run when an
// invariant breaks, and a scratch directory the target owns.
//
// A broken invariant must end the run with a crash so that libFuzzer saves
// the input as a reproducer; the message says which invariant it was.
// Targets keep no state between inputs except what they build once and never
// change (a fixed rule set, the scratch directory).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* what, const char* file, int line, std::string_view detail) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    __builtin_trap();
}

// Bytes as a C string literal would write them, for failure messages.
inline std::string escaped(std::string_view bytes) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u >= 0x7f) out += {'\\', 'x', hex[u >> 4], hex[u & 15]};
        else out += c;
    }
    return out + "\"";
}

// A directory of the target's own, made on first use and removed when the
// process exits normally (a crashing run leaves it for the post-mortem). In
// memory (/dev/shm) where there is one: profile writes sync the file, and a
// disk would make that the cost of every input.
inline const std::string& scratchDirectory() {
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "corvid-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static const std::string owned = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(owned, ignored);
        });
        return pattern;
    }();
    return path;
}

}  // namespace fuzzcheck

// CHECK(condition) or CHECK(condition, detail): traps with the condition's text.
#define FUZZ_CHECK_2(cond, detail) \
    do { \
        if (!(cond)) ::fuzzcheck::fail(#cond, __FILE__, __LINE__, (detail)); \
    } while (false)
#define FUZZ_CHECK_1(cond) FUZZ_CHECK_2(cond, std::string_view())
#define FUZZ_CHECK_PICK(_1, _2, name, ...) name
#define CHECK(...) FUZZ_CHECK_PICK(__VA_ARGS__, FUZZ_CHECK_2, FUZZ_CHECK_1, unused)(__VA_ARGS__)
