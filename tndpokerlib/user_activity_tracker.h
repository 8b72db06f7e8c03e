#pragma once

namespace tndpokerlib {

// The application's idle tracking: every input that counts as the user's
// activity marks it, and the service container records the server time of
// the last mark. The container that implements ITndPokerServiceContainer
// implements this too; views reach it through the container they use.
class ITndUserActivityTracker {
 public:
  virtual ~ITndUserActivityTracker() = default;
  // Records the current server time as the time of the last user input.
  // Any thread.
  virtual void MarkUserActivity() = 0;
};

}  // namespace tndpokerlib
