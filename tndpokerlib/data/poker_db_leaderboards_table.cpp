#include "tndpokerlib/data/poker_db_leaderboards_table.h"

#include <algorithm>
#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;
using SRecord = STndPokerDBLeaderboardRecord;

namespace {

CTndVariant ParseBody(const TTndString<char>& body) {
  CTndVariant parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.ParseVariant(parsed);
  } catch (const std::exception&) {
    parsed.Clear();
  }
  if (!IsMap(parsed)) parsed.SetType(CTndVariant::TYPE_MAP, true);
  return parsed;
}

bool RemoveName(std::vector<TTndString<char>>& names, const TTndString<char>& name) {
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return false;
  *found = names.back();
  names.pop_back();
  return true;
}

bool IsRunningRecord(const SRecord& record, int64_t now) {
  if ((record.flags & SRecord::kPlaceholder) != 0) return (record.flags & SRecord::kDailySpecials) != 0;
  return record.start <= static_cast<uint64_t>(now) && static_cast<uint64_t>(now) <= record.end;
}

// A login "feeds" entry counts unless it names a start after now, an end
// before now, or the player's jurisdiction among its excluded ones.
bool FeedCounts(const CTndVariant& feed, int64_t now, const TTndString<char>& jurisdiction) {
  if (!IsArray(feed) || feed.Count() < 3) return true;
  if (Element(feed, 2).ToInt64() > now) return false;
  if (feed.Count() > 3 && Element(feed, 3).ToInt64() < now) return false;
  return !TndRecord::ArrayHoldsText(Element(feed, 4), jurisdiction);
}

}  // namespace

CTndPokerDBLeaderboardsTable::CTndPokerDBLeaderboardsTable(ITndPokerAppDB* store, const STndDataStoreContext& context)
    : CTndPokerDBPromotionBaseTable(store, context.poster), m_context(context) {
  SetKind("leaderboards");
  m_config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
}

CTndPokerDBLeaderboardsTable::~CTndPokerDBLeaderboardsTable() {
  m_guard.Release();
  Reset();
}

uint64_t CTndPokerDBLeaderboardsTable::GetEndTime() {
  uint64_t earliest = 0;
  for (const SRecord& record : GetLeaderboards(-1))
    earliest = earliest == 0 ? record.end : std::min(earliest, record.end);
  return earliest;
}

bool CTndPokerDBLeaderboardsTable::SubscribeListUpdates(const TTndString<char>& name) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (std::find(m_listSubscribers.begin(), m_listSubscribers.end(), name) != m_listSubscribers.end()) return true;
    m_listSubscribers.push_back(name);
  }
  return RequestLeaderboardsList();
}

bool CTndPokerDBLeaderboardsTable::UnsubscribeListUpdates(const TTndString<char>& name) {
  std::vector<std::shared_ptr<libvint::IAnimateable>> dropped;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!RemoveName(m_listSubscribers, name) || !m_listSubscribers.empty()) return false;
  dropped.push_back(std::move(m_listTimer));
  for (auto& [id, subscription] : m_detailsSubscriptions) {
    auto record = m_records.find(id);
    if (record != m_records.end() && (record->second.flags & SRecord::kPlaceholder) != 0) continue;
    dropped.push_back(std::move(subscription.timer));
    subscription.subscribers.clear();
  }
  return true;
}

bool CTndPokerDBLeaderboardsTable::SubscribeLeadeboardDetailsUpdate(const TTndString<char>& id,
                                                                    const TTndString<char>& name, int32_t flags) {
  if (id.empty()) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_records.find(id) == m_records.end()) {
      if (flags < 1) return false;
      SRecord placeholder;
      placeholder.id = id;
      placeholder.flags = flags;
      m_records[id] = std::move(placeholder);
    }
    std::vector<TTndString<char>>& subscribers = m_detailsSubscriptions[id].subscribers;
    if (std::find(subscribers.begin(), subscribers.end(), name) != subscribers.end()) return true;
    subscribers.push_back(name);
  }
  return RequestLeaderboardDetails(id);
}

