#pragma once

#include "tndpokerlib/data/internal/settings_table_base.h"

namespace tndpokerlib {

// Settings of this machine only, kept in "cache:/local.dat" and never sent to
// the server: changes post the change message (no event) and are saved five
// seconds after the last one; a value equal to the stored one changes nothing.
// Written and read from any thread.
class CTndCommonDBUserLocalSettingsTable : public CTndSettingsTableBase {
 public:
  explicit CTndCommonDBUserLocalSettingsTable(const STndDataStoreContext& context);

  bool IsSynchronized() override { return false; }
};

}  // namespace tndpokerlib
