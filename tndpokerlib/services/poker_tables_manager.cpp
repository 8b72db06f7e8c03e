#include "tndpokerlib/services/poker_tables_manager.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_replayer_table.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"

namespace tndpokerlib {

namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;
using TParameters = ITndPokerTable::CPokerTableParameters;

bool Has(const CTndVariant& object, const char* key) { return TndRecord::MemberPointer(object, key) != nullptr; }

// Decimal digits from the start of the text, as an unsigned 64-bit value;
// no digits give 0.
uint64_t LeadingDecimal(const TTndString<char>& text, size_t from = 0) {
  uint64_t value = 0;
  for (size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool StartsWith(const TTndString<char>& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// "rl<digits>m<digits>": the only rail ids the manager opens tables for.
bool IsRailInstanceId(const TTndString<char>& id) {
  if (!StartsWith(id, "rl")) return false;
  const size_t m = id.find('m', 2);
  if (m == TTndString<char>::npos || m == 2 || m + 1 == id.size()) return false;
  auto digits = [&](size_t from, size_t to) {
    return std::all_of(id.begin() + from, id.begin() + to, [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(2, m) && digits(m + 1, id.size());
}

// Whether the message's "tags" are exactly two with the second one `second`.
bool HasTwoTags(const CTndVariant& data, const char* second) {
  const CTndVariant& tags = Member(data, "tags");
  return IsArray(tags) && tags.Count() == 2 && Text(Element(tags, 1)) == second;
}

using TndRecord::UInt64Value;

CTndVariant MapValue() { return CTndVariant(TndVariantMap{}); }

std::shared_ptr<ITndPokerTable> TableOf(const std::shared_ptr<libvint::IGameModule>& module) {
  void* found = nullptr;
  if (module == nullptr || !module->QueryInterface(ITndPokerTable::kInterfaceId, &found) || found == nullptr)
    return nullptr;
  // Shares the module's ownership: the interface alone never keeps it.
  return std::shared_ptr<ITndPokerTable>(module, static_cast<ITndPokerTable*>(found));
}

// Runs a handler entered from another part's thread (events, delayed
// calls): a fault in it is logged, never carried into that thread.
template <class TWork>
void Guarded(const char* operation, TWork work) {
  try {
    work();
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndPokerTablesManager::%s] %s", operation, error.what()));
  }
}

// Server text for a log line: printable characters only, cut short, so that
// a hostile name cannot forge or flood lines.
TTndString<char> ForLog(const TTndString<char>& text) {
  constexpr size_t kMostShown = 64;
  TTndString<char> shown;
  for (const char c : text.substr(0, kMostShown)) shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  return text.size() > kMostShown ? shown + "..." : shown;
}

}  // namespace

TTndString<char> TndMakeRailInstanceId(uint64_t tableId, uint64_t tournamentId) {
  return TTndString<char>::Format("rl%llum%llu", static_cast<unsigned long long>(tableId),
                                  static_cast<unsigned long long>(tournamentId));
}

CTndPokerTablesManager::CTndPokerTablesManager(const STndTableServicesContext& context) : m_context(context) {
  DeclareServerRoutes();
}

void CTndPokerTablesManager::DeclareServerRoutes() {
  m_ownReplies.OnServerMessage("getbuyins", nullptr, [this](const STndServerMessage& message) {
    OnGetBuyInsReply(*message.body);
    m_buyInsReceived = true;
  });
  // The monitor's tournament updates are the store's alone.
  m_ownReplies.OnServerMessage("trnupdate", nullptr, [](const STndServerMessage&) {});
  m_tableReplies.OnServerMessage("hello", nullptr, [this](const STndServerMessage& message) {
    OnHelloReply(*message.body, Text(Member(*message.body, "fromjid")));
    NotifyPendingTablesChanged();
  });
  m_tableReplies.OnServerMessage("leave", nullptr, [this](const STndServerMessage& message) {
    OnLeaveReply(*message.body);
    NotifyPendingTablesChanged();
  });
  m_tableReplies.OnServerMessage("notify", "queue", [this](const STndServerMessage& message) {
    if (OnQueueNotify(*message.body, false)) NotifyPendingTablesChanged();
  });
  m_tableReplies.OnServerMessage("notify", "sngqueue", [this](const STndServerMessage& message) {
    if (OnSngQueueNotify(*message.body, false)) NotifyPendingTablesChanged();
  });
  m_tableReplies.OnServerMessage("rail", nullptr,
                                 [this](const STndServerMessage& message) { OnRailReply(*message.body); });
  m_tableReplies.OnServerMessage("unrail", nullptr, [this](const STndServerMessage& message) {
    OnUnrailReply(*message.body);
    NotifyPendingTablesChanged();
  });
  m_tableReplies.OnServerMessage("getrailinfo", nullptr,
                                 [this](const STndServerMessage& message) { OnGetRailInfoReply(*message.body); });
  m_tableReplies.OnServerMessage("gettopstacklist", nullptr,
                                 [this](const STndServerMessage& message) { OnTopStackListReply(*message.body); });
}

// The game-modules manager holds its listeners weakly: they end with this
// object, even when the engine has gone first.
CTndPokerTablesManager::~CTndPokerTablesManager() {
  // First: a server message being handled on the hub's thread ends before the members go.
  m_serverRoutes.reset();
  m_settleCall.Stop();
  m_topScoresTimer.Stop();
}

bool CTndPokerTablesManager::Init(const CTndVariant& configuration) {
  if (m_initialised) return false;
  m_priorityQueue = std::make_unique<CPokerTablesPriorityQueue>(this);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    m_pauseListener = libvint::CEventListener::Create(
        libvint::CBoss::kEventAppPause, [this](libvint::IEvent*) { Guarded("OnAppPause", [this] { OnAppPause(); }); });
    m_resumeListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppResume, [this](libvint::IEvent*) {
      Guarded("OnAppResume", [this] { OnAppResume(); });
    });
    boss->AddEventListener(m_pauseListener);
    boss->AddEventListener(m_resumeListener);
  }
  const CTndVariant& section = Member(configuration, kSectionKey);
  const CTndVariant& limits = Member(section, "specificTablesLimit");
  m_specificLimitEntries = IsArray(limits) ? limits : CTndVariant();
  const CTndVariant& repeat = Member(section, "timeCashGamesTopScoresUpdateRequestRepeatTime");
  {
    std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
    // A period of 0 would request without pause.
    if (TndRecord::IsConvertible(repeat) && repeat.ToInt64() > 0) m_topScoresRepeatSeconds = repeat.ToUInt64();
  }
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (m_serverRoutes) {
    m_serverRoutes->On(
        nullptr, nullptr, [this](const STndRoutedServerMessage& message) { RouteServerMessage(message); },
        kTndPromoGameMessage | kTndTableChatMessage);
  }
  m_initialised = true;
  return true;
}

void CTndPokerTablesManager::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    if (m_pauseListener) boss->RemoveEventListener(m_pauseListener);
    if (m_resumeListener) boss->RemoveEventListener(m_resumeListener);
  }
  m_pauseListener.reset();
  m_resumeListener.reset();
  m_settleCall.Stop();
  m_priorityQueue.reset();
  m_initialised = false;
}

bool CTndPokerTablesManager::Start() {
  for (const TndVariantPtr& entry : Elements(m_specificLimitEntries)) {
    if (!entry || !Has(*entry, "filter")) continue;
    const bool passes = !m_context.evaluateFilters || m_context.evaluateFilters(Member(*entry, "filter"), true) == 1;
    if (!passes || !Has(*entry, "limit")) continue;
    m_specificLimit = Member(*entry, "limit").ToInt32();
    break;
  }
  return true;
}

bool CTndPokerTablesManager::Stop() {
  m_specificLimit = -1;
  std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
  m_topScoresTimer.Stop();
  m_lastTopScoresRequest = 0;
  m_topScoresSubscribers.clear();
  m_topStacks.clear();
  return true;
}

int32_t CTndPokerTablesManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) return -1;
  // A fault in one message must not end the message thread.
  try {
    switch (id) {
      case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
        Stop();
        OnXmppDisconnected();
        break;
      case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
        Start();
        OnXmppConnected();
        break;
      case VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE:
        OnXmppConnectionState(data);
        break;
      case VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE:
        if (m_context.isMasterLoggedIn && m_context.isMasterLoggedIn()) RequestServerTables();
        break;
      case VRM_TNDPOKERLIB_BLOCK_UI:
        if (Has(data, "block")) m_uiBlocked = Member(data, "block").ToBool();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndPokerTablesManager::OnMessage] message %u: %s", id, error.what()));
  }
  return -1;
}

