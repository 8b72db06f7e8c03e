#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/selectors/lobby_mtt_list_owner.h"
#include "app/selectors/lobby_mtt_list_sort.h"
#include "app/selectors/lobby_mtt_specific_view.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using Paths = CLobbyGamesSelectorMttListDataProvider::SMttListChildPaths;

constexpr float kDisabledButtonAlpha = 0.4f;

// The owner's stage locked for the scope; nothing while it has none.
class CStageLock {
 public:
  explicit CStageLock(ILobbyMttListOwner* owner) : m_stage(owner != nullptr ? owner->GetListStage() : nullptr) {
    if (m_stage) m_stage->Lock();
  }
  ~CStageLock() {
    if (m_stage) m_stage->Unlock();
  }
  CStageLock(const CStageLock&) = delete;
  CStageLock& operator=(const CStageLock&) = delete;

 private:
  std::shared_ptr<libvint::CDisplayObject> m_stage;
};

bool IsInteger(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return type >= CTndVariant::TYPE_INT16 && type <= CTndVariant::TYPE_UINT64;
}

bool IsNonEmptyMap(const CTndVariant* value) { return value != nullptr && IsMap(*value) && value->Count() > 0; }

bool IsNonEmptyContainer(const CTndVariant& value) { return (IsMap(value) || IsArray(value)) && value.Count() > 0; }

std::string Folded(const std::string& text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool HasTag(const CTndVariant& record, const char* tag) {
  for (const TndVariantPtr& element : Elements(Member(record, "tournamentTags")))
    if (element && Text(*element) == tag) return true;
  return false;
}

libvint::CDisplayObject* Child(libvint::CDisplayObject* view, const std::vector<int64_t>& path) {
  if (view == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(view, path).get());
}

libvint::CTextField* TextChild(libvint::CDisplayObject* view, const std::vector<int64_t>& path) {
  return dynamic_cast<libvint::CTextField*>(Child(view, path));
}

void SetText(libvint::CDisplayObject* view, const std::vector<int64_t>& path, const TTndString<char>& text,
             const uint32_t* color = nullptr) {
  libvint::CTextField* field = TextChild(view, path);
  if (field == nullptr) return;
  field->SetText(text);
  if (color != nullptr) field->SetTextColor(*color);
}

void SetVisible(libvint::CDisplayObject* view, const std::vector<int64_t>& path, bool visible,
                const uint32_t* colorWhenVisible = nullptr) {
  libvint::CDisplayObject* element = Child(view, path);
  if (element == nullptr) return;
  element->SetVisible(visible);
  if (visible && colorWhenVisible != nullptr) element->SetColor(*colorWhenVisible);
  // A value shown with its caption in a cell of their own takes the caption along.
  libvint::CDisplayObject* cell = element->GetParent();
  if (cell != nullptr && cell != view && Member(cell->GetTag(), "hidesWithValue").ToBool()) cell->SetVisible(visible);
}

void SetColor(libvint::CDisplayObject* view, const std::vector<int64_t>& path, uint32_t color) {
  if (libvint::CDisplayObject* element = Child(view, path)) element->SetColor(color);
}

// An icon with the texture when it has one, hidden without.
void SetIcon(libvint::CDisplayObject* view, const std::vector<int64_t>& path, const TTndString<char>& texture,
             uint32_t color) {
  libvint::CDisplayObject* element = Child(view, path);
  if (element == nullptr) return;
  element->SetVisible(!texture.empty());
  if (texture.empty()) return;
  if (auto* image = dynamic_cast<libvint::CImage*>(element)) image->SetTextureByName(texture);
  element->SetColor(color);
}

// The list's item id of a row: its tournament id, none without one.
int32_t ItemIdOf(const tndpokerlib::TndTournamentRecordPtr& row) {
  const uint64_t trid = row ? row->Listing().rowId : 0;
  return trid != 0 ? static_cast<int32_t>(trid) : libvint::CListView::kNoItemId;
}

// "%d", as the favourites keys are written.
TTndString<char> IdKey(int64_t id) { return TTndString<char>::Format("%d", static_cast<int>(id)); }

uint32_t ColorOf(const CTndVariant& colors, const char* key, uint32_t fallback) {
  const CTndVariant* value = MemberPointer(colors, key);
  return value != nullptr ? TndRecord::UInt32(*value, fallback) : fallback;
}

}  // namespace

const char* const CLobbyGamesSelectorMttListDataProvider::SMttListChildPaths::kKeys[kCount] = {
    "firstColumnBack",
    "firstColumnText",
    "firstColumnTimeText",
    "itemBackground",
    "iconPinned",
    "iconTrophy",
    "textTournamentName",
    "containerTournamentIcons",
    "backgroundTournamentIcons",
    "containerTournamentIconsVariant2",
    "iconTickets",
    "iconPromo",
    "iconTwitch",
    "iconBingoPromo",
    "textBuyIn",
    "iconRegisteredIndicator",
    "textPrizepool",
    "textPlayers",
    "backgroundTournamentInfoIcons",
    "iconSeats6",
    "iconSeats9",
    "containerRebuy",
    "iconRebuy",
    "textRebuyAddonIndicator",
    "iconTourTypeIndicator1",
    "iconTourTypeIndicator2",
    "iconBounty",
    "textEstimated",
    "containerFavoritesIcons",
    "iconFavoritesNormal",
    "iconFavoritesSelected",
};

const char* const CLobbyGamesSelectorMttListDataProvider::SMttExpandedRowChildPaths::kKeys[kCount] = {
    "textTournamentName",    "textPrizepool",  "textPaidPlaces",   "textStartingStack",
    "textGameType",          "textLevelUp",    "textBlinds",       "textAddonRebuy",
    "textRebuyAddonLevels",  "textRebuy",      "textAddon",        "textBountyPrizepool",
    "textBountyProgressive", "buttonRegister", "buttonUnregister", "buttonOpenTable",
};

CLobbyGamesSelectorMttListDataProvider::CLobbyGamesSelectorMttListDataProvider(ILobbyMttListOwner* owner,
                                                                               const STalmirSelectorServices& services)
    : m_owner(owner), m_services(services) {
  m_tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      services.store, tndpokerlib::kTournamentsDataTableGuid);
  m_tickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
      services.store, tndpokerlib::kTournamentTicketsTableGuid);
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(services.store, tndpokerlib::kAppConfigTableGuid);
  CTndVariant threshold;
  if (config == nullptr || !config->GetValue("tournamentViewTime2ShowCountdown", threshold)) return;
  if (threshold.GetType() == CTndVariant::TYPE_STRING)
    m_countdownThreshold = std::strtoull(threshold.GetStringRef().c_str(), nullptr, 10);
  else if (TndRecord::IsConvertible(threshold))
    m_countdownThreshold = threshold.ToUInt64();
}

CLobbyGamesSelectorMttListDataProvider::~CLobbyGamesSelectorMttListDataProvider() { StopWorker(); }

int64_t CLobbyGamesSelectorMttListDataProvider::Now() const { return tndpokerlib::TndGetServerTime(); }

int32_t CLobbyGamesSelectorMttListDataProvider::TrailingCount() const {
  return IsMap(m_trailingTemplates[m_orientation == 2 ? 1 : 0]) ? 1 : 0;
}

int32_t CLobbyGamesSelectorMttListDataProvider::CountLocked() const {
  const int32_t rows = ShownPinnedCount() + static_cast<int32_t>(m_rows.size());
  return rows + (rows > 0 && m_expandedIndex >= 0 ? 1 : 0) + TrailingCount();
}

int32_t CLobbyGamesSelectorMttListDataProvider::GetCount() {
  CStageLock lock(m_owner);
  return CountLocked();
}

CTndVariant CLobbyGamesSelectorMttListDataProvider::GetItem(int32_t position) {
  CStageLock lock(m_owner);
  return GetRowAt(position);
}

