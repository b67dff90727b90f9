// The contract between the teller application and Marten: the 104 members of
// "Marten.HostTarget" with their DISPIDs, names, kinds, parameter names and
// types, result types, what each does in one line and the status codes it can
// answer.
//
// The teller application was compiled against these DISPIDs and calls only by
// them, so a member is only ever appended: the DISPID is the position,
// counted from 1, and no two members trade places. Marten's dispatch table is
// built from this table and checked against it when Marten compiles;
// docs/reference/marten.md is printed from it. The two properties come first.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace marten_contract {

// A value a member answers, and what it means from that member.
struct Answer {
    // The code exactly as it reaches the caller. It need not be one of the kStatus constants:
    // ShowHostMsg lists plain 1 and 2, where 1 has nothing to do with kStatusNoCode.
    std::int32_t value;
    // A view of a string literal, which lives as long as the program, so an Answer can be copied
    // freely and owns nothing.
    std::string_view meaning;
};

// One row of kMembers, filled by position rather than by field name, so a field added or moved
// here must be added or moved in each row too. The spans and views own nothing. They must point at
// objects with static storage, such as the arrays in params and answers, or the table could not be
// constexpr.
struct Member {
    // Repeats what the row's position already says: row i holds i + 1. Keeping both lets
    // wellFormed catch a row that was left out or put in the wrong place.
    plat::DispId dispId;
    // The name the member is bound under: contract_table.h hands it to plat::method or
    // plat::property when it builds the dispatch table.
    std::string_view name;
    // KindOf in contract_table.h looks for this field by its name. If it were renamed, KindOf
    // would take each member for a method, and PropertyEntry would no longer compile for the two
    // properties.
    plat::MemberKind kind;   // a property is read and written; its put takes one value of its result type
    // The types in call order. KeepsTo compares them one by one with those of the C++ member
    // function, so a changed type here stops the build until the function changes too. Empty for a
    // property, even though its put takes a value.
    std::span<const plat::VarType> params;
    // Runs parallel to params, entry i naming parameter i. Entry::Binding copies these into the
    // method's binding; a property's binding takes only the name.
    std::span<const std::string_view> paramNames;
    // What a method returns, Void for nothing. For a property it is the type that Get returns and
    // also the one that Put takes.
    plat::VarType result;
    // Must not be empty, or wellFormed fails the build. It carries details the types cannot show,
    // such as how many characters of a text are kept.
    std::string_view description;
    std::span<const Answer> answers;   // the status codes of an action; none for the other members
};

// The host status codes the actions answer, once for all of them; a member
// lists those it can give with what they mean there.
inline constexpr std::int32_t kStatusOk = 0;
// The one positive code among these constants, so a caller that tests only for negative values
// does not notice it. Its meaning depends on the member: from Post nothing was sent or the reply
// was invalid, from TellerSignOn the host refused.
inline constexpr std::int32_t kStatusNoCode = 1;
inline constexpr std::int32_t kStatusOffLine = -2;
// None of the lists in answers carries this code, because an open turns a refused login into
// kStatusOffLine before its caller sees it.
inline constexpr std::int32_t kStatusLoginRefused = -6;
// Not the only outcome of a rejection. If the teller accepts the rejection as final, Post answers
// kStatusOk, and if the teller picks Modify, it answers kStatusModify. During a re-entry the
// teller is not asked and this code comes back at once.
inline constexpr std::int32_t kStatusRejected = -10;
// Kept apart from kStatusSupervisorOverrideCancelled so that the caller can tell which level of
// approval the host had asked for when the teller gave up.
inline constexpr std::int32_t kStatusTellerOverrideCancelled = -11;
inline constexpr std::int32_t kStatusSupervisorOverrideCancelled = -12;
inline constexpr std::int32_t kStatusModify = -13;

// The general meanings; the lists in answers narrow them for one member at a time. The size is
// written out, so a new code needs it raised as well. A size larger than the number of entries
// would still compile and leave trailing entries with code 0 and an empty meaning.
inline constexpr std::array<Answer, 8> kStatusCodes{{
    {kStatusOk, "on-line, the transaction accepted, or nothing to do"},
    {kStatusNoCode, "the command has no host code, the host's reply was of an unknown kind, or the host refused a "
                    "sign-on"},
    {kStatusOffLine, "the host is off-line: closed, taken off-line by the teller, the login failed, the host shut "
                     "down, or the comm transport is not connected"},
    {kStatusLoginRefused, "the host login was refused or its dialog cancelled, or the comm settings are not set up; "
                          "an open turns it into -2"},
    {kStatusRejected, "the host rejected the transaction and the teller cancelled, or the host rejected a re-entry"},
    {kStatusTellerOverrideCancelled, "the host asked for a teller override and the teller cancelled"},
    {kStatusSupervisorOverrideCancelled, "the host asked for a supervisor override and the teller cancelled"},
    {kStatusModify, "the teller chose Modify on the rejection"},
}};

