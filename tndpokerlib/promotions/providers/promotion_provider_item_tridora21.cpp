#include "tndpokerlib/promotions/providers/promotion_provider_item_tridora21.h"

#include <cstdlib>
#include <cstring>

#include "foundation/record_members.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_tokens_tiers_promo_games.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kJackpotSitAndGoType = 3;
constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

// Whole seconds as milliseconds: a fraction is cut, a text is read in base
// 10, true counts as one second; anything else leaves `out` as it is.
void ReadSecondsAsMs(const CTndVariant* value, int64_t& out) {
  if (value == nullptr) return;
  const CTndVariant& v = Resolved(*value);
  int64_t seconds = 0;
  if (v.GetType() == CTndVariant::TYPE_STRING) {
    seconds = std::strtoll(Text(v).c_str(), nullptr, 10);
  } else if (v.GetType() == CTndVariant::TYPE_BOOL) {
    seconds = v.ToBool() ? 1 : 0;
  } else if (IsNumberOrBool(v)) {
    seconds = static_cast<int64_t>(v.ToDouble());
  } else {
    return;
  }
  out = CTndGuardedDelayedCall::ClampDelayMs(
      seconds > CTndGuardedDelayedCall::kMaxDelayMs / 1000 ? CTndGuardedDelayedCall::kMaxDelayMs : seconds * 1000);
}

// A server number as int32 without throwing; 0 for anything else.
int32_t Int32Of(const TndVariantPtr& value) {
  int32_t number = 0;
  return ReadNumber(value.get(), number) == ENumberRead::FOUND ? number : 0;
}

// "dailyAttempts" of exactly two elements, else (0, 0).
SPromotionProgress AttemptsOf(const CTndVariant& data) {
  const TndVariantVector& attempts = ListMember(data, "dailyAttempts");
  if (attempts.size() != 2 || attempts[0] == nullptr || attempts[1] == nullptr) return SPromotionProgress{0, 0};
  return SPromotionProgress{Int32Of(attempts[0]), Int32Of(attempts[1])};
}

}  // namespace

CPromotionProviderItemTridora21::CPromotionProviderItemTridora21(CPromotionProviderTokensTiersPromoGames* owner)
    : CTokensTiersPromoGameProviderItem(owner) {}

CPromotionProviderItemTridora21::~CPromotionProviderItemTridora21() {
  m_call.Stop();
  ReleaseAssetsLoader();
}

bool CPromotionProviderItemTridora21::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  if (std::strcmp(interfaceId, kTridora21ItemInterfaceId) == 0) {
    *out = static_cast<IPromotionProviderItemTridora21*>(this);
    return true;
  }
  return CTokensTiersPromoGameProviderItem::QueryInterface(interfaceId, out);
}

bool CPromotionProviderItemTridora21::Init(const TTndString<char>& promoGameId,
                                           const std::vector<TndVariantPtr>& itemsConfig) {
  if (!CTokensTiersPromoGameProviderItem::Init(promoGameId, itemsConfig)) return false;
  const STndClientServicesContext& context = Owner()->Context();
  ITndPokerLibService* tables = context.findService ? context.findService(kTablesManagerGuid) : nullptr;
  m_tables = dynamic_cast<ITndPokerTablesManager*>(tables);
  const CTndVariant& customData = CTokensTiersPromoGameProviderItem::GetCustomDefData();
  const CTndVariant* providerItem = IsMap(customData) ? MemberPointer(customData, "providerItem") : nullptr;
  if (providerItem != nullptr && IsMap(*providerItem)) {
    const CTndVariant* assets = MemberPointer(*providerItem, "assets");
    const CTndVariant* textures = assets != nullptr && IsMap(*assets) ? MemberPointer(*assets, "textures") : nullptr;
    if (textures != nullptr) {
      const std::lock_guard lock(*m_wheelMutex);
      m_textures.DeepCopyFrom(*textures);
      if (const CTndVariant* files = MemberPointer(*assets, "sharedMemoryFiles"))
        m_sharedMemoryFiles.DeepCopyFrom(*files);
    }
    LoadAssets();
    ReadTimeouts(*providerItem);
  }
  ReloadFromTable();
  PostProgress();
  return true;
}