uint64_t CTndPokerTablesManager::GetMaxTablesCount() {
  ITndPokerAppOneWindowModeManager* oneWindow = OneWindow();
  if (oneWindow == nullptr) return kDefaultMaxTables;
  const int64_t maximum = oneWindow->GetMaxActiveTables();
  return maximum > 0 ? static_cast<uint64_t>(maximum) : 0;
}

std::vector<std::shared_ptr<ITndPokerTable>> CTndPokerTablesManager::LiveTables() {
  std::vector<std::shared_ptr<ITndPokerTable>> tables;
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  for (const auto& [instance, record] : m_openTables)
    if (auto table = record.table.lock()) tables.push_back(std::move(table));
  return tables;
}

int64_t CTndPokerTablesManager::GetOpenedTablesCount(bool withoutReplayers, bool withoutRails) {
  int64_t count = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    count = static_cast<int64_t>(m_openTables.size());
  }
  if (!withoutReplayers && !withoutRails) return count;
  // The tables are asked after m_tablesMutex is released.
  for (const auto& table : LiveTables()) {
    if (withoutRails && table->IsObserving())
      --count;
    else if (withoutReplayers && table->IsReplayer())
      --count;
  }
  return count;
}

int64_t CTndPokerTablesManager::GetOpenedTablesCountByType(int32_t tableType) {
  if (tableType == -1) return 0;
  int64_t count = 0;
  for (const auto& table : LiveTables()) {
    const CTndPokerDataTableState* state = table->GetDataTableState();
    if (state != nullptr && state->GetTableType() == tableType) ++count;
  }
  return count;
}

int64_t CTndPokerTablesManager::GetPendingTablesCount() {
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  int64_t count = 0;
  for (const auto& [instance, record] : m_serverRecords)
    if (m_openTables.find(instance) == m_openTables.end()) ++count;
  return count;
}

int64_t CTndPokerTablesManager::GetLoadingTablesCount() {
  std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
  return static_cast<int64_t>(m_loading.size());
}

TTndString<char> CTndPokerTablesManager::GenerateInstanceId() {
  static std::atomic<uint64_t> counter{1000};
  return TTndString<char>::Format("%llu", static_cast<unsigned long long>(counter++));
}

bool CTndPokerTablesManager::CheckSpecificTablesLimit(int32_t tablesToAdd) {
  const int32_t limit = m_specificLimit;
  if (limit < 0) return true;
  int64_t counted = std::max(tablesToAdd, 1);
  for (const auto& table : LiveTables()) {
    if (table->IsRailOrReplayer()) continue;
    if (counted >= limit) return false;
    ++counted;
  }
  return true;
}

int32_t CTndPokerTablesManager::GetSpecificTablesLimit() { return m_specificLimit; }

int32_t CTndPokerTablesManager::OpenTableByKind(int32_t openKind, const CTndVariant& request) {
  try {
    switch (openKind) {
      case kTndOpenKindCash:
        return OpenCashGameTable(request);
      case kTndOpenKindSng:
        return OpenSngTable(request, false);
      case kTndOpenKindMtt:
        return OpenMttTable(request);
      case kTndOpenKindJackpotSng:
        return OpenSngTable(request, true);
      case kTndOpenKindRail:
        return OpenRailTable(request);
      case kTndOpenKindReplayer:
        return OpenReplayerTable(request);
      default:
        return kTndOpenFailed;
    }
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndPokerTablesManager::OpenTableByKind] kind %d: %s", openKind, error.what()));
    return kTndOpenFailed;
  }
}

std::shared_ptr<ITndPokerTable> CTndPokerTablesManager::GetTableByTableId(uint64_t tableId) {
  if (tableId == 0) return nullptr;
  for (const auto& table : LiveTables()) {
    const auto parameters = table->GetTableParameters();
    if (parameters != nullptr && parameters->tableId == tableId) return table;
  }
  return nullptr;
}

std::shared_ptr<ITndPokerTable> CTndPokerTablesManager::GetTableByInstance(const TTndString<char>& instanceId) {
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  const auto found = m_openTables.find(instanceId);
  return found == m_openTables.end() ? nullptr : found->second.table.lock();
}

CPokerTablesPriorityQueue* CTndPokerTablesManager::GetTablesPriorityQueue() { return m_priorityQueue.get(); }

bool CTndPokerTablesManager::IsAnyTableBusy() {
  if (m_uiBlocked) return true;
  for (const auto& table : LiveTables())
    if (table->IsBusy()) return true;
  return false;
}

bool CTndPokerTablesManager::ReplaceTableInstance(const TTndString<char>& oldInstanceId,
                                                  const TTndString<char>& newInstanceId) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    const auto old = m_openTables.find(oldInstanceId);
    if (old == m_openTables.end() || m_openTables.count(newInstanceId) != 0) return false;
    SOpenedTableRecord record = old->second;
    record.instanceId = newInstanceId;
    m_openTables.erase(old);
    m_openTables.emplace(newInstanceId, std::move(record));
    m_pending.erase(oldInstanceId);
    if (const auto server = m_serverRecords.find(oldInstanceId); server != m_serverRecords.end()) {
      SServerTableRecord moved = server->second;
      moved.instanceId = newInstanceId;
      m_serverRecords[newInstanceId] = std::move(moved);
    }
  }
  if (ITndPokerAppOneWindowModeManager* oneWindow = OneWindow())
    oneWindow->ReplaceActiveTableId(oldInstanceId, newInstanceId);
  return true;
}

bool CTndPokerTablesManager::IsTableRegisteredOrLoading(const TTndString<char>& instanceId) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    if (m_openTables.count(instanceId) != 0) return true;
  }
  std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
  return std::any_of(m_loading.begin(), m_loading.end(),
                     [&](const SLoadingTableRecord& loading) { return loading.instanceId == instanceId; });
}

void CTndPokerTablesManager::NotifyPendingTablesChanged() {
  Post(VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED, CTndVariant(GetPendingTablesCount() > 0));
}

TTndString<char> CTndPokerTablesManager::GetTableModuleName(int32_t openKind, const TParameters&) {
  switch (openKind) {
    case kTndOpenKindCash:
    case kTndOpenKindSng:
    case kTndOpenKindMtt:
      return "tndpokerplaytable";
    case kTndOpenKindJackpotSng:
      return "tridoraTable";
    case kTndOpenKindRail:
      return "tndpokerrailtable";
    case kTndOpenKindReplayer:
      return "replayerTable";
    default:
      return TTndString<char>();
  }
}

