#pragma once

#include <cstdint>

#include "tndpokerlib/poker_lib_service.h"

class ITndPokerDashboardViewServiceWidgetProvider;

inline constexpr const char* kDashboardViewHelperServiceGuid = "2120a16c-9a55-403a-b65f-d77b6878417e";

// The lobby dashboard's model as the dashboard view sees it: which provider
// fills each tile area. Found in the service container by its GUID.
class ITndPokerDashboardViewHelperService : public tndpokerlib::ITndPokerLibService {
 public:
  ~ITndPokerDashboardViewHelperService() override = default;

  // The first provider, in id order, that answers the interface id.
  virtual bool QueryWidgetProviderInterface(const char* interfaceId, void** out) = 0;
  // The ready, visible provider of the area with the lowest priority (then
  // id), or null. Borrowed until the service shuts down.
  virtual ITndPokerDashboardViewServiceWidgetProvider* GetWidgetProviderForTileArea(int32_t tileArea) = 0;
  virtual void OnDashboardViewShown() = 0;
  // Counts this start and returns the code of the first met start condition, or -1.
  virtual int32_t EvaluateStartConditions() = 0;
};