void CPromotionProviderItemTridora21::LoadAssets() {
  const std::lock_guard lock(*m_wheelMutex);
  if (m_assetsLoaded.load() || (!IsArray(m_textures) && !IsMap(m_textures)) || m_textures.Count() == 0) return;
  if (m_loader == nullptr) {
    // A stage of the main window: only its messages reach the promotions.
    const STndClientServicesContext& context = Owner()->Context();
    libvint::IWindow* main = context.mainWindow ? context.mainWindow() : nullptr;
    m_assetsTarget = main != nullptr ? main->GetFirstStage() : nullptr;
    if (m_assetsTarget == nullptr) return;
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetTarget(m_assetsTarget);
  }
  m_loader->SetTextures(m_textures);
  if (IsArray(m_sharedMemoryFiles)) m_loader->SetMemoryFiles(m_sharedMemoryFiles);
  m_loader->Start();
}

void CPromotionProviderItemTridora21::ReleaseAssetsLoader() {
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  const std::lock_guard lock(*m_wheelMutex);
  loader.swap(m_loader);
}

void CPromotionProviderItemTridora21::OnAssetsLoaded() {
  ReleaseAssetsLoader();
  m_assetsLoaded = true;
  ITndNetMessagePoster* poster = Owner()->Context().poster;
  if (poster == nullptr) return;
  CTndVariant state;
  state.SetKey("id", CTndVariant(ItemId()));
  state.SetKey("active", CTndVariant(IsAvailable(nullptr)));
  poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, state);
}

bool CPromotionProviderItemTridora21::IsLoaderEnd(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) const {
  if (m_loader == nullptr) return false;
  if (sender != nullptr) {
    return id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY && sender->GetStage() == m_assetsTarget &&
           Resolved(data).GetOpaque() == reinterpret_cast<std::uintptr_t>(m_loader.get());
  }
  return (id == kAssetsLoaded || id == kAssetsCanceled) && Resolved(data).ToInt64() == m_loader->GetRequestId();
}

void CPromotionProviderItemTridora21::ReadTimeouts(const CTndVariant& providerItem) {
  const std::lock_guard lock(*m_wheelMutex);
  ReadSecondsAsMs(MemberPointer(providerItem, "progressUpdateRequestTimeout"), m_requestTimeoutMs);
  ReadSecondsAsMs(MemberPointer(providerItem, "progressUpdateWinTokenRequestTimeout"), m_winTokenRequestTimeoutMs);
  ReadSecondsAsMs(MemberPointer(providerItem, "progressUpdateStartGuardTimeout"), m_startGuardTimeoutMs);
}

void CPromotionProviderItemTridora21::ReloadFromTable() {
  ITndTokensTiersPromoGameTable* table = Table();
  if (table == nullptr) return;
  // A copy made under the table's lock: the worker thread may replace it.
  const CTndVariant data = table->GetCustomData();
  const std::lock_guard lock(*m_wheelMutex);
  if (!IsMap(data)) return;
  int32_t collected = 0;
  if (ReadNumberMember(data, "collectedMultiplier", collected) == ENumberRead::FOUND) m_collectedMultiplier = collected;
  m_dailyAttempts = AttemptsOf(data);
  m_recentMultipliers.clear();
  for (const TndVariantPtr& multiplier : ListMember(data, "recentMultipliers"))
    m_recentMultipliers.push_back(Int32Of(multiplier));
}

