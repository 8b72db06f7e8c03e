#include "tndpokerlib/casino/generic_cip_widget_ctrl.h"

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "platform/window_messages.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

libvint::CDisplayObject* Concrete(const std::weak_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.lock().get());
}

// A colour of the tag; texts that hold no number leave `colour` as it is.
void ReadColour(const CTndVariant& tag, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = MemberPointer(tag, key)) TndRecord::TryUInt32(*value, colour);
}

}  // namespace

CTndGenericCIPWidgetCtrl::CTndGenericCIPWidgetCtrl(ITndPokerCIPService* service) : m_service(service) {
  if (m_service == nullptr) TndQueryPokerService(kCIPServiceGuid, &m_service);
}

bool CTndGenericCIPWidgetCtrl::HasGameList() const { return m_service != nullptr && m_service->IsGameListAvailable(); }

uint32_t CTndGenericCIPWidgetCtrl::TotalFreeSpins() const {
  return m_service != nullptr ? m_service->GetTotalFreeSpins() : 0;
}

void CTndGenericCIPWidgetCtrl::ReadSettings(const CTndVariant& tag) {
  ReadColour(tag, "colorNormalState", m_colourNormal);
  m_colourHoverNormal = m_colourNormal;
  ReadColour(tag, "colorHoverNormalState", m_colourHoverNormal);
  ReadColour(tag, "colorSelectedState", m_colourSelected);
  m_colourHoverSelected = m_colourSelected;
  ReadColour(tag, "colorHoverSelectedState", m_colourHoverSelected);
  if (const CTndVariant* reset = MemberPointer(tag, "resetFreeSpinsIndicatorOnClick"))
    m_resetIndicatorOnClick = reset->ToBool();
}

void CTndGenericCIPWidgetCtrl::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SParts& parts = m_partsByStage[stage];
  m_parts = &parts;
  if (parts.read) return;
  parts.read = true;
  const std::shared_ptr<libvint::IDisplayObject> button = stage->FindObjectByNameShared(m_name);
  auto* concrete = dynamic_cast<libvint::CDisplayObject*>(button.get());
  if (concrete == nullptr) return;
  parts.button = button;
  const CTndVariant& tag = concrete->GetTag();
  const CTndVariant* patterns = MemberPointer(tag, "childrenPatterns");
  if (patterns != nullptr && IsMap(*patterns)) {
    if (const CTndVariant* path = MemberPointer(*patterns, "buttonImage"))
      parts.image = libvint::TndGetChildByIndexPath(button.get(), Text(*path));
    if (const CTndVariant* path = MemberPointer(*patterns, "containerFreeSpinsIndicator"))
      parts.indicator = libvint::TndGetChildByIndexPath(button.get(), Text(*path));
  } else {
    parts.image = stage->FindObjectByNameShared(m_name + "Image");
    parts.indicator = stage->FindObjectByNameShared(m_name + "ContainerFreeSpinsIndicator");
  }
  ReadSettings(tag);
}

void CTndGenericCIPWidgetCtrl::SetSelected(bool selected, bool force) {
  if (selected == m_selected && !force) return;
  m_selected = selected;
  Paint();
}

void CTndGenericCIPWidgetCtrl::Paint() {
  if (m_parts == nullptr) return;
  if (libvint::CDisplayObject* image = Concrete(m_parts->image)) {
    const uint32_t colour = m_hover ? (m_selected ? m_colourHoverSelected : m_colourHoverNormal)
                                    : (m_selected ? m_colourSelected : m_colourNormal);
    image->SetColor(colour);
  } else if (libvint::CDisplayObject* button = Concrete(m_parts->button)) {
    button->SetSelected(m_selected);
  }
  if (libvint::CDisplayObject* indicator = Concrete(m_parts->indicator))
    indicator->SetVisible(TotalFreeSpins() != 0 && !(m_selected && m_resetIndicatorOnClick));
}

void CTndGenericCIPWidgetCtrl::ShowButton(bool show) {
  if (m_parts == nullptr) return;
  if (libvint::CDisplayObject* button = Concrete(m_parts->button)) button->SetVisible(show);
}

bool CTndGenericCIPWidgetCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (parent == nullptr || m_service == nullptr) return false;
  libvint::IStage* stage = parent->GetStage();
  if (stage == nullptr || parent->GetName().empty()) return false;
  m_name = parent->GetName();
  m_stage = stage;
  CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  return true;
}

bool CTndGenericCIPWidgetCtrl::Show(bool show) {
  if (m_stage == nullptr || m_parts == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BindToStage(m_stage);
    if (!HasGameList()) {
      ShowButton(false);
      return false;
    }
    SetSelected(m_selected, true);
  } else {
    m_hover = false;
  }
  ShowButton(show);
  m_shown = show;
  return true;
}

void CTndGenericCIPWidgetCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  m_hover = false;
  ShowButton(false);
}

void CTndGenericCIPWidgetCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  SetSelected(m_selected, true);
  ShowButton(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndGenericCIPWidgetCtrl::GetRootObject() {
  return m_parts != nullptr ? m_parts->button.lock() : nullptr;
}

int32_t CTndGenericCIPWidgetCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_parts == nullptr || m_stage == nullptr) return -1;
  switch (id) {
    case platform::kMsgLeftButtonUp:
    case libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER:
    case platform::kMsgMouseLeave:
    case VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN:
    case VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN:
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED:
    case VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED:
      break;
    default:
      // The lobby hands on every message: only these take the stage's lock.
      return -1;
  }
  const std::shared_ptr<libvint::IDisplayObject> button = m_parts->button.lock();
  const bool fromButton = sender != nullptr && sender == button.get();
  CTndStageLock lock(m_stage);
  switch (id) {
    case platform::kMsgLeftButtonUp:
      if (!fromButton) return -1;
      if (m_resetIndicatorOnClick) {
        if (libvint::CDisplayObject* indicator = Concrete(m_parts->indicator)) indicator->SetVisible(false);
      }
      if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
        stageObject->PostMessage(VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED, CTndVariant());
      return -1;
    case libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER:
    case platform::kMsgMouseLeave:
      if (!fromButton) return -1;
      m_hover = id == libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER;
      SetSelected(m_selected, true);
      return 0;
    case VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN:
    case VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN:
      SetSelected(id == VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN, false);
      return -1;
    case VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED:
    case VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED:
      if (sender != nullptr) return -1;
      if (HasGameList()) {
        SetSelected(m_selected, true);
      } else {
        Show(false);
      }
      return -1;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