// What a code outside kStatusCodes is.
inline constexpr std::string_view kOtherStatus =
    "Any other value is the comm transport's own answer to Open, Send, Read or Status, passed through unchanged.";

// These names are the numbers that compiled callers hold. The static_asserts prove only that each
// row sits at its own number. Swapping two numbers together with their rows would still compile,
// yet an existing caller would then reach the wrong member.
inline constexpr plat::DispId kVerbosity = 1;
// A property has one DISPID for both directions. The read and the write are told apart by the kind
// of call, so DiagnosticMode needs no second number for its put.
inline constexpr plat::DispId kDiagnosticMode = 2;
// From here to the end of the table the members are methods. The number belongs to this contract
// alone: comm::kClose is 4, so the two sets of constants must not be mixed, although several names
// occur in both.
inline constexpr plat::DispId kClose = 3;
inline constexpr plat::DispId kNewDay = 4;
inline constexpr plat::DispId kGetPassword = 5;
inline constexpr plat::DispId kInquire = 6;
// This is the DISPID. The list of status codes for the same member is answers::kOpen, and the row
// in kMembers uses both. The same pairing holds for the other members that have a list.
inline constexpr plat::DispId kOpen = 7;
inline constexpr plat::DispId kOptions = 8;
// The argument is a long, not a flag, and only -1 sets nPbUpdateAll to 1. A caller that passes 1
// to mean true gets 0.
inline constexpr plat::DispId kPbUpdate = 9;
inline constexpr plat::DispId kPostStart = 10;
inline constexpr plat::DispId kRevive = 11;
inline constexpr plat::DispId kGetStatus = 12;
inline constexpr plat::DispId kTellerSignOn = 13;
inline constexpr plat::DispId kTellerSignOff = 14;
inline constexpr plat::DispId kGetBalance = 15;
inline constexpr plat::DispId kGetCustomerName = 16;
inline constexpr plat::DispId kGetOverrideID = 17;
inline constexpr plat::DispId kIsBalancePrinted = 18;
inline constexpr plat::DispId kPost = 19;
inline constexpr plat::DispId kGetType = 20;
inline constexpr plat::DispId kGetVersion = 21;
inline constexpr plat::DispId kBuildHostMenus = 22;
inline constexpr plat::DispId kOnTransaction = 23;
inline constexpr plat::DispId kSetBookType = 24;
// This setter stores the value as it came, as do SetNewDay, SetReentry, SetReversal, SetTraining
// and SetNoBook. SetAllToHost, SetPenalty and others like them store 1 or 0 instead. Code that
// reads one of the raw fields should therefore test for nonzero, not for 1.
inline constexpr plat::DispId kSetNewAccount = 25;
inline constexpr plat::DispId kSetNewDay = 26;
inline constexpr plat::DispId kSetUserID = 27;
inline constexpr plat::DispId kSetReentry = 28;
inline constexpr plat::DispId kSetReversal = 29;
inline constexpr plat::DispId kSetTraining = 30;
// The amount crosses as a currency value and becomes text only in the record, so the caller never
// formats it. The other amount setters share this signature through params::kCurrency.
inline constexpr plat::DispId kSetCashInAmt = 31;
inline constexpr plat::DispId kSetBondAmt = 32;
inline constexpr plat::DispId kSetBondInterest = 33;
inline constexpr plat::DispId kSetCashOutAmt = 34;
inline constexpr plat::DispId kSetCurrentCashAmt = 35;
inline constexpr plat::DispId kSetHoldAmt = 36;
inline constexpr plat::DispId kSetOnUsIn = 37;
inline constexpr plat::DispId kSetOtherIn = 38;
inline constexpr plat::DispId kSetPbBalance = 39;
inline constexpr plat::DispId kSetStashAmt = 40;
inline constexpr plat::DispId kSetStopAmt = 41;
inline constexpr plat::DispId kSetTranAmt = 42;
// Month first with a two-digit year: 7 March 2024 becomes 030724. The century is lost in that
// text, but SetDate also keeps the date itself, which the other date setters do not mention.
inline constexpr plat::DispId kSetDate = 43;
inline constexpr plat::DispId kSetEffDate = 44;
inline constexpr plat::DispId kSetExpDate = 45;
inline constexpr plat::DispId kSetOrigDate = 46;
// Declared with the same Date type as the date setters, because an automation date also carries
// the time of day. Five past two and nine seconds in the afternoon becomes 140509.
inline constexpr plat::DispId kSetTime = 47;
// The padding makes short codes fill the field: 4039 becomes "04039". A short has at most five
// digits, so the cut to 5 characters matters only for negative values: -12345 prints as six
// characters and is kept as "-1234".
inline constexpr plat::DispId kSetCommandID = 48;
inline constexpr plat::DispId kSetTransFlags = 49;
// Case matters in the result: 1 gives a capital S and 2 a small one. Values such as 0 or 3 are not
// refused but give a space.
inline constexpr plat::DispId kSetSplitCode = 50;
inline constexpr plat::DispId kSetBankID = 51;
inline constexpr plat::DispId kSetBranchID = 52;
inline constexpr plat::DispId kSetCheckNum1 = 53;
inline constexpr plat::DispId kSetCheckNum2 = 54;
// The limit of 99 is applied because a plain cut to 2 characters would change the meaning: "150"
// would turn into "15", whereas it is stored as "99".
inline constexpr plat::DispId kSetHoldDays = 55;
// Only the number at the start of the text counts, and it is padded again: "12A" gives "0012", as
// does "12".
inline constexpr plat::DispId kSetJnlSequence = 56;
inline constexpr plat::DispId kSetPassword = 57;
inline constexpr plat::DispId kSetReason = 58;
inline constexpr plat::DispId kSetRefNum = 59;
inline constexpr plat::DispId kSetRevSequence = 60;
// A shorter text does not clear what was there. With "ABC" in the field, setting "X" leaves "XBC",
// so a caller that wants to replace the first three characters must pass three.
inline constexpr plat::DispId kSetStationID = 61;
inline constexpr plat::DispId kSetTellerAuthority = 62;
inline constexpr plat::DispId kSetTellerID = 63;
inline constexpr plat::DispId kSetTfrToType = 64;
// Here a true value means no passbook, the opposite sense to a flag that says there is one.
inline constexpr plat::DispId kSetNoBook = 65;
inline constexpr plat::DispId kSetAccount = 66;
inline constexpr plat::DispId kGetTime = 67;
inline constexpr plat::DispId kInitHost = 68;
inline constexpr plat::DispId kIsReentry = 69;
inline constexpr plat::DispId kIsReversal = 70;
inline constexpr plat::DispId kSetFeeAmt = 71;
inline constexpr plat::DispId kSetChecksInAmt = 72;
// The only member whose result is declared Any, so the caller receives a variant and has to look
// at the type inside it.
inline constexpr plat::DispId kGetLastMessage = 73;
inline constexpr plat::DispId kShowHostMsg = 74;
// The index picks one of seven places, 0 to 6. An index of 7 or -1 is dropped without an error,
// and since the result is Void the caller cannot tell.
inline constexpr plat::DispId kSetCallback = 75;
// Because no terminator is written, whoever reads the field must go by its length and not look for
// an ending zero. SetIRACode differs: its text is always terminated.
inline constexpr plat::DispId kSetGLDescription = 76;
inline constexpr plat::DispId kSetTransferAccount = 77;
inline constexpr plat::DispId kGetFieldLength = 78;
inline constexpr plat::DispId kSetDayTimeProcessor = 79;
inline constexpr plat::DispId kSetHoldSeqNo = 80;
inline constexpr plat::DispId kSetHostLogin = 81;
inline constexpr plat::DispId kSetCCDraftsAmt = 82;
inline constexpr plat::DispId kSetMrchPodAmt = 83;
inline constexpr plat::DispId kSetFdStampAmt = 84;
inline constexpr plat::DispId kGetCommType = 85;
inline constexpr plat::DispId kGetCommVersion = 86;
inline constexpr plat::DispId kSetAllToHost = 87;
inline constexpr plat::DispId kSetPBType = 88;
// The one date setter with a four-digit year: 7 March 2024 becomes 03072024, eight characters
// where SetDate stores six. The two formats are not interchangeable.
inline constexpr plat::DispId kSetPBLastBookDate = 89;
// Reading has a side effect: the field is cleared, so a second call does not give the number
// again. The caller must keep the first answer if it needs it twice.
inline constexpr plat::DispId kGetTaxID = 90;
inline constexpr plat::DispId kSetRevOfOride = 91;
inline constexpr plat::DispId kSetIRACode = 92;
inline constexpr plat::DispId kSetPenalty = 93;
// Answers 0 even right after a Post that failed, so the outcome of a posting has to be taken from
// what Post itself returned.
inline constexpr plat::DispId kGetLastStatus = 94;
inline constexpr plat::DispId kSetSatPoster = 95;
inline constexpr plat::DispId kFilterAccountNum = 96;
inline constexpr plat::DispId kSetOrigHostResponse = 97;
inline constexpr plat::DispId kGetLastAccount = 98;
// Unlike SetAccount, which fills with zeros to 16, this keeps the digits as they are.
// GetLastAccount therefore gives back a short number without padding, and the two account fields
// cannot be compared character by character.
inline constexpr plat::DispId kSetLastAccount = 99;
inline constexpr plat::DispId kInstantInquiry = 100;
// InstantInquiry answers kStatusOk both when a reply was shown and when the command has no
// inquiry. This member tells the two cases apart: 0 means that there is none.
inline constexpr plat::DispId kInquiryAvailable = 101;
inline constexpr plat::DispId kSetTellerFirstName = 102;
inline constexpr plat::DispId kSetTellerLastName = 103;
// The last number also fixes the size of the dispatch table, as TableOf reads it from the last row
// and lays out positions 1 to 104. A new member gets 105, a row after this one, and a kMembers
// size of 105.
inline constexpr plat::DispId kSetSunPoster = 104;

