#pragma once

#include <cstdint>
#include <memory>

#include "app/dashboard/dashboard_context.h"

class CDashboardWidgetProviderBase;
class CTndVariant;

// The provider of one "widgetProviders" entry, chosen by its "widgetType"
// and initialised with the id; null for a missing, unconvertible or unknown
// type, for type 16, and when the entry does not initialise.
std::unique_ptr<CDashboardWidgetProviderBase> TndCreateDashboardWidgetProvider(int32_t id, const CTndVariant* entry,
                                                                               const STndDashboardContext& context);
