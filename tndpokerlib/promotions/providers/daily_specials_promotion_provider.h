#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/daily_specials_event_leaderboards.h"
#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"
#include "tndpokerlib/promotions/providers/daily_specials_nudges.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace libvint {
class IAnimateable;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndPokerDBCashGamesTable;

// The daily specials ("dailyspecials"): one special event a day, asked of
// the server with "getdailyspecials" and read from the daily-specials
// table. Today's event (by the server's UTC weekday) goes live once its day
// textures are loaded and its games are in the lobby data (109032; 109033
// when today's event changed); the schedule is asked again at 00:00 UTC.
// The game rules are the matcher's, the event leaderboards the
// leaderboards'. Made and owned by the hub, which calls it on the message
// thread; timers run on the juggler's thread and the item is read from view
// threads, so the state is under one mutex, and the timers hold only a
// guard that the destructor closes.
class CDailySpecialsPromotionProvider : public TPromotionSingleItemProvider<IDailySpecialsPromotionProviderItem> {
 public:
  explicit CDailySpecialsPromotionProvider(const STndClientServicesContext& context);
  ~CDailySpecialsPromotionProvider() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  bool Stop() override;
  void Shutdown() override;

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override { return 0; }
  SPromotionProgress GetProgress() override { return SPromotionProgress{-1, -1}; }
  const CTndVariant& GetCustomDefData() override;
  bool IsOptInAllowed() override { return IsActive(); }
  bool CanOptIn(const TTndString<char>& category, bool choice) override;
  bool OptIn(const TTndString<char>& category) override;

