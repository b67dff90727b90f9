// The dispatch table of "Marten.HostTarget", built from its contract
// (interfaces/marten_members.h). The position of a member is its DISPID,
// which is what the teller application compiled against: members are only
// ever appended, never moved.
//
// Each line names a member once: MEMBER(SetReentry) takes the DISPID
// kSetReentry and the function &CHostTarget::SetReentry from the one token,
// and the build fails unless the contract's member at that DISPID has the
// same name, the function's types are the contract's, and the lines follow
// the contract's order. A DISPID cannot be paired with the wrong function.
#include "host_target.h"

#include "interfaces/contract_table.h"
#include "interfaces/marten_members.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace marten {

namespace {

// A member's name as a template argument, to be held against the contract's.
template <std::size_t N>
struct Token {
    // N counts the terminating null: for "Close" it is 6. The array is public because a class type
    // can serve as a template argument only if its members are public.
    char text[N];
    // Left non-explicit so that a string literal written as a template argument converts to a
    // Token by itself, with N deduced from its length. Being consteval, it runs during compilation
    // and leaves no work for run time.
    consteval Token(const char (&s)[N]) { std::copy_n(s, N, text); }
    // Leaves out the terminating null, so "Close" gives 5 characters. With N instead of N - 1 the
    // view would be one character longer than the name and the comparison with the contract would
    // fail.
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// Looks up the contract's member by DISPID and compares its name with the token character by
// character, so a difference in case alone counts as a mismatch. It is evaluated inside
// static_assert, which requires the contract's lookup to be usable at compile time.
template <plat::DispId Id, Token Name>
constexpr bool NamedInContract() {
    return marten_contract::member(Id).name == Name.view();
}

// Adds the name check to the contract's own entry and nothing else; the entry itself comes from
// the base. The check fires when MEMBER creates an object of the type. Pairing kClose with the
// token "NewDay", for example, stops the build there.
template <plat::DispId Id, Token Name, auto Fn>
struct ContractMethod : contract::Entry<CHostTarget, marten_contract::kMembers, Id, Fn> {
    static_assert(NamedInContract<Id, Name>(), "the contract names another member at this DISPID");
};

// The same check for a property, where one DISPID stands for two functions, a reader and a writer.
// The name held against the contract is the bare one, "Verbosity", without Get or Set.
template <plat::DispId Id, Token Name, auto Get, auto Put>
struct ContractProperty : contract::PropertyEntry<CHostTarget, marten_contract::kMembers, Id, Get, Put> {
    static_assert(NamedInContract<Id, Name>(), "the contract names another member at this DISPID");
};

// MEMBER(Close) becomes ContractMethod<marten_contract::kClose, "Close", &CHostTarget::Close>{}.
// The function is taken as an auto template argument, so its name must not be overloaded in
// CHostTarget: the compiler could not tell which one is meant. Renaming a member means changing
// the method, the contract's constant and the contract's name together.
#define MEMBER(fn) ContractMethod<marten_contract::k##fn, #fn, &CHostTarget::fn>{}
// PROPERTY(Verbosity) takes kVerbosity, "Verbosity", GetVerbosity and SetVerbosity from the one
// word. It fits only a pair named Get and Set; IsReversal and SetReversal are therefore two MEMBER
// lines, with DISPIDs 70 and 29.
#define PROPERTY(p) ContractProperty<marten_contract::k##p, #p, &CHostTarget::Get##p, &CHostTarget::Set##p>{}

// The engine's status codes are the ones the contract promises.
static_assert(kHostOk == marten_contract::kStatusOk && kHostNoCode == marten_contract::kStatusNoCode &&
              kHostOffLine == marten_contract::kStatusOffLine &&
              kHostLoginRefused == marten_contract::kStatusLoginRefused &&
              kHostRejected == marten_contract::kStatusRejected &&
              kHostTellerOverrideCancelled == marten_contract::kStatusTellerOverrideCancelled &&
              kHostSupervisorOverrideCancelled == marten_contract::kStatusSupervisorOverrideCancelled &&
              kHostModify == marten_contract::kStatusModify);

}  // namespace

// Answers the same table at each call. A property takes one position although it has two
// functions, so after Verbosity and DiagnosticMode the first method, Close, is 3 and not 5. The
// numbers at the right are comments for the reader; the values that count are the contract's
// constants. A new member goes after SetSunPoster, as 105, with its contract entry added in the
// same change.
const plat::DispatchTable<CHostTarget>& CHostTarget::dispatchTable() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even if two threads arrive together. Building it on demand also avoids depending on the
    // order in which globals of different source files are initialised.
    static const plat::DispatchTable<CHostTarget> table =
        contract::TableOf<CHostTarget, marten_contract::kMembers>(
            "CHostTarget",
            PROPERTY(Verbosity),              //   1
            PROPERTY(DiagnosticMode),         //   2
            MEMBER(Close),                    //   3
            MEMBER(NewDay),                   //   4
            MEMBER(GetPassword),              //   5
            MEMBER(Inquire),                  //   6
            MEMBER(Open),                     //   7
            MEMBER(Options),                  //   8
            MEMBER(PbUpdate),                 //   9
            MEMBER(PostStart),                //  10
            MEMBER(Revive),                   //  11
            MEMBER(GetStatus),                //  12
            MEMBER(TellerSignOn),             //  13
            MEMBER(TellerSignOff),            //  14
            MEMBER(GetBalance),               //  15
            MEMBER(GetCustomerName),          //  16
            MEMBER(GetOverrideID),            //  17
            MEMBER(IsBalancePrinted),         //  18
            MEMBER(Post),                     //  19
            MEMBER(GetType),                  //  20
            MEMBER(GetVersion),               //  21
            MEMBER(BuildHostMenus),           //  22
            MEMBER(OnTransaction),            //  23
            MEMBER(SetBookType),              //  24
            MEMBER(SetNewAccount),            //  25
            MEMBER(SetNewDay),                //  26
            MEMBER(SetUserID),                //  27
            MEMBER(SetReentry),               //  28
            MEMBER(SetReversal),              //  29
            MEMBER(SetTraining),              //  30
            MEMBER(SetCashInAmt),             //  31
            MEMBER(SetBondAmt),               //  32
            MEMBER(SetBondInterest),          //  33
            MEMBER(SetCashOutAmt),            //  34
            MEMBER(SetCurrentCashAmt),        //  35
            MEMBER(SetHoldAmt),               //  36
            MEMBER(SetOnUsIn),                //  37
            MEMBER(SetOtherIn),               //  38
            MEMBER(SetPbBalance),             //  39
            MEMBER(SetStashAmt),              //  40
            MEMBER(SetStopAmt),               //  41
            MEMBER(SetTranAmt),               //  42
            MEMBER(SetDate),                  //  43
            MEMBER(SetEffDate),               //  44
            MEMBER(SetExpDate),               //  45
            MEMBER(SetOrigDate),              //  46
            MEMBER(SetTime),                  //  47
            MEMBER(SetCommandID),             //  48
            MEMBER(SetTransFlags),            //  49
            MEMBER(SetSplitCode),             //  50
            MEMBER(SetBankID),                //  51
            MEMBER(SetBranchID),              //  52
            MEMBER(SetCheckNum1),             //  53
            MEMBER(SetCheckNum2),             //  54
            MEMBER(SetHoldDays),              //  55
            MEMBER(SetJnlSequence),           //  56
            MEMBER(SetPassword),              //  57
            MEMBER(SetReason),                //  58
            MEMBER(SetRefNum),                //  59
            MEMBER(SetRevSequence),           //  60
            MEMBER(SetStationID),             //  61
            MEMBER(SetTellerAuthority),       //  62
            MEMBER(SetTellerID),              //  63
            MEMBER(SetTfrToType),             //  64
            MEMBER(SetNoBook),                //  65
            MEMBER(SetAccount),               //  66
            MEMBER(GetTime),                  //  67
            MEMBER(InitHost),                 //  68
            MEMBER(IsReentry),                //  69
            MEMBER(IsReversal),               //  70
            MEMBER(SetFeeAmt),                //  71
            MEMBER(SetChecksInAmt),           //  72
            MEMBER(GetLastMessage),           //  73
            MEMBER(ShowHostMsg),              //  74
            MEMBER(SetCallback),              //  75
            MEMBER(SetGLDescription),         //  76
            MEMBER(SetTransferAccount),       //  77
            MEMBER(GetFieldLength),           //  78
            MEMBER(SetDayTimeProcessor),      //  79
            MEMBER(SetHoldSeqNo),             //  80
            MEMBER(SetHostLogin),             //  81
            MEMBER(SetCCDraftsAmt),           //  82
            MEMBER(SetMrchPodAmt),            //  83
            MEMBER(SetFdStampAmt),            //  84
            MEMBER(GetCommType),              //  85
            MEMBER(GetCommVersion),           //  86
            MEMBER(SetAllToHost),             //  87
            MEMBER(SetPBType),                //  88
            MEMBER(SetPBLastBookDate),        //  89
            MEMBER(GetTaxID),                 //  90
            MEMBER(SetRevOfOride),            //  91
            MEMBER(SetIRACode),               //  92
            MEMBER(SetPenalty),               //  93
            MEMBER(GetLastStatus),            //  94
            MEMBER(SetSatPoster),             //  95
            MEMBER(FilterAccountNum),         //  96
            MEMBER(SetOrigHostResponse),      //  97
            MEMBER(GetLastAccount),           //  98
            MEMBER(SetLastAccount),           //  99
            MEMBER(InstantInquiry),           // 100
            MEMBER(InquiryAvailable),         // 101
            MEMBER(SetTellerFirstName),       // 102
            MEMBER(SetTellerLastName),        // 103
            MEMBER(SetSunPoster));            // 104
    // The reference may be kept by the caller, since the table lives until the program's statics
    // are destroyed.
    return table;
}

#undef MEMBER
#undef PROPERTY

}  // namespace marten
