#pragma once

#include <cstdint>
#include <map>
#include <string>

class CTndPokerDashboardViewHelperService;
class ITndPokerDashboardViewServiceWidgetProvider;

// What a provider hands its widget, in a few words: the ids and numbers the
// widget shows.
std::string DashboardInterfaceData(ITndPokerDashboardViewServiceWidgetProvider& provider);

// Each provider's ready, visible and priority, then its interface data, by
// widget type (providers of one type joined by " | ").
std::map<int32_t, std::string> DashboardProviderStates(CTndPokerDashboardViewHelperService& helper);
