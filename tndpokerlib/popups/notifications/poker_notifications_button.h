#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The lobby's button that opens the notifications list: a press posts 110234
// to its own window. Shown while the player is connected, highlighted while
// the data store reports unread notifications (its "Image" child tinted with
// the tag's colours, or its own selected state without one). Made shared by
// the lobby's view factory and registered as its window's message callback;
// runs on that window's message thread, display changes under the stage lock.
class CTndPokerNotificationsButton : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  struct SLayout {
    libvint::CDisplayObject* button = nullptr;
    libvint::CDisplayObject* image = nullptr;
  };

  CTndPokerNotificationsButton();
  ~CTndPokerNotificationsButton() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void SetHighlighted(bool on, bool force);

  // False for a missing root, stage or name.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsHighlighted() const { return m_highlighted; }

 private:
  SLayout* Current() const { return m_layouts.Current(); }

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  TTndStageBindings<SLayout> m_layouts;
  uint32_t m_colorNormal = 0xFFFFFFFF;
  uint32_t m_colorSelected = 0xFFFFFFFF;
  bool m_highlighted = false;
};

}  // namespace tndpokerlib
