#include "tests/app/e2e/turn_action_clicker.h"

#include <memory>
#include <mutex>

#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"

bool CTurnActionClicker::ShowsTurn(tndpokerlib::CTndPokerTableBase& table, int64_t hid, int64_t aid) {
  // The table takes a message's state and sets its buttons under its lock.
  const std::lock_guard lock(table.GetModuleMutex());
  const tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  return state != nullptr && static_cast<int64_t>(state->GetHandId()) == hid && state->GetActionId() == aid;
}

int32_t CTurnActionClicker::ShownHeroTurn(tndpokerlib::CTndPokerTableBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  const std::shared_ptr<tndpokerlib::CTndPokerTableTagData> tag = state != nullptr ? state->GetTagData() : nullptr;
  const tndpokerlib::CTndPokerTableTagPturn* turn = tag ? tag->GetPturn() : nullptr;
  return turn != nullptr && turn->GetSeat() == state->GetHeroSeat() ? state->GetActionId() : -1;
}

bool CTurnActionClicker::ShowsFinish(tndpokerlib::CTndPokerTableBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  const std::shared_ptr<tndpokerlib::CTndPokerTableTagData> tag = state != nullptr ? state->GetTagData() : nullptr;
  return tag && tag->GetFinished() != nullptr;
}

std::string CTurnActionClicker::Click(tndpokerlib::CTndPokerTableBase& table, const std::vector<std::string>& choices,
                                      int64_t hid, int64_t aid) {
  if ((hid == m_clickedHand && aid == m_clickedAction) || !ShowsTurn(table, hid, aid)) return "";
  return ClickFirst(table, choices, hid, aid);
}

std::string CTurnActionClicker::Click(tndpokerlib::CTndPokerTableBase& table, const std::vector<std::string>& choices) {
  const int32_t turn = ShownHeroTurn(table);
  if (turn < 0 || turn == m_clickedAction) return "";
  return ClickFirst(table, choices, -1, turn);
}

std::string CTurnActionClicker::ClickFirst(tndpokerlib::CTndPokerTableBase& table,
                                           const std::vector<std::string>& choices, int64_t hid, int64_t aid) {
  for (const std::string& choice : choices) {
    if (!e2etest::CObjectRest::ClickAtRest(m_run, table, "buttonTablePlayerAction" + choice)) continue;
    m_clickedHand = hid;
    m_clickedAction = aid;
    return choice;
  }
  return "";
}
