// The inquiries of the native engine: the instant inquiry the transaction
// being entered offers, run over the inquiry exchange (inquiry_exchange.h),
// and its answer in the host message dialog.
#include "native_host.h"

#include "dialog_bridge.h"
#include "hostui/host_message_dlg.h"
#include "inquiry_selection.h"
#include "inquiry_types.h"
#include "native_line.h"
#include "native_teller.h"

#include "platform/ui/message_box.h"

namespace marten {

namespace {

constexpr std::int16_t kInstantInquiryEvent = 8;

}  // namespace

InquiryRecords CNativeHost::InquiryRecordsOf() {
    return InquiryRecords{rec_, *pRequest, *pReply, pCurrentEntry, lStatus, nSimEvent};
}

std::int16_t CNativeHost::InquiryAvailable(std::string& text) {
    const InstantInquiryChoice instant = InstantInquiryFor(TransactionOfCommand(FieldText(rec_.szCommandID)),
                                                     rec_.lTransFlags);
    if (instant.nCode != 0) text = instant.strName;
    return instant.nCode;
}

std::int32_t CNativeHost::InstantInquiry(int resend) {
    CNativeTeller teller(*this);
    return InstantInquiryWith(teller, resend != 0);
}

std::int32_t CNativeHost::InstantInquiryWith(InquiryTeller& teller, bool resend) {
    if (bManualOffLine || lStatus != kHostOk) {
        plat::messageBox({"Host is not available.", "Marten", plat::MessageIcon::None});
        return lStatus;
    }
    // The next page goes under the inquiry's own command, which the first
    // page left in the record and which no type table holds.
    const InstantInquiryChoice own =
        resend ? InstantInquiryOfCode(TransactionOfCommand(FieldText(rec_.szCommandID))) : InstantInquiryChoice{};
    std::string name(own.strName);
    const std::int16_t code = own.nCode != 0 ? own.nCode : InquiryAvailable(name);
    if (code == 0 || !pRequest || !pReply) return lStatus;
    if (bSimulation) nSimEvent = kInstantInquiryEvent;
    // The dialog shows the account as the transaction holds it.
    const InquiryShown shown{name, std::string(FieldText(rec_.szAccount)), true};
    CNativeLine line(*this, CNativeLine::Path::Direct);
    return RunInstantInquiry(InquiryRecordsOf(), code, shown, resend, line, teller);
}

void CNativeHost::Inquire(bool bInTransaction, bool bAsk) {
    CNativeTeller teller(*this);
    InquireWith(teller, bInTransaction, bAsk);
}

void CNativeHost::InquireWith(InquiryTeller& teller, bool bInTransaction, bool bAsk) {
    if (bManualOffLine || lStatus != kHostOk) {
        plat::messageBox({"Host is not available.", "Marten", plat::MessageIcon::None});
        return;
    }
    if (!pRequest || !pReply) return;
    const InquiryType* type = nullptr;
    if (bInTransaction) {
        // A transaction whose flags name no inquiry is as unknown as a menu
        // command that is none.
        const std::optional<std::int16_t> settled =
            InTransactionInquiryType(TransactionOfCommand(FieldText(rec_.szCommandID)), rec_.lTransFlags);
        if (settled) {
            nLastInquiryType = *settled;
            type = FindInquiryType(*settled);
        }
    } else {
        type = FindInquiryType(nLastInquiryType);
    }
    if (!type) {
        plat::messageBox({"Unrecognized Inquiry", "Marten", plat::MessageIcon::Warning});
        return;
    }
    InquiryPlan plan;
    plan.bInTransaction = bInTransaction;
    if (bAsk) {
        const std::optional<InquirySelection> selection = SelectInquiry(
            *type, std::string_view(rec_.szAccount, 16), bInTransaction, teller,
            [this](std::string_view text) { return std::string(FormatAccount(text, false).text()); });
        if (!selection) return;
        plan.ask = selection->ask;
        lInquiryKind = static_cast<std::int32_t>(selection->ask.kind);
        inquiryAccount_ = selection->ask.account;
        if (bSimulation) nSimEvent = selection->nSimEvent;
    }
    plan.shown = InquiryShown{std::string(type->strName), NormalisedInquiryAccount(inquiryAccount_), false};
    CNativeLine line(*this, CNativeLine::Path::Direct);
    (void)RunInquiry(InquiryRecordsOf(), plan, line, teller);
}

void CNativeHost::ShowInquiryReply(const CHostReply& reply, const InquiryShown& shown) {
    CEngineDialogBridge bridge(*this, pRequest.get(), pCallbacks);
    CHostMessageDlg dialog(bridge, ShownReplyOf(reply));
    dialog.SetCaption(shown.strCaption);
    dialog.SetAccountText(shown.strAccount);
    dialog.SetInstantInquiry(shown.bInstant);
    (void)dialog.Show();
}

}  // namespace marten
