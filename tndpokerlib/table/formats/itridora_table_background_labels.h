#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The prize printed on a jackpot table's felt, as the jackpot and replayer
// tables drive it: built on "3dscene_table_background_texts" of the game
// stage and registered as a game-stage view; the jackpot table gives it the
// texts and their colour at each set of lottery details. Called on the table
// window's message thread.
class ITridoraTableBackgroundLabels : public ITndAppCommonUIView {
 public:
  ~ITridoraTableBackgroundLabels() override = default;

  virtual void SetTextColor(const uint32_t* argb) = 0;
  // `ticket`: the prize is a ticket or another special prize (type 1 or 2).
  virtual void SetTexts(const TTndString<char>& main, const TTndString<char>& sub, const TTndString<char>& count,
                        bool ticket) = 0;
  // After each fit of the table's viewport; the labels need nothing then.
  virtual void Update() = 0;
};

}  // namespace tndpokerlib