// The details and trailing rows are no tournament: a list that keeps the
// rows in sight across a rebuild must not anchor on them (a list that showed
// only the trailing row would open at the end of the rows that arrive).
int32_t CLobbyGamesSelectorMttListDataProvider::GetItemId(int32_t position) {
  const uint64_t id = GetTournamentIdAt(position);
  return id != 0 ? static_cast<int32_t>(id) : libvint::CListView::kNoItemId;
}

int32_t CLobbyGamesSelectorMttListDataProvider::FindItemIdPosition(int32_t itemId) {
  CStageLock lock(m_owner);
  const int32_t pinnedShown = ShownPinnedCount();
  int32_t pinned = m_pinnedIds.Find(itemId);
  if (pinned >= pinnedShown) pinned = -1;
  const int32_t row = m_rowIds.Find(itemId);
  if (pinned == kPositionUnknown || row == kPositionUnknown || (pinned >= 0 && row >= 0)) return kPositionUnknown;
  if (pinned >= 0) return PositionOfIndex(pinned);
  if (row < 0) return -1;
  const int32_t count = static_cast<int32_t>(m_rows.size());
  return PositionOfIndex(pinnedShown + (m_ascending.load() ? row : count - 1 - row));
}

int32_t CLobbyGamesSelectorMttListDataProvider::PositionOfIndex(int32_t index) const {
  return m_expandedIndex >= 0 && index > m_expandedIndex ? index + 1 : index;
}

void CLobbyGamesSelectorMttListDataProvider::IndexRows(const TRows& rows, libvint::CItemIdIndex& ids) {
  ids.Rebuild(static_cast<int32_t>(rows.size()),
              [&rows](int32_t place) { return ItemIdOf(rows[static_cast<size_t>(place)]); });
}

int32_t CLobbyGamesSelectorMttListDataProvider::GetViewTypeCount() { return TrailingCount() != 0 ? 3 : 2; }

int32_t CLobbyGamesSelectorMttListDataProvider::GetItemViewType(int32_t position) {
  CStageLock lock(m_owner);
  const int32_t count = CountLocked();
  if (TrailingCount() != 0 && position == count - 1) return 2;
  if (m_expandedIndex >= 0 && position == m_expandedIndex + 1 && position < count) return 1;
  return 0;
}

CTndVariant CLobbyGamesSelectorMttListDataProvider::GetRowAt(int32_t position) {
  const tndpokerlib::TndTournamentRecordPtr row = RowAt(position);
  return row ? row->Unpack() : CTndVariant();
}

tndpokerlib::TndTournamentRecordPtr CLobbyGamesSelectorMttListDataProvider::RowAt(int32_t position) {
  CStageLock lock(m_owner);
  if (position < 0 || position >= CountLocked() - TrailingCount()) return nullptr;
  if (m_expandedIndex >= 0 && position == m_expandedIndex + 1) return nullptr;
  const int32_t index = m_expandedIndex >= 0 && position > m_expandedIndex + 1 ? position - 1 : position;
  const int32_t pinned = ShownPinnedCount();
  if (index < pinned) return m_pinned[static_cast<size_t>(index)];
  const size_t row = static_cast<size_t>(index - pinned);
  if (row >= m_rows.size()) return nullptr;
  return m_rows[m_ascending.load() ? row : m_rows.size() - 1 - row];
}

uint64_t CLobbyGamesSelectorMttListDataProvider::GetTournamentIdAt(int32_t position) {
  const tndpokerlib::TndTournamentRecordPtr row = RowAt(position);
  return row ? row->Listing().rowId : 0;
}

CTndVariant CLobbyGamesSelectorMttListDataProvider::GetExpandedItem() {
  CStageLock lock(m_owner);
  if (m_expandedIndex < 0 || m_expandedId == 0 || GetTournamentIdAt(m_expandedIndex) != m_expandedId) return {};
  return GetRowAt(m_expandedIndex);
}

const CTndVariant& CLobbyGamesSelectorMttListDataProvider::TemplateFor(int32_t viewType) const {
  const size_t orientation = m_orientation == 2 ? 1 : 0;
  if (viewType == 1) return m_detailsTemplates[orientation];
  if (viewType == 2) return m_trailingTemplates[orientation];
  return m_normalTemplates[orientation];
}

std::shared_ptr<libvint::CDisplayObject> CLobbyGamesSelectorMttListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = m_services.creator != nullptr ? m_services.creator : GetCreator();
  if (creator == nullptr) return nullptr;
  CStageLock lock(m_owner);
  if (position < 0 || position >= CountLocked()) return nullptr;
  const int32_t viewType = GetItemViewType(position);
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) view = creator->CreateFromDefinition(TemplateFor(viewType));
  if (!view) return nullptr;
  if (viewType == 0) SetupNormalRowData(position, view.get());
  if (viewType == 1) SetupExpandedRowData(view.get());
  return view;
}

void CLobbyGamesSelectorMttListDataProvider::ReadColors(const CTndVariant& colors) {
  if (const CTndVariant* all = MemberPointer(colors, "firstColumnDefaultBack"))
    m_firstColumnColors.fill(TndRecord::UInt32(*all));
  m_firstColumnColors[kColorAvailable] =
      ColorOf(colors, "firstColumnAvailableBack", m_firstColumnColors[kColorAvailable]);
  m_firstColumnColors[kColorLateReg] = ColorOf(colors, "firstColumnLateRegBack", m_firstColumnColors[kColorLateReg]);
  m_firstColumnColors[kColorClosed] = ColorOf(colors, "firstColumnClosedRegBack", m_firstColumnColors[kColorClosed]);
  if (const CTndVariant* even = MemberPointer(colors, "itemBackEven"))
    m_backgroundColors.fill(TndRecord::UInt32(*even));
  m_backgroundColors[1] = ColorOf(colors, "itemBackOdd", m_backgroundColors[1]);
  if (const CTndVariant* set1 = MemberPointer(colors, "itemElementsSet1Default"))
    m_elementColors.fill(TndRecord::UInt32(*set1));
  m_elementColors[1] = ColorOf(colors, "itemElementsSet2Default", m_elementColors[1]);
}

void CLobbyGamesSelectorMttListDataProvider::ReadTextures(const CTndVariant& textures) {
  // "phase" has a key of its own here: without one its speed mark could never show.
  static const char* const kKeys[kTextureCount] = {"flip",  "hyper", "qualifier",         "slow",
                                                   "turbo", "phase", "bountyTypeDefault", "bountyTypeJPPKO"};
  for (size_t i = 0; i < kTextureCount; ++i)
    if (const CTndVariant* name = MemberPointer(textures, kKeys[i]); name != nullptr && !Text(*name).empty())
      m_textures[i] = Text(*name);
}

void CLobbyGamesSelectorMttListDataProvider::ReadPaths(const CTndVariant& config) {
  const char* const kOrientations[2] = {"portrait", "landscape"};
  for (size_t o = 0; o < 2; ++o) {
    const CTndVariant& list = Member(Member(config, "childrenPatterns"), kOrientations[o]);
    for (size_t i = 0; i < SMttListChildPaths::kCount; ++i)
      if (const CTndVariant* path = MemberPointer(list, SMttListChildPaths::kKeys[i]);
          path != nullptr && path->GetType() == CTndVariant::TYPE_STRING)
        tndpokerlib::TndParseSlashSeparatedIntegers(path->GetStringRef(), m_listPaths[o].paths[i]);
    const CTndVariant& details = Member(Member(config, "childrenPatternsExpandedRow"), kOrientations[o]);
    for (size_t i = 0; i < SMttExpandedRowChildPaths::kCount; ++i)
      if (const CTndVariant* path = MemberPointer(details, SMttExpandedRowChildPaths::kKeys[i]);
          path != nullptr && path->GetType() == CTndVariant::TYPE_STRING)
        tndpokerlib::TndParseSlashSeparatedIntegers(path->GetStringRef(), m_expandedPaths[o].paths[i]);
  }
}

