#pragma once

#include <functional>
#include <memory>

#include "tndpokerlib/services/poker_tables_manager.h"

namespace libvint {
class CEventListener;
class IEventDispatcher;
}  // namespace libvint

// The client's tables manager: the poker library's manager with the
// client's table module names ("cashGamesTable", "lumora20CashGamesTable"
// for fast cash games, "sngPokerTable", "mttPokerTable", "tridoraTable",
// "replayerTable"), and the waiting tables left when a logout starts. The
// service container owns it; threads as its base.
class CTalmirTablesManager : public tndpokerlib::CTndPokerTablesManager {
 public:
  // `logoutEvents` gives the dispatcher that raises the logout event (the
  // service container's); may give null.
  CTalmirTablesManager(const tndpokerlib::STndTableServicesContext& context,
                       std::function<libvint::IEventDispatcher*()> logoutEvents);
  ~CTalmirTablesManager() override;

  // The base Init; when it succeeded, listens for the logout event.
  bool Init(const CTndVariant& configuration) override;
  TTndString<char> GetTableModuleName(int32_t openKind,
                                      const tndpokerlib::ITndPokerTable::CPokerTableParameters& parameters) override;

 private:
  std::function<libvint::IEventDispatcher*()> m_logoutEvents;
  std::shared_ptr<libvint::CEventListener> m_logoutListener;
};
