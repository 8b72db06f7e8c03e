#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class ITndPokerTable;

// A seat's statistics overlay as its seat view drives it: made on the
// object named after the seat with "HUDElements", given the messages the
// seat view did not consume first.
class ITndSeatHUDElements : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITndSeatHUDElements() override = default;
};

// A seat's emotion player, living in the seat's emotions container.
class ITndSeatEmotionWidget : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITndSeatEmotionWidget() override = default;

  virtual void SetMirrored(bool mirrored) = 0;
  // The emotions container of the orientation just entered.
  virtual void SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) = 0;
  // False when the emotion could not start.
  virtual bool PlayEmotion(int32_t assetId, int32_t showTimeSeconds) = 0;
};

// A seat's bounty badge inside the seat's bounty container.
class ITndSeatBountyBadge : public ITndAppCommonUIView {
 public:
  ~ITndSeatBountyBadge() override = default;

  virtual void SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) = 0;
  // An empty text hides the badge; `notRealMoney` shows its extra part.
  virtual void SetBounty(const TTndString<char>& text, bool notRealMoney) = 0;
  virtual void SetOffset(const libvint::SPoint& offset) = 0;
};

// How a seat view makes its optional children, whose subsystems are built
// after it: each fills its entry in its own Register… function; an empty
// entry leaves every seat without that child, which the seat view checks at
// each use. Process-wide; set at start-up before any table opens.
struct STndSeatChildFactories {
  // `seatIndex` is the seat's local index.
  std::function<std::shared_ptr<ITndSeatHUDElements>(ITndPokerTable& table, int32_t seatIndex)> hudElements;
  std::function<std::shared_ptr<ITndSeatEmotionWidget>(ITndPokerTable& table)> emotionWidget;
  std::function<std::shared_ptr<ITndSeatBountyBadge>()> bountyBadge;
};

// A copy of the process's seat child factories.
STndSeatChildFactories TndGetSeatChildFactories();
void TndSetSeatChildFactories(const STndSeatChildFactories& factories);

}  // namespace tndpokerlib
