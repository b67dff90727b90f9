// CHostTarget by DISPID, as the teller application calls it: it was compiled
// against the positions, never looks a name up, and a member moved to another
// position still answers under its own name. So each case names the DISPID as
// a number, not through the contract, and checks what the call does to the
// record: the field it must write and no other, or the answer it must give.
// Two members of one signature swapped in the table fail here.
#include "host_target.h"

#include "host_module_root.h"
#include "test_workstation.h"

#include "interfaces/comm_members.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/dispatch_ptr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace marten {
namespace {

// These builders give each case an argument of one automation type, so a case that fails points at
// the member called and not at how its argument was made.
plat::Variant text(const char* s) { return plat::Variant::fromAnsi(s); }
// Bool::of(true) is automation's true, -1. The getters below expect Bool{1} instead, the value the
// record's flag holds.
plat::Variant flag() { return plat::Variant(plat::Bool::of(true)); }
// Currency counts in ten-thousandths, so 1234500 units are 123.45.
plat::Variant amount() { return plat::Variant(plat::Currency::fromUnits(1234500)); }
// The whole part of an automation date counts days and the fraction is the time of day. The half
// gives noon, so SetTime has a time to write from the same argument the date setters take.
plat::Variant date() { return plat::Variant(plat::Date{40000.5}); }
plat::Variant shortArg(std::int16_t v) { return plat::Variant(v); }

// A transport that only says what it is, so the two members that ask it can
// be told apart.
class NamedTransport : public plat::Dispatch {
public:
    std::string_view className() const override { return "NamedTransport"; }
    // The table is empty, so this transport can be asked by DISPID only; a lookup by name would
    // find nothing here.
    std::span<const plat::MemberInfo> members() const override { return {}; }
    // Only two DISPIDs give an answer. Any other call returns Ok and leaves the result as it was.
    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant>, plat::Variant* result,
                        plat::ErrorInfo*) override {
        // The result pointer may be null when the caller wants no answer, so it is tested before
        // the write.
        if (result && dispid == comm::kGetType) *result = plat::Variant::fromAnsi("Transport Type");
        if (result && dispid == comm::kGetVersion) *result = plat::Variant::fromAnsi("Transport Version");
        return plat::Status::Ok;
    }
};

// A new fixture, and with it a new target, is made for each test, but the record, the callbacks
// and the transport belong to the module and outlive it. Whatever a test changes there has to be
// reset or taken back, or the next test starts from it.
class HostTargetByDispId : public ::testing::Test {
protected:
    HostTargetByDispId() { (void)testing::Workstation(); }
    // A fatal failure here keeps the test body from running, so no case is judged against a record
    // that was not reset.
    void SetUp() override { ASSERT_EQ(call(68), plat::Status::Ok); }   // InitHost
    // The callback test stores the address of one of its locals. Clearing the list keeps that
    // pointer from outliving the variable.
    void TearDown() override { testing::Module().App().Callbacks().Clear(); }

    // The number goes straight to invoke, with no name lookup on the way. The arguments are taken
    // by value because invoke wants a span of variants it may change, and the shared case tables
    // are const.
    plat::Status call(plat::DispId id, std::vector<plat::Variant> args = {},
                      plat::InvokeKind kind = plat::InvokeKind::Method) {
        // Emptied first, so that a member which gives no answer cannot pass on the answer of the
        // call before.
        result = plat::Variant();
        return target->invoke(id, kind, args, &result, &error);
    }

    // The reverse lookup, from position to name. A position outside the table gives a text no
    // member has, so the comparison fails instead of following a null pointer.
    std::string nameAt(plat::DispId id) const {
        const plat::MemberInfo* m = target->member(id);
        return m ? std::string(m->name) : "<no member>";
    }

    // A reference to the engine's own record, the one the setters write, so a test can both prime
    // it and look at it.
    TranRecord& rec() { return testing::Module().Engine().Record(); }

