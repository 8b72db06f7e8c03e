#include "app/selectors/lobby_selector_services.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "platform/clock.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/shell/poker_manager_accessors.h"

TTndString<char> STalmirSelectorServices::LocalizedText(const TTndString<char>& id) const {
  if (localizer == nullptr || id.empty()) return {};
  return localizer->GetText(id, false);
}

STalmirSelectorServices TalmirDefaultSelectorServices() {
  STalmirSelectorServices services;
  services.store = tndpokerlib::TndGetPokerDataStore();
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTablesManagerGuid, &services.tablesManager);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kJurisdictionServiceGuid, &services.jurisdiction);
  services.currencyFormatter = tndpokerlib::TndGetCurrencyFormatter();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    services.localizer = boss->GetLocalizer(nullptr);
    services.creator = boss->GetDisplayObjectsCreator();
  }
  services.launchParameter = [](const char* name) {
    const tndpokerlib::CTndPokerLibApp* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app != nullptr ? app->GetLaunchParameter(name) : TTndString<char>();
  };
  services.deviceOrientation = [] { return libvint::CDevice::GetInstance()->GetOrientation(); };
  services.clock100ns = [] { return platform::clock::MonotonicNs() / 100; };
  services.evaluateFilters = [](const CTndVariant& filters, bool all) {
    return tndpokerlib::TndEvaluateLobbyFilters(filters, all);
  };
  return services;
}