void CTndPokerTablesManager::ResumeTable(const CTndVariant& request, TParameters& parameters) {
  if (Has(request, "resumeInstance")) {
    parameters.resumeInstance = Text(Member(request, "resumeInstance"));
    parameters.instance = parameters.resumeInstance;
  }
  if (Has(request, "tableId")) parameters.tableId = Member(request, "tableId").ToUInt64();
  if (Has(request, "handJid")) parameters.handJid = Text(Member(request, "handJid"));
  if (Has(request, "resumeHandId")) parameters.resumeHandId = Member(request, "resumeHandId").ToUInt64();
  if (Has(request, "tableJid")) parameters.tableJid = Text(Member(request, "tableJid"));
  if (Has(request, "sngTournamentId")) parameters.extraTournamentId = Member(request, "sngTournamentId").ToUInt64();
}

int32_t CTndPokerTablesManager::OpenCashGameTable(const CTndVariant& request) {
  if (!Has(request, "cashGameId")) return kTndOpenFailed;
  TParameters parameters;
  parameters.cashGameId = Member(request, "cashGameId").ToInt32();
  ResumeTable(request, parameters);
  if (parameters.instance.empty()) parameters.instance = Text(Member(request, "instance"));
  if (parameters.instance.empty()) {
    ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
    if (store == nullptr) return kTndOpenFailed;
    parameters.instance = store->NewLocalInstanceId(false);
  }
  if (Has(request, "specific")) parameters.specific = Member(request, "specific");
  return CreateTableModule(GetTableModuleName(kTndOpenKindCash, parameters), parameters, kTndRecordKindCash);
}

int32_t CTndPokerTablesManager::OpenMttTable(const CTndVariant& request) {
  if (!Has(request, "mttTournamentId")) return kTndOpenFailed;
  TParameters parameters;
  parameters.mttTournamentId = Member(request, "mttTournamentId").ToUInt64();
  ResumeTable(request, parameters);
  if (Has(request, "specific")) parameters.specific = Member(request, "specific");
  if (Has(request, "mttBackgroundId")) parameters.mttBackgroundId = Member(request, "mttBackgroundId").ToUInt32();
  if (Has(request, "mysteryProgressive"))
    parameters.mysteryProgressive = Member(request, "mysteryProgressive").ToBool();
  // Without a server name the player's own seat is "tt" + the tournament id,
  // so that a second request finds the first table.
  if (parameters.instance.empty())
    parameters.instance =
        TTndString<char>::Format("tt%llu", static_cast<unsigned long long>(parameters.mttTournamentId));
  AddEmptyServerTableRecord(parameters.instance, false);
  return CreateTableModule(GetTableModuleName(kTndOpenKindMtt, parameters), parameters, kTndRecordKindMtt);
}

int32_t CTndPokerTablesManager::OpenSngTable(const CTndVariant& request, bool jackpot) {
  if (!Has(request, "sngId")) return kTndOpenFailed;
  TParameters parameters;
  parameters.sngId = Member(request, "sngId").ToInt32();
  if (Has(request, "resumeInstance") && !Has(request, "tableId")) parameters.queueSngId = parameters.sngId;
  ResumeTable(request, parameters);
  if (parameters.instance.empty()) parameters.instance = Text(Member(request, "instance"));
  if (parameters.instance.empty()) {
    ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
    if (store == nullptr) return kTndOpenFailed;
    parameters.instance = store->NewLocalInstanceId(true);
  }
  if (Has(request, "specific")) parameters.specific = Member(request, "specific");
  const int32_t kind = jackpot ? kTndOpenKindJackpotSng : kTndOpenKindSng;
  return CreateTableModule(GetTableModuleName(kind, parameters), parameters,
                           jackpot ? kTndRecordKindJackpotSng : kTndRecordKindSng);
}

int32_t CTndPokerTablesManager::OpenRailTable(const CTndVariant& request) {
  if (!Has(request, "tableId") || !Has(request, "tableJid") || !Has(request, "instance")) return kTndOpenFailed;
  TParameters parameters;
  parameters.tableId = Member(request, "tableId").ToUInt64();
  parameters.tableJid = Text(Member(request, "tableJid"));
  parameters.instance = Text(Member(request, "instance"));
  if (!IsRailInstanceId(parameters.instance)) return kTndOpenFailed;
  if (Has(request, "mttTournamentId")) parameters.mttTournamentId = Member(request, "mttTournamentId").ToUInt64();
  if (Has(request, "mysteryProgressive"))
    parameters.mysteryProgressive = Member(request, "mysteryProgressive").ToBool();
  if (Has(request, "mttBackgroundId")) parameters.mttBackgroundId = Member(request, "mttBackgroundId").ToUInt32();
  parameters.rail = true;
  return CreateTableModule(GetTableModuleName(kTndOpenKindRail, parameters), parameters, kTndRecordKindUnknown);
}

int32_t CTndPokerTablesManager::OpenReplayerTable(const CTndVariant& request) {
  if (!Has(request, "handId")) return kTndOpenFailed;
  TParameters parameters;
  parameters.replayHandId = Member(request, "handId").ToUInt64();
  parameters.instance = Text(Member(request, "instanceId"));
  if (parameters.instance.empty())
    parameters.instance = TTndString<char>::Format("rp%llu", static_cast<unsigned long long>(parameters.replayHandId));
  int64_t openModuleId = 0;
  bool open = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    if (const auto found = m_openTables.find(parameters.instance); found != m_openTables.end()) {
      if (found->second.table.expired()) return kTndOpenFailed;
      open = true;
      openModuleId = found->second.gameModuleId;
    }
  }
  if (open) {
    libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
    const auto module = modules ? modules->GetGameModule(openModuleId) : nullptr;
    void* replayer = nullptr;
    if (module != nullptr && module->QueryInterface(ITndPokerReplayerTable::kInterfaceId, &replayer) &&
        replayer != nullptr && !static_cast<ITndPokerReplayerTable*>(replayer)->LoadHand(parameters.replayHandId))
      return kTndOpenLoading;
  }
  if (Has(request, "cashgameId")) parameters.cashGameId = Member(request, "cashgameId").ToInt32();
  if (Has(request, "sngTournamentId")) parameters.extraTournamentId = Member(request, "sngTournamentId").ToUInt64();
  if (Has(request, "mttTournamentId")) parameters.mttTournamentId = Member(request, "mttTournamentId").ToUInt64();
  if (Has(request, "mysteryProgressive"))
    parameters.mysteryProgressive = Member(request, "mysteryProgressive").ToBool();
  if (Has(request, "specific")) parameters.specific = Member(request, "specific");
  return CreateTableModule(GetTableModuleName(kTndOpenKindReplayer, parameters), parameters, kTndRecordKindUnknown);
}

