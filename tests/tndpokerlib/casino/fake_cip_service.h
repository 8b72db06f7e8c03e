#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tndpokerlib/casino/ipoker_cip_service.h"

namespace tndpokerlib::testing {

// The casino service as its readers outside the casino see it (the lobby's
// button, the one-window mode): whether it has a game list, the total free
// spins and how many games run; every other query finds nothing.
class CFakeCIPService : public ITndPokerCIPService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsGameListAvailable() override { return hasGames; }
  bool LaunchGame(const TTndString<char>&) override { return false; }
  bool GetCategories(std::vector<TTndString<char>>&) override { return false; }
  bool GetGameIdsInCategory(const TTndString<char>&, std::vector<TTndString<char>>&) override { return false; }
  bool GetGamesInCategory(const TTndString<char>&, std::vector<SCIPGameInfo>&) override { return false; }
  bool GetGameFreeSpins(const TTndString<char>&, int32_t&) override { return false; }
  bool IsGameNew(const TTndString<char>&) override { return false; }
  bool GetGame(const TTndString<char>&, SCIPGameInfo&) override { return false; }
  uint32_t GetTotalFreeSpins() override { return totalFreeSpins; }
  size_t GetLaunchedGamesCount() override { return running; }
  bool IsEnabled() override { return IsGameListAvailable(); }
  uint64_t GetRunningGameCount() override { return running; }
  std::vector<SCIPGameInfo> GetGames(const TTndString<char>&) override { return {}; }
  bool GetGameInfo(const TTndString<char>&, SCIPGameInfo&) override { return false; }

  std::atomic<bool> hasGames{true};
  std::atomic<uint32_t> totalFreeSpins{0};
  std::atomic<size_t> running{0};
};

// The same with a game list the test sets (every game in "home", in the
// order of their ids), recording launches.
class CListedGamesCIPService : public CFakeCIPService {
 public:
  bool LaunchGame(const TTndString<char>& gameId) override {
    const std::lock_guard lock(m_mutex);
    launched.push_back(gameId);
    return true;
  }
  bool GetGameInfo(const TTndString<char>& gameId, SCIPGameInfo& game) override {
    const std::lock_guard lock(m_mutex);
    const auto found = games.find(gameId);
    if (found == games.end()) return false;
    game = found->second;
    return true;
  }
  std::vector<SCIPGameInfo> GetGames(const TTndString<char>& category) override {
    const std::lock_guard lock(m_mutex);
    std::vector<SCIPGameInfo> listed;
    if (category != "home") return listed;
    for (const auto& [id, game] : games) listed.push_back(game);
    return listed;
  }
  void Put(const std::string& id, int32_t freeSpins, bool isNew) {
    const std::lock_guard lock(m_mutex);
    SCIPGameInfo& game = games[id.c_str()];
    game.gameId = id.c_str();
    game.freeSpins = freeSpins;
    game.isNew = isNew;
  }
  static SCIPGameInfo Game(const std::string& id) {
    SCIPGameInfo game;
    game.gameId = id.c_str();
    return game;
  }

  std::mutex m_mutex;
  std::map<TTndString<char>, SCIPGameInfo> games;
  std::vector<TTndString<char>> launched;
};

}  // namespace tndpokerlib::testing