bool CLobbyGamesSelectorMttListDataProvider::Init(const CTndVariant& definition, const TTndString<char>& prefix) {
  const CTndVariant* config = MemberPointer(definition, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr || !IsMap(*config)) return false;
  const auto templateOf = [&](const char* suffix) { return MemberPointer(definition, (prefix + suffix).c_str()); };
  const CTndVariant* normalLandscape = templateOf("DataProviderItemLandscape");
  const CTndVariant* detailsLandscape = templateOf("DataProviderExpandedItemLandscape");
  const CTndVariant* trailingLandscape = templateOf("DataProviderEmptyItemLandscape");
  const CTndVariant* normalPortrait = templateOf("DataProviderItemPortrait");
  const CTndVariant* detailsPortrait = templateOf("DataProviderExpandedItemPortrait");
  const CTndVariant* trailingPortrait = templateOf("DataProviderEmptyItemPortrait");
  if (!IsNonEmptyMap(normalLandscape) || !IsNonEmptyMap(detailsLandscape)) return false;
  const bool portraitRequired = m_services.PlatformId() != 1;
  if (portraitRequired && (!IsNonEmptyMap(normalPortrait) || !IsNonEmptyMap(detailsPortrait))) return false;
  m_normalTemplates = {normalPortrait != nullptr ? *normalPortrait : CTndVariant(), *normalLandscape};
  m_detailsTemplates = {detailsPortrait != nullptr ? *detailsPortrait : CTndVariant(), *detailsLandscape};
  m_trailingTemplates = {
      trailingPortrait != nullptr && IsMap(*trailingPortrait) ? *trailingPortrait : CTndVariant(),
      trailingLandscape != nullptr && IsMap(*trailingLandscape) ? *trailingLandscape : CTndVariant()};
  ReadPaths(*config);
  ReadColors(Member(*config, "colors"));
  ReadTextures(Member(*config, "textures"));
  if (config->HasKey("maxPinnedMtt"))
    m_maxPinned = static_cast<int32_t>(CLobbyMttListSort::NumberOf(*config, "maxPinnedMtt"));
  m_detailsSubscription = Member(*config, "useMttLevel3Data").ToBool();
  if (const CTndVariant* filter = MemberPointer(*config, "staticFilter"); filter != nullptr && IsMap(*filter))
    SetStaticFilter(*filter);
  m_countdownWindow = static_cast<int32_t>(CLobbyMttListSort::NumberOf(*config, "animateLateRegTimeTillEnd"));
  if (m_countdownWindow > 0)
    m_countdownListener =
        libvint::CEventListener::Create("timer", [this](libvint::IEvent* event) { OnCountdownTimer(event); });
  ReloadTexts();
  m_orientation = m_services.Orientation() == 1 ? 1 : 2;
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::SetStaticFilter(const CTndVariant& filter) {
  // Its own copy: the worker reads it without a lock.
  m_staticFilter = CTndVariant();
  m_staticFilter.DeepCopyFrom(filter);
}

bool CLobbyGamesSelectorMttListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::SetActive(bool active) {
  if (!active) StopWorker();
}

bool CLobbyGamesSelectorMttListDataProvider::SetTimeZoneOffset(int32_t seconds) {
  if (seconds == m_timeZoneOffset) return false;
  m_timeZoneOffset = seconds;
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::SetFavorites(const CTndVariant& favorites) {
  CTndVariant copy;
  copy.DeepCopyFrom(favorites);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_favorites = std::move(copy);
}

bool CLobbyGamesSelectorMttListDataProvider::SetFilter(const CTndVariant& filter, bool rebuildOnClear) {
  bool rebuild = false;
  if (IsMap(filter) && filter.Count() > 0) {
    bool asksPinned = false;
    for (const TndVariantPtr& tag : Elements(Member(filter, "tags")))
      if (tag && Text(*tag) == "pinned") asksPinned = true;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      m_dynamicFilter = CTndVariant();
      m_dynamicFilter.DeepCopyFrom(filter);
      m_filterActive = true;
      m_filterAsksPinned = asksPinned;
    }
    rebuild = true;
  } else {
    bool wasActive = false;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      wasActive = m_filterActive.exchange(false);
      m_filterAsksPinned = false;
      m_dynamicFilter = CTndVariant();
    }
    rebuild = wasActive && rebuildOnClear;
  }
  if (!rebuild) return false;
  {
    CStageLock lock(m_owner);
    SetExpandedRow(-1);
  }
  try {
    StartWorker();
  } catch (const std::system_error& error) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CLobbyGamesSelectorMttListDataProvider::SetFilter] The list worker could not start: %s", error.what()));
    return false;
  }
  return true;
}

bool CLobbyGamesSelectorMttListDataProvider::HasTicket(const CTndVariant& record) {
  const CTndVariant* id = MemberPointer(record, "trid");
  return id != nullptr && HasTicket(id->ToUInt64(), CLobbyMttListSort::NumberOf(record, "buyIn"), record);
}

bool CLobbyGamesSelectorMttListDataProvider::HasTicketByListing(const tndpokerlib::CTndTournamentRecord& record) {
  const tndpokerlib::STndTournamentListing& listing = record.Listing();
  // The tickets table reads a tag that is no text as an empty text, which the listing leaves out.
  if (m_tickets == nullptr) return false;
  if (!listing.nonTextTag)
    return m_tickets->CountTickets(listing.trid, listing.buyIn, listing.tags, true, false, true) > 0;
  CTndVariant tags;
  record.FindMember("tournamentTags", tags);
  return m_tickets->CountTickets(listing.trid, listing.buyIn, tags, true, false, true) > 0;
}

bool CLobbyGamesSelectorMttListDataProvider::HasTicket(uint64_t id, int64_t buyIn, const CTndVariant& record) {
  return m_tickets != nullptr &&
         m_tickets->CountTickets(id, buyIn, Member(record, "tournamentTags"), true, false, true) > 0;
}