    plat::DispatchPtr target{testing::Module().NewHostTarget()};
    plat::Variant result;
    plat::ErrorInfo error;
};

// Each field of the record's layout as bytes.
std::vector<std::string> fieldBytes(const TranRecord& r) {
    std::vector<std::string> out;
    // Offset and width come from the layout, and each string is built by length, so NUL bytes
    // inside a field are compared too. What the layout does not list goes unseen: SetDate also
    // sets dtDate, yet its case names szDate alone.
    for (const FieldLayout& f : kTranRecordLayout.fields)
        out.emplace_back(reinterpret_cast<const char*>(&r) + f.offset, f.width);
    return out;
}

// Both lists must come from fieldBytes: index i then means the same field in each of them and in
// the layout. The names come out in layout order. A write that leaves the same bytes behind is not
// seen, which is why the caller primes the fields first.
std::vector<std::string> changedFields(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) names.emplace_back(kTranRecordLayout.fields[i].name);
    return names;
}

struct SetterCase {
    plat::DispId id;
    const char* member;
    std::vector<plat::Variant> args;
    std::vector<std::string> writes;   // the fields it writes, in record order; none: it ignores its argument
};

// Every setter with the field it must write. The argument always gives the
// field a value other than the one it is primed with.
const std::vector<SetterCase>& setterCases() {
    // Built once, on first use. Neighbours such as SetHoldAmt (36) and SetOnUsIn (37) take the
    // same amount, so only the field named in the case tells them apart. SetHostLogin is the one
    // case with two fields; an empty list means that no field of the layout may change.
    static const std::vector<SetterCase> cases{
        {9, "PbUpdate", {plat::Variant(std::int32_t{-1})}, {"nPbUpdateAll"}},
        {24, "SetBookType", {flag()}, {"nBookType"}},
        {25, "SetNewAccount", {flag()}, {"nNewAccount"}},
        {26, "SetNewDay", {flag()}, {"nNewDay"}},
        {27, "SetUserID", {text("user")}, {}},
        {28, "SetReentry", {flag()}, {"nReentry"}},
        {29, "SetReversal", {flag()}, {"nReversal"}},
        {30, "SetTraining", {flag()}, {"nTraining"}},
        {31, "SetCashInAmt", {amount()}, {"szCashInAmt"}},
        {32, "SetBondAmt", {amount()}, {"szBondAmt"}},
        {33, "SetBondInterest", {amount()}, {"szBondInterest"}},
        {34, "SetCashOutAmt", {amount()}, {"szCashOutAmt"}},
        {35, "SetCurrentCashAmt", {amount()}, {"szCurrentCashAmt"}},
        {36, "SetHoldAmt", {amount()}, {"szHoldAmt"}},
        {37, "SetOnUsIn", {amount()}, {"szOnUsIn"}},
        {38, "SetOtherIn", {amount()}, {"szOtherIn"}},
        {39, "SetPbBalance", {amount()}, {"szPbBalance"}},
        {40, "SetStashAmt", {amount()}, {"szStashAmt"}},
        {41, "SetStopAmt", {amount()}, {"szStopAmt"}},
        {42, "SetTranAmt", {amount()}, {"szTranAmt"}},
        {43, "SetDate", {date()}, {"szDate"}},
        {44, "SetEffDate", {date()}, {"szEffDate"}},
        {45, "SetExpDate", {date()}, {"szExpDate"}},
        {46, "SetOrigDate", {date()}, {"szOrigDate"}},
        {47, "SetTime", {date()}, {"szTime"}},
        {48, "SetCommandID", {shortArg(7)}, {"szCommandID"}},
        {49, "SetTransFlags", {plat::Variant(std::int32_t{8})}, {"lTransFlags"}},
        {50, "SetSplitCode", {shortArg(1)}, {"chSplitCode"}},
        {51, "SetBankID", {text("bank")}, {}},
        {52, "SetBranchID", {text("12")}, {"szBranchID"}},
        {53, "SetCheckNum1", {text("12")}, {"szCheckNum1"}},
        {54, "SetCheckNum2", {text("12")}, {"szCheckNum2"}},
        {55, "SetHoldDays", {text("5")}, {"szHoldDays"}},
        {56, "SetJnlSequence", {text("12")}, {"szJnlSequence"}},
        {57, "SetPassword", {text("12")}, {"szPassword"}},
        {58, "SetReason", {text("12")}, {"szReason"}},
        {59, "SetRefNum", {text("12")}, {"szRefNum"}},
        {60, "SetRevSequence", {text("12")}, {"szRevSequence"}},
        {61, "SetStationID", {text("12")}, {"szStationID"}},
        {62, "SetTellerAuthority", {text("9")}, {"chTellerAuthority"}},
        {63, "SetTellerID", {text("12")}, {"szTellerID"}},
        {64, "SetTfrToType", {text("5")}, {"nTfrToType"}},
        {65, "SetNoBook", {flag()}, {"nNoBook"}},
        {66, "SetAccount", {text("12")}, {"szAccount"}},
        {71, "SetFeeAmt", {amount()}, {"szFeeAmt"}},
        {72, "SetChecksInAmt", {amount()}, {"szChecksInAmt"}},
        {76, "SetGLDescription", {text("12")}, {"szGLDescription"}},
        {77, "SetTransferAccount", {text("12")}, {"szTransferAccount"}},
        {79, "SetDayTimeProcessor", {flag()}, {"bDayTimeProcessor"}},
        {80, "SetHoldSeqNo", {text("12")}, {"szHoldSeqNo"}},
        {81, "SetHostLogin", {text("id"), text("pw")}, {"szHostLoginID", "szHostLoginPassword"}},
        {82, "SetCCDraftsAmt", {amount()}, {"szCCDraftsAmt"}},
        {83, "SetMrchPodAmt", {amount()}, {"szMrchPodAmt"}},
        {84, "SetFdStampAmt", {amount()}, {"szFdStampAmt"}},
        {87, "SetAllToHost", {flag()}, {"bAllToHost"}},
        {88, "SetPBType", {text("C")}, {"chPBType"}},
        {89, "SetPBLastBookDate", {date()}, {"szPBLastBookDate"}},
        {91, "SetRevOfOride", {flag()}, {"bRevOfOride"}},
        {92, "SetIRACode", {text("12")}, {"szIRACode"}},
        {93, "SetPenalty", {flag()}, {"bPenalty"}},
        {95, "SetSatPoster", {flag()}, {"bSatPoster"}},
        {97, "SetOrigHostResponse", {text("A reply")}, {}},
        {99, "SetLastAccount", {text("12")}, {"szLastAccount"}},
        {102, "SetTellerFirstName", {text("12")}, {"szTellerFirstName"}},
        {103, "SetTellerLastName", {text("12")}, {"szTellerLastName"}},
        {104, "SetSunPoster", {flag()}, {"bSunPoster"}},
    };
    return cases;
}

