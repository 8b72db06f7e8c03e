#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace tndpokerlib {

// The offer of extra prize draws after the jackpot lottery, as its table
// drives it: made through its factory entry with the table, built on the
// UI-layout stage's object "tridoraExtraFeatureLottery", registered as a
// stage view and a window-message callback; called on the table window's
// message thread. It ends the offer itself and posts 109428 then. Phases:
// 0 idle, 1 prepared, 2 choice, 3 confirmed, 4 draw, 5 final.
//
// The inline functions are the names the jackpot table's own description
// gives the same operations; each forwards to its one implementation.
class ITridoraExtraFeatureLottery : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridoraExtraFeatureLottery() override = default;

  // The hello reply's "lotteryDetails"; false when no offer follows (a too
  // short "extraScreenTime" declines at once).
  virtual bool PrepareOffer(const CTndVariant& details) = 0;
  // When the jackpot lottery has shown its prize (109425); false when no
  // offer is shown, and the table then declines and ends the lottery.
  virtual bool ShowOffer(const CTndVariant& details) = 0;
  // Ends the offer; with `decline` the refusal is sent. False before an
  // offer was shown.
  virtual bool Close(bool decline) = 0;
  // Every non-game server message before the table handles it; true when
  // it concerned this offer ("jpsngextra" replies, "notify"/"tour" draws).
  virtual bool OnServerMessage(const CTndVariant& data, const TTndString<char>& tag,
                               const TTndString<char>& subTag) = 0;
  virtual int32_t GetPhase() = 0;
  virtual int32_t GetPreviousPhase() = 0;
  // True once the view declined the draw's extra itself (a screen time too
  // short to choose): the table sends no second decline at the prize step.
  virtual bool HasDeclined() = 0;

  bool Prepare(const CTndVariant& details) { return PrepareOffer(details); }
  bool TryOffer(const CTndVariant& details) { return ShowOffer(details); }
  // The sender plays no part.
  bool OnServerMessage(const CTndVariant& data, const TTndString<char>& tag, const TTndString<char>& subTag,
                       const void* /*sender*/) {
    return OnServerMessage(data, tag, subTag);
  }
};

}  // namespace tndpokerlib
