#pragma once

#include <cstdint>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What an owner asks of its French priority errors box: the kind to show
// (TndPriorityErrorKind), before Show(true). Owner's message thread.
class ITndPriorityErrorsView : public ITndAppCommonUIView {
 public:
  ~ITndPriorityErrorsView() override = default;
  // False when the box keeps the kind it has (see CPriorityErrorsFrMessageBox).
  virtual bool SetErrorKind(int32_t kind) = 0;
};

}  // namespace tndpokerlib
