#include "minigames/penalty/penalty_prize_ladder_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/penalty/penalty_promo_game_data_storage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace tandu_penalty {

namespace {

using tndpokerlib::CTndStageLock;

constexpr int32_t kLandscape = tndpokerlib::CTndAppGameModuleBase::kOrientationLandscape;

libvint::CDisplayObject* AsObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.get());
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* item, const CTndVariant& patterns, const char* key) {
  const TTndString<char> path = TndRecord::TextMember(patterns, key);
  if (path.empty()) return nullptr;
  return AsObject(libvint::TndGetChildByIndexPath(item, path));
}

libvint::ITextField* TextAt(libvint::CDisplayObject* item, const CTndVariant& patterns, const char* key) {
  libvint::CDisplayObject* object = ChildAt(item, patterns, key);
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

}  // namespace

bool CTndPenaltyPrizeLadderCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                        const CTndVariant& definitions) {
  libvint::CDisplayObject* object = AsObject(root);
  if (!object || m_stage || !m_storage) return false;
  libvint::IStage* stage = object->GetStage();
  const TTndString<char> prefix = object->GetName();
  if (!stage || prefix.empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (prefix + "Configuration").c_str());
  const CTndVariant* patterns = TndRecord::MemberPointer(config, "itemChildrenPatterns");
  if (!patterns || !TndRecord::IsMap(*patterns)) return false;
  m_prefix = prefix;
  m_itemChildrenPatterns.DeepCopyFrom(*patterns);
  m_textColorNormal = TndRecord::UInt32Member(*config, "colorItemTextNormal", m_textColorNormal);
  m_textColorWin = TndRecord::UInt32Member(*config, "colorItemTextWin", m_textColorWin);
  m_imageColorNormal = TndRecord::UInt32Member(*config, "colorItemImageNormal", m_imageColorNormal);
  m_imageColorWin = TndRecord::UInt32Member(*config, "colorItemImageWin", m_imageColorWin);
  m_imageAlphaNormal = TndRecord::FloatMember(*config, "alphaItemImageNormal", m_imageAlphaNormal);
  m_imageAlphaWin = TndRecord::FloatMember(*config, "alphaItemImageWin", m_imageAlphaWin);
  m_labelLangIdFormat = TndRecord::TextMember(*config, "itemTextLabelLangIdFormat");
  m_stage = stage;
  CTndStageLock lock(m_stage);
  BuildForStage(m_stage, kLandscape);
  m_shown = m_current && m_current->root && m_current->root->IsVisible();
  return true;
}

void CTndPenaltyPrizeLadderCtrl::BuildForStage(libvint::IStage* stage, int32_t orientation) {
  SSet& set = m_sets[stage];
  m_current = &set;
  if (set.root) return;
  set.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_prefix));
  if (!set.root) return;
  const CTndVariant& patterns =
      TndRecord::Member(m_itemChildrenPatterns, orientation == kLandscape ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    auto* item = dynamic_cast<libvint::CDisplayObject*>(
        stage->FindObjectByNameUnder(TTndString<char>::Format("%sItem%d", m_prefix.c_str(), n), set.root));
    if (!item) break;
    SItem entry{item, ChildAt(item, patterns, "imageBack"), TextAt(item, patterns, "textLevelLabel"),
                TextAt(item, patterns, "textLevelValue")};
    // The format is the definition's, never a server text.
    if (entry.label && !m_labelLangIdFormat.empty()) {
      entry.label->SetLangIdText(TTndString<char>::Format(m_labelLangIdFormat.c_str(), n));
    }
    set.items.push_back(entry);
  }
}

int32_t CTndPenaltyPrizeLadderCtrl::GetItemCount() const {
  return m_current ? static_cast<int32_t>(m_current->items.size()) : 0;
}

void CTndPenaltyPrizeLadderCtrl::UpdatePrizeTexts() {
  if (!m_stage || !m_current || !m_storage) return;
  const int32_t tier = m_storage->GetCurrentTier();
  const int32_t prizes = m_storage->GetPrizeCount(tier);
  if (prizes < 1) return;
  CTndStageLock lock(m_stage);
  for (size_t n = 0; n < m_current->items.size(); ++n) {
    const SItem& item = m_current->items[n];
    if (!item.value) continue;
    // Items past the tier's ladder show nothing rather than a stale prize.
    item.value->SetText(static_cast<int32_t>(n) < prizes ? m_storage->GetPrizeText(tier, static_cast<int32_t>(n))
                                                         : TTndString<char>());
  }
}

void CTndPenaltyPrizeLadderCtrl::Paint(const SItem& item, uint32_t imageColor, float imageAlpha, uint32_t textColor) {
  if (item.image) {
    item.image->SetColor(imageColor);
    item.image->SetAlpha(imageAlpha);
  }
  if (item.label) item.label->SetTextColor(textColor);
  if (item.value) item.value->SetTextColor(textColor);
}

void CTndPenaltyPrizeLadderCtrl::MarkLevel(int32_t position, bool animate) {
  if (!m_stage || !m_current || !m_storage || position < 1) return;
  if (position > m_storage->GetPrizeCount(m_storage->GetCurrentTier()) || position > GetItemCount()) return;
  CTndStageLock lock(m_stage);
  const SItem& won = m_current->items[position - 1];
  if (won.image) won.image->SetColor(m_imageColorWin);
  if (won.label) won.label->SetTextColor(m_textColorWin);
  if (won.value) won.value->SetTextColor(m_textColorWin);
  if (position >= 2) Paint(m_current->items[position - 2], m_imageColorNormal, m_imageAlphaWin, m_textColorNormal);
  m_currentPosition = position;
  if (!animate) return;
  if (libvint::IAnimation* animation = AnimationOf(won.item)) {
    animation->SetCurrentFrame(0);
    animation->SetPlaying(true);
  }
}

void CTndPenaltyPrizeLadderCtrl::ClearMarks() {
  if (!m_current) return;
  CTndStageLock lock(m_stage);
  for (const SItem& item : m_current->items) Paint(item, m_imageColorNormal, m_imageAlphaNormal, m_textColorNormal);
}

void CTndPenaltyPrizeLadderCtrl::MarkLevelsUpTo(int32_t count) {
  CTndStageLock lock(m_stage);
  for (int32_t position = 1; position <= count; ++position) MarkLevel(position, false);
}

bool CTndPenaltyPrizeLadderCtrl::Show(bool show) {
  if (!m_stage || !m_current || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BuildForStage(m_stage, kLandscape);
    UpdatePrizeTexts();
  }
  if (m_current->root) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPenaltyPrizeLadderCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_current) return;
  CTndStageLock lock(m_stage);
  for (const SItem& item : m_current->items) {
    libvint::IAnimation* animation = AnimationOf(item.item);
    if (!animation || !animation->IsPlaying()) continue;
    animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
    break;
  }
  if (m_current->root) m_current->root->SetVisible(false);
}

void CTndPenaltyPrizeLadderCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !stage) return;
  CTndStageLock lock(m_stage);
  BuildForStage(stage, orientation);
  UpdatePrizeTexts();
  ClearMarks();
  MarkLevelsUpTo(m_currentPosition);
  if (m_current->root) m_current->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPenaltyPrizeLadderCtrl::GetRootObject() {
  if (!m_current || !m_current->root) return nullptr;
  return std::dynamic_pointer_cast<libvint::IDisplayObject>(m_current->root->shared_from_this());
}

}  // namespace tandu_penalty
