#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The coloured frame around a table window while that window is the
// foreground window, so that the player sees where the keyboard shortcuts
// act. Works only with both user settings "tableFeatureActionKeyboardShortcuts"
// and "tableWindowFocusOnHover" on; then a pointer move over the window also
// brings it to the foreground. Follows the focus messages (7, 8) of its own
// window's handle only. Built on the stage object "tableActionHighlightBorder",
// whose tag holds "animationPattern", "objectsColorFill" and the four colours.
// Made shared by its table; runs on the table window's message thread,
// changes made under the stage lock.
class CTndPokerTableActionHighlightBorder : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr int32_t kModeNormal = 0;
  static constexpr int32_t kModeTurnToAct = 1;
  static constexpr int32_t kModeAlert = 2;
  static constexpr int32_t kModeFocused = 3;

  CTndPokerTableActionHighlightBorder() = default;
  ~CTndPokerTableActionHighlightBorder() override = default;

  // Pointer moves (512), focus gained and lost (7, 8) and settings updates
  // (108694); all answer -1 so that the table's other views see them too.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void BuildStageLayout(libvint::IStage* stage);
  // Gives every colour object the mode's colour.
  virtual void ApplyMode(int32_t mode);
  virtual bool IsFocusOnHoverOn() const { return m_focusOnHover && m_keyboardShortcuts; }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  libvint::CDisplayObject* GetBorder() const;
  int32_t GetMode() const { return m_mode; }

 private:
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> border;
    // The object whose animation interface the border plays and stops.
    std::weak_ptr<libvint::CDisplayObject> animation;
    std::vector<std::weak_ptr<libvint::CDisplayObject>> colorObjects;
  };

  void StopAnimation();
  bool IsWindowInFront() const;
  bool IsOwnWindow(const CTndVariant& handle) const;
  void FollowForeground();

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  uint32_t m_colorNormal = 0;
  uint32_t m_colorTurnToAct = 0;
  uint32_t m_colorAlert = 0;
  uint32_t m_colorFocused = 0;
  int32_t m_mode = kModeNormal;
  bool m_created = false;
  bool m_keyboardShortcuts = false;
  bool m_focusOnHover = false;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
};

}  // namespace tndpokerlib
