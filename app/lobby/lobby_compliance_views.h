#pragma once

class CTalmirLobbyViewFactories;

// The lobby's compliance and balance views: the jurisdiction bar, the
// reality checks, the French time-limit, interdiction and priority-error
// popups, the French compliance bar, and the balance widget and popup.
// Called by the program's start-up and by test mains.
void TalmirRegisterComplianceLobbyViews(CTalmirLobbyViewFactories& factories);
