#pragma once

#include <memory>

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IAnimation;
class ITweenAnimation;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// An animated object found by name and the parts its owner drives: its
// animation and key-frame controls, and its sole child as picture or text.
// Filled and used under the stage's lock by the view that found it; the
// controls live as long as the object.
struct STndAnimatedObjectParts {
  std::shared_ptr<libvint::CDisplayObject> object;
  libvint::IAnimation* animation = nullptr;
  libvint::ITweenAnimation* tween = nullptr;
  // Only when the object has exactly one child of that class.
  std::shared_ptr<libvint::CImage> image;
  std::shared_ptr<libvint::CTextField> text;
};

// Empty parts for no object.
STndAnimatedObjectParts TndResolveAnimatedObject(const std::shared_ptr<libvint::IDisplayObject>& object);
// The name the promotion widgets use.
inline STndAnimatedObjectParts TndResolveTextObjectParts(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return TndResolveAnimatedObject(object);
}

}  // namespace tndpokerlib
