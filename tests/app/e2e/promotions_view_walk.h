#pragma once

#include <cstdint>
#include <functional>

#include "tests/app/e2e/x11_client_run.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

// The promotions view reached as a player reaches it: the bottom bar's
// promotions button, the menu's promotions entry, then one tab at a time
// (past the strip page's last tab its next-page arrow) until the finder
// names a shown control. One test's step, called at each frame of the run
// on the client's frame thread.
class CPromotionsViewWalk {
 public:
  enum class EStep { kWalking, kFound, kFailed };
  using TFinder = std::function<libvint::IDisplayObject*(libvint::IStage*)>;

  EStep Step(CX11ClientRun& run, libvint::IStage* stage, int32_t frames, const TFinder& find);
  libvint::IDisplayObject* Found() const { return m_found; }
  int32_t Tab() const { return m_tab; }
  int32_t Pages() const { return m_pages; }

 private:
  EStep Next(int32_t frames);
  EStep NextTab(CX11ClientRun& run, libvint::IStage* stage, int32_t frames);

  int32_t m_step = 0;
  int32_t m_stepAt = 0;
  int32_t m_tab = 0;
  int32_t m_pages = 0;
  libvint::IDisplayObject* m_found = nullptr;
};
