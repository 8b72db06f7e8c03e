#pragma once

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class ITndAppGlobalThemeService;
class ITndPokerDBDailySpecialsPromo;
class ITndPokerGamesExclusionByJurisdictionHelperTable;
class IPromotionsHelperService;

// The services the lobby helpers look up once and keep for the run (with the
// tables of lobby_data_accessors.h): found through the process-wide container
// the first time they exist, retried while they do not. Atomic, since any
// thread may be the first. Any thread.
CTndPokerCurrencyFormatter* TndLobbyCurrencyFormatter();
ITndPokerGamesExclusionByJurisdictionHelperTable* TndLobbyGamesExclusionTable();
ITndPokerDBDailySpecialsPromo* TndLobbyDailySpecialsTable();
ITndAppGlobalThemeService* TndLobbyThemeService();
IPromotionsHelperService* TndLobbyPromotionsHub();
// The localizer a helper was given, else the default one.
libvint::CLangLocalizer* TndLobbyLocalizer(libvint::CLangLocalizer* given);
// Drops everything found, for a process that replaces its container (tests).
void TndForgetLobbyHelperLookups();

}  // namespace tndpokerlib
