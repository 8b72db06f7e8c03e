#include "minigames/ragstoriches/rags_to_riches_prize_ladder_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tandu_ragstoriches {

namespace {

using tndpokerlib::CTndStageLock;

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name, libvint::CDisplayObject* root) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(name, root));
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void GoTo(libvint::IAnimation* animation, bool last) {
  if (!animation) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(last ? animation->GetFrameCount() - 1 : 0);
}

// The first of the tag's keys that it holds, else the fallback.
uint32_t TagColor(const CTndVariant& tag, const char* key, const char* second, uint32_t fallback) {
  if (const CTndVariant* color = TndRecord::MemberPointer(tag, key)) return color->ToUInt32();
  if (const CTndVariant* color = second ? TndRecord::MemberPointer(tag, second) : nullptr) return color->ToUInt32();
  return fallback;
}

}  // namespace

bool CTndRagsToRichesPrizeLadderCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                             const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (!object || m_stage || !m_storage || !object->GetStage() || object->GetName().empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (object->GetName() + "Configuration").c_str());
  if (!config) return false;
  m_imageNormal = TndRecord::UInt32Member(*config, "colorItemImageNormal", m_imageNormal);
  m_imageActive = TndRecord::UInt32Member(*config, "colorItemImageActive", m_imageActive);
  m_imagePassed = TndRecord::UInt32Member(*config, "colorItemImagePassed", m_imagePassed);
  m_textNormal = TndRecord::UInt32Member(*config, "colorItemTextNormal", m_textNormal);
  m_textActive = TndRecord::UInt32Member(*config, "colorItemTextActive", m_textActive);
  m_textPassed = TndRecord::UInt32Member(*config, "colorItemTextPassed", m_textPassed);
  m_stage = object->GetStage();
  m_name = object->GetName();
  CTndStageLock lock(m_stage);
  BindStage(m_stage);
  m_shown = m_record->root && m_record->root->IsVisible();
  return true;
}

bool CTndRagsToRichesPrizeLadderCtrl::Show(bool show) {
  if (show == m_shown || !m_record || !m_record->root) return false;
  {
    CTndStageLock lock(m_stage);
    if (show) BindStage(m_stage);
    if (m_record->root) m_record->root->SetVisible(show);
  }
  if (show) SetPrizeTexts(-1);
  m_shown = show;
  return true;
}

void CTndRagsToRichesPrizeLadderCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_record || !m_record->root) return;
  for (SLevel& level : m_record->levels) {
    if (!level.progressAnimation || !level.progressAnimation->IsPlaying()) continue;
    GoTo(level.progressAnimation, false);
    break;
  }
  m_record->root->SetVisible(false);
}

void CTndRagsToRichesPrizeLadderCtrl::Resize(int32_t, libvint::IStage* stage) {
  if (!stage) return;
  m_stage = stage;
  if (!m_shown) return;
  {
    CTndStageLock lock(m_stage);
    BindStage(stage);
  }
  SetPrizeTexts(-1);
  ResetLevels();
  if (m_recordedLevel >= 0) SetActiveLevel(m_recordedLevel, false);
  CTndStageLock lock(m_stage);
  if (m_record->root) m_record->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndRagsToRichesPrizeLadderCtrl::GetRootObject() {
  return m_stage ? m_stage->FindObjectByNameShared(m_name) : nullptr;
}

int32_t CTndRagsToRichesPrizeLadderCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || !m_record || id != libvint::VRM_LIBVINT_ANIMATION_COMPLETE || !sender) return -1;
  for (size_t i = 0; i < m_record->levels.size(); ++i) {
    if (m_record->levels[i].progress != sender) continue;
    CTndStageLock lock(m_stage);
    Mark(static_cast<int32_t>(i) + 1, EMark::kActive);
    return 0;
  }
  return -1;
}

void CTndRagsToRichesPrizeLadderCtrl::SetPrizeTexts(int32_t tier) {
  if (!m_record || !m_record->root || !m_storage) return;
  if (tier < 0) tier = m_storage->GetCurrentTier();
  const int32_t prizes = m_storage->GetPrizeCount(tier);
  if (prizes < 1) return;
  CTndStageLock lock(m_stage);
  for (size_t i = 0; i < m_record->levels.size(); ++i) {
    libvint::ITextField* text = m_record->levels[i].prizeText;
    if (!text) continue;
    // Level n is reached with position n and holds its prize; level 0 is the
    // start, with nothing won, and a level past the tier's prizes has none.
    const auto level = static_cast<int32_t>(i);
    text->SetText(level >= 1 && level <= prizes ? m_storage->GetPrizeText(tier, level - 1) : TTndString<char>());
  }
}

