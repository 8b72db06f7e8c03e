#pragma once

namespace libvint {

// The engine's sound output as game code sees it. The engine singleton owns
// the one sound manager and hands it out; a manager that is not ready plays
// nothing.
//   if (boss->GetSoundsManager()->IsReady()) ...
class ISoundsManager {
 public:
  virtual ~ISoundsManager() = default;

  // True when the manager's output exists, so that sounds can be played.
  virtual bool IsReady() const = 0;
  // Stores the master volume and applies it to the output; an unchanged
  // value is ignored. Any thread.
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace libvint
