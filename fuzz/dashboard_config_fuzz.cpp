// The dashboard's model over a real data store. An input whose first byte is
// "L" is a loyalty record (the rest, as JSON) given to the loyalty provider's
// UpdateLoyaltyData at levels 0 to 6: no NaN, no infinite value and no
// progress above 1 may come out. Any other input is the "dashboardViewService"
// section: the helper builds its providers through the factory, starts them
// on the real tables, answers every tile area and reads every provider back,
// then stops. No crash, leak or undefined behaviour, and no exception.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

CTndVariant Parse(const char* text, size_t size) {
  CTndVariant value;
  try {
    // A copy with its terminating zero, which the parser reads for an empty text.
    const std::string terminated(text, size);
    tnddefparser::CTndDefinitionParser2 parser(terminated.c_str(), static_cast<int>(terminated.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

class CQuietPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

tndpokerlib::CTalmirDB& Store() {
  static CQuietPoster* poster = new CQuietPoster;
  static tndpokerlib::CTalmirDB* store = [] {
    tndpokerlib::STndDataStoreContext context;
    context.poster = poster;
    return new tndpokerlib::CTalmirDB(context);
  }();
  return *store;
}

STndDashboardContext Context() {
  static CQuietPoster poster;
  STndDashboardContext context;
  context.store = [] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&Store()); };
  context.poster = &poster;
  context.serverTimeSeconds = [] { return int64_t{1'700'000'000}; };
  context.launchParameters = [] { return CTndVariant(); };
  context.evaluateFilters = [](const CTndVariant&) { return true; };
  return context;
}

void CheckLoyalty(const CTndVariant& record) {
  CDashboardWidgetProviderLoyalty provider(Context());
  for (int32_t level = 0; level <= 6; ++level) {
    provider.UpdateLoyaltyData(level, record);
    const SDashboardLoyaltySnapshot d = provider.GetSnapshot();
    if (!std::isfinite(d.levelProgress) || d.levelProgress > 1.0f || !std::isfinite(d.pointMultiplier) ||
        !std::isfinite(d.nextLevelPointMultiplier)) {
      __builtin_trap();
    }
    for (const SDashboardLoyaltyStep& step : d.steps) {
      if (!std::isfinite(step.fraction)) __builtin_trap();
    }
  }
}

void CheckSection(const CTndVariant& section) {
  CTndVariant configuration(TndVariantMap{});
  configuration.SetKey("dashboardViewService", section);
  CTndPokerDashboardViewHelperService helper(Context());
  if (!helper.Init(configuration)) return;
  helper.Start();
  helper.EvaluateStartConditions();
  for (int32_t area = -1; area <= 9; ++area) helper.GetWidgetProviderForTileArea(area);
  for (const auto& [id, provider] : helper.GetProviders()) {
    provider->OnWidgetShown();
    provider->IsReady();
    provider->IsVisible();
    provider->GetPriority();
    provider->OnWidgetHidden();
  }
  helper.OnDashboardViewShown();
  for (uint32_t id :
       {tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
        tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED,
        tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED}) {
    helper.OnMessage(nullptr, id, section);
  }
  helper.Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  if (size > 0 && text[0] == 'L') {
    CheckLoyalty(Parse(text + 1, size - 1));
    return 0;
  }
  CheckSection(Parse(text, size));
  return 0;
}
