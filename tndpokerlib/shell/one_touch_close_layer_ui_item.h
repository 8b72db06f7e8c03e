#pragma once

namespace libvint {
class IDisplayObject;
}

namespace tndpokerlib {

// A popup that closes when the player touches outside it, kept by its
// module's CTndOneTouchCloseUILayer. The layer holds it weakly.
class ITndOneTouchCloseLayerUIItem {
 public:
  virtual ~ITndOneTouchCloseLayerUIItem() = default;

  // Closes the view (its Show(false)).
  virtual void CloseByOutsideTouch() = 0;
  // Whether the object belongs to the view (is its root or below it).
  virtual bool ContainsObject(libvint::IDisplayObject* object) = 0;
};

}  // namespace tndpokerlib
