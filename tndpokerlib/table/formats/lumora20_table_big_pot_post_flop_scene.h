#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_pot_post_flop_scene.h"

namespace libvint {
class CDisplayObject;
class IAnimateable;
class IAnimation;
class ITweenAnimation;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSoundsManager;
class ITndPokerTable;

// The fast cash table's big-pot scene over its game stage: named key-frame
// animations of the table layout, some with random key frames drawn at each
// fresh play, one optional sound, and an end by time or by the last
// animation's completion. Owned (shared) by its table, which calls it on the
// window's message thread; the scene's delayed calls run on the render
// thread. Both sides change the scene's state only under the stage lock.
class CLumora20TableBigPotPostFlopScene : public ILumora20TableBigPotPostFlopScene,
                                          public std::enable_shared_from_this<CLumora20TableBigPotPostFlopScene> {
 public:
  // Random key frames never come closer than this, and never more than the
  // cap per animation: both bound the work a configuration can ask for.
  static constexpr int32_t kMinTimeStepMs = 1;
  static constexpr size_t kMaxGeneratedKeyFrames = 4096;
  static constexpr int kMaxRedraws = 8;

  struct SRandomTweenSpec {
    TTndString<char> property;
    double minimum = 0.0;
    double maximum = 0.0;
    int32_t timeStep = 0;
    bool continuous = true;
    bool useCurrentValue = false;
  };

  explicit CLumora20TableBigPotPostFlopScene(ITndPokerTable& table);
  ~CLumora20TableBigPotPostFlopScene() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CenterObjectsOnStage() override;
  virtual void ResolveSceneObjects(int32_t orientation);
  virtual void PlayScene(int32_t orientation, bool resume);
  virtual void StopScene(int32_t orientation, bool suspend);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The specs of an "animationData" record that pass every condition (only
  // an array is read); false when it yields none or its times are unusable.
  static bool ReadRandomSpecs(const CTndVariant& animationData, std::vector<SRandomTweenSpec>& specs,
                              int32_t& startTime, int32_t& endTime);
  // The random key frames of the specs, appended to `keyFrames` (a list),
  // drawn with `random`; `target` gives the current values (may be null).
  // At most kMaxGeneratedKeyFrames in the list.
  static void AppendRandomKeyFrames(const std::vector<SRandomTweenSpec>& specs, int32_t startTime, int32_t endTime,
                                    const libvint::CDisplayObject* target, std::mt19937& random,
                                    CTndVariant& keyFrames);
  // Integer values as a configuration may write them: numbers (floats
  // truncated), booleans and decimal texts; anything else is 0.
  static int64_t ReadLenientInt(const CTndVariant& value);

  // The key frames last handed to an object's animation (empty when none).
  CTndVariant GetGeneratedKeyFrames(const TTndString<char>& name, int32_t orientation) const;
  size_t GetPlayingCount() const { return m_playing.size(); }
  int64_t GetSoundHandle() const { return m_soundHandle; }

 private:
  struct SOrientationPart {
    std::shared_ptr<libvint::CDisplayObject> object;
    libvint::IAnimation* playControl = nullptr;
    libvint::ITweenAnimation* keyFrames = nullptr;
    std::shared_ptr<libvint::CDisplayObject> target;
    CTndVariant generated;
    bool savedPlaying = false;
    int32_t savedFrame = 0;
  };
  struct SSceneObject {
    std::array<SOrientationPart, 2> parts;
    bool centerOnStageResize = false;
    bool keepVisible = false;
    CTndVariant tweens;
    int32_t randomStartTime = 0;
    int32_t randomEndTime = 0;
    std::vector<SRandomTweenSpec> randomSpecs;
  };

  static size_t Slot(int32_t orientation) { return orientation == 1 ? 0 : 1; }
  void HideSceneObjects();
  void FindParts(SOrientationPart& part, const TTndString<char>& name);
  void ReadProps(SSceneObject& entry, const CTndVariant& props);
  void BuildObjectTweens(SSceneObject& entry, int32_t orientation);
  void PlaySound();
  void ReleaseDelayedCalls();

  ITndPokerTable* m_table;
  // The window owns the stage; a delayed call, an animation's end or a
  // broadcast can come after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  int32_t m_orientation = 2;
  CTndVariant m_objectsList;
  CTndVariant m_objectsProps;
  bool m_resolved = false;
  int64_t m_sceneTime = 0;
  TTndString<char> m_soundId;
  TTndString<char> m_soundFeatureId;
  int64_t m_soundStartDelay = 0;
  int64_t m_soundHandle = -1;
  std::map<TTndString<char>, SSceneObject> m_sceneObjects;
  std::vector<libvint::CDisplayObject*> m_playing;
  std::shared_ptr<libvint::IAnimateable> m_sceneTimeout;
  std::shared_ptr<libvint::IAnimateable> m_soundDelay;
  CTndPokerSoundsManager* m_sounds = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::mt19937 m_random;
};

}  // namespace tndpokerlib
