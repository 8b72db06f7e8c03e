#pragma once

#include <cstdint>

namespace libvint {

// A row or column container as application code drives it: its orientation
// (0 horizontal, 1 vertical), its gravity and the weight sum that shares the
// space left over. Kind 9 of CDisplayObject::QueryKind.
class ILinearLayout {
 public:
  virtual ~ILinearLayout() = default;

  virtual int32_t GetOrientation() const = 0;
  // Requests a layout when the orientation changes.
  virtual void SetOrientation(int32_t orientation) = 0;
  // Fills in left and top for a missing horizontal or vertical part and
  // requests a layout when the value differs from the stored one.
  virtual void SetGravity(int32_t gravity) = 0;
  virtual float GetWeightSum() const = 0;
  // A sum above 0 replaces the children's own weight total; anything else
  // stores 0. Takes effect at the next measure.
  virtual void SetWeightSum(float weightSum) = 0;
};

}  // namespace libvint
