#include "tndpokerlib/casino/poker_cip_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <set>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/casino/cip_address.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/net/http_headers.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {
namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kLogScope = "CTndPokerCIPService";

// A tag that is a [category, position] pair.
bool IsCategoryTag(const CTndVariant& tag) { return IsArray(tag) && tag.Count() == 2; }

// The reply body as an object; empty when it is not JSON.
CTndVariant ParseReply(const TTndString<char>& body) {
  CTndObject reply;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.Parse(reply);
  } catch (const std::exception&) {
    return CTndVariant();
  }
  CTndVariant parsed;
  parsed.SetMap(reply.GetEntries());
  return parsed;
}

SCIPGameInfo ReadGame(const CTndVariant& game, bool native) {
  SCIPGameInfo info;
  info.gameId = Text(Member(game, "gameid"));
  info.fullName = Text(Member(game, "fullname"));
  info.platform = native ? SCIPGameInfo::kPlatformNative : SCIPGameInfo::kPlatformWeb;
  info.keepAspectRatio = Member(game, "keepaspectratio").ToBool();
  info.resolutions = Member(game, "resolutions");
  info.tags = Member(game, "tags");
  info.orientation = Text(Member(game, "orientation"));
  info.isNew = Member(game, "new").ToBool();
  return info;
}

// A jurisdiction limit: numbers truncated, truth values 0/1, texts by their
// leading digits; 0 and anything else mean no limit.
int32_t ReadLimit(const CTndVariant& value) {
  if (!TndRecord::IsConvertible(value)) return -1;
  const int32_t limit = value.ToInt32();
  return limit == 0 ? -1 : limit;
}

// A free-spin count without exceptions: "spinamount", else the largest of
// "possiblecounts" when the amount is 0.
uint32_t ReadSpinCount(const CTndVariant& entry) {
  uint32_t count = TndRecord::UInt32(Member(entry, "spinamount"), 0);
  if (count != 0) return count;
  for (const TndVariantPtr& possible : TndRecord::ListMember(entry, "possiblecounts")) {
    uint32_t value = 0;
    if (possible && TndRecord::TryUInt32(*possible, value)) count = std::max(count, value);
  }
  return count;
}

}  // namespace

CTndPokerCIPService::CTndPokerCIPService(const STndTableServicesContext& context,
                                         std::function<TTndString<char>()> clientId)
    : m_context(context), m_clientId(std::move(clientId)) {}

CTndPokerCIPService::~CTndPokerCIPService() {
  m_gate.Close();
  if (m_serverRoutes) m_serverRoutes->Remove();
  Stop();
}

libvint::CGameModulesManager* CTndPokerCIPService::Modules() const {
  return m_context.gameModules ? m_context.gameModules() : nullptr;
}

ITndPokerTokenData* CTndPokerCIPService::Token() const {
  return FindTable<ITndPokerTokenData>(m_context.store ? m_context.store() : nullptr, kPokerTokenDataTableGuid);
}

void CTndPokerCIPService::Post(uint32_t id) {
  if (m_context.poster) m_context.poster->PostToAllWindows(id, CTndVariant());
}

void CTndPokerCIPService::Send(const char* action) {
  if (m_context.sendCommand) m_context.sendCommand(action);
}

bool CTndPokerCIPService::CIPProcess(const CTndVariant& configuration) {
  if (m_enabled) return false;
  if (const CTndVariant* section = MemberPointer(configuration, kSectionKey)) {
    const CTndVariant* enabled = MemberPointer(*section, "enabled");
    if (enabled && !enabled->ToBool()) return false;
    m_webGameModuleName = Text(Member(*section, "webGameModuleName"));
    if (m_webGameModuleName.empty()) return false;
  }
  bool use = true;
  auto* config =
      FindTable<ITndCommonDBAppConfigTable>(m_context.store ? m_context.store() : nullptr, kAppConfigTableGuid);
  if (config != nullptr) {
    CTndVariant value;
    if (config->GetValue("cipEnabled", value)) {
      const TTndString<char> clientId = m_clientId ? m_clientId() : TTndString<char>();
      use = false;
      for (const TndVariantPtr& entry : Elements(value))
        if (entry && clientId.find(Text(*entry)) != TTndString<char>::npos) use = true;
    }
    if (config->GetValue("mode", value)) m_mode = value;
  }
  if (!use) return false;
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (m_serverRoutes) {
    m_serverRoutes->On("notify", "cipfreespins", [this](const STndRoutedServerMessage& message) {
      OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message.posted);
    });
  }
  m_enabled = true;
  return true;
}

