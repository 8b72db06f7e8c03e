#pragma once

#include <cstdint>
#include <memory>

#include "minigames/pokerflips/poker_flips_player_equity_box_ctrl.h"

namespace libvint {
class CTween;
class IJuggler;
}  // namespace libvint

namespace tandu_pokerflips {

// The lumora-flips seat's equity as a bar: the clip group's "clipAreaRight"
// is 1 - equity / 100, moved linearly over "timeTweenEquityChange" ms from
// one value to the next (the first value after showing is set at once), and
// the fill takes the leading or trailing colour when the bar arrives. Its
// children patterns add "progressClipGroup" and "progressFill". Owned by its
// seat; the game's window thread; the tween ends on the render thread under
// the stage lock and touches only the fill.
class CTndLumoraFlipsPlayerAIEIndicatorCtrl : public CTndPokerFlipsPlayerEquityBoxCtrl {
 public:
  ~CTndLumoraFlipsPlayerAIEIndicatorCtrl() override;

  bool SetEquity(float percent, bool winning) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  int64_t GetChangeTime() const { return m_changeMs; }
  std::shared_ptr<libvint::CDisplayObject> GetClipGroup() const;
  std::shared_ptr<libvint::CDisplayObject> GetFill() const;
  // The juggler the bar moves on in place of its window's (tests).
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 protected:
  struct SBarSet : SSet {
    std::shared_ptr<libvint::CDisplayObject> clipGroup;
    std::shared_ptr<libvint::CDisplayObject> fill;
  };

  std::unique_ptr<SSet> CreateDisplayObjectsSet() override { return std::make_unique<SBarSet>(); }
  void BindExtraChildren(SSet& set, const CTndVariant& patterns) override;
  bool LoadConfiguration(const CTndVariant& configuration) override;
  void OnHidden() override;

 private:
  SBarSet* Bar() const;
  libvint::IJuggler* Juggler() const;
  void DropTween();

  int64_t m_changeMs = 300;
  std::shared_ptr<libvint::CTween> m_tween;
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tandu_pokerflips
