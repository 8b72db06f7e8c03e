#include "tndpokerlib/data/talmir_db.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <random>
#include <system_error>

#include "foundation/client_log.h"
#include "foundation/external_log.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "platform/clock.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/empty_object_map.h"
#include "tndpokerlib/data/internal/payload_reading.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_hand_history_table.h"
#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_challenges_table.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/poker_db_notifications_list_table.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/talmir_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_jpsng_auxiliary_data_table.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/talmir_db_promotion_tables.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {

using payload::Element;
using payload::Member;

namespace {

constexpr const char* kUserSettingsPath = "cache:/settings.dat";
constexpr const char* kLocalSettingsPath = "cache:/local.dat";
constexpr uint32_t kFirstSeededInstance = 0x100000;
constexpr uint32_t kLastSeededInstance = 0xAFFFFF;

// Base-16 as the standard string-to-unsigned-long conversion reads it: false
// when no digit is read or the value does not fit.
bool ParseHex(const TTndString<char>& text, uint32_t& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const unsigned long parsed = std::strtoul(begin, &end, 16);
  if (end == begin || errno == ERANGE || parsed > UINT32_MAX) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

// The application's log sink as the engine holds it: lines go where the
// engine's own go, and nowhere while the application installed none.
class CEngineLogForwarder : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override { libvint::CBoss::GetInstance()->Log(line); }
};

libvint::ILibVintaroExternalLog* EngineLogForwarder() {
  static CEngineLogForwarder forwarder;
  return &forwarder;
}

}  // namespace

CTalmirDB::CTalmirDB(const STndDataStoreContext& context)
    : m_context(context),
      m_balance(std::make_unique<CTndPokerDBBalanceTable>(context.poster)),
      m_handHistory(std::make_unique<CTndPokerDBHandHistoryTable>(context.poster)),
      m_contentValidation(std::make_unique<CTndPokerContentValidationHelperTable>(
          libvint::CDevice::GetInstance()->GetDeviceClass(),
          libvint::CDevice::GetInstance()->GetOSType())),
      m_timeLimit(std::make_unique<CTndPokerDBTimeLimitFr>(context.poster)),
      m_notifications(std::make_unique<CTndPokerDBNotificationsListTable>(
          context.poster, context.sendGetNotisCount)),
      m_loyalty(std::make_unique<CTndPokerDBLoyaltyFrTable>(this, context,
                                                            [] { return TndSendGetNewLoyalty(); })),
      m_gameLab(std::make_unique<CTndPokerDBGameLabDataTable>(
          this, context, [] { return TndSendLabGetAvailableData(); },
          [](const TTndString<char>& name, int32_t level) { return TndSendLabGetData(name, level); })),
      m_challenges(std::make_unique<CTndPokerDBChallengesTable>(context.poster)),
      m_playthroughBonus(std::make_unique<CTndPokerDBPlaythroughBonusTable>(context.poster)),
      m_bonusShopBundles(std::make_unique<CTndPokerDBBonusShopBundlesTable>(context.poster)) {
  RegisterTable(kBalanceTableGuid, static_cast<ITndPokerDBBalanceTable*>(m_balance.get()));
  RegisterTable(kHandHistoryTableGuid, static_cast<ITndPokerDBHandHistoryTable*>(m_handHistory.get()));
  RegisterTable(kNotificationsListTableGuid,
                static_cast<ITndPokerDBNotificationsListTable*>(m_notifications.get()));
  RegisterTable(kTimeLimitFrTableGuid, static_cast<ITndPokerDBTimeLimitFr*>(m_timeLimit.get()));
  RegisterTable(kLoyaltyFrTableGuid, static_cast<ITndPokerDBLoyaltyFrTable*>(m_loyalty.get()));
  RegisterTable(kGameLabDataTableGuid, static_cast<ITndPokerDBGameLabDataTable*>(m_gameLab.get()));
  RegisterTable(kChallengesTableGuid, static_cast<ITndPokerDBChallengesTable*>(m_challenges.get()));
  RegisterTable(kPlaythroughBonusTableGuid,
                static_cast<ITndPokerDBPlaythroughBonusTable*>(m_playthroughBonus.get()));
  RegisterTable(kBonusShopBundlesTableGuid,
                static_cast<ITndPokerDBBonusShopBundlesTable*>(m_bonusShopBundles.get()));
  RegisterTable(kContentValidationTableGuid,
                static_cast<ITndPokerContentValidationHelperTable*>(m_contentValidation.get()));
  m_userSettings = std::make_unique<CTalmirDBUserSettingsTable>(this, m_context);
  m_userSettings->SetChangeMessageId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED);
  m_userSettings->Initialize(CTndVariant(TndEmptyObjectMap()), kUserSettingsPath);
  m_localSettings = std::make_unique<CTndCommonDBUserLocalSettingsTable>(m_context);
  m_localSettings->SetChangeMessageId(VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED);
  m_localSettings->Initialize(CTndVariant(), kLocalSettingsPath);
  m_appConfig = std::make_unique<CTndCommonDBAppConfigTable>(this, m_context);
  m_appConfig->SetChangeMessageId(VRM_TNDPOKERLIB_APP_CONFIG_LOADED);
  m_balance->SetChangeMessageIds(VRM_TNDPOKERLIB_DB_BALANCE_UPDATED,
                                 VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED);
  m_notifications->SetChangeMessageIds(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED,
                                       VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED);
  m_session = std::make_unique<CTndPokerTokenData>();
  RegisterTable(kUserSettingsTableGuid,
                static_cast<ITndCommonDBUserSettingsTable*>(m_userSettings.get()));
  RegisterTable(kLocalSettingsTableGuid,
                static_cast<ITndCommonDBUserLocalSettingsTable*>(m_localSettings.get()));
  RegisterTable(kAppConfigTableGuid, static_cast<ITndCommonDBAppConfigTable*>(m_appConfig.get()));
  RegisterTable(kPokerTokenDataTableGuid, static_cast<ITndPokerTokenData*>(m_session.get()));
  CTalmirDBUserSettingsTable* settings = m_userSettings.get();
  TndSetUserTimeZoneSettingsSource(
      [settings]() -> ITndUserTimeZoneSettings* { return settings; });
  CTndPokerTokenData* session = m_session.get();
  TndSetCommandLocaleSource([settings, session] {
    CTndVariant language;
    if (settings->GetValue("language", language) && language.GetType() == CTndVariant::TYPE_STRING &&
        !language.GetStringRef().empty())
      return language.GetStringRef();
    TTndString<char> locale;
    session->GetTokenData().GetString("locale", locale);
    return locale;
  });
  m_contentValidation->SetLogSink(EngineLogForwarder());
  CreateLobbyTables();
  CreatePromotionTables();
  SeedInstanceCounter();
  StartWorker();
}

