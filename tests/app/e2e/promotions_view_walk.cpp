#include "tests/app/e2e/promotions_view_walk.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";

}  // namespace

CPromotionsViewWalk::EStep CPromotionsViewWalk::Step(CX11ClientRun& run, libvint::IStage* stage, int32_t frames,
                                                     const TFinder& find) {
  const EStep late = frames - m_stepAt > 900 ? EStep::kFailed : EStep::kWalking;
  switch (m_step) {
    case 0:
      if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
        return frames > 2000 ? EStep::kFailed : EStep::kWalking;
      return Next(frames);
    case 1:
      if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
          frames - m_stepAt < 30 || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
        return late;
      }
      return Next(frames);
    default:
      if (CX11ClientRun::FindShownObject(stage, kTabs) == nullptr || frames - m_stepAt < 45) return late;
      m_found = find(stage);
      if (m_found != nullptr) return EStep::kFound;
      return NextTab(run, stage, frames);
  }
}

CPromotionsViewWalk::EStep CPromotionsViewWalk::Next(int32_t frames) {
  ++m_step;
  m_stepAt = frames;
  return EStep::kWalking;
}

CPromotionsViewWalk::EStep CPromotionsViewWalk::NextTab(CX11ClientRun& run, libvint::IStage* stage, int32_t frames) {
  if (run.ClickShown(stage, kTabs, m_tab)) {
    ++m_tab;
  } else {
    // Past the strip page's last tab: its next-page arrow, half a tab to its
    // right, selects the next page's first tab.
    platform::SPoint arrow{};
    if (m_pages >= 3 || m_tab == 0 || !run.ScreenPointOf(stage, kTabs, 1.5f, 0.5f, arrow, m_tab - 1))
      return EStep::kFailed;
    run.Click(arrow);
    ++m_pages;
    m_tab = 1;
  }
  m_stepAt = frames;
  return EStep::kWalking;
}
