#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/key_frame_animation_base.h"
#include "libvint/animation/tween_animation_limited_key_recordset.h"

namespace libvint {

// The key-frame animation reduced to a fixed set of display-object
// properties addressed by number (x 0 ... frame 17), read and written through
// the objects' typed accessors; no message, start or child keys. Made by
// definition files as "tweenanimation_ltd", with the same "tweens" list.
// Derived classes add properties of their own from id 18 on: they answer
// their names in GetPropertyId and their ids in GetPropertyValue and
// SetPropertyValue, passing everything else to this class; they may replace
// Evaluate and Rewind to apply the tracks to another target.
class CTweenAnimationLimited : public CKeyFrameAnimationBase {
 public:
  static constexpr int32_t kPropertyFrame = 17;
  // The first id a derived class may use.
  static constexpr int32_t kFirstDerivedPropertyId = 18;

  static std::shared_ptr<CTweenAnimationLimited> Create();
  // The creator of "tweenanimation_ltd".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CTweenAnimationLimited();
  ~CTweenAnimationLimited() override;

  // The frame layout's keys, then "keepTweensDef", "transition", "speed",
  // "tweens" (kept only with "keepTweensDef"), "repeat", "reverse", "play".
  void LoadDefinition(const CTndVariant& record) override;

  // The id of a property name (exact case); -1 for any other name.
  virtual int32_t GetPropertyId(const char* name);
  // False, value untouched, for a null target, an id outside 0 to 17, or
  // "frame" on an object without IAnimation.
  virtual bool GetPropertyValue(int32_t id, CDisplayObject* target, CTndVariant& value);
  virtual bool SetPropertyValue(int32_t id, CDisplayObject* target, const CTndVariant& value);
  // Keeps the backward flag, so a run stopped going back resumes going back.
  void Stop() override;
  virtual bool AddKey(int32_t id, int32_t time, const CTndVariant& value, const TTndString<char>& transitionName,
                      bool continuous);
  void Rewind() override;
  void Evaluate(int32_t previousTime) override;
  // Allowed while playing: applies from the next frame.
  void SetSpeed(float speed) override { m_speed = speed; }

 protected:
  using TTracks = std::map<int32_t, std::unique_ptr<CTweenAnimationLimitedKeyRecordset>>;

  bool AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                    const TTndString<char>& transitionName, bool continuous) override;
  bool HasTracks() const override { return !m_tracks.empty(); }
  void ClearTracks() override { m_tracks.clear(); }

  TTracks m_tracks;
};

}  // namespace libvint