void CTndRagsToRichesPrizeLadderCtrl::SetActiveLevel(int32_t level, bool animate) {
  m_recordedLevel = level;
  if (!m_record) return;
  CTndStageLock lock(m_stage);
  for (int32_t i = 0; i < GetLevelCount() && i <= level; ++i) {
    if (i < level) Mark(i, EMark::kPassed);
    if (animate && i == level - 1) {
      if (libvint::IAnimation* progress = m_record->levels[static_cast<size_t>(i)].progressAnimation) {
        progress->SetCurrentFrame(0);
        progress->SetPlaying(true);
        return;
      }
      // Without a progress animation nothing would announce the climb's end.
      Mark(level, EMark::kActive);
      return;
    }
    if (i == level) Mark(i, EMark::kActive);
  }
}

void CTndRagsToRichesPrizeLadderCtrl::MarkPassedUpTo(int32_t level) {
  if (!m_record) return;
  CTndStageLock lock(m_stage);
  for (int32_t i = 0; i <= level && i < GetLevelCount(); ++i) Mark(i, EMark::kPassed);
}

void CTndRagsToRichesPrizeLadderCtrl::ResetLevels() {
  if (!m_record) return;
  CTndStageLock lock(m_stage);
  for (int32_t i = 0; i < GetLevelCount(); ++i) Mark(i, EMark::kNormal);
}

int32_t CTndRagsToRichesPrizeLadderCtrl::GetLevelCount() const {
  return m_record ? static_cast<int32_t>(m_record->levels.size()) : 0;
}

void CTndRagsToRichesPrizeLadderCtrl::BindStage(libvint::IStage* stage) {
  SRecord& record = m_records[stage];
  m_record = &record;
  if (record.root) return;
  record.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  if (!record.root) return;
  const char* name = m_name.c_str();
  for (int32_t n = 0;; ++n) {
    SLevel level;
    level.item = Find(stage, TTndString<char>::Format("%sItemLevel%d", name, n), record.root);
    if (!level.item) break;
    level.back = Find(stage, TTndString<char>::Format("%sItemLevelBack%d", name, n), record.root);
    level.progress = Find(stage, TTndString<char>::Format("%sProgressLevel%d", name, n), record.root);
    level.progressAnimation = AnimationOf(level.progress);
    level.text = Find(stage, TTndString<char>::Format("%sTextLevel%d", name, n), record.root);
    level.prizeObject = Find(stage, TTndString<char>::Format("%sTextPrizeLevel%d", name, n), record.root);
    if (level.prizeObject) {
      level.prizeText = static_cast<libvint::ITextField*>(level.prizeObject->QueryKind(libvint::kQueryKindTextField));
    }
    if (level.back) level.back->SetColor(m_imageNormal);
    if (level.text) level.text->SetColor(m_textNormal);
    GoTo(level.progressAnimation, false);
    record.levels.push_back(level);
  }
}

void CTndRagsToRichesPrizeLadderCtrl::Mark(int32_t index, EMark mark) {
  if (index < 0 || index >= GetLevelCount()) return;
  SLevel& level = m_record->levels[static_cast<size_t>(index)];
  const CTndVariant& tag = level.item->GetTag();
  const char* textKey = "normalTextColor";
  const char* prizeKey = "normalPrizeTextColor";
  const char* specialKey = "normalColor";
  uint32_t image = m_imageNormal;
  uint32_t text = m_textNormal;
  if (mark == EMark::kPassed) {
    textKey = "passedTextColor";
    prizeKey = "passedPrizeTextColor";
    specialKey = "passedColor";
    image = m_imagePassed;
    text = m_textPassed;
  } else if (mark == EMark::kActive) {
    textKey = "activeTextColor";
    prizeKey = "activePrizeTextColor";
    specialKey = "activeColor";
    image = m_imageActive;
    text = m_textActive;
  }
  if (level.back) level.back->SetColor(image);
  if (level.text) level.text->SetColor(TagColor(tag, textKey, nullptr, text));
  if (level.prizeObject) level.prizeObject->SetColor(TagColor(tag, prizeKey, textKey, text));
  if (mark == EMark::kNormal) {
    GoTo(level.progressAnimation, false);
  } else if (index > 0) {
    GoTo(m_record->levels[static_cast<size_t>(index) - 1].progressAnimation, true);
  }
  ApplySpecialColors(level.item, specialKey);
}

void CTndRagsToRichesPrizeLadderCtrl::ApplySpecialColors(libvint::CDisplayObject* item, const char* key) {
  for (const TndVariantPtr& path : TndRecord::Elements(TndRecord::Member(item->GetTag(), "specialColorItems"))) {
    if (!path || path->GetType() != CTndVariant::TYPE_STRING) continue;
    auto* child =
        dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(item, TndRecord::Text(*path)).get());
    const CTndVariant* color = child ? TndRecord::MemberPointer(child->GetTag(), key) : nullptr;
    if (color) child->SetColor(color->ToUInt32());
  }
}

}  // namespace tandu_ragstoriches
