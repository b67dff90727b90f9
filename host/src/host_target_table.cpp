// The dispatch table of "Marten.HostTarget". The position of a member is its
// DISPID, which is what the teller application compiled against: members are
// only ever appended, never moved.
#include "host_target.h"

namespace marten {

const plat::DispatchTable<CHostTarget>& CHostTarget::dispatchTable() {
    using T = CHostTarget;
    static const plat::DispatchTable<CHostTarget> table("CHostTarget", {
        plat::property<&T::GetVerbosity, &T::SetVerbosity>("Verbosity"),            //   1
        plat::property<&T::GetDiagnosticMode, &T::SetDiagnosticMode>("DiagnosticMode"),  //   2
        plat::method<&T::Close>("Close"),                                      //   3
        plat::method<&T::NewDay>("NewDay"),                                    //   4
        plat::method<&T::GetPassword>("GetPassword"),                          //   5
        plat::method<&T::Inquire>("Inquire"),                                  //   6
        plat::method<&T::Open>("Open"),                                        //   7
        plat::method<&T::Options>("Options"),                                  //   8
        plat::method<&T::PbUpdate>("PbUpdate"),                                //   9
        plat::method<&T::PostStart>("PostStart"),                              //  10
        plat::method<&T::Revive>("Revive"),                                    //  11
        plat::method<&T::GetStatus>("GetStatus"),                              //  12
        plat::method<&T::TellerSignOn>("TellerSignOn"),                        //  13
        plat::method<&T::TellerSignOff>("TellerSignOff"),                      //  14
        plat::method<&T::GetBalance>("GetBalance"),                            //  15
        plat::method<&T::GetCustomerName>("GetCustomerName"),                  //  16
        plat::method<&T::GetOverrideID>("GetOverrideID"),                      //  17
        plat::method<&T::IsBalancePrinted>("IsBalancePrinted"),                //  18
        plat::method<&T::Post>("Post"),                                        //  19
        plat::method<&T::GetType>("GetType"),                                  //  20
        plat::method<&T::GetVersion>("GetVersion"),                            //  21
        plat::method<&T::BuildHostMenus>("BuildHostMenus"),                    //  22
        plat::method<&T::OnTransaction>("OnTransaction"),                      //  23
        plat::method<&T::SetBookType>("SetBookType"),                          //  24
        plat::method<&T::SetNewAccount>("SetNewAccount"),                      //  25
        plat::method<&T::SetNewDay>("SetNewDay"),                              //  26
        plat::method<&T::SetUserID>("SetUserID"),                              //  27
        plat::method<&T::SetReentry>("SetReentry"),                            //  28
        plat::method<&T::SetReversal>("SetReversal"),                          //  29
        plat::method<&T::SetTraining>("SetTraining"),                          //  30
        plat::method<&T::SetCashInAmt>("SetCashInAmt"),                        //  31
        plat::method<&T::SetBondAmt>("SetBondAmt"),                            //  32
        plat::method<&T::SetBondInterest>("SetBondInterest"),                  //  33
        plat::method<&T::SetCashOutAmt>("SetCashOutAmt"),                      //  34
        plat::method<&T::SetCurrentCashAmt>("SetCurrentCashAmt"),              //  35
        plat::method<&T::SetHoldAmt>("SetHoldAmt"),                            //  36
        plat::method<&T::SetOnUsIn>("SetOnUsIn"),                              //  37
        plat::method<&T::SetOtherIn>("SetOtherIn"),                            //  38
        plat::method<&T::SetPbBalance>("SetPbBalance"),                        //  39
        plat::method<&T::SetStashAmt>("SetStashAmt"),                          //  40
        plat::method<&T::SetStopAmt>("SetStopAmt"),                            //  41
        plat::method<&T::SetTranAmt>("SetTranAmt"),                            //  42
        plat::method<&T::SetDate>("SetDate"),                                  //  43
        plat::method<&T::SetEffDate>("SetEffDate"),                            //  44
        plat::method<&T::SetExpDate>("SetExpDate"),                            //  45
        plat::method<&T::SetOrigDate>("SetOrigDate"),                          //  46
        plat::method<&T::SetTime>("SetTime"),                                  //  47
        plat::method<&T::SetCommandID>("SetCommandID"),                        //  48
        plat::method<&T::SetTransFlags>("SetTransFlags"),                      //  49
        plat::method<&T::SetSplitCode>("SetSplitCode"),                        //  50
        plat::method<&T::SetBankID>("SetBankID"),                              //  51
        plat::method<&T::SetBranchID>("SetBranchID"),                          //  52
        plat::method<&T::SetCheckNum1>("SetCheckNum1"),                        //  53
        plat::method<&T::SetCheckNum2>("SetCheckNum2"),                        //  54
        plat::method<&T::SetHoldDays>("SetHoldDays"),                          //  55
        plat::method<&T::SetJnlSequence>("SetJnlSequence"),                    //  56
        plat::method<&T::SetPassword>("SetPassword"),                          //  57
        plat::method<&T::SetReason>("SetReason"),                              //  58
        plat::method<&T::SetRefNum>("SetRefNum"),                              //  59
        plat::method<&T::SetRevSequence>("SetRevSequence"),                    //  60
        plat::method<&T::SetStationID>("SetStationID"),                        //  61
        plat::method<&T::SetTellerAuthority>("SetTellerAuthority"),            //  62
        plat::method<&T::SetTellerID>("SetTellerID"),                          //  63
        plat::method<&T::SetTfrToType>("SetTfrToType"),                        //  64
        plat::method<&T::SetNoBook>("SetNoBook"),                              //  65
        plat::method<&T::SetAccount>("SetAccount"),                            //  66
        plat::method<&T::GetTime>("GetTime"),                                  //  67
        plat::method<&T::InitHost>("InitHost"),                                //  68
        plat::method<&T::IsReentry>("IsReentry"),                              //  69
        plat::method<&T::IsReversal>("IsReversal"),                            //  70
        plat::method<&T::SetFeeAmt>("SetFeeAmt"),                              //  71
        plat::method<&T::SetChecksInAmt>("SetChecksInAmt"),                    //  72
        plat::method<&T::GetLastMessage>("GetLastMessage"),                    //  73
        plat::method<&T::ShowHostMsg>("ShowHostMsg"),                          //  74
        plat::method<&T::SetCallback>("SetCallback"),                          //  75
        plat::method<&T::SetGLDescription>("SetGLDescription"),                //  76
        plat::method<&T::SetTransferAccount>("SetTransferAccount"),            //  77
        plat::method<&T::GetFieldLength>("GetFieldLength"),                    //  78
        plat::method<&T::SetDayTimeProcessor>("SetDayTimeProcessor"),          //  79
        plat::method<&T::SetHoldSeqNo>("SetHoldSeqNo"),                        //  80
        plat::method<&T::SetHostLogin>("SetHostLogin"),                        //  81
        plat::method<&T::SetCCDraftsAmt>("SetCCDraftsAmt"),                    //  82
        plat::method<&T::SetMrchPodAmt>("SetMrchPodAmt"),                      //  83
        plat::method<&T::SetFdStampAmt>("SetFdStampAmt"),                      //  84
        plat::method<&T::GetCommType>("GetCommType"),                          //  85
        plat::method<&T::GetCommVersion>("GetCommVersion"),                    //  86
        plat::method<&T::SetAllToHost>("SetAllToHost"),                        //  87
        plat::method<&T::SetPBType>("SetPBType"),                              //  88
        plat::method<&T::SetPBLastBookDate>("SetPBLastBookDate"),              //  89
        plat::method<&T::GetTaxID>("GetTaxID"),                                //  90
        plat::method<&T::SetRevOfOride>("SetRevOfOride"),                      //  91
        plat::method<&T::SetIRACode>("SetIRACode"),                            //  92
        plat::method<&T::SetPenalty>("SetPenalty"),                            //  93
        plat::method<&T::GetLastStatus>("GetLastStatus"),                      //  94
        plat::method<&T::SetSatPoster>("SetSatPoster"),                        //  95
        plat::method<&T::FilterAccountNum>("FilterAccountNum"),                //  96
        plat::method<&T::SetOrigHostResponse>("SetOrigHostResponse"),          //  97
        plat::method<&T::GetLastAccount>("GetLastAccount"),                    //  98
        plat::method<&T::SetLastAccount>("SetLastAccount"),                    //  99
        plat::method<&T::InstantInquiry>("InstantInquiry"),                    // 100
        plat::method<&T::InquiryAvailable>("InquiryAvailable"),                // 101
        plat::method<&T::SetTellerFirstName>("SetTellerFirstName"),            // 102
        plat::method<&T::SetTellerLastName>("SetTellerLastName"),              // 103
        plat::method<&T::SetSunPoster>("SetSunPoster"),                        // 104
    });
    return table;
}

}  // namespace marten