CTalmirDB::~CTalmirDB() {
  SignalStop();
  JoinWorker();
  m_refreshGuard.Release();
  ClearSessionData();
  TndSetUserTimeZoneSettingsSource(nullptr);
  TndSetCommandLocaleSource(nullptr);
  // The configuration goes first: its pending links reply reads the user settings.
  m_tables.clear();
  m_leaderboards.reset();
  m_jpsngAuxiliary.reset();
  m_appConfig.reset();
  m_userSettings.reset();
  m_session.reset();
  m_localSettings.reset();
}

bool CTalmirDB::QueryTable(const char* guid, void** out) {
  if (guid == nullptr || out == nullptr) return false;
  auto found = m_tables.find(guid);
  if (found == m_tables.end()) return false;
  *out = found->second;
  return *out != nullptr;
}

TTndString<char> CTalmirDB::NewLocalInstanceId(bool sitAndGo) {
  const uint32_t value = ++m_instanceCounter;
  return TTndString<char>::Format(sitAndGo ? "sg%06x" : "cg%06x", value);
}

bool CTalmirDB::IsTridoraEnabled() { return m_session == nullptr || m_session->IsTridoraEnabled(); }

bool CTalmirDB::IsAnySeatSngEnabled() { return m_appConfig == nullptr || m_appConfig->IsAnySeatSngEnabled(); }

bool CTalmirDB::IsSngGameTypeEnabled(const TTndString<char>& name) {
  return m_appConfig == nullptr || m_appConfig->IsSngGameTypeEnabled(name);
}

bool CTalmirDB::IsLumoraEnabled() { return m_appConfig == nullptr || m_appConfig->IsLumoraEnabled(); }