void CPromotionProviderItemTridora21::PostProgress() {
  ITndNetMessagePoster* poster = Owner()->Context().poster;
  if (poster != nullptr) poster->PostToAllWindows(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
}

int32_t CPromotionProviderItemTridora21::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  bool loaderEnd = false;
  {
    const std::lock_guard lock(*m_wheelMutex);
    loaderEnd = IsLoaderEnd(sender, id, data);
  }
  if (loaderEnd) {
    OnAssetsLoaded();
    return sender != nullptr ? 0 : -1;
  }
  if (sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED) {
    {
      const std::lock_guard lock(*m_wheelMutex);
      if (!m_pending.empty()) return -1;
    }
    if (!ArrayHoldsText(data, ItemId())) return -1;
    ReloadFromTable();
    PostProgress();
  } else if (id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) {
    const CTndVariant& record = Resolved(data);
    if (BoolMember(record, "handMsg")) return -1;
    const CTndVariant& message = Resolved(Member(record, "data"));
    const TndVariantVector& tags = ListMember(message, "tags");
    if (tags.empty() || tags.front() == nullptr || Text(*tags.front()) != "campaignUpdate") return -1;
    const CTndVariant* game = MemberPointerAt(message, {"payLoad", ItemId().c_str()});
    const CTndVariant* customData = game != nullptr ? MemberPointer(*game, "customData") : nullptr;
    if (customData != nullptr && IsMap(*customData) && !TextMember(*customData, "instance").empty())
      AddUpdate(*customData);
  } else if (id == VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED) {
    const std::lock_guard lock(*m_wheelMutex);
    m_readyInstances.erase(Text(Resolved(data)));
  }
  return -1;
}

void CPromotionProviderItemTridora21::AddUpdate(const CTndVariant& customData) {
  bool wasEmpty = false;
  bool dropped = false;
  {
    const std::lock_guard lock(*m_wheelMutex);
    if (m_pending.size() >= kMaxPendingUpdates) {
      // Full: the oldest is applied at once instead of waiting its turn.
      Apply(m_pending.begin()->second);
      m_pending.erase(m_pending.begin());
      dropped = true;
    }
    SUpdate update;
    update.id = ++m_nextUpdateId;
    update.startFrom = Int32Member(customData, "startFrom");
    update.multiplier = Int32Member(customData, "multiplier");
    update.collectedMultiplier = Int32Member(customData, "collectedMultiplier");
    update.bust = BoolMember(customData, "bust");
    update.instance = TextMember(customData, "instance");
    update.winToken = Int32Member(customData, "winToken", -1);
    const SPromotionProgress attempts = AttemptsOf(customData);
    update.dailyAttemptsDone = attempts.done;
    update.dailyAttemptsLimit = attempts.total;
    wasEmpty = m_pending.empty();
    m_pending.emplace(update.id, update);
  }
  if (dropped) PostProgress();
  if (wasEmpty || dropped) ProcessPendingUpdates();
}

bool CPromotionProviderItemTridora21::IsTableOpen(const TTndString<char>& instance) {
  return m_tables == nullptr || m_tables->GetTableByInstance(instance) != nullptr;
}

void CPromotionProviderItemTridora21::ProcessPendingUpdates() {
  std::unique_lock lock(*m_wheelMutex);
  for (;;) {
    if (m_pending.empty()) return;
    SUpdate& first = m_pending.begin()->second;
    // An announced update keeps its consume time-out.
    if (first.announced) return;
    if (first.ready) {
      Announce(first);
      return;
    }
    const uint64_t firstId = first.id;
    const TTndString<char> instance = first.instance;
    // The tables manager is asked without the item's lock: a table calls
    // NotifyInstanceReady holding its own.
    lock.unlock();
    const bool open = IsTableOpen(instance);
    lock.lock();
    if (m_pending.empty() || m_pending.begin()->first != firstId) continue;
    SUpdate& again = m_pending.begin()->second;
    if (again.announced || again.ready) continue;
    if (open && m_readyInstances.erase(instance) == 0) {
      Wait();
      return;
    }
    Announce(again);
    return;
  }
}

void CPromotionProviderItemTridora21::Announce(SUpdate& update) {
  update.announced = true;
  if (ITndNetMessagePoster* poster = Owner()->Context().poster)
    poster->PostToAllWindows(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY, UInt64Value(update.id));
  const int64_t delay = update.winToken >= 0 ? m_winTokenRequestTimeoutMs : m_requestTimeoutMs;
  const uint64_t id = update.id;
  libvint::IJuggler* juggler = Owner()->Context().juggler ? Owner()->Context().juggler() : nullptr;
  m_call.Arm(juggler, delay, [this, id] { ConsumeProgressUpdate(id); });
}

