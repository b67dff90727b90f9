// Test fixture piece: the engine as the host's dialogs see it, with the
// transaction's teller and the verification callback's answers set by the
// test, and every call the dialogs make recorded.
#pragma once

#include "hostui/host_dialog_engine.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marten::testing {

class FakeDialogEngine : public CHostDialogEngine {
public:
    bool bReentry = false;
    char chAuthority = '0';
    std::string strTellerID = "0042";
    // The callback's answers, one per call; nullopt: no callback registered.
    std::optional<std::deque<std::int32_t>> verifierAnswers = std::deque<std::int32_t>{};

    std::vector<std::pair<bool, bool>> inquiries;
    std::vector<std::pair<std::string, std::string>> verifications;   // (teller ID, password)
    std::vector<std::string> overrideIds;

    void Inquire(bool bInTransaction, bool bAsk) override { inquiries.emplace_back(bInTransaction, bAsk); }
    void InstantInquiry(bool) override {}
    void MarkNextPage() override {}
    bool IsReentry() const override { return bReentry; }
    char TellerAuthority() const override { return chAuthority; }
    std::string TellerID() const override { return strTellerID; }
    void SetOverrideID(std::string_view fourCharacters) override { overrideIds.emplace_back(fourCharacters); }

    std::optional<std::int32_t> VerifyOverride(const std::string& tellerId, const std::string& password) override {
        if (!verifierAnswers) return std::nullopt;
        verifications.emplace_back(tellerId, password);
        if (verifierAnswers->empty()) return -1;
        const std::int32_t answer = verifierAnswers->front();
        verifierAnswers->pop_front();
        return answer;
    }
};

}  // namespace marten::testing
