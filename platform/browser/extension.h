#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/v8_handler.h"

namespace platform::browser {

// A script extension of a renderer: code run in every page before the page's
// own scripts, whose "native function NAME();" declarations are bound to the
// handler.
struct SExtension {
  std::string name;
  std::string code;
  std::shared_ptr<IV8Handler> handler;
};

// Registers an extension for every page of this renderer; called from
// CRenderProcessHandler::OnWebKitInitialized. False for an empty name or
// code, or a name already registered.
bool RegisterExtension(const std::string& name, const std::string& code, std::shared_ptr<IV8Handler> handler);
std::vector<SExtension> RegisteredExtensions();

}  // namespace platform::browser
