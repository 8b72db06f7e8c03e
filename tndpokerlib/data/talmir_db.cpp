#include "tndpokerlib/data/talmir_db.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <random>
#include <system_error>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "platform/clock.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/talmir_db_user_settings_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Member;

namespace {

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

}  // namespace

CTalmirDB::CTalmirDB(const STndDataStoreContext& context, const TableAdder& moreTables) : m_context(context) {
  DeclareRoutes(m_tables.Routes());
  AddTables();
  if (moreTables) moreTables(m_tables, *this);
  CTalmirDBUserSettingsTable* settings = m_userSettings;
  TndSetUserTimeZoneSettingsSource([settings]() -> ITndUserTimeZoneSettings* { return settings; });
  CTndPokerTokenData* session = m_session;
  TndSetCommandLocaleSource([settings, session] {
    CTndVariant language;
    if (settings->GetValue("language", language) && language.GetType() == CTndVariant::TYPE_STRING &&
        !language.GetStringRef().empty())
      return language.GetStringRef();
    TTndString<char> locale;
    session->GetTokenData().GetString("locale", locale);
    return locale;
  });
  SeedInstanceCounter();
  StartWorker();
}

CTalmirDB::~CTalmirDB() {
  m_serverRoutes.reset();
  SignalStop();
  JoinWorker();
  m_refreshGuard.Release();
  ClearSessionData();
  TndSetUserTimeZoneSettingsSource(nullptr);
  TndSetCommandLocaleSource(nullptr);
  m_tables.DestroyAll();
}

bool CTalmirDB::QueryTable(const char* guid, void** out) {
  if (out == nullptr) return false;
  void* found = m_tables.Find(guid);
  if (found == nullptr) return false;
  *out = found;
  return true;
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
  if (config.GetType() != CTndVariant::TYPE_MAP || !config.HasKey("tablesConfiguration")) return false;
  const CTndVariant& tables = Member(config, "tablesConfiguration");
  if (tables.HasKey("sngQueues")) m_sngQueues->ApplyConfiguration(Member(tables, "sngQueues"));
  if (tables.HasKey("appConfig")) m_appConfig->SetDefaults(Member(tables, "appConfig"));
  if (tables.HasKey("userSettings")) m_userSettings->Initialize(Member(tables, "userSettings"), kUserSettingsPath);
  return true;
}

int32_t CTalmirDB::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) return 0;
  m_tables.Routes().ApplyNumberedMessage(id, data);
  return 0;
}

void CTalmirDB::SubscribeServerMessages(CTndServerMessageRegistry& registry) {
  m_serverRoutes = registry.Subscribe();
  const auto queue = [this](const STndRoutedServerMessage& message) { QueueServerMessage(message.posted); };
  // A promo game's message takes only the promo game route, whatever its tags.
  m_tables.Routes().ForEachServerRoute([&](const char* tag, const char* subTag) {
    m_serverRoutes->On(tag, subTag, queue, kTndHandMessage | kTndPromoGameMessage);
  });
  if (m_tables.Routes().HasPromoGameRoute())
    m_serverRoutes->On(nullptr, nullptr, queue, kTndHandMessage, kTndPromoGameMessage);
}

void CTalmirDB::DeclareRoutes(CTndDataStoreRoutes& routes) {
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, [this](const CTndVariant&) {
    ClearQueue();
    m_sessionStartTime = TndGetServerTime();
  });
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, [this](const CTndVariant&) {
    ClearSessionData();
    m_sessionStartTime = 0;
    m_flashNotificationCounter = 0;
  });
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           [this](const CTndVariant& data) { QueueServerMessage(data); });
  // Declared before any table's, so that the tables reading the session find it parsed.
  for (uint32_t id : {VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, VRM_TNDPOKERLIB_REGISTRATION_NEEDED})
    routes.OnNumberedMessage(id, [this](const CTndVariant& data) { m_session->Parse(data); });
  routes.OnServerMessage("getbuyins", "ok", [this](const STndServerMessage& m) { RaiseInstanceCounter(m.payload); });
  routes.OnServerMessage("acknotis", nullptr, [this](const STndServerMessage&) {
    if (m_context.sendGetNotisCount) m_context.sendGetNotisCount();
  });
  routes.OnServerMessage("getmoneyinplay", nullptr, [this](const STndServerMessage& m) {
    if (m.payload.HasKey("moneyinplay"))
      PostToAllWindows(VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, Member(m.payload, "moneyinplay"));
  });
  routes.OnServerMessage("notify", "rctrigger", [this](const STndServerMessage& m) {
    PostToAllWindows(VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER, m.payload);
  });
  routes.OnServerMessage("notify", "bonus", [this](const STndServerMessage&) { ArmBonusRefresh(); });
  routes.OnServerMessage("notify", "unreadmessages",
                         [this](const STndServerMessage& m) { PostUnreadMessagesCount(m.payload); });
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
  const TTndString<char> tag0 = TndRecord::Text(Element(tags, 0));
  const TTndString<char> tag1 = TndRecord::Text(Element(tags, 1));
  try {
    DispatchServerMessage(body, tag0, tag1, promoGame);
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTalmirDB::HandleServerMessage] dropped %s/%s: %s", tag0.c_str(),
                                                   tag1.c_str(), error.what()));
  }
}

void CTalmirDB::DispatchServerMessage(const CTndVariant& body, const TTndString<char>& tag0,
                                      const TTndString<char>& tag1, bool promoGame) {
  if (!body.HasKey("payLoad")) return;
  m_tables.Routes().ApplyServerMessage(STndServerMessage{Member(body, "payLoad"), tag0, tag1, &body}, promoGame);
}

void CTalmirDB::PostUnreadMessagesCount(const CTndVariant& payload) {
  if (!payload.HasKey("unread")) return;
  CTndVariant unread(TndVariantMap{});
  unread.SetKey("unreadMessages", Member(payload, "unread").ToInt32());
  PostToMainWindow(VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, unread);
}

void CTalmirDB::RaiseInstanceCounter(const CTndVariant& payload) {
  const CTndVariant& buyIns = Member(payload, "buyins");
  if (buyIns.GetType() != CTndVariant::TYPE_VECTOR) return;
  uint32_t largest = 0;
  for (const TndVariantPtr& buyIn : buyIns.GetVector()) {
    if (buyIn == nullptr || buyIn->GetType() != CTndVariant::TYPE_VECTOR || buyIn->Count() < 4) continue;
    TTndString<char> id = TndRecord::Text(Element(*buyIn, 0));
    if (id.size() > 2) id.erase(0, 2);
    const uint32_t kind = Element(*buyIn, 3).ToUInt32();
    uint32_t value = 0;
    if ((kind == 0 || kind == 2 || kind == 3) && ParseHex(id, value)) largest = std::max(largest, value);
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
  m_tables.ClearAll();
}

void CTalmirDB::SeedInstanceCounter() {
  std::mt19937 generator(static_cast<uint32_t>(platform::clock::WallUnixSeconds()));
  std::uniform_int_distribution<uint32_t> range(kFirstSeededInstance, kLastSeededInstance);
  m_instanceCounter = range(generator);
}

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

}  // namespace tndpokerlib