bool CLobbyGamesSelectorMttListDataProvider::ApplyFilters(const TRows& rows, TRows& out) {
  if (!m_filterActive.load()) return false;
  CTndVariant filter;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_filterActive.load()) return false;
    filter = m_dynamicFilter;
  }
  const CTndVariant* seatsValue = MemberPointer(filter, "seats");
  const bool hasSeats = seatsValue != nullptr;
  const int32_t seats = static_cast<int32_t>(CLobbyMttListSort::NumberOf(filter, "seats"));
  struct SRange {
    int64_t low, high;
  };
  const CTndVariant* buyInValue = MemberPointer(filter, "buyIn");
  const bool hasBuyIn = buyInValue != nullptr && IsArray(*buyInValue);
  std::vector<SRange> ranges;
  for (const TndVariantPtr& element : Elements(hasBuyIn ? *buyInValue : TndEmptyVariant())) {
    SRange range{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    if (element && IsMap(*element)) {
      if (element->HasKey("minValue")) range.low = CLobbyMttListSort::NumberOf(*element, "minValue");
      if (element->HasKey("maxValue")) range.high = CLobbyMttListSort::NumberOf(*element, "maxValue");
    }
    ranges.push_back(range);
  }
  const CTndVariant* gameValue = MemberPointer(filter, "game");
  const bool hasGame = gameValue != nullptr;
  const TTndString<char> game = Text(Member(filter, "game"));
  const auto tagsOf = [&](const char* key, bool& present) {
    const CTndVariant* value = MemberPointer(filter, key);
    present = value != nullptr && IsArray(*value);
    return present ? TndRecord::Texts(*value) : std::vector<TTndString<char>>();
  };
  bool hasTags = false;
  bool hasExcluded = false;
  const std::vector<TTndString<char>> tags = tagsOf("tags", hasTags);
  const std::vector<TTndString<char>> excluded = tagsOf("tagsExclude", hasExcluded);
  const bool hasName = filter.HasKey("tname");
  const std::string name = Folded(Text(Member(filter, "tname")));

  const auto matches = [&](const tndpokerlib::CTndTournamentRecord& record, const TTndString<char>& tag) {
    const tndpokerlib::STndTournamentListing& listing = record.Listing();
    if (listing.HasTag(tag.c_str())) return true;
    if (tag == "addon" && listing.hasAddon) return true;
    return tag == "ticketsowned" && listing.hasTrid && HasTicketByListing(record);
  };
  const auto namedBy = [&](const tndpokerlib::STndTournamentListing& listing) {
    return listing.foldedName.find(name) != std::string::npos ||
           (listing.hasTrid && std::to_string(listing.trid).find(name) != std::string::npos) ||
           (listing.hasTargetTournament && listing.targetTournament.find(name) != std::string::npos);
  };
  // The records lie far apart: the next ones, then their names, are asked
  // for while this one is tested.
  constexpr size_t kListingsAhead = 32;
  constexpr size_t kNamesAhead = 16;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i + kListingsAhead < rows.size()) {
      const tndpokerlib::STndTournamentListing& ahead = rows[i + kListingsAhead]->Listing();
      tndpokerlib::TndPrefetchListingHead(ahead);
      if (hasName || hasGame) tndpokerlib::TndPrefetchListingName(ahead);
    }
    if (hasName && i + kNamesAhead < rows.size())
      __builtin_prefetch(rows[i + kNamesAhead]->Listing().foldedName.data());
    const tndpokerlib::TndTournamentRecordPtr& row = rows[i];
    const tndpokerlib::STndTournamentListing& listing = row->Listing();
    if (hasSeats && listing.hasSeats && listing.seats != seats) continue;
    if (hasBuyIn && listing.hasBuyIn && std::none_of(ranges.begin(), ranges.end(), [&](const SRange& range) {
          return listing.buyIn >= range.low && listing.buyIn <= range.high;
        }))
      continue;
    if (hasGame && listing.hasGame && listing.game != game) continue;
    // The name first: it is the cheap test that drops the most rows.
    if (hasName && listing.hasName && !namedBy(listing)) continue;
    if (hasTags && listing.hasTags &&
        !std::all_of(tags.begin(), tags.end(), [&](const TTndString<char>& tag) { return matches(*row, tag); }))
      continue;
    if (hasExcluded && listing.hasTags &&
        std::any_of(excluded.begin(), excluded.end(), [&](const TTndString<char>& tag) { return matches(*row, tag); }))
      continue;
    out.push_back(row);
  }
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::StartWorker() {
  std::lock_guard<std::mutex> lock(m_workerMutex);
  if (!m_worker.joinable()) m_worker = StartThread([this] { WorkerMain(); });
  m_signals.Set(kWorkSignal);
}

void CLobbyGamesSelectorMttListDataProvider::StopWorker() {
  std::lock_guard<std::mutex> lock(m_workerMutex);
  m_signals.Set(kStopSignal);
  m_abort.store(true);
  m_abort.notify_all();
  if (m_worker.joinable()) m_worker.join();
  m_abort.store(false);
  m_signals.Reset(kStopSignal | kWorkSignal);
}

void CLobbyGamesSelectorMttListDataProvider::WorkerMain() {
  for (;;) {
    // The stop signal is the lower bit: it wins when both are set.
    const uint32_t signal = m_signals.WaitAny(kStopSignal | kWorkSignal);
    if (signal == kStopSignal) return;
    if (signal != kWorkSignal) continue;
    m_signals.Reset(kWorkSignal);
    m_discarded.clear();
    if (m_tournaments == nullptr) continue;
    if (!Rebuild()) return;
    OnRebuildEnded();
  }
}

bool CLobbyGamesSelectorMttListDataProvider::Rebuild() {
  TRows rows;
  TRows pinned;
  TRows filtered;
  // A stopped rebuild leaves its rows to the next one to free: StopWorker,
  // which waits for this thread, returns without waiting for thousands of
  // records to be let go.
  const auto stopped = [&] {
    for (TRows* list : {&rows, &pinned, &filtered}) m_discarded.push_back(std::move(*list));
    return false;
  };
  BuildRows(rows, pinned);
  if (StopRequested()) return stopped();
  if (!pinned.empty()) {
    if (!SortRows(pinned)) return stopped();
    TrimPinnedRows(rows, pinned);
  }
  if (StopRequested()) return stopped();
  const int32_t column = m_sortColumn.load();
  const bool ascending = m_ascending.load();
  if (!SortRows(rows) || StopRequested()) return stopped();
  TRows& result = ApplyFilters(rows, filtered) ? filtered : rows;
  if (StopRequested()) return stopped();
  // Indexed here, not under the stage lock the publication takes.
  libvint::CItemIdIndex pinnedIds;
  libvint::CItemIdIndex rowIds;
  IndexRows(pinned, pinnedIds);
  IndexRows(result, rowIds);
  // A page without a stage publishes nothing, but the next request may find one.
  const std::shared_ptr<libvint::CDisplayObject> stage = m_owner != nullptr ? m_owner->GetListStage() : nullptr;
  if (!stage) return true;
  stage->Lock();
  // The owner changed the order while this sort ran: its order, not this one.
  const bool reorder = m_sortColumn.load() != column || (column == 5 && m_ascending.load() != ascending);
  if (reorder && !SortRows(result)) {
    stage->Unlock();
    return stopped();
  }
  if (reorder) IndexRows(result, rowIds);
  m_pinned.swap(pinned);
  m_pinnedCount = static_cast<int32_t>(m_pinned.size());
  m_rows.swap(result);
  m_pinnedIds = std::move(pinnedIds);
  m_rowIds = std::move(rowIds);
  RestoreExpandedRow();
  NotifyDataSetChanged();
  stage->Unlock();
  if (StopRequested()) return stopped();
  CTndVariant refreshed;
  refreshed.SetKey("refreshed", true);
  stage->PostMessage(GM_TNDPOKER_MTT_LIST_REFRESHED, refreshed);
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::BuildRows(TRows& rows, TRows& pinned) {
  CTndVariant query;
  query.DeepCopyFrom(m_staticFilter);
  if (!IsMap(query)) query = CTndVariant(TndVariantMap());
  const bool favorites = m_staticFilter.HasKey("__favorites");
  if (m_maxPinned != 0 && !favorites && PinnedShown()) query.SetKey("__tagPinned", true);
  TRows result;
  m_tournaments->GetTournamentLists(query, result, pinned);
  if (!favorites) {
    rows.swap(result);
    return;
  }
  CTndVariant kept;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    kept = m_favorites;
  }
  if (!IsMap(kept)) return;
  for (tndpokerlib::TndTournamentRecordPtr& record : result) {
    CTndVariant templateId;
    if (record->FindMember("templateId", templateId) &&
        kept.HasKey(IdKey(CLobbyMttListSort::NumberOfValue(&templateId))))
      rows.push_back(std::move(record));
  }
}

void CLobbyGamesSelectorMttListDataProvider::TrimPinnedRows(TRows& rows, TRows& pinned) {
  if (m_maxPinned < 0 || pinned.size() <= static_cast<size_t>(m_maxPinned)) return;
  for (size_t i = static_cast<size_t>(m_maxPinned); i < pinned.size(); ++i) rows.push_back(std::move(pinned[i]));
  pinned.resize(static_cast<size_t>(m_maxPinned));
}

bool CLobbyGamesSelectorMttListDataProvider::SortRows(TRows& rows) {
  const std::function<void()> checkpoint = [this] { OnSortCheckpoint(); };
  return CLobbyMttListSort::Sort(rows, m_sortColumn.load(), m_ascending.load(), Now(), m_abort, checkpoint);
}

uint64_t CLobbyGamesSelectorMttListDataProvider::GetSortTimeKey(const CTndVariant& record) {
  return CLobbyMttListSort::StartKey(record, Now());
}

bool CLobbyGamesSelectorMttListDataProvider::CompareByDuration(const CTndVariant& a, const CTndVariant& b) {
  return CLobbyMttListSort::CompareByDuration(a, b, m_ascending.load());
}

