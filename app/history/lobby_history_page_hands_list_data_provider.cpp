#include "app/history/lobby_history_page_hands_list_data_provider.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "app/history/history_hands_reply.h"
#include "app/history/lobby_history_hands_list_owner.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/user_day_start.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kLogScope = "CLobbyHistoryPageHandsListDataProvider";
constexpr const char* kJsonHeader = "Content-Type: application/json";
// Indices into the item definitions: landscape row, landscape empty bottom
// item, portrait row, portrait empty bottom item.
constexpr int32_t kLandscapeItem = 0;
constexpr int32_t kPortraitItem = 2;

bool IsFilledRecord(const CTndVariant& value) { return IsMap(value) && value.Count() > 0; }

std::vector<int64_t> PathOf(const CTndVariant& record, const char* key) {
  std::vector<int64_t> path;
  const CTndVariant& value = Member(record, key);
  if (value.GetType() == CTndVariant::TYPE_STRING)
    tndpokerlib::TndParseSlashSeparatedIntegers(value.GetStringRef(), path);
  return path;
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& view, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(&view, path).get());
}

libvint::ITextField* TextField(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField))
                           : nullptr;
}

libvint::IImage* Image(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::IImage*>(object->QueryKind(libvint::kQueryKindImage)) : nullptr;
}

TTndString<char> ClockText(uint64_t localSeconds) {
  const time_t seconds = static_cast<time_t>(localSeconds);
  tm parts{};
  gmtime_r(&seconds, &parts);
  char text[16] = {};
  strftime(text, sizeof(text), "%H:%M:%S", &parts);
  return text;
}

int32_t ReadInt(const CTndVariant& value, int32_t fallback) {
  int32_t out = fallback;
  return TndRecord::ReadNumber(&value, out) == TndRecord::ENumberRead::FOUND ? out : fallback;
}

}  // namespace

// The rows' lock: the stage's when one is set, then the list's own, always
// in this order. Taken again on a thread that holds it already, it takes the
// list's own alone: a stage set meanwhile (by a resize on the window's
// thread, which holds that stage and waits for the list) would otherwise be
// taken after the list's own, and the two threads would wait for each other.
class CLobbyHistoryPageHandsListDataProvider::CRowsLock {
 public:
  explicit CRowsLock(const CLobbyHistoryPageHandsListDataProvider& list)
      : m_own(const_cast<std::recursive_mutex&>(list.m_ownLock)), m_outer(t_holder) {
    if (m_outer != &list) m_stage = list.Stage();
    if (m_stage) m_stage->Lock();
    m_own.lock();
    t_holder = &list;
  }
  ~CRowsLock() {
    t_holder = m_outer;
    m_own.unlock();
    if (m_stage) m_stage->Unlock();
  }
  CRowsLock(const CRowsLock&) = delete;
  CRowsLock& operator=(const CRowsLock&) = delete;

 private:
  static thread_local const CLobbyHistoryPageHandsListDataProvider* t_holder;
  std::recursive_mutex& m_own;
  const CLobbyHistoryPageHandsListDataProvider* const m_outer;
  std::shared_ptr<libvint::CDisplayObject> m_stage;
};

thread_local const CLobbyHistoryPageHandsListDataProvider* CLobbyHistoryPageHandsListDataProvider::CRowsLock::t_holder =
    nullptr;

CLobbyHistoryPageHandsListDataProvider::CLobbyHistoryPageHandsListDataProvider(ILobbyHistoryHandsListOwner* owner,
                                                                               const SLobbyHistoryServices& services)
    : m_owner(owner), m_services(services) {
  auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_services.selector.store,
                                                                                 tndpokerlib::kAppConfigTableGuid);
  CTndVariant base;
  if (config != nullptr && config->GetValue("pokercapi", base) && base.GetType() == CTndVariant::TYPE_STRING)
    m_baseUrl = base.GetStringRef();
}

CLobbyHistoryPageHandsListDataProvider::~CLobbyHistoryPageHandsListDataProvider() {
  if (m_listener) m_listener->Abort();
}