void CTndPokerCIPService::ReadLaunchLimit() {
  auto* config =
      FindTable<ITndCommonDBAppConfigTable>(m_context.store ? m_context.store() : nullptr, kAppConfigTableGuid);
  ITndPokerTokenData* token = Token();
  int32_t limit = -1;
  CTndVariant* limits = nullptr;
  if (config && token && config->GetValuePtr("cipGamesLimitByJurisdiction", &limits) && limits) {
    if (const CTndVariant* value = MemberPointer(*limits, token->GetJurisdiction().c_str())) limit = ReadLimit(*value);
  }
  const std::lock_guard lock(m_mutex);
  m_launchLimit = limit;
}

bool CTndPokerCIPService::IsListRequestPending() {
  const std::lock_guard lock(m_mutex);
  return m_listRequest != nullptr;
}

int32_t CTndPokerCIPService::GetLaunchLimit() {
  const std::lock_guard lock(m_mutex);
  return m_launchLimit;
}

bool CTndPokerCIPService::Start() {
  if (!m_enabled) return false;
  if (m_started) return true;
  ReadLaunchLimit();
  StartWorker();
  RequestGameList();
  libvint::CGameModulesManager* modules = Modules();
  {
    const std::lock_guard lock(m_mutex);
    if (!m_destroyListener && modules) {
      m_destroyListener = libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy,
                                                          [gate = m_gate.State(), this](libvint::IEvent* event) {
                                                            const CTndCallbackGate::CPass pass(gate);
                                                            if (pass) OnGameModuleDestroyed(event);
                                                          });
      modules->AddEventListener(m_destroyListener);
    }
  }
  m_started = true;
  return true;
}

void CTndPokerCIPService::StartWorker() {
  if (m_worker.joinable()) return;
  {
    const std::lock_guard lock(m_workerMutex);
    m_stopSignalled = false;
    m_listReady = false;
  }
  m_worker = std::thread([this] { GameListThreadProc(); });
}

void CTndPokerCIPService::StopWorker() {
  if (!m_worker.joinable()) return;
  {
    const std::lock_guard lock(m_workerMutex);
    m_stopSignalled = true;
  }
  m_workerWake.notify_all();
  if (m_worker.get_id() == std::this_thread::get_id()) {
    m_worker.detach();
    return;
  }
  m_worker.join();
}

void CTndPokerCIPService::GameListThreadProc() {
  for (;;) {
    {
      std::unique_lock lock(m_workerMutex);
      m_workerWake.wait(lock, [this] { return m_stopSignalled || m_listReady; });
      if (m_stopSignalled) return;
      m_listReady = false;
    }
    TndRunGuarded(kLogScope, "ParseGameList", [this] { ParseGameList(); });
    Post(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED);
  }
}

bool CTndPokerCIPService::RequestGameList() {
  if (!m_enabled) return false;
  auto* config =
      FindTable<ITndCommonDBAppConfigTable>(m_context.store ? m_context.store() : nullptr, kAppConfigTableGuid);
  ITndPokerTokenData* token = Token();
  CTndVariant link;
  if (config == nullptr || token == nullptr || !config->GetValue("pokercapi", link)) return false;
  TTndString<char> url = Text(link);
  if (!TndIsSafeHttpAddress(url)) return false;
  if (url.back() != '/') url += "/";
  url += kListPath;
  auto* pool = m_context.findService
                   ? dynamic_cast<IHttpListenerPoolService*>(m_context.findService(kHttpListenerPoolServiceGuid))
                   : nullptr;
  std::shared_ptr<CTndHttpListener2> client = pool ? pool->GetListener() : nullptr;
  if (!client) return false;
  CTndObject body;
  body.SetString("playerid", token->GetPlayerId());
  body.SetString("tandutoken", token->GetSessionToken());
  client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnHttpOperationCompleted", [&] { OnHttpOperationCompleted(done, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t, int32_t) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) OnHttpOperationFailed(done);
  });
  // Held across the POST so that an answer that comes at once finds its request.
  const std::lock_guard lock(m_mutex);
  m_listRequest = client;
  if (client->Post(url, TndObjectToJson(body), TndContentTypeJsonHeaders)) return true;
  m_listRequest.reset();
  return false;
}

