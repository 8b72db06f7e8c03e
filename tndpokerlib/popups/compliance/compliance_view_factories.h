#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table factories' compliance views: the jurisdiction bar, the
// French compliance bar, the reality checks (the server's and the Dutch one),
// the French priority errors box, the time-limit warning and information
// popups and the interdiction notice. Called by the program's start-up and by
// test mains.
void TndRegisterComplianceViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
