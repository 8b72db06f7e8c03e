#include "tndpokerlib/popups/notifications/poker_notifications_button.h"

#include <exception>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonDown = 513;

// Colours are definition data; one that holds no number keeps the value.
void ReadColor(const CTndVariant& tag, const char* key, uint32_t& out) {
  CTndVariant* value = nullptr;
  if (tag.GetType() != CTndVariant::TYPE_MAP || !tag.TryGet(key, &value)) return;
  try {
    out = value->ToUInt32();
  } catch (const std::exception&) {
  }
}

int64_t UnreadCountOf(const CTndVariant& data) {
  CTndVariant* value = nullptr;
  if (data.GetType() != CTndVariant::TYPE_MAP || !data.TryGet("unreadMessages", &value)) return 0;
  return value->ToInt64();
}

}  // namespace

CTndPokerNotificationsButton::CTndPokerNotificationsButton() = default;
CTndPokerNotificationsButton::~CTndPokerNotificationsButton() = default;

bool CTndPokerNotificationsButton::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  m_stage = root->GetStage();
  AttachToStage(m_stage);
  return true;
}

void CTndPokerNotificationsButton::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.button = TndFindStageChild(stage, m_name, "");
    layout.image = TndFindStageChild(stage, m_name, "Image");
    if (layout.button != nullptr) {
      ReadColor(layout.button->GetTag(), "colorNormalState", m_colorNormal);
      ReadColor(layout.button->GetTag(), "colorSelectedState", m_colorSelected);
    }
    return layout.button != nullptr;
  });
}

bool CTndPokerNotificationsButton::IsShown() { return m_shown; }

bool CTndPokerNotificationsButton::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    AttachToStage(m_stage);
    SetHighlighted(false, false);
  }
  if (Current()->button != nullptr) Current()->button->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerNotificationsButton::SetHighlighted(bool on, bool force) {
  if (on == m_highlighted && !force) return;
  m_highlighted = on;
  SLayout* layout = Current();
  if (layout == nullptr) return;
  if (layout->image != nullptr) {
    layout->image->SetColor(on ? m_colorSelected : m_colorNormal);
  } else if (layout->button != nullptr) {
    layout->button->SetSelected(on);
  }
}

int32_t CTndPokerNotificationsButton::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      if (sender == nullptr && m_shown && Current() != nullptr) Show(false);
      return -1;
    case kLeftButtonDown:
      if (!m_shown || Current() == nullptr || sender == nullptr) return -1;
      if (sender != Current()->button) return -1;
      Current()->button->PostMessage(VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST, CTndVariant());
      return 0;
    case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
      Show(true);
      return -1;
    case VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED: {
      const CTndStageLock lock(m_stage);
      SetHighlighted(UnreadCountOf(data) > 0, false);
      return -1;
    }
    default:
      return -1;
  }
}

void CTndPokerNotificationsButton::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr || Current()->button == nullptr) return;
  const CTndStageLock lock(m_stage);
  Current()->button->SetVisible(false);
}

void CTndPokerNotificationsButton::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  AttachToStage(stage);
  SetHighlighted(m_highlighted, true);
  if (Current()->button != nullptr) Current()->button->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerNotificationsButton::GetRootObject() {
  return Current() != nullptr && Current()->button != nullptr ? Current()->button->GetSharedPtr() : nullptr;
}

}  // namespace tndpokerlib
