#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_poker_bo_defined_banners.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/parameter_set.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/parse_date.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_static_single_banner.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {

using namespace TndRecord;

// What the HTTP callbacks share with the provider; they hold it weakly, so a
// callback that comes after the provider is gone finds nothing.
struct CTndPokerPromoBannersProviderPokerBODefinedBanners::SShared {
  std::recursive_mutex mutex;
  // Raised by every request and by Stop; a callback of another one is stale.
  uint64_t generation = 0;
  std::shared_ptr<CTndHttpListener2> listener;
  TTndString<char> responseBody;
  ITndNetMessagePoster* poster = nullptr;
};

namespace {

constexpr const char* kDefaultUrlKey = "bannerserver";
constexpr size_t kMinUrlLength = 10;
constexpr const char* kDefaultLocale = "en_US";
constexpr const char* kTridoraCategory = "tridora";

// A reply date: a text is that UTC day at the given time, a number is seconds.
uint64_t DateOf(const CTndVariant& value, int hour, int minute, int second) {
  const CTndVariant& v = Resolved(value);
  if (v.GetType() == CTndVariant::TYPE_STRING) return TndParseDate(Text(v), hour, minute, second);
  return IsNumberOrBool(v) ? v.ToUInt64() : 0;
}

bool IsPresent(const CTndVariant* value) {
  return value != nullptr && Resolved(*value).GetType() != CTndVariant::TYPE_EMPTY;
}

// A text element, or the empty text for other kinds.
bool ListHolds(const CTndVariant& list, const TTndString<char>& text) {
  for (const TndVariantPtr& element : Elements(list))
    if ((element == nullptr ? TTndString<char>() : Text(Resolved(*element))) == text) return true;
  return false;
}

bool PassesJurisdiction(const CTndVariant& data, const TTndString<char>& jurisdiction) {
  const CTndVariant& banner = Resolved(data);
  if (!IsMap(banner)) return true;
  const CTndVariant* excluded = MemberPointer(banner, "excluded");
  if (excluded != nullptr && IsArray(Resolved(*excluded)) && ListHolds(Resolved(*excluded), jurisdiction)) return false;
  const CTndVariant* included = MemberPointer(banner, "included");
  return included == nullptr || !IsArray(Resolved(*included)) || ListHolds(Resolved(*included), jurisdiction);
}

void PostToMainWindow(ITndNetMessagePoster* poster, uint32_t id) {
  if (poster != nullptr) poster->PostToMainWindow(id, CTndVariant());
}

}  // namespace

SBackOfficeBanner TndReadBackOfficeBanner(const CTndVariant& element) {
  SBackOfficeBanner banner;
  const CTndVariant& object = Resolved(element);
  banner.data = element;
  if (!IsMap(object)) return banner;
  if (const CTndVariant* value = MemberPointer(object, "position")) banner.position = TndBannerPriorityOf(*value);
  if (const CTndVariant* value = MemberPointer(object, "start_hour"))
    banner.startHour = static_cast<int8_t>(TndBannerPriorityOf(*value) & 0xff);
  if (const CTndVariant* value = MemberPointer(object, "end_hour"); IsPresent(value))
    banner.endHour = static_cast<int8_t>(TndBannerPriorityOf(*value) & 0xff);
  if (const CTndVariant* value = MemberPointer(object, "week_days"))
    banner.weekDays = static_cast<uint8_t>(TndBannerPriorityOf(*value) & 0xff);
  if (const CTndVariant* value = MemberPointer(object, "start_date")) banner.startTime = DateOf(*value, 0, 0, 0);
  if (const CTndVariant* value = MemberPointer(object, "end_date"); IsPresent(value))
    banner.endTime = DateOf(*value, 23, 59, 59);
  banner.bannerName = TextMember(object, "banner_name");
  banner.gameType = TextMember(object, "game_type");
  return banner;
}

