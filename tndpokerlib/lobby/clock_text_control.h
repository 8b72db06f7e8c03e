#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

// Turns a text field of a lobby stage into a clock of the player's time
// zone: "%H:%M" (a blinking colon when its tag says "animated"), followed by
// a no-break space and the zone's abbreviation unless "showTimezone" is
// false. Refreshed by the field's repeating timer (3000 ms, 500 ms when
// animated) and when the "timeZone" setting changes. Holds the field weakly;
// made shared by the lobby's view factory and registered as its window's
// message callback; runs on that window's message thread.
class CTndClockTextControl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static std::shared_ptr<CTndClockTextControl> MakeShared();

  CTndClockTextControl();
  ~CTndClockTextControl() override;

  // 275 from its own field rewrites the text (0); 108694 carrying
  // "timeZone" rewrites it too.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void StartClockTimer();
  virtual void StopClockTimer();
  virtual void SetUpClock();
  virtual void UpdateClockText();

  // False when the object has no stage or no name; shown as the object is.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override;
  // False once the object is gone; else true, also when nothing changed.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Takes the object of the same name on the new stage.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  std::shared_ptr<libvint::CDisplayObject> Object() const;

  TTndString<char> m_colonFormat = "%H:%M";
  TTndString<char> m_blankFormat = "%H %M";
  std::weak_ptr<libvint::CDisplayObject> m_object;
  libvint::ITextField* m_textField = nullptr;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_animated = false;
  bool m_showTimeZone = true;
  bool m_colon = true;
};

}  // namespace tndpokerlib
