#pragma once

#include <memory>
#include <string>

namespace platform::browser {

class CBrowserProcessHandler;
class CCommandLine;
class CRenderProcessHandler;

// What a process of the browser brings along: a last look at its command
// line (the process type is "" in the browser process, "renderer" in a
// renderer) and the handlers of its process kind.
class CApp {
 public:
  virtual ~CApp() = default;

  virtual void OnBeforeCommandLineProcessing(const std::string&, CCommandLine&) {}
  virtual std::shared_ptr<CBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual std::shared_ptr<CRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

}  // namespace platform::browser
