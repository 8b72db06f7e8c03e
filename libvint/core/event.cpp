#include "libvint/core/event.h"

namespace libvint {

CEvent::CEvent(const TTndString<char>& type, bool bubbles, void* data)
    : m_type(type), m_bubbles(bubbles), m_data(data) {}

bool CEvent::IsStopped() const { return m_propagationStopped || m_immediatePropagationStopped; }

}  // namespace libvint
