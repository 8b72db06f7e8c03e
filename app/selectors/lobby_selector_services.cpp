#include "app/selectors/lobby_selector_services.h"

#include "app/selectors/detached_specific_mtt_lobby_service.h"

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "platform/clock.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"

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
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTournamentMonitorServiceGuid, &services.tournamentMonitor);
  tndpokerlib::TndQueryPokerService(kDetachedSpecificMttLobbyServiceGuid, &services.detachedMttLobby);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerSoundsManagerGuid, &services.sounds);
  void* bingo = nullptr;
  void* dailySpecials = nullptr;
  services.promotionsHub = tndpokerlib::TndLobbyPromotionsHub();
  if (tndpokerlib::IPromotionsHelperService* hub = services.promotionsHub; hub != nullptr) {
    if (hub->QueryItemInterface(tndpokerlib::kBingoItemInterfaceId, false, &bingo))
      services.bingoItem = static_cast<tndpokerlib::IBingoPromotionProviderItem*>(bingo);
    if (hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false, &dailySpecials))
      services.dailySpecialsItem = static_cast<tndpokerlib::IDailySpecialsPromotionProviderItem*>(dailySpecials);
  }
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    services.localizer = boss->GetLocalizer(nullptr);
    services.creator = boss->GetDisplayObjectsCreator();
  }
  services.launchParameter = [](const char* name) {
    const tndpokerlib::CTndPokerLibApp* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app != nullptr ? app->GetLaunchParameter(name) : TTndString<char>();
  };
  if (const tndpokerlib::CTndPokerLibApp* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp())
    services.brandCode = app->GetBrandCode();
  services.makeCarousel = [] { return std::make_shared<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(); };
  services.platformId = [] { return libvint::CDevice::GetInstance()->GetOSType(); };
  services.deviceOrientation = [] { return libvint::CDevice::GetInstance()->GetOrientation(); };
  services.clock100ns = [] { return platform::clock::MonotonicNs() / 100; };
  services.evaluateFilters = [](const CTndVariant& filters, bool all) {
    return tndpokerlib::TndEvaluateLobbyFilters(filters, all);
  };
  services.serverNowSeconds = [] { return tndpokerlib::TndGetServerTime(); };
  services.userTimeZoneMinutes = [] { return tndpokerlib::TndGetUserTimeZoneOffsetMinutes(); };
  services.userTimeZoneAbbreviation = [] { return tndpokerlib::TndGetUserTimeZoneAbbreviation(); };
  return services;
}
