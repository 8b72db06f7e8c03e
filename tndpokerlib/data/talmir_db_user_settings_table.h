#pragma once

#include "tndpokerlib/data/common_db_user_settings_table.h"

namespace tndpokerlib {

// The user settings table as the data store creates it; same behaviour.
class CTalmirDBUserSettingsTable : public CTndCommonDBUserSettingsTable {
 public:
  using CTndCommonDBUserSettingsTable::CTndCommonDBUserSettingsTable;

  void Save(const CTndVariant& argument) override { CTndCommonDBUserSettingsTable::Save(argument); }
};

}  // namespace tndpokerlib
