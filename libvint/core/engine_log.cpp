#include "libvint/core/engine_log.h"

#include "libvint/core/boss.h"

namespace libvint {

void TndEngineLog(const char* line) {
  if (CBoss* boss = CBoss::FindInstance()) boss->Log(line);
}

void TndEngineLog(const TTndString<char>& line) { TndEngineLog(line.c_str()); }

}  // namespace libvint