void CLobbyHistoryPageHandsListDataProvider::SetStage(const std::shared_ptr<libvint::CDisplayObject>& stage) {
  const std::lock_guard<std::mutex> lock(m_stageMutex);
  m_stage = stage;
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryPageHandsListDataProvider::Stage() const {
  const std::lock_guard<std::mutex> lock(m_stageMutex);
  return m_stage.lock();
}

void CLobbyHistoryPageHandsListDataProvider::DetachOwner() {
  const CRowsLock lock(*this);
  m_owner = nullptr;
  if (m_listener) m_listener->Abort();
  m_listener.reset();
}

bool CLobbyHistoryPageHandsListDataProvider::HasEmptyBottomItem() {
  return IsMap(ItemDefinition(1)) && m_minRecords >= 0 && static_cast<int32_t>(m_rows.Shown().size()) > m_minRecords;
}

int32_t CLobbyHistoryPageHandsListDataProvider::GetCount() {
  const CRowsLock lock(*this);
  return static_cast<int32_t>(m_rows.Shown().size()) + (HasEmptyBottomItem() ? 1 : 0);
}

int32_t CLobbyHistoryPageHandsListDataProvider::GetShownRowCount() {
  const CRowsLock lock(*this);
  return static_cast<int32_t>(m_rows.Shown().size());
}

bool CLobbyHistoryPageHandsListDataProvider::IsFetching() {
  const CRowsLock lock(*this);
  return m_listener != nullptr;
}

int32_t CLobbyHistoryPageHandsListDataProvider::GetItemViewType(int32_t position) {
  const CRowsLock lock(*this);
  return IsMap(ItemDefinition(1)) && position == static_cast<int32_t>(m_rows.Shown().size()) ? 1 : 0;
}

const CTndVariant& CLobbyHistoryPageHandsListDataProvider::ItemDefinition(int32_t viewType) const {
  return m_items[(m_orientation == 2 ? kLandscapeItem : kPortraitItem) + (viewType == 1 ? 1 : 0)];
}

const CLobbyHistoryPageHandsListDataProvider::SOrientationSettings& CLobbyHistoryPageHandsListDataProvider::Settings()
    const {
  return m_settings[m_orientation == 2 ? 1 : 0];
}

// Observers are told with the rows locked, so the stage lock always comes
// before the observers' own.
void CLobbyHistoryPageHandsListDataProvider::NotifyDataSetChanged() {
  const CRowsLock lock(*this);
  if (m_services.textures != nullptr) m_cardDeck = m_services.textures->GetCardDeckId();
  libvint::CTndListDataProviderBase::NotifyDataSetChanged();
}

bool CLobbyHistoryPageHandsListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                            const TTndString<char>& prefix) {
  if (!IsFilledRecord(definitions) || m_services.pool == nullptr) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  const CTndVariant& landscape = Member(definitions, (prefix + "ItemLandscape").c_str());
  // The client runs on the desktop, where a portrait item may be missing.
  if (!IsFilledRecord(landscape)) return false;
  m_items[0] = landscape;
  m_items[1] = Member(definitions, (prefix + "EmptyBottomItemLandscape").c_str());
  m_items[2] = Member(definitions, (prefix + "ItemPortrait").c_str());
  m_items[3] = Member(definitions, (prefix + "EmptyBottomItemPortrait").c_str());
  if (const CTndVariant* normal = MemberPointer(*config, "colorNormalRow"))
    m_normalColor = TndRecord::UInt32(*normal, m_normalColor);
  if (const CTndVariant* selected = MemberPointer(*config, "colorSelectedRow"))
    m_selectedColor = TndRecord::UInt32(*selected, m_selectedColor);
  m_settings[0] = SOrientationSettings();
  m_settings[1] = SOrientationSettings();
  const CTndVariant& patterns = Member(*config, "childrenPatterns");
  const char* names[2] = {"portrait", "landscape"};
  for (int32_t entry = 0; entry < 2; ++entry) {
    const CTndVariant& paths = Member(patterns, names[entry]);
    SOrientationSettings& settings = m_settings[entry];
    settings.rowSelection = PathOf(paths, "rowSelection");
    settings.timeText = PathOf(paths, "timeText");
    settings.cardsContainer = PathOf(paths, "cardsContainer");
    settings.potText = PathOf(paths, "potText");
    settings.winningsText = PathOf(paths, "winningsText");
    settings.minRecords = ReadInt(Member(Member(*config, "minRecordsForEmptyItem"), names[entry]), -1);
  }
  m_orientation = m_services.selector.Orientation() == 2 ? 2 : 1;
  m_minRecords = Settings().minRecords;
  if (m_services.textures != nullptr) m_cardDeck = m_services.textures->GetCardDeckId();
  return true;
}

