#pragma once

#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

// The client's tournament table, made by the "mttPokerTable" factory and
// owned by the game modules manager: the library's tournament table with
// the client's advanced break popup, made on first need on the UI-layout
// stage. Runs on its window's message thread.
class CMttPokerTable : public tndpokerlib::CMttPokerTableLibBase {
 public:
  static constexpr const char* kModuleName = "mttPokerTable";
  static constexpr const char* kAdvancedPopupObject = "mttTableBreakAdvancedPopup";

  CMttPokerTable() = default;

 protected:
  bool CreateAdvancedBreakPopup() override;
};