int32_t CTndPokerTablesManager::CreateTableModule(const TTndString<char>& moduleName, TParameters& parameters,
                                                  int32_t category) {
  if (moduleName.empty()) return kTndOpenFailed;
  if (IsTableRegisteredOrLoading(parameters.instance)) {
    if (const auto table = GetTableByInstance(parameters.instance)) table->BringToFront();
    return kTndOpenAlreadyOpen;
  }
  const uint64_t loading = static_cast<uint64_t>(GetLoadingTablesCount());
  const uint64_t open = static_cast<uint64_t>(GetOpenedTablesCount(false, false));
  const uint64_t maximum = GetMaxTablesCount();
  if (open + 1 > maximum || open + loading + 1 > maximum) {
    NotifyPendingTablesChanged();
    return kTndOpenLimitReached;
  }
  ITndPokerAppOneWindowModeManager* oneWindow = OneWindow();
  if (oneWindow != nullptr && oneWindow->GetActiveTablesCount() + 1 > oneWindow->GetMaxActiveTables()) {
    NotifyPendingTablesChanged();
    return kTndOpenLimitReached;
  }
  if (category != kTndRecordKindUnknown && !CheckSpecificTablesLimit(1)) {
    NotifyPendingTablesChanged();
    return kTndOpenSpecificLimitReached;
  }
  libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
  if (modules == nullptr) return kTndOpenFailed;
  RegisterGameModuleListeners();
  libvint::IWindow* window = oneWindow != nullptr && m_context.mainWindow ? m_context.mainWindow() : nullptr;
  int64_t id = modules->GenerateId();
  parameters.moduleId = static_cast<uint64_t>(id);
  // Listed before the module starts: a module may report ready from inside
  // its own start.
  {
    std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
    m_loading.push_back({id, parameters.instance});
  }
  auto unlist = [&] {
    std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
    std::erase_if(m_loading, [&](const SLoadingTableRecord& loading) { return loading.gameModuleId == id; });
  };
  const int32_t created = modules->CreateGameModule(&id, moduleName, &parameters, window);
  if (created != 0) {
    unlist();
    // A module whose Initialize failed stays listed until destroyed.
    if (modules->GetGameModule(id) != nullptr) modules->DestroyGameModule(id, true, true);
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerTablesManager::CreateTableModule] %s: creation failed (%d)", moduleName.c_str(), created));
    return kTndOpenFailed;
  }
  if (modules->LoadGameModule(id, {}, nullptr) != 0) {
    unlist();
    modules->DestroyGameModule(id, true, true);
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndPokerTablesManager::CreateTableModule] %s: start failed", moduleName.c_str()));
    return kTndOpenFailed;
  }
  return kTndOpenLoading;
}

void CTndPokerTablesManager::RegisterGameModuleListeners() {
  std::call_once(m_gameModuleListenersOnce, [this] {
    libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
    if (modules == nullptr) return;
    auto moduleId = [](libvint::IEvent* event) {
      const auto* id = event ? static_cast<const int64_t*>(event->GetData()) : nullptr;
      return id ? *id : int64_t{0};
    };
    m_readyListener = libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameReady,
                                                      [this, moduleId](libvint::IEvent* event) {
                                                        const int64_t id = moduleId(event);
                                                        Guarded("OnTableCreated", [this, id] { OnTableCreated(id); });
                                                      });
    m_destroyListener = libvint::CEventListener::Create(
        libvint::CGameModulesManager::kEventGameDestroy, [this, moduleId](libvint::IEvent* event) {
          const int64_t id = moduleId(event);
          Guarded("OnGameModuleDestroyed", [this, id] { OnGameModuleDestroyed(id); });
        });
    modules->AddEventListener(m_readyListener);
    modules->AddEventListener(m_destroyListener);
  });
}

std::shared_ptr<ITndPokerTable> CTndPokerTablesManager::TableOfModule(int64_t gameModuleId) {
  libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
  return modules ? TableOf(modules->GetGameModule(gameModuleId)) : nullptr;
}

void CTndPokerTablesManager::OnTableCreated(int64_t gameModuleId) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
    const auto found = std::find_if(m_loading.begin(), m_loading.end(), [&](const SLoadingTableRecord& loading) {
      return loading.gameModuleId == gameModuleId;
    });
    if (found == m_loading.end()) return;
    m_loading.erase(found);
  }
  const auto table = TableOfModule(gameModuleId);
  if (table == nullptr) return;
  const auto parameters = table->GetTableParameters();
  if (parameters == nullptr) return;
  const TTndString<char> instance = parameters->instance.empty() ? parameters->resumeInstance : parameters->instance;
  if (parameters->replayHandId == 0 && parameters->mttTournamentId != 0 && m_context.tournamentDetails)
    m_context.tournamentDetails(parameters->mttTournamentId, true);
  CTndVariant opened = MapValue();
  opened.SetKey("instance", parameters->instance);
  Post(VRM_TNDPOKERLIB_TABLE_OPENED, opened);
  if (ITndPokerAppOneWindowModeManager* oneWindow = OneWindow())
    oneWindow->AddNewActiveTable(instance, gameModuleId, table);
  {
    // The held messages go first: the router cannot hand the table a later
    // one before this registration has released the delivery lock.
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    std::vector<TMessage> held;
    {
      std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
      if (const auto pending = m_pending.find(instance); pending != m_pending.end()) {
        held = std::move(pending->second.messages);
        m_pending.erase(pending);
      }
      if (const auto record = m_serverRecords.find(instance); record != m_serverRecords.end())
        record->second.opened = true;
      Post(VRM_TNDPOKERLIB_TABLE_REGISTERED, CTndVariant(instance));
      m_openTables[instance] = SOpenedTableRecord{gameModuleId, instance, table};
    }
    for (const TMessage& message : held) table->QueueServerMessage(*message);
  }
  NotifyPendingTablesChanged();
}

void CTndPokerTablesManager::OnGameModuleDestroyed(int64_t gameModuleId) {
  if (gameModuleId < 1) return;
  {
    // A module that goes before it was ready leaves the loading list too.
    std::lock_guard<std::recursive_mutex> lock(m_loadingMutex);
    std::erase_if(m_loading, [&](const SLoadingTableRecord& loading) { return loading.gameModuleId == gameModuleId; });
  }
  SOpenedTableRecord record;
  bool tablesRemain = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    const auto found = std::find_if(m_openTables.begin(), m_openTables.end(),
                                    [&](const auto& entry) { return entry.second.gameModuleId == gameModuleId; });
    if (found == m_openTables.end()) return;
    record = found->second;
    m_openTables.erase(found);
    PurgeExpiredPendingMessages();
    tablesRemain = !m_openTables.empty();
  }
  if (ITndPokerAppOneWindowModeManager* oneWindow = OneWindow()) oneWindow->RemoveActiveTable(record.instanceId);
  Post(VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant(record.instanceId));
  if (const auto table = record.table.lock(); table != nullptr && !table->IsReplayer()) {
    const auto parameters = table->GetTableParameters();
    if (parameters != nullptr && parameters->mttTournamentId != 0) {
      if (m_context.tournamentDetails) m_context.tournamentDetails(parameters->mttTournamentId, false);
    } else if (parameters != nullptr && parameters->cashGameId > 0) {
      std::lock_guard<std::recursive_mutex> lock(m_buyInsMutex);
      CTndVariant stored = ReadStoredBuyIns();
      if (stored.HasKey(record.instanceId)) {
        TndRecord::Erase(stored, record.instanceId.c_str());
        WriteStoredBuyIns(stored);
      }
    }
  }
  NotifyPendingTablesChanged();
  if (tablesRemain && GetPendingTablesCount() > 0) ReopenPendingTables();
}

void CTndPokerTablesManager::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

void CTndPokerTablesManager::Deliver(const std::vector<SDelivery>& deliveries) {
  if (deliveries.empty()) return;
  std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
  for (const SDelivery& each : deliveries) each.table->QueueServerMessage(*each.message);
}

void CTndPokerTablesManager::RouteServerMessage(const STndRoutedServerMessage& message) {
  // A fault in one message must not end the message thread.
  try {
    const CTndVariant& data = message.body;
    const STndServerMessage routed{Member(data, "payLoad"), message.tag, message.subTag, &data};
    if (m_ownReplies.ApplyServerMessage(routed, false)) return;
    const auto shared = std::make_shared<const CTndObject>(&data.GetMap());
    if ((message.kinds & kTndHandMessage) != 0) {
      RouteHandMessage(shared, message.tag);
      return;
    }
    RouteTableMessage(shared, data, message.tag);
    m_tableReplies.ApplyServerMessage(routed, false);
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndPokerTablesManager::RouteServerMessage] %s: %s",
                                                   message.tag.c_str(), error.what()));
  }
}

