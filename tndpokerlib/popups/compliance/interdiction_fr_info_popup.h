#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// The French market's legal notice on the interdiction of gambling, whose
// title and description link to the operator's pages. The lobby and the
// tables make it on "interdictionFrInfoPopup" when the jurisdiction item asks
// (110286). Owned by its owner; runs on the owner's window message thread,
// display changes under the stage lock.
class CInterdictionFrInfoPopup : public libvint::IWindowMessageCallback,
                                 public ITndAppCommonUIView,
                                 public ITndOneTouchCloseLayerUIItem {
 public:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* close = nullptr;
    libvint::CDisplayObject* title = nullptr;
    libvint::CDisplayObject* description = nullptr;
  };

  CInterdictionFrInfoPopup();
  ~CInterdictionFrInfoPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void FindControls(libvint::IStage* stage);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

 private:
  SControls* Current() const { return m_controls.Current(); }

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndStageBindings<SControls> m_controls;
};

}  // namespace tndpokerlib
