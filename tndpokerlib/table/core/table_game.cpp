#include "tndpokerlib/table/core/table_game.h"

#include <vector>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "foundation/record_members.h"
#include "libvint/core/window.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/actions/poker_table_info_ctrl.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

template <class TTable>
TTable* StoreTable(const char* guid) {
  return FindTable<TTable>(TndGetPokerDataStore(), guid);
}

// Looked up at each use: the hub may start or stop its providers while the
// table lives.
IDailySpecialsPromotionProviderItem* DailySpecials() {
  IPromotionsHelperService* hub = TndLobbyPromotionsHub();
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, false, &found)) return nullptr;
  return static_cast<IDailySpecialsPromotionProviderItem*>(found);
}

bool TournamentRecord(uint64_t id, CTndVariant& out) {
  auto* tournaments = StoreTable<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  return id != 0 && tournaments != nullptr && tournaments->GetTournament(id, out) &&
         out.GetType() == CTndVariant::TYPE_MAP;
}

std::vector<TTndString<char>> TagTexts(const CTndVariant& tags) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& tag : tags.GetVector()) {
    if (tag && tag->GetType() == CTndVariant::TYPE_STRING) texts.push_back(tag->GetStringRef());
  }
  return texts;
}

// The tournament's own background, else the daily specials' for its tags;
// 0 for none.
int32_t TournamentTheme(const CTndVariant& tournament) {
  const int32_t themed = TndRecord::Int32Member(tournament, "themedBackground");
  if (themed > 0) return themed;
  IDailySpecialsPromotionProviderItem* specials = DailySpecials();
  const CTndVariant* tags = TndRecord::MemberPointer(&tournament, "tournamentTags");
  if (specials == nullptr || tags == nullptr) return 0;
  const int32_t tagged = specials->GetTournamentBackground(TagTexts(*tags), 0);
  return tagged > 0 ? tagged : 0;
}

}  // namespace

CTndTableGame::CTndTableGame(CTndPokerTableBase& table) : m_table(table) {}

void CTndTableGame::ResolveGameType() {
  if (!m_table.m_parameters) return;
  ITndPokerTable::CPokerTableParameters& parameters = *m_table.m_parameters;
  const TTndString<char> previous = parameters.gameType;
  CTndVariant tournament;
  const uint64_t tournamentId =
      parameters.mttTournamentId != 0 ? parameters.mttTournamentId : parameters.extraTournamentId;
  if (TournamentRecord(tournamentId, tournament)) {
    parameters.gameType = TndRecord::TextMember(tournament, "game", parameters.gameType);
    parameters.bettingLimit = TndRecord::TextMember(tournament, "type", parameters.bettingLimit);
  }
  if (parameters.sngId > 0) {
    m_table.OnSngGameResolved(0);
    if (parameters.queueSngId > 0 && parameters.tableId == 0) TndSendRefreshSngQueues();
    auto* queues = StoreTable<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
    if (TndSngQueueRecordPtr queue = queues ? queues->GetQueue(static_cast<uint32_t>(parameters.sngId)) : nullptr) {
      parameters.gameType = queue->GetGame();
      parameters.bettingLimit = queue->GetType();
    }
  } else if (parameters.cashGameId != 0) {
    auto* games = StoreTable<ITndPokerDBCashGamesTable>(kCashGamesTableGuid);
    __SCashGameDBTableRecord__ game;
    if (games != nullptr && games->GetCashGame(static_cast<uint32_t>(parameters.cashGameId), game)) {
      parameters.gameType = game.game;
      parameters.bettingLimit = game.type;
    }
  }
  if (parameters.gameType == previous || !m_table.m_gameState) return;
  m_table.m_gameState->SetGameVariant(parameters.gameType == "Omaha" ? 1 : 0);
  if (m_table.m_infoCtrl) m_table.m_infoCtrl->Reset();
  m_table.ConfigurePlayerContainers(static_cast<int32_t>(m_table.m_gameState->GetSeatCount()));
}

void CTndTableGame::UpdateTableTitle() {
  libvint::IWindow* window = m_table.TitledWindow();
  auto* games = StoreTable<ITndPokerDBCashGamesTable>(kCashGamesTableGuid);
  __SCashGameDBTableRecord__ game;
  if (window == nullptr || !m_table.m_parameters || m_table.m_parameters->cashGameId <= 0 || games == nullptr ||
      !games->GetCashGame(static_cast<uint32_t>(m_table.m_parameters->cashGameId), game)) {
    return;
  }
  TTndString<char> title;
  TndGetGameTypeText(title, game, libvint::TndFindLocalizer());
  const TTndString<char> stake =
      TTndString<char>::Format("%llu", static_cast<unsigned long long>(game.maximumBuyIn / 100));
  title += " - " + game.type + stake;
  if (m_table.m_parameters->tableId != 0) {
    title +=
        TTndString<char>::Format(" (%d)", static_cast<int32_t>(static_cast<uint32_t>(m_table.m_parameters->tableId)));
  }
  window->SetTitle(title.c_str());
}

