#include "tndpokerlib/data/common_db_user_local_settings_table.h"

namespace tndpokerlib {

CTndCommonDBUserLocalSettingsTable::CTndCommonDBUserLocalSettingsTable(const STndDataStoreContext& context)
    : CTndSettingsTableBase(context, SOptions{kLocalSettingsTableGuid, false, false}) {}

}  // namespace tndpokerlib
