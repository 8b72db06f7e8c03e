#include "tndpokerlib/promotions/providers/daily_specials_promotion_provider.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int32_t kDaysPerWeek = 7;
// A delayed call runs at least 1 ms and at most a week after it is armed:
// a wrong clock or a far event then only costs one early wake-up.
constexpr int64_t kMaxDelayMs = 7 * kSecondsPerDay * 1000;
constexpr const char* kBannerTexturesKey = "cpViewBannerTextures";

bool IsList(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

CTndVariant EmptyList() {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  return list;
}

TTndString<char> DecimalKey(int32_t id) { return TTndString<char>::Format("%d", id); }

}  // namespace

CDailySpecialsPromotionProvider::CDailySpecialsPromotionProvider(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context) {}

CDailySpecialsPromotionProvider::~CDailySpecialsPromotionProvider() {
  std::lock_guard lock(m_mutex);
  m_guard->alive = false;
  m_unloadTimer.reset();
  m_midnightTimer.reset();
  m_eventStartTimer.reset();
  m_assetsLoader.reset();
  m_leaderboards.reset();
}

bool CDailySpecialsPromotionProvider::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry) || Store() == nullptr) return false;
  std::lock_guard lock(m_mutex);
  m_hub = FindHub();
  if (const CTndVariant* delay = MemberPointer(entry, "delayPromoAssetsUnloadAfterServiceStoppped"))
    m_assetsUnloadDelaySeconds = delay->ToInt32();
  if (const CTndVariant* group = MemberPointer(entry, "assetsGroupName")) m_assetsGroupName = Text(*group);
  const CTndVariant* common = MemberPointerAt(entry, {"assets", "common", "textures"});
  if (IsMap(Member(entry, "assets")) && IsMap(Member(Member(entry, "assets"), "common")) && IsList(common)) {
    m_commonTextures.DeepCopyFrom(*common);
    m_hasCommonTextures = true;
  }
  if (const CTndVariant* events = MemberPointer(entry, "events")) {
    m_eventsConfig.DeepCopyFrom(*events);
    m_hasEventsConfig = true;
  }
  if (const CTndVariant* banner = MemberPointer(CustomDefData(), kBannerTexturesKey)) {
    m_defaultBannerTextures.DeepCopyFrom(*banner);
    m_hasDefaultBannerTextures = true;
  }
  if (const CTndVariant* link = MemberPointer(entry, "defaultReadMoreLinkId")) m_defaultReadMoreLinkId = Text(*link);

  CDailySpecialsEventLeaderboards::SSettings settings;
  settings.table = FindTable<ITndPokerDBLeaderboardsTable>(Store(), kLeaderboardsTableGuid);
  settings.poster = Context().poster;
  settings.subscriberId = kDailySpecialsPromotionProviderItemId;
  settings.serverNow = [this] { return ServerNow(); };
  settings.delay = [this](int64_t delayMs, std::function<void()> call) { return Delay(delayMs, std::move(call)); };
  if (const CTndVariant* lead = MemberPointer(entry, "timeLeaderboardDetailsSubscribe"))
    settings.detailsLeadSeconds = lead->ToUInt64();
  m_leaderboards = std::make_unique<CDailySpecialsEventLeaderboards>(std::move(settings));

  m_cashGamesTable = FindTable<ITndPokerDBCashGamesTable>(Store(), kCashGamesTableGuid);
  m_matcher = CDailySpecialsGameMatcher(
      m_cashGamesTable, FindTable<ITndPokerDBSNGQueuesTable>(Store(), kSngQueuesTableGuid),
      FindTable<ITndPokerDBTournamentsDataTable>(Store(), kTournamentsDataTableGuid), [this] { return ServerNow(); },
      Context().isTournamentInProgress);
  InitNudges(entry);
  m_dailySpecialsTable = FindTable<ITndPokerDBDailySpecialsPromo>(Store(), kDailySpecialsPromoTableGuid);
  m_customDefDataByEvent[0] = CustomDefData();
  UpdateBannerTextures();
  return m_dailySpecialsTable != nullptr;
}

