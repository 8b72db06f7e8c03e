#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/list_value.h"

namespace platform::browser {

// One web engine view of a windowless browser, as its CBrowser drives it:
// the engine module makes it (IWebEngine::CreateView) and the browser owns
// it. Every call from any thread; the engine's own work runs on its loop.
class IWebEngineView {
 public:
  struct SConfig {
    int32_t width = 1;
    int32_t height = 1;
    // ARGB; alpha 0 makes pages without a background transparent.
    uint32_t backgroundColor = 0xFFFFFFFF;
    int32_t frameRate = 30;
    // Folders whose files may load as file: URLs.
    std::vector<std::string> fileRoots;
  };

  virtual ~IWebEngineView() = default;

  virtual void LoadUrl(const std::string& url) = 0;
  virtual void Reload(bool ignoreCache) = 0;
  virtual void Resize(int32_t width, int32_t height) = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual void RunScript(const std::string& code) = 0;
  // Runs the script at the start of the main frame's next documents, before
  // their own scripts, until cleared.
  virtual void AddDocumentStartScript(const std::string& code) = 0;
  virtual void ClearDocumentStartScripts() = 0;
  // Input in view coordinates; modifiers are the engine's (wpe_input_modifier).
  // Buttons: 1 left, 2 right, 3 middle. Axis 0 is vertical, 1 horizontal.
  virtual void SendPointerMove(int32_t x, int32_t y, uint32_t modifiers) = 0;
  virtual void SendPointerButton(int32_t x, int32_t y, uint32_t button, bool pressed, uint32_t modifiers) = 0;
  virtual void SendAxis(int32_t x, int32_t y, uint32_t axis, int32_t value, uint32_t modifiers) = 0;
  virtual void SendKey(uint32_t keysym, bool pressed, uint32_t modifiers) = 0;
  // Sends a message to the page's main frame in the web process.
  virtual void SendMessage(const std::string& name, const CListValue& arguments) = 0;
  // The engine's number of the page in its web process, which names its
  // main frame in messages.
  virtual uint64_t GetPageId() const = 0;
  virtual void SetPageId(uint64_t pageId) = 0;
  // The id of the web process that shows the page; 0 before its page exists
  // and after the process ended.
  virtual int32_t GetProcessId() const = 0;
  // Lets the navigation of the decision go on or stops it.
  virtual void DecideNavigation(uint64_t decision, bool allow) = 0;
  // Drops the engine view; nothing is called on the sink afterwards.
  virtual void Close() = 0;
  // Hands the frame (BGRA, width x height x 4, upper-left origin) and the
  // rectangle that changed since the last call to `paint`, when a new frame
  // came or `all` asks for the whole of it; false when there was nothing to
  // paint. The frame stays locked during the call.
  virtual bool Paint(bool all, const std::function<void(const void*, int32_t, int32_t, const SRect&)>& paint) = 0;
};

}  // namespace platform::browser