// The parameters of each signature, by type and by name. Text passed as BSTR
// is read as the record's single-byte text.
namespace params {
using T = plat::VarType;
using Names = std::string_view;

// One array serves each row with the same signature, so changing a type here changes the contract
// of each member that uses it. A member whose signature differs needs an array of its own. The
// arrays are named objects because the spans in kMembers must have something lasting to point at.
inline constexpr std::array<T, 1> kBool{T::Bool};
inline constexpr std::array<T, 1> kShort{T::Short};
inline constexpr std::array<T, 1> kLong{T::Long};
inline constexpr std::array<T, 1> kCurrency{T::Currency};
inline constexpr std::array<T, 1> kDate{T::Date};
inline constexpr std::array<T, 1> kString{T::String};
// Not interchangeable with kString: KeepsTo treats String and StringRef as different types. Most
// text setters take the text by reference, while SetGLDescription, ShowHostMsg and SetHostLogin
// take it by value.
inline constexpr std::array<T, 1> kStringRef{T::StringRef};
inline constexpr std::array<T, 1> kLongRef{T::LongRef};
// The first parameter is ignored but keeps its place, because callers already pass two arguments
// and dropping it would shift inTransaction.
inline constexpr std::array<T, 2> kInquireTypes{T::Long, T::Bool};
inline constexpr std::array<T, 2> kOnTransactionTypes{T::Short, T::LongRef};
// The routine comes first and its index second, so the address crosses as a long by reference and
// the index as a short.
inline constexpr std::array<T, 2> kSetCallbackTypes{T::LongRef, T::Short};
inline constexpr std::array<T, 2> kSetHostLoginTypes{T::String, T::String};

// Names are kept apart from types so that they combine freely: kLong goes with kWhich, kAll,
// kTeller or kUnused, and kWhich goes with kLong for GetPassword and with kShort for GetStatus.
inline constexpr std::array<Names, 1> kFlag{"flag"};
inline constexpr std::array<Names, 1> kAmount{"amount"};
// Has the suffix because kDate is already the array of types. SetTime pairs that same type with
// kTime instead.
inline constexpr std::array<Names, 1> kDateName{"date"};
inline constexpr std::array<Names, 1> kText{"text"};
inline constexpr std::array<Names, 1> kWhich{"which"};
inline constexpr std::array<Names, 1> kUnused{"unused"};
inline constexpr std::array<Names, 1> kAll{"all"};
inline constexpr std::array<Names, 1> kTeller{"teller"};
inline constexpr std::array<Names, 1> kMenu{"menu"};
inline constexpr std::array<Names, 1> kTime{"time"};
inline constexpr std::array<Names, 1> kCommand{"command"};
inline constexpr std::array<Names, 1> kFlags{"flags"};
inline constexpr std::array<Names, 1> kCode{"code"};
inline constexpr std::array<Names, 1> kIndex{"index"};
// Must follow the order of kInquireTypes. Only the number of names is compared with the number of
// types, so two names in the wrong order would compile and mislabel the arguments.
inline constexpr std::array<Names, 2> kInquireNames{"unused", "inTransaction"};
inline constexpr std::array<Names, 2> kOnTransactionNames{"command", "menu"};
inline constexpr std::array<Names, 2> kSetCallbackNames{"routine", "index"};
inline constexpr std::array<Names, 2> kSetHostLoginNames{"id", "password"};
}  // namespace params

