#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_context.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"

// The provider of a widget that needs nothing but its configuration entry
// (banner, bonus shop and link tiles), and the base of every other provider:
// reads the shared entry keys, starts only where the market filter and the
// jurisdiction allow, and posts its ready and changed messages. Owned by the
// dashboard helper service; runs on the main window's message thread.
class CDashboardWidgetProviderBase : public ITndPokerDashboardViewServiceWidgetProvider {
 public:
  explicit CDashboardWidgetProviderBase(STndDashboardContext context);
  ~CDashboardWidgetProviderBase() override = default;

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Start() override;
  bool Stop() override;
  void OnDashboardViewShown() override {}
  bool IsReady() override { return IsVisible(); }
  bool IsVisible() override { return m_active; }
  int32_t GetId() override { return m_id; }
  int32_t GetWidgetType() override { return m_initialised ? m_widgetType : 0; }
  int32_t GetTileArea() override { return m_initialised ? m_tileArea : 0; }
  int32_t GetPriority() override { return m_priority; }
  bool IsMonetaryOnly() override { return m_initialised && m_monetaryOnly; }
  bool IsNonMonetaryOnly() override { return m_initialised && m_nonMonetaryOnly; }
  const CTndVariant& GetWidgetControlData() override;
  void OnWidgetShown() override {}
  void OnWidgetHidden() override {}

  // Reads the entry; false leaves the provider uninitialised.
  virtual bool Init(int32_t id, const CTndVariant* entry);

 protected:
  virtual bool LoadSpecificConfig(const CTndVariant& entry);
  virtual bool OnStart() { return true; }
  virtual void OnStop() {}
  // Posted, so they arrive after the caller returns.
  void NotifyReady();
  void NotifyDataChanged();

  // The maxRecords a provider kind has when its entry gives none.
  void SetDefaultMaxRecords(int32_t count) { m_maxRecords = count; }
  bool IsActive() const { return m_active; }
  bool IsInitialised() const { return m_initialised; }
  int32_t GetMaxRecords() const { return m_maxRecords; }
  int32_t GetConfiguredPriority() const { return m_priority; }
  const STndDashboardContext& Context() const { return m_context; }
  // The data store, or null while there is none.
  tndpokerlib::ITndPokerAppDB* Store() const { return m_context.store ? m_context.store() : nullptr; }

 private:
  bool IsJurisdictionExcluded() const;
  void Post(uint32_t messageId);

  STndDashboardContext m_context;
  bool m_initialised = false;
  bool m_active = false;
  int32_t m_id = 0;
  int32_t m_widgetType = 0;
  int32_t m_tileArea = 0;
  int32_t m_priority = INT32_MAX;
  bool m_monetaryOnly = false;
  bool m_nonMonetaryOnly = false;
  int32_t m_maxRecords = 0;
  bool m_readyOnStart = false;
  std::vector<TndVariantPtr> m_excludeJurisdictions;
  CTndVariant m_widgetControlData;
  // Points into the client configuration, which outlives the provider.
  const CTndVariant* m_availabilityFilter = nullptr;
};
