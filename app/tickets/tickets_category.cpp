#include "app/tickets/tickets_category.h"

#include "foundation/record_members.h"

bool STicketsCategory::IsTagBased() const {
  return TndRecord::MemberPointer(creationData, "ticketsInclusiveTags") != nullptr ||
         TndRecord::MemberPointer(creationData, "ticketsExclusiveTags") != nullptr;
}
