#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// The French compliance bar: the strip of an owner's layout (the object
// given to Create, "complianceBarFr") that carries the market's notice and
// opens the page of its "linkId"/"link" tag when touched, shown and hidden
// with its companion object (name + "ContainerFake"). Made by the lobby, the
// tables and the one-window container, which own it; runs on their window's
// message thread, display changes under the stage's lock.
class CTndComplianceBarFr : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  struct SRecord {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* companion = nullptr;
  };

  CTndComplianceBarFr() = default;
  ~CTndComplianceBarFr() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void AttachToStage(libvint::IStage* stage);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  void ShowParts(bool visible);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  TTndStageBindings<SRecord> m_records;
};

}  // namespace tndpokerlib
