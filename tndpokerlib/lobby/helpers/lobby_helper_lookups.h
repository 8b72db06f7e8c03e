#pragma once

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;

// The services the lobby helpers look up once and keep for the run: found
// through the process-wide container the first time they exist, retried while
// they do not. Atomic, since any thread may be the first. Any thread.
CTndPokerCurrencyFormatter* TndLobbyCurrencyFormatter();
// The localizer a helper was given, else the default one.
libvint::CLangLocalizer* TndLobbyLocalizer(libvint::CLangLocalizer* given);
// Drops what was found, for a process that replaces its container (tests).
void TndForgetLobbyHelperLookups();

}  // namespace tndpokerlib
