#include "libvint/core/event_listener.h"

#include <utility>

namespace libvint {

std::shared_ptr<CEventListener> CEventListener::Create(const TTndString<char>& type, TCallback callback) {
  return std::make_shared<CEventListener>(SCreateKey{}, type, std::move(callback));
}

CEventListener::CEventListener(SCreateKey, const TTndString<char>& type, TCallback callback)
    : m_type(type), m_callback(std::move(callback)) {}

}  // namespace libvint
