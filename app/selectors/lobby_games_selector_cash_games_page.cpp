#include "app/selectors/lobby_games_selector_cash_games_page.h"

#include <utility>

#include "app/selectors/lobby_game_selector_cash_games_play_sub_page.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr int32_t kPlayPage = 1;
constexpr int32_t kTicketsPage = 2;

bool SameText(const CTndVariant& filter, const char* key, const TTndString<char>& value) {
  const CTndVariant* text = MemberPointer(filter, key);
  return text != nullptr && text->GetType() == CTndVariant::TYPE_STRING && Text(*text) == value;
}

}  // namespace

using Page = CLobbyGamesSelectorCashGamesPage;

Page::CLobbyGamesSelectorCashGamesPage(STalmirSelectorServices services)
    : CLobbyGamesSelectorDynamicSubPagesContainerPageBase(std::move(services)) {
  using tndpokerlib::FindTable;
  m_cashGames = FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(Services().store, tndpokerlib::kCashGamesTableGuid);
  m_tickets = FindTable<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(Services().store,
                                                                       tndpokerlib::kCashGamesTicketsTableGuid);
}

void Page::BuildPageRecords() {
  CLobbyGamesSelectorDynamicSubPagesContainerPageBase::BuildPageRecords();
  UpdateTicketsCount();
}

void Page::UpdateTicketsCount() {
  int32_t count = 0;
  uint64_t amount = 0;
  if (m_tickets != nullptr) m_tickets->GetActiveTicketsSummary(count, amount);
  SetTicketsCount(count);
}

bool Page::GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) {
  return TicketsPageTitle(record, kTicketsPage, out);
}

std::unique_ptr<ILobbyGameSelectorSubPage> Page::CreateSubPage(const __SPageRecord__& record) {
  return CreatePlayTicketsOrHistorySubPage(
      record, [this] { return std::make_unique<CLobbyGameSelectorCashGamesPlaySubPage>(Services()); });
}

void Page::SelectCashGame(const CTndVariant& data) {
  const CTndVariant* id = MemberPointer(data, "selectGameId");
  if (m_cashGames == nullptr || !IsMap(data) || id == nullptr) return;
  const uint32_t gameId = TndRecord::UInt32(*id, 0);
  std::vector<__SPageRecord__>& records = MutablePageRecords();
  int32_t target = -1;
  tndpokerlib::__SCashGameDBTableRecord__ game;
  if (m_cashGames->GetCashGame(gameId, game)) {
    for (size_t i = 0; i < records.size() && target < 0; ++i) {
      if (records[i].pageType != kPlayPage) continue;
      const CTndVariant& filter = Member(records[i].pageShowData, "gameTypeFilter");
      if (SameText(filter, "game", game.game) && SameText(filter, "type", game.type) &&
          SameText(filter, "variant", game.variant))
        target = static_cast<int32_t>(i);
    }
  }
  const int32_t current = GetCurrentPageIndex();
  if (target >= 0 && (target != current || !IsShown())) {
    CTndVariant params(TndVariantMap{});
    params.SetKey("gameId", TndRecord::UInt32Value(gameId));
    records[static_cast<size_t>(target)].externalParams = params;
  }
  if (target < 0) {
    const bool onPlayPage =
        current >= 0 && current < static_cast<int32_t>(records.size()) && records[current].pageType == kPlayPage;
    if (!onPlayPage) target = FirstRecordOfType(kPlayPage);
  }
  if (target < 0 || target == current) return;
  if (IsShown()) {
    SelectPage(target);
  } else {
    SetCurrentPageIndex(target);
  }
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t result = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::OnMessage(sender, id, data);
  if (result == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED && sender == nullptr && IsShown()) {
    UpdateTicketsCount();
    const tndpokerlib::CTndStageLock lock(GetStage());
    if (GetPagerDataProvider()) GetPagerDataProvider()->NotifyDataSetChanged();
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME) {
    SelectCashGame(data);
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE) {
    RebuildPages();
  }
  return result;
}
