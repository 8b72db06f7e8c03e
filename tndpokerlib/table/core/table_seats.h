#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;
class ITndPokerTable;
class ITndPokerTablePlayerContainer;
class ITndPokerTableSeatView;

// The table's seats, pots and board with the controls the game and UI-layout
// stages make for them: seat views and their places, the pots and their chips,
// the dealer button, the equity graph and the themed background. Owned by its
// table; runs on the table's window message thread under the module mutex,
// each change of a stage's objects under that stage's lock.
class CTndTableSeats {
 public:
  explicit CTndTableSeats(CTndPokerTableBase& table);
  CTndTableSeats(const CTndTableSeats&) = delete;
  CTndTableSeats& operator=(const CTndTableSeats&) = delete;

  void BuildGameStage(libvint::IStage* stage);
  void BuildUIStage(libvint::IStage* stage);
  // One casino-game button per "tableCIPWidgetCtrl%d", while the casino service exists.
  void CreateCasinoWidgets(libvint::IStage* stage);
  void RefreshCasinoWidgets();
  void CreateInfoCtrl(libvint::IStage* stage);
  void CreateJurisdictionBar(libvint::IStage* stage);
  void CreateCentredNotificationPanel(libvint::IStage* stage);
  void CreateHandHistoryPopup(libvint::IStage* stage);
  void ShowSeatHistory(int32_t seat);
  std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerContainer(int32_t seat, libvint::IStage* stage);
  std::shared_ptr<ITndPokerTablePlayerContainer> CreateTournamentPlayerContainer(int32_t seat, libvint::IStage* stage);
  void ConfigurePlayerContainers(int32_t seatCount);
  // Lays the seats out again from "playerSeatConfig" for the seat count the
  // table knows: the game state's, else the last one laid out, else
  // `tableSize` (the table size its game is played at); nothing while none
  // is known.
  void ApplyPlayerSeatConfig(int32_t tableSize);
  void UpdatePlayerContainers();
  void RefreshPlayerAmounts();
  int64_t* UpdatePots(int64_t* total);
  void RefreshPots();
  void AddPotChips(int32_t potIndex, uint64_t addedValue);
  void DistributeWinnings();
  int32_t UpdateBounties(const CTndVariant& bounties);
  int32_t UpdateJPPKOBounties(const CTndVariant& bounties);
  void ReadTableSettings(const CTndVariant& config);
  bool IsFlopDealt();
  bool IsTurnDealt();
  bool IsRiverDealt();
  void ShowEquityGraph();
  void ShowEquityGraphLocked();
  void ShowThemedBackground();
  void HideEquityGraph();
  void ApplyThemedTournamentBackground();

 private:
  // Takes the pots' places as laid out now into the list the seats share:
  // the places read when the stage was built precede its first layout pass.
  void RefreshPotPositions();
  // A seat view the factory makes, built from "playerCommonConfig" on
  // "tablePlayerPos<seat>" (under the stage's lock when the caller holds
  // none); null when it cannot be built.
  std::shared_ptr<ITndPokerTablePlayerContainer> BuildSeatView(
      const std::function<std::shared_ptr<ITndPokerTablePlayerContainer>(ITndPokerTable&)>& factory, int32_t seat,
      libvint::IStage* stage, bool lockStage);
  // The seat view that shows the server seat (bounty lists are by server seat).
  std::shared_ptr<ITndPokerTableSeatView> SeatViewOfServerSeat(int32_t serverSeat) const;

  CTndPokerTableBase& m_table;
  // Shared with the seats, which fly chips between these places and theirs.
  std::shared_ptr<std::vector<libvint::SPoint>> m_potPositions;
  int32_t m_announcedSeatCount = -1;
  bool m_useLoyalty2026 = false;
};

}  // namespace tndpokerlib
