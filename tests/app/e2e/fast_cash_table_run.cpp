#include "tests/app/e2e/fast_cash_table_run.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tests/app/e2e/listed_modules.h"

namespace fastcashtest {

bool IsKnownFastCashGame() {
  auto* games = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                               tndpokerlib::kCashGamesTableGuid);
  tndpokerlib::__SCashGameDBTableRecord__ game;
  return games != nullptr && games->GetCashGame(static_cast<uint32_t>(kFastCashGame), game) && (game.flags & 4) != 0;
}

std::shared_ptr<TFastCashTable> FindFastCashTable() { return e2etest::FirstListedModuleOf<TFastCashTable>(); }

int32_t CFastCashTableRun::Run(const TStep& step) {
  return m_run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (m_phase != kLogin) return Step(step);
    if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed() || !IsKnownFastCashGame()) {
      return false;
    }
    CTndVariant request(TndVariantMap{});
    request.SetKey("cashGameId", kFastCashGame);
    CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
    return Next(kTable);
  });
}

bool CFastCashTableRun::Step(const TStep& step) {
  const int32_t waited = m_run.Client().Frames() - m_since;
  if (m_deadline.Passed()) {
    m_failure = "phase " + std::to_string(m_phase) + " hung";
    return true;
  }
  const std::shared_ptr<TFastCashTable> table = FindFastCashTable();
  if (m_phase == kTable) {
    // Greeted: the hand comes.
    if (!table || table->IsLoading() || table->GetGameStage() == nullptr || Received("hello") == 0) return false;
    return Next(0);
  }
  if (!table) {
    m_failure = "the table closed in phase " + std::to_string(m_phase);
    return true;
  }
  return step(*table, waited);
}

bool CFastCashTableRun::Next(int32_t phase) {
  m_phase = phase;
  m_since = m_run.Client().Frames();
  m_deadline.Restart();
  return false;
}

std::string CFastCashTableRun::Diagnose() {
  const std::string log = m_run.Client().Log();
  return m_run.Client().Double().ScriptStatus(0) + "\n" + log.substr(log.size() > 12000 ? log.size() - 12000 : 0);
}

size_t CFastCashTableRun::Received(const std::string& action) {
  return jsontest::ParseJson(m_run.Client().Double().Received("kind=xmpp&action=" + action, 0, 0)).Count();
}

}  // namespace fastcashtest
