#pragma once

#include <memory>

#include "foundation/variant.h"

namespace libvint {

class CFragmentFilter;

// The fragment filter a definition record describes (the record's keys are
// listed where it is read); null for a record that is not a map, lacks
// "type" or names an unknown kind.
//   auto filter = TndCreateFilterFromDefinition(record["filter"]);
std::shared_ptr<CFragmentFilter> TndCreateFilterFromDefinition(const CTndVariant& record);
// The same into `filter`; true when one was made.
bool TndCreateFilterFromDefinition(const CTndVariant& record, std::shared_ptr<CFragmentFilter>& filter);

}  // namespace libvint