void CTndPokerTablesManager::RouteHandMessage(const TMessage& message, const TTndString<char>& tag) {
  CTndVariant payLoad;
  if (!message->Get("payLoad", payLoad) || !IsMap(payLoad)) return LogDroppedOnce("its payload is no record", tag, "");
  TTndString<char> instance;
  if (tag == "lowbb")
    instance = Text(Member(payLoad, "instance"));
  else
    instance = Text(Element(Member(payLoad, "p"), 0));
  if (instance.empty()) return LogDroppedOnce("it names no table", tag, "");
  std::vector<SDelivery> deliveries;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    PurgeExpiredPendingMessages();
    if (const auto found = m_openTables.find(instance); found != m_openTables.end()) {
      if (auto table = found->second.table.lock()) deliveries.push_back({std::move(table), message});
    } else if (!StartsWith(instance, "rl")) {
      QueuePendingTableMessage(instance, message);
    } else {
      LogDroppedOnce("its rail table is not open", tag, instance);
    }
  }
  Deliver(deliveries);
}

void CTndPokerTablesManager::RouteTableMessage(const TMessage& message, const CTndVariant& data,
                                               const TTndString<char>& tag) {
  const CTndVariant& payLoad = Member(data, "payLoad");
  if (!IsMap(payLoad)) return LogDroppedOnce("its payload is no record", tag, "");
  std::vector<SDelivery> deliveries;
  if (!Has(payLoad, "instance")) {
    for (auto& table : LiveTables()) deliveries.push_back({std::move(table), message});
    Deliver(deliveries);
    return;
  }
  const CTndVariant& instanceValue = Member(payLoad, "instance");
  if (instanceValue.GetType() != CTndVariant::TYPE_STRING || instanceValue.GetStringRef().empty()) {
    return LogDroppedOnce("its instance is no table's name", tag, "");
  }
  const TTndString<char>& instance = instanceValue.GetStringRef();
  bool unknownRail = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    PurgeExpiredPendingMessages();
    if (const auto found = m_openTables.find(instance); found != m_openTables.end()) {
      if (auto table = found->second.table.lock()) deliveries.push_back({std::move(table), message});
    } else if (StartsWith(instance, "rl")) {
      unknownRail = m_buyInsReceived && m_serverRecords.count(instance) == 0;
      if (!unknownRail) LogDroppedOnce("its rail table is not open", tag, instance);
    } else {
      QueuePendingTableMessage(instance, message);
    }
  }
  Deliver(deliveries);
  if (unknownRail) ReopenRailTable(instance, data, tag);
}

void CTndPokerTablesManager::ReopenRailTable(const TTndString<char>& instance, const CTndVariant& data,
                                             const TTndString<char>& tag) {
  if (!IsRailInstanceId(instance)) return LogDroppedOnce("its instance is no rail table's name", tag, instance);
  if (static_cast<uint64_t>(GetOpenedTablesCount(false, false)) == GetMaxTablesCount()) {
    return LogDroppedOnce("no more tables may open to watch it", tag, instance);
  }
  const CTndVariant& payLoad = Member(data, "payLoad");
  SServerTableRecord record;
  record.kind = kTndRecordKindRail;
  record.instanceId = instance;
  record.tableJid = Text(Member(data, "fromjid"));
  const size_t m = instance.find('m', 2);
  record.tableId = Has(payLoad, "tid") ? Member(payLoad, "tid").ToUInt64() : LeadingDecimal(instance, 2);
  record.gameId = record.referenceId = LeadingDecimal(instance, m + 1);
  if (AddServerTableRecord(instance, record)) ReopenTable(record);
}

void CTndPokerTablesManager::QueuePendingTableMessage(const TTndString<char>& instanceId, const TMessage& message) {
  const int64_t now = SteadyNs();
  auto found = m_pending.find(instanceId);
  if (found == m_pending.end()) {
    // Unsolicited messages for ever new instances must not grow without end.
    if (m_pending.size() >= kMaxPendingInstances) {
      const auto oldest = std::min_element(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
        return a.second.lastTouchNs < b.second.lastTouchNs;
      });
      LogDroppedOnce("its table was never opened", "", oldest->first);
      m_pending.erase(oldest);
    }
    found = m_pending.emplace(instanceId, SPendingTableMessages{}).first;
  }
  SPendingTableMessages& held = found->second;
  held.lastTouchNs = now;
  if (held.messages.size() >= kPendingMessagesPerInstance) held.messages.erase(held.messages.begin());
  held.messages.push_back(message);
}

void CTndPokerTablesManager::PurgeExpiredPendingMessages() {
  const int64_t now = SteadyNs();
  std::erase_if(m_pending, [&](const auto& entry) {
    if (now - entry.second.lastTouchNs < kPendingLifetimeNs) return false;
    LogDroppedOnce("its table was never opened", "", entry.first);
    return true;
  });
}

void CTndPokerTablesManager::LogDroppedOnce(const char* reason, const TTndString<char>& tag,
                                            const TTndString<char>& instance) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    if (!m_droppedReasons.insert(reason).second) return;
  }
  libvint::TndEngineLog(TTndString<char>::Format(
      "[CTndPokerTablesManager::RouteServerMessage] a table message was dropped: %s (tag \"%s\", instance \"%s\"); "
      "later ones dropped for this reason are not logged",
      reason, ForLog(tag).c_str(), ForLog(instance).c_str()));
}

std::vector<TTndString<char>> CTndPokerTablesManager::GetPendingInstances() {
  std::vector<std::pair<int64_t, TTndString<char>>> touched;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    for (const auto& [instance, held] : m_pending) touched.emplace_back(held.lastTouchNs, instance);
  }
  std::stable_sort(touched.begin(), touched.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TTndString<char>> instances;
  for (auto& entry : touched) instances.push_back(std::move(entry.second));
  return instances;
}

bool CTndPokerTablesManager::AddServerTableRecord(const TTndString<char>& instanceId,
                                                  const SServerTableRecord& record) {
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  return m_serverRecords.emplace(instanceId, record).second;
}

bool CTndPokerTablesManager::AddEmptyServerTableRecord(const TTndString<char>& instanceId, bool waiting) {
  SServerTableRecord record;
  record.waiting = waiting;
  record.instanceId = instanceId;
  return AddServerTableRecord(instanceId, record);
}

bool CTndPokerTablesManager::RemoveServerTableRecord(const TTndString<char>& instanceId) {
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  return m_serverRecords.erase(instanceId) != 0;
}

bool CTndPokerTablesManager::HasServerTableRecord(const TTndString<char>& instanceId) {
  std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
  return m_serverRecords.count(instanceId) != 0;
}

int64_t CTndPokerTablesManager::FreeTables() {
  const int64_t free = static_cast<int64_t>(GetMaxTablesCount()) - GetOpenedTablesCount(false, false);
  return std::max<int64_t>(free, 0);
}

bool CTndPokerTablesManager::ReopenTable(const SServerTableRecord& record) {
  CTndVariant request = MapValue();
  request.SetKey("resumeInstance", record.instanceId);
  request.SetKey("instance", record.instanceId);
  request.SetKey("tableId", UInt64Value(record.tableId));
  request.SetKey("tableJid", record.tableJid);
  request.SetKey("resumeHandId", UInt64Value(record.resumeHandId));
  request.SetKey("handJid", record.handJid);
  uint32_t message = 0;
  switch (record.kind) {
    case kTndRecordKindCash:
      request.SetKey("cashGameId", UInt64Value(record.gameId));
      message = VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE;
      break;
    case kTndRecordKindMtt:
    case kTndRecordKindRail:
      request.SetKey("mttTournamentId", UInt64Value(record.referenceId));
      request.SetKey("mysteryProgressive", record.mysteryProgressive);
      message = record.kind == kTndRecordKindMtt ? VRM_TNDPOKERLIB_OPEN_MTT_TABLE : VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE;
      break;
    case kTndRecordKindSng:
    case kTndRecordKindJackpotSng:
      request.SetKey("sngId", UInt64Value(record.gameId));
      request.SetKey("sngTournamentId", UInt64Value(record.referenceId));
      message =
          record.kind == kTndRecordKindSng ? VRM_TNDPOKERLIB_OPEN_SNG_TABLE : VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE;
      break;
    default:
      return false;
  }
  Post(message, request);
  return true;
}

