#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/extension.h"

struct duk_hthread;

namespace platform::browser {

class CFrame;
class IPageSink;

// One document of one frame in a renderer: an ECMAScript 5 interpreter
// (duktape) over a minimal page shim. `document.title`, `location.href`,
// `window.open`, `console.log`, `setTimeout`/`clearTimeout`, `window.onload`
// and load listeners are there; nothing else of a DOM is. Loading runs the
// extensions, sets the `<title>`, runs the inline `<script>` blocks in order
// (a failing block is logged to the console and the next one runs), then
// the load callbacks. One thread (the renderer's).
class CPageContext {
 public:
  CPageContext(std::shared_ptr<CFrame> frame, IPageSink& sink, std::vector<SExtension> extensions);
  ~CPageContext();
  CPageContext(const CPageContext&) = delete;
  CPageContext& operator=(const CPageContext&) = delete;

  // False when the interpreter could not be made. The start scripts (code,
  // script URL) run after the extensions, before the document's own.
  bool Load(const std::string& html, const std::vector<std::pair<std::string, std::string>>& startScripts = {});
  void Execute(const std::string& code, const std::string& scriptUrl);
  // Runs the timers that are due; returns the milliseconds until the next
  // one, or -1 when none is set.
  int RunTimers();

  const std::shared_ptr<CFrame>& GetFrame() const { return m_frame; }
  IPageSink& GetSink() { return m_sink; }
  const std::vector<SExtension>& GetExtensions() const { return m_extensions; }

 private:
  bool Evaluate(const std::string& code, const std::string& scriptUrl);
  void InstallShim();

  std::shared_ptr<CFrame> m_frame;
  IPageSink& m_sink;
  std::vector<SExtension> m_extensions;
  duk_hthread* m_context = nullptr;
};

}  // namespace platform::browser
