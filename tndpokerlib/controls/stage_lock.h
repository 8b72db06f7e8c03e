#pragma once

#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"

namespace tndpokerlib {

// Holds a stage's (recursive) lock for a scope; a null stage locks nothing.
// Views take it around every change of their display objects, made from
// the message thread or from a render-thread completion.
class CTndStageLock {
 public:
  explicit CTndStageLock(libvint::IStage* stage) : m_object(stage ? &stage->GetStageObject() : nullptr) {
    if (m_object) m_object->Lock();
  }
  ~CTndStageLock() {
    if (m_object) m_object->Unlock();
  }
  CTndStageLock(const CTndStageLock&) = delete;
  CTndStageLock& operator=(const CTndStageLock&) = delete;

 private:
  libvint::IDisplayObject* m_object;
};

}  // namespace tndpokerlib
