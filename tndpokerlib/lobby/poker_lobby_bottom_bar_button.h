#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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

// One button of the lobby's bottom bar: its container (found by name), an
// optional "Image" child tinted by the selected and hover states from the
// container's tag colours, and an optional "AttentionIndicator" badge shown
// while one of its attention triggers is set. Posts its click message,
// follows select and deselect messages. Made shared by the lobby's view
// factory and registered as its window's message callback; runs on that
// window's message thread.
class CTndPokerLobbyBottomBarButton : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // The parts of the button on one stage; each may be missing.
  struct SLayout {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* image = nullptr;
    libvint::CDisplayObject* attentionIndicator = nullptr;
    bool containerIsButton = false;
  };

  static std::shared_ptr<CTndPokerLobbyBottomBarButton> MakeShared();

  CTndPokerLobbyBottomBarButton();
  ~CTndPokerLobbyBottomBarButton() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual bool IsEnabled();
  virtual void SetEnabled(bool enabled);
  virtual bool IsSelected();
  virtual void SetSelected(bool selected);
  virtual void SetDeselectMessageId(int32_t id);
  virtual void SetSelectMessageId(int32_t id);
  // What a click posts: to every window when `broadcast`, else to the
  // button's own window; 0 posts nothing.
  virtual void SetClickAction(int32_t messageId, bool broadcast);
  // Set turns the badge on unless a clear suppressed it; reset lifts the
  // suppression. False, adding nothing, for a 0 id or one already used.
  virtual bool AddAttentionTrigger(uint32_t setId, uint32_t clearId, uint32_t resetId);
  virtual void ClearAttention();
  virtual void PrepareForStage(libvint::IStage* stage);
  virtual void UpdateColors();
  virtual void UpdateAttentionIndicator();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsHovered() const { return m_hover; }

 private:
  struct SAttention {
    bool on = false;
    bool suppressed = false;
  };
  struct STrigger {
    size_t state = 0;
    int kind = 0;
  };

  SLayout* Current() const { return m_layouts.Current(); }
  void ReadColors(const libvint::CDisplayObject& container);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_enabled = false;
  bool m_selected = false;
  bool m_hover = false;
  int32_t m_deselectId = 0;
  int32_t m_selectId = 0;
  int32_t m_clickId = 0;
  bool m_broadcast = false;
  uint32_t m_colorNormal = 0xFFFFFFFF;
  uint32_t m_colorSelected = 0xFFFFFFFF;
  uint32_t m_colorHoverNormal = 0xFFFFFFFF;
  uint32_t m_colorHoverSelected = 0xFFFFFFFF;
  std::vector<SAttention> m_attention;
  std::map<uint32_t, STrigger> m_triggers;
  TTndStageBindings<SLayout> m_layouts;
  bool m_savedIndicatorVisible = false;
};

}  // namespace tndpokerlib
