#pragma once

#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

// The client's jackpot sit-and-go table, made by the "tridoraTable" factory
// and owned by the game modules manager; runs on its window's message thread.
class CTridoraTable : public tndpokerlib::CTridoraTableLibBase {
 public:
  static constexpr const char* kModuleName = "tridoraTable";

  CTridoraTable() = default;
};
