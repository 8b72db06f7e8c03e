#include "tndpokerlib/poker_manager_accessors.h"

#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

ITndPokerAppDB* TndGetPokerDataStore() { return TndGetPokerServiceContainer()->GetDataStore(); }

CTndPokerCurrencyFormatter* TndGetCurrencyFormatter() { return TndGetPokerServiceContainer()->GetCurrencyFormatter(); }

CTndServerMessageRegistry* TndGetServerMessageRegistry() {
  return TndGetPokerServiceContainer()->GetServerMessageRegistry();
}

ITndPokerAppOneWindowModeManager* TndGetOneWindowModeManager() {
  return TndGetPokerServiceContainer()->GetOneWindowModeManager();
}

int32_t TndGetMaxAppWindows() { return TndGetPokerServiceContainer()->GetMaxAppWindows(); }

std::shared_ptr<libvint::CEventListener> TndGetPokerManagerEventListener() {
  return TndGetPokerServiceContainer()->GetLinkTouchListener();
}

bool TndOpenLink(const TTndString<char>& link, bool forceDeeplink) {
  return TndGetPokerServiceContainer()->OpenLink(link, forceDeeplink);
}

void TndMarkUserActivity() { TndGetPokerServiceContainer()->MarkUserActivity(); }

}  // namespace tndpokerlib
