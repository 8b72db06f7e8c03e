#pragma once

#include <functional>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_routes.h"

namespace tndpokerlib {

// The server messages a table variant applies itself, by the (tag, sub-tag)
// route each handler declares, so that a message's tags are looked up once.
// A handler answers whether it took the message; one that only looks at it
// (or takes it only in some states) answers false and the message goes on to
// the table core. Declared by its variant's constructor and owned by it; runs
// on the table's window message thread under the module mutex.
//   m_routes.On("notify", "sngqueue", [this](const STndServerMessage& m) { OnQueue(m.payload); return true; });
class CTndTableRoutes {
 public:
  using Handler = std::function<bool(const STndServerMessage&)>;

  // A null `subTag` takes every sub-tag of `tag` without a route of its own.
  void On(const char* tag, const char* subTag, Handler handler);
  // Whether a route's handler took the message.
  bool Apply(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& subTag);

 private:
  CTndDataStoreRoutes m_routes;
  bool m_took = false;
};

}  // namespace tndpokerlib
