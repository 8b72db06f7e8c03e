#include "tndpokerlib/promotions/promotions_helper_service.h"

#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/providers/daily_specials_promotion_provider.h"
#include "tndpokerlib/promotions/providers/promotion_provider_bingo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_bonus_time.h"
#include "tndpokerlib/promotions/providers/promotion_provider_days_of_christmas.h"
#include "tndpokerlib/promotions/providers/promotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_french_cup.h"
#include "tndpokerlib/promotions/providers/promotion_provider_high_hand_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_leaderboards.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions.h"
#include "tndpokerlib/promotions/providers/promotion_provider_prize_drop_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_sports_predictor.h"
#include "tndpokerlib/promotions/providers/promotion_provider_team_collector.h"
#include "tndpokerlib/promotions/providers/promotion_provider_tokens_tiers_promo_games.h"
#include "tndpokerlib/promotions/providers/promotion_provider_trido_boost.h"
#include "tndpokerlib/promotions/providers/promotion_provider_tridora_promo.h"
#include "tndpokerlib/promotions/providers/virtual_promo_promotion_provider_base.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr const char* kSectionKey = "promotionsService";
constexpr const char* kBonusInfoPath = "/poker/token/getnlbonusinfo";

// The first present key's value as bool; absent when neither is there.
std::optional<bool> BoolOfEither(const CTndVariant& data, const char* key, const char* fallbackKey) {
  const CTndVariant* value = MemberPointer(data, key);
  if (value == nullptr) value = MemberPointer(data, fallbackKey);
  if (value == nullptr) return std::nullopt;
  return value->ToBool();
}

// The smallest text greater than every text that begins with `prefix`;
// empty when there is none (a prefix of 0xff bytes only).
std::string PrefixEnd(std::string prefix) {
  while (!prefix.empty()) {
    auto& last = reinterpret_cast<unsigned char&>(prefix.back());
    if (last != 0xff) {
      ++last;
      return prefix;
    }
    prefix.pop_back();
  }
  return prefix;
}

}  // namespace

CPromotionsHelperService::CPromotionsHelperService(const STndClientServicesContext& context) : m_context(context) {
  RegisterFactories();
}

CPromotionsHelperService::~CPromotionsHelperService() { Shutdown(); }

void CPromotionsHelperService::RegisterFactories() {
  const std::pair<const char*, TFactory> kinds[] = {
      {"missions", [this] { return CreateMissionsProvider(); }},
      {"leaderboard", [this] { return CreateLeaderboardsProvider(); }},
      {"tridorapromo", [this] { return CreateTridoraPromoProvider(); }},
      {"besthands", [this] { return CreateBestHandsProvider(); }},
      {"prizedrop", [this] { return CreatePrizeDropProvider(); }},
      {"promogames", [this] { return CreatePromoGamesProvider(); }},
      {"daysOfChristmas", [this] { return CreateDaysOfChristmasProvider(); }},
      {"daysOfChristmasFr", [this] { return CreateDaysOfChristmasProvider(); }},
      {"daysofpromo", [this] { return CreateDaysOfPromoProvider(); }},
      {"teamcollector", [this] { return CreateTeamCollectorProvider(); }},
      {"tridoboost", [this] { return CreateTridoBoostProvider(); }},
      {"frenchcup", [this] { return CreateFrenchCupProvider(); }},
      {"dailyspecials", [this] { return CreateDailySpecialsProvider(); }},
      {"bingopromo", [this] { return CreateBingoProvider(); }},
      {"sportspredictor", [this] { return CreateSportsPredictorProvider(); }},
      {"bonustime", [this] { return CreateBonusTimeProvider(); }},
  };
  for (const auto& [kind, factory] : kinds) m_factories.emplace(kind, factory);
}

