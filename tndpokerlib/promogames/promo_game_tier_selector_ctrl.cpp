#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/ipoker_tokens_tiers_promotion_game_data_storage.h"
#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmLButtonUp = 514;

// Holds the stage's lock for the scope; nothing for no stage.
class CStageLock {
 public:
  explicit CStageLock(libvint::IStage* stage) : m_object(dynamic_cast<libvint::CDisplayObject*>(stage)) {
    if (m_object != nullptr) m_object->Lock();
  }
  ~CStageLock() {
    if (m_object != nullptr) m_object->Unlock();
  }
  CStageLock(const CStageLock&) = delete;
  CStageLock& operator=(const CStageLock&) = delete;

 private:
  libvint::CDisplayObject* m_object;
};

}  // namespace

CTndPromoGameTierSelectorCtrl::CTndPromoGameTierSelectorCtrl() { m_buttons.reserve(3); }

CTndPromoGameTierSelectorCtrl::~CTndPromoGameTierSelectorCtrl() = default;

int32_t CTndPromoGameTierSelectorCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != kWmLButtonUp || sender == nullptr || !m_visible || !m_enabled || CurrentRoot() == nullptr) return -1;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i]->GetTouchableObject() != sender) continue;
    // A tier that cannot be played takes no click.
    if (!m_buttons[i]->IsEnabled()) return -1;
    const auto index = static_cast<int32_t>(i);
    OnTierButtonClicked(index);
    Post(VRM_TNDPOKERLIB_PROMO_GAME_TIER_CLICK, index);
    return 0;
  }
  return -1;
}

bool CTndPromoGameTierSelectorCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (m_stage != nullptr || !root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  m_name = root->GetName();
  BindToStage(m_stage);
  libvint::IDisplayObject* found = CurrentRoot();
  if (found == nullptr) return true;
  ReadButtonDefinition();
  for (int32_t i = 0;; ++i) {
    const TTndString<char> name = TTndString<char>::Format("%sButton%d", m_name.c_str(), i);
    const std::shared_ptr<libvint::IDisplayObject> object = m_stage->FindObjectByNameUnderShared(name, found);
    if (!object) break;
    auto button = std::make_shared<CTndPromoGameTierButtonCtrl>();
    if (m_hasButtonDefinition) button->SetDefinition(&m_buttonDefinition);
    if (!button->Create(object, {})) break;
    m_buttons.push_back(std::move(button));
  }
  return true;
}

bool CTndPromoGameTierSelectorCtrl::Show(bool show) {
  if (m_stage == nullptr || CurrentRoot() == nullptr || show == m_visible) return false;
  const CStageLock lock(m_stage);
  if (show) BindToStage(m_stage);
  auto* root = dynamic_cast<libvint::CDisplayObject*>(CurrentRoot());
  if (root != nullptr) root->SetVisible(show);
  m_visible = show;
  return true;
}

void CTndPromoGameTierSelectorCtrl::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_visible) {
    SetCurrentMark(m_selectedTier, false);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(CurrentRoot());
    if (root != nullptr) root->SetVisible(false);
  }
  for (const auto& button : m_buttons) button->SetOrientation(orientation, extra);
}

void CTndPromoGameTierSelectorCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_visible) {
    for (const auto& button : m_buttons) button->Resize(orientation, stage);
    return;
  }
  const CStageLock lock(m_stage);
  BindToStage(stage);
  if (CurrentRoot() != nullptr) ReadButtonDefinition();
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_hasButtonDefinition) m_buttons[i]->SetDefinition(&m_buttonDefinition);
    m_buttons[i]->Resize(orientation, stage);
    m_buttons[i]->SetEnabled(m_enabled && Playable(i));
  }
  SetCurrentMark(m_selectedTier, true);
  auto* root = dynamic_cast<libvint::CDisplayObject*>(CurrentRoot());
  if (root != nullptr) root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoGameTierSelectorCtrl::GetRootObject() {
  const auto found = m_roots.find(m_currentStage);
  return found == m_roots.end() ? nullptr : found->second.lock();
}

void CTndPromoGameTierSelectorCtrl::SetEnabled(bool enabled) {
  const CStageLock lock(m_stage);
  m_enabled = enabled;
  for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->SetEnabled(enabled && Playable(i));
}