void CTndPokerTablesManager::ReopenPendingTables() {
  int64_t free = FreeTables();
  if (free <= 0) return;
  std::vector<SServerTableRecord> reopen;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    for (const auto& [instance, record] : m_serverRecords) {
      if (free <= 0) break;
      if (record.opened || record.waiting || m_openTables.count(instance) != 0) continue;
      if (record.kind < kTndRecordKindCash || record.kind > kTndRecordKindRail) continue;
      reopen.push_back(record);
      --free;
    }
  }
  for (const SServerTableRecord& record : reopen) ReopenTable(record);
}

bool CTndPokerTablesManager::OnGetBuyInsReply(const CTndVariant& data) {
  const CTndVariant& payLoad = Member(data, "payLoad");
  const bool hasBuyIns = Has(payLoad, "buyins");
  if (hasBuyIns) {
    int64_t free = FreeTables();
    const bool resumed = m_appRestore || m_reconnect;
    for (const TndVariantPtr& entryPtr : Elements(Member(payLoad, "buyins"))) {
      if (!entryPtr || !IsArray(*entryPtr) || entryPtr->Count() < 9) continue;
      const CTndVariant& entry = *entryPtr;
      SServerTableRecord record;
      record.kind = Element(entry, 3).ToInt32();
      const bool sitAndGo = record.kind == kTndRecordKindSng || record.kind == kTndRecordKindJackpotSng;
      if (sitAndGo && entry.Count() < 12) continue;
      record.instanceId = Text(Element(entry, 0));
      if (record.instanceId.empty()) continue;
      record.tableId = Element(entry, 4).ToUInt64();
      record.referenceId = Element(entry, 5).ToUInt64();
      record.gameId = sitAndGo ? Element(entry, 11).ToUInt64() : record.referenceId;
      record.resumeHandId = Element(entry, 6).ToUInt64();
      record.tableJid = Text(Element(entry, 7));
      record.handJid = Text(Element(entry, 8));
      if (record.kind == kTndRecordKindMtt && entry.Count() >= 14)
        record.mysteryProgressive = Element(entry, 13).ToBool();
      Post(VRM_TNDPOKERLIB_SERVER_BUYIN_REPORTED, UInt64Value(record.gameId));
      AddServerTableRecord(record.instanceId, record);
      if (IsTableRegisteredOrLoading(record.instanceId)) {
        if (resumed && record.kind == kTndRecordKindJackpotSng && m_context.sendImBack)
          m_context.sendImBack(record.tableId, record.instanceId, record.tableJid);
        if (resumed && record.kind == kTndRecordKindSng) {
          const auto table = GetTableByInstance(record.instanceId);
          const auto parameters = table ? table->GetTableParameters() : nullptr;
          if (parameters != nullptr && parameters->extraTournamentId == 0) {
            CTndVariant body = MapValue();
            CTndVariant tags;
            tags.SetVector({});
            tags.PushBack("hello");
            tags.PushBack("ok");
            body.SetKey("tags", tags);
            CTndVariant hello = MapValue();
            CTndVariant tableType;
            tableType.SetInt32(kTndRecordKindSng);
            hello.SetKey("tabletype", tableType);
            hello.SetKey("instance", record.instanceId);
            hello.SetKey("tid", UInt64Value(record.tableId));
            hello.SetKey("sngid", UInt64Value(record.gameId));
            hello.SetKey("refid", UInt64Value(record.referenceId));
            body.SetKey("payLoad", hello);
            Deliver({{table, std::make_shared<const CTndObject>(&body.GetMap())}});
          }
        }
      } else if (free > 0 && ReopenTable(record)) {
        --free;
      }
      std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
      m_confirmed.push_back(record.instanceId);
    }
    Post(VRM_TNDPOKERLIB_SERVER_BUYINS_COMPLETE, CTndVariant());
  }
  std::vector<CTndVariant> deferred;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    deferred.swap(m_deferredNotices);
  }
  for (const CTndVariant& notice : deferred)
    if (!OnQueueNotify(notice, true)) OnSngQueueNotify(notice, true);
  ArmSettleCall();
  return hasBuyIns;
}

void CTndPokerTablesManager::ArmSettleCall() {
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  if (!m_settleCall.Arm(juggler, kSettleDelayMs, [this] { Guarded("OnBuyInsSettled", [this] { OnBuyInsSettled(); }); }))
    libvint::TndEngineLog("[CTndPokerTablesManager::OnGetBuyInsReply] no juggler for the settle step");
}

bool CTndPokerTablesManager::OnHelloReply(const CTndVariant& data, const TTndString<char>& senderJid) {
  if (!HasTwoTags(data, "init")) return false;
  const CTndVariant& payLoad = Member(data, "payLoad");
  const TTndString<char> instance = Text(Member(payLoad, "instance"));
  if (instance.empty() || HasServerTableRecord(instance)) return true;
  SServerTableRecord record;
  record.instanceId = instance;
  record.kind = Has(payLoad, "tabletype") ? Member(payLoad, "tabletype").ToInt32() : kTndRecordKindUnknown;
  record.tableId = Member(payLoad, "tid").ToUInt64();
  record.gameId = record.referenceId = Member(payLoad, "refid").ToUInt64();
  if (record.kind == kTndRecordKindSng || record.kind == kTndRecordKindJackpotSng)
    record.gameId = Member(payLoad, "sngid").ToUInt64();
  if (!senderJid.empty()) record.tableJid = senderJid;
  const bool known = IsTableRegisteredOrLoading(instance);
  record.opened = known;
  if (!AddServerTableRecord(instance, record) || known || record.kind != kTndRecordKindMtt) return true;
  if (static_cast<uint64_t>(GetOpenedTablesCount(false, false)) == GetMaxTablesCount()) return true;
  CTndVariant request = MapValue();
  request.SetKey("mttTournamentId", UInt64Value(record.referenceId));
  request.SetKey("tableId", UInt64Value(record.tableId));
  if (!record.tableJid.empty()) request.SetKey("tableJid", record.tableJid);
  request.SetKey("instance", instance);
  request.SetKey("resumeInstance", instance);
  if (Has(payLoad, "background")) request.SetKey("mttBackgroundId", Member(payLoad, "background"));
  Post(VRM_TNDPOKERLIB_OPEN_MTT_TABLE, request);
  return true;
}

bool CTndPokerTablesManager::OnLeaveReply(const CTndVariant& data) {
  const CTndVariant& payLoad = Member(data, "payLoad");
  if (!Has(payLoad, "instance")) return false;
  RemoveServerTableRecord(Text(Member(payLoad, "instance")));
  NotifyPendingTablesChanged();
  Post(VRM_TNDPOKERLIB_TABLE_LEFT, payLoad);
  return true;
}

