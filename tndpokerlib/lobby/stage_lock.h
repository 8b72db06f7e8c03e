#pragma once

#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"

namespace tndpokerlib {

// Holds a stage's (recursive) lock for a scope; nothing for a null stage.
// Views take it around every change of their display objects.
class CTndStageLock {
 public:
  explicit CTndStageLock(libvint::IStage* stage) : m_object(stage != nullptr ? &stage->GetStageObject() : nullptr) {
    if (m_object != nullptr) m_object->Lock();
  }
  ~CTndStageLock() {
    if (m_object != nullptr) m_object->Unlock();
  }
  CTndStageLock(const CTndStageLock&) = delete;
  CTndStageLock& operator=(const CTndStageLock&) = delete;

 private:
  libvint::IDisplayObject* m_object;
};

}  // namespace tndpokerlib
