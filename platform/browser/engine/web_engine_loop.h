#pragma once

#include <functional>

namespace platform::browser {

// The thread the web engine lives on: a GLib main loop over a context of its
// own, made that thread's default so that the engine attaches every source
// there. The engine takes the first thread that uses it as its main thread
// for the rest of the process, so the loop starts on first use and runs
// until the process ends; browser-process shutdowns only drop what they
// made on it. Posting and running from any thread.
class CWebEngineLoop {
 public:
  // Runs the task on the loop's thread, later.
  static void Post(std::function<void()> task);
  // Runs the task on the loop's thread and waits for it to end; on that
  // thread itself it runs at once.
  static void Run(const std::function<void()>& task);
  static bool IsLoopThread();
};

}  // namespace platform::browser