void CPromotionProviderItemTridora21::Wait() {
  libvint::IJuggler* juggler = Owner()->Context().juggler ? Owner()->Context().juggler() : nullptr;
  m_call.Arm(juggler, m_startGuardTimeoutMs, [this] { OnStartGuard(); });
}

void CPromotionProviderItemTridora21::OnStartGuard() {
  {
    const std::lock_guard lock(*m_wheelMutex);
    if (m_pending.empty()) return;
    m_pending.begin()->second.ready = true;
  }
  ProcessPendingUpdates();
}

void CPromotionProviderItemTridora21::Apply(const SUpdate& update) {
  m_collectedMultiplier = update.collectedMultiplier;
  m_recentMultipliers.push_back(update.multiplier);
  m_dailyAttempts = SPromotionProgress{update.dailyAttemptsDone, update.dailyAttemptsLimit};
}

bool CPromotionProviderItemTridora21::NotifyInstanceReady(const TTndString<char>& instance) {
  if (instance.empty()) return false;
  {
    const std::lock_guard lock(*m_wheelMutex);
    bool found = false;
    for (auto& [id, update] : m_pending) {
      if (update.instance != instance) continue;
      update.ready = true;
      found = true;
      break;
    }
    if (!found) {
      m_readyInstances.insert(instance);
      return false;
    }
  }
  ProcessPendingUpdates();
  return true;
}

bool CPromotionProviderItemTridora21::ConsumeProgressUpdate(uint64_t id) {
  bool remaining = false;
  {
    const std::lock_guard lock(*m_wheelMutex);
    auto found = m_pending.find(id);
    if (found == m_pending.end()) return false;
    m_call.Stop();
    Apply(found->second);
    m_pending.erase(found);
    remaining = !m_pending.empty();
  }
  if (remaining) {
    PostProgress();
    ProcessPendingUpdates();
    return false;
  }
  ReloadFromTable();
  PostProgress();
  return false;
}

SPromotionProgress CPromotionProviderItemTridora21::GetDailyAttempts() {
  const std::lock_guard lock(*m_wheelMutex);
  return m_dailyAttempts;
}

int64_t CPromotionProviderItemTridora21::GetEndingTime() {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr ? table->GetEndingTime() : 0;
}

int64_t CPromotionProviderItemTridora21::GetEndTime() {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr ? static_cast<int64_t>(table->GetEndTime()) : 0;
}

bool CPromotionProviderItemTridora21::HasTier(int32_t tier) {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr && table->HasTier(tier);
}

int32_t CPromotionProviderItemTridora21::GetTokensAvailable(int32_t tier) {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr ? table->GetTokensAvailable(tier) : 0;
}

int32_t CPromotionProviderItemTridora21::GetTierCount() {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr ? static_cast<int32_t>(table->GetTierCount()) : 0;
}

std::vector<int32_t> CPromotionProviderItemTridora21::GetRecentMultipliers() {
  const std::lock_guard lock(*m_wheelMutex);
  return m_recentMultipliers;
}

int32_t CPromotionProviderItemTridora21::GetCollectedMultiplier() {
  const std::lock_guard lock(*m_wheelMutex);
  return m_collectedMultiplier;
}

bool CPromotionProviderItemTridora21::GetProgressUpdate(uint64_t id, STridora21ProgressUpdate& out) {
  const std::lock_guard lock(*m_wheelMutex);
  auto found = m_pending.find(id);
  if (found == m_pending.end()) return false;
  out = found->second;
  return true;
}

bool CPromotionProviderItemTridora21::HasAttemptsLeft() {
  if (!IsAvailable(nullptr)) return false;
  const TTndString<char> id = ItemId();
  if (Hub() != nullptr && Hub()->GetOptInState(id) != 0) return false;
  const std::lock_guard lock(*m_wheelMutex);
  return m_dailyAttempts.total > 0 && m_dailyAttempts.done < m_dailyAttempts.total;
}

bool CPromotionProviderItemTridora21::IsGameIncluded(int32_t gameId) {
  ITndTokensTiersPromoGameTable* table = Table();
  return table != nullptr && table->FindTier(gameId, kJackpotSitAndGoType) >= 0;
}

}  // namespace tndpokerlib
