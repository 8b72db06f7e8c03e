#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"
#include "app/selectors/lobby_mtt_specific_view.h"

// The lobby's selector page of multi-table tournaments (view type 4): its
// sub-pages are tournament schedules (page types 1, 2, 4 and 6 to 100, each
// with its own creation data), the player's tickets (3) and the hand history
// (5). It embeds the lobby of one tournament over its pages, opened by 110206
// unless that tournament's lobby has a window of its own, routes requests
// for a filtered schedule (110250) to the right schedule, and shows the
// number of matching tournament tickets in the tickets page's title. The
// lobby's container owns and drives it on the lobby window's message thread.
class CLobbyGamesSelectorMttPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 4;

  explicit CLobbyGamesSelectorMttPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGamesSelectorMttPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnPagerObjectsCreated(libvint::IStage* stage, __SPagerObjectsSet__& set) override;
  void BuildPageRecords() override;
  int32_t GetMaxPageType() override { return 100; }
  bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) override;
  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  virtual void UpdateTicketsCount();
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  int32_t GetTicketsCount() const { return TicketsCount(); }
  ILobbyMttSpecificView* GetTournamentLobbyView() const { return m_lobbyView.get(); }

 private:
  void OpenTournamentLobby(const CTndVariant& data);
  void ShowFilteredSchedule(const CTndVariant& data);

  std::unique_ptr<ILobbyMttSpecificView> m_lobbyView;
  bool m_lobbyViewMade = false;
};