CTndPokerPromoBannersProviderPokerBODefinedBanners::CTndPokerPromoBannersProviderPokerBODefinedBanners(
    const STndClientServicesContext& context)
    : m_context(context),
      m_shared(std::make_shared<SShared>()),
      m_lock(m_shared, &m_shared->mutex),
      m_hourlyCall(m_lock),
      m_retryCall(m_lock) {
  m_shared->poster = context.poster;
}

CTndPokerPromoBannersProviderPokerBODefinedBanners::~CTndPokerPromoBannersProviderPokerBODefinedBanners() {
  Shutdown();
}

int64_t CTndPokerPromoBannersProviderPokerBODefinedBanners::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : static_cast<int64_t>(std::time(nullptr));
}

ITndPokerAppDB* CTndPokerPromoBannersProviderPokerBODefinedBanners::Store() const {
  return m_context.store ? m_context.store() : nullptr;
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::Init(const CTndVariant& entry) {
  const std::lock_guard lock(*m_lock);
  if (m_initialised || !IsMap(entry) || MemberPointer(entry, "id") == nullptr) return false;
  m_id = TextMember(entry, "id");
  if (const CTndVariant* enabled = MemberPointer(entry, "enabled")) m_enabled = Resolved(*enabled).ToBool();
  if (!m_enabled) return false;
  const TTndString<char> urlKey =
      MemberPointer(entry, "configKeyUrl") != nullptr ? TextMember(entry, "configKeyUrl") : kDefaultUrlKey;
  if (urlKey.empty()) return false;
  ITndCommonDBAppConfigTable* config = nullptr;
  if (ITndPokerAppDB* store = Store()) {
    config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
    CTndVariant url;
    if (config == nullptr || !config->GetValue(urlKey, url)) return false;
    m_url = Text(Resolved(url));
    if (m_url.size() < kMinUrlLength) return false;
    // http or https only, and plain http only to this machine, as the HTTP client fetches.
    if (!TndIsAllowedHttpUrl(m_url)) {
      libvint::TndEngineLog(TTndString<char>::Format("[BO Promo Banners Provider] banner server URL %s refused",
                                                     TndHttpUrlForLog(m_url).c_str()));
      return false;
    }
  }
  ITndPokerLibService* pool = m_context.findService ? m_context.findService(kHttpListenerPoolServiceGuid) : nullptr;
  if (dynamic_cast<IHttpListenerPoolService*>(pool) == nullptr) return false;
  if (const CTndVariant* extra = MemberPointer(entry, "bannersHttpRequestExtraParams"))
    m_extraParams = CTndVariant().DeepCopyFrom(Resolved(*extra));
  if (const CTndVariant* priority = MemberPointer(entry, "priority")) m_priority = Resolved(*priority).ToInt32();
  m_tridoraBannerProviderId = TextMember(entry, "tridoraPromoBannerProviderId");
  for (const TndVariantPtr& category : ListMember(entry, "excludeCategoriesFromAll"))
    m_excludeCategoriesFromAll.push_back(category == nullptr ? TTndString<char>() : Text(Resolved(*category)));
  CTndVariant inTridora;
  if (config != nullptr && config->GetValue("enableBOBannersInTridoraCategory", inTridora))
    m_bannersInTridoraCategory = Resolved(inTridora).ToBool();
  else if (const CTndVariant* own = MemberPointer(entry, "enableBannersInTridoraCategory"))
    m_bannersInTridoraCategory = Resolved(*own).ToBool();
  ResolveTridoraBannerProvider();
  m_initialised = true;
  return true;
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::ResolveTridoraBannerProvider() {
  const std::lock_guard lock(*m_lock);
  if (m_tridoraBannerProvider != nullptr || m_tridoraBannerProviderId.empty() || !m_context.findService) return;
  auto* service = dynamic_cast<ITndPokerPromoBannersService*>(m_context.findService(kPokerPromoBannersServiceGuid));
  if (service != nullptr) m_tridoraBannerProvider = service->GetProvider(m_tridoraBannerProviderId);
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::ReadsBonusStateOk() {
  return m_hub == nullptr || m_hub->GetOptInState(TTndString<char>()) == 0;
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::Start() {
  const std::lock_guard lock(*m_lock);
  if (!m_initialised || !m_enabled || m_started) return false;
  if (m_tokenData == nullptr) {
    ITndPokerAppDB* store = Store();
    m_tokenData = store != nullptr ? FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid) : nullptr;
  }
  if (m_tokenData == nullptr) return false;
  m_jurisdiction = m_tokenData->GetJurisdiction();
  ResolveTridoraBannerProvider();
  if (m_hub == nullptr && m_context.findService)
    m_hub = dynamic_cast<IPromotionsHelperService*>(m_context.findService(kPromotionsHelperServiceGuid));
  m_bonusStateOk = ReadsBonusStateOk();
  // Started before the request goes out, so that its answer finds the provider running.
  m_started = true;
  m_started = SendRequest();
  return m_started;
}

const char* CTndPokerPromoBannersProviderPokerBODefinedBanners::GetPlatformName(int32_t platform) {
  static const char* const kNames[] = {"windows", "linux", "osx", "android", "ios", "web"};
  if (platform < 0 || platform >= static_cast<int32_t>(std::size(kNames))) return kNames[0];
  return kNames[platform];
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::SendRequest() {
  const std::lock_guard lock(*m_lock);
  if (!m_bonusStateOk) return true;
  TTndString<char> locale = kDefaultLocale;
  bool newPlayer = false;
  if (m_tokenData != nullptr) {
    locale = m_tokenData->GetString("locale");
    newPlayer = m_tokenData->GetBool("newplayer");
    if (locale.empty()) locale = kDefaultLocale;
  }
  CTndParameterSet query;
  query.Add("newplayer", newPlayer ? 1 : 0);
  query.Add("locale", locale);
  query.Add("platform", GetPlatformName());
  const CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
  query.Add("brand", app != nullptr ? app->GetBrandCode() : TTndString<char>());
  // A name already present keeps its first value, so extras never replace the four above.
  const CTndVariant& extras = Resolved(m_extraParams);
  if (IsMap(extras))
    for (const auto& [name, value] : extras.GetMap())
      query.Add(name, value == nullptr ? TTndString<char>() : Resolved(*value).ToString());
  auto* pool = dynamic_cast<IHttpListenerPoolService*>(
      m_context.findService ? m_context.findService(kHttpListenerPoolServiceGuid) : nullptr);
  std::shared_ptr<CTndHttpListener2> listener = pool != nullptr ? pool->GetListener() : nullptr;
  if (listener == nullptr) return false;
  SHttpListenerSettings settings = listener->GetSettings();
  settings.maxResponseBytes = kMaxReplyBytes;
  listener->SetSettings(settings);
  const uint64_t generation = ++m_shared->generation;
  const std::weak_ptr<SShared> shared = m_shared;
  listener->SetCompletedCallback([shared, generation](CTndHttpListener2* client, int32_t status) {
    OnHttpOperationCompleted(shared, generation, client, status);
  });
  listener->SetFailedCallback([shared, generation](CTndHttpListener2*, int32_t code, int32_t status) {
    OnHttpOperationFailed(shared, generation, code, status);
  });
  // A request still out is replaced; its callbacks find another generation.
  std::shared_ptr<CTndHttpListener2> previous = std::exchange(m_shared->listener, listener);
  if (previous != nullptr) previous->Cancel();
  if (listener->Get(m_url, &query)) return true;
  m_shared->listener.reset();
  return false;
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationCompleted(const std::weak_ptr<SShared>& weak,
                                                                                  uint64_t generation,
                                                                                  CTndHttpListener2* listener,
                                                                                  int httpStatus) {
  const std::shared_ptr<SShared> shared = weak.lock();
  if (shared == nullptr) return;
  std::shared_ptr<CTndHttpListener2> released;
  const std::lock_guard lock(shared->mutex);
  if (shared->generation != generation) return;
  const TTndString<char> body = listener != nullptr ? listener->GetResponseBody() : TTndString<char>();
  if (httpStatus == 200 && !body.empty()) {
    shared->responseBody = body;
    PostToMainWindow(shared->poster, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE);
  } else {
    // The status alone: the URL's query names the player's locale and brand.
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTndPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationCompleted] %s %d: last banners kept",
        httpStatus == 304 ? "not modified" : (httpStatus == 200 ? "empty reply" : "server answered"), httpStatus));
    PostToMainWindow(shared->poster, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED);
  }
  released = std::move(shared->listener);
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::OnHttpOperationFailed(const std::weak_ptr<SShared>& weak,
                                                                               uint64_t generation, int transferCode,
                                                                               int httpStatus) {
  const std::shared_ptr<SShared> shared = weak.lock();
  if (shared == nullptr) return;
  std::shared_ptr<CTndHttpListener2> released;
  const std::lock_guard lock(shared->mutex);
  if (shared->generation != generation) return;
  // The two codes only: the query carries the player's locale and brand.
  libvint::TndEngineLog(
      TTndString<char>::Format("[BO Promo Banners Provider] Server Request Failed: %d/%d", transferCode, httpStatus));
  if (transferCode != CTndHttpListener2::kTransferAborted)
    PostToMainWindow(shared->poster, VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED);
  released = std::move(shared->listener);
}

int32_t CTndPokerPromoBannersProviderPokerBODefinedBanners::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                      const CTndVariant&) {
  if (sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_DONE) {
    {
      const std::lock_guard lock(*m_lock);
      if (!m_initialised) return -1;
    }
    // Parsed outside the mutex, which the timers and the HTTP callbacks wait on.
    ParseReply();
    if (UpdateActiveBanners()) NotifyBannersChanged();
    ScheduleHourlyCheck();
    return 0;
  }
  const std::lock_guard lock(*m_lock);
  if (!m_initialised) return -1;
  switch (id) {
    case VRM_TNDPOKERLIB_PROMO_BANNERS_REQUEST_FAILED: {
      // A failure that arrives after Stop arms nothing: no request after logout.
      libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
      if (juggler != nullptr && m_started) m_retryCall.Arm(juggler, kRetryDelayMs, [this] { OnRetryTimer(); });
      // The last reply's banners stay: a refetch after the bonus state's
      // return shows them again rather than nothing until the next hour.
      if (m_started && UpdateActiveBanners()) NotifyBannersChanged();
      return 0;
    }
    case VRM_TNDPOKERLIB_PROMOTIONS_UPDATED: {
      if (m_hub == nullptr) return -1;
      const bool ok = ReadsBonusStateOk();
      if (ok == m_bonusStateOk) return -1;
      m_bonusStateOk = ok;
      if (!ok)
        m_activeIndices.clear();
      else if (m_started)
        SendRequest();
      return -1;
    }
    default:
      return -1;
  }
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::SetResponseBody(const TTndString<char>& body) {
  const std::lock_guard lock(*m_lock);
  m_shared->responseBody = body;
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::ParseReply() {
  TTndString<char> body;
  {
    const std::lock_guard lock(*m_lock);
    body.swap(m_shared->responseBody);
  }
  if (body.empty()) return false;
  CTndVariant reply;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.ParseVariant(reply);
  } catch (const tnddefparser::CTndDefParserException&) {
    reply = CTndVariant();
  }
  const CTndVariant* list = IsMap(reply) ? MemberPointer(reply, "banners") : nullptr;
  if (list == nullptr || !IsArray(Resolved(*list))) return false;
  std::vector<SBackOfficeBanner> banners;
  for (const TndVariantPtr& element : Elements(Resolved(*list))) {
    if (banners.size() == kMaxBanners) break;
    banners.push_back(element != nullptr ? TndReadBackOfficeBanner(*element) : SBackOfficeBanner());
  }
  std::stable_sort(banners.begin(), banners.end(),
                   [](const SBackOfficeBanner& a, const SBackOfficeBanner& b) { return a.position < b.position; });
  const std::lock_guard lock(*m_lock);
  m_banners = std::move(banners);
  return true;
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::UpdateActiveBanners() {
  const int64_t seconds = Now();
  const uint64_t now = static_cast<uint64_t>(seconds);
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  const int weekday = (utc.tm_wday + 6) % 7;
  const std::lock_guard lock(*m_lock);
  std::vector<uint64_t> active;
  for (size_t i = 0; m_bonusStateOk && i < m_banners.size(); ++i) {
    const SBackOfficeBanner& banner = m_banners[i];
    if (now < banner.startTime || (banner.endTime != 0 && banner.endTime < now)) continue;
    if ((banner.weekDays & (1u << weekday)) == 0) continue;
    if (banner.startHour > utc.tm_hour || utc.tm_hour > banner.endHour) continue;
    if (!PassesJurisdiction(banner.data, m_jurisdiction)) continue;
    active.push_back(i);
  }
  const bool changed = active != m_activeIndices;
  m_activeIndices = std::move(active);
  return changed;
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::ScheduleHourlyCheck() {
  const std::lock_guard lock(*m_lock);
  if (!m_started) return;
  const std::time_t moment = static_cast<std::time_t>(Now());
  std::tm utc{};
  gmtime_r(&moment, &utc);
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  if (juggler == nullptr) return;
  m_hourlyCall.Arm(juggler, 3600000 - utc.tm_min * 60000, [this] { OnHourlyCheck(); });
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::OnHourlyCheck() {
  if (!m_started) return;
  if (UpdateActiveBanners()) NotifyBannersChanged();
  ScheduleHourlyCheck();
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::OnRetryTimer() { SendRequest(); }

void CTndPokerPromoBannersProviderPokerBODefinedBanners::NotifyBannersChanged() {
  if (m_context.poster != nullptr)
    m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED, CTndVariant());
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::IsActive() {
  const std::lock_guard lock(*m_lock);
  return !m_activeIndices.empty();
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::CollectBanners(const TTndString<char>& category,
                                                                        bool includeNonCategorized,
                                                                        std::vector<SPromoBannerEntry>& out) {
  const std::lock_guard lock(*m_lock);
  if (!m_bannersInTridoraCategory && category == kTridoraCategory && m_tridoraBannerProvider != nullptr &&
      m_tridoraBannerProvider->IsActive())
    return !out.empty();
  for (uint64_t index : m_activeIndices) {
    if (index >= m_banners.size()) continue;
    const SBackOfficeBanner& banner = m_banners[index];
    const bool wanted =
        category.empty()
            ? banner.gameType.empty() || std::find(m_excludeCategoriesFromAll.begin(), m_excludeCategoriesFromAll.end(),
                                                   banner.gameType) == m_excludeCategoriesFromAll.end()
            : banner.gameType == category || (banner.gameType.empty() && includeNonCategorized);
    if (!wanted) continue;
    SPromoBannerEntry entry;
    entry.name = banner.bannerName;
    entry.type = kPromoBannerTypeBackOffice;
    entry.priority = m_priority;
    entry.order = banner.position;
    entry.data = CTndVariant().DeepCopyFrom(banner.data);
    out.push_back(std::move(entry));
  }
  return !out.empty();
}

bool CTndPokerPromoBannersProviderPokerBODefinedBanners::Stop() {
  std::shared_ptr<CTndHttpListener2> listener;
  {
    const std::lock_guard lock(*m_lock);
    if (!m_started) return false;
    m_hourlyCall.Stop();
    m_retryCall.Stop();
    m_banners.clear();
    m_activeIndices.clear();
    // Whatever the request still reports belongs to the session that ended.
    ++m_shared->generation;
    listener = std::move(m_shared->listener);
    m_shared->responseBody.clear();
    m_jurisdiction.clear();
    m_started = false;
    m_bonusStateOk = true;
  }
  if (listener != nullptr) listener->Cancel();
  return true;
}

void CTndPokerPromoBannersProviderPokerBODefinedBanners::Shutdown() {
  Stop();
  const std::lock_guard lock(*m_lock);
  m_tridoraBannerProvider = nullptr;
  m_excludeCategoriesFromAll.clear();
}

}  // namespace tndpokerlib