bool CTndPokerTablesManager::OnQueueNotify(const CTndVariant& data, bool replay) {
  if (!HasTwoTags(data, "queue") || !Has(data, "payLoad")) return false;
  if (!m_buyInsReceived && !replay) {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_deferredNotices.push_back(CTndVariant().DeepCopyFrom(data));
    return true;
  }
  const CTndVariant& payLoad = Member(data, "payLoad");
  const TTndString<char> instance = Text(Member(payLoad, "instance"));
  const CTndVariant& games = Member(payLoad, "games");
  if (instance.empty() || !IsArray(games)) return true;
  if (games.Count() == 0) {
    RemoveServerTableRecord(instance);
    return true;
  }
  int64_t free = FreeTables();
  for (const TndVariantPtr& game : Elements(games)) {
    if (!game || !IsArray(*game) || game->Count() == 0) continue;
    SServerTableRecord record;
    record.waiting = true;
    record.kind = kTndRecordKindCash;
    record.instanceId = instance;
    record.gameId = Element(*game, 0).ToUInt64();
    AddServerTableRecord(instance, record);
    if (free <= 0 || IsTableRegisteredOrLoading(instance)) continue;
    CTndVariant request = MapValue();
    request.SetKey("resumeInstance", instance);
    request.SetKey("cashGameId", UInt64Value(record.gameId));
    Post(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
    --free;
  }
  if (m_appRestore || m_reconnect) {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_confirmed.push_back(instance);
  }
  return true;
}

bool CTndPokerTablesManager::OnSngQueueNotify(const CTndVariant& data, bool replay) {
  if (!HasTwoTags(data, "sngqueue") || !Has(data, "payLoad")) return false;
  if (!m_buyInsReceived && !replay) {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_deferredNotices.push_back(CTndVariant().DeepCopyFrom(data));
    return true;
  }
  const CTndVariant& payLoad = Member(data, "payLoad");
  const TTndString<char> instance = Text(Member(payLoad, "instance"));
  const CTndVariant& queues = Member(payLoad, "queues");
  if (instance.empty() || !IsArray(queues)) return true;
  if (queues.Count() == 0) {
    RemoveServerTableRecord(instance);
  } else {
    int64_t free = FreeTables();
    for (const TndVariantPtr& queue : Elements(queues)) {
      if (!queue || !IsArray(*queue) || queue->Count() < 4) continue;
      SServerTableRecord record;
      record.waiting = true;
      record.kind = Element(*queue, 3).ToInt32();
      record.instanceId = instance;
      record.gameId = Element(*queue, 0).ToUInt64();
      AddServerTableRecord(instance, record);
      if (free <= 0 || IsTableRegisteredOrLoading(instance)) continue;
      CTndVariant request = MapValue();
      request.SetKey("resumeInstance", instance);
      request.SetKey("sngId", UInt64Value(record.gameId));
      Post(record.kind == kTndRecordKindJackpotSng ? VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE
                                                   : VRM_TNDPOKERLIB_OPEN_SNG_TABLE,
           request);
      --free;
    }
    if (m_appRestore || m_reconnect) {
      std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
      m_confirmed.push_back(instance);
    }
  }
  if (m_settleCall.IsArmed()) OnBuyInsSettled();
  return true;
}

bool CTndPokerTablesManager::OnRailReply(const CTndVariant& data) {
  if (!HasTwoTags(data, "ok")) return false;
  const CTndVariant& payLoad = Member(data, "payLoad");
  if (!Has(payLoad, "instance")) return false;
  return AddEmptyServerTableRecord(Text(Member(payLoad, "instance")), false);
}

bool CTndPokerTablesManager::OnUnrailReply(const CTndVariant& data) {
  RemoveServerTableRecord(Text(Member(Member(data, "payLoad"), "instance")));
  return true;
}

bool CTndPokerTablesManager::OnGetRailInfoReply(const CTndVariant& data) {
  if (!HasTwoTags(data, "ok")) return false;
  const CTndVariant& payLoad = Member(data, "payLoad");
  const uint64_t tableId = Member(payLoad, "tid").ToUInt64();
  const uint64_t tournamentId = Member(payLoad, "tourid").ToUInt64();
  if (tableId == 0 || tournamentId == 0) return false;
  const bool rail = Member(payLoad, "rail").ToBool();
  const TTndString<char> instance =
      rail ? TndMakeRailInstanceId(tableId, tournamentId)
           : TTndString<char>::Format("tt%llu", static_cast<unsigned long long>(tournamentId));
  CTndVariant request = MapValue();
  request.SetKey("mttTournamentId", UInt64Value(tournamentId));
  request.SetKey("resumeInstance", instance);
  request.SetKey("instance", instance);
  request.SetKey("tableId", UInt64Value(tableId));
  const TTndString<char> tableJid = Text(Member(payLoad, "tbotjid"));
  if (!tableJid.empty()) request.SetKey("tableJid", tableJid);
  Post(rail ? VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE : VRM_TNDPOKERLIB_OPEN_MTT_TABLE, request);
  return true;
}

void CTndPokerTablesManager::OnTopStackListReply(const CTndVariant& data) {
  const CTndVariant& list = Member(Member(data, "payLoad"), "topstacklist");
  if (!IsMap(list)) return;
  std::map<uint32_t, std::vector<int64_t>> stacks;
  for (const auto& [key, values] : list.GetMap()) {
    const uint64_t id = LeadingDecimal(key);
    if (id == 0 || id > UINT32_MAX) continue;
    std::vector<int64_t>& row = stacks[static_cast<uint32_t>(id)];
    for (const TndVariantPtr& value : Elements(values ? *values : TndEmptyVariant()))
      row.push_back(value && TndRecord::IsConvertible(*value) ? value->ToInt64() : 0);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
    m_topStacks.swap(stacks);
  }
  Post(VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED, CTndVariant());
}

void CTndPokerTablesManager::OnXmppConnected() {
  RequestLobbyLists();
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_confirmed.clear();
    m_deferredNotices.clear();
  }
  m_buyInsReceived = false;
  ITndPokerLibService* found = m_context.findService ? m_context.findService(kValidUserStartupServiceGuid) : nullptr;
  auto* gate = dynamic_cast<ITndPokerValidUserStartupService*>(found);
  if (gate == nullptr || !gate->IsWaitingForStartupMessages()) RequestServerTables();
}

void CTndPokerTablesManager::OnXmppDisconnected() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_pending.clear();
    m_serverRecords.clear();
    m_confirmed.clear();
  }
  m_appRestore = false;
}

void CTndPokerTablesManager::OnXmppConnectionState(const CTndVariant& data) {
  if (Member(data, "state").ToInt32() != XMPP_STATE_RECONNECTING) return;
  m_reconnect = true;
  // The tables are checked against the reconnected session's reply, not
  // against one the lost session asked for before it went.
  m_settleCall.Stop();
}

void CTndPokerTablesManager::OnBuyInsSettled() {
  m_settleCall.Stop();
  CheckForFinishedOpenedTables();
  PruneStoredInitialBuyIns();
  m_appRestore = false;
  m_reconnect = false;
  NotifyPendingTablesChanged();
}

void CTndPokerTablesManager::CheckForFinishedOpenedTables() {
  if (!m_appRestore && !m_reconnect) return;
  std::vector<std::pair<TTndString<char>, std::shared_ptr<ITndPokerTable>>> candidates;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    for (auto entry = m_openTables.begin(); entry != m_openTables.end();) {
      const bool confirmed = std::find(m_confirmed.begin(), m_confirmed.end(), entry->first) != m_confirmed.end();
      auto table = entry->second.table.lock();
      if (!confirmed && table == nullptr) {
        entry = m_openTables.erase(entry);
        continue;
      }
      if (!confirmed) candidates.emplace_back(entry->first, std::move(table));
      ++entry;
    }
  }
  // The tables are asked, and told to close, after m_tablesMutex is released.
  for (const auto& [instance, table] : candidates) {
    if (!table->CanCloseWhenUnknownToServer()) continue;
    RemoveServerTableRecord(instance);
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetCurrentGameStage());
    if (stage == nullptr) continue;
    stage->Lock();
    stage->PostMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
    stage->Unlock();
  }
}

