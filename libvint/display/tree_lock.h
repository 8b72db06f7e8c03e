#pragma once

#include "libvint/display/display_object.h"

namespace libvint {

// Holds a display object's tree lock (its stage's lock on a stage) for a
// scope; the lock is recursive, so scopes nest.
class CTreeLock {
 public:
  explicit CTreeLock(CDisplayObject& object) : m_object(object) { m_object.Lock(); }
  ~CTreeLock() { m_object.Unlock(); }
  CTreeLock(const CTreeLock&) = delete;
  CTreeLock& operator=(const CTreeLock&) = delete;

 private:
  CDisplayObject& m_object;
};

}  // namespace libvint
