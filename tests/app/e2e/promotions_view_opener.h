#pragma once

#include <cstdint>

#include "tests/app/e2e/step_deadline.h"

class CX11ClientRun;

namespace libvint {
class IStage;
}  // namespace libvint

namespace e2etest {

// The promotions view opened as a player opens it: the bottom bar's
// promotions button once the hub has promotions (the menu lists its
// promotions entry only then), the menu's first entry once the menu has slid
// in, then the view's tab strip shown and laid out. A test's step calls Step
// at every frame until it answers kOpen. Owned by the test; main thread.
class CPromotionsViewOpener {
 public:
  enum class EStep { kOpening, kOpen, kFailed };

  EStep Step(CX11ClientRun& run, libvint::IStage* stage);
  // Whether the promotions hub has promotions: the bottom bar's menu lists
  // its promotions entry only then.
  static bool HubHasPromotions();
  // Whether the view on the stage shows the page of its selected tab: the
  // view sets its title as the page shows, with the stage locked.
  static bool SelectedPageShown(libvint::IStage* stage);
  // Where the opening stands, for a failure's message.
  int32_t StepNumber() const { return m_step; }

 private:
  EStep Next();

  int32_t m_step = 0;
  CStepDeadline m_deadline;
};

}  // namespace e2etest
