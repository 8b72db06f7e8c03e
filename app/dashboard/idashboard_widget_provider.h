#pragma once

#include <cstdint>

#include "libvint/core/libvintaro_unknown.h"

class CTndVariant;

namespace libvint {
class IDisplayObject;
}

inline constexpr const char* kDashboardWidgetProviderInterfaceId = "9392e92a-455e-47de-82df-e2b488e0bf76";

// The model behind one widget of the lobby dashboard, as the helper service
// and the widget controls see it. Each provider kind answers one interface
// of its own through QueryInterface; controls copy values out of it and keep
// no references. Called on the main window's message thread (Start and Stop
// at login and logout, under the helper's lock).
class ITndPokerDashboardViewServiceWidgetProvider : public libvint::ILibVintaroUnknown {
 public:
  ~ITndPokerDashboardViewServiceWidgetProvider() override = default;

  // -1 lets the dispatch go on, 0 ends it.
  virtual int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) = 0;
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  virtual void OnDashboardViewShown() = 0;
  virtual bool IsReady() = 0;
  virtual bool IsVisible() = 0;
  virtual int32_t GetId() = 0;
  virtual int32_t GetWidgetType() = 0;
  virtual int32_t GetTileArea() = 0;
  // Lower wins its tile area.
  virtual int32_t GetPriority() = 0;
  virtual bool IsMonetaryOnly() = 0;
  virtual bool IsNonMonetaryOnly() = 0;
  virtual const CTndVariant& GetWidgetControlData() = 0;
  virtual void OnWidgetShown() = 0;
  virtual void OnWidgetHidden() = 0;
};
