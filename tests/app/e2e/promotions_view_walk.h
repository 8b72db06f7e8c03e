#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

// The promotions view reached as a player reaches it (CPromotionsViewOpener),
// then the promotion's tab (past the strip page's last tab its next-page
// arrow, before its first the previous-page arrow) until its page shows and
// the finder names a shown, laid out and opaque control on it. One test's
// step, called at each frame of the run on the client's frame thread.
class CPromotionsViewWalk {
 public:
  enum class EStep { kWalking, kFound, kFailed };
  using TFinder = std::function<libvint::IDisplayObject*(libvint::IStage*)>;

  // `itemId`: the hub's id of the promotion whose page the walk opens.
  explicit CPromotionsViewWalk(std::string itemId) : m_itemId(std::move(itemId)) {}

  EStep Step(CX11ClientRun& run, libvint::IStage* stage, const TFinder& find);
  libvint::IDisplayObject* Found() const { return m_found; }
  // Where the walk stands, for a failure's message.
  std::string Where() const;

 private:
  enum EPhase { kOpening, kChoosing, kTurning, kSelecting, kFinding };

  EStep Choose(CX11ClientRun& run, libvint::IStage* stage);
  bool StripTurned(libvint::IStage* stage) const;
  EStep Enter(EPhase phase);

  std::string m_itemId;
  e2etest::CPromotionsViewOpener m_opener;
  EPhase m_phase = kOpening;
  // The strip's first shown tab when its arrow was clicked.
  int32_t m_firstShown = -1;
  int32_t m_turns = 0;
  libvint::IDisplayObject* m_found = nullptr;
  e2etest::CStepDeadline m_deadline;
};
