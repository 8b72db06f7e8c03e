#include "tests/app/gallery/history_route.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

constexpr const char* kCalendar = "historyViewFilterCalendarPopup";
constexpr const char* kTableTypes = "historyViewFilterTableTypeSelectorPopup";
// The cash page's history sub-page: the fourth record of its pager strip.
constexpr int32_t kHistoryStripItem = 3;

// The tab shows once the double's four exports are rows of its list.
bool DownloadTab(CGalleryScene& scene) {
  auto* list = dynamic_cast<libvint::CListView*>(
      CX11ClientRun::FindShownObject(scene.Main(), "historyDownloadsTabRequestsList"));
  if (list != nullptr && list->GetDataProvider() && list->GetDataProvider()->GetCount() >= 4) return true;
  if (CX11ClientRun::FindShownObject(scene.Main(), "historyPageDownloadRequestsTabButton") != nullptr) {
    if (scene.Every(30)) scene.Click(scene.Main(), "historyPageDownloadRequestsTabButton");
    return false;
  }
  auto* strip =
      dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(scene.Main(), "cashSelectorPagePagerStrip"));
  if (strip == nullptr) {
    scene.OpenMenuEntry(0, "cashSelectorPagePagerStrip");
    return false;
  }
  if (scene.Every(30))
    scene.Click(scene.Main(), "cashSelectorPagePagerStrip", kHistoryStripItem - strip->GetFirstShownPosition());
  return false;
}

bool Calendar(CGalleryScene& scene) {
  return scene.ClickUntilShown(scene.Main(), "historyDownloadsTabFilterDateStart", scene.Modal(), kCalendar);
}

// The calendar closes with a day chosen: its first enabled one.
bool TableTypes(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), kCalendar)) {
    if (!scene.Every(30)) return false;
    for (int32_t j = 0; j < 42; ++j) {
      const std::string cell = std::string(kCalendar) + "Day" + std::to_string(j);
      libvint::IDisplayObject* object = CX11ClientRun::FindShownObject(scene.Modal(), cell);
      if (object == nullptr || !object->IsTouchable()) continue;
      scene.Click(scene.Modal(), cell);
      break;
    }
    return false;
  }
  return scene.ClickUntilShown(scene.Main(), "historyDownloadsTabFilterButtonTableTypeSelector", scene.Modal(),
                               kTableTypes);
}

}  // namespace

SGalleryRoute HistoryRoute() {
  return {"history",
          {"--tournaments", "0", "--hand-history"},
          {
              {"history-download-tab", EGalleryWindow::kLobby, DownloadTab},
              {"history-calendar-popup", EGalleryWindow::kLobby, Calendar, kCalendar},
              {"history-table-type-popup", EGalleryWindow::kLobby, TableTypes, kTableTypes},
          },
          nullptr};
}
