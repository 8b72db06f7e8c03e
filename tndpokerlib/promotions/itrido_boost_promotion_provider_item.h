#pragma once

#include "foundation/string.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib {

// The boost promotion ("tridoboost"). Reached by QueryInterface with kTridoBoostItemInterfaceId.
class ITridoBoostPromotionProviderItem : public IPromotionProviderItem {
 public:
  ~ITridoBoostPromotionProviderItem() override = default;

  // Inside its running window now (start and end inclusive).
  virtual bool IsRunningNow() = 0;
  virtual const TTndString<char>& GetThemeId() = 0;
  virtual bool AreAssetsLoaded() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // IsAvailable (filter).
  bool IsActiveForGame(const SPromotionTableFilter* filter) { return IsAvailable(filter); }
};

}  // namespace tndpokerlib