// Traced for 42: InitHost resets the record, the 13 bytes of szTranAmt become 0x7F, the snapshot
// is taken, and the call with 123.45 overwrites them. The difference is then exactly szTranAmt. If
// 41 and 42 were swapped, szStopAmt would show up instead.
TEST_F(HostTargetByDispId, EachSetterWritesItsOwnField) {
    for (const SetterCase& c : setterCases()) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.member);
        ASSERT_EQ(call(68), plat::Status::Ok);   // InitHost
        // A byte no setter writes, so every write shows.
        for (const std::string& name : c.writes)
            for (std::size_t i = 0; i < kTranRecordLayout.fields.size(); ++i)
                if (kTranRecordLayout.fields[i].name == name)
                    std::memset(reinterpret_cast<char*>(&rec()) + kTranRecordLayout.fields[i].offset, 0x7F,
                                kTranRecordLayout.fields[i].width);
        // Taken after the priming, since otherwise the 0x7F bytes themselves would count as a
        // change.
        const std::vector<std::string> before = fieldBytes(rec());
        // A call that fails ends the whole test, so the setters after it in the table are not
        // tried; a wrong field or name below lets the loop go on.
        ASSERT_EQ(call(c.id, c.args), plat::Status::Ok) << error.description;
        // The whole lists are compared, so a field left unwritten and a stray write to another
        // field both fail. Order counts as well: a new case with several fields must list them as
        // the layout does.
        EXPECT_EQ(changedFields(before, fieldBytes(rec())), c.writes);
        EXPECT_EQ(nameAt(c.id), c.member);
    }
}

