#include "app/mtt/talmir_lobby_mtt_specific_players_list_data_provider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/mtt/mtt_hero_aliases.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kChildKeys[] = {"textPosition",     "textName",       "imageHudTag", "containerBountyLevel",
                                      "imageBountyLevel", "containerChips", "textChips",   "containerProjection",
                                      "textProjection",   "textBounty"};

bool IsFilledRecord(const CTndVariant* value) { return value != nullptr && IsMap(*value) && value->Count() > 0; }

template <class TNumber>
TNumber NumberAt(const CTndVariant& entry, size_t index, TNumber fallback) {
  TNumber out = fallback;
  if (index >= entry.Count() ||
      TndRecord::ReadNumber(&TndRecord::Element(entry, index), out) != TndRecord::ENumberRead::FOUND)
    return fallback;
  return out;
}

// A count the record gives, 0 for none or one below 0.
int64_t CountOf(const CTndVariant& record, const char* key) {
  int64_t value = 0;
  if (TndRecord::ReadNumberMember(record, key, value) != TndRecord::ENumberRead::FOUND) return 0;
  return std::max<int64_t>(value, 0);
}

TTndString<char> LowerAscii(const TTndString<char>& text) {
  TTndString<char> lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& row, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(&row, path).get());
}

template <class T>
T* ChildAs(libvint::CDisplayObject& row, const std::vector<int64_t>& path) {
  return dynamic_cast<T*>(ChildAt(row, path));
}

}  // namespace

CTalmirLobbyMttSpecificPlayersListDataProvider::CTalmirLobbyMttSpecificPlayersListDataProvider(
    const tndpokerlib::CTndPokerCurrencyFormatter* formatter, tndpokerlib::ITndPokerTableHUDService* hud,
    std::function<int64_t()> serverNow)
    : m_formatter(formatter), m_hud(hud), m_serverNow(std::move(serverNow)) {}

bool CTalmirLobbyMttSpecificPlayersListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                                    const TTndString<char>& prefix) {
  if (!IsMap(definitions) || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "Config").c_str());
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (config == nullptr || !IsFilledRecord(landscape)) return false;
  const std::lock_guard lock(m_mutex);
  m_landscapeItem = *landscape;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  // The desktop has no portrait layout of its own.
  m_portraitItem = IsFilledRecord(portrait) ? *portrait : *landscape;
  const CTndVariant* filler = MemberPointer(definitions, (prefix + "EmptyItemLandscape").c_str());
  m_landscapeFiller = filler != nullptr ? *filler : CTndVariant();
  filler = MemberPointer(definitions, (prefix + "EmptyItemPortrait").c_str());
  m_portraitFiller = filler != nullptr ? *filler : CTndVariant();
  const CTndVariant& patterns = Member(*config, "childrenPatterns");
  const char* orientations[] = {"portrait", "landscape"};
  for (size_t side = 0; side < m_paths.size(); ++side) {
    const CTndVariant* paths = MemberPointer(patterns, orientations[side]);
    if (paths == nullptr) continue;
    for (size_t child = 0; child < kChildCount; ++child)
      m_paths[side][child] =
          tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::Text(Member(*paths, kChildKeys[child])));
  }
  const CTndVariant& colors = Member(*config, "colors");
  if (const CTndVariant* color = MemberPointer(colors, "itemDefault")) {
    m_defaultColor = TndRecord::UInt32(*color);
    m_selectedColor = m_finishedColor = m_defaultColor;
  }
  if (const CTndVariant* color = MemberPointer(colors, "itemSelected")) m_selectedColor = TndRecord::UInt32(*color);
  if (const CTndVariant* color = MemberPointer(colors, "itemFinishedPlayer"))
    m_finishedColor = TndRecord::UInt32(*color);
  return true;
}

bool CTalmirLobbyMttSpecificPlayersListDataProvider::SetOrientation(int32_t orientation) {
  const std::lock_guard lock(m_mutex);
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  return true;
}