void CDailySpecialsPromotionProvider::InitNudges(const CTndVariant& entry) {
  CDailySpecialsNudges::SSettings settings;
  settings.userSettings = FindTable<ITndCommonDBUserSettingsTable>(Store(), kUserSettingsTableGuid);
  settings.tournaments = FindTable<ITndPokerDBTournamentsDataTable>(Store(), kTournamentsDataTableGuid);
  settings.matcher = &m_matcher;
  settings.serverNow = [this] { return ServerNow(); };
  settings.loginTime = [this] { return Store() != nullptr ? Store()->GetSessionStartTime() : 0; };
  settings.nextUniqueId = [this] { return Store() != nullptr ? Store()->NextFlashNotificationId() : 0; };
  settings.localize = [](const TTndString<char>& langId) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::CLangLocalizer* texts = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
    return texts != nullptr ? texts->GetText(langId, false) : TTndString<char>();
  };
  settings.gameLink = Context().makeGameLinkMessage;
  settings.userZone = [this](int32_t& offsetMinutes, TTndString<char>& abbreviation) {
    TndGetUserTimeZoneOffset(static_cast<uint64_t>(std::max<int64_t>(ServerNow(), 0)), offsetMinutes, abbreviation);
  };
  settings.random = Context().random;
  m_nudges = CDailySpecialsNudges(std::move(settings));
  m_nudges.Load(entry);
}

bool CDailySpecialsPromotionProvider::Start() {
  std::lock_guard lock(m_mutex);
  if (IsActive() || m_dailySpecialsTable == nullptr) return false;
  m_unloadTimer.reset();
  SetActive(RequestDailySpecials());
  return IsActive();
}

bool CDailySpecialsPromotionProvider::RequestDailySpecials() {
  ITndPokerTokenData* session = Session();
  if (session == nullptr || !session->HasSession() || !Context().sendGetDailySpecials) return false;
  const int64_t now = ServerNow();
  // 1970-01-01 was a Thursday: day 0 + 4 is Sunday's index 0.
  const bool sunday = ((now / kSecondsPerDay) + 4) % kDaysPerWeek == 0;
  return Context().sendGetDailySpecials(sunday);
}

int32_t CDailySpecialsPromotionProvider::TodayIndex() const {
  const int64_t weekday = ((ServerNow() / kSecondsPerDay) + 4) % kDaysPerWeek;
  return weekday == 0 ? 6 : static_cast<int32_t>(weekday - 1);
}

bool CDailySpecialsPromotionProvider::Stop() {
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  {
    std::lock_guard lock(m_mutex);
    if (!IsActive()) return false;
    CancelNudgeTimer();
    m_pendingNudgeKey = 0;
    m_eventStartTimer.reset();
    if (m_leaderboards) m_leaderboards->Clear();
    m_firstUpdate = true;
    m_todayEventId = 0;
    m_waitingForGames = false;
    m_todayChanged = false;
    SetCurrentEvent(nullptr);
    m_midnightTimer.reset();
    loader = std::move(m_assetsLoader);
    m_loadingKinds = 0;
    m_queuedTextures = CTndVariant();
    m_queuedKinds = 0;
    UpdateBannerTextures();
    if (m_assetsUnloadDelaySeconds > 0 && !m_assetsGroupName.empty()) {
      m_unloadTimer = Delay(static_cast<int64_t>(m_assetsUnloadDelaySeconds) * 1000, [this] {
        m_unloadTimer.reset();
        RemoveAssetsGroup();
        m_dayTextureIds.clear();
        m_weekTextureIds.clear();
        m_dayTexturesLoading = false;
      });
    }
    SetLastReportedActive(false);
    SetActive(false);
  }
  return true;
}

void CDailySpecialsPromotionProvider::Shutdown() {
  {
    std::lock_guard lock(m_mutex);
    m_unloadTimer.reset();
    m_commonAssetsLoaded = false;
  }
  Stop();
  CPromotionProviderBase::Shutdown();
}

