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
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// A table's short warning that the French playing-time limit is close, with
// a seconds countdown after which it closes itself. Made by the table on
// "timelimitFRWarningMessagePopup"; owned by the table, runs on its window's
// message thread, display changes under the stage lock.
class CTimeLimitFrWarningMessagePopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* warning = nullptr;
    libvint::CTextField* countdown = nullptr;
  };

  CTimeLimitFrWarningMessagePopup();
  ~CTimeLimitFrWarningMessagePopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void FindControls(libvint::IStage* stage);
  virtual void StartCountdown(uint32_t seconds);
  virtual void UpdateCountdown();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  uint32_t GetCountdown() const { return m_countdown; }

 private:
  SControls* Current() const { return m_controls.Current(); }
  void StopTimer();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndString<char> m_template;
  TTndString<char> m_layoutPrefix;
  CTndVariant m_definitions;
  uint32_t m_timeVisible = 5;
  uint32_t m_countdown = 0;
  TTndStageBindings<SControls> m_controls;
};

}  // namespace tndpokerlib