bool CTndPokerDBLeaderboardsTable::UnsubscribeLeadeboardDetailsUpdate(const TTndString<char>& id,
                                                                      const TTndString<char>& name) {
  if (id.empty()) return false;
  std::shared_ptr<libvint::IAnimateable> dropped;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto subscription = m_detailsSubscriptions.find(id);
  if (subscription == m_detailsSubscriptions.end() || !RemoveName(subscription->second.subscribers, name)) return false;
  if (subscription->second.subscribers.empty()) dropped = std::move(subscription->second.timer);
  return true;
}

void CTndPokerDBLeaderboardsTable::UnsubscribeAll() {
  std::shared_ptr<libvint::IAnimateable> listTimer;
  std::map<TTndString<char>, SDetailsSubscription> subscriptions;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  listTimer = std::move(m_listTimer);
  m_listSubscribers.clear();
  subscriptions.swap(m_detailsSubscriptions);
}

uint32_t CTndPokerDBLeaderboardsTable::GetActiveLeaderboardsCount(int32_t gameType) {
  if (gameType == 2) return 0;
  const int64_t now = TndGetServerTime();
  bool listSubscribed = false;
  uint32_t count = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [id, record] : m_records)
      if ((record.flags & SRecord::kPlaceholder) == 0 || (record.flags & SRecord::kDailySpecials) != 0) ++count;
    listSubscribed = !m_listSubscribers.empty();
  }
  if (count == 0 && !listSubscribed) count = CountLoginFeeds(now);
  return count;
}

std::vector<STndPokerDBLeaderboardRecord> CTndPokerDBLeaderboardsTable::GetLeaderboards(int32_t gameType) {
  std::vector<SRecord> running;
  if (gameType == 2) return running;
  const int64_t now = TndGetServerTime();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& [id, record] : m_records)
      if (IsRunningRecord(record, now)) running.push_back(record);
  }
  std::stable_sort(running.begin(), running.end(),
                   [](const SRecord& a, const SRecord& b) { return a.order < b.order; });
  return running;
}

bool CTndPokerDBLeaderboardsTable::GetLeaderboard(const TTndString<char>& id, STndPokerDBLeaderboardRecord& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_records.find(id);
  if (found == m_records.end()) return false;
  out = found->second;
  return true;
}

int CTndPokerDBLeaderboardsTable::Reset() {
  ResetBase();
  std::map<int64_t, SPendingRequest> pending;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    pending.swap(m_pending);
    UnsubscribeAll();
    m_records.clear();
    m_changed = false;
    m_listLastUpdate = 0;
    m_listNextUpdate = 0;
  }
  // Aborted outside the mutex: the failure callbacks find no pending request.
  for (auto& [requestId, request] : pending)
    if (request.client != nullptr) request.client->Abort();
  return 0;
}

size_t CTndPokerDBLeaderboardsTable::GetPendingRequestCountForTests() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_pending.size();
}

bool CTndPokerDBLeaderboardsTable::IsIdleForTests() {
  // Replies are handled with the guard held, and leave the pending map only there.
  std::unique_lock<std::mutex> held = m_guard.HoldCallbacks();
  return GetPendingRequestCountForTests() == 0;
}

bool CTndPokerDBLeaderboardsTable::IsListTimerPendingForTests() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_listTimer != nullptr;
}

bool CTndPokerDBLeaderboardsTable::AcceptLeaderboardEntry(const CTndVariant&) { return true; }

void CTndPokerDBLeaderboardsTable::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t) {
  const TTndString<char> body = client->GetResponseBody();
  if (body.empty()) {
    FinishHttpOperation(client);
    return;
  }
  const CTndVariant reply = ParseBody(body);
  const int64_t requestId = static_cast<int64_t>(client->GetRequestId());
  const bool statusOk = Text(Member(reply, "status")) == "ok";
  bool known = false;
  bool details = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto pending = m_pending.find(requestId);
    known = pending != m_pending.end();
    details = known && !pending->second.leaderboardId.empty();
  }
  const SCurrentEvent currentEvent = known && statusOk && details ? AskCurrentEvent() : SCurrentEvent();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool stillPending = m_pending.find(requestId) != m_pending.end();
    const bool good = statusOk && stillPending;
    const int64_t now = TndGetServerTime();
    if (good && details) {
      ApplyDetailsReply(reply, currentEvent);
    } else if (good && IsArray(Member(reply, "leaderboards"))) {
      ApplyListReply(reply, now);
    } else if (stillPending && !details) {
      // A failed list waits one whole interval before the next fetch.
      m_listNextUpdate = 0;
      m_listLastUpdate = now;
    }
  }
  FinishHttpOperation(client);
}

