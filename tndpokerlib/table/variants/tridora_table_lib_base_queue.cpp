#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace tndpokerlib {

void CTridoraTableLibBase::JoinSngQueue(const CTndVariant& /*joinData*/) {}

void CTridoraTableLibBase::OnSngGameResolved(int32_t /*force*/) {}

void CTridoraTableLibBase::UpdateInstance() {}

void CTridoraTableLibBase::OnSngQueueNotice(const CTndVariant& /*payload*/) {}

}  // namespace tndpokerlib