void CTndPokerCIPService::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus) {
  const std::lock_guard lock(m_mutex);
  if (client == nullptr || m_listRequest.get() != client) return;
  if (httpStatus == 200) {
    const CTndVariant reply = ParseReply(client->GetResponseBody());
    m_rawGameList = CTndVariant();
    if (const CTndVariant* games = MemberPointer(reply, "games")) {
      m_rawGameList = *games;
      if (IsArray(*games)) {
        {
          const std::lock_guard wake(m_workerMutex);
          m_listReady = true;
        }
        m_workerWake.notify_all();
      }
    } else if (MemberPointer(reply, "errorcode") != nullptr) {
      m_games.clear();
    }
  }
  m_listRequest.reset();
}

void CTndPokerCIPService::OnHttpOperationFailed(CTndHttpListener2* client) {
  const std::lock_guard lock(m_mutex);
  if (client != nullptr && m_listRequest.get() == client) m_listRequest.reset();
}

void CTndPokerCIPService::SetRawGameList(const CTndVariant& games) {
  const std::lock_guard lock(m_mutex);
  m_rawGameList = games;
}

void CTndPokerCIPService::ParseGameList() {
  libvint::CGameModulesManager* modules = Modules();
  {
    const std::lock_guard lock(m_mutex);
    m_games.clear();
    m_categories.clear();
    std::set<TTndString<char>> categories;
    for (const TndVariantPtr& element : Elements(m_rawGameList)) {
      if (!element || !IsMap(*element) || MemberPointer(*element, "gameid") == nullptr) continue;
      const CTndVariant* platform = MemberPointer(*element, "gameplatform");
      const bool native = platform != nullptr && platform->GetType() == CTndVariant::TYPE_STRING &&
                          platform->GetStringRef() == "native";
      SCIPGameInfo game = ReadGame(*element, native);
      if (native && (modules == nullptr || !modules->IsGameModuleRegistered(game.gameId))) continue;
      for (const TndVariantPtr& tag : Elements(game.tags))
        if (tag && IsCategoryTag(*tag)) categories.insert(Text(Element(*tag, 0)));
      TTndString<char> id = game.gameId;
      m_games.insert_or_assign(std::move(id), std::move(game));
    }
    m_categories.assign(categories.begin(), categories.end());
    m_hasGames = !m_games.empty();
  }
  Send("getcipfreespins");
}

void CTndPokerCIPService::OnFreeSpins(const CTndVariant& payLoad) {
  uint64_t total = 0;
  {
    const std::lock_guard lock(m_mutex);
    for (auto& [id, game] : m_games) game.freeSpins = 0;
    for (const TndVariantPtr& entry : TndRecord::ListMember(payLoad, "freespins")) {
      if (!entry || !IsMap(*entry)) continue;
      const auto found = m_games.find(Text(Member(*entry, "gameid")));
      if (found == m_games.end()) continue;
      const uint32_t count = ReadSpinCount(*entry);
      found->second.freeSpins = static_cast<int32_t>(std::min<uint32_t>(count, std::numeric_limits<int32_t>::max()));
      total += count;
    }
    m_totalFreeSpins = static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max()));
  }
  Post(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED);
}

int32_t CTndPokerCIPService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (!m_enabled) return -1;
  if (id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) {
    const CTndVariant& body = Member(data, "data");
    const CTndVariant& tags = Member(body, "tags");
    if (!IsArray(tags) || tags.Count() < 2 || Text(Element(tags, 0)) != "notify" ||
        Text(Element(tags, 1)) != "cipfreespins")
      return 0;
    OnFreeSpins(Member(body, "payLoad"));
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_USER_LOGGED_OUT) {
    DestroyLaunchedGames();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED) return 0;
  return -1;
}

void CTndPokerCIPService::ShowLimitBox(const char* textId, int64_t value) {
  libvint::IWindow* window = m_context.mainWindow ? m_context.mainWindow() : nullptr;
  libvint::IStage* stage = window ? window->GetMainStage() : nullptr;
  auto* stageObject = stage ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (stageObject == nullptr) return;
  const TTndString<char> text = m_context.localizedText ? m_context.localizedText(textId) : TTndString<char>(textId);
  CTndVariant record;
  record.SetKey("text", TndFormatDataText(text, {value}).c_str());
  record.SetKey("buttons", TndRecord::UInt32Value(1));
  window->PostMessage(stageObject->shared_from_this(), VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, record);
}