bool CTalmirDB::ApplyDatabaseConfiguration(const CTndVariant& config) {
  if (config.GetType() != CTndVariant::TYPE_MAP || !config.HasKey("tablesConfiguration"))
    return false;
  const CTndVariant& tables = Member(config, "tablesConfiguration");
  if (tables.HasKey("sngQueues")) m_sngQueues->ApplyConfiguration(Member(tables, "sngQueues"));
  if (tables.HasKey("appConfig")) m_appConfig->SetDefaults(Member(tables, "appConfig"));
  if (tables.HasKey("userSettings"))
    m_userSettings->Initialize(Member(tables, "userSettings"), kUserSettingsPath);
  return true;
}

int32_t CTalmirDB::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                             const CTndVariant& data) {
  if (sender != nullptr) return 0;
  OnLobbyMessage(id, data);
  switch (id) {
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (data.HasKey("language")) m_appConfig->RequestLinksConfiguration();
      break;
    case VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED:
      ClearQueue();
      m_userSettings->StartServerSync();
      m_sessionStartTime = TndGetServerTime();
      break;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      ClearSessionData();
      m_sessionStartTime = 0;
      m_flashNotificationCounter = 0;
      break;
    case VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED:
      QueueServerMessage(data);
      break;
    case VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED:
    case VRM_TNDPOKERLIB_REGISTRATION_NEEDED:
      m_session->Parse(data);
      break;
    default:
      break;
  }
  OnPromotionMessage(id, data);
  return 0;
}

void CTalmirDB::StartWorker() {
  if (m_worker.joinable()) m_worker.join();
  {
    std::lock_guard<std::mutex> lock(m_signalMutex);
    m_stopSignalled = false;
    m_workSignalled = false;
  }
  try {
    m_worker = std::thread([this] { RunWorker(); });
  } catch (const std::system_error&) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "the data store's worker cannot start");
  }
}

void CTalmirDB::SignalStop() {
  {
    std::lock_guard<std::mutex> lock(m_signalMutex);
    m_stopSignalled = true;
  }
  m_signal.notify_all();
}

void CTalmirDB::JoinWorker() {
  if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
}

void CTalmirDB::RunWorker() {
  {
    std::lock_guard<std::mutex> lock(m_signalMutex);
    m_workSignalled = true;
  }
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_signalMutex);
      m_signal.wait(lock, [this] { return m_stopSignalled || m_workSignalled; });
      if (m_stopSignalled) return;
      m_workSignalled = false;
    }
    for (;;) {
      TndVariantPtr record;
      {
        std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
        if (m_queue.empty()) break;
        record = std::move(m_queue.front());
        m_queue.pop_front();
      }
      HandleServerMessage(*record);
    }
  }
}

void CTalmirDB::HandleServerMessage(const CTndVariant& record) {
  const bool promoGame = Member(record, "promogameMsg").ToBool();
  const CTndVariant& body = Member(record, "data");
  if (body.GetType() != CTndVariant::TYPE_MAP) return;
  const CTndVariant& tags = Member(body, "tags");
  if (tags.GetType() != CTndVariant::TYPE_VECTOR) return;
  const TTndString<char> tag0 = payload::Text(Element(tags, 0));
  const TTndString<char> tag1 = payload::Text(Element(tags, 1));
  try {
    DispatchServerMessage(body, tag0, tag1, promoGame);
  } catch (const std::exception& error) {
    CClientLog::GetInstance()->Write(TTndString<char>::Format(
        "[CTalmirDB::HandleServerMessage] dropped %s/%s: %s", tag0.c_str(), tag1.c_str(),
        error.what()));
  }
}

