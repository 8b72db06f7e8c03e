#include "tndpokerlib/controls/animated_object_parts.h"

#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"

namespace tndpokerlib {

STndAnimatedObjectParts TndResolveAnimatedObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  STndAnimatedObjectParts parts;
  parts.object = std::dynamic_pointer_cast<libvint::CDisplayObject>(object);
  if (!parts.object) return parts;
  parts.animation = static_cast<libvint::IAnimation*>(parts.object->QueryKind(libvint::kQueryKindAnimation));
  parts.tween = static_cast<libvint::ITweenAnimation*>(parts.object->QueryKind(libvint::kQueryKindTweenAnimation));
  if (parts.object->GetNumChildren() != 1) return parts;
  const std::shared_ptr<libvint::IDisplayObject> child = parts.object->GetChildAt(0);
  parts.image = std::dynamic_pointer_cast<libvint::CImage>(child);
  parts.text = std::dynamic_pointer_cast<libvint::CTextField>(child);
  return parts;
}

}  // namespace tndpokerlib
