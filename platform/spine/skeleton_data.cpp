#include "platform/spine/skeleton_data.h"

namespace platform::spine {

namespace {

template <typename TItem>
int32_t FindByName(const std::vector<TItem>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

int32_t CSkeletonData::FindBone(std::string_view name) const { return FindByName(bones, name); }

int32_t CSkeletonData::FindSlot(std::string_view name) const { return FindByName(slots, name); }

int32_t CSkeletonData::FindSkin(std::string_view name) const { return FindByName(skins, name); }

const CAnimation* CSkeletonData::FindAnimation(std::string_view name) const {
  const int32_t at = FindByName(animations, name);
  return at < 0 ? nullptr : &animations[static_cast<size_t>(at)];
}

const SSkin* CSkeletonData::GetDefaultSkin() const {
  const int32_t at = FindSkin("default");
  return at < 0 ? nullptr : &skins[static_cast<size_t>(at)];
}

}  // namespace platform::spine
