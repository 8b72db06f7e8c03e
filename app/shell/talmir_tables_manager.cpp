#include "app/shell/talmir_tables_manager.h"

#include <utility>

#include "libvint/core/event_listener.h"
#include "libvint/core/ievent_dispatcher.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_service_container.h"

namespace {

constexpr uint32_t kFastCashFlag = 4;

}  // namespace

CTalmirTablesManager::CTalmirTablesManager(const tndpokerlib::STndTableServicesContext& context,
                                           std::function<libvint::IEventDispatcher*()> logoutEvents)
    : CTndPokerTablesManager(context), m_logoutEvents(std::move(logoutEvents)) {}

CTalmirTablesManager::~CTalmirTablesManager() {
  libvint::IEventDispatcher* events = m_logoutEvents ? m_logoutEvents() : nullptr;
  if (events != nullptr && m_logoutListener) events->RemoveEventListener(m_logoutListener);
}

bool CTalmirTablesManager::Init(const CTndVariant& configuration) {
  if (!CTndPokerTablesManager::Init(configuration)) return false;
  libvint::IEventDispatcher* events = m_logoutEvents ? m_logoutEvents() : nullptr;
  if (events != nullptr) {
    m_logoutListener =
        libvint::CEventListener::Create(tndpokerlib::ITndPokerServiceContainer::kEventUserLogoutInitiated,
                                        [this](libvint::IEvent*) { OnUserLogoutInitiated(); });
    events->AddEventListener(m_logoutListener);
  }
  return true;
}

TTndString<char> CTalmirTablesManager::GetTableModuleName(
    int32_t openKind, const tndpokerlib::ITndPokerTable::CPokerTableParameters& parameters) {
  switch (openKind) {
    case tndpokerlib::kTndOpenKindCash: {
      tndpokerlib::ITndPokerAppDB* store = Context().store ? Context().store() : nullptr;
      auto* games =
          tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(store, tndpokerlib::kCashGamesTableGuid);
      tndpokerlib::__SCashGameDBTableRecord__ game;
      const bool fastCash = games != nullptr && parameters.cashGameId > 0 &&
                            games->GetCashGame(static_cast<uint32_t>(parameters.cashGameId), game) &&
                            (game.flags & kFastCashFlag) != 0;
      return fastCash ? "lumora20CashGamesTable" : "cashGamesTable";
    }
    case tndpokerlib::kTndOpenKindSng:
      return "sngPokerTable";
    case tndpokerlib::kTndOpenKindMtt:
    case tndpokerlib::kTndOpenKindRail:
      return "mttPokerTable";
    case tndpokerlib::kTndOpenKindJackpotSng:
      return "tridoraTable";
    case tndpokerlib::kTndOpenKindReplayer:
      return "replayerTable";
    default:
      return TTndString<char>();
  }
}
