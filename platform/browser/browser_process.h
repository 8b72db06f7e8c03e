#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/command_line.h"

namespace platform::browser {

class CApp;
class CBrowser;
class CClient;

// The browser process over the web engine: initialisation, the message-loop
// step and shutdown, run on one thread, the UI thread (the one that
// initialises). Every browser callback runs on it inside DoMessageLoopWork;
// the engine itself runs on a loop thread of its own.
// Browser, host and frame calls made on another thread are refused, logged
// and counted (ThreadViolations), so that tests catch them.
//   CBrowserProcess::Initialize(args, settings, app, nullptr);
//   every frame: CBrowserProcess::DoMessageLoopWork();
//   at the end: CBrowserProcess::Shutdown();
class CBrowserProcess {
 public:
  // False when already initialised. Calls the app's browser-process
  // handler's OnContextInitialized before it returns, as a single-threaded
  // framework does.
  static bool Initialize(const SMainArgs& args, const SSettings& settings, const std::shared_ptr<CApp>& app,
                         void* sandboxInfo);
  // Runs the work queued before this call (callbacks, the engine views'
  // events), then delivers due paints. Work queued meanwhile waits for
  // the next step. UI thread.
  static void DoMessageLoopWork();
  // Drops every browser's engine view and the engine's context (which ends
  // its processes) and drops queued work. The process can be initialised
  // again afterwards. UI thread.
  static void Shutdown();
  static bool IsInitialized();

  // Waits until work is queued for the UI thread or timeoutMs passes.
  static bool WaitForWork(int timeoutMs);
  static void PostUiTask(std::function<void()> task);
  static bool IsUiThread();
  // False (and the violation logged and counted) off the UI thread.
  static bool CheckUiThread(const char* operation);
  static int ThreadViolations();

  static SSettings GetSettings();
  // The browser process's command line after the app saw it.
  static CCommandLine GetCommandLine();

  // The browsers that exist, in creation order.
  static std::vector<std::shared_ptr<CBrowser>> GetBrowsers();
  static bool CreateBrowser(const SWindowInfo& windowInfo, const std::shared_ptr<CClient>& client,
                            const std::string& url, const SBrowserSettings& settings);
  static void RemoveBrowser(int identifier);
};

}  // namespace platform::browser
