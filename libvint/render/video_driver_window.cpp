#include "libvint/render/video_driver_window.h"

#include <atomic>

namespace libvint {

namespace {

std::atomic<TVideoDriverWindowQuery> g_windowQuery{nullptr};

}  // namespace

void TndSetVideoDriverWindowQuery(TVideoDriverWindowQuery query) { g_windowQuery.store(query); }

bool TndQueryVideoDriverWindow(IWindow* window, SVideoDriverWindow* out) {
  const TVideoDriverWindowQuery query = g_windowQuery.load();
  if (!window || !out || !query) return false;
  return query(window, out);
}

}  // namespace libvint
