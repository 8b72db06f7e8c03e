#include "tndpokerlib/table/promowidgets/tridora_boost_prize_info_popup.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonUp = 514;
constexpr uint32_t kLanguageLoaded = 4108;

}  // namespace

CTridoraBoostPrizeInfoPopup::CTridoraBoostPrizeInfoPopup() = default;

CTridoraBoostPrizeInfoPopup::~CTridoraBoostPrizeInfoPopup() = default;

bool CTridoraBoostPrizeInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_stage = object->GetStage();
  m_name = object->GetName();
  const CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  // The creator shows every object: the popup waits hidden for its prize.
  object->SetVisible(false);
  return true;
}

void CTridoraBoostPrizeInfoPopup::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SBinding& binding) {
    binding.root = TndViewFindOnStageShared(stage, m_name);
    binding.closeButton = TndViewFindOnStageShared(stage, m_name + "ButtonClose");
    binding.prizeText = TndViewFindOnStageShared(stage, m_name + "TextPrize");
    if (binding.closeButton) binding.closeButton->SetTouchable(true);
    return binding.root != nullptr;
  });
}

std::shared_ptr<libvint::IDisplayObject> CTridoraBoostPrizeInfoPopup::GetRootObject() {
  return Binding() ? Binding()->root : nullptr;
}

bool CTridoraBoostPrizeInfoPopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || (show && m_prizeIndex < 1)) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindToStage(m_stage);
  } else {
    m_prizeIndex = 0;
  }
  UpdatePrizeText();
  if (Binding() && Binding()->root) Binding()->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTridoraBoostPrizeInfoPopup::SetPrizeIndex(int32_t index) {
  if (index == m_prizeIndex) return;
  m_prizeIndex = index;
  if (m_shown) UpdatePrizeText();
}

void CTridoraBoostPrizeInfoPopup::UpdatePrizeText() {
  auto* text = Binding() ? dynamic_cast<libvint::ITextField*>(Binding()->prizeText.get()) : nullptr;
  if (text == nullptr) return;
  text->SetLangIdText(m_prizeIndex > 0 ? TTndString<char>::Format("tridoraBoost.prize.desc.%d", m_prizeIndex)
                                       : TTndString<char>());
}

void CTridoraBoostPrizeInfoPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Binding() == nullptr || !Binding()->root) return;
  const CTndStageLock lock(m_stage);
  Binding()->root->SetVisible(false);
}

void CTridoraBoostPrizeInfoPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindToStage(stage);
  UpdatePrizeText();
  if (Binding()->root) Binding()->root->SetVisible(true);
}

bool CTridoraBoostPrizeInfoPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (!m_shown || Binding() == nullptr || object == nullptr) return false;
  return object == Binding()->root.get() || object == Binding()->closeButton.get();
}

int32_t CTridoraBoostPrizeInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || Binding() == nullptr) return -1;
  if (id == kButtonUp && sender != nullptr && sender == Binding()->closeButton.get()) {
    Show(false);
    return 0;
  }
  if (id == kLanguageLoaded && sender == nullptr) UpdatePrizeText();
  return -1;
}

}  // namespace tndpokerlib
