#pragma once

namespace libvint {

class CDisplayObjectsCreator;

// Registers the key-frame animation types made by definition files:
// "tweenanimation" and "tweenanimation_ltd". Handed to
// CDisplayObjectsCreator::AddBuiltInTypesRegistrar by the program's start-up
// and by test mains.
void RegisterKeyFrameAnimationCreators(CDisplayObjectsCreator& creator);

}  // namespace libvint
