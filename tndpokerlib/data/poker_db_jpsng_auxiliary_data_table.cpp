#include "tndpokerlib/data/poker_db_jpsng_auxiliary_data_table.h"

#include <cstdlib>
#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

using SRow = ITndPokerDBJPSNGAuxiliaryDataTable::SJPSNGLeaderboardRow;
using SEntry = ITndPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData;

CTndVariant ParseBody(const TTndString<char>& body) {
  CTndVariant parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.ParseVariant(parsed);
  } catch (const std::exception&) {
    parsed.Clear();
  }
  return parsed;
}

std::shared_ptr<const SEntry> ParseEntry(const TTndString<char>& name, const CTndVariant& value) {
  auto entry = std::make_shared<SEntry>();
  entry->queueId = static_cast<uint32_t>(std::atoi(name.c_str()));
  for (const TndVariantPtr& tag : Elements(Member(value, "promotags")))
    entry->promotionTags.push_back(Text(tag ? *tag : TndEmptyVariant()));
  for (const TndVariantPtr& row : Elements(Member(value, "leaderboard"))) {
    if (row == nullptr) continue;
    SRow parsed;
    parsed.firstValue = Element(*row, 0).ToInt32();
    parsed.name = Text(Element(*row, 1));
    parsed.amount = Element(*row, 2).ToInt64();
    parsed.fourthValue = Element(*row, 3).ToInt64();
    entry->leaderboard.push_back(std::move(parsed));
  }
  return entry;
}

}  // namespace

CTndPokerDBJPSNGAuxiliaryDataTable::CTndPokerDBJPSNGAuxiliaryDataTable(ITndPokerAppDB* store,
                                                                       const STndDataStoreContext& context)
    : m_context(context), m_config(FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid)) {}

CTndPokerDBJPSNGAuxiliaryDataTable::~CTndPokerDBJPSNGAuxiliaryDataTable() {
  m_guard.Release();
  Clear();
}

std::shared_ptr<const ITndPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData>
CTndPokerDBJPSNGAuxiliaryDataTable::GetAuxiliaryData(uint32_t queueId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_entries.find(queueId);
  return found == m_entries.end() ? nullptr : found->second;
}

void CTndPokerDBJPSNGAuxiliaryDataTable::Clear() {
  std::shared_ptr<CTndHttpListener2> transfer;
  std::shared_ptr<libvint::IAnimateable> pending;
  {
    std::lock_guard<std::mutex> lock(m_handlesMutex);
    transfer.swap(m_transfer);
    pending.swap(m_nextDownload);
  }
  if (transfer != nullptr) transfer->Abort();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_entries.clear();
}

void CTndPokerDBJPSNGAuxiliaryDataTable::RequestLeaderboard(const CTndVariant&) {
  {
    std::shared_ptr<libvint::IAnimateable> pending;
    std::lock_guard<std::mutex> lock(m_handlesMutex);
    pending.swap(m_nextDownload);
  }
  CTndVariant address;
  if (m_config == nullptr || !m_config->GetValue("jpsngleaderboard", address)) return;
  if (m_context.httpPool == nullptr) return;
  std::shared_ptr<CTndHttpListener2> client = m_context.httpPool->GetListener();
  if (client == nullptr) return;
  client->SetCompletedCallback(m_guard.Bind([](CTndPokerDBJPSNGAuxiliaryDataTable* table, CTndHttpListener2* done,
                                               int32_t status) { table->OnHttpOperationCompleted(done, status); }));
  client->SetFailedCallback(
      m_guard.Bind([](CTndPokerDBJPSNGAuxiliaryDataTable* table, CTndHttpListener2* failed, int32_t code,
                      int32_t status) { table->OnHttpOperationFailed(failed, code, status); }));
  {
    std::shared_ptr<CTndHttpListener2> previous;
    std::lock_guard<std::mutex> lock(m_handlesMutex);
    previous.swap(m_transfer);
    m_transfer = client;
  }
  client->Get(Text(address));
}

void CTndPokerDBJPSNGAuxiliaryDataTable::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t) {
  {
    // A transfer that Clear dropped, or a newer request replaced, is not answered.
    std::lock_guard<std::mutex> lock(m_handlesMutex);
    if (m_transfer.get() != client) return;
  }
  int32_t interval = kDefaultIntervalSeconds;
  const TTndString<char> body = client->GetResponseBody();
  if (!body.empty()) {
    const CTndVariant reply = ParseBody(body);
    StoreEntries(Member(reply, "jpsngs"));
    if (reply.HasKey("interval")) interval = Member(reply, "interval").ToInt32();
  }
  // A non-positive interval would download again at once, forever.
  ScheduleNextDownload(interval > 0 ? interval : kDefaultIntervalSeconds);
  ReleaseTransfer(client);
}

void CTndPokerDBJPSNGAuxiliaryDataTable::OnHttpOperationFailed(CTndHttpListener2* client, int32_t, int32_t) {
  ReleaseTransfer(client);
}

void CTndPokerDBJPSNGAuxiliaryDataTable::StoreEntries(const CTndVariant& games) {
  if (!IsMap(games)) return;
  for (const auto& [name, value] : games.GetMap()) {
    std::shared_ptr<const SEntry> entry = ParseEntry(name, value ? *value : TndEmptyVariant());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_entries[entry->queueId] = std::move(entry);
  }
  if (m_changeMessageId > 0 && m_context.poster != nullptr)
    m_context.poster->PostToAllWindows(static_cast<uint32_t>(m_changeMessageId), CTndVariant());
}

void CTndPokerDBJPSNGAuxiliaryDataTable::ScheduleNextDownload(int32_t intervalSeconds) {
  libvint::IJuggler* juggler = m_context.mainJuggler ? m_context.mainJuggler() : nullptr;
  if (juggler == nullptr) return;
  std::shared_ptr<libvint::IAnimateable> call =
      juggler->DelayCall(m_guard.Bind([](CTndPokerDBJPSNGAuxiliaryDataTable* table, const CTndVariant& argument) {
        table->RequestLeaderboard(argument);
      }),
                         static_cast<int64_t>(intervalSeconds) * 1000, CTndVariant());
  std::shared_ptr<libvint::IAnimateable> previous;
  std::lock_guard<std::mutex> lock(m_handlesMutex);
  previous.swap(m_nextDownload);
  m_nextDownload = std::move(call);
}

void CTndPokerDBJPSNGAuxiliaryDataTable::ReleaseTransfer(CTndHttpListener2* client) {
  std::shared_ptr<CTndHttpListener2> released;
  std::lock_guard<std::mutex> lock(m_handlesMutex);
  if (m_transfer.get() == client) released.swap(m_transfer);
}

bool CTndPokerDBJPSNGAuxiliaryDataTable::IsTransferPendingForTests() {
  std::lock_guard<std::mutex> lock(m_handlesMutex);
  return m_transfer != nullptr;
}

bool CTndPokerDBJPSNGAuxiliaryDataTable::IsDownloadScheduledForTests() {
  std::lock_guard<std::mutex> lock(m_handlesMutex);
  return m_nextDownload != nullptr;
}

void CTndPokerDBJPSNGAuxiliaryDataTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED,
                           [this](const CTndVariant&) { RequestLeaderboard(CTndVariant()); });
}

}  // namespace tndpokerlib