TTndString<char> CTndTableGame::GameName() const {
  libvint::CLangLocalizer* localizer = libvint::TndFindLocalizer();
  const char* id = m_table.m_gameState ? CTndPokerTableInfoCtrl::GameTypeTextId(*m_table.m_gameState) : nullptr;
  // Before the seats are configured the variant is not set yet; they take it
  // from the game type.
  if (id == nullptr && m_table.m_parameters) {
    id = m_table.m_parameters->gameType == "Omaha" ? "table.gameType.omaha" : "table.gameType.texas";
  }
  return id == nullptr || localizer == nullptr ? TTndString<char>() : localizer->GetText(id, false);
}

int32_t CTndTableGame::GetThemedBackground(const CTndVariant& record) {
  if (!m_table.m_parameters) return 1;
  ITndPokerTable::CPokerTableParameters& parameters = *m_table.m_parameters;
  if (parameters.mttTournamentId != 0 && m_table.m_settings.GetThemedMttBackgrounds()) {
    if (parameters.mttBackgroundId > 0) return static_cast<int32_t>(parameters.mttBackgroundId);
    CTndVariant tournament;
    const int32_t themed = TournamentRecord(parameters.mttTournamentId, tournament) ? TournamentTheme(tournament) : 0;
    if (themed > 0) {
      parameters.mttBackgroundId = static_cast<uint32_t>(themed);
      return themed;
    }
  }
  // Each source consulted replaces the running result, even with 0 or less.
  int32_t result = 1;
  if (IDailySpecialsPromotionProviderItem* specials = DailySpecials()) {
    bool consulted = false;
    if (parameters.cashGameId > 0) {
      if ((consulted = m_table.m_settings.GetThemedCashGamesBackgrounds())) {
        result = specials->GetCashGameBackground(parameters.cashGameId);
      }
    } else if ((consulted = parameters.sngId > 0)) {
      result = specials->GetTournamentBackground({}, 0);
    }
    if (consulted && result > 0) return result;
  }
  ITndPokerTextureServices* textures = nullptr;
  if (TndQueryPokerService(kTndPokerTextureServicesGuid, &textures)) {
    if ((result = textures->GetSelectedBackgroundId()) > 0) return result;
    if ((result = textures->GetDefaultBackgroundId()) > 0) return result;
  }
  if (const CTndVariant* fallback = TndRecord::MemberPointer(&record, "default_background_id")) {
    if ((result = fallback->ToInt32()) > 0) return result;
  }
  if (auto* profile = StoreTable<ITndPokerDBPlayerProfileTable>(kPlayerProfileTableGuid)) {
    return profile->GetBackgroundId();
  }
  return result;
}

int32_t CTndTableGame::OnBackgroundSelected(const CTndVariant& data) {
  if (!m_table.m_parameters || m_table.IsReplayer() ||
      (m_table.m_gameState && m_table.m_gameState->GetTableType() == 3))
    return 0;
  const bool tournament =
      m_table.m_gameState && m_table.m_gameState->GetTableType() == 1 && m_table.m_parameters->mttTournamentId != 0;
  if (tournament && m_table.m_settings.GetThemedMttBackgrounds()) {
    if (m_table.m_parameters->mttBackgroundId > 0) return 0;
    CTndVariant record;
    if (TournamentRecord(m_table.m_parameters->mttTournamentId, record) && TournamentTheme(record) > 0) return 0;
  }
  const CTndVariant* id = TndRecord::MemberPointer(&data, "id");
  if (id != nullptr && id->ToInt32() > 0 && m_table.m_background) m_table.m_background->SetBackgroundId(id->ToInt32());
  return 0;
}

bool CTndTableGame::GetGameReference(STndTableGameReference& out) const {
  if (m_table.m_parameters) {
    if (m_table.m_parameters->cashGameId > 0) {
      out.gameId = static_cast<uint64_t>(m_table.m_parameters->cashGameId);
    } else if (m_table.m_parameters->sngId > 0) {
      out.gameId = static_cast<uint64_t>(m_table.m_parameters->sngId);
    } else if (m_table.m_parameters->mttTournamentId != 0) {
      out.gameId = static_cast<uint32_t>(m_table.m_parameters->mttTournamentId);
    }
  }
  if (m_table.m_gameState) out.tableType = m_table.m_gameState->GetTableType();
  return true;
}

}  // namespace tndpokerlib
