#include "libvint/core/libvint_logger.h"

#include "foundation/client_log.h"
#include "libvint/core/boss.h"

namespace libvint {

CLibVintaroLogger::CLibVintaroLogger() {
  if (CBoss* boss = CBoss::GetInstance()) {
    boss->SetExternalLog(this);
  }
}

CLibVintaroLogger::~CLibVintaroLogger() {
  // The singleton may be gone already; never make a new one just to clear it.
  if (CBoss* boss = CBoss::FindInstance()) {
    boss->SetExternalLog(nullptr);
  }
}

void CLibVintaroLogger::Log(const char* line) { CClientLog::GetInstance()->Write(line == nullptr ? "" : line); }

}  // namespace libvint