void CTndPokerDBLeaderboardsTable::OnHttpOperationFailed(CTndHttpListener2* client, int32_t, int32_t) {
  FinishHttpOperation(client);
}

void CTndPokerDBLeaderboardsTable::PostStandingUpdated() {
  CTndVariant standing;
  standing.SetKey("hasActiveLeaderboards", HasActiveLeaderboards(-1));
  PostChange(GetChangeMessageId(), standing);
}

void CTndPokerDBLeaderboardsTable::FinishHttpOperation(CTndHttpListener2* client) {
  bool changed = false;
  {
    SPendingRequest finished;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto pending = m_pending.find(static_cast<int64_t>(client->GetRequestId()));
    if (pending != m_pending.end()) {
      finished = std::move(pending->second);
      m_pending.erase(pending);
    }
    if (!m_pending.empty()) return;
    changed = m_changed;
  }
  if (changed) PostStandingUpdated();
  ScheduleListUpdate();
  ScheduleDetailsUpdates();
}

bool CTndPokerDBLeaderboardsTable::RequestLeaderboardsList() {
  if (m_context.httpPool == nullptr || GetSessionTable() == nullptr) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BuildBaseUrl();
    if (m_baseUrl.empty() || m_listTimer != nullptr) return false;
    for (const auto& [requestId, request] : m_pending)
      if (request.leaderboardId.empty()) return false;
    if (IsListFresh(TndGetServerTime())) return ScheduleListUpdate();
  }
  return SendRequest(TTndString<char>());
}

bool CTndPokerDBLeaderboardsTable::ScheduleListUpdate() {
  int64_t remaining = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_listTimer != nullptr) return false;
    const int64_t now = TndGetServerTime();
    remaining = m_listNextUpdate != 0 ? m_listNextUpdate - now : m_listLastUpdate + m_interval - now;
  }
  if (remaining <= 0) return false;
  std::shared_ptr<libvint::IAnimateable> timer = Schedule(remaining, TTndString<char>());
  if (timer == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_listTimer != nullptr) return false;
  m_listTimer = std::move(timer);
  return true;
}

bool CTndPokerDBLeaderboardsTable::ScheduleDetailsUpdates() {
  std::vector<std::shared_ptr<libvint::IAnimateable>> replaced;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_detailsSubscriptions.empty()) return false;
  const int64_t now = TndGetServerTime();
  for (auto& [id, subscription] : m_detailsSubscriptions) {
    auto record = m_records.find(id);
    if (subscription.subscribers.empty() || record == m_records.end()) continue;
    const int64_t remaining = record->second.updated + m_interval - now;
    if (remaining <= 0) continue;
    replaced.push_back(std::move(subscription.timer));
    subscription.timer = Schedule(remaining, id);
  }
  return true;
}

bool CTndPokerDBLeaderboardsTable::RequestLeaderboardDetails(const TTndString<char>& id) {
  if (id.empty() || m_context.httpPool == nullptr || GetSessionTable() == nullptr) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BuildBaseUrl();
    if (m_baseUrl.empty()) return false;
    for (const auto& [requestId, request] : m_pending)
      if (request.leaderboardId == id) return false;
    auto record = m_records.find(id);
    if (record != m_records.end() && TndGetServerTime() - record->second.updated < m_interval)
      return ScheduleDetailsUpdates();
  }
  return SendRequest(id);
}

void CTndPokerDBLeaderboardsTable::BuildBaseUrl() {
  if (!m_baseUrl.empty() || m_config == nullptr) return;
  CTndVariant address;
  if (!m_config->GetValue("pokercapi", address) || Text(address).empty()) return;
  TTndString<char> base = Text(address);
  if (base.back() != '/') base += "/";
  m_baseUrl = base + "poker/leaderboard/";
}

