#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionsHelperService;
class ITndPokerDBLeaderboardsTable;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderLeaderboardInterfaceId = "de2051ce-af29-496e-87d5-f16bb356fede";

// One leaderboard of the leaderboard widget.
struct SDashboardLeaderboardEntry {
  TTndString<char> id;
  TTndString<char> name;
  // Only for the entries that invite to opt in.
  TTndString<char> optInCategory;
  // 1-based; 0 when not ranked.
  int32_t rank = 0;
};

// What the leaderboard widget reads.
class IDashboardWidgetProviderLeaderboard {
 public:
  virtual ~IDashboardWidgetProviderLeaderboard() = default;
  virtual bool GetEntries(std::vector<SDashboardLeaderboardEntry>& out) = 0;
};

// The player's best ranks in the running leaderboards, or the leaderboards
// the player can still opt in to. The table fetches standings only while
// somebody subscribes: this provider does from its start and from each
// showing of the dashboard until the next update, and while its widget is
// shown. Owned by the helper service; main window's message thread, entries
// under their own lock.
class CDashboardWidgetProviderLeaderboard : public CDashboardWidgetProviderPromotionsBase,
                                            public IDashboardWidgetProviderLeaderboard {
 public:
  static constexpr const char* kSubscriberName = "dashboardWidgetProviderLeaderboard";

  explicit CDashboardWidgetProviderLeaderboard(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnDashboardViewShown() override;
  bool IsReady() override { return m_hasData && IsVisible(); }
  bool IsVisible() override;
  void OnWidgetShown() override;
  void OnWidgetHidden() override;
  bool CanOptIn() override;
  bool GetEntries(std::vector<SDashboardLeaderboardEntry>& out) override;

  void Refresh();

 protected:
  bool OnStart() override;
  void OnStop() override;

 private:
  int32_t OptInState(const TTndString<char>& category) const;

  bool m_hasData = false;
  std::vector<SDashboardLeaderboardEntry> m_entries;
  std::mutex m_entriesMutex;
  bool m_subscribed = false;
  tndpokerlib::ITndPokerDBLeaderboardsTable* m_leaderboards = nullptr;
  tndpokerlib::IPromotionsHelperService* m_promotionsHub = nullptr;
};
