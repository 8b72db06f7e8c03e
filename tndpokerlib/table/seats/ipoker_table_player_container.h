#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class CTndPokerTableDataPlayerState;

// A seat view as the table core drives it; the seat-view subsystem provides
// the class, the table makes it through its control factories and holds it
// shared. Called on the table's message thread under its game stage's lock.
class ITndPokerTablePlayerContainer : public ITndAppCommonUIView {
 public:
  ~ITndPokerTablePlayerContainer() override = default;

  virtual int32_t GetSeatIndex() const = 0;
  virtual void SetSeatIndex(int32_t index) = 0;
  // The server seat of the state the view last showed; 0 before any.
  virtual int32_t GetServerSeat() const = 0;
  virtual TTndString<char> GetPlayerAlias() const = 0;
  // True only when the seat shows exactly two card views and the second has a face.
  virtual bool HasHoleCards() const = 0;
  virtual void Update(const CTndPokerTableDataPlayerState& state) = 0;
};

}  // namespace tndpokerlib
