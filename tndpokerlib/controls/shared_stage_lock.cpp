#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

CTndSharedStageLock::CTndSharedStageLock(const CTndStageReference& reference)
    : m_stage(reference.Share()), m_gone(!m_stage && reference.IsGone()), m_lock(m_stage.get()) {}

}  // namespace tndpokerlib
