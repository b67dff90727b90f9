// The passbook stand-in's reading of its page file, on any bytes: the file
// may have been edited or replaced by anyone who can write the directory.
//
// Checked:
// - the last page number is 0 or a page header's number, below a billion;
// - a page rendered with the next number (which turns over to 1 after
//   999,999,999) and appended is the file's last page.
#include "fuzz_check.h"
#include "passbook_page.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int last = siskin::LastPageNumber(text);
    CHECK(last >= 0 && last < 1000000000, fuzzcheck::escaped(text));
    CHECK(last == 0 || text.find("Passbook page " + std::to_string(last)) != std::string_view::npos,
          fuzzcheck::escaped(text));
    // A file cut in the middle of a line still gets its next page on a line of its own.
    std::string pages(text);
    if (!pages.empty() && pages.back() != '\n') pages += '\n';
    const int next = siskin::NextPageNumber(text);
    CHECK(next == (last == 999999999 ? 1 : last + 1), fuzzcheck::escaped(text));
    pages += siskin::RenderPage(next, {});
    CHECK(siskin::LastPageNumber(pages) == next, fuzzcheck::escaped(text));
    return 0;
}
