#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBTimeLimitFr;

// The French player's playing-time limit and what is left of it, with the
// operator page where the limit is changed (a link while the limit is
// neither reached nor close). The lobby and the tables make it on
// "timelimitFRInfoPopup" when the jurisdiction item asks (110263). Owned by
// its owner; runs on the owner's window message thread, display changes
// under the stage lock.
class CTimeLimitFrInfoPopup : public libvint::IWindowMessageCallback,
                              public ITndAppCommonUIView,
                              public ITndOneTouchCloseLayerUIItem {
 public:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* close = nullptr;
    libvint::CTextField* value = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CDisplayObject* openLink = nullptr;
  };

  CTimeLimitFrInfoPopup();
  ~CTimeLimitFrInfoPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void FindControls(libvint::IStage* stage);
  virtual void UpdateTexts();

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
  std::vector<std::pair<int64_t, uint32_t>> m_colors;
  ITndPokerDBTimeLimitFr* m_timeLimit = nullptr;
};

}  // namespace tndpokerlib
