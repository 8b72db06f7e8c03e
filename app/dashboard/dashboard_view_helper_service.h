#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "app/dashboard/dashboard_context.h"
#include "app/dashboard/idashboard_view_helper_service.h"
#include "foundation/variant.h"

class CDashboardWidgetProviderBase;

namespace tndpokerlib {
class IPromotionsHelperService;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

// The lobby dashboard's model: makes one widget provider per configured
// entry, starts and stops them with the session, picks the provider of each
// tile area and counts its starts for the start special conditions. Owned by
// the service container; Start and Stop come at login and logout, OnMessage
// and the view's calls on the main window's message thread.
//
// Readiness relies on queued posts: a provider may post its 209193 while the
// helper is still inside its Start, and the helper puts the id into the
// pending set only after that Start returns. The post must therefore arrive
// later, through the window's queue; a poster that delivered at once would
// leave the id pending for ever and 209192 would never come.
class CTndPokerDashboardViewHelperService : public ITndPokerDashboardViewHelperService {
 public:
  // Looks up the promotions hub and the user settings table now.
  explicit CTndPokerDashboardViewHelperService(STndDashboardContext context);
  ~CTndPokerDashboardViewHelperService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool QueryWidgetProviderInterface(const char* interfaceId, void** out) override;
  ITndPokerDashboardViewServiceWidgetProvider* GetWidgetProviderForTileArea(int32_t tileArea) override;
  void OnDashboardViewShown() override;
  int32_t EvaluateStartConditions() override;

  // The providers by id, for tests and tools that read the model.
  const std::map<int32_t, std::unique_ptr<CDashboardWidgetProviderBase>>& GetProviders() const { return m_providers; }
  // The ids of the providers whose readiness is still awaited.
  std::set<int32_t> GetPendingIds() {
    const std::lock_guard lock(m_mutex);
    return m_pending;
  }

 protected:
  // The provider of one configuration entry (the widget-type table).
  virtual std::unique_ptr<CDashboardWidgetProviderBase> CreateProvider(int32_t id, const CTndVariant* entry);

 private:
  bool IsEligible(CDashboardWidgetProviderBase& provider, bool monetaryMarket) const;
  void OnProviderReady(const CTndVariant& data);
  void Post(uint32_t id, const CTndVariant& data);

  STndDashboardContext m_context;
  bool m_initialised = false;
  bool m_started = false;
  std::map<int32_t, std::unique_ptr<CDashboardWidgetProviderBase>> m_providers;
  std::set<int32_t> m_pending;
  std::recursive_mutex m_mutex;
  tndpokerlib::IPromotionsHelperService* m_promotionsHub = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  // A copy of "dashboardViewService": it shares its elements with the
  // client configuration and keeps them alive for the providers, which
  // point into their entries, even should the configuration be replaced.
  CTndVariant m_section;
  const CTndVariant* m_startSpecialConditions = nullptr;
};
