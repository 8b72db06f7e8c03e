#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

#include <algorithm>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kTimer = 275;
}  // namespace

CTndPokerJurisdictionUIItemBase::~CTndPokerJurisdictionUIItemBase() = default;

bool CTndPokerJurisdictionUIItemBase::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr) return false;
  m_stage = root->GetStage();
  AttachToStage(m_stage);
  SetControlsVisible(m_shown);
  return true;
}

void CTndPokerJurisdictionUIItemBase::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SControls& controls) { return FillRecord(stage, controls); });
}

bool CTndPokerJurisdictionUIItemBase::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    AttachToStage(m_stage);
    if (HasLoginClock()) {
      ITndPokerAppDB* store = TndGetPokerDataStore();
      m_loginTime = store != nullptr ? store->GetSessionStartTime() : 0;
    }
  }
  SetControlsVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerJurisdictionUIItemBase::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  SetControlsVisible(false);
}

void CTndPokerJurisdictionUIItemBase::Resize(int32_t, libvint::IStage* stage) {
  if (m_shown && stage != nullptr) {
    const CTndStageLock lock(stage);
    AttachToStage(stage);
    SetControlsVisible(m_shown);
  }
  m_stage = stage;
}

int32_t CTndPokerJurisdictionUIItemBase::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  return -1;
}

void CTndPokerJurisdictionUIItemBase::UpdateLoginDuration() {
  SControls* controls = Current();
  if (controls == nullptr || controls->loginText == nullptr) return;
  // A clock set back after login shows 0, not a huge duration.
  const int64_t elapsed = std::max<int64_t>(0, TndComplianceServerNow() - m_loginTime);
  controls->loginText->SetText(TndFormatDuration(static_cast<uint64_t>(elapsed), true, false));
}

void CTndPokerJurisdictionUIItemBase::ShowLoginClock(bool visible, int32_t intervalMs) {
  SControls* controls = Current();
  if (controls == nullptr || controls->loginText == nullptr) return;
  UpdateLoginDuration();
  controls->loginText->SetVisible(visible);
  controls->loginText->SetTimer(visible ? intervalMs : 0, true);
}

bool CTndPokerJurisdictionUIItemBase::OnLoginTick(libvint::IDisplayObject* sender, uint32_t id) {
  if (id != kTimer || !IsActive() || !TndIsSender(sender, Current()->loginText)) return false;
  // The render thread draws the text while the tick changes it.
  const CTndStageLock lock(m_stage);
  UpdateLoginDuration();
  return true;
}

std::vector<libvint::CDisplayObject*> CTndPokerJurisdictionUIItemBase::FindActionButtons(
    libvint::IStage* stage, const char* prefix, const libvint::CDisplayObject* root) {
  std::vector<libvint::CDisplayObject*> buttons;
  const auto listener = TndGetPokerManagerEventListener();
  for (int32_t n = 0;; ++n) {
    const TTndString<char> name = TTndString<char>::Format("%s%d", prefix, n);
    libvint::IDisplayObject* found =
        root != nullptr ? stage->FindObjectByNameUnder(name, root) : stage->FindObjectByName(name);
    auto* button = dynamic_cast<libvint::CDisplayObject*>(found);
    if (button == nullptr) return buttons;
    if (listener) button->AddEventListener(listener);
    buttons.push_back(button);
  }
}

libvint::CDisplayObject* CTndPokerJurisdictionUIItemBase::Find(libvint::IStage* stage, const char* name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

libvint::CTextField* CTndPokerJurisdictionUIItemBase::FindText(libvint::IStage* stage, const char* name) {
  return TndTextFieldOf(stage->FindObjectByName(name));
}

}  // namespace tndpokerlib