TEST_F(HostTargetByDispId, SetCallbackStoresTheRoutineUnderItsIndex) {
    // Only the address matters: the test compares the pointer and never calls through it.
    std::int32_t routine = 0;
    // The address comes first and the index second, the order in which the member declares them.
    ASSERT_EQ(call(75, {plat::Variant(plat::Address{&routine}), shortArg(4)}), plat::Status::Ok) << error.description;
    EXPECT_EQ(testing::Module().App().Callbacks().Get(4), &routine);
    EXPECT_EQ(nameAt(75), "SetCallback");
}

struct GetterCase {
    plat::DispId id;
    const char* member;
    // Runs after InitHost and sets only what its getter needs. IsReentry and IsReversal also set
    // each other's flag to 0, so reading the wrong one gives the wrong answer.
    std::function<void(TranRecord&)> prime;   // gives its field a value no other getter reads
    plat::Variant expected;
};

TEST_F(HostTargetByDispId, EachGetterReadsItsOwnField) {
    // Each copy takes the terminating NUL along, for example 10 bytes for the 9 letters of "Ann
    // Smith". InitHost fills the text with '0' characters, and without the NUL those would be read
    // as part of the answer. The balance "00000012.34" with a blank sign is 12.34, or 123400
    // units.
    const GetterCase cases[] = {
        {15, "GetBalance", [](TranRecord& r) { std::memcpy(r.szBalance, "00000012.34", 12); r.chBalanceSign = ' '; },
         plat::Variant(plat::Currency::fromUnits(123400))},
        {16, "GetCustomerName", [](TranRecord& r) { std::memcpy(r.szCustomerName, "Ann Smith", 10); },
         text("Ann Smith")},
        {17, "GetOverrideID", [](TranRecord& r) { std::memcpy(r.szOverrideID, "0007", 5); }, text("0007")},
        {18, "IsBalancePrinted", [](TranRecord& r) { r.bBalancePrinted = 1; }, plat::Variant(plat::Bool{1})},
        {67, "GetTime", [](TranRecord& r) { r.lResponseTime = 12; }, plat::Variant(std::int32_t{12})},
        {69, "IsReentry", [](TranRecord& r) { r.nReentry = 1; r.nReversal = 0; }, plat::Variant(plat::Bool{1})},
        {70, "IsReversal", [](TranRecord& r) { r.nReversal = 1; r.nReentry = 0; }, plat::Variant(plat::Bool{1})},
        {90, "GetTaxID", [](TranRecord& r) { std::memcpy(r.szTaxID, "123-45-6789", 12); }, text("123-45-6789")},
        {98, "GetLastAccount", [](TranRecord& r) { std::memcpy(r.szLastAccount, "1234567", 8); }, text("1234567")},
    };
    for (const GetterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.member);
        ASSERT_EQ(call(68), plat::Status::Ok);   // InitHost
        // InitHost has to come before this, because it would wipe the primed value.
        c.prime(rec());
        ASSERT_EQ(call(c.id), plat::Status::Ok) << error.description;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(nameAt(c.id), c.member);
    }
}

