#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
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

}  // namespace tndpokerlib::testing
