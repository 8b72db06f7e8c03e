#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_animation.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kAnimationComplete = 4096;
constexpr int32_t kLandscape = 2;

}  // namespace

CTndPrizeDropPromoTableAnimation::CTndPrizeDropPromoTableAnimation() = default;

CTndPrizeDropPromoTableAnimation::~CTndPrizeDropPromoTableAnimation() = default;

bool CTndPrizeDropPromoTableAnimation::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                              const CTndVariant& definitions) {
  if (!TndPrizeDropWidgetCreate(container, definitions, m_definitionName, m_containerName, m_stage)) return false;
  m_definitions = definitions;
  if (const CTndVariant* theme = TndPrizeDropThemeProperty("prizeDropTableAnimation")) {
    if (const CTndVariant* animations = TndRecord::MemberPointer(*theme, "prizeDropDefaultAnimations"))
      m_defaultAnimations = *animations;
    if (const CTndVariant* properties = TndRecord::MemberPointer(*theme, "prizeDropSpineAnimationObjectProps"))
      m_spineProperties = *properties;
  }
  const CTndVariant* animations = TndPrizeDropConfiguration(definitions, "defaultAnimations");
  if (m_defaultAnimations.GetType() == CTndVariant::TYPE_EMPTY && animations != nullptr)
    m_defaultAnimations = *animations;
  const CTndVariant* properties = TndPrizeDropConfiguration(definitions, "spineAnimationObjectProps");
  if (m_spineProperties.GetType() == CTndVariant::TYPE_EMPTY && properties != nullptr) m_spineProperties = *properties;
  return true;
}

bool CTndPrizeDropPromoTableAnimation::Bind(libvint::IStage* stage, int32_t orientation) {
  const SRecord& record = m_records.Bind(stage, [&](SRecord& parts) {
    parts.root = TndBuildPrizeDropWidgetRoot(stage, m_containerName, m_definitions, m_definitionName, orientation);
    if (!parts.root) return false;
    if (m_rootName.empty()) m_rootName = parts.root->GetName();
    parts.theme =
        dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_rootName + "Theme", parts.root.get()));
    if (parts.theme != nullptr)
      parts.animation = static_cast<libvint::IAnimation*>(parts.theme->QueryKind(libvint::kQueryKindAnimation));
    return true;
  });
  if (record.root) return true;
  m_records.ForgetCurrent();
  return false;
}

void CTndPrizeDropPromoTableAnimation::SelectAnimation(const SRecord& record, int32_t orientation) {
  auto* spine = dynamic_cast<CSpineAnimation*>(record.theme);
  if (spine == nullptr || spine->IsPlaying()) return;
  const TTndString<char> name = TndRecord::TextOf(
      TndRecord::MemberPointer(m_defaultAnimations, orientation == kLandscape ? "landscape" : "portrait"));
  if (name.empty()) return;
  if (!spine->HasAnimation(name) && TndRecord::IsMap(m_spineProperties)) spine->LoadDefinition(m_spineProperties);
  spine->SetAnimation(name);
}

bool CTndPrizeDropPromoTableAnimation::Play(int32_t) {
  if (m_stage == nullptr || m_playing) return false;
  const CTndStageLock lock(m_stage);
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  if (!Bind(m_stage, orientation)) return false;
  const SRecord& record = *m_records.Current();
  auto* spine = dynamic_cast<CSpineAnimation*>(record.theme);
  if (spine != nullptr && !spine->IsPlaying()) {
    SelectAnimation(record, orientation);
    spine->SetCurrentFrame(0);
    spine->SetVisible(true);
    spine->SetPlaying(true);
  }
  record.root->SetVisible(true);
  m_playing = true;
  return true;
}

bool CTndPrizeDropPromoTableAnimation::Show(bool show) {
  if (show || !m_playing || m_stage == nullptr) return false;
  if (const SRecord* record = m_records.Current()) {
    const CTndStageLock lock(m_stage);
    record->root->SetVisible(false);
    if (record->animation != nullptr) record->animation->SetPlaying(false);
    if (record->theme != nullptr) record->theme->SetVisible(false);
  }
  m_playing = false;
  return true;
}

int32_t CTndPrizeDropPromoTableAnimation::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  const SRecord* record = m_records.Current();
  if (id != kAnimationComplete || !m_playing || record == nullptr || record->theme == nullptr) return -1;
  if (sender != record->theme) return -1;
  const CTndStageLock lock(m_stage);
  if (record->animation != nullptr) record->animation->SetCurrentFrame(0);
  record->theme->SetVisible(false);
  // Played out: the next drop plays it again, though the table's timed hide
  // never hides it.
  m_playing = false;
  return 0;
}

void CTndPrizeDropPromoTableAnimation::SetOrientation(int32_t, int32_t) {
  const SRecord* record = m_records.Current();
  if (!m_playing || record == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (record->animation != nullptr) {
    m_wasPlaying = record->animation->IsPlaying();
    if (m_wasPlaying) {
      record->animation->SetPlaying(false);
      m_savedTime = record->animation->GetCurrentFrame();
    }
    record->animation->SetCurrentFrame(0);
  }
  if (record->theme != nullptr) record->theme->SetVisible(false);
  record->root->SetVisible(false);
}

void CTndPrizeDropPromoTableAnimation::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_playing || stage == nullptr) return;
  const CTndStageLock lock(stage);
  if (!Bind(stage, orientation)) return;
  const SRecord& record = *m_records.Current();
  if (record.animation != nullptr && m_wasPlaying) {
    SelectAnimation(record, orientation);
    record.theme->SetVisible(true);
    record.animation->SetCurrentFrame(m_savedTime < 0 ? 0 : m_savedTime);
    record.animation->SetPlaying(true);
  }
  record.root->SetVisible(true);
}

libvint::CDisplayObject* CTndPrizeDropPromoTableAnimation::GetThemeObject() const {
  const SRecord* record = m_records.Current();
  return record != nullptr ? record->theme : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPrizeDropPromoTableAnimation::GetRootObject() {
  const SRecord* record = m_records.Current();
  return record != nullptr ? record->root : nullptr;
}

}  // namespace tndpokerlib