void CTalmirDB::DispatchServerMessage(const CTndVariant& body, const TTndString<char>& tag0,
                                      const TTndString<char>& tag1, bool promoGame) {
  if (!body.HasKey("payLoad")) return;
  const CTndVariant& payload = Member(body, "payLoad");
  const bool ok = tag1 == "ok";
  if (DispatchPromotionMessage(payload, tag0, tag1, promoGame)) return;
  if (DispatchLobbyMessage(payload, tag0, tag1)) return;
  if (tag0 == "notify") {
    DispatchNotify(payload, tag1);
  } else if (tag0 == "getbuyins" && ok) {
    RaiseInstanceCounter(payload);
  } else if (tag0 == "getnotiscount") {
    m_notifications->ApplyNotificationsCount(payload);
  } else if (tag0 == "getnotis") {
    m_notifications->ApplyNotifications(payload);
  } else if (tag0 == "acknotis") {
    if (m_context.sendGetNotisCount) m_context.sendGetNotisCount();
  } else if (tag0 == "getnewloyalty") {
    m_loyalty->ApplyLoyalty(payload);
  } else if ((tag0 == "labgetdata" || tag0 == "labgetavailabledata") && ok) {
    m_gameLab->ApplyLabData(payload, tag0);
  } else if ((tag0 == "getchallenges" || tag0 == "discardchallenge") && ok) {
    m_challenges->ApplyChallenges(payload);
  } else if (tag0 == "getbundles") {
    m_bonusShopBundles->ApplyBundles(payload);
  } else if (tag0 == "getbonuses") {
    m_playthroughBonus->ApplyBonuses(payload, false);
  } else if (tag0 == "getmoneyinplay") {
    if (payload.HasKey("moneyinplay"))
      PostToAllWindows(VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, Member(payload, "moneyinplay"));
  }
}

void CTalmirDB::DispatchNotify(const CTndVariant& payload, const TTndString<char>& tag1) {
  if (DispatchLobbyNotify(payload, tag1)) return;
  if (tag1 == "balance") {
    m_balance->ApplyBalance(payload);
  } else if (tag1 == "bonuspoints") {
    m_balance->ApplyBonusPoints(payload);
  } else if (tag1 == "frtimelimit") {
    m_timeLimit->ApplyTimeLimit(payload);
  } else if (tag1 == "rctrigger") {
    PostToAllWindows(VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER, payload);
  } else if (tag1 == "bonus") {
    ArmBonusRefresh();
  } else if (tag1 == "bonusupdate") {
    m_playthroughBonus->ApplyBonuses(payload, true);
  } else if (tag1 == "unreadmessages") {
    if (!payload.HasKey("unread")) return;
    CTndVariant unread(TndVariantMap{});
    unread.SetKey("unreadMessages", Member(payload, "unread").ToInt32());
    PostToMainWindow(VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, unread);
  } else {
    m_notifications->ApplyNotify(payload, tag1);
  }
}

void CTalmirDB::RaiseInstanceCounter(const CTndVariant& payload) {
  const CTndVariant& buyIns = Member(payload, "buyins");
  if (buyIns.GetType() != CTndVariant::TYPE_VECTOR) return;
  uint32_t largest = 0;
  for (const TndVariantPtr& buyIn : buyIns.GetVector()) {
    if (buyIn == nullptr || buyIn->GetType() != CTndVariant::TYPE_VECTOR || buyIn->Count() < 4)
      continue;
    TTndString<char> id = payload::Text(Element(*buyIn, 0));
    if (id.size() > 2) id.erase(0, 2);
    const uint32_t kind = Element(*buyIn, 3).ToUInt32();
    uint32_t value = 0;
    if ((kind == 0 || kind == 2 || kind == 3) && ParseHex(id, value))
      largest = std::max(largest, value);
  }
  uint32_t current = m_instanceCounter;
  while (!m_instanceCounter.compare_exchange_weak(current, std::max(current, largest) + 1)) {
  }
}

void CTalmirDB::ArmBonusRefresh() {
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr) return;
  auto refresh = juggler->DelayCall(m_refreshGuard.Bind([](CTalmirDB* store, const CTndVariant&) {
    {
      std::shared_ptr<libvint::IAnimateable> fired;
      std::lock_guard<std::mutex> holder(store->m_bonusRefreshMutex);
      fired.swap(store->m_bonusRefresh);
    }
    if (store->m_context.sendGetPlayerProfile) store->m_context.sendGetPlayerProfile();
  }),
                                    kBonusRefreshDelayMs, CTndVariant());
  std::shared_ptr<libvint::IAnimateable> previous;
  std::lock_guard<std::mutex> lock(m_bonusRefreshMutex);
  previous.swap(m_bonusRefresh);
  m_bonusRefresh = std::move(refresh);
}

void CTalmirDB::ClearQueue() {
  std::deque<TndVariantPtr> dropped;
  std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
  dropped.swap(m_queue);
}