int64_t CTalmirLobbyMttSpecificPlayersListDataProvider::GetPlayerBounty(const CTndVariant& entry) {
  if (!IsArray(entry) || entry.Count() < 5) return 0;
  const CTndVariant& extra = TndRecord::Element(entry, 4);
  int64_t bounty = 0;
  if (!IsMap(extra) || TndRecord::ReadNumberMember(extra, "bounties", bounty) != TndRecord::ENumberRead::FOUND)
    return 0;
  return bounty;
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::GetMysteryLevel(const CTndVariant& entry) {
  if (!IsArray(entry) || entry.Count() < 5 || NumberAt<int32_t>(entry, 1, -1) != -1) return -1;
  const CTndVariant& extra = TndRecord::Element(entry, 4);
  if (!IsMap(extra)) return -1;
  const CTndVariant& mpko = Member(extra, "mpko");
  int64_t level = -1;
  // Read signed and without throwing: a server's text or negative level is no level.
  if (!IsMap(mpko) || TndRecord::ReadNumberMember(mpko, "level", level) != TndRecord::ENumberRead::FOUND) return -1;
  return static_cast<int32_t>(std::clamp<int64_t>(level, -1, std::numeric_limits<int32_t>::max()));
}

void CTalmirLobbyMttSpecificPlayersListDataProvider::SetTournamentData(const CTndVariant* record) {
  {
    const std::lock_guard lock(m_mutex);
    m_players.clear();
    m_prizes.clear();
    m_bountyTournament = m_mysteryProgressive = m_ended = false;
    if (record != nullptr && IsMap(*record)) {
      m_bountyTournament = record->HasKey("__tagBounty");
      m_mysteryProgressive = TndRecord::BoolMember(*record, "mysteryProgressive", false);
      m_ended = TndRecord::Text(Member(*record, "tournamentStatus")) == "ENDED";
      const CTndVariant* players = MemberPointer(*record, "players");
      if (players != nullptr && IsArray(*players)) {
        m_players.reserve(players->Count());
        for (const TndVariantPtr& entryPtr : TndRecord::Elements(*players)) {
          const CTndVariant empty{};
          const CTndVariant& entry = entryPtr ? *entryPtr : empty;
          SPlayer player;
          if (IsArray(entry)) {
            player.chips = NumberAt<int64_t>(entry, 0, 0);
            player.place = NumberAt<int32_t>(entry, 1, -1);
            player.alias = TndRecord::Text(TndRecord::Element(entry, 2));
            player.rank = NumberAt<int32_t>(entry, 3, -1);
            player.hasExtra = entry.Count() >= 5;
            player.bounty = GetPlayerBounty(entry);
            player.level = GetMysteryLevel(entry);
          }
          m_players.push_back(std::move(player));
        }
      }
      // Ranges come from the server unchecked: one of places 1 to 2,000,000,000
      // would ask for that many texts. No more places are paid than could be played.
      const int64_t cap = std::min<int64_t>(
          kMaxPrizes, std::max({CountOf(*record, "count"), CountOf(*record, "playersleft"),
                                CountOf(*record, "placesPaid"), static_cast<int64_t>(m_players.size())}));
      for (const TndVariantPtr& range : TndRecord::ListMember(*record, "prizes")) {
        if (!range || !IsMap(*range)) continue;
        const int64_t first = TndRecord::Int32Member(*range, "first", 0);
        const int64_t last = TndRecord::Int32Member(*range, "last", 0);
        const CTndVariant& prize = Member(*range, "prize");
        if (first < 1 || last < first || !IsMap(prize)) continue;
        const TTndString<char>& description = TndRecord::Text(Member(prize, "description"));
        const int64_t room = cap - static_cast<int64_t>(m_prizes.size());
        m_prizes.insert(m_prizes.end(), static_cast<size_t>(std::clamp<int64_t>(last - first + 1, 0, room)),
                        description);
      }
      SortPlayersLocked();
    }
  }
  NotifyDataSetChanged();
}

// Every column orders by keys, so each is a strict weak order: players
// without a bounty or level have none and stay last in both directions, as
// the descending reading reverses the list.
bool CTalmirLobbyMttSpecificPlayersListDataProvider::ComesBefore(const SPlayer& a, const SPlayer& b, int32_t column,
                                                                 bool ascending) {
  auto valuedFirst = [ascending](bool hasA, bool hasB) { return ascending ? hasA && !hasB : !hasA && hasB; };
  switch (column) {
    case 0:
      if (a.chips != b.chips) return a.chips > b.chips;
      if (a.rank != b.rank) return a.rank < b.rank;
      return a.place < b.place;
    case 1:
      return a.key < b.key;
    case 2: {
      const bool hasA = a.bounty > 0, hasB = b.bounty > 0;
      if (hasA != hasB) return valuedFirst(hasA, hasB);
      return hasA && a.bounty < b.bounty;
    }
    case 3: {
      const bool hasA = a.level >= 1, hasB = b.level >= 1;
      if (hasA != hasB) return valuedFirst(hasA, hasB);
      return hasA && a.level < b.level;
    }
    case 4:
      if (a.chips != b.chips) return a.chips < b.chips;
      if (a.rank != b.rank) return a.rank > b.rank;
      return a.place > b.place;
    default:
      return false;
  }
}

void CTalmirLobbyMttSpecificPlayersListDataProvider::SortPlayersLocked() {
  if (m_sortColumn < 0 || m_sortColumn > 4) return;
  // The name keys only for the name column: most refreshes sort by place.
  if (m_sortColumn == 1)
    for (SPlayer& player : m_players) player.key = LowerAscii(player.alias);
  const int32_t column = m_sortColumn;
  const bool ascending = m_ascending;
  std::stable_sort(m_players.begin(), m_players.end(), [column, ascending](const SPlayer& a, const SPlayer& b) {
    return ComesBefore(a, b, column, ascending);
  });
}

bool CTalmirLobbyMttSpecificPlayersListDataProvider::SetSort(int32_t column, bool ascending) {
  const std::lock_guard lock(m_mutex);
  if (column == m_sortColumn && ascending == m_ascending) return false;
  const bool columnChanged = column != m_sortColumn;
  m_sortColumn = column;
  m_ascending = ascending;
  // Elsewhere only the reading turns round.
  if (columnChanged || column == 2 || column == 3) SortPlayersLocked();
  return true;
}

TTndString<char> CTalmirLobbyMttSpecificPlayersListDataProvider::GetSelectedAlias() const {
  const std::lock_guard lock(m_mutex);
  return m_selectedAlias;
}

void CTalmirLobbyMttSpecificPlayersListDataProvider::SetSelectedAlias(const TTndString<char>& alias) {
  const std::lock_guard lock(m_mutex);
  m_selectedAlias = alias;
}

bool CTalmirLobbyMttSpecificPlayersListDataProvider::HasFiller() const {
  if (m_orientation == 2) return IsMap(m_landscapeFiller);
  return m_orientation == 1 && IsMap(m_portraitFiller);
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::RowsLocked() const {
  return static_cast<int32_t>(std::max(m_players.size(), m_prizes.size()));
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::CountLocked() const {
  const int32_t rows = RowsLocked();
  return rows > 0 && HasFiller() ? rows + 1 : rows;
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return CountLocked();
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::GetViewTypeCount() {
  const std::lock_guard lock(m_mutex);
  return HasFiller() ? 2 : 1;
}

int32_t CTalmirLobbyMttSpecificPlayersListDataProvider::GetItemViewType(int32_t position) {
  const std::lock_guard lock(m_mutex);
  return HasFiller() && position >= 0 && position == RowsLocked() ? 1 : 0;
}

int64_t CTalmirLobbyMttSpecificPlayersListDataProvider::PlayerIndex(int32_t row) const {
  if (m_ascending) return row;
  const int64_t players = static_cast<int64_t>(m_players.size());
  const int64_t prizes = static_cast<int64_t>(m_prizes.size());
  // By place the list runs from the last paid place even while fewer have registered.
  const int64_t bottom = m_sortColumn != 0 || players >= prizes ? players : prizes;
  return bottom - row - 1;
}

CTndVariant CTalmirLobbyMttSpecificPlayersListDataProvider::GetItem(int32_t position) {
  const std::lock_guard lock(m_mutex);
  if (position < 0 || position >= RowsLocked()) return CTndVariant();
  const int64_t index = PlayerIndex(position);
  if (index < 0 || index >= static_cast<int64_t>(m_players.size())) return CTndVariant();
  const SPlayer& player = m_players[static_cast<size_t>(index)];
  TndVariantVector entry = {std::make_shared<CTndVariant>(TndRecord::Int64Value(player.chips)),
                            std::make_shared<CTndVariant>(CTndVariant().SetInt32(player.place)),
                            std::make_shared<CTndVariant>(CTndVariant().SetString(player.alias)),
                            std::make_shared<CTndVariant>(CTndVariant().SetInt32(player.rank))};
  if (player.hasExtra) {
    CTndVariant extra(TndVariantMap{});
    extra.SetKey("bounties", TndRecord::Int64Value(player.bounty));
    if (player.level >= 0) {
      CTndVariant mpko(TndVariantMap{});
      mpko.SetKey("level", CTndVariant().SetInt32(player.level));
      extra.SetKey("mpko", mpko);
    }
    entry.push_back(std::make_shared<CTndVariant>(extra));
  }
  return CTndVariant().SetVector(entry);
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyMttSpecificPlayersListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (creator == nullptr || position < 0 || position >= CountLocked()) return nullptr;
  const bool filler = HasFiller() && position == RowsLocked();
  const bool landscape = m_orientation == 2;
  std::shared_ptr<libvint::CDisplayObject> row = reuse;
  if (!row) {
    const CTndVariant& definition =
        filler ? (landscape ? m_landscapeFiller : m_portraitFiller) : (landscape ? m_landscapeItem : m_portraitItem);
    row = creator->CreateFromDefinition(definition);
  }
  if (!row || filler) return row;
  FillRow(*row, position);
  return row;
}

void CTalmirLobbyMttSpecificPlayersListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) const {
  const int64_t playerCount = static_cast<int64_t>(m_players.size());
  const int64_t prizeCount = static_cast<int64_t>(m_prizes.size());
  const int64_t index = PlayerIndex(position);
  const SPlayer* player = index >= 0 && index < playerCount ? &m_players[static_cast<size_t>(index)] : nullptr;
  const bool finished = player != nullptr && player->place >= 0;
  uint32_t color = m_defaultColor;
  if (player != nullptr && player->alias == m_selectedAlias)
    color = m_selectedColor;
  else if (finished)
    color = m_finishedColor;
  const TPaths& paths = m_paths[m_orientation == 2 ? 1 : 0];
  auto setText = [&](EChild child, const TTndString<char>& text, bool shown) {
    libvint::CTextField* field = ChildAs<libvint::CTextField>(row, paths[child]);
    if (field == nullptr) return;
    if (shown) {
      field->SetText(text);
      field->SetColor(color);
    }
    field->SetVisible(shown);
  };
  auto setShown = [&](EChild child, bool shown) {
    if (libvint::CDisplayObject* object = ChildAt(row, paths[child])) object->SetVisible(shown);
  };

  int64_t place = position + 1;
  if (finished) {
    place = player->place;
  } else if (m_sortColumn != 0) {
    if (player != nullptr && player->rank >= 1) place = player->rank;
  } else if (!m_ascending) {
    place = playerCount < prizeCount ? prizeCount - position : playerCount - position;
  }
  setText(kPosition, TTndString<char>::Format("%lld", static_cast<long long>(place)), true);

  setText(kName, player != nullptr ? player->alias : TTndString<char>(), player != nullptr);
  if (!paths[kName].empty()) {
    if (libvint::CImage* tag = ChildAs<libvint::CImage>(row, paths[kHudTag])) {
      TTndString<char> note;
      int32_t tagIndex = 0;
      const bool known = player != nullptr && m_hud != nullptr && !player->alias.empty() &&
                         m_hud->GetPlayerNote(player->alias, false, note, tagIndex) && tagIndex >= 1;
      if (known) tag->SetTextureByName(TTndString<char>::Format("hud/tags/imgTag%d", tagIndex));
      tag->SetVisible(known);
    }
  }

  const bool mystery = m_mysteryProgressive && !m_ended;
  setShown(kBountyLevelHolder, mystery);
  if (mystery) {
    if (libvint::CImage* icon = ChildAs<libvint::CImage>(row, paths[kBountyLevel])) {
      const int32_t level = player != nullptr ? player->level : -1;
      if (level >= 1) icon->SetTextureByName(TTndString<char>::Format("tournament/imgJpPkoIconLevel%d", level));
      icon->SetVisible(level >= 1);
    }
  }

  if (libvint::CDisplayObject* holder = ChildAt(row, paths[kChipsHolder]))
    if (libvint::CLayoutParams* params = holder->GetLayoutParams()) {
      params->m_weight = m_ended ? 1.0f : 0.0f;
      params->m_changed = true;
    }
  const int64_t wonPlace = player != nullptr ? player->place : -1;
  if ((finished || m_ended) && wonPlace >= 1 && wonPlace <= prizeCount) {
    setText(kChips, m_prizes[static_cast<size_t>(wonPlace - 1)], true);
  } else if (player != nullptr) {
    const int64_t chips = tndpokerlib::TndRoundUpToHundreds(player->chips);
    setText(kChips,
            m_formatter != nullptr ? m_formatter->FormatCredits(chips, 1)
                                   : TTndString<char>::Format("%lld", static_cast<long long>(chips)),
            true);
  } else {
    setText(kChips, TTndString<char>(), false);
  }

  setShown(kProjectionHolder, !m_ended);
  if (!m_ended) {
    int64_t prize = position;
    if (m_sortColumn != 0) {
      if (player != nullptr && player->rank >= 1) prize = player->rank - 1;
    } else if (!m_ascending) {
      prize = static_cast<int64_t>(RowsLocked()) - position - 1;
    }
    const bool shown = !finished && prize >= 0 && prize < prizeCount;
    setText(kProjection, shown ? m_prizes[static_cast<size_t>(prize)] : TTndString<char>(), shown);
  }

  if (m_bountyTournament) {
    const int64_t bounty = player != nullptr ? player->bounty : 0;
    TTndString<char> text;
    if (bounty > 0)
      text = m_formatter != nullptr ? m_formatter->FormatMoney(bounty, 1)
                                    : TTndString<char>::Format("%lld", static_cast<long long>(bounty));
    setText(kBounty, text, true);
  } else {
    setShown(kBounty, false);
  }
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyMttSpecificPlayersListDataProvider::CreateHeroRow(
    tndpokerlib::ITndPokerDBPlayerProfileTable* profile, const std::shared_ptr<libvint::CDisplayObject>& reuse,
    bool overrideColor, uint32_t color) {
  if (profile == nullptr) return nullptr;
  const TTndString<char> alias = profile->GetAlias();
  const auto identities = profile->GetIdentities();
  const auto previous = profile->GetPreviousIdentities();
  const int64_t now = m_serverNow ? m_serverNow() : -1;
  const std::lock_guard lock(m_mutex);
  if (m_players.empty()) return nullptr;
  auto find = [this](const TTndString<char>& name) -> int64_t {
    if (name.empty()) return -1;
    for (size_t i = 0; i < m_players.size(); ++i)
      if (m_players[i].alias == name) return static_cast<int64_t>(i);
    return -1;
  };
  int64_t index = find(alias);
  for (size_t i = 0; index < 0 && i < identities.size(); ++i) index = find(identities[i].alias);
  for (size_t i = 0; index < 0 && i < previous.size(); ++i)
    if (TndIsPreviousAliasValid(previous[i], now)) index = find(previous[i].alias);
  if (index < 0) return nullptr;
  // The inverse of PlayerIndex: the row that shows this entry.
  const int64_t rowIndex = m_ascending ? index : PlayerIndex(0) - index;
  if (rowIndex < 0 || rowIndex >= RowsLocked()) return nullptr;
  const uint32_t defaultColor = m_defaultColor;
  const uint32_t selectedColor = m_selectedColor;
  if (overrideColor) m_defaultColor = m_selectedColor = color;
  std::shared_ptr<libvint::CDisplayObject> row = GetView(static_cast<int32_t>(rowIndex), reuse);
  m_defaultColor = defaultColor;
  m_selectedColor = selectedColor;
  return row;
}
