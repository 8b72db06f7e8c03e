#include "tndpokerlib/table/table_log.h"

#include "libvint/core/boss.h"

namespace tndpokerlib {

void TndTableLog(const TTndString<char>& line) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr) boss->Log(line.c_str());
}

}  // namespace tndpokerlib
