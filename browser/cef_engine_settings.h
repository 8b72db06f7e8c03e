#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

namespace TanduRodado::CEFEngine {

// What the engine's owner fills in before the engine exists; an empty text
// leaves the framework's own default.
struct SCEFEngineSettings {
  TTndString<char> resourcesDirectory;
  TTndString<char> localesDirectory;
  TTndString<char> cacheRoot;
  TTndString<char> userAgent;
  TTndString<char> userAgentProduct;
  TTndString<char> logFile;
  // The folder of the page bridge's web-process extension.
  TTndString<char> webExtensionDirectory;
  // Folders whose files pages may load as file: URLs (the asset set's).
  std::vector<std::string> fileRoots;
  int32_t logSeverity = 0;
  int32_t persistSessionCookies = 0;
  int32_t remoteDebuggingPort = 0;
};

}  // namespace TanduRodado::CEFEngine
