#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"

namespace libvint {

class IStage;

// Called once when a sound has played to its end (not when it is stopped),
// on the sound update thread, with the sound's handle.
using TSoundCompletion = std::function<void(int64_t handle)>;

// The engine's sound output as game code sees it. The engine singleton owns
// the one sound manager and hands it out; a manager that is not ready plays
// nothing. Sounds are played by handle: a positive number that names the
// sound from PlaySound until it ends or is stopped. Any thread.
//   int64_t intro = sounds->PlaySound("intro", false, 1.0f);
//   sounds->PlaySound("theme", true, 0.5f, intro);  // starts once the intro has ended
class ISoundsManager {
 public:
  virtual ~ISoundsManager() = default;

  // True when the manager's output exists, so that sounds can be played.
  virtual bool IsReady() const = 0;
  // Stores the master volume and applies it to the output; an unchanged
  // value is ignored.
  virtual void SetMasterVolume(float volume) = 0;

  // Plays the sound asset of the id, found through the engine's assets
  // manager, at a volume of 0..1, looping or once. With a positive
  // `waitHandle` the sound waits, and the manager's update starts it once no
  // sound with that handle exists any more. The handle, or -1 when the
  // manager or the assets manager is not ready or the sound is not loaded.
  virtual int64_t PlaySound(const TTndString<char>& id, bool loop, float volume, int64_t waitHandle = -1,
                            TSoundCompletion completion = {}) = 0;
  // The same for a sound of a named group: the group's volume scales it as
  // well, so that a whole group is turned down or silenced while it plays.
  virtual int64_t PlayGroupSound(const TTndString<char>& group, const TTndString<char>& id, bool loop, float volume,
                                 int64_t waitHandle = -1) = 0;
  // 0..1, applied at once to the group's sounds; a group never set is at 1.
  virtual void SetGroupVolume(const TTndString<char>& group, float volume) = 0;
  virtual float GetGroupVolume(const TTndString<char>& group) const = 0;
  // Each of these is false when no sound of the handle exists.
  virtual bool StopSound(int64_t handle) = 0;
  virtual bool SetSoundVolume(int64_t handle, float volume) = 0;
  virtual bool SetSoundLooping(int64_t handle, bool loop) = 0;
  // A paused sound keeps its place; a waiting one stays paused when it starts.
  virtual bool Pause(int64_t handle) = 0;
  virtual bool Resume(int64_t handle) = 0;
  // Whether a sound of the handle exists: waiting, playing or paused.
  virtual bool HasSound(int64_t handle) const = 0;
  // Binds the sound to a stage (null unbinds it), so that it ends with the
  // stage: a looping sound of a screen never outlives the screen. The stage
  // is only compared, never used. False when no sound of the handle exists.
  virtual bool SetSoundStage(int64_t handle, const IStage* stage) = 0;
  // Stops every sound bound to the stage, without completions; a stage calls
  // it as it is destroyed.
  virtual void StopStageSounds(const IStage* stage) = 0;
};

}  // namespace libvint