// The status codes of each action, with what they mean from it.
namespace answers {
// Inside this namespace kOpen means this list and hides the DISPID of the same name, which is why
// kMembers writes answers:: in front. A refused login shows up here as kStatusOffLine.
inline constexpr std::array<Answer, 2> kOpen{{
    {kStatusOk, "on-line: the host session is open and logged in"},
    {kStatusOffLine, "off-line: no usable host database, the login failed or was cancelled, the comm transport "
                     "failed, or an error was raised while opening (and shown to the teller)"},
}};
inline constexpr std::array<Answer, 2> kRevive{{
    {kStatusOk, "on-line again"},
    {kStatusOffLine, "still off-line: no usable host database, or the open failed"},
}};
// When the teller took the host off-line, the answer comes from Marten itself; otherwise it rests
// on what the transport says.
inline constexpr std::array<Answer, 2> kGetStatus{{
    {kStatusOk, "the comm transport holds the session"},
    {kStatusOffLine, "off-line: taken off-line by the teller (the comm transport is not asked), or not connected"},
}};
// kStatusOk does not prove that the teller is signed on. It also covers the cases where nothing
// was sent and where the exchange failed, so only kStatusNoCode is a definite refusal by the host.
inline constexpr std::array<Answer, 2> kTellerSignOn{{
    {kStatusOk, "signed on, or nothing sent (no host database, off-line, no teller or journal number), or the "
                "exchange failed and the host is now off-line"},
    {kStatusNoCode, "the host refused the sign-on and its message was shown"},
}};
// Every code of kStatusCodes except kStatusLoginRefused. The list is not closed: when the exchange
// fails, the transport's own code is passed through, so a caller needs a default case for values
// not found here.
inline constexpr std::array<Answer, 7> kPost{{
    {kStatusOk, "accepted, or rejected and the rejection accepted as final"},
    {kStatusNoCode, "the command has no host code (nothing sent), or the host's reply was invalid (shown to the "
                    "teller and written to trandump.txt)"},
    {kStatusOffLine, "off-line (nothing sent), or the host answered with a shut-down"},
    {kStatusRejected, "rejected and the teller cancelled, or any rejection of a re-entry (nothing shown)"},
    {kStatusTellerOverrideCancelled, "a teller override was asked for and the teller cancelled"},
    {kStatusSupervisorOverrideCancelled, "a supervisor override was asked for and the teller cancelled"},
    {kStatusModify, "the teller chose Modify on the rejection"},
}};
// Written as plain numbers because they say which page the teller closed, not how the host stands.
// Comparing them with the kStatus constants would misread 1 as kStatusNoCode.
inline constexpr std::array<Answer, 2> kShowHostMsg{{
    {1, "the host message page was closed, or the text's kind is not one the host sends (the two error messages "
        "were shown)"},
    {2, "the rejection shown was closed"},
}};
// The three pairs of braces are the std::array, the plain array inside it and the single Answer.
inline constexpr std::array<Answer, 1> kGetLastStatus{{{kStatusOk, "always"}}};
// Nothing here says whether an inquiry took place, since a command without one also gives
// kStatusOk; InquiryAvailable answers that.
inline constexpr std::array<Answer, 2> kInstantInquiry{{
    {kStatusOk, "the inquiry's reply was shown, or the command has no instant inquiry"},
    {kStatusOffLine, "off-line, or the exchange failed"},
}};
}  // namespace answers