bool CLobbyGamesSelectorMttListDataProvider::SetSortOrder(int32_t column, bool ascending) {
  if (column == m_sortColumn.load() && ascending == m_ascending.load()) return false;
  m_ascending = ascending;
  SetExpandedRow(-1);
  if (column != m_sortColumn.load()) {
    m_sortColumn = column;
    SortRows(m_rows);
    IndexRows(m_rows, m_rowIds);
  } else if (column == 5) {
    SortRows(m_rows);
    IndexRows(m_rows, m_rowIds);
  }
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::RefreshTournament(uint64_t id) {
  if (id == 0 || m_tournaments == nullptr) return;
  for (auto [list, ids] : {std::pair(&m_pinned, &m_pinnedIds), std::pair(&m_rows, &m_rowIds)}) {
    for (tndpokerlib::TndTournamentRecordPtr& record : *list) {
      if (record->Listing().rowId != id) continue;
      CTndVariant fresh;
      if (!m_tournaments->GetTournament(id, fresh)) return;
      const int32_t before = ItemIdOf(record);
      record = std::make_shared<const tndpokerlib::CTndTournamentRecord>(std::move(fresh));
      if (ItemIdOf(record) != before) IndexRows(*list, *ids);
      return;
    }
  }
}

void CLobbyGamesSelectorMttListDataProvider::Subscribe(uint64_t id) {
  if (m_detailsSubscription && m_services.tournamentMonitor != nullptr && id != 0)
    m_services.tournamentMonitor->SubscribeTournamentDetails(id);
}

void CLobbyGamesSelectorMttListDataProvider::Unsubscribe(uint64_t id) {
  if (m_detailsSubscription && m_services.tournamentMonitor != nullptr && id != 0)
    m_services.tournamentMonitor->UnsubscribeTournamentDetails(id);
}

bool CLobbyGamesSelectorMttListDataProvider::ToggleExpandedAt(int32_t position) {
  CStageLock lock(m_owner);
  if (GetItemViewType(position) != 0) return false;
  const uint64_t id = GetTournamentIdAt(position);
  if (id == 0 || id == m_expandedId) {
    SetExpandedRow(-1);
    return false;
  }
  SetExpandedRow(m_expandedIndex >= 0 && m_expandedIndex < position ? position - 1 : position);
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::SetExpandedRow(int32_t index) {
  CStageLock lock(m_owner);
  if (index == m_expandedIndex || index >= CountLocked()) return;
  const uint64_t previous = m_expandedId;
  m_expandedIndex = index;
  const uint64_t id = index >= 0 ? GetTournamentIdAt(index) : 0;
  if (id != 0) {
    // The new tournament is taken before the old one is let go, so that one
    // shown in both places is never dropped in between.
    if (id != previous) {
      Subscribe(id);
      m_expandedId = id;
      Unsubscribe(previous);
    }
    NotifyDataSetChanged();
    return;
  }
  m_expandedIndex = -1;
  Unsubscribe(previous);
  m_expandedId = 0;
  NotifyDataSetChanged();
}

void CLobbyGamesSelectorMttListDataProvider::RestoreExpandedRow() {
  if (m_expandedIndex < 0 || m_expandedId == 0) return;
  if (GetTournamentIdAt(m_expandedIndex) == m_expandedId) return;
  // The listings, not the records' maps: the walk may cross thousands of rows under the lock.
  const auto idOf = [](const tndpokerlib::TndTournamentRecordPtr& record) { return record->Listing().rowId; };
  int32_t index = -1;
  const int32_t pinnedShown = ShownPinnedCount();
  for (int32_t k = 0; k < pinnedShown && index < 0; ++k)
    if (idOf(m_pinned[static_cast<size_t>(k)]) == m_expandedId) index = k;
  const int32_t count = static_cast<int32_t>(m_rows.size());
  for (int32_t k = 0; k < count && index < 0; ++k)
    if (idOf(m_rows[static_cast<size_t>(k)]) == m_expandedId)
      index = (m_ascending.load() ? k : count - 1 - k) + pinnedShown;
  // Indices count rows without the details row, as the expanded index does.
  SetExpandedRow(index);
}

bool CLobbyGamesSelectorMttListDataProvider::IsOddRow(int32_t position) {
  if (position < 0) return false;
  const int32_t index = m_expandedIndex >= 0 && position > m_expandedIndex + 1 ? position - 1 : position;
  return index % 2 == 0;
}

int32_t CLobbyGamesSelectorMttListDataProvider::GetLateRegCountdownSeconds(uint64_t end) {
  if (m_countdownWindow <= 0) return -1;
  const int32_t remaining = static_cast<int32_t>(static_cast<int64_t>(end) - Now());
  return remaining > m_countdownWindow ? -1 : remaining;
}

TTndString<char> CLobbyGamesSelectorMttListDataProvider::HoursMinutes(int64_t seconds) const {
  TTndString<char> text;
  tndpokerlib::TndFormatHoursMinutes(static_cast<int32_t>(seconds), m_texts.hour, m_texts.minute, text);
  return text;
}

void CLobbyGamesSelectorMttListDataProvider::GetFirstColumnState(const CTndVariant& record, uint32_t& color,
                                                                 TTndString<char>& label, TTndString<char>& value,
                                                                 uint64_t& countdownEnd) {
  if (!record.HasKey("time")) return;
  const int64_t start = CLobbyMttListSort::NumberOf(record, "time");
  const int64_t now = Now();
  const bool hasCloses = record.HasKey("registrationCloses");
  const int64_t closes = CLobbyMttListSort::NumberOf(record, "registrationCloses");
  if (now >= start) {
    const CTndVariant* entryAllowed = MemberPointer(record, "entryAllowed");
    if (Text(Member(record, "tournamentStatus")) == "ENDED") {
      color = m_firstColumnColors[kColorClosed];
      label = m_texts.ranFor;
      value = record.HasKey("tournamentEnded")
                  ? HoursMinutes(CLobbyMttListSort::NumberOf(record, "tournamentEnded") - start)
                  : TTndString<char>();
    } else if (hasCloses && closes >= now && (entryAllowed == nullptr || entryAllowed->ToBool())) {
      color = m_firstColumnColors[kColorLateReg];
      label = m_texts.lateRegEnds;
      const int32_t seconds = GetLateRegCountdownSeconds(static_cast<uint64_t>(closes));
      if (seconds >= 0) {
        countdownEnd = static_cast<uint64_t>(closes);
        value = tndpokerlib::TndFormatDuration(static_cast<uint64_t>(seconds), true, false);
      } else {
        value = HoursMinutes(closes - now);
      }
    } else {
      color = m_firstColumnColors[kColorClosed];
      label = m_texts.runningFor;
      value = HoursMinutes(now - start);
    }
    return;
  }
  if (static_cast<uint64_t>(start - now) < m_countdownThreshold) {
    if (closes != 0 && now < closes && closes < start) {
      color = m_firstColumnColors[kColorAvailable];
      label = m_texts.regClosesIn;
      value = HoursMinutes(closes - now);
      return;
    }
    color = closes != 0 && now < closes ? m_firstColumnColors[kColorAvailable]
            : closes < start            ? m_firstColumnColors[kColorClosed]
                                        : m_firstColumnColors[kColorAvailable];
    label = m_texts.startsIn;
    value = HoursMinutes(start - now);
    return;
  }
  color = m_firstColumnColors[kColorDefault];
  label = m_texts.startsOn;
  value.clear();
  if (start != 0)
    tndpokerlib::TndFormatDateTime(value, static_cast<uint64_t>(start), m_texts.months.data(), 12, m_timeZoneOffset,
                                   m_services.localizer);
}

bool CLobbyGamesSelectorMttListDataProvider::HasLink(const CTndVariant& links, const char* kind) const {
  const CTndVariant* entry = MemberPointer(links, kind);
  if (entry == nullptr) return false;
  CTndVariant parsed;
  const CTndVariant* map = entry;
  if (entry->GetType() == CTndVariant::TYPE_STRING) {
    try {
      const TTndString<char>& text = entry->GetStringRef();
      tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
      CTndObject record;
      parser.Parse(record);
      parsed = CTndVariant(record.GetEntries());
      map = &parsed;
    } catch (const std::exception&) {
      // Not a link at all.
      return false;
    }
  }
  return !Text(Member(*map, m_services.brandCode.c_str())).empty();
}

void CLobbyGamesSelectorMttListDataProvider::SetupCountdown(libvint::CDisplayObject* element, uint64_t end) {
  if (end != 0) {
    if (m_countdownListener) element->AddEventListener(m_countdownListener);
    CTndVariant tag;
    element->SetTag(tag.SetUInt64(end));
    element->SetTimer(500, true);
    return;
  }
  if (IsInteger(element->GetTag())) element->SetTag(CTndVariant());
  element->SetTimer(0, false);
}

void CLobbyGamesSelectorMttListDataProvider::SetupNormalRowData(int32_t position, libvint::CDisplayObject* view) {
  CStageLock lock(m_owner);
  const tndpokerlib::TndTournamentRecordPtr row = RowAt(position);
  if (!row || view == nullptr) return;
  const CTndVariant record = row->Unpack();
  if (!IsMap(record)) return;
  const auto& paths = GetListChildPaths(m_orientation).paths;
  const auto path = [&](Paths::EElement element) -> const TPath& { return paths[element]; };
  const uint32_t set1 = m_elementColors[0];
  const uint32_t set2 = m_elementColors[1];
  const CTndVariant* highlight = MemberPointer(record, "highlight");
  const uint32_t nameColor = highlight != nullptr ? (TndRecord::UInt32(*highlight) | 0xFF000000u) : set1;
  const bool registered = record.HasKey("__registered");
  const bool registeredList = Member(m_staticFilter, "__registered").ToBool();
  const bool pinned = PinnedShown() && record.HasKey("__tagPinned");
  const bool bounty = record.HasKey("__tagBounty");
  const bool mystery = bounty && Member(record, "mysteryProgressive").ToBool();
  const CTndVariant& links = Member(record, "extraLinks");
  const bool twitch = HasLink(links, "twitch");
  const bool promo = HasLink(links, "promo");
  const bool odd = IsOddRow(position);
  const uint32_t background = m_backgroundColors[odd ? 1 : 0];
  const bool tickets = HasTicket(record);
  SFirstColumnState state;
  state.color = m_firstColumnColors[kColorDefault];
  GetFirstColumnState(record, state.color, state.label, state.value, state.countdownEnd);

  SetColor(view, path(Paths::kFirstColumnBack), state.color);
  SetText(view, path(Paths::kFirstColumnText), state.label);
  if (libvint::CTextField* time = TextChild(view, path(Paths::kFirstColumnTimeText))) {
    time->SetText(state.value);
    SetupCountdown(time, state.countdownEnd);
  }
  SetColor(view, path(Paths::kItemBackground), background);
  SetVisible(view, path(Paths::kIconPinned), pinned, &set1);
  SetVisible(view, path(Paths::kIconTrophy), HasTag(record, "trophy"));
  SetText(view, path(Paths::kTextTournamentName), Text(Member(record, "tname")), &nameColor);

  bool variant2 = false;
  libvint::CDisplayObject* strip = Child(view, path(Paths::kContainerTournamentIcons));
  if (strip == nullptr) {
    strip = Child(view, path(Paths::kContainerTournamentIconsVariant2));
    variant2 = true;
  }
  if (strip != nullptr) {
    const bool shown = twitch || promo || (!variant2 && tickets);
    if (shown) {
      SetColor(view, path(Paths::kBackgroundTournamentIcons), background);
      SetVisible(view, path(Paths::kIconPromo), promo, &set1);
      SetVisible(view, path(Paths::kIconTwitch), twitch, &set1);
      SetVisible(view, path(Paths::kIconBingoPromo),
                 m_services.bingoItem != nullptr &&
                     m_services.bingoItem->AreTournamentTagsInPromotion(Member(record, "tournamentTags")));
    }
    strip->SetVisible(shown);
  }
  SetVisible(view, path(Paths::kIconTickets), tickets, &set1);
  if (libvint::CDisplayObject* buyIn = Child(view, path(Paths::kTextBuyIn))) {
    const bool showBuyIn = !registered || registeredList;
    if (showBuyIn) {
      const int64_t amount = CLobbyMttListSort::NumberOf(record, "buyIn");
      SetText(view, path(Paths::kTextBuyIn),
              amount > 0
                  ? (m_services.currencyFormatter != nullptr ? m_services.currencyFormatter->FormatMoney(amount, 0)
                                                             : TTndString<char>(std::to_string(amount)))
                  : m_texts.freeroll,
              &set1);
    }
    buyIn->SetVisible(showBuyIn);
  }
  SetVisible(view, path(Paths::kIconRegisteredIndicator), registered && !registeredList);
  TTndString<char> prize;
  if (record.HasKey("prizePool")) {
    const int64_t amount = CLobbyMttListSort::NumberOf(record, "prizePool") +
                           (bounty ? CLobbyMttListSort::NumberOf(record, "totalBountyPrizes") : 0);
    prize = m_services.currencyFormatter != nullptr ? m_services.currencyFormatter->FormatMoney(amount, 1)
                                                    : TTndString<char>(std::to_string(amount));
  }
  SetText(view, path(Paths::kTextPrizepool), prize, &set1);
  TTndString<char> players;
  const bool playing = Member(record, "running").ToBool() || Text(Member(record, "tournamentStatus")) == "ON_BREAK";
  if (playing && record.HasKey("playersleft"))
    players = TTndString<char>::Format("%d/", static_cast<int>(CLobbyMttListSort::NumberOf(record, "playersleft")));
  if (record.HasKey("count"))
    players += TTndString<char>::Format("%d", static_cast<int>(CLobbyMttListSort::NumberOf(record, "count")));
  SetText(view, path(Paths::kTextPlayers), players, &set1);
  SetColor(view, path(Paths::kBackgroundTournamentInfoIcons), background);
  const int64_t seats = record.HasKey("seats") ? CLobbyMttListSort::NumberOf(record, "seats") : 6;
  SetVisible(view, path(Paths::kIconSeats6), seats == 6, &set2);
  SetVisible(view, path(Paths::kIconSeats9), seats == 9, &set2);
  const CTndVariant& rebuyRules = Member(record, "rebuyRules");
  const bool rebuys = IsNonEmptyContainer(Member(rebuyRules, "rebuys"));
  const bool addon = IsNonEmptyContainer(Member(rebuyRules, "addon"));
  SetVisible(view, path(Paths::kContainerRebuy), rebuys || addon);
  if (rebuys || addon) {
    SetColor(view, path(Paths::kIconRebuy), set2);
    SetText(view, path(Paths::kTextRebuyAddonIndicator), rebuys && addon ? "R/A" : rebuys ? "R" : "A", &set2);
  }
  TTndString<char> type1 = HasTag(record, "flip")        ? m_textures[kFlip]
                           : HasTag(record, "satellite") ? m_textures[kQualifier]
                                                         : TTndString<char>();
  const TTndString<char> speed = HasTag(record, "hyper")   ? m_textures[kHyper]
                                 : HasTag(record, "turbo") ? m_textures[kTurbo]
                                 : HasTag(record, "slow")  ? m_textures[kSlow]
                                 : HasTag(record, "phase") ? m_textures[kPhase]
                                                           : TTndString<char>();
  TTndString<char> type2;
  if (type1.empty())
    type1 = speed;
  else
    type2 = speed;
  SetIcon(view, path(Paths::kIconTourTypeIndicator1), type1, set2);
  SetIcon(view, path(Paths::kIconTourTypeIndicator2), type2, set2);
  if (libvint::CDisplayObject* icon = Child(view, path(Paths::kIconBounty))) {
    icon->SetVisible(bounty);
    if (bounty) icon->SetColor(set2);
    const TTndString<char>& texture = mystery ? m_textures[kBountyProgressive] : m_textures[kBountyDefault];
    if (auto* image = dynamic_cast<libvint::CImage*>(icon); image != nullptr && !texture.empty())
      image->SetTextureByName(texture);
  }
  TTndString<char> estimated;
  const int64_t start = CLobbyMttListSort::NumberOf(record, "time");
  if (start > Now() && record.HasKey("durationEstimateSeconds"))
    estimated = tndpokerlib::TndFormatLocalDateTime(
        static_cast<uint64_t>(start + CLobbyMttListSort::NumberOf(record, "durationEstimateSeconds")), "%H:%M", true,
        false);
  SetText(view, path(Paths::kTextEstimated), estimated, &set1);
  const int64_t templateId = record.HasKey("templateId") ? CLobbyMttListSort::NumberOf(record, "templateId") : 0;
  bool favorite = false;
  if (templateId >= 1) {
    std::lock_guard<std::recursive_mutex> favoritesLock(m_mutex);
    favorite = IsMap(m_favorites) && m_favorites.HasKey(IdKey(templateId));
  }
  // A recycled row keeps nothing of its last tournament: without a template
  // id neither star shows.
  SetVisible(view, path(Paths::kIconFavoritesSelected), templateId >= 1 && favorite);
  SetVisible(view, path(Paths::kIconFavoritesNormal), templateId >= 1 && !favorite);
  if (libvint::CDisplayObject* favorites = Child(view, path(Paths::kContainerFavoritesIcons))) {
    favorites->SetVisible(templateId >= 1);
    // The schedule page takes its clicks; no definition can make it touchable.
    favorites->SetTouchable(true);
    if (templateId >= 1) {
      if (!IsMap(favorites->GetTag())) favorites->SetTag(CTndVariant(TndVariantMap()));
      favorites->GetTag().SetKey("templateId", static_cast<int32_t>(templateId));
    }
  }
}

TTndString<char> CLobbyGamesSelectorMttListDataProvider::Money(int64_t amount, int32_t kind) const {
  if (m_services.currencyFormatter == nullptr) return TTndString<char>(std::to_string(amount));
  return m_services.currencyFormatter->FormatMoney(amount, kind);
}

TTndString<char> CLobbyGamesSelectorMttListDataProvider::Chips(int64_t amount, int32_t kind) const {
  if (m_services.currencyFormatter == nullptr) return TTndString<char>(std::to_string(amount));
  return m_services.currencyFormatter->FormatChips(amount, kind);
}

void CLobbyGamesSelectorMttListDataProvider::SetupExpandedRowData(libvint::CDisplayObject* view) {
  if (view == nullptr) return;
  const tndpokerlib::TndTournamentRecordPtr row = RowAt(m_expandedIndex);
  if (!row) return;
  const CTndVariant record = row->Unpack();
  if (!IsMap(record) || record.Count() == 0) return;
  const SMttExpandedRowChildPaths& paths = m_expandedPaths[m_orientation == 2 ? 1 : 0];
  enum {
    kName,
    kPrizepool,
    kPaidPlaces,
    kStartingStack,
    kGameType,
    kLevelUp,
    kBlinds,
    kAddonRebuy,
    kRebuyAddonLevels,
    kRebuy,
    kAddon,
    kBountyPrizepool,
    kBountyProgressive,
    kRegister,
    kUnregister,
    kOpenTable
  };
  const auto text = [&](int element, const TTndString<char>& value) { SetText(view, paths.paths[element], value); };
  const auto visible = [&](int element, bool shown) { SetVisible(view, paths.paths[element], shown); };
  const auto number = [](const CTndVariant& from, const char* key) { return CLobbyMttListSort::NumberOf(from, key); };
  const TTndString<char>& notAvailable = m_texts.notAvailable;

  const bool bounty = record.HasKey("__tagBounty");
  const CTndVariant* status = MemberPointer(record, "tournamentStatus");
  const bool inProgress = status != nullptr && Text(*status) != "ENDED" && Text(*status) != "NOT_STARTED";
  const CTndVariant& rebuyRules = Member(record, "rebuyRules");
  const CTndVariant& rebuyTerms = Member(rebuyRules, "rebuys");
  const CTndVariant& addonTerms = Member(rebuyRules, "addon");
  const bool rebuys = IsNonEmptyContainer(rebuyTerms);
  const bool addon = IsNonEmptyContainer(addonTerms);

  text(kName, Text(Member(record, "tname")));
  TTndString<char> prize = Money(number(record, "prizePool") + (bounty ? number(record, "totalBountyPrizes") : 0), 0);
  if (bounty)
    prize += TTndString<char>::Format(" (%s + %s)", Money(number(record, "prizePool"), 0).c_str(),
                                      Money(number(record, "totalBountyPrizes"), 0).c_str());
  text(kPrizepool, prize);
  text(kPaidPlaces, TTndString<char>::Format("%d", static_cast<int>(number(record, "placesPaid"))));
  visible(kPaidPlaces, record.HasKey("placesPaid"));
  text(kStartingStack, Chips(number(record, "stack"), 1));
  visible(kStartingStack, record.HasKey("stack"));

  TTndString<char> gameType;
  if (record.HasKey("game"))
    gameType = m_services.LocalizedText(Text(Member(record, "game")) == "Omaha" ? "common.gameType.omaha"
                                                                                : "common.gameType.texas") +
               " ";
  if (record.HasKey("type")) gameType += Text(Member(record, "type"));
  text(kGameType, gameType);

  // The shortest and the longest level; a "levelExceptions" that is no
  // list holds no exceptions.
  bool anyLength = false;
  int64_t shortest = 0;
  int64_t longest = 0;
  const auto addLength = [&](int64_t length) {
    shortest = anyLength ? std::min(shortest, length) : length;
    longest = anyLength ? std::max(longest, length) : length;
    anyLength = true;
  };
  if (record.HasKey("levelLength")) addLength(number(record, "levelLength"));
  if (const CTndVariant* exceptions = MemberPointer(record, "levelExceptions");
      exceptions != nullptr && IsArray(*exceptions))
    for (const TndVariantPtr& entry : Elements(*exceptions))
      if (entry && IsArray(*entry) && entry->Count() >= 2 && entry->GetVector()[1])
        addLength(tndpokerlib::TndLobbyIntegerOf(*entry->GetVector()[1]));
  const CTndVariant* units = MemberPointer(record, "levelTimeUnits");
  const bool inSeconds = units == nullptr || Text(*units) == "seconds";
  TTndString<char> levels;
  tndpokerlib::TndFormatDurationRange(levels, anyLength ? static_cast<uint32_t>(shortest) : 0,
                                      anyLength ? static_cast<int32_t>(longest) : -1, inSeconds, m_services.localizer);
  text(kLevelUp, levels);
  visible(kLevelUp, true);

  TTndString<char> blinds;
  if (inProgress && number(record, "sb") >= 1) {
    blinds = Chips(number(record, "sb"), 4) + "/";
    if (record.HasKey("bb")) {
      blinds += Chips(number(record, "bb"), 4);
      if (number(record, "ante") > 0)
        blinds += TTndString<char>::Format("(%s)", Chips(number(record, "ante"), 4).c_str());
    } else {
      blinds += " - ";
    }
  }
  text(kBlinds, blinds);
  visible(kBlinds, !blinds.empty());

  const TTndString<char> rebuyChips = rebuys && rebuyTerms.HasKey("chips") ? Chips(number(rebuyTerms, "chips"), 1) : "";
  const TTndString<char> addonChips = addon ? Chips(number(addonTerms, "chips"), 1) : "";
  const auto chipsPhrase = [&](const TTndString<char>& chips) {
    return TTndString<char>::FormatIndexedArgs(m_texts.chips.c_str(), chips.c_str());
  };
  if (rebuys || addon) {
    text(kAddonRebuy, (rebuyChips.empty() ? TTndString<char>("- ") : rebuyChips) + "/" +
                          (addon ? addonChips : TTndString<char>(" -")));
    const int64_t rebuyLevels = rebuys ? number(rebuyTerms, "levels") : 0;
    const int64_t addonLevels = addon ? number(addonTerms, "levels") : 0;
    text(
        kRebuyAddonLevels,
        (rebuyLevels > 0 ? TTndString<char>::Format("1-%d", static_cast<int>(rebuyLevels)) : TTndString<char>("- ")) +
            "/" +
            (addonLevels > 0 ? TTndString<char>::Format("%d", static_cast<int>(addonLevels)) : TTndString<char>(" -")));
  } else {
    text(kAddonRebuy, notAvailable);
    text(kRebuyAddonLevels, notAvailable);
  }
  visible(kAddonRebuy, true);
  visible(kRebuyAddonLevels, true);
  if (rebuys) {
    const int64_t limit = number(rebuyTerms, "rebuyLimit");
    const TTndString<char> limitPart =
        limit != 0 ? TTndString<char>::Format("%s %d, ", m_texts.maxShort.c_str(), static_cast<int>(limit))
                   : TTndString<char>("\xE2\x88\x9E, ");
    text(kRebuy, limitPart + TTndString<char>::Format("%s, %s", chipsPhrase(rebuyChips).c_str(),
                                                      Money(number(rebuyTerms, "cost"), 1).c_str()));
  } else {
    text(kRebuy, notAvailable);
  }
  visible(kRebuy, true);
  text(kAddon, addon ? TTndString<char>::Format("%s, %s", chipsPhrase(addonChips).c_str(),
                                                Money(number(addonTerms, "cost"), 0).c_str())
                     : notAvailable);
  visible(kAddon, true);

  const CTndVariant& bountyTerms = Member(record, "bounty");
  text(kBountyPrizepool, bounty && bountyTerms.HasKey("value") ? Money(number(bountyTerms, "value"), 1) : notAvailable);
  visible(kBountyPrizepool, true);
  bool progressiveShown = false;
  if (const CTndVariant* progressive = MemberPointer(bountyTerms, "progressive"); bounty && progressive != nullptr) {
    const double share = 1.0 - progressive->ToDouble();
    if (share > 0) {
      progressiveShown = true;
      const TTndString<char> percent =
          TTndString<char>::Format("%d", static_cast<int>(std::floor(share * 100.0 + 0.5)));
      text(kBountyProgressive, TTndString<char>::FormatIndexedArgs(m_texts.bountyProgressive.c_str(), percent.c_str()));
    }
  }
  visible(kBountyProgressive, progressiveShown);

  SetupExpandedRowButtons(view, record);
}

void CLobbyGamesSelectorMttListDataProvider::SetupLobbyButton(libvint::CDisplayObject* view) {
  // The lobby button has no child path: it opens the tournament's lobby
  // whatever the registration, and shows only where there is such a lobby.
  const bool shown = TalmirHasLobbyMttSpecificView();
  for (int32_t i = 0; i < view->GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = view->GetChildObjectAt(i);
    if (child == nullptr || !std::string_view(child->GetName().c_str()).ends_with("ExpandedRowButtonLobby")) continue;
    child->SetTouchable(true);
    child->SetVisible(shown);
  }
}

void CLobbyGamesSelectorMttListDataProvider::SetupExpandedRowButtons(libvint::CDisplayObject* view,
                                                                     const CTndVariant& record) {
  const SMttExpandedRowChildPaths& paths = m_expandedPaths[m_orientation == 2 ? 1 : 0];
  enum { kRegister = 13, kUnregister = 14, kOpenTable = 15 };
  const auto button = [&](int element, bool shown, bool enabled) {
    libvint::CDisplayObject* object = Child(view, paths.paths[element]);
    if (object == nullptr) return;
    object->SetTouchable(true);
    object->SetEnabled(shown && enabled);
    // A plain frame has no look of its own for the disabled state.
    object->SetAlpha(shown && enabled ? 1.0f : kDisabledButtonAlpha);
    object->SetVisible(shown);
  };
  SetupLobbyButton(view);
  // Without a start time no button can tell which side of the start it is on.
  if (!record.HasKey("time")) {
    for (int element : {kRegister, kUnregister, kOpenTable}) button(element, false, false);
    return;
  }
  const int64_t now = Now();
  const int64_t start = CLobbyMttListSort::NumberOf(record, "time");
  const bool registered = record.HasKey("__registered");
  const bool eliminated = Member(record, "__eliminated").ToBool();
  const bool levelPlayed = record.HasKey("firstPlayedLevel");
  const auto ahead = [&](const char* key) {
    return record.HasKey(key) && CLobbyMttListSort::NumberOf(record, key) > now;
  };
  if (registered && now >= start) {
    button(kOpenTable, true, !eliminated);
    button(kUnregister, false, false);
    button(kRegister, false, false);
    return;
  }
  if (registered) {
    const bool open = !record.HasKey("unregistrationCloses") || ahead("unregistrationCloses");
    button(kUnregister, true, open && !levelPlayed && !eliminated);
    button(kOpenTable, false, false);
    button(kRegister, false, false);
    return;
  }
  const bool window = now < start ? record.HasKey("registrationOpens") &&
                                        CLobbyMttListSort::NumberOf(record, "registrationOpens") <= now
                                  : ahead("registrationCloses");
  const CTndVariant* entry = MemberPointer(record, "entryAllowed");
  const bool entryAllowed = entry == nullptr || entry->ToBool();
  const bool jurisdiction =
      m_services.jurisdiction == nullptr || m_services.jurisdiction->GetBuyInRealityCheckState(0) != -1;
  button(kRegister, true, !levelPlayed && window && entryAllowed && jurisdiction);
  button(kUnregister, false, false);
  button(kOpenTable, false, false);
}

bool CLobbyGamesSelectorMttListDataProvider::OnCountdownTimer(libvint::IEvent* event) {
  auto* field = event != nullptr ? dynamic_cast<libvint::CTextField*>(event->GetTarget()) : nullptr;
  if (field == nullptr) return false;
  const bool shown = m_owner != nullptr && m_owner->IsListShown();
  if (!shown || !IsInteger(field->GetTag())) {
    field->SetTimer(0, false);
    return true;
  }
  field->SetIgnoreLayoutRequests(true);
  const int32_t left = field->GetX();
  const int32_t right = left + field->GetWidth();
  const int32_t top = field->GetY();
  const int64_t remaining = static_cast<int64_t>(field->GetTag().ToUInt64()) - Now();
  field->SetText(tndpokerlib::TndFormatDuration(static_cast<uint64_t>(std::max<int64_t>(0, remaining)), true, false));
  field->Remeasure();
  field->Layout(right - field->GetMeasuredWidth(), top, right, top + field->GetMeasuredHeight());
  field->SetIgnoreLayoutRequests(false);
  return true;
}

void CLobbyGamesSelectorMttListDataProvider::ReloadTexts() {
  if (m_services.localizer == nullptr) return;
  const auto text = [&](const char* id) { return m_services.LocalizedText(id); };
  m_texts.startsOn = text("scheduleNew.starts");
  m_texts.startsIn = text("scheduleNew.startsIn");
  m_texts.regClosesIn = text("schedule.regClosesIn");
  m_texts.ranFor = text("scheduleNew.ranFor");
  m_texts.runningFor = text("scheduleNew.runningFor");
  m_texts.lateRegEnds = text("scheduleNew.lateRegEnds");
  m_texts.hour = text("units.h");
  m_texts.minute = text("units.m");
  m_texts.chips = text("table.dialogs.tournamentRebuy.chips");
  m_texts.freeroll = text("schedule.freeroll");
  m_texts.maxShort = TTndString<char>(Folded(text("common.text.maxShort")));
  m_texts.notAvailable = text("common.text.notAvailableAbbrev");
  m_texts.bountyProgressive = text("scheduleNew.expandedRow.bountyProgressive");
  for (int month = 1; month <= 12; ++month)
    m_texts.months[static_cast<size_t>(month - 1)] =
        text(TTndString<char>::Format("common.text.monthAbbrev.month%d", month).c_str());
}