IPromotionProvider* CPromotionsHelperService::CreateNullProvider() { return nullptr; }
IPromotionProvider* CPromotionsHelperService::CreateMissionsProvider() {
  return new CPromotionProviderMissions(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateLeaderboardsProvider() {
  return new CPromotionProviderLeaderboards(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateTridoraPromoProvider() {
  return new CPromotionProviderTridoraPromo(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateBestHandsProvider() {
  return new CPromotionProviderHighHandPromo(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreatePrizeDropProvider() {
  return new CPromotionProviderPrizeDropPromo(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreatePromoGamesProvider() {
  return new CPromotionProviderTokensTiersPromoGames(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateDaysOfChristmasProvider() {
  return new CPromotionProviderDaysOfChristmas(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateDaysOfPromoProvider() {
  return new CPromotionProviderDaysOfPromo(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateTeamCollectorProvider() {
  return new CPromotionProviderTeamCollector(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateTridoBoostProvider() {
  return new CPromotionProviderTridoBoost(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateFrenchCupProvider() {
  return new CPromotionProviderFrenchCup(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateDailySpecialsProvider() {
  return new CDailySpecialsPromotionProvider(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateVirtualPromoProvider() {
  return new CVirtualPromoPromotionProviderBase(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateBingoProvider() { return new CPromotionProviderBingo(m_context); }
IPromotionProvider* CPromotionsHelperService::CreateSportsPredictorProvider() {
  return new CPromotionProviderSportsPredictor(m_context);
}
IPromotionProvider* CPromotionsHelperService::CreateBonusTimeProvider() {
  return new CPromotionProviderBonusTime(m_context);
}

IPromotionProvider* CPromotionsHelperService::CreateProvider(const TTndString<char>& id, const CTndVariant& entry) {
  if (id.empty()) return nullptr;
  IPromotionProvider* provider = nullptr;
  auto factory = m_factories.find(id.c_str());
  if (factory != m_factories.end()) {
    provider = factory->second();
  } else if (IsMap(entry) && MemberPointer(entry, "virtual") != nullptr && Member(entry, "virtual").ToBool()) {
    provider = CreateVirtualPromoProvider();
  } else {
    provider = CreateNullProvider();
  }
  if (provider == nullptr) return nullptr;
  if (provider->Init(entry)) return provider;
  delete provider;
  return nullptr;
}

bool CPromotionsHelperService::Init(const CTndVariant& configuration) {
  if (m_initialised.load() || !IsMap(configuration)) return false;
  const CTndVariant& section = Member(configuration, kSectionKey);
  const CTndVariant* entries = MemberPointer(section, "promotionProviders");
  if (!IsMap(section) || entries == nullptr) return false;
  for (const TndVariantPtr& entry : Elements(*entries)) {
    if (entry == nullptr || !IsMap(*entry)) continue;
    const TTndString<char> id = TextMember(*entry, "id");
    if (IPromotionProvider* provider = CreateProvider(id, *entry)) AddProvider(id, provider);
  }
  ReadClientConfiguration();
  for (const TndVariantPtr& element : ListMember(section, "listenNotifyMessageToRequestOptIns")) {
    uint32_t messageId = 0;
    if (element != nullptr && TndReadMessageId(CTndVariant(element->ToInt32()), messageId)) {
      m_notifyMessageIds.push_back(messageId);
      continue;
    }
    libvint::TndEngineLog("[CPromotionsHelperService::Init] a listened message id is skipped");
  }
  {
    const std::lock_guard lock(m_providersLock);
    if (m_providers.empty()) return false;
  }
  // Subscribed without the providers' lock, as Shutdown lets the routes go: a
  // dispatch runs the route under the subscription's lock, and the route takes
  // the providers' lock.
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  // Every server message goes to the providers first, as every numbered one does.
  if (m_serverRoutes) {
    m_serverRoutes->On(
        nullptr, nullptr,
        [this](const STndRoutedServerMessage& message) {
          OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message.posted);
        },
        kTndHandMessage | kTndTableChatMessage);
  }
  m_initialised = true;
  return true;
}

void CPromotionsHelperService::AddProvider(const TTndString<char>& id, IPromotionProvider* provider) {
  std::unique_ptr<IPromotionProvider> replaced;
  const std::lock_guard lock(m_providersLock);
  std::unique_ptr<IPromotionProvider>& slot = m_providers[id.c_str()];
  replaced = std::move(slot);
  slot.reset(provider);
  if (replaced) replaced->Shutdown();
}

void CPromotionsHelperService::ReadClientConfiguration() {
  auto* table = FindTable<ITndCommonDBAppConfigTable>(Store(), kAppConfigTableGuid);
  if (table == nullptr) return;
  CTndVariant value;
  if (table->GetValue("promotionsNonMonetaryJurisdictions", value) && IsArray(value))
    m_nonMonetaryJurisdictions = Texts(value);
  CTndVariant base;
  if (!table->GetValue("pokercapi", base)) return;
  const TTndString<char>& url = Text(base);
  // The request carries the session token: https, or http to this machine only.
  if (!url.empty() && !TndIsAllowedHttpUrl(url)) {
    libvint::TndEngineLog(TTndString<char>::Format("[CPromotionsHelperService::Init] bonus information URL %s refused",
                                                   TndHttpUrlForLog(url).c_str()));
    return;
  }
  m_bonusInfoBaseUrl = url;
}

bool CPromotionsHelperService::Start() {
  if (!m_initialised.load() || m_started.load()) return false;
  const std::lock_guard lock(m_providersLock);
  ITndPokerTokenData* session = TokenData();
  const TTndString<char> jurisdiction = session != nullptr ? session->GetJurisdiction() : TTndString<char>();
  {
    const std::lock_guard player(m_playerMutex);
    m_playerJurisdiction = jurisdiction;
  }
  if (m_nonMonetaryJurisdictions) {
    for (const TTndString<char>& listed : *m_nonMonetaryJurisdictions)
      if (listed == jurisdiction) m_monetary = false;
  }
  bool anyStarted = false;
  for (auto& [id, provider] : m_providers) anyStarted = provider->Start() || anyStarted;
  if (session != nullptr) {
    const CTndObject tokenData = session->GetTokenData();
    const CTndVariant* optOut = MemberPointer(tokenData, "bonusoptout");
    if (optOut != nullptr && optOut->GetType() == CTndVariant::TYPE_BOOL) {
      m_optInsKnown = true;
      CTndVariant copy(tokenData.GetEntries());
      UpdateBonusOptOut(copy, false);
      if (m_bonusState.load() != kPromotionOptedOutOfBonuses) SendGetOptIns();
    }
  }
  m_started = anyStarted;
  return anyStarted;
}

bool CPromotionsHelperService::Stop() {
  if (!m_initialised.load() || !m_started.load()) return false;
  {
    const std::lock_guard lock(m_providersLock);
    for (auto& [id, provider] : m_providers) provider->Stop();
    m_monetary = true;
    m_bonusState = 0;
    m_optInsKnown = false;
    const std::lock_guard intervention(m_interventionMutex);
    m_interventionPending = false;
    m_pendingInterventionView.clear();
  }
  {
    const std::unique_lock optIns(m_optInLock);
    m_optInStates.clear();
  }
  m_started = false;
  return true;
}

void CPromotionsHelperService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  m_notifyMessageIds.clear();
  std::map<std::string, std::unique_ptr<IPromotionProvider>> providers;
  {
    const std::lock_guard lock(m_providersLock);
    for (auto& [id, provider] : m_providers) provider->Shutdown();
    providers.swap(m_providers);
  }
  {
    const std::lock_guard request(m_bonusRequestMutex);
    m_bonusInfoRequest.reset();
  }
  m_initialised = false;
}

int32_t CPromotionsHelperService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  {
    const std::lock_guard lock(m_providersLock);
    for (auto& [providerId, provider] : m_providers)
      if (provider->OnMessage(sender, id, data) == 0) return 0;
  }
  if (sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) {
    HandlePromotionsMessage(data);
    return -1;
  }
  if (!m_started.load()) return -1;
  if (id == VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED) {
    OpenPendingIntervention();
    return -1;
  }
  if (!m_optInsKnown.load()) return -1;
  for (uint32_t listened : m_notifyMessageIds) {
    if (listened != id) continue;
    RequestBonusInfo();
    break;
  }
  return -1;
}

bool CPromotionsHelperService::HandlePromotionsMessage(const CTndVariant& payload) {
  const CTndVariant& body = Member(payload, "data");
  const CTndVariant* tags = MemberPointer(body, "tags");
  const CTndVariant& payLoad = Member(body, "payLoad");
  if (tags == nullptr || !IsArray(*tags) || !IsMap(payLoad)) return false;
  const TTndString<char> tag0 = Text(Element(*tags, 0));
  const TTndString<char> tag1 = Text(Element(*tags, 1));
  if (!tag1.empty() && tag1 != "ok") {
    if (tag0 != "notify" || (tag1 != "nlintervention" && tag1 != "intervention")) return false;
    UpdateBonusOptOut(payLoad, true);
    const CTndVariant* view = MemberPointer(payLoad, "view");
    if (view != nullptr && view->GetType() == CTndVariant::TYPE_STRING) {
      {
        const std::lock_guard lock(m_interventionMutex);
        m_pendingInterventionView = view->GetStringRef();
        m_interventionPending = true;
      }
      OpenPendingIntervention();
    }
    return true;
  }
  if (tag0 == "getoptins") return ApplyOptInsReply(payLoad);
  if (tag0 == "selectoptin") return ApplySelectOptInReply(payLoad);
  return false;
}

bool CPromotionsHelperService::ApplyOptInsReply(const CTndVariant& payLoad) {
  UpdateBonusOptOut(payLoad, false);
  TOptInStates states;
  for (const auto& [key, state] : {std::pair{"optedIn", 0}, {"optableIn", 1}, {"reOptableIn", 1}}) {
    for (const TndVariantPtr& category : ListMember(payLoad, key))
      states[category != nullptr ? category->GetStringRef().c_str() : ""] = state;
  }
  {
    const std::unique_lock lock(m_optInLock);
    m_optInStates.swap(states);
  }
  PostPromotionsUpdated();
  return true;
}

bool CPromotionsHelperService::ApplySelectOptInReply(const CTndVariant& payLoad) {
  const CTndVariant* category = MemberPointer(payLoad, "optInCategory");
  const CTndVariant* choice = MemberPointer(payLoad, "optInChoice");
  if (category == nullptr || choice == nullptr) return false;
  const int32_t state = choice->ToBool() ? kPromotionOptInNone : kPromotionOptInPossible;
  bool changed = false;
  {
    const std::unique_lock lock(m_optInLock);
    auto [slot, added] = m_optInStates.emplace(Text(*category).c_str(), state);
    changed = added || slot->second != state;
    slot->second = state;
  }
  if (changed) PostPromotionsUpdated();
  return true;
}

bool CPromotionsHelperService::UpdateBonusOptOut(const CTndVariant& data, bool notify) {
  const std::optional<bool> optOut = BoolOfEither(data, "bonusoptout", "customerBonusOptOut");
  int32_t state = 0;
  if (optOut.value_or(false)) {
    state = kPromotionOptedOutOfBonuses;
  } else {
    const std::optional<bool> block = BoolOfEither(data, "newbonusblock", "newBonusBlock");
    if (!block && !optOut) return false;
    state = block.value_or(false) ? kPromotionNewBonusesBlocked : 0;
  }
  if (m_bonusState.exchange(state) == state) return false;
  if (notify) PostPromotionsUpdated();
  return true;
}

void CPromotionsHelperService::RequestBonusInfo() {
  IHttpListenerPoolService* pool = HttpPool();
  std::shared_ptr<CTndHttpListener2> listener =
      pool != nullptr && !m_bonusInfoBaseUrl.empty() ? pool->GetListener() : nullptr;
  ITndPokerTokenData* session = TokenData();
  if (listener == nullptr || session == nullptr) {
    SendGetOptIns();
    return;
  }
  CTndObject body;
  body.SetString("playerid", session->GetXmppUserName());
  body.SetString("tandutoken", session->GetXmppPassword());
  SHttpListenerSettings settings;
  settings.maxResponseBytes = kMaxBonusInfoReplyBytes;
  listener->SetSettings(settings);
  listener->SetCompletedCallback(
      [this](CTndHttpListener2* client, int32_t status) { OnHttpOperationCompleted(client, status); });
  listener->SetFailedCallback(
      [this](CTndHttpListener2* client, int32_t code, int32_t status) { OnHttpOperationFailed(client, code, status); });
  {
    // A request still out is replaced: its late reply finds another listener and is dropped.
    const std::lock_guard lock(m_bonusRequestMutex);
    m_bonusInfoRequest = listener;
  }
  if (listener->Post(m_bonusInfoBaseUrl + kBonusInfoPath, TndObjectToJson(body))) return;
  TakeBonusRequest(listener.get());
  SendGetOptIns();
}

std::shared_ptr<CTndHttpListener2> CPromotionsHelperService::TakeBonusRequest(CTndHttpListener2* listener) {
  const std::lock_guard lock(m_bonusRequestMutex);
  if (listener == nullptr || m_bonusInfoRequest.get() != listener) return nullptr;
  return std::exchange(m_bonusInfoRequest, nullptr);
}

void CPromotionsHelperService::OnHttpOperationCompleted(CTndHttpListener2* listener, int httpStatus) {
  const std::shared_ptr<CTndHttpListener2> request = TakeBonusRequest(listener);
  if (request == nullptr) return;
  if (httpStatus == 200) {
    const TTndString<char> text = request->GetResponseBody();
    CTndVariant reply;
    try {
      tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
      parser.ParseVariant(reply);
    } catch (const tnddefparser::CTndDefParserException&) {
      reply = CTndVariant();
    }
    if (IsMap(reply) && Text(Member(reply, "status")) == "ok") UpdateBonusOptOut(reply, true);
  }
  SendGetOptIns();
}

void CPromotionsHelperService::OnHttpOperationFailed(CTndHttpListener2* listener, int, int) {
  if (TakeBonusRequest(listener) == nullptr) return;
  SendGetOptIns();
}

void CPromotionsHelperService::OpenPendingIntervention() {
  TTndString<char> view;
  {
    const std::lock_guard lock(m_interventionMutex);
    if (!m_interventionPending || m_pendingInterventionView.empty()) return;
    view = m_pendingInterventionView;
  }
  ITndDeeplinkService* deeplinks = DeeplinkService();
  if (deeplinks == nullptr) return;
  deeplinks->RequestDeeplink(view, CTndVariant());
  const std::lock_guard lock(m_interventionMutex);
  // A newer intervention that came meanwhile stays pending.
  if (m_pendingInterventionView != view) return;
  m_interventionPending = false;
  m_pendingInterventionView.clear();
}

bool CPromotionsHelperService::IsMonetary(const TTndString<char>& jurisdiction) {
  {
    const std::lock_guard lock(m_playerMutex);
    if (jurisdiction.empty() || jurisdiction == m_playerJurisdiction) return m_monetary.load();
  }
  if (!m_nonMonetaryJurisdictions) return true;
  for (const TTndString<char>& listed : *m_nonMonetaryJurisdictions)
    if (listed == jurisdiction) return false;
  return true;
}

CPromotionsHelperService::TOptInStates::const_iterator CPromotionsHelperService::FindCategoryLocked(
    const std::string& promotionId) const {
  const std::string end = PrefixEnd(promotionId);
  auto last = end.empty() ? m_optInStates.end() : m_optInStates.lower_bound(end);
  if (last == m_optInStates.begin()) return m_optInStates.end();
  --last;
  return last->first.compare(0, promotionId.size(), promotionId) == 0 ? last : m_optInStates.end();
}

int32_t CPromotionsHelperService::GetOptInState(const TTndString<char>& category) {
  if (!m_optInsKnown.load()) return 0;
  const int32_t bonusState = m_bonusState.load();
  if (category.empty() || bonusState == kPromotionOptedOutOfBonuses) return bonusState;
  std::optional<int32_t> state;
  {
    const std::shared_lock lock(m_optInLock);
    TOptInStates::const_iterator found = m_optInStates.find(category.c_str());
    if (found == m_optInStates.end()) found = FindCategoryLocked(category.c_str());
    if (found != m_optInStates.end()) state = found->second;
  }
  if (!state) return bonusState == kPromotionNewBonusesBlocked ? kPromotionNewBonusesBlocked : 0;
  if (*state == kPromotionOptInPossible && bonusState == kPromotionNewBonusesBlocked)
    return kPromotionNewBonusesBlocked;
  return *state;
}

bool CPromotionsHelperService::SelectOptIn(const TTndString<char>& category, bool optIn) {
  if (!m_optInsKnown.load()) return false;
  {
    const std::shared_lock lock(m_optInLock);
    auto found = m_optInStates.find(category.c_str());
    if (found == m_optInStates.end()) return false;
    const bool changes =
        (found->second == kPromotionOptInNone && !optIn) || (found->second == kPromotionOptInPossible && optIn);
    if (!changes) return false;
  }
  return m_context.sendSelectOptIn && m_context.sendSelectOptIn(category, optIn);
}

bool CPromotionsHelperService::AreOptInsKnown() { return m_optInsKnown.load(); }

bool CPromotionsHelperService::FindOptInCategory(const TTndString<char>& promotionId, TTndString<char>& outCategory) {
  if (!m_optInsKnown.load() || promotionId.empty()) return false;
  const std::shared_lock lock(m_optInLock);
  auto found = FindCategoryLocked(promotionId.c_str());
  if (found == m_optInStates.end()) return false;
  outCategory = found->first.c_str();
  return true;
}

bool CPromotionsHelperService::IsStarted() { return m_started.load(); }

bool CPromotionsHelperService::QueryItemInterface(const char* interfaceId, bool availableOnly, void** out) {
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers) {
    std::vector<IPromotionProviderItem*> items;
    if (availableOnly) {
      provider->GetItems(nullptr, false, items);
    } else {
      provider->GetAllItems(items);
    }
    for (IPromotionProviderItem* item : items)
      if (item != nullptr && item->QueryInterface(interfaceId, out)) return true;
  }
  return false;
}

bool CPromotionsHelperService::HasAvailableItems(const SPromotionTableFilter* filter) {
  if (!m_initialised.load() || !m_started.load()) return false;
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers)
    if (provider->HasItems(filter)) return true;
  return false;
}

std::vector<IPromotionProvider*> CPromotionsHelperService::GetProvidersWithItems(const SPromotionTableFilter* filter) {
  std::vector<IPromotionProvider*> found;
  if (!m_initialised.load() || !m_started.load()) return found;
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers)
    if (provider->HasItems(filter)) found.push_back(provider.get());
  return found;
}

std::vector<IPromotionProviderItem*> CPromotionsHelperService::CollectItems(const SPromotionTableFilter* filter,
                                                                            bool optInAllowedOnly) {
  std::vector<IPromotionProviderItem*> items;
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers) provider->GetItems(filter, optInAllowedOnly, items);
  return items;
}

IPromotionProvider* CPromotionsHelperService::GetProvider(const TTndString<char>& providerId, bool availableOnly) {
  const std::lock_guard lock(m_providersLock);
  auto found = m_providers.find(providerId.c_str());
  if (found == m_providers.end()) return nullptr;
  if (availableOnly && !found->second->HasItems(nullptr)) return nullptr;
  return found->second.get();
}

IPromotionProviderItem* CPromotionsHelperService::FindItem(const TTndString<char>& itemId, bool availableOnly) {
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers) {
    IPromotionProviderItem* item = provider->FindItem(itemId);
    if (item == nullptr) continue;
    if (!availableOnly || item->IsAvailable(nullptr)) return item;
  }
  return nullptr;
}

bool CPromotionsHelperService::HasActivatedItems() {
  const std::lock_guard lock(m_providersLock);
  for (auto& [id, provider] : m_providers)
    if (provider->HasActivatedItems()) return true;
  return false;
}

void CPromotionsHelperService::PostPromotionsUpdated() {
  if (m_context.poster != nullptr)
    m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
}

bool CPromotionsHelperService::SendGetOptIns() { return m_context.sendGetOptIns && m_context.sendGetOptIns(); }

ITndPokerAppDB* CPromotionsHelperService::Store() const { return m_context.store ? m_context.store() : nullptr; }

ITndPokerTokenData* CPromotionsHelperService::TokenData() const {
  return FindTable<ITndPokerTokenData>(Store(), kPokerTokenDataTableGuid);
}

IHttpListenerPoolService* CPromotionsHelperService::HttpPool() {
  if (IHttpListenerPoolService* pool = m_httpPool.load()) return pool;
  ITndPokerLibService* service = m_context.findService ? m_context.findService(kHttpListenerPoolServiceGuid) : nullptr;
  auto* pool = dynamic_cast<IHttpListenerPoolService*>(service);
  m_httpPool = pool;
  return pool;
}

ITndDeeplinkService* CPromotionsHelperService::DeeplinkService() {
  if (ITndDeeplinkService* service = m_deeplinkService.load()) return service;
  ITndPokerLibService* found = m_context.findService ? m_context.findService(kTndDeeplinkServiceGuid) : nullptr;
  auto* service = dynamic_cast<ITndDeeplinkService*>(found);
  m_deeplinkService = service;
  return service;
}

}  // namespace tndpokerlib
