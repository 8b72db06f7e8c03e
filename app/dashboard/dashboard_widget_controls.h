#pragma once

#include <cstdint>
#include <memory>

class CDashboardViewWidgetControlBase;

// The widget control a provider's widget type makes; the types without a
// control of their own (5, 6, 16 and unknown ones) get the base control,
// whose definition holds the whole widget.
std::shared_ptr<CDashboardViewWidgetControlBase> TndMakeDashboardWidgetControl(int32_t widgetType);
