/*
 * Supplies the routines a server calls back into, and the menu objects they hand out.
 * CallbackRoutine maps an index to a routine; each routine writes a JSON line through emit, and
 * the print and on-line routines then tell the screen, if one is set. The setters change state
 * shared by the whole process, which the routines read at the moment of the call. MainMenu is
 * built on first use, and both MenuObject and MenuMap lead back to that one menu.
 */
#include "teller_callbacks.h"

#include "json_writer.h"
#include "verify_table.h"

#include "platform/ui/menu.h"
#include "platform/ui/menu_map.h"
#include "platform/ui/menu_object.h"

#include <array>
#include <cstdio>
#include <string>

namespace tellerctl {

namespace {

std::FILE* output = nullptr;
std::int32_t authority = 1;
const VerifyTable* tellers = nullptr;
TellerScreen* screen = nullptr;
// The menu object first, then room a server may write into.
struct MenuBlock {
    // Must stay the first member: MenuObject passes the block's address as the address of this
    // object.
    plat::MenuObject object;
    std::array<std::int32_t, 256> spare{};
};
MenuBlock menuBlock;

void emit(const JsonObject& line) {
    std::FILE* out = output ? output : stdout;
    std::fprintf(out, "%s\n", line.str().c_str());
    // Flushed line by line, so a reader on a pipe sees each callback as it happens.
    std::fflush(out);
}

extern "C" void printLine(const char* text, std::int32_t n) {
    // A null text counts as empty, both here and for the screen.
    emit(JsonObject().text("callback", "print").raw("text", JsonBytes(text ? text : "")).number("arg", n));
    if (screen) screen->printed(text ? text : "");
}

// The password is checked, never shown.
extern "C" std::int32_t verifyOverride(const char* tellerId, const char* password) {
    const char* id = tellerId ? tellerId : "";
    // With a table that has entries, the table alone decides; with none set, or an empty one,
    // every ID and password gets `authority`. Null arguments are looked up as empty strings.
    std::int32_t level = tellers && !tellers->empty() ? tellers->answer(id, password ? password : "") : authority;
    emit(JsonObject().text("callback", "verify").raw("teller", JsonBytes(id)).number("result", level));
    return level;
}

extern "C" void onLineState(std::int32_t online) {
    emit(JsonObject().text("callback", "online").raw("online", online ? "true" : "false"));
    if (screen) screen->onLineChanged(online != 0);
}

extern "C" void* menuHandle() {
    emit(JsonObject().text("callback", "menu-handle"));
    return MainMenu().handle();
}

extern "C" void* hostMenu() {
    emit(JsonObject().text("callback", "host-menu"));
    return MenuMap().address();
}

extern "C" void reserved() {
    emit(JsonObject().text("callback", "reserved"));
}

}  // namespace

void SetTellerScreen(TellerScreen* s) { screen = s; }
void SetCallbackOutput(std::FILE* out) { output = out; }
void SetVerifierAuthority(std::int32_t level) { authority = level; }
// Keeps only the address, so entries added to the table later count too.
void SetVerifierTable(const VerifyTable& table) { tellers = &table; }

void* CallbackRoutine(int index) {
    switch (index) {
    case 0: return reinterpret_cast<void*>(&printLine);
    case 1: return reinterpret_cast<void*>(&verifyOverride);
    case 2: return reinterpret_cast<void*>(&onLineState);
    case 3: return reinterpret_cast<void*>(&menuHandle);
    case 6: return reinterpret_cast<void*>(&hostMenu);
    // Indexes 4 and 5 and any number outside the list end here, so the result is never null.
    default: return reinterpret_cast<void*>(&reserved);
    }
}

std::int32_t* MenuObject() {
    // Stored again on each call, so the handle is right even if the block was written to in
    // between.
    menuBlock.object.menu = MainMenu().handle();
    return reinterpret_cast<std::int32_t*>(&menuBlock);
}

plat::Menu& MainMenu() {
    // Lives to the end of the process: the server may keep the handle.
    static plat::Menu* const menu = [] {
        // The order of the appendPopup calls is the order of the bar, and MenuMap relies on it:
        // "&File" is at position 0 and "&Host" at position 5. A popup added or moved here shifts
        // the identifiers and may need a new kMenuCount.
        auto* bar = new plat::Menu;
        bar->appendPopup("&File").appendCommand(kExitCommand, "E&xit");
        plat::Menu& edit = bar->appendPopup("&Edit");
        edit.appendCommand(kCopyCommand, "&Copy");
        edit.appendCommand(kPasteCommand, "&Paste");
        bar->appendPopup("&Transactions").appendCommand(kVoidCommand, "&Void");
        bar->appendPopup("&Inquiries").appendCommand(kLoansCommand, "&Loans");
        plat::Menu& reports = bar->appendPopup("&Reports");
        reports.appendCommand(kJournalCommand, "&Journal");
        reports.appendCommand(kTotalsCommand, "&Totals");
        plat::Menu& host = bar->appendPopup("&Host");
        host.appendCommand(kOnLineCommand, "Activate &On-Line");
        host.appendCommand(kLoggingCommand, "&Logging");
        return bar;
    }();
    return *menu;
}

plat::MenuMap& MenuMap() {
    static plat::MenuMap* const map = [] {
        auto* menus = new plat::MenuMap;
        // Identifiers count from 1 and positions from 0, so identifier 6 takes subMenu(5),
        // "&Host". kMenuCount must not exceed the popups on the bar, since each result is
        // dereferenced.
        for (int id = 1; id <= kMenuCount; ++id)
            menus->set(static_cast<std::uint16_t>(id), *MainMenu().subMenu(id - 1));
        return menus;
    }();
    return *map;
}

}  // namespace tellerctl
