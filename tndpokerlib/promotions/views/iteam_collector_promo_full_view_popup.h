#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// What the team collector page asks of the collector's full view: built once
// on the stage's "teamCollectorFullViewPopup", told the mission, shown and
// hidden, and following the page's orientation and stage. Owned by the page;
// message thread, under the stage lock the page holds.
class ITeamCollectorPromoFullViewPopup : public libvint::IWindowMessageCallback {
 public:
  ~ITeamCollectorPromoFullViewPopup() override = default;

  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& stageObject, const CTndVariant* params) = 0;
  virtual void SetMissionId(uint32_t missionId) = 0;
  virtual bool Show(bool show) = 0;
  virtual void SetOrientation(uint32_t orientation) = 0;
  virtual void Resize(uint32_t orientation, libvint::IStage* stage) = 0;
};

}  // namespace tndpokerlib
