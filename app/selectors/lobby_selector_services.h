#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

class IDetachedSpecificMttLobbyService;

namespace libvint {
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class CTndPokerSoundsManager;
class ITndPokerAppDB;
class ITndPokerJurisdictionService;
class ITndPokerTablesManager;
class ITndPokerTournamentMonitorService;
class IBingoPromotionProviderItem;
class IDailySpecialsPromotionProviderItem;
class IPromotionsHelperService;
class CTndPokerLobbyPromoBannersCarousel;
}  // namespace tndpokerlib

// What the game selector pages and their sub-pages take from the client
// around them, once, at construction: the data store, the services, the
// engine's localizer and creator, the launch parameters, the device's
// orientation and the clock. TalmirDefaultSelectorServices fills it from the
// process-wide container and engine; tests give their own. Any pointer may be
// null, and every page copes without it.
struct STalmirSelectorServices {
  tndpokerlib::ITndPokerAppDB* store = nullptr;
  tndpokerlib::ITndPokerTablesManager* tablesManager = nullptr;
  tndpokerlib::ITndPokerJurisdictionService* jurisdiction = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* currencyFormatter = nullptr;
  tndpokerlib::ITndPokerTournamentMonitorService* tournamentMonitor = nullptr;
  // The promotions hub's bingo item; the tournament list's bingo icon needs it.
  tndpokerlib::IBingoPromotionProviderItem* bingoItem = nullptr;
  // The lobby's ambient loops.
  tndpokerlib::CTndPokerSoundsManager* sounds = nullptr;
  // The promotions hub (the monetary-market test) and its daily-specials item.
  tndpokerlib::IPromotionsHelperService* promotionsHub = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecialsItem = nullptr;
  // A new banner carousel for a sub-page's own container, on the promotions'
  // banner service; unset: the sub-pages have none.
  std::function<std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>()> makeCarousel;
  // Tournament lobbies in windows of their own.
  IDetachedSpecificMttLobbyService* detachedMttLobby = nullptr;
  // The application's brand code: the key of a tournament's links.
  TTndString<char> brandCode;
  libvint::CLangLocalizer* localizer = nullptr;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // The application's launch parameter of that name; empty when absent.
  std::function<TTndString<char>(const char* name)> launchParameter;
  std::function<int32_t()> deviceOrientation;
  // The device's platform id (IDevice::GetOSType); 0 when unset.
  std::function<int32_t()> platformId;
  // Now in 100-nanosecond units (the platform's monotonic clock).
  std::function<int64_t()> clock100ns;
  // TndEvaluateLobbyFilters; every filter passes while none is set.
  std::function<bool(const CTndVariant& filters, bool requireAll)> evaluateFilters;
  // Now on the server's clock in whole seconds (TndGetServerTime).
  std::function<int64_t()> serverNowSeconds;
  // The user's time-zone offset in minutes and its abbreviation.
  std::function<int32_t()> userTimeZoneMinutes;
  std::function<TTndString<char>()> userTimeZoneAbbreviation;

  int32_t Orientation() const { return deviceOrientation ? deviceOrientation() : 2; }
  int32_t PlatformId() const { return platformId ? platformId() : 0; }
  int64_t ServerNow() const { return serverNowSeconds ? serverNowSeconds() : 0; }
  TTndString<char> LocalizedText(const TTndString<char>& id) const;
};

STalmirSelectorServices TalmirDefaultSelectorServices();
