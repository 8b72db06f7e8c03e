#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CLangLocalizer;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTablePlayerContainer;

// One of the eight looks of a seat (empty, in play, all in, folded, sitting
// out, sitting in, waiting for the big blind, dealt out). A state keeps no
// per-seat data: Enter and Leave change only the seat view's display, through
// the helpers below, which skip what the seat lacks. Embedded in its seat
// view; runs on the table window's message thread inside the stage lock the
// seat view holds for the switch.
class CTndPokerTablePlayerStateBase {
 public:
  virtual ~CTndPokerTablePlayerStateBase() = default;

  virtual void Enter(CTndPokerTablePlayerContainer*) {}
  virtual void Leave(CTndPokerTablePlayerContainer*) {}
  virtual std::shared_ptr<libvint::IDisplayObject> GetSeatRoot(CTndPokerTablePlayerContainer* seat);
  virtual void AnimateSeat(CTndPokerTablePlayerContainer* seat, const char* property, const CTndVariant& value,
                           int64_t durationMs, bool restart, const CTndVariant& endRecord, bool onPlate);
  virtual void SetAvatarEffect(CTndPokerTablePlayerContainer* seat, const char* property, const CTndVariant& value,
                               int64_t durationMs, bool restart);
  virtual void ShowSitOutIndicator(CTndPokerTablePlayerContainer* seat, bool show);
  virtual void HideStatusIndicators(CTndPokerTablePlayerContainer* seat);
  virtual void SetStatusText(CTndPokerTablePlayerContainer* seat, const TTndString<char>& text);
  virtual void HideHUDElements(CTndPokerTablePlayerContainer* seat);

 protected:
  // Plate to 0.7, avatar blurred to 15 and faded to 0.5, in 200 ms; Undim back.
  void Dim(CTndPokerTablePlayerContainer* seat);
  void Undim(CTndPokerTablePlayerContainer* seat);
};

class CTndPokerTablePlayerStateNoPlayer : public CTndPokerTablePlayerStateBase {
 public:
  void Enter(CTndPokerTablePlayerContainer* seat) override;
  void Leave(CTndPokerTablePlayerContainer* seat) override;
};

class CTndPokerTablePlayerStateInPlay : public CTndPokerTablePlayerStateBase {
 public:
  void Enter(CTndPokerTablePlayerContainer* seat) override { ShowSitOutIndicator(seat, false); }
};

class CTndPokerTablePlayerStateAllIn : public CTndPokerTablePlayerStateInPlay {};

class CTndPokerTablePlayerStateFolded : public CTndPokerTablePlayerStateBase {
 public:
  void Enter(CTndPokerTablePlayerContainer* seat) override { Dim(seat); }
  void Leave(CTndPokerTablePlayerContainer* seat) override { Undim(seat); }
};

class CTndPokerTablePlayerStateSittingOut : public CTndPokerTablePlayerStateBase {
 public:
  void Enter(CTndPokerTablePlayerContainer* seat) override;
  // The sit-out indicator stays until a later state hides it.
  void Leave(CTndPokerTablePlayerContainer* seat) override { Undim(seat); }
};

// Holds the default localizer taken when its seat view is made.
class CTndPokerTablePlayerStateSittingIn : public CTndPokerTablePlayerStateBase {
 public:
  explicit CTndPokerTablePlayerStateSittingIn(libvint::CLangLocalizer* localizer) : m_localizer(localizer) {}
  void Enter(CTndPokerTablePlayerContainer* seat) override;
  void Leave(CTndPokerTablePlayerContainer* seat) override;

 private:
  libvint::CLangLocalizer* m_localizer;
};

class CTndPokerTablePlayerStateWaitingForBB : public CTndPokerTablePlayerStateBase {
 public:
  explicit CTndPokerTablePlayerStateWaitingForBB(libvint::CLangLocalizer* localizer) : m_localizer(localizer) {}
  void Enter(CTndPokerTablePlayerContainer* seat) override;
  void Leave(CTndPokerTablePlayerContainer* seat) override;

 private:
  libvint::CLangLocalizer* m_localizer;
};

class CTndPokerTablePlayerStateDealOut : public CTndPokerTablePlayerStateBase {
 public:
  void Enter(CTndPokerTablePlayerContainer* seat) override;
  void Leave(CTndPokerTablePlayerContainer* seat) override;
};

}  // namespace tndpokerlib
