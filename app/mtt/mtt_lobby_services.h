#pragma once

#include <cstdint>
#include <functional>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CAssetsManager;
}
namespace tndpokerlib {
class ITndPokerDBTournamentsDataTable;
class ITndPokerDBPlayerProfileTable;
class ITndCommonDBUserSettingsTable;
class ITndCommonDBAppConfigTable;
class ITndPokerDBBalanceTable;
class ITndPokerTokenData;
class ITndPokerTableHUDService;
}  // namespace tndpokerlib

// What the lobby of one tournament takes from the client around it, once, at
// construction: the selector pages' services, the data-store tables it reads,
// the HUD service, the assets manager and the few calls that leave the view
// (opening a link, posting to other windows, the two server commands).
// MttLobbyServicesFrom fills it from the process-wide container; tests give
// their own. Any pointer may be null, and the view copes without it.
struct SMttLobbyServices {
  STalmirSelectorServices selector;
  tndpokerlib::ITndPokerDBTournamentsDataTable* tournaments = nullptr;
  tndpokerlib::ITndPokerDBPlayerProfileTable* profile = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* userSettings = nullptr;
  tndpokerlib::ITndCommonDBAppConfigTable* appConfig = nullptr;
  tndpokerlib::ITndPokerDBBalanceTable* balance = nullptr;
  tndpokerlib::ITndPokerTokenData* token = nullptr;
  tndpokerlib::ITndPokerTableHUDService* hud = nullptr;
  libvint::CAssetsManager* assets = nullptr;
  // IDevice::GetDeviceClass is 1.
  bool desktop = true;
  // CTalmirPokerManager::OpenLink(key, false).
  std::function<bool(const TTndString<char>& link)> openLink;
  // Posts to the main window with no sender, and to every window.
  std::function<void(uint32_t id, const CTndVariant& data)> postToMainWindow;
  std::function<void(uint32_t id, const CTndVariant& data)> postToEveryWindow;
  // TndSendRemovePlayer and TndSendGetRailInfo.
  std::function<bool(uint64_t tournamentId, const TTndString<char>& instance)> sendRemovePlayer;
  std::function<bool(uint64_t tournamentId, const TTndString<char>& alias)> sendGetRailInfo;
};

SMttLobbyServices MttLobbyServicesFrom(const STalmirSelectorServices& selector);
