#pragma once

#include <memory>

#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace tndpokerlib {

// A view's stage kept alive and locked for a scope, for an answer that can
// come after the window destroyed the stage (a tween's end, a delayed call,
// a download, a model event after the table closed). Gone() tells that
// case, and the view then leaves its objects alone. A reference that never
// had a stage is not gone and locks nothing, as CTndStageLock with null.
// Lives on the stack of the thread that answers.
//   const CTndSharedStageLock lock(m_stage);
//   if (lock.Gone()) return;
class CTndSharedStageLock {
 public:
  explicit CTndSharedStageLock(const CTndStageReference& reference);
  CTndSharedStageLock(const CTndSharedStageLock&) = delete;
  CTndSharedStageLock& operator=(const CTndSharedStageLock&) = delete;

  bool Gone() const { return m_gone; }
  // The living stage, null when gone or never set.
  libvint::IStage* Stage() const { return m_stage.get(); }

 private:
  // Declared first: the stage outlives the lock taken on it.
  std::shared_ptr<libvint::IStage> m_stage;
  bool m_gone;
  CTndStageLock m_lock;
};

}  // namespace tndpokerlib