bool CTndPokerCIPService::ForgetLaunch(int64_t moduleId) {
  const std::lock_guard lock(m_mutex);
  const bool listed = m_launchedGames.erase(moduleId) > 0;
  m_launchedCount = m_launchedGames.size();
  return listed;
}

bool CTndPokerCIPService::LaunchGame(const TTndString<char>& gameId) {
  libvint::CGameModulesManager* modules = Modules();
  if (!m_enabled || !m_started || modules == nullptr) return false;
  ITndPokerAppOneWindowModeManager* oneWindow =
      m_context.oneWindowModeManager ? m_context.oneWindowModeManager() : nullptr;
  SCIPGameInfo game;
  int64_t moduleId = 0;
  // The decision and the reservation of the module id under the lock, so
  // that two launches cannot both pass a limit; creation runs without it,
  // because a module's start calls back into services.
  {
    std::unique_lock lock(m_mutex);
    const auto found = m_games.find(gameId);
    if (found == m_games.end()) return false;
    game = found->second;
    for (const auto& [id, launchedId] : m_launchedGames) {
      if (launchedId != gameId) continue;
      if (libvint::IWindow* window = modules->GetGameModuleWindow(id)) {
        lock.unlock();
        window->BringToFront(true);
        return true;
      }
    }
    const int64_t liveModules = static_cast<int64_t>(modules->GetGameModulesCount()) + m_launchesUnderWay;
    if (oneWindow != nullptr) {
      if (liveModules > 1) {
        lock.unlock();
        SMessageBoxRequest request;
        request.text = m_context.localizedText ? m_context.localizedText(kCantOpenWithTableText)
                                               : TTndString<char>(kCantOpenWithTableText);
        request.buttonCount = 1;
        oneWindow->ShowMessageBox(std::move(request));
        return false;
      }
    } else {
      const int32_t limit = m_launchLimit;
      if (limit >= 0 && static_cast<int64_t>(m_launchedGames.size()) >= limit) {
        lock.unlock();
        ShowLimitBox(kGamesLimitText, limit);
        return false;
      }
      const int32_t maxWindows = TndGetMaxAppWindows();
      if (liveModules + 1 > maxWindows) {
        lock.unlock();
        ShowLimitBox(kWindowsLimitText, maxWindows);
        return false;
      }
    }
    moduleId = modules->GenerateId();
    m_launchedGames[moduleId] = gameId;
    m_launchedCount = m_launchedGames.size();
    ++m_launchesUnderWay;
  }
  const TTndString<char> moduleName = game.platform == SCIPGameInfo::kPlatformWeb ? m_webGameModuleName : gameId;
  libvint::IWindow* window = oneWindow != nullptr && m_context.mainWindow ? m_context.mainWindow() : nullptr;
  const int32_t created = moduleName.empty() ? -1 : modules->CreateGameModule(&moduleId, moduleName, nullptr, window);
  {
    const std::lock_guard lock(m_mutex);
    --m_launchesUnderWay;
  }
  if (created != 0) {
    ForgetLaunch(moduleId);
    if (created == 3) modules->DestroyGameModule(moduleId, true, true);
    return false;
  }
  CTndVariant parameters;
  parameters.SetKey("gameid", game.gameId.c_str());
  parameters.SetKey("fullname", game.fullName.c_str());
  parameters.SetKey("mode", m_mode);
  parameters.SetKey("keepaspectratio", CTndVariant(game.keepAspectRatio));
  parameters.SetKey("resolutions", game.resolutions);
  parameters.SetKey("launchgameid", TndRecord::Int64Value(moduleId));
  if (!game.orientation.empty()) parameters.SetKey("orientation", game.orientation.c_str());
  // A module that ends inside its own start ("game_destroy" before this
  // returns) has already left the launched games.
  if (modules->InitializeGameModule(moduleId, {}, &parameters) == 0) return true;
  ForgetLaunch(moduleId);
  modules->DestroyGameModule(moduleId, true, true);
  return false;
}

void CTndPokerCIPService::DestroyLaunchedGames() {
  libvint::CGameModulesManager* modules = Modules();
  if (modules != nullptr) {
    for (;;) {
      int64_t moduleId = 0;
      {
        const std::lock_guard lock(m_mutex);
        if (m_launchedGames.empty()) break;
        moduleId = m_launchedGames.begin()->first;
        m_launchedGames.erase(m_launchedGames.begin());
        m_launchedCount = m_launchedGames.size();
      }
      modules->DestroyGameModule(moduleId, true, true);
    }
  }
  const std::lock_guard lock(m_mutex);
  m_launchedGames.clear();
  m_launchedCount = 0;
}

