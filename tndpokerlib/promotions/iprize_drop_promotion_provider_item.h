#pragma once

#include "foundation/string.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

// The prize-drop promotion ("prizedrop"). Reached by QueryInterface with kPrizeDropItemInterfaceId.
class IPrizeDropPromotionProviderItem : public IPromotionProviderItem {
 public:
  ~IPrizeDropPromotionProviderItem() override = default;

  // Starts loading the drop animation's assets; false when the item is not
  // available, opt-in is not allowed, they load or are loaded already, or
  // no description names them. The category is not read.
  virtual bool LoadAnimationAssets(const TTndString<char>& category) = 0;
};

}  // namespace tndpokerlib
