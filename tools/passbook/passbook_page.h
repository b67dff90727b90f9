// The readable passbook page: the lines handed over since the last
// FinishPrint, with the balance brought forward and the balance after each
// line, under a numbered header.
#pragma once

#include "passbook_line.h"

#include <span>
#include <string>
#include <string_view>

namespace siskin {

// The page's text, ended by a blank line so that pages appended to one file
// stand apart.
std::string RenderPage(int number, std::span<const PassbookLine> lines);

// The number of the last page in a page file's text; 0 when it holds none.
// Numbers run from 1 to 999,999,999.
int LastPageNumber(std::string_view pages);

// The number of the page to append: one past the last, and 1 again after
// 999,999,999, as a printer's page counter turns over.
int NextPageNumber(std::string_view pages);

// An amount as a passbook shows it: two decimals, or four when the value has
// parts of a cent.
std::string MoneyText(plat::Currency amount);

}  // namespace siskin
