#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"

#include "libvint/core/event_dispatcher.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

CTndComplianceBarFr::~CTndComplianceBarFr() {
  if (m_shown && m_stage != nullptr) {
    const CTndStageLock lock(m_stage);
    ShowParts(false);
    m_shown = false;
  }
  m_records.Clear();
}

bool CTndComplianceBarFr::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  // An owner hands its stage's root when its layout lacks the bar: showing
  // and hiding that would take the whole stage with it.
  if (!root || root->GetStage() == nullptr || TndIsStageRoot(root.get())) return false;
  m_name = root->GetName();
  m_stage = root->GetStage();
  return true;
}

int32_t CTndComplianceBarFr::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }

void CTndComplianceBarFr::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SRecord& record) {
    record.root = TndFindStageChild(stage, m_name, "");
    if (record.root == nullptr) return false;
    // A link: the touch goes to the bar, whatever its children are.
    record.root->SetTouchable(true);
    if (const auto listener = TndGetPokerManagerEventListener()) record.root->AddEventListener(listener);
    record.companion = TndFindStageChild(stage, m_name, "ContainerFake");
    return true;
  });
}

void CTndComplianceBarFr::ShowParts(bool visible) {
  SRecord* record = m_records.Current();
  if (record == nullptr) return;
  TndSetShown(record->companion, visible);
  TndSetShown(record->root, visible);
}

bool CTndComplianceBarFr::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) AttachToStage(m_stage);
  ShowParts(show);
  m_shown = show;
  return true;
}

void CTndComplianceBarFr::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  ShowParts(false);
}

void CTndComplianceBarFr::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  AttachToStage(stage);
  ShowParts(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndComplianceBarFr::GetRootObject() {
  SRecord* record = m_records.Current();
  return record != nullptr && record->root != nullptr ? record->root->GetSharedPtr() : nullptr;
}

}  // namespace tndpokerlib
