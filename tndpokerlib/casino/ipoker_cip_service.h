#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

inline constexpr const char* kCIPServiceGuid = "b5ec1ed9-9636-4593-99e5-091b3112fa04";

// One casino game of the operator's list, as the views receive it (copied by
// value). Named `__SCIPGameInfo__` by the operator's documentation; that
// spelling is reserved in C++.
struct SCIPGameInfo {
  // 0 a native game (a module registered under its id), 1 a web game.
  static constexpr uint8_t kPlatformNative = 0;
  static constexpr uint8_t kPlatformWeb = 1;

  TTndString<char> gameId;
  TTndString<char> fullName;
  uint8_t platform = kPlatformWeb;
  bool keepAspectRatio = false;
  CTndVariant resolutions;
  // [[category, position], ...] as the list gave it.
  CTndVariant tags;
  TTndString<char> orientation;
  int32_t freeSpins = 0;
  bool isNew = false;
};

// The casino-games service as the casino views, the lobby's casino button,
// the table's casino widgets and the one-window mode read it. Queries that
// take the service's lock may come from any thread; IsGameListAvailable,
// GetTotalFreeSpins and GetLaunchedGamesCount read without it.
class ITndPokerCIPService : public ITndPokerLibService {
 public:
  ~ITndPokerCIPService() override = default;

  // A list with at least one game was parsed since the last Start.
  virtual bool IsGameListAvailable() = 0;
  // True when the game runs now or was brought to the front; refusals are
  // shown to the player.
  virtual bool LaunchGame(const TTndString<char>& gameId) = 0;
  // False unless enabled and started; else replaces `categories` and answers
  // whether there is one.
  virtual bool GetCategories(std::vector<TTndString<char>>& categories) = 0;
  // Replaces `gameIds` with the category's games by ascending position.
  virtual bool GetGameIdsInCategory(const TTndString<char>& category, std::vector<TTndString<char>>& gameIds) = 0;
  // Appends copies of the category's games by ascending position.
  virtual bool GetGamesInCategory(const TTndString<char>& category, std::vector<SCIPGameInfo>& games) = 0;
  // False while no game has free spins, or for an unknown game.
  virtual bool GetGameFreeSpins(const TTndString<char>& gameId, int32_t& freeSpins) = 0;
  virtual bool IsGameNew(const TTndString<char>& gameId) = 0;
  virtual bool GetGame(const TTndString<char>& gameId, SCIPGameInfo& game) = 0;
  virtual uint32_t GetTotalFreeSpins() = 0;
  // Casino game modules launched by the service and still alive.
  virtual size_t GetLaunchedGamesCount() = 0;

  // The names other parts of the client know these queries by.
  // IsGameListAvailable: a disabled service does not exist at all.
  virtual bool IsEnabled() = 0;
  // GetLaunchedGamesCount.
  virtual uint64_t GetRunningGameCount() = 0;
  // GetGamesInCategory into a fresh vector.
  virtual std::vector<SCIPGameInfo> GetGames(const TTndString<char>& category) = 0;
  // GetGame.
  virtual bool GetGameInfo(const TTndString<char>& gameId, SCIPGameInfo& game) = 0;
};

}  // namespace tndpokerlib
