#include "tests/app/e2e/table_settings_opener.h"

#include <functional>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

namespace {

// The slide menu's list once it has its rows; null before.
libvint::CDisplayObject* MenuRows(const CX11ClientRun::SShown& menu) {
  libvint::CDisplayObject* rows = nullptr;
  const std::function<void(libvint::CDisplayObject*)> walk = [&](libvint::CDisplayObject* node) {
    if (dynamic_cast<libvint::CListView*>(node) != nullptr && node->GetNumChildren() > 0) rows = node;
    for (int32_t i = 0; rows == nullptr && i < node->GetNumChildren(); ++i) walk(node->GetChildObjectAt(i));
  };
  menu.stage->GetStageObject().Lock();
  walk(dynamic_cast<libvint::CDisplayObject*>(menu.object));
  menu.stage->GetStageObject().Unlock();
  return rows;
}

}  // namespace

bool CTableSettingsOpener::Next(EStep to) {
  m_step = to;
  m_deadline.Restart();
  return to == kOpen;
}

bool CTableSettingsOpener::Step(libvint::IGameModule& table) {
  switch (m_step) {
    case kMenu: {
      const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(table, "tableMainMenuButton");
      if (button.object == nullptr || !CObjectRest::AtRest(button.stage, button.object) ||
          !m_run.ClickShownOn(table, "tableMainMenuButton")) {
        return false;
      }
      return Next(kRow);
    }
    case kRow: {
      // A click on a row of a menu still sliding in meets another row.
      const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(table, "tableMainSlideMenuContainer");
      if (menu.object == nullptr || !CObjectRest::SlidIn(menu.stage, menu.object)) return false;
      libvint::CDisplayObject* rows = MenuRows(menu);
      if (rows == nullptr || rows->GetNumChildren() < 3) return false;
      // The hand rankings, the tiling, then the settings.
      platform::SPoint point;
      if (!m_run.ScreenPointOfObject(menu.stage, rows->GetChildObjectAt(2), 0.5f, 0.5f, point)) return false;
      m_run.Click(point);
      return Next(kPopup);
    }
    case kPopup:
      if (CX11ClientRun::FindShownOn(table, "settingsPopupGeneralPageToggleJackpotExtra").object == nullptr)
        return false;
      return Next(kOpen);
    case kOpen:
      return true;
  }
  return false;
}

}  // namespace e2etest
