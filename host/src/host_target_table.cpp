// The dispatch table of "Marten.HostTarget". The position of a member is its
// DISPID, which is what the teller application compiled against: members are
// only ever appended, never moved.
#include "host_target.h"

namespace marten {

const plat::DispatchTable<CHostTarget>& CHostTarget::dispatchTable() {
    using T = CHostTarget;
    static const plat::DispatchTable<CHostTarget> table("CHostTarget", {
        plat::property<&T::GetVerbosity, &T::SetVerbosity>("Verbosity"),       //   1
        plat::property<&T::GetDiagnosticMode, &T::SetDiagnosticMode>("DiagnosticMode"),  //   2
        plat::method<&T::Close>("Close"),                                      //   3
        plat::method<&T::NewDay>("NewDay"),                                    //   4
        plat::method<&T::GetPassword>("GetPassword", {"which"}),               //   5
        plat::method<&T::Inquire>("Inquire", {"unused", "inTransaction"}),     //   6
        plat::method<&T::Open>("Open"),                                        //   7
        plat::method<&T::Options>("Options"),                                  //   8
        plat::method<&T::PbUpdate>("PbUpdate", {"all"}),                       //   9
        plat::method<&T::PostStart>("PostStart"),                              //  10
        plat::method<&T::Revive>("Revive"),                                    //  11
        plat::method<&T::GetStatus>("GetStatus", {"which"}),                   //  12
        plat::method<&T::TellerSignOn>("TellerSignOn", {"teller"}),            //  13
        plat::method<&T::TellerSignOff>("TellerSignOff", {"unused"}),          //  14
        plat::method<&T::GetBalance>("GetBalance"),                            //  15
        plat::method<&T::GetCustomerName>("GetCustomerName"),                  //  16
        plat::method<&T::GetOverrideID>("GetOverrideID"),                      //  17
        plat::method<&T::IsBalancePrinted>("IsBalancePrinted"),                //  18
        plat::method<&T::Post>("Post", {"unused"}),                            //  19
        plat::method<&T::GetType>("GetType"),                                  //  20
        plat::method<&T::GetVersion>("GetVersion"),                            //  21
        plat::method<&T::BuildHostMenus>("BuildHostMenus", {"menu"}),          //  22
        plat::method<&T::OnTransaction>("OnTransaction", {"command", "menu"}), //  23
        plat::method<&T::SetBookType>("SetBookType", {"flag"}),                //  24
        plat::method<&T::SetNewAccount>("SetNewAccount", {"flag"}),            //  25
        plat::method<&T::SetNewDay>("SetNewDay", {"flag"}),                    //  26
        plat::method<&T::SetUserID>("SetUserID", {"text"}),                    //  27
        plat::method<&T::SetReentry>("SetReentry", {"flag"}),                  //  28
        plat::method<&T::SetReversal>("SetReversal", {"flag"}),                //  29
        plat::method<&T::SetTraining>("SetTraining", {"flag"}),                //  30
        plat::method<&T::SetCashInAmt>("SetCashInAmt", {"amount"}),            //  31
        plat::method<&T::SetBondAmt>("SetBondAmt", {"amount"}),                //  32
        plat::method<&T::SetBondInterest>("SetBondInterest", {"amount"}),      //  33
        plat::method<&T::SetCashOutAmt>("SetCashOutAmt", {"amount"}),          //  34
        plat::method<&T::SetCurrentCashAmt>("SetCurrentCashAmt", {"amount"}),  //  35
        plat::method<&T::SetHoldAmt>("SetHoldAmt", {"amount"}),                //  36
        plat::method<&T::SetOnUsIn>("SetOnUsIn", {"amount"}),                  //  37
        plat::method<&T::SetOtherIn>("SetOtherIn", {"amount"}),                //  38
        plat::method<&T::SetPbBalance>("SetPbBalance", {"amount"}),            //  39
        plat::method<&T::SetStashAmt>("SetStashAmt", {"amount"}),              //  40
        plat::method<&T::SetStopAmt>("SetStopAmt", {"amount"}),                //  41
        plat::method<&T::SetTranAmt>("SetTranAmt", {"amount"}),                //  42
        plat::method<&T::SetDate>("SetDate", {"date"}),                        //  43
        plat::method<&T::SetEffDate>("SetEffDate", {"date"}),                  //  44
        plat::method<&T::SetExpDate>("SetExpDate", {"date"}),                  //  45
        plat::method<&T::SetOrigDate>("SetOrigDate", {"date"}),                //  46
        plat::method<&T::SetTime>("SetTime", {"time"}),                        //  47
        plat::method<&T::SetCommandID>("SetCommandID", {"command"}),           //  48
        plat::method<&T::SetTransFlags>("SetTransFlags", {"flags"}),           //  49
        plat::method<&T::SetSplitCode>("SetSplitCode", {"code"}),              //  50
        plat::method<&T::SetBankID>("SetBankID", {"text"}),                    //  51
        plat::method<&T::SetBranchID>("SetBranchID", {"text"}),                //  52
        plat::method<&T::SetCheckNum1>("SetCheckNum1", {"text"}),              //  53
        plat::method<&T::SetCheckNum2>("SetCheckNum2", {"text"}),              //  54
        plat::method<&T::SetHoldDays>("SetHoldDays", {"text"}),                //  55
        plat::method<&T::SetJnlSequence>("SetJnlSequence", {"text"}),          //  56
        plat::method<&T::SetPassword>("SetPassword", {"text"}),                //  57
        plat::method<&T::SetReason>("SetReason", {"text"}),                    //  58
        plat::method<&T::SetRefNum>("SetRefNum", {"text"}),                    //  59
        plat::method<&T::SetRevSequence>("SetRevSequence", {"text"}),          //  60
        plat::method<&T::SetStationID>("SetStationID", {"text"}),              //  61
        plat::method<&T::SetTellerAuthority>("SetTellerAuthority", {"text"}),  //  62
        plat::method<&T::SetTellerID>("SetTellerID", {"text"}),                //  63
        plat::method<&T::SetTfrToType>("SetTfrToType", {"text"}),              //  64
        plat::method<&T::SetNoBook>("SetNoBook", {"flag"}),                    //  65
        plat::method<&T::SetAccount>("SetAccount", {"text"}),                  //  66
        plat::method<&T::GetTime>("GetTime"),                                  //  67
        plat::method<&T::InitHost>("InitHost"),                                //  68
        plat::method<&T::IsReentry>("IsReentry"),                              //  69
        plat::method<&T::IsReversal>("IsReversal"),                            //  70
        plat::method<&T::SetFeeAmt>("SetFeeAmt", {"amount"}),                  //  71
        plat::method<&T::SetChecksInAmt>("SetChecksInAmt", {"amount"}),        //  72
        plat::method<&T::GetLastMessage>("GetLastMessage"),                    //  73
        plat::method<&T::ShowHostMsg>("ShowHostMsg", {"text"}),                //  74
        plat::method<&T::SetCallback>("SetCallback", {"routine", "index"}),    //  75
        plat::method<&T::SetGLDescription>("SetGLDescription", {"text"}),      //  76
        plat::method<&T::SetTransferAccount>("SetTransferAccount", {"text"}),  //  77
        plat::method<&T::GetFieldLength>("GetFieldLength", {"index"}),         //  78
        plat::method<&T::SetDayTimeProcessor>("SetDayTimeProcessor", {"flag"}),  //  79
        plat::method<&T::SetHoldSeqNo>("SetHoldSeqNo", {"text"}),              //  80
        plat::method<&T::SetHostLogin>("SetHostLogin", {"id", "password"}),    //  81
        plat::method<&T::SetCCDraftsAmt>("SetCCDraftsAmt", {"amount"}),        //  82
        plat::method<&T::SetMrchPodAmt>("SetMrchPodAmt", {"amount"}),          //  83
        plat::method<&T::SetFdStampAmt>("SetFdStampAmt", {"amount"}),          //  84
        plat::method<&T::GetCommType>("GetCommType"),                          //  85
        plat::method<&T::GetCommVersion>("GetCommVersion"),                    //  86
        plat::method<&T::SetAllToHost>("SetAllToHost", {"flag"}),              //  87
        plat::method<&T::SetPBType>("SetPBType", {"text"}),                    //  88
        plat::method<&T::SetPBLastBookDate>("SetPBLastBookDate", {"date"}),    //  89
        plat::method<&T::GetTaxID>("GetTaxID"),                                //  90
        plat::method<&T::SetRevOfOride>("SetRevOfOride", {"flag"}),            //  91
        plat::method<&T::SetIRACode>("SetIRACode", {"text"}),                  //  92
        plat::method<&T::SetPenalty>("SetPenalty", {"flag"}),                  //  93
        plat::method<&T::GetLastStatus>("GetLastStatus"),                      //  94
        plat::method<&T::SetSatPoster>("SetSatPoster", {"flag"}),              //  95
        plat::method<&T::FilterAccountNum>("FilterAccountNum", {"text"}),      //  96
        plat::method<&T::SetOrigHostResponse>("SetOrigHostResponse", {"text"}),  //  97
        plat::method<&T::GetLastAccount>("GetLastAccount"),                    //  98
        plat::method<&T::SetLastAccount>("SetLastAccount", {"text"}),          //  99
        plat::method<&T::InstantInquiry>("InstantInquiry"),                    // 100
        plat::method<&T::InquiryAvailable>("InquiryAvailable"),                // 101
        plat::method<&T::SetTellerFirstName>("SetTellerFirstName", {"text"}),  // 102
        plat::method<&T::SetTellerLastName>("SetTellerLastName", {"text"}),    // 103
        plat::method<&T::SetSunPoster>("SetSunPoster", {"flag"}),              // 104
    });
    return table;
}

}  // namespace marten
