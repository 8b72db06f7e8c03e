#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace tndpokerlib {

class CTndPokerSNGQueueRecord;

// The prize lottery that opens every jackpot sit-and-go game, as its table
// drives it: the table makes it through its factory entry, builds it on the
// game stage's group "tndpokerJPSNGLotteryGameGroup", registers it as a view
// of the game stage and as a window-message callback, and calls these on the
// table window's message thread. States: -1 idle, 0 waiting screen, 1-11 the
// draw, 12 the transition to the table.
//
// The inline functions are the names the jackpot table's own description
// gives the same operations; each forwards to its one implementation.
class ITridoraLottery : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridoraLottery() override = default;

  // False while a draw runs (state above 0); else shows the waiting screen
  // for the queue record (which may be null).
  virtual bool Setup(const TTndString<char>& instanceId, CTndPokerSNGQueueRecord* queueRecord) = 0;
  // The server's "lotteryDetails"; false unless waiting (state 0) and the
  // details are a well-formed draw.
  virtual bool SetLotteryDetails(const CTndVariant& details) = 0;
  // Joins a draw already under way with `remainingMs` of it left; false
  // unless waiting.
  virtual bool Resume(int32_t remainingMs) = 0;
  // Hides everything and goes idle; false when already idle.
  virtual bool Stop() = 0;
  virtual void SetInstanceId(const TTndString<char>& instanceId) = 0;
  // States 1 to 11.
  virtual bool IsRunning() = 0;
  // State 0 or more.
  virtual bool IsActive() = 0;
  // Back to the waiting screen when running.
  virtual void OnAppPause() = 0;
  virtual void SetMissingPlayers(int32_t count) = 0;
  // Also called after each fit of the table's viewport (stage lock only).
  virtual void CentreOnStage() = 0;
  virtual void SetSoundsAudible(bool audible) = 0;
  virtual int32_t GetPreviousState() = 0;
  virtual int32_t GetState() = 0;

  bool Prepare(const TTndString<char>& instanceId, CTndPokerSNGQueueRecord* queueRecord) {
    return Setup(instanceId, queueRecord);
  }
  bool Start(const CTndVariant& details) { return SetLotteryDetails(details); }
  bool StartIntro(int32_t remainingMs) { return Resume(remainingMs); }
  bool Dismiss() { return Stop(); }
  bool IsPlaying() { return IsRunning(); }
  // The table calls it only on an application pause: back to the waiting
  // screen, not idle.
  void Abort() { OnAppPause(); }
  void SetPlayersToWait(int32_t count) { SetMissingPlayers(count); }
  void Update() { CentreOnStage(); }
  void SetStagesShown(bool shown) { SetSoundsAudible(shown); }
};

}  // namespace tndpokerlib
