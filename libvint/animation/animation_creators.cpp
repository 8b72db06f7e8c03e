#include "libvint/animation/animation_creators.h"

#include "libvint/animation/frame_animation.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/animation/reel_animation.h"
#include "libvint/display/display_objects_creator.h"

namespace libvint {

void RegisterAnimationCreators(CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("animation", &CFrameAnimation::CreateFromDefinition);
  creator.RegisterCreator("packedanimation", &CPackedFrameAnimation::CreateFromDefinition);
  creator.RegisterCreator("reelanimation", &CReelAnimation::CreateFromDefinition);
}

}  // namespace libvint