int32_t CDailySpecialsPromotionProvider::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  std::lock_guard lock(m_mutex);
  if (!IsActive()) return -1;
  if (sender != nullptr) {
    if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY || m_assetsLoader == nullptr ||
        sender->GetStage() != m_assetsTargetStage ||
        Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_assetsLoader.get()))
      return -1;
    OnLoadEnded(true);
    return 0;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED:
      OnDailySpecialsUpdated();
      break;
    case libvint::VRM_LIBVINT_ASSETS_LOADED:
    case libvint::VRM_LIBVINT_ASSETS_CANCELED:
      if (m_assetsLoader != nullptr && Resolved(data).ToInt64() == m_assetsLoader->GetRequestId())
        OnLoadEnded(id == libvint::VRM_LIBVINT_ASSETS_LOADED);
      break;
    case VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED:
    case VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED:
    case VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED:
    case VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED:
      OnGamesArrived(id);
      break;
    case VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED:
      if (m_leaderboards) m_leaderboards->OnStandingsUpdated();
      break;
    default:
      break;
  }
  return -1;
}

const CTndVariant* CDailySpecialsPromotionProvider::EventSettings(int32_t eventId) const {
  if (!m_hasEventsConfig || eventId <= 0) return nullptr;
  const CTndVariant* settings = MemberPointer(m_eventsConfig, DecimalKey(eventId).c_str());
  return settings != nullptr && IsMap(*settings) ? settings : nullptr;
}

void CDailySpecialsPromotionProvider::CollectTextures(const CTndVariant* list, std::vector<TTndString<char>>& ids,
                                                      CTndVariant& load) const {
  if (!IsList(list)) return;
  for (const TndVariantPtr& record : list->GetVector()) {
    if (record == nullptr || !IsMap(*record) || !record->HasKey("id")) continue;
    CTndVariant copy;
    copy.DeepCopyFrom(*record);
    copy.SetKey("group", m_assetsGroupName);
    ids.push_back(Text(Member(copy, "id")));
    load.PushBack(std::move(copy));
  }
}

void CDailySpecialsPromotionProvider::OnDailySpecialsUpdated() {
  std::vector<int32_t> oldIds;
  for (const auto& [eventId, ids] : m_dayTextureIds) oldIds.push_back(eventId);
  std::vector<SEvent> week;
  const bool readable = m_dailySpecialsTable->GetWeekEvents(0, week) && !week.empty();
  CTndVariant toLoad = EmptyList();
  bool hasEvent = false;
  if (readable) {
    // Without common textures there is nothing to wait for: the games'
    // arrival must not wait for a load that never comes.
    if (!m_commonAssetsLoaded && !m_hasCommonTextures) m_commonAssetsLoaded = true;
    if (!m_commonAssetsLoaded) {
      toLoad.DeepCopyFrom(m_commonTextures);
      m_commonAssetsLoaded = toLoad.Count() == 0;
    }
    const int32_t today = TodayIndex();
    if (today < static_cast<int32_t>(week.size())) {
      const SEvent& record = week[static_cast<size_t>(today)];
      if (record.id != m_todayEventId.load()) {
        m_todayEventId = record.id;
        m_todayChanged = true;
      }
      if (record.id > 0) {
        hasEvent = true;
        if (const CTndVariant* settings = EventSettings(record.id)) {
          SetCurrentEvent(std::make_shared<SEvent>(record));
          const auto loaded = m_dayTextureIds.find(record.id);
          if (loaded == m_dayTextureIds.end()) {
            std::vector<TTndString<char>> ids;
            const size_t before = toLoad.Count();
            CollectTextures(MemberPointer(*settings, "dayTextures"), ids, toLoad);
            if (toLoad.Count() > before) {
              m_dayTextureIds[record.id] = std::move(ids);
              m_dayTexturesLoading = true;
            }
          } else {
            m_dayTexturesLoading = false;
            std::erase(oldIds, record.id);
          }
        }
      }
    }
  }
  const bool loadStarted = toLoad.Count() > 0;
  if (loadStarted) LoadTextures(toLoad, kLoadDay);
  if (hasEvent) {
    for (int32_t eventId : oldIds) UnloadDayTextures(eventId);
  } else {
    m_todayEventId = 0;
    SetCurrentEvent(nullptr);
    m_todayChanged = true;
    RemoveAssetsGroup();
  }
  m_waitingForGames = !AreEventGamesAvailable();
  if (!hasEvent && (LastReportedActive() || m_firstUpdate)) {
    SetLive(false);
    ReportActiveState();
  }
  if (!loadStarted && m_todayChanged) {
    m_todayChanged = false;
    if (!m_waitingForGames && m_todayEventId.load() > 0) {
      SetLive(true);
      ReportActiveState();
      Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED, CTndVariant());
    }
    Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant(m_todayEventId.load()));
  }
  ScheduleMidnightRefresh();
  if (LastReportedActive()) ScheduleNextNudge();
  UpdateBannerTextures();
  m_firstUpdate = false;
}

