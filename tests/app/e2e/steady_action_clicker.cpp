#include "tests/app/e2e/steady_action_clicker.h"

#include "tests/app/e2e/x11_client_run.h"

std::string CSteadyActionClicker::Click(libvint::IGameModule& table, const std::vector<std::string>& choices) {
  for (const std::string& choice : choices) {
    const CX11ClientRun::SShown found = CX11ClientRun::FindShownOn(table, "buttonTablePlayerAction" + choice);
    platform::SRect rect{};
    if (found.object == nullptr || !m_run.ClientRectOfObject(found.stage, found.object, rect)) continue;
    const bool still = rect.left == m_rect.left && rect.top == m_rect.top && rect.right == m_rect.right &&
                       rect.bottom == m_rect.bottom;
    m_still = still ? m_still + 1 : 0;
    m_rect = rect;
    platform::SPoint point;
    if (m_still < kStillFrames || !m_run.ScreenPointOfObject(found.stage, found.object, 0.5f, 0.5f, point)) return "";
    m_run.Click(point);
    m_still = 0;
    return choice;
  }
  return "";
}
