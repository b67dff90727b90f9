// marten_reference: prints the reference of "Marten.HostTarget"
// (docs/reference/marten.md) from Marten's contract, so that the page and
// the dispatch table cannot tell two stories.
//
// usage: marten_reference [FILE]   (no FILE: standard output)
//
// Everything a member says comes from interfaces/marten_members.h; this
// program adds only the page's prose and what each automation type carries.
// It fails (status 1) when the contract uses a type it cannot explain, so the
// page never shows a type without its meaning.
#include "interfaces/marten_members.h"

#include "platform/automation/variant.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using plat::VarType;

struct TypeMeaning {
    VarType type;
    std::string_view meaning;
};

// In the order the page lists them.
constexpr TypeMeaning kTypeMeanings[] = {
    {VarType::Short, "a 2-byte signed integer"},
    {VarType::Long, "a 4-byte signed integer"},
    {VarType::Bool, "a BOOL: 0 is FALSE, any other value TRUE; TRUE as an answer is -1 unless a member says it "
                    "widens a flag"},
    {VarType::Currency, "a currency amount: a signed 64-bit count of 1/10,000 units"},
    {VarType::Date, "an automation date: days since 30 December 1899, the time of day as the fraction"},
    {VarType::String, "a string passed by value; a parameter is read as single-byte (Windows-1252) text"},
    {VarType::StringRef, "a string passed by reference; the member reads the string it points at"},
    {VarType::LongRef, "a long by reference, or the raw address of a routine or object of the caller's"},
    {VarType::Any, "a VARIANT; GetLastMessage's holds a string"},
};

std::string_view meaningOf(VarType t) {
    for (const TypeMeaning& m : kTypeMeanings)
        if (m.type == t) return m.meaning;
    return {};
}

// A table cell: '|' would end the cell.
std::string cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string code(std::string_view text) { return "`" + std::string(text) + "`"; }

std::string typeName(VarType t) { return code(plat::varTypeName(t)); }

std::string parameters(const marten_contract::Member& m) {
    if (m.params.empty()) return "—";
    std::string out;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        if (i > 0) out += ", ";
        out += code(std::string(plat::varTypeName(m.params[i])) + " " + std::string(m.paramNames[i]));
    }
    return out;
}

std::string result(const marten_contract::Member& m) {
    return m.result == VarType::Void ? "—" : typeName(m.result);
}

std::string kind(const marten_contract::Member& m) {
    return m.kind == plat::MemberKind::Property ? "property" : "method";
}

std::string codes(const marten_contract::Member& m) {
    if (m.answers.empty()) return "—";
    std::string out;
    for (std::size_t i = 0; i < m.answers.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(m.answers[i].value);
    }
    return out;
}

bool everyTypeExplained() {
    bool ok = true;
    auto check = [&](const marten_contract::Member& m, VarType t) {
        if (t == VarType::Void || !meaningOf(t).empty()) return;
        std::cerr << "marten_reference: " << m.name << " uses the type " << plat::varTypeName(t)
                  << ", which the reference does not explain\n";
        ok = false;
    };
    for (const marten_contract::Member& m : marten_contract::kMembers) {
        for (VarType t : m.params) check(m, t);
        check(m, m.result);
    }
    return ok;
}

void printReference(std::ostream& out) {
    namespace mc = marten_contract;
    out << "# Marten.HostTarget: the automation members\n\n"
           "<!-- Printed by marten_reference from interfaces/include/interfaces/marten_members.h; do not edit.\n"
           "     After a change to the contract: cmake --build build --target marten-reference -->\n\n"
           "The teller application creates \"Marten.HostTarget\" and hands it a transaction field by field through\n"
           "these members, then asks it to post the transaction, inquire, sign a teller on or off, update a\n"
           "passbook or open and close the host session. The table below is Marten's contract\n"
           "(`interfaces/marten_members.h`); Marten's dispatch table is built from it, so the two cannot differ.\n\n"
           "## DISPIDs\n\n"
           "A member's DISPID is its position in the table, counted from 1. The teller application was compiled\n"
           "against these numbers and calls by them alone, never by name: a member is only ever appended, and no\n"
           "two members trade places. The two properties come first; a property is read (property get) and\n"
           "written (property put, one value of the property's type); every other member is a method.\n\n"
           "## Types\n\n"
           "| Type | What crosses |\n"
           "|---|---|\n";
    for (const TypeMeaning& t : kTypeMeanings) out << "| " << typeName(t.type) << " | " << cell(t.meaning) << " |\n";
    out << "\nA member with no result answers nothing (\"—\").\n\n"
           "## Status codes\n\n"
           "The actions answer the host's status as a `long`:\n\n"
           "| Code | Meaning |\n"
           "|---|---|\n";
    for (const mc::Answer& a : mc::kStatusCodes) out << "| " << a.value << " | " << cell(a.meaning) << " |\n";
    out << "\n" << mc::kOtherStatus << "\n\n"
           "## Members\n\n"
           "| DISPID | Member | Kind | Parameters | Result | What it does | Status codes |\n"
           "|---|---|---|---|---|---|---|\n";
    for (const mc::Member& m : mc::kMembers)
        out << "| " << m.dispId << " | " << code(m.name) << " | " << kind(m) << " | " << parameters(m) << " | "
            << result(m) << " | " << cell(m.description) << " | " << codes(m) << " |\n";
    out << "\n## Status codes by member\n";
    for (const mc::Member& m : mc::kMembers) {
        if (m.answers.empty()) continue;
        out << "\n### " << m.dispId << " " << code(m.name) << "\n\n"
            << "| Code | Meaning |\n"
               "|---|---|\n";
        for (const mc::Answer& a : m.answers) out << "| " << a.value << " | " << cell(a.meaning) << " |\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: marten_reference [FILE]\n";
        return 2;
    }
    if (!everyTypeExplained()) return 1;
    std::ostringstream text;
    printReference(text);
    if (argc == 1) {
        std::cout << text.str();
        return std::cout ? 0 : 1;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text.str();
    file.close();
    if (!file) {
        std::cerr << "marten_reference: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
