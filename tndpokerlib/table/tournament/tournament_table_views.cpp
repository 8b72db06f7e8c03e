#include "tndpokerlib/table/tournament/tournament_table_views.h"

#include "tndpokerlib/table/table_control_factories.h"

namespace tndpokerlib {

// Each view joins with one line as it is built; an empty entry leaves the
// table without that view.
void TndRegisterTournamentTableViews(STndTableControlFactories& factories) { static_cast<void>(factories); }

}  // namespace tndpokerlib
