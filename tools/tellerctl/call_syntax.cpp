/*
 * Cuts a line into words and takes the first as the member and the rest, in order, as its
 * arguments.
 */
#include "call_syntax.h"

#include "platform/base/quoted_words.h"

namespace tellerctl {

plat::Result<std::vector<std::string>> SplitWords(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && plat::isWordBlank(line[i])) ++i;
    // Tested before quotes are read, so an unbalanced quote in a comment is no error.
    if (i < line.size() && line[i] == '#') return std::vector<std::string>{};
    return plat::splitQuotedWords(line);
}
plat::Result<CallText> ParseCall(std::string_view line) {
    auto words = SplitWords(line);
    if (!words) return words.error();
    CallText call;
    if (words.value().empty()) return call;
    call.member = std::move(words.value().front());
    call.args.assign(std::make_move_iterator(words.value().begin() + 1), std::make_move_iterator(words.value().end()));
    return call;
}

}  // namespace tellerctl
