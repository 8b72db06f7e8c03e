#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsMap;
using TndRecord::MemberPointer;

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = MemberPointer(patterns, key);
  if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, TndRecord::Text(*path)).get());
}

}  // namespace

CTndPromoGameTierButtonCtrl::CTndPromoGameTierButtonCtrl() = default;
CTndPromoGameTierButtonCtrl::~CTndPromoGameTierButtonCtrl() = default;

bool CTndPromoGameTierButtonCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (root == nullptr || m_stage != nullptr) return false;
  libvint::IStage* stage = root->GetStage();
  if (stage == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  m_stage = stage;
  BindStage(m_stage);
  return true;
}

void CTndPromoGameTierButtonCtrl::FindParts(libvint::IStage* stage, SParts& parts) {
  parts.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  if (parts.root == nullptr || m_definition == nullptr || !IsMap(*m_definition)) return;
  const CTndVariant* patterns = MemberPointer(*m_definition, "childrenPatterns");
  if (patterns != nullptr && IsMap(*patterns)) {
    parts.animation = dynamic_cast<libvint::IAnimation*>(ChildAt(parts.root, *patterns, "buttonAnimation"));
    parts.currentIndicator = ChildAt(parts.root, *patterns, "currentIndicator");
    parts.tokensText = dynamic_cast<libvint::CTextField*>(ChildAt(parts.root, *patterns, "textTokensCount"));
    parts.touchable = ChildAt(parts.root, *patterns, "touchableObject");
  }
  if (const CTndVariant* alpha = MemberPointer(*m_definition, "alpha_disabled")) m_alphaDisabled = alpha->ToFloat();
}

void CTndPromoGameTierButtonCtrl::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SParts>& set = m_sets[stage];
  if (!set) set = std::make_unique<SParts>();
  if (set->root == nullptr) {
    *set = SParts();
    FindParts(stage, *set);
  }
  m_currentSet = set.get();
}

void CTndPromoGameTierButtonCtrl::ShowRoot(bool show) {
  SParts* parts = m_currentSet;
  if (parts != nullptr && parts->root != nullptr) parts->root->SetVisible(show);
}

bool CTndPromoGameTierButtonCtrl::Show(bool show) {
  if (m_stage == nullptr || m_currentSet == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) BindStage(m_stage);
  ShowRoot(show);
  m_shown = show;
  return true;
}

void CTndPromoGameTierButtonCtrl::SetOrientation(int32_t, int32_t) {
  SParts* parts = m_currentSet;
  if (!m_shown || parts == nullptr) return;
  if (parts->animation != nullptr) {
    parts->animation->SetPlaying(false);
    parts->animation->SetCurrentFrame(0);
  }
  ShowRoot(false);
}

void CTndPromoGameTierButtonCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  BindStage(m_stage);
  SetEnabled(m_enabled);
  SetTokensCount(m_tokensCount);
  SetCurrent(m_current);
  ShowRoot(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoGameTierButtonCtrl::GetRootObject() {
  SParts* parts = m_currentSet;
  return parts != nullptr && parts->root != nullptr ? parts->root->GetSharedPtr() : nullptr;
}

void CTndPromoGameTierButtonCtrl::SetTokensCount(uint32_t count) {
  SParts* parts = m_currentSet;
  if (parts == nullptr || parts->tokensText == nullptr) return;
  m_tokensCount = count;
  // Counts beyond the int32 range are shown as its top.
  const int32_t shown = count > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(count);
  parts->tokensText->SetText(TTndString<char>::Format("%d", shown));
}

void CTndPromoGameTierButtonCtrl::SetCurrent(bool current) {
  SParts* parts = m_currentSet;
  if (parts == nullptr || parts->currentIndicator == nullptr) return;
  parts->currentIndicator->SetVisible(current);
  m_current = current;
}

void CTndPromoGameTierButtonCtrl::SetEnabled(bool enabled) {
  SParts* parts = m_currentSet;
  if (parts == nullptr) return;
  if (parts->touchable != nullptr) {
    parts->touchable->SetEnabled(enabled);
    parts->touchable->SetAlpha(enabled ? 1.0f : m_alphaDisabled);
  }
  m_enabled = enabled;
}

void CTndPromoGameTierButtonCtrl::PlayButtonAnimation() {
  SParts* parts = m_currentSet;
  if (parts == nullptr || parts->animation == nullptr) return;
  parts->animation->SetCurrentFrame(0);
  parts->animation->SetPlaying(true);
}

libvint::CDisplayObject* CTndPromoGameTierButtonCtrl::GetTouchableObject() const {
  SParts* parts = m_currentSet;
  return parts != nullptr ? parts->touchable : nullptr;
}

}  // namespace tndpokerlib
