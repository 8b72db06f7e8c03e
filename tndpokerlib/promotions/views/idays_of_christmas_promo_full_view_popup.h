#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// What the Christmas calendar page asks of the calendar's full view: told
// its campaign, built once on the stage's "daysOfChristmasFullViewPopup",
// shown and hidden, following the page's orientation and stage. Owned by the
// page; message thread, under the stage lock the page holds.
class IDaysOfChristmasPromoFullViewPopup : public libvint::IWindowMessageCallback {
 public:
  ~IDaysOfChristmasPromoFullViewPopup() override = default;

  virtual void SetCampaignKey(const TTndString<char>& key) = 0;
  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& stageObject, const CTndVariant* params) = 0;
  virtual bool Show(bool show) = 0;
  virtual void SetOrientation(uint32_t orientation) = 0;
  virtual void Resize(uint32_t orientation, libvint::IStage* stage) = 0;
};

}  // namespace tndpokerlib
