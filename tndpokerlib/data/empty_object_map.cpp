#include "tndpokerlib/data/empty_object_map.h"

namespace tndpokerlib {

const TndVariantMap& TndEmptyObjectMap() {
  static const TndVariantMap empty;
  return empty;
}

}  // namespace tndpokerlib
