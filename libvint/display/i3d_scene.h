#pragma once

namespace libvint {

// What callers ask of a display object that hosts a 3D scene: its camera's
// field of view.
class I3DScene {
 public:
  virtual ~I3DScene() = default;

  // The camera's vertical field of view in degrees, above 0 and below 180;
  // other values are ignored.
  virtual void SetFieldOfView(float degrees) = 0;
  virtual float GetFieldOfView() const = 0;
};

}  // namespace libvint
