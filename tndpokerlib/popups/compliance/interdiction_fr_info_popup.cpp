#include "tndpokerlib/popups/compliance/interdiction_fr_info_popup.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kClick = 514;
}  // namespace

CInterdictionFrInfoPopup::CInterdictionFrInfoPopup() = default;
CInterdictionFrInfoPopup::~CInterdictionFrInfoPopup() = default;

bool CInterdictionFrInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || TndIsStageRoot(root.get())) return false;
  m_name = root->GetName();
  m_stage = root->GetStage();
  FindControls(m_stage);
  return true;
}

void CInterdictionFrInfoPopup::FindControls(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_controls.Bind(stage, [&](SControls& c) {
    c.root = TndFindStageChild(stage, m_name, "");
    c.close = TndFindStageChild(stage, m_name, "ButtonClose");
    c.title = TndFindStageChild(stage, m_name, "TextTitleContainer");
    c.description = TndFindStageChild(stage, m_name, "TextDescriptionContainer");
    if (const auto listener = TndGetPokerManagerEventListener()) {
      if (c.title != nullptr) c.title->AddEventListener(listener);
      if (c.description != nullptr) c.description->AddEventListener(listener);
    }
    return c.root != nullptr;
  });
}

bool CInterdictionFrInfoPopup::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) FindControls(m_stage);
    TndSetShown(Current()->root, show);
    m_shown = show;
  }
  TndPostThroughStage(
      m_stage,
      show ? VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN : VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN,
      CTndVariant());
  return true;
}

void CInterdictionFrInfoPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  const CTndStageLock lock(m_stage);
  TndSetShown(Current()->root, false);
}

void CInterdictionFrInfoPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  FindControls(stage);
  if (Current() != nullptr) TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CInterdictionFrInfoPopup::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

bool CInterdictionFrInfoPopup::ContainsObject(libvint::IDisplayObject* object) {
  SControls* c = Current();
  if (c == nullptr || object == nullptr) return false;
  return TndIsSender(object, c->root) || TndIsSender(object, c->close) || TndIsSender(object, c->title) ||
         TndIsSender(object, c->description);
}

int32_t CInterdictionFrInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != kClick || m_stage == nullptr || Current() == nullptr || !m_shown) return -1;
  if (!TndIsSender(sender, Current()->close)) return -1;
  Show(false);
  return 1;
}

}  // namespace tndpokerlib
