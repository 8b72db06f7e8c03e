#include "libvint/animation/key_frame_animation_creators.h"

#include "libvint/animation/tween_animation.h"
#include "libvint/animation/tween_animation_limited.h"
#include "libvint/display/display_objects_creator.h"

namespace libvint {

void RegisterKeyFrameAnimationCreators(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("tweenanimation", &CTweenAnimation::CreateFromDefinition);
  creator.RegisterCreator("tweenanimation_ltd", &CTweenAnimationLimited::CreateFromDefinition);
}

}  // namespace libvint
