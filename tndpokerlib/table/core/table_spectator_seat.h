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

// The hero's seat turned a spectator's when a tournament hero goes on to rail:
// the seat-0 place made again from the definition's template, with a seat view
// wired as at the stage's build. Owned by its table; runs on the table's window
// message thread under the module mutex.
class CTndTableSpectatorSeat {
 public:
  explicit CTndTableSpectatorSeat(CTndPokerTableBase& table);
  CTndTableSpectatorSeat(const CTndTableSpectatorSeat&) = delete;
  CTndTableSpectatorSeat& operator=(const CTndTableSpectatorSeat&) = delete;

  static bool ReplaceHeroSeatPlace(libvint::IStage* stage, const CTndVariant& element);
  void MakeHeroSeatView(libvint::IStage* stage);
  void ConvertHeroSeatToSpectator();

 private:
  CTndPokerTableBase& m_table;
};

}  // namespace tndpokerlib