void CDailySpecialsPromotionProvider::UnloadDayTextures(int32_t eventId) {
  const auto found = m_dayTextureIds.find(eventId);
  if (found == m_dayTextureIds.end()) return;
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager())
    for (const TTndString<char>& id : found->second) assets->UnloadTexture(id, false);
  m_dayTextureIds.erase(found);
}

void CDailySpecialsPromotionProvider::RemoveAssetsGroup() {
  if (m_assetsGroupName.empty()) return;
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager())
    assets->RemoveGroupResourcesByName(m_assetsGroupName, false);
}

libvint::IStage* CDailySpecialsPromotionProvider::FindTargetStage() const {
  if (libvint::CGameModulesManager* modules = Context().gameModules ? Context().gameModules() : nullptr) {
    const uint64_t count = modules->GetGameModulesCount();
    if (count > 0) {
      if (const std::shared_ptr<libvint::IGameModule> module = modules->GetGameModuleAt(count - 1)) {
        std::vector<libvint::IStage*> stages;
        module->GetStages(stages);
        if (!stages.empty() && stages.front() != nullptr) return stages.front();
      }
    }
  }
  libvint::IWindow* main = Context().mainWindow ? Context().mainWindow() : nullptr;
  return main != nullptr ? main->GetFirstStage() : nullptr;
}

void CDailySpecialsPromotionProvider::LoadTextures(const CTndVariant& records, uint32_t kinds) {
  if (m_assetsLoader != nullptr) {
    // The loader takes no new list while busy: the records wait for its end.
    if (m_queuedTextures.GetType() != CTndVariant::TYPE_VECTOR) m_queuedTextures = EmptyList();
    for (const TndVariantPtr& record : records.GetVector())
      if (record != nullptr) m_queuedTextures.PushBack(*record);
    m_queuedKinds |= kinds;
    return;
  }
  if (m_assetsTargetStage == nullptr) m_assetsTargetStage = FindTargetStage();
  m_assetsLoader = std::make_unique<CCachedAssetsLoadingHelper>();
  m_assetsLoader->SetTarget(m_assetsTargetStage);
  m_assetsLoader->SetTextures(records);
  m_loadingKinds = kinds;
  m_assetsLoader->Start();
}

void CDailySpecialsPromotionProvider::ReleaseAssetsLoader() { m_assetsLoader.reset(); }

void CDailySpecialsPromotionProvider::OnLoadEnded(bool completed) {
  // The 108193 sender may be the loader's own object: it goes after this call.
  std::unique_ptr<CCachedAssetsLoadingHelper> ended = std::move(m_assetsLoader);
  const uint32_t kinds = m_loadingKinds;
  m_loadingKinds = 0;
  if (m_queuedKinds != 0) {
    const CTndVariant queued = m_queuedTextures;
    const uint32_t queuedKinds = m_queuedKinds;
    m_queuedTextures = CTndVariant();
    m_queuedKinds = 0;
    LoadTextures(queued, queuedKinds);
  }
  if ((kinds & kLoadNudge) != 0 && m_pendingNudgeKey > 0) {
    const int32_t key = m_pendingNudgeKey;
    m_pendingNudgeKey = 0;
    ShowNudge(key, nullptr);
    ScheduleNextNudge();
  }
  if ((kinds & kLoadWeek) != 0) Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_FULL_VIEW_REFRESH, CTndVariant());
  if (!completed || (kinds & kLoadDay) == 0) return;
  // A day load queued behind this one announces the day at its own end.
  if ((m_loadingKinds & kLoadDay) != 0) return;
  m_commonAssetsLoaded = true;
  m_dayTexturesLoading = false;
  if (m_waitingForGames) {
    m_waitingForGames = !AreEventGamesAvailable();
    if (m_waitingForGames) return;
  }
  SetLive(true);
  ReportActiveState();
  Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED, CTndVariant());
  if (m_todayChanged) {
    m_todayChanged = false;
    Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant(m_todayEventId.load()));
  }
}

