#pragma once

#include <cstdint>
#include <memory>

class CTndVariant;

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The operations every view of the client offers its game module: build it
// on a root object, show or hide it, and follow the module through an
// orientation or layout change (SetOrientation with the orientation being
// left, before the change; Resize after it, when the view re-attaches to its
// object of the same name on the new stage). Orientations: 1 portrait,
// 2 landscape. Views are made shared and held by their module; their calls
// come on the thread that owns the module's stage (lock it around them).
class ITndAppCommonUIView {
 public:
  virtual ~ITndAppCommonUIView() = default;

  // Builds the view on `parent` (its root object, or the object it adds its
  // root to) from `definitions` (a definitions map or the view's own record).
  // False when the view cannot be built.
  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) = 0;
  virtual bool IsShown() = 0;
  // Whether the shown state changed; views post their shown and hidden
  // messages from here.
  virtual bool Show(bool show) = 0;
  // `extra` is what forwarding views pass on; 0 otherwise.
  virtual void SetOrientation(int32_t orientation, int32_t extra = 0) = 0;
  virtual void Resize(int32_t orientation, libvint::IStage* stage) = 0;
  // The object the view is built on; null before Create.
  virtual std::shared_ptr<libvint::IDisplayObject> GetRootObject() = 0;
};

}  // namespace tndpokerlib