namespace detail {
using T = plat::VarType;
// Short names for use in the rows of kMembers. They sit in detail so that they do not become part
// of the contract's own names.
inline constexpr plat::MemberKind kProperty = plat::MemberKind::Property;
inline constexpr plat::MemberKind kMethod = plat::MemberKind::Method;
}  // namespace detail

// clang-format off
inline constexpr std::array<Member, 104> kMembers{{
    {kVerbosity, "Verbosity", detail::kProperty, {}, {}, detail::T::Short,
     "The trace level; reads 0 whatever was written.", {}},
    {kDiagnosticMode, "DiagnosticMode", detail::kProperty, {}, {}, detail::T::Bool,
     "Reads TRUE whatever was written.", {}},
    {kClose, "Close", detail::kMethod, {}, {}, detail::T::Void,
     "Closes the host session; the host is off-line.", {}},
    {kNewDay, "NewDay", detail::kMethod, {}, {}, detail::T::Void,
     "A new business day; the native host does nothing.", {}},
    {kGetPassword, "GetPassword", detail::kMethod, params::kLong, params::kWhich, detail::T::Bool,
     "TRUE: no password is asked for.", {}},
    {kInquire, "Inquire", detail::kMethod, params::kInquireTypes, params::kInquireNames, detail::T::Void,
     "An account inquiry the teller picks; with inTransaction, for the transaction being entered, whose record is "
     "put back afterwards.", {}},
    {kOpen, "Open", detail::kMethod, {}, {}, detail::T::Long,
     "Opens the host session and logs in to the host.", answers::kOpen},
    {kOptions, "Options", detail::kMethod, {}, {}, detail::T::Bool,
     "TRUE; does nothing else.", {}},
    {kPbUpdate, "PbUpdate", detail::kMethod, params::kLong, params::kAll, detail::T::Void,
     "Updates the passbook of the account set; nPbUpdateAll = 1 for -1, else 0.", {}},
    {kPostStart, "PostStart", detail::kMethod, {}, {}, detail::T::Void,
     "Does nothing.", {}},
    {kRevive, "Revive", detail::kMethod, {}, {}, detail::T::Long,
     "Brings the host back on-line after the teller took it off-line or a failure.", answers::kRevive},
    {kGetStatus, "GetStatus", detail::kMethod, params::kShort, params::kWhich, detail::T::Long,
     "Asks the comm transport whether the session holds and answers its code; the argument is not used.",
     answers::kGetStatus},
    {kTellerSignOn, "TellerSignOn", detail::kMethod, params::kLong, params::kTeller, detail::T::Long,
     "Signs the teller of szTellerID on to the host, opening the session first when needed.",
     answers::kTellerSignOn},
    {kTellerSignOff, "TellerSignOff", detail::kMethod, params::kLong, params::kUnused, detail::T::Void,
     "Signs the teller off, tells the host to shut down and closes the session.", {}},
    {kGetBalance, "GetBalance", detail::kMethod, {}, {}, detail::T::Currency,
     "szBalance, negative when chBalanceSign is '-'; 0 when it is not an amount.", {}},
    {kGetCustomerName, "GetCustomerName", detail::kMethod, {}, {}, detail::T::String,
     "szCustomerName.", {}},
    {kGetOverrideID, "GetOverrideID", detail::kMethod, {}, {}, detail::T::String,
     "szOverrideID: the approving supervisor's number.", {}},
    {kIsBalancePrinted, "IsBalancePrinted", detail::kMethod, {}, {}, detail::T::Bool,
     "bBalancePrinted.", {}},
    {kPost, "Post", detail::kMethod, params::kLong, params::kUnused, detail::T::Long,
     "Sends the transaction in the record and settles the host's reply with the teller; a failed exchange "
     "answers the comm transport's code.", answers::kPost},
    {kGetType, "GetType", detail::kMethod, {}, {}, detail::T::String,
     "The engine's kind: \"Native Host\".", {}},
    {kGetVersion, "GetVersion", detail::kMethod, {}, {}, detail::T::String,
     "The engine's version: \"Version 2,1,0,5\".", {}},
    {kBuildHostMenus, "BuildHostMenus", detail::kMethod, params::kLongRef, params::kMenu, detail::T::Bool,
     "Adds the site's host entries to the teller application's menus; FALSE.", {}},
    {kOnTransaction, "OnTransaction", detail::kMethod, params::kOnTransactionTypes, params::kOnTransactionNames,
     detail::T::Bool, "Runs a host menu command; FALSE when an inquiry command leaves the host unusable.", {}},
    {kSetBookType, "SetBookType", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nBookType = the value's low 16 bits.", {}},
    {kSetNewAccount, "SetNewAccount", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nNewAccount = the value.", {}},
    {kSetNewDay, "SetNewDay", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nNewDay = the value.", {}},
    {kSetUserID, "SetUserID", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "Accepted and ignored.", {}},
    {kSetReentry, "SetReentry", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nReentry = the value: the transaction is a re-entry.", {}},
    {kSetReversal, "SetReversal", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nReversal = the value: the transaction is a reversal.", {}},
    {kSetTraining, "SetTraining", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nTraining = the value.", {}},
    {kSetCashInAmt, "SetCashInAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szCashInAmt = the amount text.", {}},
    {kSetBondAmt, "SetBondAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szBondAmt = the amount text.", {}},
    {kSetBondInterest, "SetBondInterest", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szBondInterest = the amount text.", {}},
    {kSetCashOutAmt, "SetCashOutAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szCashOutAmt = the amount text.", {}},
    {kSetCurrentCashAmt, "SetCurrentCashAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szCurrentCashAmt = the amount text.", {}},
    {kSetHoldAmt, "SetHoldAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szHoldAmt = the amount text.", {}},
    {kSetOnUsIn, "SetOnUsIn", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szOnUsIn = the amount text.", {}},
    {kSetOtherIn, "SetOtherIn", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szOtherIn = the amount text.", {}},
    {kSetPbBalance, "SetPbBalance", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szPbBalance = the amount text.", {}},
    {kSetStashAmt, "SetStashAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szStashAmt = the amount text.", {}},
    {kSetStopAmt, "SetStopAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szStopAmt = the amount text.", {}},
    {kSetTranAmt, "SetTranAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szTranAmt = the amount text.", {}},
    {kSetDate, "SetDate", detail::kMethod, params::kDate, params::kDateName, detail::T::Void,
     "szDate = the date as MMDDYY; the date itself is kept too.", {}},
    {kSetEffDate, "SetEffDate", detail::kMethod, params::kDate, params::kDateName, detail::T::Void,
     "szEffDate = the date as MMDDYY.", {}},
    {kSetExpDate, "SetExpDate", detail::kMethod, params::kDate, params::kDateName, detail::T::Void,
     "szExpDate = the date as MMDDYY.", {}},
    {kSetOrigDate, "SetOrigDate", detail::kMethod, params::kDate, params::kDateName, detail::T::Void,
     "szOrigDate = the date as MMDDYY.", {}},
    {kSetTime, "SetTime", detail::kMethod, params::kDate, params::kTime, detail::T::Void,
     "szTime = the time of day as HHMMSS.", {}},
    {kSetCommandID, "SetCommandID", detail::kMethod, params::kShort, params::kCommand, detail::T::Void,
     "szCommandID = the first 5 characters of the value as \"%05d\".", {}},
    {kSetTransFlags, "SetTransFlags", detail::kMethod, params::kLong, params::kFlags, detail::T::Void,
     "lTransFlags = the value.", {}},
    {kSetSplitCode, "SetSplitCode", detail::kMethod, params::kShort, params::kCode, detail::T::Void,
     "chSplitCode = 'S' for 1, 's' for 2, a space for any other value.", {}},
    {kSetBankID, "SetBankID", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "Accepted and ignored.", {}},
    {kSetBranchID, "SetBranchID", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szBranchID = the first 4 characters.", {}},
    {kSetCheckNum1, "SetCheckNum1", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szCheckNum1 = the first 14 characters, '0'-filled on the left.", {}},
    {kSetCheckNum2, "SetCheckNum2", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szCheckNum2 = the first 14 characters, '0'-filled on the left.", {}},
    {kSetHoldDays, "SetHoldDays", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szHoldDays = the first 2 characters; 100 days or more become \"99\".", {}},
    {kSetJnlSequence, "SetJnlSequence", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szJnlSequence = the text's leading number as \"%04d\".", {}},
    {kSetPassword, "SetPassword", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szPassword = the first 12 characters.", {}},
    {kSetReason, "SetReason", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szReason = the first 61 characters.", {}},
    {kSetRefNum, "SetRefNum", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szRefNum = the first 12 characters.", {}},
    {kSetRevSequence, "SetRevSequence", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szRevSequence = the first 4 characters.", {}},
    {kSetStationID, "SetStationID", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "Up to 3 characters over the start of szStationID; the rest keeps its content.", {}},
    {kSetTellerAuthority, "SetTellerAuthority", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "chTellerAuthority = the first character.", {}},
    {kSetTellerID, "SetTellerID", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szTellerID = the first 4 characters.", {}},
    {kSetTfrToType, "SetTfrToType", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "nTfrToType = the text's leading number, in one byte.", {}},
    {kSetNoBook, "SetNoBook", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "nNoBook = the value.", {}},
    {kSetAccount, "SetAccount", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szAccount = the account's digits, '0'-filled to 16.", {}},
    {kGetTime, "GetTime", detail::kMethod, {}, {}, detail::T::Long,
     "lResponseTime: tenths of a second the last posting's exchange took.", {}},
    {kInitHost, "InitHost", detail::kMethod, {}, {}, detail::T::Void,
     "Clears the transaction record for the next transaction.", {}},
    {kIsReentry, "IsReentry", detail::kMethod, {}, {}, detail::T::Bool,
     "nReentry, widened.", {}},
    {kIsReversal, "IsReversal", detail::kMethod, {}, {}, detail::T::Bool,
     "nReversal, widened.", {}},
    {kSetFeeAmt, "SetFeeAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szFeeAmt = the amount text.", {}},
    {kSetChecksInAmt, "SetChecksInAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szChecksInAmt = the amount text.", {}},
    {kGetLastMessage, "GetLastMessage", detail::kMethod, {}, {}, detail::T::Any,
     "The last host response as text, up to just after its end marker.", {}},
    {kShowHostMsg, "ShowHostMsg", detail::kMethod, params::kString, params::kText, detail::T::Long,
     "Shows a reply given as text to the teller, as the host's own would be.", answers::kShowHostMsg},
    {kSetCallback, "SetCallback", detail::kMethod, params::kSetCallbackTypes, params::kSetCallbackNames,
     detail::T::Void, "Keeps a routine of the teller application under index 0 to 6; other indexes are ignored.", {}},
    {kSetGLDescription, "SetGLDescription", detail::kMethod, params::kString, params::kText, detail::T::Void,
     "The text over szGLDescription, without a terminator.", {}},
    {kSetTransferAccount, "SetTransferAccount", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szTransferAccount = the account's digits, '0'-filled to 16.", {}},
    {kGetFieldLength, "GetFieldLength", detail::kMethod, params::kShort, params::kIndex, detail::T::Short,
     "12, 16, 10, 9 for index 0 to 3; 0 for any other.", {}},
    {kSetDayTimeProcessor, "SetDayTimeProcessor", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bDayTimeProcessor = 1 when the value is not 0, else 0.", {}},
    {kSetHoldSeqNo, "SetHoldSeqNo", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szHoldSeqNo = the first 3 characters.", {}},
    {kSetHostLogin, "SetHostLogin", detail::kMethod, params::kSetHostLoginTypes, params::kSetHostLoginNames,
     detail::T::Void, "szHostLoginID and szHostLoginPassword = the first 12 characters of each.", {}},
    {kSetCCDraftsAmt, "SetCCDraftsAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szCCDraftsAmt = the amount text.", {}},
    {kSetMrchPodAmt, "SetMrchPodAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szMrchPodAmt = the amount text.", {}},
    {kSetFdStampAmt, "SetFdStampAmt", detail::kMethod, params::kCurrency, params::kAmount, detail::T::Void,
     "szFdStampAmt = the amount text.", {}},
    {kGetCommType, "GetCommType", detail::kMethod, {}, {}, detail::T::String,
     "The comm transport's GetType; empty while none is bound.", {}},
    {kGetCommVersion, "GetCommVersion", detail::kMethod, {}, {}, detail::T::String,
     "The comm transport's GetVersion; empty while none is bound.", {}},
    {kSetAllToHost, "SetAllToHost", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bAllToHost = 1 when the value is not 0, else 0.", {}},
    {kSetPBType, "SetPBType", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "chPBType = the first character.", {}},
    {kSetPBLastBookDate, "SetPBLastBookDate", detail::kMethod, params::kDate, params::kDateName, detail::T::Void,
     "szPBLastBookDate = the date as MMDDYYYY.", {}},
    {kGetTaxID, "GetTaxID", detail::kMethod, {}, {}, detail::T::String,
     "szTaxID, once: the field is cleared after it is read.", {}},
    {kSetRevOfOride, "SetRevOfOride", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bRevOfOride = 1 when the value is not 0, else 0.", {}},
    {kSetIRACode, "SetIRACode", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szIRACode = the first 20 characters, always terminated.", {}},
    {kSetPenalty, "SetPenalty", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bPenalty = 1 when the value is not 0, else 0.", {}},
    {kGetLastStatus, "GetLastStatus", detail::kMethod, {}, {}, detail::T::Long,
     "0.", answers::kGetLastStatus},
    {kSetSatPoster, "SetSatPoster", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bSatPoster = 1 when the value is not 0, else 0.", {}},
    {kFilterAccountNum, "FilterAccountNum", detail::kMethod, params::kStringRef, params::kText, detail::T::String,
     "The engine's filter of an account number; the native host gives it back unchanged.", {}},
    {kSetOrigHostResponse, "SetOrigHostResponse", detail::kMethod, params::kStringRef, params::kText,
     detail::T::Void, "Keeps the text as the original host response.", {}},
    {kGetLastAccount, "GetLastAccount", detail::kMethod, {}, {}, detail::T::String,
     "szLastAccount cut to 16 characters, its digits unpadded.", {}},
    {kSetLastAccount, "SetLastAccount", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szLastAccount = the account's digits, unpadded.", {}},
    {kInstantInquiry, "InstantInquiry", detail::kMethod, {}, {}, detail::T::Long,
     "The balance inquiry of the transaction being entered, with no question asked.", answers::kInstantInquiry},
    {kInquiryAvailable, "InquiryAvailable", detail::kMethod, {}, {}, detail::T::Short,
     "The code of the instant inquiry of the transaction being entered (4039 to 4047), or 0 for none.", {}},
    {kSetTellerFirstName, "SetTellerFirstName", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szTellerFirstName = the first 20 characters.", {}},
    {kSetTellerLastName, "SetTellerLastName", detail::kMethod, params::kStringRef, params::kText, detail::T::Void,
     "szTellerLastName = the first 20 characters.", {}},
    {kSetSunPoster, "SetSunPoster", detail::kMethod, params::kBool, params::kFlag, detail::T::Void,
     "bSunPoster = 1 when the value is not 0, else 0.", {}},
}};
// clang-format on

// The member with the DISPID; the table holds every one from 1 up.
constexpr const Member& member(plat::DispId id) { return kMembers[static_cast<std::size_t>(id - 1)]; }

namespace detail {
// Evaluated while compiling, so a broken table never reaches a running program. It stops at the
// first row that breaks a rule and reports only false, so the message does not say which row it
// was.
constexpr bool wellFormed() {
    for (std::size_t i = 0; i < kMembers.size(); ++i) {
        const Member& m = kMembers[i];
        // Row 0 must hold 1 and row 103 must hold 104, which is what lets member() find a row by
        // subtracting 1 instead of searching. If a row is missing while the size stays the same,
        // the last row is filled with zeros, and its DISPID of 0 fails here.
        if (m.dispId != static_cast<plat::DispId>(i + 1)) return false;
        // Compares the counts only, so it catches a forgotten or extra name but not a wrong one.
        if (m.params.size() != m.paramNames.size()) return false;
        // PropertyKeepsTo uses the result as the type of the value that Put takes, so a property
        // of type Void would have nothing to write, and one with parameters could not match a Get
        // that takes none.
        if (m.kind == plat::MemberKind::Property && (!m.params.empty() || m.result == plat::VarType::Void))
            return false;
        // A row added with an empty text stops the build, so the printed reference has a line for
        // each member.
        if (m.description.empty()) return false;
    }
    return true;
}
static_assert(wellFormed(), "each member sits at its DISPID, names every parameter and says what it does");

// Only a member that answers a status code lists them.
constexpr bool answersFitResults() {
    // The rule runs one way. A member may answer a long without listing codes, as GetTime does:
    // its long is a duration, where 25 means two and a half seconds, not a status.
    for (const Member& m : kMembers)
        if (!m.answers.empty() && m.result != plat::VarType::Long) return false;
    return true;
}
// Stands after kMembers and both functions because a constant expression can use only what is
// already defined. Together with the assertion above, it runs in each source file that includes
// this header.
static_assert(answersFitResults(), "status codes are listed only for members that answer a long");
}  // namespace detail

}  // namespace marten_contract
