#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionProviderItem;

// What the missions page asks of one phase's details page: built once under
// the page switch, then pointed at a mission phase and shown or hidden as
// the switch pages. HideRoot hides it for an orientation change;
// SetOrientation(o, stage) rebinds it and shows it again when it was shown.
// Owned by the missions page; message thread, Show from the render thread's
// slide handlers with the stage locked.
class IGenericMissionsPromoViewDetailsPage : public libvint::IWindowMessageCallback {
 public:
  ~IGenericMissionsPromoViewDetailsPage() override = default;

  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
                      const CTndVariant& customData) = 0;
  // `phase` is 1-based.
  virtual void SetMission(uint32_t missionId, int32_t phase) = 0;
  virtual void SetItem(IPromotionProviderItem* item) = 0;
  virtual bool Show(bool show) = 0;
  virtual bool IsShown() = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetRootObject() = 0;
  virtual void HideRoot() = 0;
  virtual void SetOrientation(uint32_t orientation, libvint::IStage* stage) = 0;
};

// The missions page's list of a mission's phases; a click on a phase posts
// VRM_TNDPOKERLIB_MISSIONS_SELECTION {"selection": index}. Same owner,
// threads and orientation pair as the details page.
class IGenericMissionsPromoViewContextPage : public libvint::IWindowMessageCallback {
 public:
  ~IGenericMissionsPromoViewContextPage() override = default;

  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
                      const CTndVariant& customData) = 0;
  virtual void SetMission(uint32_t missionId) = 0;
  virtual void SetItem(IPromotionProviderItem* item) = 0;
  virtual bool Show(bool show) = 0;
  virtual bool IsShown() = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetRootObject() = 0;
  virtual void HideRoot() = 0;
  virtual void SetOrientation(uint32_t orientation, libvint::IStage* stage) = 0;
};

}  // namespace tndpokerlib