void CDailySpecialsPromotionProvider::OnGamesArrived(uint32_t id) {
  if (!m_waitingForGames || m_todayEventId.load() <= 0 || m_currentEvent == nullptr) return;
  const int32_t type = m_currentEvent->tableType;
  bool arrived = false;
  if (id == VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED)
    arrived = type == 0;
  else if (id == VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED)
    arrived = type == 1;
  else
    arrived = (type == 2 || type == 3) && AreEventGamesAvailable();
  if (!arrived) return;
  m_waitingForGames = false;
  SetLive(true);
  if (!m_commonAssetsLoaded || m_dayTexturesLoading) return;
  ReportActiveState();
  Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED, CTndVariant());
  if (m_todayChanged) {
    m_todayChanged = false;
    Post(VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant(m_todayEventId.load()));
  }
}

void CDailySpecialsPromotionProvider::SetLive(bool live) {
  if (LastReportedActive() == live) return;
  SetLastReportedActive(live);
  if (!live) {
    CancelNudgeTimer();
    return;
  }
  ScheduleNextNudge();
  SetupEventLeaderboard();
  if (m_currentEvent == nullptr) return;
  const int64_t now = ServerNow();
  const int64_t start = static_cast<int64_t>(m_currentEvent->start);
  if (now >= start) return;
  const int32_t eventId = m_currentEvent->id;
  m_eventStartTimer = Delay((start - now) * 1000, [this, eventId] {
    m_eventStartTimer.reset();
    if (m_leaderboards) m_leaderboards->ClearEventLeader(eventId);
  });
}

void CDailySpecialsPromotionProvider::SetupEventLeaderboard() {
  if (m_leaderboards == nullptr || m_currentEvent == nullptr) return;
  const CTndVariant* settings = EventSettings(m_currentEvent->id);
  const CTndVariant* prefix = settings != nullptr ? MemberPointer(*settings, "prefixLeaderboardId") : nullptr;
  if (prefix == nullptr) return;
  m_leaderboards->Setup(*m_currentEvent, Text(*prefix), Text(Member(*settings, "leaderboardCommonName")));
}

void CDailySpecialsPromotionProvider::ScheduleNextNudge() {
  if (!LastReportedActive() || !m_nudges.HasSchedule() || m_dailySpecialsTable == nullptr) return;
  std::vector<SEvent> days;
  std::vector<SEvent> week;
  if (m_dailySpecialsTable->GetWeekEvents(0, week))
    for (size_t day = static_cast<size_t>(TodayIndex()); day < week.size(); ++day) days.push_back(week[day]);
  if (m_dailySpecialsTable->GetWeekEvents(1, week) && !week.empty()) days.push_back(week.front());
  int32_t key = 0;
  int64_t due = 0;
  if (!m_nudges.FindNext(days, key, due)) return;
  m_nudgeDue = due;
  m_nudgeTimer = Delay((due - ServerNow()) * 1000, [this, key] { OnNudgeTimer(key); });
}

void CDailySpecialsPromotionProvider::CancelNudgeTimer() { m_nudgeTimer.reset(); }

bool CDailySpecialsPromotionProvider::FindEvent(int32_t eventId, SEvent& out) const {
  if (m_dailySpecialsTable == nullptr) return false;
  for (int32_t week = 0; week < 2; ++week) {
    std::vector<SEvent> events;
    if (!m_dailySpecialsTable->GetWeekEvents(week, events)) continue;
    for (const SEvent& event : events) {
      if (event.id != eventId) continue;
      out = event;
      return true;
    }
  }
  return false;
}

