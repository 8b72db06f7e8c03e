#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
}  // namespace libvint

// The lobby's button with the count of unread messages: shown while the
// server reports some, hidden by a count of 0, by its own click (which opens
// the messages through the link of the button's tag and tells every window)
// and by a lost connection. Made shared by the lobby on "lobbyOpenMailbox"
// and registered as a message receiver and a layer component; runs on the
// lobby window's message thread, display changes under the stage's lock.
class CTalmirLobbyUnreadMessagesButton : public libvint::IWindowMessageCallback,
                                         public tndpokerlib::ITndAppCommonUIView {
 public:
  // The listener the button hands its touches to, which opens the link of
  // the touched object's tag; the service container's shared one by default.
  using TLinkListenerSource = std::function<std::shared_ptr<libvint::CEventListener>()>;
  // Posts to every window; the engine's by default.
  using TBroadcast = std::function<void(uint32_t id, const CTndVariant& data)>;

  CTalmirLobbyUnreadMessagesButton();
  CTalmirLobbyUnreadMessagesButton(TLinkListenerSource linkListener, TBroadcast broadcast);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetUnreadCount() const { return m_unreadCount; }

 private:
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* button = nullptr;
    libvint::CTextField* counter = nullptr;
  };

  void AttachToStage(libvint::IStage* stage);
  void UpdateCounter();
  SObjects* Current() const { return m_objects.Current(); }

  TLinkListenerSource m_linkListener;
  TBroadcast m_broadcast;
  tndpokerlib::TTndStageBindings<SObjects> m_objects;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  int32_t m_unreadCount = 0;
  TTndString<char> m_name;
};
