#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace tndpokerlib {

bool CTridoraTableLibBase::MayDropFromQueue() const { return true; }

void CTridoraTableLibBase::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                                 const std::vector<TTndString<char>>& arguments,
                                                 STableMessageBoxRequest::TResultFunction result,
                                                 const TTndString<char>& footer) {
  CTndPokerTableBase::ShowPlayAnotherDialog(textId, arguments, std::move(result), footer);
}

void CTridoraTableLibBase::OnSngResultDialogResult(int32_t result) {
  CTndPokerTableBase::OnSngResultDialogResult(result);
}

void CTridoraTableLibBase::ApplyFooterEntry(const CTndVariant& /*entry*/, TTndString<char>& /*footerText*/,
                                            STournamentPlayAgainParams& /*record*/) {}

void CTridoraTableLibBase::OnBeforeAssetsLoad() {}

void CTridoraTableLibBase::UpdateAdditionalStage(int64_t /*elapsedMs*/) {}

bool CTridoraTableLibBase::IsNudgeSlotFree() { return CTndPokerTableBase::IsNudgeSlotFree(); }

void CTridoraTableLibBase::ReadBoostValues(const CTndVariant& /*payload*/) {}

void CTridoraTableLibBase::ShowProgressNudgeAtReveal() {}

void CTridoraTableLibBase::ShowBoostViewAtReveal() {}

void CTridoraTableLibBase::StartPromotionsAtTableUI() {}

void CTridoraTableLibBase::OnBoostViewHidden() {}

void CTridoraTableLibBase::OnTokenTierReached(const CTndVariant& /*data*/) {}

void CTridoraTableLibBase::OnTokenWinAnimationStarted() {}

void CTridoraTableLibBase::OnTokenWinAnimationDone() {}

void CTridoraTableLibBase::OnJackpotCountdownNudgeShown() {}

}  // namespace tndpokerlib