uint64_t CLobbyHistoryPageHandsListDataProvider::TodayStart() const {
  const int64_t now = m_services.selector.ServerNow();
  return tndpokerlib::TndUserDayStart(now < 0 ? 0 : static_cast<uint64_t>(now));
}

bool CLobbyHistoryPageHandsListDataProvider::ApplyFilters(const CTndVariant& filters) {
  if (MemberPointer(filters, "handId") != nullptr) return false;
  const CTndVariant* date = MemberPointer(filters, "selectedDate");
  if (date == nullptr) return false;
  uint64_t day = 0;
  TndRecord::ReadNumber(date, day);
  CancelRequest();
  const CTndVariant* type = MemberPointer(filters, "tableType");
  const int32_t tableType = type != nullptr ? ReadInt(*type, 0) : -1;
  const CRowsLock lock(*this);
  bool buyInChanged = false;
  if (const CTndVariant* buyIn = MemberPointer(filters, "buyIn")) {
    const int32_t chosen = ReadInt(*buyIn, 0);
    buyInChanged = chosen != m_buyInFilter;
    m_buyInFilter = chosen;
  }
  m_refresh = day == TodayStart();
  if (day != m_listingDay || tableType != m_listingTableType) {
    Clear();
    NotifyDataSetChanged();
    m_listingDay = day;
    m_listingTableType = tableType;
    m_pages = 0;
    SendRequest(0);
    return true;
  }
  if (m_refresh || m_cursor != 0) {
    m_pages = 0;
    SendRequest(m_cursor);
    return false;
  }
  if (buyInChanged) {
    ApplyBuyInFilter();
    NotifyDataSetChanged();
  }
  return false;
}

bool CLobbyHistoryPageHandsListDataProvider::SetOrientation(int32_t orientation) {
  const CRowsLock lock(*this);
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  m_minRecords = Settings().minRecords;
  NotifyDataSetChanged();
  return true;
}

void CLobbyHistoryPageHandsListDataProvider::CancelRequest() {
  const CRowsLock lock(*this);
  if (!m_listener) return;
  m_listener->Abort();
  m_listener.reset();
}

void CLobbyHistoryPageHandsListDataProvider::Clear() {
  CancelRequest();
  const CRowsLock lock(*this);
  ClearRows();
}

void CLobbyHistoryPageHandsListDataProvider::ClearRows() {
  m_rows.Clear();
  m_buyInFilter = 0;
  m_cursor = 0;
  m_refresh = false;
}

std::map<TTndString<char>, int32_t> CLobbyHistoryPageHandsListDataProvider::GetBuyIns() {
  const CRowsLock lock(*this);
  return m_rows.BuyIns();
}

int32_t CLobbyHistoryPageHandsListDataProvider::GetBuyInCount() {
  const CRowsLock lock(*this);
  return static_cast<int32_t>(m_rows.BuyIns().size());
}

bool CLobbyHistoryPageHandsListDataProvider::SetSelectedRow(int32_t position) {
  const CRowsLock lock(*this);
  if (position == m_selected) return false;
  m_selected = position;
  NotifyDataSetChanged();
  return true;
}

bool CLobbyHistoryPageHandsListDataProvider::SetSortOrder(int32_t column, bool ascending) {
  const CRowsLock lock(*this);
  if (column == m_sortColumn && ascending == m_ascending) return false;
  m_ascending = ascending;
  if (column != m_sortColumn) {
    m_sortColumn = column;
    m_rows.Sort(m_sortColumn);
  }
  return true;
}

bool CLobbyHistoryPageHandsListDataProvider::GetRow(int32_t position, SHistoryHandRecord& row) {
  const CRowsLock lock(*this);
  const int32_t count = static_cast<int32_t>(m_rows.Shown().size());
  if (position < 0 || position >= count) return false;
  row = *m_rows.Shown()[static_cast<size_t>(m_ascending ? count - 1 - position : position)];
  return true;
}

