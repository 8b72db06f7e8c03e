#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/key_frame_animation_base.h"
#include "libvint/animation/tween_animation_key_recordset.h"

namespace libvint {

// A frame layout that moves its children along key frames written in data:
// per property name a track of keys in milliseconds, interpolated with named
// transitions, plus message ("__sendMsg...") and animation-start
// ("__startAnimation...") keys, and values read from the first child
// ("child/", "getchild/") or from variables ("var/"). Made by definition
// files as "tweenanimation":
//   {"type": "tweenanimation", "play": true, "tweens": [
//     {"time": 0, "alpha": 0.0}, {"time": 500, "alpha": 1.0, "alpha_tr": "easeOut"}],
//    "children": [...]}
// It is a timer object of its stage, stepped every frame on the render
// thread with the stage locked; frames count in milliseconds.
class CTweenAnimation : public CKeyFrameAnimationBase {
 public:
  static std::shared_ptr<CTweenAnimation> Create();
  // The creator of "tweenanimation".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CTweenAnimation();
  ~CTweenAnimation() override;

  // The frame layout's keys, then "keepTweensDef", "transition", "speed",
  // "evalSpecialKeyOnPlayOnly", "tweens" (always kept), "repeat", "reverse"
  // and "play".
  void LoadDefinition(const CTndVariant& record) override;

  // Also clears the backward flag.
  void Stop() override;
  virtual bool AddKey(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                      const TTndString<char>& transitionName, bool continuous);
  void Rewind() override;
  void Evaluate(int32_t previousTime) override;

  // The child whose properties "child/" and "getchild/" values read.
  std::shared_ptr<CDisplayObject> FirstChild() const;

 protected:
  bool AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                    const TTndString<char>& transitionName, bool continuous) override;
  bool HasTracks() const override { return !m_tracks.empty(); }
  void ClearTracks() override { m_tracks.clear(); }

 private:
  using TTracks = std::map<TTndString<char>, std::unique_ptr<CTweenAnimationKeyRecordset>, STndKeyLess>;

  void EvaluateTrack(CTweenAnimationKeyRecordset& track, CDisplayObject& child, int32_t previousTime);
  void RewindTrack(CTweenAnimationKeyRecordset& track, CDisplayObject& child, int32_t e);

  bool m_evalSpecialKeyOnPlayOnly = false;
  TTracks m_tracks;
};

}  // namespace libvint
