#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/popups/ifull_screen_msg_box.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The modal message box that covers a whole stage: a message, an optional
// footer and the first few of the buttons its object holds. The object's tag
// "childrenPatterns" names the parts by child index paths: "text",
// "textFooter" and "buttons" (an array, in button order). Callers pass texts
// already localized. Made shared and held by the module that owns the stage,
// registered as a window-message callback; runs on the window message thread
// and changes display objects under the stage lock.
//   box->ShowMessage("Connection lost", 1, "", [](int32_t button, const CTndVariant&) { ... });
class CTndFullScreenMsgBox : public libvint::IWindowMessageCallback, public ITndFullScreenMsgBox {
 public:
  CTndFullScreenMsgBox();
  ~CTndFullScreenMsgBox() override;

  // A click on a shown button (514 from one of the button objects) hides the
  // box and calls the callback with the button's index; 0 then, else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool ShowMessage(const TTndString<char>& text, int32_t buttonCount, const TTndString<char>& footer,
                   TCallback callback, const CTndVariant* userData = nullptr) override;

  // `parent` becomes the box object, hidden. False without a parent, a stage
  // or a name. `definitions` is not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Only hiding has an effect; both answer false.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Takes the object of the same name on `stage` and applies the shown state.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  void ApplyContent(const std::shared_ptr<libvint::IDisplayObject>& box);
  void Hide();

  std::weak_ptr<libvint::IDisplayObject> m_box;
  TTndString<char> m_boxName;
  libvint::IStage* m_stage = nullptr;
  // Read by other threads through IsShown.
  std::atomic<bool> m_shown = false;
  libvint::IDisplayObject* m_textObject = nullptr;
  libvint::IDisplayObject* m_footerObject = nullptr;
  std::vector<libvint::IDisplayObject*> m_buttons;
  TTndString<char> m_text;
  TTndString<char> m_footer;
  int64_t m_buttonCount = 0;
  TCallback m_callback;
  CTndVariant m_userData;
};

}  // namespace tndpokerlib