void CLobbyHistoryPageHandsListDataProvider::ApplyBuyInFilter() {
  const CRowsLock lock(*this);
  m_rows.ApplyBuyInFilter(m_buyInFilter, m_sortColumn);
}

std::shared_ptr<libvint::CDisplayObject> CLobbyHistoryPageHandsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const CRowsLock lock(*this);
  libvint::CDisplayObjectsCreator* creator =
      m_services.selector.creator != nullptr ? m_services.selector.creator : GetCreator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const int32_t viewType = GetItemViewType(position);
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view && IsFilledRecord(ItemDefinition(viewType))) view = creator->CreateFromDefinition(ItemDefinition(viewType));
  if (!view || viewType == 1) return view;
  const int32_t count = static_cast<int32_t>(m_rows.Shown().size());
  DrawRow(*view, position, *m_rows.Shown()[static_cast<size_t>(m_ascending ? count - 1 - position : position)]);
  return view;
}

TTndString<char> CLobbyHistoryPageHandsListDataProvider::FormatAmount(int64_t amount) {
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_services.selector.currencyFormatter;
  if (formatter == nullptr) return TTndString<char>::Format("%lld", static_cast<long long>(amount));
  const bool cash = m_owner != nullptr && m_owner->GetTableType() == 0;
  return cash ? formatter->FormatMoney(amount, 1) : formatter->FormatCredits(amount, 1);
}

void CLobbyHistoryPageHandsListDataProvider::DrawRow(libvint::CDisplayObject& view, int32_t position,
                                                     const SHistoryHandRecord& row) {
  const SOrientationSettings& settings = Settings();
  if (libvint::CDisplayObject* selection = ChildAt(view, settings.rowSelection))
    selection->SetColor(position == m_selected ? m_selectedColor : m_normalColor);
  if (libvint::ITextField* time = TextField(ChildAt(view, settings.timeText)))
    time->SetText(ClockText(tndpokerlib::TndUserLocalTime(row.time)));
  if (libvint::ITextField* pot = TextField(ChildAt(view, settings.potText))) pot->SetText(FormatAmount(row.pot));
  if (libvint::ITextField* winnings = TextField(ChildAt(view, settings.winningsText)))
    winnings->SetText(FormatAmount(row.winnings));
  libvint::CDisplayObject* cards = ChildAt(view, settings.cardsContainer);
  if (cards == nullptr) return;
  for (int32_t i = 0; i < cards->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(cards->GetChildAt(i).get());
    if (child == nullptr) continue;
    const bool shown = static_cast<size_t>(i) < row.cards.size();
    libvint::IImage* image = shown ? Image(child) : nullptr;
    if (image != nullptr)
      image->SetTextureByName(
          TTndString<char>::Format("%s/card-%s", m_cardDeck.c_str(), row.cards[static_cast<size_t>(i)].c_str()));
    child->SetVisible(shown && image != nullptr);
  }
}

TTndString<char> CLobbyHistoryPageHandsListDataProvider::Locale() {
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.selector.store, tndpokerlib::kUserSettingsTableGuid);
  CTndVariant language;
  if (settings != nullptr && settings->GetValue("language", language))
    return language.GetType() == CTndVariant::TYPE_STRING ? language.GetStringRef() : TTndString<char>();
  const TTndString<char> code = m_services.LanguageCode();
  return code.empty() ? TTndString<char>("fr_FR") : code;
}

bool CLobbyHistoryPageHandsListDataProvider::SendRequest(uint64_t handId) {
  if (m_pages >= kMaxPages || m_rows.Count() >= static_cast<size_t>(kMaxHands)) {
    EndListing();
    return false;
  }
  if (!m_listener) m_listener = m_services.pool != nullptr ? m_services.pool->GetListener() : nullptr;
  if (!m_listener) return false;
  if (!StartRequest(m_listener, handId)) {
    m_listener.reset();
    return false;
  }
  m_askedHandId = handId;
  ++m_pages;
  return true;
}