bool CTndPokerDBLeaderboardsTable::SendRequest(const TTndString<char>& leaderboardId) {
  std::shared_ptr<CTndHttpListener2> client = m_context.httpPool->GetListener();
  if (client == nullptr) return false;
  client->SetCompletedCallback(m_guard.Bind([](CTndPokerDBLeaderboardsTable* table, CTndHttpListener2* done,
                                               int32_t status) { table->OnHttpOperationCompleted(done, status); }));
  client->SetFailedCallback(
      m_guard.Bind([](CTndPokerDBLeaderboardsTable* table, CTndHttpListener2* failed, int32_t code, int32_t status) {
        table->OnHttpOperationFailed(failed, code, status);
      }));
  CTndObject body;
  body.SetString("playerid", GetSessionTable()->GetPlayerId());
  body.SetString("tandutoken", GetSessionTable()->GetSessionToken());
  if (!leaderboardId.empty()) body.SetString("leaderboardid", leaderboardId);
  TTndString<char> url;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int64_t requestId = static_cast<int64_t>(client->NewRequestId());
    m_pending[requestId] = SPendingRequest{client, leaderboardId};
    url = m_baseUrl + (leaderboardId.empty() ? "myleaderboards" : "get");
  }
  client->Post(url, TndObjectToJson(body), TndContentTypeJsonHeaders);
  return true;
}

void CTndPokerDBLeaderboardsTable::ApplyListReply(const CTndVariant& reply, int64_t now) {
  std::vector<TTndString<char>> removal;
  for (const auto& [id, record] : m_records)
    if ((record.flags & SRecord::kPlaceholder) == 0) removal.push_back(id);
  m_listNextUpdate = reply.HasKey("nextupdate") ? static_cast<int64_t>(Member(reply, "nextupdate").ToUInt64()) : 0;
  int32_t index = -1;
  for (const TndVariantPtr& element : Elements(Member(reply, "leaderboards"))) {
    ++index;
    if (element == nullptr || !IsMap(*element)) continue;
    const CTndVariant& entry = *element;
    const TTndString<char> id = Text(Member(entry, "id"));
    if (id.empty() || !AcceptLeaderboardEntry(entry)) continue;
    auto found = m_records.find(id);
    if (found == m_records.end()) {
      SRecord created;
      created.id = id;
      created.start = Member(entry, "start").ToUInt64();
      created.end = Member(entry, "end").ToUInt64();
      created.name = Text(Member(entry, "name"));
      found = m_records.emplace(id, std::move(created)).first;
    } else {
      found->second.flags &= ~SRecord::kPlaceholder;
    }
    SRecord& record = found->second;
    record.order = index;
    const CTndVariant& points = Member(entry, "points");
    record.points = points.IsNumber() ? TndRecord::UInt32(points) : 0;
    const CTndVariant& position = Member(entry, "position");
    record.position = position.IsNumber() ? position.ToInt32() - 1 : -1;
    const CTndVariant& size = Member(entry, "size");
    record.size = size.IsNumber() ? size.ToInt32() : static_cast<int32_t>(record.players.size());
    if (entry.HasKey("optInCategory")) record.optInCategory = Text(Member(entry, "optInCategory"));
    if (m_listNextUpdate == 0 && entry.HasKey("nextupdate"))
      m_listNextUpdate = static_cast<int64_t>(Member(entry, "nextupdate").ToUInt64());
    removal.erase(std::remove(removal.begin(), removal.end(), id), removal.end());
  }
  m_changed = true;
  for (const TTndString<char>& id : removal)
    if (m_detailsSubscriptions.find(id) == m_detailsSubscriptions.end()) m_records.erase(id);
  m_listLastUpdate = now;
}

