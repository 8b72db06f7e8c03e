#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"

namespace libvint {
class IAnimation;
}  // namespace libvint

namespace tndpokerlib {

// The fast cash table's players-waiting screen: the base screen with a
// looping main animation (the screen's name + "AnimationMainLoop") while it
// is shown and the optional slave animations "%sAnimationSlave%d", which the
// main loop's key frames or the layout start. Owned by its table (shared);
// runs on the table window's message thread under the screen's stage lock.
class CLumora20TablePlayersWaitingScreen : public CTndPokerTablePlayersWaitingScreen {
 public:
  CLumora20TablePlayersWaitingScreen();
  ~CLumora20TablePlayersWaitingScreen() override;

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Stops and rewinds the main loop and every slave, and hides them.
  virtual void StopAnimations();

  libvint::CDisplayObject* GetMainLoopObject() const;
  libvint::IAnimation* GetMainLoopAnimation() const;
  size_t GetSlaveCount() const;

 protected:
  struct SLoopParts : SParts {
    libvint::CDisplayObject* mainLoop = nullptr;
    libvint::IAnimation* mainLoopAnimation = nullptr;
    std::vector<std::pair<libvint::CDisplayObject*, libvint::IAnimation*>> slaves;
  };

  // Hooks of the base, in its order (the fast format's names in the comments).
  // CreateScreenParts.
  std::unique_ptr<SParts> CreatePartsRecord() override { return std::make_unique<SLoopParts>(); }
  // BindExtraScreenParts.
  void OnLayoutBuilt(libvint::IStage* stage, SParts& parts) override;
  // StartAnimations.
  void OnRefreshed() override;

  void StartAnimations() { OnRefreshed(); }

 private:
  SLoopParts* Loop() const;
};

}  // namespace tndpokerlib