void CTndPokerTablesManager::OnAppPause() { m_waitingTablesLeft = LeaveWaitingTables(); }

void CTndPokerTablesManager::OnAppResume() {
  if (m_waitingTablesLeft.exchange(false)) {
    CTndVariant notification = MapValue();
    CTndVariant id;
    id.SetInt32(6);
    notification.SetKey("idBody", id);
    id.SetInt32(55);
    notification.SetKey("idSubject", id);
    CTndVariant placeHolders;
    placeHolders.SetVector({});
    placeHolders.PushBack(m_context.localizedText ? m_context.localizedText("common.text.queueS")
                                                  : TTndString<char>("common.text.queueS"));
    notification.SetKey("placeHolders", placeHolders);
    Post(VRM_TNDPOKERLIB_SHOW_NOTIFICATION, notification);
  }
  m_appRestore = true;
}

void CTndPokerTablesManager::OnUserLogoutInitiated() {
  std::vector<std::shared_ptr<ITndPokerTable>> seated;
  for (auto& table : LiveTables())
    if (!table->IsWaitingInQueue()) seated.push_back(std::move(table));
  LeaveWaitingTables();
  // The others leave too while the connection is up: the leave each would
  // send on the logout's 108197 finds the connection closed.
  for (const auto& table : seated) table->OnConfirmedGameExitRequest(true);
}

bool CTndPokerTablesManager::LeaveWaitingTables() {
  std::vector<std::shared_ptr<ITndPokerTable>> waiting;
  for (auto& table : LiveTables())
    if (table->IsWaitingInQueue()) waiting.push_back(std::move(table));
  for (const auto& table : waiting) table->OnConfirmedGameExitRequest(true);
  return !waiting.empty();
}

void CTndPokerTablesManager::RequestServerTables() {
  if (!m_context.sendCommand) return;
  m_context.sendCommand("getbuyins");
  m_context.sendCommand("refreshQueues");
  m_context.sendCommand("refreshSNGQueues");
}

void CTndPokerTablesManager::RefreshServerTables() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    m_confirmed.clear();
  }
  RequestServerTables();
}

void CTndPokerTablesManager::RequestLobbyLists() {
  if (!m_context.sendCommand) return;
  for (const char* action : {"getcashgames", "getsngs", "getjpsngs", "getbonuses"}) m_context.sendCommand(action);
}

bool CTndPokerTablesManager::SubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) {
  std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
  if (std::find(m_topScoresSubscribers.begin(), m_topScoresSubscribers.end(), subscriberId) !=
      m_topScoresSubscribers.end())
    return true;
  m_topScoresSubscribers.push_back(subscriberId);
  if (m_topScoresTimer.IsArmed()) return true;
  const int64_t now = TndGetServerTime();
  const int64_t period = static_cast<int64_t>(m_topScoresRepeatSeconds);
  if (m_lastTopScoresRequest != 0 && now - m_lastTopScoresRequest < period) {
    // The first request waits for a full period since the previous one.
    ArmTopScoresTimer((period - (now - m_lastTopScoresRequest)) * 1000);
    return true;
  }
  SendTopScoresRequest();
  ArmTopScoresTimer(period * 1000);
  return true;
}

void CTndPokerTablesManager::SendTopScoresRequest() {
  if (m_context.sendCommand) m_context.sendCommand("gettopstacklist");
  m_lastTopScoresRequest = TndGetServerTime();
}

void CTndPokerTablesManager::ArmTopScoresTimer(int64_t delayMs) {
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  m_topScoresTimer.Arm(juggler, delayMs, [this] {
    // Runs with m_topStacksMutex held, as the guard's owner mutex.
    Guarded("SendTopScoresRequest", [this] { SendTopScoresRequest(); });
    ArmTopScoresTimer(static_cast<int64_t>(m_topScoresRepeatSeconds) * 1000);
  });
}

bool CTndPokerTablesManager::UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) {
  std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
  const auto found = std::find(m_topScoresSubscribers.begin(), m_topScoresSubscribers.end(), subscriberId);
  if (found == m_topScoresSubscribers.end()) return false;
  *found = m_topScoresSubscribers.back();
  m_topScoresSubscribers.pop_back();
  if (m_topScoresSubscribers.empty()) m_topScoresTimer.Stop();
  return true;
}

bool CTndPokerTablesManager::GetTopStackList(uint32_t id, std::vector<int64_t>& values) {
  std::lock_guard<std::recursive_mutex> lock(*m_topStacksMutex);
  const auto found = m_topStacks.find(id);
  if (found == m_topStacks.end()) return false;
  values = found->second;
  return true;
}

int64_t CTndPokerTablesManager::SteadyNs() const {
  return m_context.steadyNs ? m_context.steadyNs() : platform::clock::MonotonicNs();
}

ITndCommonDBUserSettingsTable* CTndPokerTablesManager::UserSettings() {
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  return tndpokerlib::FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
}

CTndVariant CTndPokerTablesManager::ReadStoredBuyIns() {
  CTndVariant stored;
  ITndCommonDBUserSettingsTable* settings = UserSettings();
  if (settings == nullptr || !settings->GetValue(kStoredBuyInsKey, stored) || !IsMap(stored)) return MapValue();
  return CTndVariant().DeepCopyFrom(stored);
}

void CTndPokerTablesManager::WriteStoredBuyIns(const CTndVariant& stored) {
  // The whole value is replaced, so that removed entries go too (a merge
  // would keep them); the table saves it shortly after.
  if (ITndCommonDBUserSettingsTable* settings = UserSettings()) settings->SetValue(kStoredBuyInsKey, stored);
}

void CTndPokerTablesManager::StoreCashGameInitialBuyIn(const TTndString<char>& instanceId, int64_t amount) {
  std::lock_guard<std::recursive_mutex> lock(m_buyInsMutex);
  if (UserSettings() == nullptr) return;
  CTndVariant stored = ReadStoredBuyIns();
  CTndVariant value;
  value.SetInt64(amount);
  stored.SetKey(instanceId.c_str(), value);
  WriteStoredBuyIns(stored);
}

int64_t CTndPokerTablesManager::GetCashGameInitialBuyIn(const TTndString<char>& instanceId) {
  std::lock_guard<std::recursive_mutex> lock(m_buyInsMutex);
  const CTndVariant stored = ReadStoredBuyIns();
  const CTndVariant& value = Member(stored, instanceId.c_str());
  return TndRecord::IsConvertible(value) ? value.ToInt64() : 0;
}

void CTndPokerTablesManager::PruneStoredInitialBuyIns() {
  std::vector<TTndString<char>> confirmed;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tablesMutex);
    confirmed = m_confirmed;
  }
  std::lock_guard<std::recursive_mutex> lock(m_buyInsMutex);
  if (UserSettings() == nullptr) return;
  CTndVariant stored = ReadStoredBuyIns();
  TndVariantMap* entries = stored.GetMapPtr();
  if (entries == nullptr) return;
  const size_t before = entries->size();
  for (auto entry = entries->begin(); entry != entries->end();) {
    const bool unconfirmed = std::find(confirmed.begin(), confirmed.end(), entry->first) == confirmed.end();
    entry = unconfirmed ? entries->erase(entry) : std::next(entry);
  }
  if (entries->size() != before) WriteStoredBuyIns(stored);
}

}  // namespace tndpokerlib
