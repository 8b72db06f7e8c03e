#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;

// The rabbit hunt's touch area and the timer of its cards: armed when the
// board offers the cards, re-armed with what is left in a new orientation.
// Owned by its table; runs on the table's window message thread under the
// module mutex, the game stage's objects changed under its lock.
class CTndTableRabbitHunt {
 public:
  explicit CTndTableRabbitHunt(CTndPokerTableBase& table);
  CTndTableRabbitHunt(const CTndTableRabbitHunt&) = delete;
  CTndTableRabbitHunt& operator=(const CTndTableRabbitHunt&) = delete;

  void OfferRabbitHunt();
  void OnRabbitHuntTouch();
  void HideRabbitHuntTouch();
  void StopRabbitHuntTimer();
  void LeaveOrientationRabbitHunt();
  void EnterOrientationRabbitHunt(libvint::IStage* stage);

 private:
  CTndPokerTableBase& m_table;
  // Monotonic nanoseconds of the last rabbit-hunt offer.
  int64_t m_rabbitHuntOfferNs = 0;
  bool m_savedRabbitHuntTouchVisible = false;
};

}  // namespace tndpokerlib
