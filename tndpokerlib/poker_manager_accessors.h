#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

namespace libvint {
class CEventListener;
}

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class CTndServerMessageRegistry;
class ITndPokerAppDB;
class ITndPokerAppOneWindowModeManager;

// How many application windows the client opens without a one-window mode
// manager.
inline constexpr int32_t kTndMaxAppWindows = 21;

// The process-wide service container's members, for code that has no
// container at hand (each gets, creating, the container of
// TndGetPokerServiceContainer). Any thread.
ITndPokerAppDB* TndGetPokerDataStore();
CTndPokerCurrencyFormatter* TndGetCurrencyFormatter();
CTndServerMessageRegistry* TndGetServerMessageRegistry();
ITndPokerAppOneWindowModeManager* TndGetOneWindowModeManager();
int32_t TndGetMaxAppWindows();
std::shared_ptr<libvint::CEventListener> TndGetPokerManagerEventListener();
bool TndOpenLink(const TTndString<char>& link, bool forceDeeplink);
void TndMarkUserActivity();

}  // namespace tndpokerlib
