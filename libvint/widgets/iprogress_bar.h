#pragma once

namespace libvint {

// The ratio of a progress bar (kind 13 of CDisplayObject::QueryKind).
class IProgressBar {
 public:
  virtual ~IProgressBar() = default;

  // The shown fraction, in [0, 1].
  virtual float GetRatio() = 0;
  // Clamps the value to [0, 1] and, when it changed, cuts the bar again and
  // redraws it. Always true. Call with the stage locked.
  virtual bool SetRatio(float ratio) = 0;
};

}  // namespace libvint