void CTndPokerCIPService::OnGameModuleDestroyed(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  const int64_t moduleId = *static_cast<const int64_t*>(event->GetData());
  if (!ForgetLaunch(moduleId)) return;
  Send("getbalance");
  Send("getcipfreespins");
}

bool CTndPokerCIPService::Stop() {
  if (!m_enabled) return false;
  m_started = false;
  std::shared_ptr<CTndHttpListener2> request;
  std::shared_ptr<libvint::CEventListener> listener;
  {
    const std::lock_guard lock(m_mutex);
    request = std::move(m_listRequest);
    listener = std::move(m_destroyListener);
  }
  // Outside the lock: an answer running now takes it before Abort returns.
  if (request) request->Abort();
  libvint::CGameModulesManager* modules = Modules();
  if (listener && modules) modules->RemoveEventListener(listener);
  DestroyLaunchedGames();
  StopWorker();
  const std::lock_guard lock(m_mutex);
  m_games.clear();
  m_totalFreeSpins = 0;
  m_launchLimit = -1;
  m_hasGames = false;
  return true;
}

void CTndPokerCIPService::Shutdown() {
  Stop();
  m_enabled = false;
}

std::vector<CTndPokerCIPService::SCategoryMember> CTndPokerCIPService::CategoryMembers(
    const TTndString<char>& category) {
  std::vector<SCategoryMember> members;
  for (const auto& [id, game] : m_games) {
    for (const TndVariantPtr& tag : Elements(game.tags)) {
      if (!tag || !IsCategoryTag(*tag) || Text(Element(*tag, 0)) != category) continue;
      const CTndVariant& position = Element(*tag, 1);
      members.push_back({TndRecord::IsConvertible(position) ? position.ToInt32() : 0, &game});
      break;
    }
  }
  std::stable_sort(members.begin(), members.end(),
                   [](const SCategoryMember& a, const SCategoryMember& b) { return a.position < b.position; });
  return members;
}

bool CTndPokerCIPService::GetCategories(std::vector<TTndString<char>>& categories) {
  if (!m_enabled || !m_started) return false;
  const std::lock_guard lock(m_mutex);
  categories = m_categories;
  return !categories.empty();
}

bool CTndPokerCIPService::GetGameIdsInCategory(const TTndString<char>& category,
                                               std::vector<TTndString<char>>& gameIds) {
  if (!m_enabled || !m_started || category.empty()) return false;
  const std::lock_guard lock(m_mutex);
  gameIds.clear();
  for (const SCategoryMember& member : CategoryMembers(category)) gameIds.push_back(member.game->gameId);
  return true;
}

bool CTndPokerCIPService::GetGamesInCategory(const TTndString<char>& category, std::vector<SCIPGameInfo>& games) {
  if (!m_enabled || !m_started || category.empty()) return false;
  const std::lock_guard lock(m_mutex);
  const std::vector<SCategoryMember> members = CategoryMembers(category);
  games.reserve(games.size() + members.size());
  for (const SCategoryMember& member : members) games.push_back(*member.game);
  return true;
}

std::vector<SCIPGameInfo> CTndPokerCIPService::GetGames(const TTndString<char>& category) {
  std::vector<SCIPGameInfo> games;
  GetGamesInCategory(category, games);
  return games;
}

bool CTndPokerCIPService::GetGameFreeSpins(const TTndString<char>& gameId, int32_t& freeSpins) {
  if (m_totalFreeSpins == 0) return false;
  const std::lock_guard lock(m_mutex);
  const auto found = m_games.find(gameId);
  if (found == m_games.end()) return false;
  freeSpins = found->second.freeSpins;
  return true;
}

bool CTndPokerCIPService::IsGameNew(const TTndString<char>& gameId) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_games.find(gameId);
  return found != m_games.end() && found->second.isNew;
}

bool CTndPokerCIPService::GetGame(const TTndString<char>& gameId, SCIPGameInfo& game) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_games.find(gameId);
  if (found == m_games.end()) return false;
  game = found->second;
  return true;
}

}  // namespace tndpokerlib
