#include "app/shell/talmir_mode_flags_service.h"

int32_t CTalmirModeFlagsService::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 1; }

bool CTalmirModeFlagsService::Init(const CTndVariant&) { return true; }

void CTalmirModeFlagsService::Shutdown() {}

bool CTalmirModeFlagsService::Start() { return true; }

bool CTalmirModeFlagsService::Stop() { return true; }