  int32_t GetTodayEventId() override { return m_todayEventId.load(); }
  bool AreCommonAssetsLoaded() override { return m_commonAssetsLoaded.load(); }
  bool GetTodayEvent(SEvent& out) override;
  bool GetTomorrowEvent(SEvent& out) override;
  const std::shared_ptr<SEvent>& GetCurrentEvent() override;
  bool GetCurrentWeekEvents(std::vector<SEvent>& out) override;
  const TTndString<char>& GetEventReadMoreLinkId() override;
  const TTndString<char>& GetDayReadMoreLinkId(int32_t dayIndex) override;
  int32_t GetCashGameBackground(int32_t cashGameId) override;
  int32_t GetTournamentBackground(const std::vector<TTndString<char>>& tags, int32_t sngId) override;
  bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) override;
  bool GetTodayLeader(TTndString<char>& alias, uint64_t& amount) override;
  bool GetTodayLeaderboard(TTndString<char>& id, TTndString<char>& commonName) override;
  int32_t AddLeaderboardWatcher(const TTndString<char>& watcher, int32_t gameId) override;
  bool RemoveLeaderboardWatcher(const TTndString<char>& watcher) override;
  bool LoadWeekTextures(int32_t weekIndex) override;
  bool IsTodayGame(int32_t gameId, int32_t tableType) override;
  bool MatchesTodayCashGame(const CTndVariant& game) override;
  bool MatchesTodayCashGameKind(const TTndString<char>& game, const TTndString<char>& type,
                                const TTndString<char>& variant) override;
  bool HasTodayGameTags(const std::vector<TTndString<char>>& tags, int32_t tableType) override;

  // The rules of the nudges' tournament filters, over today's lobby data.
  int32_t EvaluateCustomFilter(int32_t filter, const CTndVariant* params, const SEvent& event);
  bool AreEventGamesAvailable();
  // The request the day's refresh sends; false when it was not queued.
  virtual bool RequestDailySpecials();
  // Arms the one nudge timer for the nudge due next; nothing while not live.
  void ScheduleNextNudge();
  void CancelNudgeTimer();
  // The nudge timer fired: checks, makes its icon present, shows, re-arms.
  void OnNudgeTimer(int32_t key);
  void ShowNudge(int32_t key, const SEvent* event);
  // The stage the loads report on, once one was made.
  libvint::IStage* AssetsTargetStage();

 protected:
  const char* KindInterfaceId() const override { return kDailySpecialsPromotionProviderItemId; }

 private:
  // What a load brings; the end handles each kind it carried.
  enum ELoadKind : uint32_t { kLoadDay = 1, kLoadWeek = 2, kLoadNudge = 4 };
  // The timers' way back: closed by the destructor under its mutex.
  struct SGuard {
    std::recursive_mutex mutex;
    bool alive = true;
  };

  void InitNudges(const CTndVariant& entry);
  void OnDailySpecialsUpdated();
  void OnLoadEnded(bool completed);
  void OnGamesArrived(uint32_t id);
  void ScheduleMidnightRefresh();
  void ReportActiveState();
  void SetLive(bool live);
  void SetupEventLeaderboard();
  void UpdateBannerTextures();
  void ReleaseAssetsLoader();
  // Starts a load, or queues the records behind the one under way.
  void LoadTextures(const CTndVariant& records, uint32_t kinds);
  void UnloadDayTextures(int32_t eventId);
  void RemoveAssetsGroup();
  // Appends the records of `list` that have an "id", with the group set.
  void CollectTextures(const CTndVariant* list, std::vector<TTndString<char>>& ids, CTndVariant& load) const;
  const CTndVariant* EventSettings(int32_t eventId) const;
  std::shared_ptr<libvint::IAnimateable> Delay(int64_t delayMs, std::function<void()> call);
  libvint::IStage* FindTargetStage() const;
  void Post(uint32_t id, const CTndVariant& data);
  // Day index of today in a week: Monday 0, Sunday 6.
  int32_t TodayIndex() const;
  // The event of that id in week 0, else week 1.
  bool FindEvent(int32_t eventId, SEvent& out) const;
  void SetCurrentEvent(std::shared_ptr<SEvent> event);

  std::shared_ptr<SGuard> m_guard = std::make_shared<SGuard>();
  std::recursive_mutex& m_mutex = m_guard->mutex;

  TTndString<char> m_assetsGroupName = "groupDailySpecials";
  int32_t m_assetsUnloadDelaySeconds = 600;
  TTndString<char> m_defaultReadMoreLinkId = "dailyspecials";
  TTndString<char> m_emptyText;
  // Copies taken at Init: loads set "group" on copies of their own.
  CTndVariant m_commonTextures;
  bool m_hasCommonTextures = false;
  CTndVariant m_eventsConfig;
  bool m_hasEventsConfig = false;
  CTndVariant m_defaultBannerTextures;
  bool m_hasDefaultBannerTextures = false;
  // customDefData as shown for each banner choice (key: event id, 0 the
  // default); entries are never replaced, so the reference a view holds
  // stays valid.
  std::map<int32_t, CTndVariant> m_customDefDataByEvent;
  std::atomic<int32_t> m_bannerEventId{0};

  std::unique_ptr<CCachedAssetsLoadingHelper> m_assetsLoader;
  uint32_t m_loadingKinds = 0;
  CTndVariant m_queuedTextures;
  uint32_t m_queuedKinds = 0;
  libvint::IStage* m_assetsTargetStage = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_unloadTimer;
  std::shared_ptr<libvint::IAnimateable> m_midnightTimer;
  std::shared_ptr<libvint::IAnimateable> m_eventStartTimer;
  std::shared_ptr<libvint::IAnimateable> m_nudgeTimer;
  int64_t m_nudgeDue = 0;
  // A nudge that waits for its icon's load.
  int32_t m_pendingNudgeKey = 0;

  std::atomic<int32_t> m_todayEventId{0};
  // Written under both mutexes; m_eventMutex alone (a leaf: nothing is
  // called while it is held) serves the leaderboards table, which asks for
  // today's leaderboard from inside its own lock.
  std::mutex m_eventMutex;
  std::shared_ptr<SEvent> m_currentEvent;
  std::atomic<bool> m_commonAssetsLoaded{false};
  bool m_dayTexturesLoading = false;
  bool m_waitingForGames = false;
  bool m_todayChanged = false;
  bool m_firstUpdate = true;
  std::map<int32_t, std::vector<TTndString<char>>> m_dayTextureIds;
  std::map<int32_t, std::vector<TTndString<char>>> m_weekTextureIds;
  std::atomic<int32_t> m_priorityCache{kPromotionNoPriority};

  ITndPokerDBCashGamesTable* m_cashGamesTable = nullptr;
  ITndPokerDBDailySpecialsPromo* m_dailySpecialsTable = nullptr;
  CDailySpecialsGameMatcher m_matcher;
  CDailySpecialsNudges m_nudges;
  std::unique_ptr<CDailySpecialsEventLeaderboards> m_leaderboards;
};

}  // namespace tndpokerlib
