#pragma once

#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

// The client's hand replayer, made by the "replayerTable" factory and owned
// by the game modules manager; runs on its window's message thread.
class CReplayerTable : public tndpokerlib::CReplayerTableLibBase {
 public:
  static constexpr const char* kModuleName = "replayerTable";

  CReplayerTable() = default;
};
