#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/window_system.h"

// The system's folder dialog, shown over a window of the program while the
// caller goes on: on the x11 back-end "zenity --file-selection --directory",
// started without a shell and attached to the owner, whose answer is read on
// a worker thread of the pick's own. The headless back-end and a machine
// without zenity have no dialog: their picks end at once as unavailable.
//   auto pick = platform::dialogs::PickFolderAsync(window, "/home/me/hands", [](const SFolderPickResult& r) { ... });
//   pick->Cancel();  // closes the dialog; the completion is not called after this returns
namespace platform::dialogs {

enum class EFolderPickOutcome { kChosen, kCancelled, kUnavailable };

struct SFolderPickResult {
  EFolderPickOutcome outcome = EFolderPickOutcome::kUnavailable;
  // The chosen folder's path, UTF-8 as the dialog gives it; empty otherwise.
  std::string folderUtf8;
};

// Called at most once per pick: on the pick's worker thread, or inside
// PickFolderAsync when no dialog can be shown. It must not call Cancel.
using FolderPickCompletion = std::function<void(const SFolderPickResult&)>;

// One pick under way. Shared by the caller and the worker; dropping the
// caller's reference does not cancel.
class CFolderPick {
 public:
  explicit CFolderPick(FolderPickCompletion completion) : m_completion(std::move(completion)) {}

  // Ends the dialog when it is still open and drops the completion: once
  // Cancel returns, the completion is never called. Any thread.
  void Cancel();
  // Calls the completion unless cancelled or already completed. Any thread;
  // what the worker and a test picker finish with.
  void Complete(const SFolderPickResult& result);
  // The dialog's process, ended by Cancel; 0 for none.
  void SetProcess(int processId);

 private:
  std::mutex m_mutex;
  FolderPickCompletion m_completion;
  int m_processId = 0;
  bool m_done = false;
};

// Shows the folder dialog over `owner`, opened at `startFolderUtf8` when that
// names a folder. Never blocks; the completion reports the outcome. Any
// thread.
std::shared_ptr<CFolderPick> PickFolderAsync(WindowId owner, const std::string& startFolderUtf8,
                                             FolderPickCompletion completion);

// What shows the dialog instead, for tests: it gets the owner, the start
// folder and the pick, and ends it whenever it likes with CFolderPick::Complete
// (from any thread). An empty function brings the system's dialog back.
using FolderPicker =
    std::function<void(WindowId owner, const std::string& startFolderUtf8, const std::shared_ptr<CFolderPick>& pick)>;
void UseFolderPickerForTests(FolderPicker picker);

}  // namespace platform::dialogs