void CTndPokerDBLeaderboardsTable::ApplyDetailsReply(const CTndVariant& reply, const SCurrentEvent& currentEvent) {
  const CTndVariant& leaderboard = Member(reply, "leaderboard");
  if (!IsMap(leaderboard) || !leaderboard.HasKey("id") || !leaderboard.HasKey("updated")) return;
  auto found = m_records.find(Text(Member(leaderboard, "id")));
  if (found == m_records.end()) return;
  SRecord& record = found->second;
  const int64_t updated = Member(leaderboard, "updated").ToInt64();
  if (updated == record.updated) return;
  m_changed = true;
  record.updated = updated;
  if (leaderboard.HasKey("unit")) record.unit = Text(Member(leaderboard, "unit"));
  const CTndVariant& points = Member(reply, "points");
  record.points = points.IsNumber() ? TndRecord::UInt32(points) : 0;
  const CTndVariant& position = Member(reply, "position");
  record.position = position.IsNumber() ? position.ToInt32() - 1 : -1;
  record.players.clear();
  for (const TndVariantPtr& element : Elements(Member(leaderboard, "players"))) {
    const CTndVariant& player = element ? *element : TndEmptyVariant();
    STndPokerDBLeaderboardPlayerRecord ranked;
    ranked.rank = static_cast<int32_t>(record.players.size()) + 1;
    ranked.alias = Text(Member(player, "alias"));
    ranked.initials = Text(Member(player, "initials"));
    ranked.amount = TndRecord::UInt32(Member(player, "amount"));
    record.players.push_back(std::move(ranked));
  }
  record.size = static_cast<int32_t>(record.players.size());
  if (record.name.empty() && (record.flags & SRecord::kPlaceholder) != 0 && currentEvent.known &&
      currentEvent.id == record.id) {
    record.name = currentEvent.title;
    record.flags |= SRecord::kDailySpecials;
  }
}

CTndPokerDBLeaderboardsTable::SCurrentEvent CTndPokerDBLeaderboardsTable::AskCurrentEvent() {
  IDailySpecialsPromotionProviderItem* item = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_hubMutex);
    if (m_hub == nullptr) TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
    if (m_hub != nullptr && m_dailySpecialsItem == nullptr) {
      void* found = nullptr;
      if (m_hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, true, &found))
        m_dailySpecialsItem = static_cast<IDailySpecialsPromotionProviderItem*>(found);
    }
    item = m_dailySpecialsItem;
  }
  SCurrentEvent current;
  if (item != nullptr) current.known = item->GetCurrentLeaderboard(current.id, current.title);
  return current;
}

uint32_t CTndPokerDBLeaderboardsTable::CountLoginFeeds(int64_t now) {
  ITndPokerTokenData* session = GetSessionTable();
  if (session == nullptr) return 0;
  const CTndVariant data = session->GetLeaderboardsData();
  const TTndString<char> jurisdiction = session->GetJurisdiction();
  uint32_t count = 0;
  for (const TndVariantPtr& feed : Elements(Member(data, "feeds")))
    if (FeedCounts(feed ? *feed : TndEmptyVariant(), now, jurisdiction)) ++count;
  return count;
}

std::shared_ptr<libvint::IAnimateable> CTndPokerDBLeaderboardsTable::Schedule(int64_t remainingSeconds,
                                                                              const TTndString<char>& leaderboardId) {
  const int64_t delayMs = (remainingSeconds + 2) * 1000;
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr || delayMs <= 0) return nullptr;
  return juggler->DelayCall(m_guard.Bind([leaderboardId](CTndPokerDBLeaderboardsTable* table, const CTndVariant&) {
    table->OnTimer(leaderboardId);
  }),
                            delayMs, CTndVariant());
}

void CTndPokerDBLeaderboardsTable::OnTimer(const TTndString<char>& leaderboardId) {
  std::shared_ptr<libvint::IAnimateable> fired;
  if (leaderboardId.empty()) {
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      fired = std::move(m_listTimer);
    }
    RequestLeaderboardsList();
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto subscription = m_detailsSubscriptions.find(leaderboardId);
    if (subscription == m_detailsSubscriptions.end()) return;
    fired = std::move(subscription->second.timer);
    if (subscription->second.subscribers.empty()) return;
  }
  RequestLeaderboardDetails(leaderboardId);
}

bool CTndPokerDBLeaderboardsTable::IsListFresh(int64_t now) const {
  if (m_listNextUpdate != 0) return now < m_listNextUpdate;
  if (m_listLastUpdate > now) return false;
  return now - m_listLastUpdate < m_interval;
}

}  // namespace tndpokerlib
