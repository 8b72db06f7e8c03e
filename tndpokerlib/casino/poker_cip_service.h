#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/services/table_services_context.h"

namespace libvint {
class CEventListener;
class CGameModulesManager;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CTndHttpListener2;
class ITndPokerTokenData;

// The casino-games service (kCIPServiceGuid): fetches the operator's casino
// game list once per login ("poker/token/getcipgamelist" under "pokercapi"),
// keeps the games by category with their free spins ("cipfreespins"
// notifications), launches games within the jurisdiction, window and
// one-window limits and closes them at logout. The container owns it and
// calls Init (CIPProcess), Start, Stop and OnMessage on the main window's
// message thread; views query it from their window threads; HTTP answers come
// on the listener's worker; the list is parsed on the service's own worker
// thread between Start and Stop, so that 109012 is posted only for a complete
// map. One recursive mutex guards the games, the launches and the limit; the
// flags and counts are atomic and read without it.
class CTndPokerCIPService : public ITndPokerCIPService, public libvint::CEventDispatcher {
 public:
  static constexpr const char* kSectionKey = "cipService";
  static constexpr const char* kListPath = "poker/token/getcipgamelist";
  static constexpr const char* kCantOpenWithTableText = "commom.notification.casino_game_cant_open_active_table";
  static constexpr const char* kGamesLimitText = "commom.notification.launched_casino_games_limit_reached";
  static constexpr const char* kWindowsLimitText = "commom.notification.maxAppWindowsReached";

  // `clientId` gives the client id "cipEnabled" is matched against.
  CTndPokerCIPService(const STndTableServicesContext& context, std::function<TTndString<char>()> clientId);
  ~CTndPokerCIPService() override;
  CTndPokerCIPService(const CTndPokerCIPService&) = delete;
  CTndPokerCIPService& operator=(const CTndPokerCIPService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override { return CIPProcess(configuration); }
  void Shutdown() override;
  // A second Start without Stop changes nothing: one worker, one request.
  bool Start() override;
  bool Stop() override;

  bool IsGameListAvailable() override { return m_hasGames; }
  bool LaunchGame(const TTndString<char>& gameId) override;
  bool GetCategories(std::vector<TTndString<char>>& categories) override;
  bool GetGameIdsInCategory(const TTndString<char>& category, std::vector<TTndString<char>>& gameIds) override;
  bool GetGamesInCategory(const TTndString<char>& category, std::vector<SCIPGameInfo>& games) override;
  bool GetGameFreeSpins(const TTndString<char>& gameId, int32_t& freeSpins) override;
  bool IsGameNew(const TTndString<char>& gameId) override;
  bool GetGame(const TTndString<char>& gameId, SCIPGameInfo& game) override;
  uint32_t GetTotalFreeSpins() override { return m_totalFreeSpins; }
  size_t GetLaunchedGamesCount() override { return m_launchedCount; }

  bool IsEnabled() override { return IsGameListAvailable(); }
  uint64_t GetRunningGameCount() override { return GetLaunchedGamesCount(); }
  std::vector<SCIPGameInfo> GetGames(const TTndString<char>& category) override;
  bool GetGameInfo(const TTndString<char>& gameId, SCIPGameInfo& game) override { return GetGame(gameId, game); }

  // True when the service is to be used (the configuration and "cipEnabled"
  // allow it).
  bool CIPProcess(const CTndVariant& configuration);
  bool RequestGameList();
  // Turns the last "games" array into the map; on the worker in the client,
  // callable by tests and benches after SetRawGameList.
  void ParseGameList();
  // Keeps a "games" array as a list reply does, without parsing it.
  void SetRawGameList(const CTndVariant& games);
  void DestroyLaunchedGames();

  // A game-list request is sent and not answered yet.
  bool IsListRequestPending();
  TTndString<char> GetWebGameModuleName() const { return m_webGameModuleName; }
  int32_t GetLaunchLimit();

 private:
  struct SCategoryMember {
    int32_t position;
    const SCIPGameInfo* game;
  };

  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client);
  void OnGameModuleDestroyed(libvint::IEvent* event);
  void OnFreeSpins(const CTndVariant& data);
  void GameListThreadProc();
  void StartWorker();
  void StopWorker();
  void ReadLaunchLimit();
  // The category's games by ascending position, under the lock.
  std::vector<SCategoryMember> CategoryMembers(const TTndString<char>& category);
  // Forgets a launch that did not come alive; false when "game_destroy" came first.
  bool ForgetLaunch(int64_t moduleId);
  void ShowLimitBox(const char* textId, int64_t value);
  void Post(uint32_t id);
  void Send(const char* action);
  libvint::CGameModulesManager* Modules() const;
  ITndPokerTokenData* Token() const;

  STndTableServicesContext m_context;
  std::function<TTndString<char>()> m_clientId;

  std::atomic<bool> m_enabled{false};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_hasGames{false};
  std::atomic<uint32_t> m_totalFreeSpins{0};
  std::atomic<size_t> m_launchedCount{0};
  // Written by CIPProcess only, before any other call.
  TTndString<char> m_webGameModuleName;
  CTndVariant m_mode;

  std::recursive_mutex m_mutex;
  int32_t m_launchLimit = -1;
  std::shared_ptr<CTndHttpListener2> m_listRequest;
  CTndVariant m_rawGameList;
  std::map<TTndString<char>, SCIPGameInfo> m_games;
  std::vector<TTndString<char>> m_categories;
  std::map<int64_t, TTndString<char>> m_launchedGames;
  // Launches past their decision whose module the manager does not list yet.
  int64_t m_launchesUnderWay = 0;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;

  std::mutex m_workerMutex;
  std::condition_variable m_workerWake;
  bool m_stopSignalled = false;
  bool m_listReady = false;
  std::thread m_worker;

  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
