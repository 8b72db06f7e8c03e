#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the animation types made by definition files: "animation",
// "packedanimation" and "reelanimation". Handed to CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the
// program's start-up and by test mains.
void RegisterAnimationCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
