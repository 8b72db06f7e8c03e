#pragma once

#include "tndpokerlib/data/internal/settings_table_base.h"

namespace tndpokerlib {

inline constexpr const char* kLocalSettingsTableGuid = "58a8bf87-8525-4ab8-9a1c-0919d1b3afae";

// Settings of this machine only, kept in "cache:/local.dat" and never sent to
// the server: changes post the change message (no event) and are saved five
// seconds after the last one; a value equal to the stored one changes nothing.
class CTndCommonDBUserLocalSettingsTable : public CTndSettingsTableBase {
 public:
  explicit CTndCommonDBUserLocalSettingsTable(const STndDataStoreContext& context);

  bool IsSynchronized() override { return false; }
};

}  // namespace tndpokerlib