void CTndPromoGameTierSelectorCtrl::UpdateTiers(ITndPokerTokensTiersPromotionGameDataStorage& storage) {
  if (m_buttons.empty() || CurrentRoot() == nullptr) return;
  const CStageLock lock(m_stage);
  const auto buttons = static_cast<int32_t>(m_buttons.size());
  const int32_t tiers = storage.GetTierCount();
  const int32_t roundTier = storage.GetRoundTier();
  int32_t first = -1;
  int32_t second = -1;
  bool deselected = false;
  m_unavailable.assign(m_buttons.size(), false);
  for (int32_t i = 0; i < tiers && i < buttons; ++i) {
    CTndPromoGameTierButtonCtrl& button = *m_buttons[static_cast<size_t>(i)];
    const int32_t tokens = storage.GetTokens(i);
    const bool available = (tokens > 0 || i == roundTier) && storage.GetPrizeCount(i) > 0;
    m_unavailable[static_cast<size_t>(i)] = !available;
    // A tier a round emptied says so: its old count would offer a token it no longer has.
    button.SetTokensCount(tokens > 0 ? static_cast<uint32_t>(tokens) : 0u);
    if (!available) {
      button.SetEnabled(false);
      if (i == m_selectedTier) {
        SetCurrentMark(i, false);
        m_selectedTier = -1;
        deselected = true;
      }
      continue;
    }
    button.SetEnabled(true);
    // A tier deselected in this pass left no selection behind.
    if (m_selectedTier < 0 && first < 0) first = i;
    if (!deselected || second < 0) second = i;
  }
  if (first >= 0) {
    SelectTier(first, true, true);
  } else if (deselected && second >= 0) {
    SelectTier(second, true, true);
  }
}

bool CTndPromoGameTierSelectorCtrl::SelectTier(int32_t index, bool playAnimation, bool notify) {
  if (index == m_selectedTier || index < 0 || index >= static_cast<int32_t>(m_buttons.size()) ||
      CurrentRoot() == nullptr) {
    return false;
  }
  const CStageLock lock(m_stage);
  SetCurrentMark(m_selectedTier, false);
  m_selectedTier = index;
  SetCurrentMark(index, true);
  if (playAnimation) m_buttons[static_cast<size_t>(index)]->PlayButtonAnimation();
  if (notify) Post(VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED, index);
  return true;
}

void CTndPromoGameTierSelectorCtrl::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::weak_ptr<libvint::IDisplayObject>& root = m_roots[stage];
  if (root.expired()) root = stage->FindObjectByNameShared(m_name);
  m_currentStage = stage;
}

void CTndPromoGameTierSelectorCtrl::OnTierButtonClicked(int32_t index) {
  if (!SelectTier(index, true, true)) Post(VRM_TNDPOKERLIB_PROMO_GAME_TIER_STEP, index);
}

CTndPromoGameTierButtonCtrl* CTndPromoGameTierSelectorCtrl::GetButton(size_t index) const {
  return index < m_buttons.size() ? m_buttons[index].get() : nullptr;
}

libvint::IDisplayObject* CTndPromoGameTierSelectorCtrl::CurrentRoot() const {
  const auto found = m_roots.find(m_currentStage);
  if (found == m_roots.end()) return nullptr;
  return found->second.lock().get();
}

void CTndPromoGameTierSelectorCtrl::ReadButtonDefinition() {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(CurrentRoot());
  if (root == nullptr) return;
  const CTndVariant* definition = TndRecord::MemberPointer(root->GetTag(), "tierButtonDef");
  if (definition == nullptr || !TndRecord::IsMap(*definition)) return;
  m_buttonDefinition.DeepCopyFrom(*definition);
  m_hasButtonDefinition = true;
}

void CTndPromoGameTierSelectorCtrl::Post(uint32_t id, int32_t index) {
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_stage);
  if (stage != nullptr) stage->PostMessage(id, CTndVariant(index));
}

void CTndPromoGameTierSelectorCtrl::SetCurrentMark(int32_t index, bool on) {
  if (index < 0 || index >= static_cast<int32_t>(m_buttons.size())) return;
  m_buttons[static_cast<size_t>(index)]->SetCurrent(on);
}

}  // namespace tndpokerlib
