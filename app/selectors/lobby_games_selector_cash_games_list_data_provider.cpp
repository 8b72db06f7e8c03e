#include "app/selectors/lobby_games_selector_cash_games_list_data_provider.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

// The exclusion table's and the promotions' kind of cash games.
constexpr int32_t kCashGameKind = 0;
constexpr uint32_t kClosedFlag = 1;
constexpr uint32_t kDailySpecialFlag = 2;

int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

TTndString<char> AuxKey(int32_t position) {
  return TTndString<char>::Format("showAuxImage%d", static_cast<int>(position));
}

}  // namespace

using Provider = CLobbyGamesSelectorCashGamesListDataProvider;

Provider::CLobbyGamesSelectorCashGamesListDataProvider(const STalmirSelectorServices& services)
    : m_dailySpecials(services.dailySpecialsItem), m_bingo(services.bingoItem) {
  using tndpokerlib::FindTable;
  m_cashGames = FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(services.store, tndpokerlib::kCashGamesTableGuid);
  m_tickets =
      FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(services.store, tndpokerlib::kCashGamesTicketsTableGuid);
  m_exclusions = FindTable<tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable>(
      services.store, tndpokerlib::kGamesExclusionTableGuid);
  if (services.creator != nullptr) SetCreator(services.creator);
  SetInitialOrientation(services.Orientation());
}

void Provider::NotifyDataSetChanged() {
  if (m_cashGames == nullptr) return;
  std::vector<TndVariantPtr> rows;
  for (const tndpokerlib::__SCashGameDBTableRecord__& game : m_cashGames->GetCashGames(
           m_gameFilter, m_typeFilter, m_variantFilter, static_cast<uint32_t>(m_flagsMask), false)) {
    if ((game.flags & kClosedFlag) != 0) continue;
    const auto id = static_cast<int32_t>(game.id);
    if (m_exclusions != nullptr && !m_exclusions->IsGameIdAllowed(kCashGameKind, id)) continue;
    bool specialMarker = false;
    if ((game.flags & kDailySpecialFlag) != 0) {
      if (m_dailySpecials == nullptr || !m_dailySpecials->IsGameInCurrentEvent(id, kCashGameKind)) continue;
      specialMarker = m_specialImagePosition >= 0;
    }
    if (m_noFlagsMask != 0 && (game.flags & static_cast<uint32_t>(m_noFlagsMask)) != 0) continue;
    auto row = std::make_shared<CTndVariant>(TndVariantMap{});
    row->SetKey("id", game.id);
    row->SetKey("gameName", game.name);
    row->SetKey("players", TTndString<char>::Format("%d", static_cast<int>(game.pools[0] + game.pools[1])));
    if (m_tickets != nullptr &&
        m_tickets->CountTickets(static_cast<int64_t>(game.minimumBuyIn), m_gameFilter, m_variantFilter, true) > 0)
      row->SetKey("showAuxImage0", true);
    // The marker goes to the image its position names, where its texture is
    // set (OnAuxImageShown), not always to image 1.
    if (specialMarker) row->SetKey(AuxKey(m_specialImagePosition).c_str(), true);
    if (m_bingo != nullptr && m_bingoImagePosition >= 0 && m_bingo->IsCashGameInPromotion(id))
      row->SetKey(AuxKey(m_bingoImagePosition).c_str(), true);
    rows.push_back(std::move(row));
  }
  SetRows(std::move(rows));
  CLobbyGamesSelectorGamesListDataProvider::NotifyDataSetChanged();
}

bool Provider::GetItemHighlightColor(int32_t, uint32_t& out) {
  out = m_themeColor;
  return true;
}

void Provider::OnDataProviderConfig(const CTndVariant& config) {
  if (const CTndVariant* special = MemberPointer(config, "dailySpecialsPromo");
      special != nullptr && m_dailySpecials != nullptr) {
    if (const CTndVariant* position = MemberPointer(*special, "auxImagePosition"))
      m_specialImagePosition = ReadInt32(*position);
    if (const CTndVariant* textures = MemberPointer(*special, "texturesPromoGameHighlight"); textures != nullptr) {
      m_highlightTextures = *textures;
      m_hasHighlightTextures = IsMap(*textures);
    }
  }
  if (const CTndVariant* position = MemberPointer(config, "bingoPromoAuxImagePosition");
      position != nullptr && m_bingo != nullptr)
    m_bingoImagePosition = ReadInt32(*position);
}

void Provider::OnAuxImageShown(int32_t auxIndex, libvint::CDisplayObject* image) {
  if (image == nullptr) return;
  if (auxIndex == m_specialImagePosition) {
    bool shown = false;
    if (m_dailySpecials != nullptr && m_hasHighlightTextures) {
      const CTndVariant* texture =
          MemberPointer(m_highlightTextures,
                        TTndString<char>::Format("%d", static_cast<int>(m_dailySpecials->GetTodaySpecialId())).c_str());
      auto* picture = static_cast<libvint::IImage*>(image->QueryKind(libvint::kQueryKindImage));
      if (texture != nullptr && picture != nullptr) shown = picture->SetTextureByName(Text(*texture));
    }
    image->SetVisible(shown);
    return;
  }
  if (auxIndex == m_bingoImagePosition) image->SetVisible(true);
}

bool Provider::SetGameTypeStrings(const TTndString<char>& game, const TTndString<char>& type,
                                  const TTndString<char>& variant, bool refresh) {
  const bool changed = game != m_gameFilter || type != m_typeFilter || variant != m_variantFilter;
  m_gameFilter = game;
  m_typeFilter = type;
  m_variantFilter = variant;
  if (changed && refresh) NotifyDataSetChanged();
  return changed;
}

bool Provider::SetGameTypeFilter(const CTndVariant& filter, bool refresh) {
  bool changed = false;
  const auto take = [&](const char* key, TTndString<char>& field) {
    const CTndVariant* value = MemberPointer(filter, key);
    if (value == nullptr || Text(*value) == field) return;
    field = Text(*value);
    changed = true;
  };
  take("game", m_gameFilter);
  take("type", m_typeFilter);
  if (MemberPointer(filter, "variant") != nullptr) {
    take("variant", m_variantFilter);
  } else if (m_variantFilter != kDefaultVariant) {
    m_variantFilter = kDefaultVariant;
    changed = true;
  }
  const auto mask = [&](const char* key, int32_t& field) {
    const CTndVariant* value = MemberPointer(filter, key);
    const int32_t taken = value != nullptr ? ReadInt32(*value) : 0;
    if (taken == field) return;
    field = taken;
    changed = true;
  };
  mask("flags", m_flagsMask);
  mask("noFlags", m_noFlagsMask);
  if (changed && refresh) NotifyDataSetChanged();
  return changed;
}
