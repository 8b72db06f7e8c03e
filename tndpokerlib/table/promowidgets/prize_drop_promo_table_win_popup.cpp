#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_win_popup.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLanguageLoaded = 4108;
constexpr const char* kDescription = "promo.prizeDrop.tableDropWinPopupDescription";

template <class T>
T* Under(libvint::IStage* stage, const TTndString<char>& name, const libvint::CDisplayObject* root) {
  return dynamic_cast<T*>(stage->FindObjectByNameUnder(name, root));
}

void Restart(libvint::IAnimation* animation, bool play) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
  if (play) animation->SetPlaying(true);
}

}  // namespace

CTndPrizeDropPromoTableWinPopup::CTndPrizeDropPromoTableWinPopup() = default;

CTndPrizeDropPromoTableWinPopup::~CTndPrizeDropPromoTableWinPopup() = default;

bool CTndPrizeDropPromoTableWinPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                             const CTndVariant& definitions) {
  if (!TndPrizeDropWidgetCreate(container, definitions, m_definitionName, m_containerName, m_stage)) return false;
  m_definitions = definitions;
  if (const CTndVariant* textures = TndPrizeDropThemeProperty("prizeDropCPViewTierIconTextureIds"))
    m_tierIconTextures = *textures;
  if (const CTndVariant* colours = TndPrizeDropConfiguration(definitions, "tierIconColors"))
    m_tierIconColours = *colours;
  return true;
}

bool CTndPrizeDropPromoTableWinPopup::Bind(libvint::IStage* stage, int32_t orientation) {
  const SRecord& record = m_records.Bind(stage, [&](SRecord& parts) {
    parts.root = TndBuildPrizeDropWidgetRoot(stage, m_containerName, m_definitions, m_definitionName, orientation);
    if (!parts.root) return false;
    if (m_rootName.empty()) m_rootName = parts.root->GetName();
    parts.appear = Under<libvint::CDisplayObject>(stage, m_rootName + "AnimationAppear", parts.root.get());
    parts.tierIcon = Under<libvint::CDisplayObject>(stage, m_rootName + "TierIcon", parts.root.get());
    parts.description = Under<libvint::CTextField>(stage, m_rootName + "PrizeDescriptionText", parts.root.get());
    return true;
  });
  if (record.root) return true;
  m_records.ForgetCurrent();
  return false;
}

libvint::IAnimation* CTndPrizeDropPromoTableWinPopup::Appear() const {
  const SRecord* record = m_records.Current();
  if (record == nullptr || record->appear == nullptr) return nullptr;
  return static_cast<libvint::IAnimation*>(record->appear->QueryKind(libvint::kQueryKindAnimation));
}

void CTndPrizeDropPromoTableWinPopup::SetPrize(const TTndString<char>& prize, int32_t tier) {
  m_prize = prize;
  m_tier = tier;
}

void CTndPrizeDropPromoTableWinPopup::UpdateContent() {
  const SRecord* record = m_records.Current();
  if (record == nullptr) return;
  if (record->tierIcon != nullptr && m_tier >= 0) {
    const auto tier = static_cast<size_t>(m_tier);
    const TndVariantVector& textures = TndRecord::Elements(m_tierIconTextures);
    const TndVariantVector& colours = TndRecord::Elements(m_tierIconColours);
    if (TndRecord::IsArray(m_tierIconTextures)) {
      auto* image = dynamic_cast<libvint::CImage*>(record->tierIcon);
      if (image != nullptr && tier < textures.size()) image->SetTextureByName(TndRecord::TextOf(textures[tier].get()));
    } else if (TndRecord::IsArray(m_tierIconColours) && tier < colours.size() && colours[tier]) {
      record->tierIcon->SetColor(colours[tier]->ToUInt32());
    }
  }
  if (record->description != nullptr) {
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    const TTndString<char> pattern = texts != nullptr ? texts->GetText(kDescription, true) : TTndString<char>();
    record->description->SetText(TTndString<char>::FormatPositional(pattern.c_str(), m_prize.c_str()));
  }
}

void CTndPrizeDropPromoTableWinPopup::Post(uint32_t id) {
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(id, CTndVariant());
}

bool CTndPrizeDropPromoTableWinPopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      if (!Bind(m_stage, libvint::CDevice::GetInstance()->GetOrientation())) return false;
      UpdateContent();
      Restart(Appear(), true);
    } else {
      Restart(Appear(), false);
    }
    if (const SRecord* record = m_records.Current()) record->root->SetVisible(show);
    m_shown = show;
  }
  Post(show ? VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_SHOWN : VRM_TNDPOKERLIB_PRIZE_DROP_WIN_POPUP_HIDDEN);
  return true;
}

void CTndPrizeDropPromoTableWinPopup::SetOrientation(int32_t, int32_t) {
  const SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr) return;
  const CTndStageLock lock(m_stage);
  Restart(Appear(), false);
  record->root->SetVisible(false);
}

void CTndPrizeDropPromoTableWinPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  if (!Bind(stage, orientation)) return;
  UpdateContent();
  // Shown already: the entry does not play again on the new stage.
  if (libvint::IAnimation* appear = Appear()) {
    appear->SetPlaying(false);
    appear->SetCurrentFrame(static_cast<int32_t>(std::max<int64_t>(appear->GetDuration() - 1, 0)));
  }
  m_records.Current()->root->SetVisible(true);
}

int32_t CTndPrizeDropPromoTableWinPopup::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id != kLanguageLoaded || !m_shown || m_records.Current() == nullptr) return -1;
  const CTndStageLock lock(m_stage);
  UpdateContent();
  return -1;
}

std::shared_ptr<libvint::IDisplayObject> CTndPrizeDropPromoTableWinPopup::GetRootObject() {
  const SRecord* record = m_records.Current();
  return record != nullptr ? record->root : nullptr;
}

}  // namespace tndpokerlib
