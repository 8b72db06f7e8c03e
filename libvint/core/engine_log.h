#pragma once

#include "foundation/string.h"

namespace libvint {

// The one way engine, poker-library and browser code writes a log line
// ("[Class::Operation] text"): handed to the engine singleton's external log
// sink, and dropped when there is no singleton or no sink. Any thread.
void TndEngineLog(const char* line);
void TndEngineLog(const TTndString<char>& line);

}  // namespace libvint
