#pragma once

#include <cstdint>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What an owner asks of its Dutch reality check: show the jurisdiction
// service's record `id`, before a buy-in or periodic. Owner's message thread,
// under the stage lock.
class ITndRealityCheckNlView : public ITndAppCommonUIView {
 public:
  ~ITndRealityCheckNlView() override = default;
  // False for an id the service does not know.
  virtual bool Open(int64_t id, bool periodic) = 0;
};

}  // namespace tndpokerlib
