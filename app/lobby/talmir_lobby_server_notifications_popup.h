#pragma once

#include <memory>

#include "app/lobby/lobby_server_notifications_view.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

// The server notifications popup as the lobby drives it: its scope is the
// popup's action context, the rest goes to the popup as it is. Made by the
// lobby's view factory; runs on the lobby window's threads as the popup does.
class CTalmirLobbyServerNotificationsPopup : public libvint::IWindowMessageCallback,
                                             public tndpokerlib::ITndAppCommonUIView,
                                             public ITalmirLobbyServerNotificationsView {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    return m_popup->OnMessage(sender, id, data);
  }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override {
    return m_popup->Create(root, definitions);
  }
  bool IsShown() override { return m_popup->IsShown(); }
  bool Show(bool show) override { return m_popup->Show(show); }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override { m_popup->SetOrientation(orientation, extra); }
  void Resize(int32_t orientation, libvint::IStage* stage) override { m_popup->Resize(orientation, stage); }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_popup->GetRootObject(); }
  void SetScope(const TTndString<char>& scope) override { m_popup->SetActionContext(scope); }
  void Enqueue(const tndpokerlib::STndServerNotificationData& notification) override { m_popup->Enqueue(notification); }
  void AddNotification(const CTndVariant& payload) override { m_popup->AddNotification(payload); }

 private:
  std::shared_ptr<tndpokerlib::CTndPokerSystemNotificationsPopup> m_popup =
      std::make_shared<tndpokerlib::CTndPokerSystemNotificationsPopup>();
};
