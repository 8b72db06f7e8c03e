#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/lobby/generic_slide_menu.h"

namespace libvint {
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerPlayTableSlideMenuDataProvider;
class ITndPokerTable;
class ITndPokerTokenData;

// The table window's main menu: the generic slide menu on
// "tableMainSlideMenuContainer" whose entries are filtered by the table's
// kind, purchase and leaderboard offers, the player's jurisdiction, the
// platform, the full-screen state, one-window mode and tiling. A chosen
// entry opens its link, switches full screen ("clickAction") and/or posts
// its "actionId" with "actionParams" (plus "actionDynamicParams"), then the
// menu closes. Made shared by its table; runs on the table window's message
// thread.
class CTndPokerPlayTableSlideMenu : public CTndGenericSlideMenu {
 public:
  static constexpr uint32_t kFullScreenEntered = 4103;
  static constexpr uint32_t kFullScreenLeft = 4104;

  // `session` may be null: the jurisdiction is then empty.
  CTndPokerPlayTableSlideMenu(ITndPokerTable* table, ITndPokerTokenData* session);
  ~CTndPokerPlayTableSlideMenu() override = default;

  // Full-screen changes and the rebuy offer rebuild the filter context;
  // answers -1 (they are broadcasts).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<CTndGenericSlideMenuDataProvider> CreateDataProvider() override;
  void OnItemClicked(libvint::IEvent* event) override;
  // Builds the context from the table's state and hands it to the provider.
  virtual void UpdateFilterContext();
  // The selection's action (payload {"selection": index}).
  virtual void OnItemSelected(const CTndVariant& selection);

  // False without a table.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject, const CTndVariant& definitions) override;
  // Each show starts from the table's current state.
  bool Show(bool show) override;

 private:
  CTndPokerPlayTableSlideMenuDataProvider* Provider() const;
  libvint::IWindow* Window() const;

  ITndPokerTable* m_table;
  ITndPokerTokenData* m_session;
  bool m_created = false;
};

}  // namespace tndpokerlib