void CTalmirDB::ClearSessionData() {
  ClearQueue();
  std::lock_guard<std::recursive_mutex> lock(m_clearMutex);
  {
    std::shared_ptr<libvint::IAnimateable> pending;
    std::lock_guard<std::mutex> holder(m_bonusRefreshMutex);
    pending.swap(m_bonusRefresh);
  }
  m_balance->Clear();
  m_handHistory->Clear();
  m_timeLimit->Clear();
  m_notifications->Clear();
  m_loyalty->Clear();
  m_gameLab->Clear();
  m_challenges->Clear();
  m_bonusShopBundles->Clear();
  m_playthroughBonus->Clear();
  ClearLobbyTables();
  ClearPromotionTables();
  m_session->Clear();
}

void CTalmirDB::SeedInstanceCounter() {
  std::mt19937 generator(static_cast<uint32_t>(platform::clock::WallUnixSeconds()));
  std::uniform_int_distribution<uint32_t> range(kFirstSeededInstance, kLastSeededInstance);
  m_instanceCounter = range(generator);
}

void CTalmirDB::RegisterTable(const char* guid, void* table) { m_tables[guid] = table; }

void CTalmirDB::QueueServerMessage(const CTndVariant& data) {
  const TndVariantPtr& record = data.GetShared();
  if (data.GetType() != CTndVariant::TYPE_SHARED || record == nullptr) return;
  if (Member(*record, "handMsg").ToBool()) return;
  {
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_queue.push_back(record);
  }
  {
    std::lock_guard<std::mutex> lock(m_signalMutex);
    m_workSignalled = true;
  }
  m_signal.notify_all();
}

bool CTalmirDB::PostToAllWindows(uint32_t id, const CTndVariant& data) {
  return m_context.poster != nullptr && m_context.poster->PostToAllWindows(id, data);
}

bool CTalmirDB::PostToMainWindow(uint32_t id, const CTndVariant& data) {
  return m_context.poster != nullptr && m_context.poster->PostToMainWindow(id, data);
}

namespace {

// The connection reports the user connected; the jackpot data download starts.
constexpr uint32_t kUserConnectedMessage = 108993;

}  // namespace

void CTalmirDB::CreateLobbyTables() {
  m_tournaments = std::make_unique<CTndPokerDBTournamentsDataTable>(m_context.poster, this, TTndString<char>());
  m_tournamentTickets = std::make_unique<CTndPokerDBTournamentTicketsTable>(m_context.poster);
  m_tournamentTickets->SetChangeMessageId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED);
  m_cashGameTickets = std::make_unique<CTndPokerDBCashGamesTicketsTable>(m_context.poster);
  m_cashGameTickets->SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED,
                                         VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED);
  m_cashGames = std::make_unique<CTndPokerDBCashGamesTable>(m_context.poster);
  m_cashGames->SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
  m_playerProfile = std::make_unique<CTndPokerDBPlayerProfileTable>(m_context.poster, m_context.sendGetPlayerProfile);
  m_playerProfile->SetChangeMessageIds(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED,
                                       VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED);
  m_gamesExclusion = std::make_unique<CTndPokerGamesExclusionByJurisdictionHelperTable>();
  m_sngQueues = std::make_unique<CTndPokerDBSNGQueuesTable>(m_context.poster, this);
  m_sngQueues->SetChangeMessageIds(
      VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED,
      VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4,
      VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED);
  m_jpsngAuxiliary = std::make_unique<CTndPokerDBJPSNGAuxiliaryDataTable>(this, m_context);
  m_jpsngAuxiliary->SetChangeMessageId(VRM_TNDPOKERLIB_DB_JPSNG_AUX_DATA_UPDATED);
  RegisterTable(kTournamentsDataTableGuid, static_cast<ITndPokerDBTournamentsDataTable*>(m_tournaments.get()));
  RegisterTable(kTournamentTicketsTableGuid,
                static_cast<ITndPokerDBTournamentTicketsTable*>(m_tournamentTickets.get()));
  RegisterTable(kCashGamesTicketsTableGuid, static_cast<ITndPokerDBCashGamesTicketsTable*>(m_cashGameTickets.get()));
  RegisterTable(kCashGamesTableGuid, static_cast<ITndPokerDBCashGamesTable*>(m_cashGames.get()));
  RegisterTable(kPlayerProfileTableGuid, static_cast<ITndPokerDBPlayerProfileTable*>(m_playerProfile.get()));
  RegisterTable(kGamesExclusionTableGuid,
                static_cast<ITndPokerGamesExclusionByJurisdictionHelperTable*>(m_gamesExclusion.get()));
  RegisterTable(kSngQueuesTableGuid, static_cast<ITndPokerDBSNGQueuesTable*>(m_sngQueues.get()));
  RegisterTable(kJPSNGAuxiliaryDataTableGuid,
                static_cast<ITndPokerDBJPSNGAuxiliaryDataTable*>(m_jpsngAuxiliary.get()));
  m_tournaments->SetDefaultHeroEyeMode(true);
}