void CDailySpecialsPromotionProvider::OnNudgeTimer(int32_t key) {
  m_nudgeTimer.reset();
  // A delay longer than the timers' bound fired early: arm again instead.
  if (ServerNow() < m_nudgeDue) {
    ScheduleNextNudge();
    return;
  }
  int32_t eventId = 0;
  int32_t index = 0;
  CDailySpecialsNudges::SplitKey(key, eventId, index);
  SEvent event;
  const bool known = key > 0 && FindEvent(eventId, event);
  if (key <= 0 || !m_nudges.ShouldShow(key, known ? &event : nullptr)) {
    ScheduleNextNudge();
    return;
  }
  const TTndString<char> icon = m_nudges.EventIconFor(key);
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (!icon.empty() && assets != nullptr && assets->GetTexture(icon) == nullptr) {
    CTndVariant load = EmptyList();
    if (const CTndVariant* settings = EventSettings(eventId)) {
      std::vector<TTndString<char>>& ids = m_dayTextureIds[eventId];
      CollectTextures(MemberPointer(*settings, "dayTextures"), ids, load);
    }
    if (load.Count() > 0) {
      m_pendingNudgeKey = key;
      LoadTextures(load, kLoadNudge);
      return;
    }
  }
  ShowNudge(key, known ? &event : nullptr);
  ScheduleNextNudge();
}

void CDailySpecialsPromotionProvider::ShowNudge(int32_t key, const SEvent* event) {
  if (key <= 0) return;
  SEvent found;
  if (event == nullptr) {
    int32_t eventId = 0;
    int32_t index = 0;
    CDailySpecialsNudges::SplitKey(key, eventId, index);
    if (FindEvent(eventId, found)) event = &found;
  }
  CTndVariant nudge;
  if (!m_nudges.Build(key, event, nudge)) return;
  Post(VRM_TNDPOKERLIB_TABLE_SHOW_NOTIFICATION_NUDGE, nudge);
  m_nudges.RecordShown(key);
}

void CDailySpecialsPromotionProvider::ReportActiveState() { PostStateChanged(LastReportedActive()); }

void CDailySpecialsPromotionProvider::Post(uint32_t id, const CTndVariant& data) {
  if (Context().poster != nullptr) Context().poster->PostToAllWindows(id, data);
}

void CDailySpecialsPromotionProvider::ScheduleMidnightRefresh() {
  const int64_t now = ServerNow();
  const int64_t next = ((now + kSecondsPerDay) / kSecondsPerDay) * kSecondsPerDay;
  m_midnightTimer = Delay((next - now) * 1000, [this] {
    m_midnightTimer.reset();
    RequestDailySpecials();
  });
}

std::shared_ptr<libvint::IAnimateable> CDailySpecialsPromotionProvider::Delay(int64_t delayMs,
                                                                              std::function<void()> call) {
  libvint::IJuggler* juggler = Context().juggler ? Context().juggler() : nullptr;
  if (juggler == nullptr) return nullptr;
  const std::weak_ptr<SGuard> guard = m_guard;
  return juggler->DelayCall(
      [guard, call = std::move(call)](const CTndVariant&) {
        const std::shared_ptr<SGuard> held = guard.lock();
        if (held == nullptr) return;
        std::lock_guard lock(held->mutex);
        if (held->alive) call();
      },
      std::clamp<int64_t>(delayMs, 1, kMaxDelayMs), CTndVariant());
}

void CDailySpecialsPromotionProvider::UpdateBannerTextures() {
  const int32_t eventId = m_todayEventId.load();
  const CTndVariant* settings = EventSettings(eventId);
  const CTndVariant* banner = settings != nullptr ? MemberPointer(*settings, kBannerTexturesKey) : nullptr;
  const int32_t key = banner != nullptr ? eventId : 0;
  if (banner != nullptr && m_customDefDataByEvent.count(key) == 0) {
    CTndVariant data;
    data.DeepCopyFrom(CustomDefData());
    if (!IsMap(data)) data.SetType(CTndVariant::TYPE_MAP, true);
    CTndVariant textures;
    textures.DeepCopyFrom(*banner);
    data.SetKey(kBannerTexturesKey, std::move(textures));
    m_customDefDataByEvent.emplace(key, std::move(data));
  }
  m_bannerEventId = key;
}

const CTndVariant& CDailySpecialsPromotionProvider::GetCustomDefData() {
  std::lock_guard lock(m_mutex);
  const auto found = m_customDefDataByEvent.find(m_bannerEventId.load());
  return found != m_customDefDataByEvent.end() ? found->second : CustomDefData();
}

bool CDailySpecialsPromotionProvider::IsAvailable(const SPromotionTableFilter*) {
  return IsActive() && LastReportedActive();
}

