// The native host's reply through the reply parser, and the request builder
// over a record of hostile contents. Input: the reply's 1,219 bytes (a short
// input is padded with the '0' of a cleared reply); what follows them, if
// anything, fills the transaction record's bytes and the host-code entry.
//
// Invariants: the kind is one of the table's; an accept's balance goes into
// the record only as "dddddddd.dd" from ten digits, and nothing else in the
// record changes; the line count is at most 54 and every line lies inside
// the reply; a line that reads gives back its own digits (code, date as
// MMDDYY with the year turning at 90, amount) and its sign; a text with
// nothing to show holds the end marker, so it is a valid message; the text
// shown for an invalid reply is at most 1,200 characters. The builder writes
// "CORVD" and the flags, leaves positions 156 to 190 at '0', and consumes the
// override kind.
#include "fuzz_check.h"

#include "host_message_display.h"
#include "host_reply_parser.h"
#include "host_request_builder.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace marten;

namespace {

void CheckReply(const CHostReply& reply) {
    const ReplyKind kind = KindOf(reply);
    CHECK(kind == KindOf(reply.GetData()[0]));

    TranRecord rec;
    constexpr std::size_t kRecordBytes = offsetof(TranRecord, dtDate);
    char before[kRecordBytes];
    std::memcpy(before, &rec, kRecordBytes);
    const bool taken = ParseAccept(reply, rec);
    if (taken) {
        const std::string balance(rec.szBalance, 11);
        for (std::size_t i = 0; i < 11; ++i) CHECK(i == 8 ? balance[i] == '.' : (balance[i] >= '0' && balance[i] <= '9'), balance);
        CHECK(std::memcmp(balance.data(), reply.GetData() + 1, 8) == 0 && std::memcmp(balance.data() + 9, reply.GetData() + 9, 2) == 0);
        CHECK(rec.szBalance[11] == '\0' && rec.chBalanceSign == reply.GetData()[11]);
        std::memcpy(before + offsetof(TranRecord, szBalance), rec.szBalance, sizeof rec.szBalance);
        before[offsetof(TranRecord, chBalanceSign)] = rec.chBalanceSign;
    }
    CHECK(std::memcmp(before, &rec, kRecordBytes) == 0, "ParseAccept wrote outside the balance");

    const int count = PassbookLineCount(reply);
    CHECK(count >= 0 && count <= kMaxPassbookLines);
    for (int i = 0; i < count; ++i) {
        const std::span<const char> text = PassbookLineText(reply, i);
        CHECK(text.size() == 22 && text.data() >= reply.GetData() + 21 &&
              text.data() + 22 <= reply.GetData() + CHostReply::kLength);
        const auto line = ReadPassbookLine(text);
        if (!line) continue;
        const plat::CivilDateTime when = line->dtDate.toCivil();
        CHECK(when.year >= 1990 && when.year <= 2089);
        CHECK(line->curAmount.units >= 0 && line->curAmount.units % 100 == 0);
        char again[23];
        std::snprintf(again, sizeof again, "%c%04d%02d%02d%02d%010lld%c", line->chKind, line->nCode, when.month,
                      when.day, when.year % 100, static_cast<long long>(line->curAmount.units / 100),
                      line->bNegative ? '-' : text[21]);
        CHECK(std::memcmp(again, text.data(), 22) == 0, fuzzcheck::escaped(std::string_view(text.data(), 22)));
    }
    CHECK(PassbookLineText(reply, kMaxPassbookLines).empty());

    const bool valid = IsValidMessageText(reply);
    if (!HasTextToShow(reply)) CHECK(valid, "nothing to show, yet no end marker");
    CHECK(ReplyText(reply).size() <= 1200);
}

void CheckBuilder(const std::uint8_t* data, std::size_t size) {
    TranRecord rec;
    const std::size_t recordBytes = offsetof(TranRecord, dtDate);
    std::memcpy(&rec, data, std::min(size, recordBytes));
    data += std::min(size, recordBytes);
    size -= std::min(size, recordBytes);
    CHostCodeEntry entry;
    const std::string rest(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = rest.size() / 2;
    entry.strHostCode = rest.substr(0, cut);
    entry.strTransferCode = rest.substr(cut);
    entry.nAcctOrHold = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    RequestInputs in{.rec = rec, .pCurrentEntry = &entry, .lResponseTime = static_cast<std::int32_t>(size) * 37,
                     .chOverrideKind = size > 1 ? static_cast<char>(data[1]) : 'T'};
    CHostRequest request;
    const auto description = BuildRequest(request, in);
    CHECK(description.has_value() && in.chOverrideKind == 'N');
    const char* d = request.GetData();
    CHECK(std::memcmp(d, "CORVD", 5) == 0 && std::memcmp(d + 18, "0001", 4) == 0);
    for (int i = 15; i < 18; ++i) CHECK(d[i] >= '0' && d[i] <= '9');
    for (int i = 156; i < CHostRequest::kLength; ++i) CHECK(d[i] == '0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CHostReply reply;
    const std::size_t replyBytes = std::min<std::size_t>(size, CHostReply::kLength);
    std::memcpy(reply.GetData(), data, replyBytes);
    CheckReply(reply);
    if (size > replyBytes) CheckBuilder(data + replyBytes, size - replyBytes);
    return 0;
}
