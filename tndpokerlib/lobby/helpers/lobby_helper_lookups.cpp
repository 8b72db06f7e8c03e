#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

#include <atomic>

#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/shell/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

std::atomic<CTndPokerCurrencyFormatter*> g_currencyFormatter{nullptr};

}  // namespace

CTndPokerCurrencyFormatter* TndLobbyCurrencyFormatter() {
  CTndPokerCurrencyFormatter* formatter = g_currencyFormatter.load(std::memory_order_acquire);
  if (formatter != nullptr) return formatter;
  formatter = TndGetCurrencyFormatter();
  if (formatter != nullptr) g_currencyFormatter.store(formatter, std::memory_order_release);
  return formatter;
}

libvint::CLangLocalizer* TndLobbyLocalizer(libvint::CLangLocalizer* given) {
  return given != nullptr ? given : libvint::TndFindLocalizer();
}

void TndForgetLobbyHelperLookups() { g_currencyFormatter.store(nullptr, std::memory_order_release); }

}  // namespace tndpokerlib