void CTalmirDB::ClearLobbyTables() {
  m_playerProfile->Clear();
  m_tournaments->Clear();
  m_tournamentTickets->Clear();
  m_cashGameTickets->Clear();
  m_cashGames->Clear();
  m_gamesExclusion->Clear();
  m_sngQueues->Clear();
  m_jpsngAuxiliary->Clear();
}

void CTalmirDB::OnLobbyMessage(uint32_t id, const CTndVariant&) {
  if (id == VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED) {
    m_gamesExclusion->SetJurisdiction(m_session->GetJurisdiction());
  } else if (id == kUserConnectedMessage) {
    m_jpsngAuxiliary->RequestLeaderboard(CTndVariant());
  } else if (id == VRM_TNDPOKERLIB_APP_CONFIG_LOADED) {
    CTndVariant exclusion;
    if (m_appConfig->GetValue("gamesExclusionByJurisdiction", exclusion)) m_gamesExclusion->SetConfiguration(exclusion);
  }
}

bool CTalmirDB::DispatchLobbyMessage(const CTndVariant& payload, const TTndString<char>& tag0,
                                     const TTndString<char>& tag1) {
  const bool ok = tag1 == "ok";
  if (tag0 == "trnupdate") {
    m_tournaments->ApplyTournamentsUpdate(payload, tag1);
  } else if (tag0 == "sngupdate") {
    m_sngQueues->ApplySngUpdate(payload, tag1);
  } else if (tag0 == "gettourtickets") {
    if (ok) m_tournamentTickets->ApplyTickets(payload, false);
  } else if (tag0 == "getcgtickets") {
    if (ok) m_cashGameTickets->ApplyTickets(payload, false);
  } else if (tag0 == "getcashgames") {
    if (ok) m_cashGames->ApplyCashGames(payload);
  } else if (tag0 == "getjpsngs" || tag0 == "getsngs") {
    m_sngQueues->ApplySngList(payload);
  } else if (tag0 == "cgupdate") {
    if (tag1 == "pools") m_cashGames->ApplyPoolsUpdate(payload);
  } else if (tag0 == "getplayerprofile" || tag0 == "createidentity" || tag0 == "setidentity" ||
             tag0 == "setbackground" || tag0 == "changeavatar") {
    m_playerProfile->ApplyProfileReply(payload, tag0.c_str());
  } else if (tag0 == "addPlayer") {
    m_tournaments->ApplyAddPlayerReply(payload, tag1);
  } else if (tag0 == "removePlayer") {
    m_tournaments->ApplyRemovePlayerReply(payload, tag1);
  } else if (tag0 == "getregistrations") {
    m_tournaments->ApplyRegistrations(payload);
  } else if (tag0 == "leave") {
    m_tournaments->ApplyLeaveReply(payload, tag1);
  } else {
    return false;
  }
  return true;
}

bool CTalmirDB::DispatchLobbyNotify(const CTndVariant& payload, const TTndString<char>& tag1) {
  if (tag1 == "cgticketupdate" || tag1 == "cgtbalance") {
    m_cashGameTickets->ApplyTickets(payload, true);
  } else if (tag1 == "tourticketupdate") {
    m_tournamentTickets->ApplyTickets(payload, true);
  } else if (tag1 == "tour") {
    m_tournaments->ApplyTournamentNotify(payload);
  } else {
    return false;
  }
  return true;
}

}  // namespace tndpokerlib
