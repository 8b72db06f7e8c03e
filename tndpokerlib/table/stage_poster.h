#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// Posts messages from a stage to the stage's window while the stage lives,
// holding it weakly. Made by a table on its own thread and copied into the
// callbacks that run elsewhere (the data store's worker, the render
// thread's juggler and events, an HTTP worker) and may outlive the table:
// they only post, and the work runs on the table's message thread. Post may
// be called on any thread.
class CTndStagePoster {
 public:
  // Posts nothing when `stage` is null or not a display object.
  explicit CTndStagePoster(libvint::IStage* stage);

  void Post(uint32_t id, const CTndVariant& data = CTndVariant()) const;

 private:
  std::weak_ptr<libvint::CDisplayObject> m_stage;
};

}  // namespace tndpokerlib
