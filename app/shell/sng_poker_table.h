#pragma once

#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

// The client's sit-and-go table, made by the "sngPokerTable" factory and
// owned by the game modules manager; runs on its window's message thread.
class CSngPokerTable : public tndpokerlib::CSngPokerTableLibBase {
 public:
  static constexpr const char* kModuleName = "sngPokerTable";

  CSngPokerTable() = default;
};
