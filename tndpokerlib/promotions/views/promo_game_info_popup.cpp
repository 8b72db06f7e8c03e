#include "tndpokerlib/promotions/views/promo_game_info_popup.h"

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

CTndPromoGameInfoPopup::CTndPromoGameInfoPopup(uint32_t shownMessage, uint32_t hiddenMessage)
    : m_shownMessage(shownMessage), m_hiddenMessage(hiddenMessage) {}

CTndPromoGameInfoPopup::~CTndPromoGameInfoPopup() = default;

bool CTndPromoGameInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (root == nullptr || m_stage != nullptr) return false;
  libvint::IStage* stage = root->GetStage();
  if (stage == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  m_stage = stage;
  BindStage(m_stage);
  return true;
}

void CTndPromoGameInfoPopup::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SParts>& set = m_sets[stage];
  if (!set) set = std::make_unique<SParts>();
  if (set->root == nullptr) {
    *set = SParts();
    const auto named = [&](const char* suffix) {
      return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + suffix));
    };
    set->root = named("");
    if (set->root != nullptr) {
      set->closeButton = named("ButtonClose");
      set->checkBox = named("CheckBox");
      set->checkBoxLabel = named("CheckBoxLabel");
    }
  }
  m_current = set.get();
}

void CTndPromoGameInfoPopup::ShowCheckBox(SParts& parts, bool visible) {
  if (parts.checkBox != nullptr) parts.checkBox->SetVisible(visible);
  if (parts.checkBoxLabel != nullptr) parts.checkBoxLabel->SetVisible(visible);
}

void CTndPromoGameInfoPopup::PostThroughStage(uint32_t id) {
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(id, CTndVariant());
}

bool CTndPromoGameInfoPopup::Show(bool show) {
  if (m_stage == nullptr || m_current == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) BindStage(m_stage);
  SParts& parts = *m_current;
  if (show && parts.checkBox != nullptr) {
    parts.checkBox->SetSelected(false);
    ShowCheckBox(parts, m_checkBoxVisible);
  }
  if (parts.root != nullptr) parts.root->SetVisible(show);
  m_shown = show;
  PostThroughStage(show ? m_shownMessage : m_hiddenMessage);
  return true;
}

void CTndPromoGameInfoPopup::SetCheckBoxVisible(bool visible) {
  if (visible == m_checkBoxVisible) return;
  m_checkBoxVisible = visible;
  SParts* parts = m_current;
  if (!m_shown || parts == nullptr || parts->checkBox == nullptr) return;
  CTndStageLock lock(m_stage);
  parts->checkBox->SetSelected(false);
  ShowCheckBox(*parts, visible);
}

bool CTndPromoGameInfoPopup::IsCheckBoxSelected() const {
  const SParts* parts = m_current;
  return parts != nullptr && parts->checkBox != nullptr && parts->checkBox->IsSelected();
}

void CTndPromoGameInfoPopup::SetOrientation(int32_t, int32_t) {
  SParts* parts = m_current;
  if (!m_shown || parts == nullptr) return;
  if (parts->checkBox != nullptr) m_checkBoxState = parts->checkBox->IsSelected();
  if (parts->root != nullptr) parts->root->SetVisible(false);
}

void CTndPromoGameInfoPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  BindStage(m_stage);
  SParts& parts = *m_current;
  if (parts.checkBox != nullptr) {
    parts.checkBox->SetSelected(m_checkBoxState);
    ShowCheckBox(parts, m_checkBoxVisible);
  }
  if (parts.root != nullptr) parts.root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoGameInfoPopup::GetRootObject() {
  SParts* parts = m_current;
  return parts != nullptr && parts->root != nullptr ? parts->root->GetSharedPtr() : nullptr;
}

int32_t CTndPromoGameInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SParts* parts = m_current;
  if (!m_shown || parts == nullptr || id != platform::kMsgLeftButtonUp) return -1;
  if (sender == nullptr || sender != parts->closeButton) return -1;
  Show(false);
  return 0;
}

}  // namespace tndpokerlib
