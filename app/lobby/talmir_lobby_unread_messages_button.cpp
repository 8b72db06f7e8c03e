#include "app/lobby/talmir_lobby_unread_messages_button.h"

#include <utility>

#include "app/lobby/lobby_messages.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

using TndRecord::MemberPointer;

}  // namespace

CTalmirLobbyUnreadMessagesButton::CTalmirLobbyUnreadMessagesButton()
    : CTalmirLobbyUnreadMessagesButton([] { return tndpokerlib::TndGetPokerManagerEventListener(); },
                                       [](uint32_t id, const CTndVariant& data) {
                                         if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
                                           boss->PostMessage(id, data);
                                         }
                                       }) {}

CTalmirLobbyUnreadMessagesButton::CTalmirLobbyUnreadMessagesButton(TLinkListenerSource linkListener,
                                                                   TBroadcast broadcast)
    : m_linkListener(std::move(linkListener)), m_broadcast(std::move(broadcast)) {}

bool CTalmirLobbyUnreadMessagesButton::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                              const CTndVariant&) {
  if (!parent || parent->GetStage() == nullptr || parent->GetName().empty()) return false;
  m_name = parent->GetName();
  m_stage = parent->GetStage();
  const tndpokerlib::CTndStageLock lock(m_stage);
  AttachToStage(m_stage);
  m_shown = Current()->root != nullptr && Current()->root->IsVisible();
  return true;
}

void CTalmirLobbyUnreadMessagesButton::AttachToStage(libvint::IStage* stage) {
  m_objects.Bind(stage, [&](SObjects& objects) {
    objects.root = tndpokerlib::TndFindStageChild(stage, m_name, "");
    if (objects.root == nullptr) return false;
    objects.button = tndpokerlib::TndFindStageChild(stage, m_name, "Button");
    if (objects.button != nullptr && m_linkListener) {
      if (const auto listener = m_linkListener()) objects.button->AddEventListener(listener);
    }
    objects.counter =
        dynamic_cast<libvint::CTextField*>(tndpokerlib::TndFindStageChild(stage, m_name, "UnreadMailText"));
    return true;
  });
}

void CTalmirLobbyUnreadMessagesButton::UpdateCounter() {
  SObjects* objects = Current();
  if (objects == nullptr || objects->counter == nullptr) return;
  objects->counter->SetText(TTndString<char>::Format("%d", m_unreadCount));
}

int32_t CTalmirLobbyUnreadMessagesButton::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  SObjects* objects = Current();
  if (id == kTalmirWmLButtonUp) {
    if (!m_shown || objects == nullptr || sender == nullptr || sender != objects->button) return -1;
    if (m_broadcast) m_broadcast(GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED, CTndVariant());
    return 0;
  }
  if (sender == nullptr && m_shown &&
      (id == GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED || id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED)) {
    Show(false);
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT && objects != nullptr && objects->root != nullptr) {
    const CTndVariant* count = MemberPointer(data, "unreadMessages");
    if (count == nullptr) return -1;
    m_unreadCount = count->ToInt32();
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (m_unreadCount > 0) {
      Show(true);
      UpdateCounter();
    } else {
      Show(false);
    }
  }
  return -1;
}

bool CTalmirLobbyUnreadMessagesButton::Show(bool show) {
  if (show == m_shown) return false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (show) AttachToStage(m_stage);
    if (SObjects* objects = Current(); objects != nullptr && objects->root != nullptr) objects->root->SetVisible(show);
  }
  m_shown = show;
  return true;
}

void CTalmirLobbyUnreadMessagesButton::SetOrientation(int32_t, int32_t) {
  SObjects* objects = Current();
  if (!m_shown || objects == nullptr || objects->root == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  objects->root->SetVisible(false);
}

void CTalmirLobbyUnreadMessagesButton::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  SObjects* objects = Current();
  if (!m_shown || objects == nullptr || objects->root == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  AttachToStage(stage);
  if (Current()->root != nullptr) Current()->root->SetVisible(true);
  UpdateCounter();
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyUnreadMessagesButton::GetRootObject() {
  SObjects* objects = Current();
  return objects != nullptr && objects->root != nullptr ? objects->root->GetSharedPtr() : nullptr;
}
