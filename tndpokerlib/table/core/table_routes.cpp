#include "tndpokerlib/table/core/table_routes.h"

#include <utility>

namespace tndpokerlib {

void CTndTableRoutes::On(const char* tag, const char* subTag, Handler handler) {
  m_routes.OnServerMessage(tag, subTag, [this, handler = std::move(handler)](const STndServerMessage& message) {
    if (handler(message)) m_took = true;
  });
}

// A handler may reach the table's server messages again (a dialog's result):
// the outer message's answer is kept around it.
bool CTndTableRoutes::Apply(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& subTag) {
  const bool outer = std::exchange(m_took, false);
  m_routes.ApplyServerMessage({payload, tag, subTag}, false);
  return std::exchange(m_took, outer);
}

}  // namespace tndpokerlib