bool CLobbyHistoryPageHandsListDataProvider::StartRequest(const std::shared_ptr<tndpokerlib::CTndHttpListener2>& client,
                                                          uint64_t handId) {
  const std::weak_ptr<CLobbyHistoryPageHandsListDataProvider> self = weak_from_this();
  // Set again before each request; refused (and kept) from inside a callback.
  client->SetCompletionCallback([self](tndpokerlib::CTndHttpListener2* done, int32_t status) {
    if (auto list = self.lock())
      tndpokerlib::TndRunGuarded(kLogScope, "OnHttpOperationCompleted",
                                 [&] { list->OnHttpOperationCompleted(done, status); });
  });
  client->SetFailureCallback([self](tndpokerlib::CTndHttpListener2* done, int32_t code, int32_t status) {
    if (auto list = self.lock())
      tndpokerlib::TndRunGuarded(kLogScope, "OnHttpOperationFailed",
                                 [&] { list->OnHttpOperationFailed(done, code, status); });
  });
  auto* session = tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(m_services.selector.store,
                                                                          tndpokerlib::kPokerTokenDataTableGuid);
  CTndObject body;
  body.SetString("playerid", session != nullptr ? session->GetPlayerId() : TTndString<char>());
  body.SetString("tandutoken", session != nullptr ? session->GetSessionToken() : TTndString<char>());
  body.SetUInt64("stime", m_listingDay);
  if (m_listingTableType >= 0) body.SetInt("tabletype", m_listingTableType);
  body.SetString("locale", Locale());
  if (handId != 0) body.SetUInt64("hid", handId);
  return client->Post(m_baseUrl + "/poker/handhistory/gethands", TndObjectToJson(body), {kJsonHeader});
}

bool CLobbyHistoryPageHandsListDataProvider::IsHeld(tndpokerlib::CTndHttpListener2* client) const {
  return client != nullptr && m_listener.get() == client;
}

void CLobbyHistoryPageHandsListDataProvider::OnHttpOperationCompleted(tndpokerlib::CTndHttpListener2* client,
                                                                      int32_t httpStatus) {
  SHistoryHandsReply reply;
  if (httpStatus == 200) TndParseHistoryHandsReply(client->GetResponseBody(), reply);
  const CRowsLock lock(*this);
  if (!IsHeld(client)) return;
  if (httpStatus != 200 || !reply.hasStatus || !reply.ok) {
    // A reply without "status" is a failure too: nothing else would end the wait.
    m_listener.reset();
    ReportFinished(true);
    return;
  }
  ApplyReply(reply);
}

void CLobbyHistoryPageHandsListDataProvider::OnHttpOperationFailed(tndpokerlib::CTndHttpListener2* client,
                                                                   int32_t transferCode, int32_t) {
  const CRowsLock lock(*this);
  if (!IsHeld(client)) return;
  m_listener.reset();
  if (transferCode != tndpokerlib::CTndHttpListener2::kTransferAborted) ReportFinished(true);
}

void CLobbyHistoryPageHandsListDataProvider::ApplyReply(const SHistoryHandsReply& reply) {
  const size_t added = m_refresh ? m_rows.Merge(reply.hands, kMaxHands) : m_rows.Append(reply.hands, kMaxHands);
  m_rows.AddRefs(reply.refs);
  if (reply.handEntries == 0 || added != 0 || !reply.refs.empty()) {
    ApplyBuyInFilter();
    NotifyDataSetChanged();
    ReportFinished(false);
  }
  FollowUp(reply, added);
}

void CLobbyHistoryPageHandsListDataProvider::FollowUp(const SHistoryHandsReply& reply, size_t added) {
  if (!reply.hasNextHandId) {
    EndListing();
    return;
  }
  uint64_t next = reply.nextHandId;
  if (m_refresh && added < reply.handEntries) {
    // A refresh that adds nothing has met the hands already held.
    if (added == 0 || m_rows.Count() == 0) {
      EndListing();
      return;
    }
    next = m_rows.OldestHandId();
  } else {
    m_cursor = next;
  }
  // Pages go from newer to older hands: one that does not move on repeats.
  if (m_askedHandId != 0 && next >= m_askedHandId) {
    EndListing();
    return;
  }
  SendRequest(next);
}

void CLobbyHistoryPageHandsListDataProvider::EndListing() {
  m_refresh = false;
  m_cursor = 0;
  m_listener.reset();
}

void CLobbyHistoryPageHandsListDataProvider::ReportFinished(bool failure) {
  if (m_owner != nullptr) m_owner->OnHandsRequestFinished(failure);
}
