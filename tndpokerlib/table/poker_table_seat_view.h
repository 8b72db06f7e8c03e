#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"

namespace libvint {
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// The operations the table core runs on a seat view besides those every
// holder of a seat view uses: building and laying out the seat, the hand's
// resets, the winnings, the connection state and the seat's notices. A seat
// view the table makes through its factory offers them when it derives from
// this interface; a view that does not simply misses them. Called on the
// table's message thread under its game stage's lock.
class ITndPokerTableSeatView : public ITndPokerTablePlayerContainer {
 public:
  ~ITndPokerTableSeatView() override = default;

  // The table definition's "playerCommonConfig", before Create.
  virtual void Build(const CTndVariant& commonConfig) = 0;
  // The seat's layout records for a table of `seatCount` seats.
  virtual void Configure(const CTndVariant& seatConfig, const CTndVariant& commonConfig, int32_t holeCards,
                         int32_t seatCount) = 0;
  virtual void SetDealerButton(const std::shared_ptr<libvint::IDisplayObject>& button) = 0;
  // Shared by every seat of the table, in pot order.
  virtual void SetPotPositions(const std::shared_ptr<const std::vector<libvint::SPoint>>& positions) = 0;
  // The table's scale (viewport width over the widest designed stage): below
  // 1 the bet's label and the equity box grow, so that they stay readable.
  virtual void SetScaleFactor(float scale) = 0;
  virtual void SetLeaderIndicatorTexture(const TTndString<char>& texture) = 0;
  // A new hand begins.
  virtual void ClearHand() = 0;
  // The seat's pot wins fly from the pots to the seat.
  virtual void DistributeWinnings() = 0;
  // The display unit of amounts changed.
  virtual void RefreshAmounts() = 0;
  // The master connection's state (0 disconnected ... 4 reconnecting).
  virtual void SetConnectionState(int32_t state) = 0;
  virtual void ShowLowBBWarning(bool show) = 0;
  virtual void ShowEmote(const CTndVariant& emote) = 0;
  // `notRealMoney`: the bounty is not paid in real money.
  virtual void SetBounty(const TTndString<char>& bounty, bool notRealMoney) = 0;
  // Where the seat's dealer button stands and where its cards are dealt from.
  virtual libvint::SPoint GetDealerButtonPosition() = 0;
  virtual libvint::SPoint GetDealFromPosition() = 0;
};

}  // namespace tndpokerlib
