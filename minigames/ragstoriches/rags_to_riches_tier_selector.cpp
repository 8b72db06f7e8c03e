#include "minigames/ragstoriches/rags_to_riches_tier_selector.h"

#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/ipoker_tokens_tiers_promotion_game_data_storage.h"
#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

namespace tandu_ragstoriches {

void CTndRagsToRichesTierSelector::SetEnabled(bool enabled) {
  m_enabled = enabled;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const auto tier = static_cast<int32_t>(i);
    bool live = enabled;
    if (m_storage) live = enabled ? m_storage->GetTokens(tier) >= 1 : tier == m_selectedTier;
    m_buttons[i]->SetEnabled(live);
  }
}

void CTndRagsToRichesTierSelector::UpdateTiers(tndpokerlib::ITndPokerTokensTiersPromotionGameDataStorage& storage) {
  if (m_buttons.empty()) return;
  if (!m_storage) m_storage = &storage;
  if (!CurrentRoot()) return;
  tndpokerlib::CTndStageLock lock(m_stage);
  const int32_t roundTier = storage.GetRoundTier();
  for (int32_t i = 0; i < storage.GetTierCount() && i < static_cast<int32_t>(m_buttons.size()); ++i) {
    tndpokerlib::CTndPromoGameTierButtonCtrl& button = *m_buttons[static_cast<size_t>(i)];
    const int32_t tokens = storage.GetTokens(i);
    if ((tokens < 1 && i != roundTier) || storage.GetPrizeCount(i) < 1) {
      // A button starts unshown to itself though its definition draws it:
      // shown first, so that hiding it takes.
      button.Show(true);
      button.Show(false);
      button.SetCurrent(false);
      continue;
    }
    button.Show(true);
    button.SetTokensCount(tokens > 0 ? static_cast<uint32_t>(tokens) : 0u);
    const bool selected = roundTier >= 0 && i == m_selectedTier;
    button.SetCurrent(selected);
    button.SetEnabled((tokens > 0 && roundTier < 0) || selected);
  }
}

bool CTndRagsToRichesTierSelector::SelectTier(int32_t index, bool playAnimation, bool notify) {
  if (index < 0 || index >= static_cast<int32_t>(m_buttons.size()) || !CurrentRoot()) return false;
  tndpokerlib::CTndStageLock lock(m_stage);
  SetCurrentMark(m_selectedTier, false);
  m_selectedTier = index;
  SetCurrentMark(index, true);
  if (playAnimation) m_buttons[static_cast<size_t>(index)]->PlayButtonAnimation();
  if (notify) Post(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED, index);
  return true;
}

void CTndRagsToRichesTierSelector::OnTierButtonClicked(int32_t index) {
  if (!m_enabled) return;
  if (index != m_selectedTier) {
    SelectTier(index, true, true);
    return;
  }
  if (CurrentRoot()) Post(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED, index);
}

}  // namespace tandu_ragstoriches
