#pragma once

#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

// The service GUID of the promotions hub in the service container.
inline constexpr const char* kPromotionsHelperServiceGuid = "b854e57b-0034-4aac-ba31-8925906d6ab3";

// The promotions hub as the data store sees it: it finds a promotion item by
// the interface the item answers. The hub is built above the data store and
// registers itself in the service container.
class IPromotionsHelperService : public ITndPokerLibService {
 public:
  ~IPromotionsHelperService() override = default;

  // The first item of the hub's providers that answers `interfaceId`, stored
  // in `out`; false, `out` untouched, when none does.
  virtual bool QueryItemInterface(const char* interfaceId, bool flag, void** out) = 0;
};

}  // namespace tndpokerlib