struct AnswerCase {
    plat::DispId id;
    const char* member;
    std::vector<plat::Variant> args;
    plat::Variant expected;
    // Defaults to a method call, so only the two properties have to name their kind.
    plat::InvokeKind kind = plat::InvokeKind::Method;
};

// The members whose answer does not depend on a host.
TEST_F(HostTargetByDispId, ActionsAnswerAsThemselves) {
    // Gives members 85 and 86 a transport whose two answers differ, so a swap of the two is seen.
    testing::Module().App().CommTransport().Attach(plat::DispatchPtr(new NamedTransport));
    // DiagnosticMode, GetPassword and Options all answer true, so for these the name check is what
    // tells them apart. FilterAccountNum hands "12-34" back with its dash.
    const AnswerCase cases[] = {
        {1, "Verbosity", {}, plat::Variant(std::int16_t{0}), plat::InvokeKind::PropertyGet},
        {2, "DiagnosticMode", {}, plat::Variant(plat::Bool::of(true)), plat::InvokeKind::PropertyGet},
        {5, "GetPassword", {plat::Variant(std::int32_t{0})}, plat::Variant(plat::Bool::of(true))},
        {8, "Options", {}, plat::Variant(plat::Bool::of(true))},
        {20, "GetType", {}, text("Native Host")},
        {21, "GetVersion", {}, text("Version 2,1,0,5")},
        {78, "GetFieldLength", {shortArg(1)}, plat::Variant(std::int16_t{16})},
        {85, "GetCommType", {}, text("Transport Type")},
        {86, "GetCommVersion", {}, text("Transport Version")},
        {94, "GetLastStatus", {}, plat::Variant(std::int32_t{0})},
        {96, "FilterAccountNum", {text("12-34")}, text("12-34")},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.member);
        EXPECT_EQ(call(c.id, c.args, c.kind), plat::Status::Ok) << error.description;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(nameAt(c.id), c.member);
    }
    // The transport sits in the shared application, so it is let go here. The loop above uses
    // EXPECT alone; an ASSERT there would return early and leave it attached for later tests.
    testing::Module().App().CommTransport().Release();
}

// The test workstation has no host.mdb, so the session's actions answer
// without traffic: a posting finds no host code, a sign-on has nothing to do,
// an open or a revive leaves the host off-line.
TEST_F(HostTargetByDispId, SessionActionsAnswerAsThemselvesWithoutAHostDatabase) {
    // Open and Revive both answer -2 here, so a swap of these two shows only in the name check.
    // Post and TellerSignOn take the same argument but answer 1 and 0.
    const AnswerCase cases[] = {
        {19, "Post", {plat::Variant(std::int32_t{0})}, plat::Variant(std::int32_t{1})},
        {13, "TellerSignOn", {plat::Variant(std::int32_t{0})}, plat::Variant(std::int32_t{0})},
        {7, "Open", {}, plat::Variant(std::int32_t{-2})},
        {11, "Revive", {}, plat::Variant(std::int32_t{-2})},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.member);
        EXPECT_EQ(call(c.id, c.args, c.kind), plat::Status::Ok) << error.description;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(nameAt(c.id), c.member);
    }
}

TEST_F(HostTargetByDispId, InitHostClearsTheRecord) {
    // Fills all 13 bytes, the last one included, so that a reset which stops short is noticed.
    std::memset(rec().szTranAmt, 'x', sizeof rec().szTranAmt);
    ASSERT_EQ(call(68), plat::Status::Ok);
    // InitHost leaves '0' in every byte and no terminator, so the text is built by length; reading
    // it as a C string would run on past the field.
    EXPECT_EQ(std::string(rec().szTranAmt, sizeof rec().szTranAmt), std::string(13, '0'));
    EXPECT_EQ(nameAt(68), "InitHost");
}

}  // namespace
}  // namespace marten