int32_t CDailySpecialsPromotionProvider::GetPriority() {
  if (!IsActive() || m_priorityCache.load() != kPromotionNoPriority || Id().empty()) return m_priorityCache.load();
  ITndPokerTokenData* session = Session();
  if (session == nullptr) return m_priorityCache.load();
  CTndVariant priorities;
  if (!session->GetTokenValue("promopriority", priorities)) return m_priorityCache.load();
  const CTndVariant* value = MemberPointer(priorities, Id().c_str());
  if (value != nullptr) m_priorityCache = value->ToInt32();
  return m_priorityCache.load();
}

bool CDailySpecialsPromotionProvider::CanOptIn(const TTndString<char>&, bool) {
  return IsActive() && m_hub != nullptr && m_hub->GetOptInState(Id()) == kPromotionOptInPossible;
}

bool CDailySpecialsPromotionProvider::OptIn(const TTndString<char>&) {
  if (!CanOptIn(Id(), true)) return false;
  return m_hub->SelectOptIn(Id(), true);
}

bool CDailySpecialsPromotionProvider::GetTodayEvent(SEvent& out) {
  return m_dailySpecialsTable != nullptr && m_dailySpecialsTable->GetTodayEvent(out);
}

bool CDailySpecialsPromotionProvider::GetTomorrowEvent(SEvent& out) {
  return m_dailySpecialsTable != nullptr && m_dailySpecialsTable->GetTomorrowEvent(out);
}

const std::shared_ptr<CDailySpecialsPromotionProvider::SEvent>& CDailySpecialsPromotionProvider::GetCurrentEvent() {
  // Each view thread keeps its own copy until its next call: the provider
  // may replace the event meanwhile.
  thread_local std::shared_ptr<SEvent> copy;
  std::lock_guard lock(m_eventMutex);
  copy = m_currentEvent;
  return copy;
}

void CDailySpecialsPromotionProvider::SetCurrentEvent(std::shared_ptr<SEvent> event) {
  std::lock_guard lock(m_eventMutex);
  m_currentEvent = std::move(event);
}

bool CDailySpecialsPromotionProvider::GetCurrentWeekEvents(std::vector<SEvent>& out) {
  return m_dailySpecialsTable != nullptr && m_dailySpecialsTable->GetWeekEvents(0, out);
}

const TTndString<char>& CDailySpecialsPromotionProvider::GetEventReadMoreLinkId() {
  std::lock_guard lock(m_mutex);
  const CTndVariant* settings = m_currentEvent != nullptr ? EventSettings(m_currentEvent->id) : nullptr;
  const CTndVariant* link = settings != nullptr ? MemberPointer(*settings, "readMoreLinkId") : nullptr;
  if (link == nullptr) return m_defaultReadMoreLinkId;
  return link->GetType() == CTndVariant::TYPE_STRING ? link->GetStringRef() : m_emptyText;
}

const TTndString<char>& CDailySpecialsPromotionProvider::GetDayReadMoreLinkId(int32_t dayIndex) {
  std::vector<SEvent> week;
  if (!m_hasEventsConfig || m_dailySpecialsTable == nullptr || !m_dailySpecialsTable->GetWeekEvents(0, week) ||
      dayIndex < 0 || dayIndex >= static_cast<int32_t>(week.size()))
    return m_defaultReadMoreLinkId;
  const CTndVariant* settings = EventSettings(week[static_cast<size_t>(dayIndex)].id);
  const CTndVariant* link = settings != nullptr ? MemberPointer(*settings, "readMoreLinkId") : nullptr;
  return link != nullptr && link->GetType() == CTndVariant::TYPE_STRING ? link->GetStringRef()
                                                                        : m_defaultReadMoreLinkId;
}

bool CDailySpecialsPromotionProvider::AreEventGamesAvailable() {
  std::lock_guard lock(m_mutex);
  if (m_todayEventId.load() <= 0) return true;
  return m_matcher.AreEventGamesAvailable(m_currentEvent.get());
}

int32_t CDailySpecialsPromotionProvider::EvaluateCustomFilter(int32_t filter, const CTndVariant* params,
                                                              const SEvent& event) {
  return m_matcher.EvaluateCustomFilter(filter, params, event);
}

