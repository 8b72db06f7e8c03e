#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class ITndPokerDBCashGamesTable;
class ITndPokerDBSNGQueuesTable;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderLastPlayedGameInterfaceId = "5732f01b-7bb4-4e4c-850d-2b6650c698d2";

// What the last-played widgets read.
class IDashboardWidgetProviderLastPlayedGame {
 public:
  virtual ~IDashboardWidgetProviderLastPlayedGame() = default;
  // 0 while there is none.
  virtual uint32_t GetGameId() = 0;
  virtual bool IsCashGame() = 0;
};

// The game the player played last of one kind: the first game of the
// played-games list under "settingsKey" that the lobby still holds, unless a
// competing list ("settingsKeySlaves") holds a game played later. Owned by
// the helper service; main window's message thread.
class CDashboardWidgetProviderLastPlayedGame : public CDashboardWidgetProviderBase,
                                               public IDashboardWidgetProviderLastPlayedGame {
 public:
  explicit CDashboardWidgetProviderLastPlayedGame(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsVisible() override { return IsActive() && m_lastPlayedGameId != 0; }
  uint32_t GetGameId() override { return m_lastPlayedGameId; }
  bool IsCashGame() override { return !m_sngQueue; }

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override { m_lastPlayedGameId = 0; }

 private:
  bool IsHeld(uint32_t id, bool sngQueue) const;
  bool WatchesKeyOf(const CTndVariant& changed) const;
  bool SlavePlayedLater(tndpokerlib::ITndCommonDBUserSettingsTable& settings, uint64_t masterTime) const;

  bool m_sngQueue = false;
  TTndString<char> m_settingsKey;
  // Points into the configuration.
  const CTndVariant* m_settingsKeySlaves = nullptr;
  uint32_t m_lastPlayedGameId = 0;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
};