bool CDailySpecialsPromotionProvider::IsTodayGame(int32_t gameId, int32_t tableType) {
  std::lock_guard lock(m_mutex);
  return m_matcher.IsTodayGame(m_currentEvent.get(), gameId, tableType);
}

bool CDailySpecialsPromotionProvider::MatchesTodayCashGame(const CTndVariant& game) {
  return MatchesTodayCashGameKind(Text(Member(game, "game")), Text(Member(game, "type")),
                                  Text(Member(game, "variant")));
}

bool CDailySpecialsPromotionProvider::MatchesTodayCashGameKind(const TTndString<char>& game,
                                                               const TTndString<char>& type,
                                                               const TTndString<char>& variant) {
  std::lock_guard lock(m_mutex);
  return m_matcher.MatchesCashGameKind(m_currentEvent.get(), game, type, variant);
}

bool CDailySpecialsPromotionProvider::HasTodayGameTags(const std::vector<TTndString<char>>& tags, int32_t tableType) {
  std::lock_guard lock(m_mutex);
  return m_matcher.HasGameTags(m_currentEvent.get(), tags, tableType);
}

int32_t CDailySpecialsPromotionProvider::GetCashGameBackground(int32_t cashGameId) {
  std::lock_guard lock(m_mutex);
  return m_matcher.GetCashGameBackground(m_currentEvent.get(), cashGameId);
}

int32_t CDailySpecialsPromotionProvider::GetTournamentBackground(const std::vector<TTndString<char>>& tags,
                                                                 int32_t sngId) {
  std::lock_guard lock(m_mutex);
  return m_matcher.GetTournamentBackground(m_currentEvent.get(), tags, sngId);
}

bool CDailySpecialsPromotionProvider::GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) {
  return m_leaderboards != nullptr && m_leaderboards->GetEventLeader(eventId, alias, amount);
}

bool CDailySpecialsPromotionProvider::GetTodayLeader(TTndString<char>& alias, uint64_t& amount) {
  const std::shared_ptr<SEvent> event = GetCurrentEvent();
  return event != nullptr && GetEventLeader(event->id, alias, amount);
}

bool CDailySpecialsPromotionProvider::GetTodayLeaderboard(TTndString<char>& id, TTndString<char>& commonName) {
  const std::shared_ptr<SEvent> event = GetCurrentEvent();
  return event != nullptr && m_leaderboards != nullptr && m_leaderboards->GetLeaderboard(event->id, id, commonName);
}

int32_t CDailySpecialsPromotionProvider::AddLeaderboardWatcher(const TTndString<char>& watcher, int32_t gameId) {
  if (m_leaderboards == nullptr) return 0;
  const bool todayCashGame = gameId > 0 && IsTodayGame(gameId, 0);
  return m_leaderboards->AddWatcher(watcher, gameId, m_todayEventId.load(), todayCashGame);
}

bool CDailySpecialsPromotionProvider::RemoveLeaderboardWatcher(const TTndString<char>& watcher) {
  return m_leaderboards != nullptr && m_leaderboards->RemoveWatcher(watcher);
}

bool CDailySpecialsPromotionProvider::LoadWeekTextures(int32_t weekIndex) {
  std::vector<SEvent> week;
  if (weekIndex < 0 || m_dailySpecialsTable == nullptr || !m_dailySpecialsTable->GetWeekEvents(weekIndex, week) ||
      week.empty())
    return false;
  std::lock_guard lock(m_mutex);
  CTndVariant load = EmptyList();
  for (const SEvent& record : week) {
    const CTndVariant* settings = EventSettings(record.id);
    if (settings == nullptr || m_weekTextureIds.count(record.id) != 0) continue;
    std::vector<TTndString<char>> ids;
    CollectTextures(MemberPointer(*settings, "weekTextures"), ids, load);
    if (!ids.empty()) m_weekTextureIds[record.id] = std::move(ids);
  }
  if (load.Count() == 0) return false;
  LoadTextures(load, kLoadWeek);
  return true;
}

libvint::IStage* CDailySpecialsPromotionProvider::AssetsTargetStage() {
  std::lock_guard lock(m_mutex);
  return m_assetsTargetStage;
}

}  // namespace tndpokerlib
