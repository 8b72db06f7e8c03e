#include "tndpokerlib/table/formats/lumora20_table_big_pot_post_flop_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

// Above this the scene ends by its own clock, else by its last animation.
constexpr int64_t kTimedSceneMs = 100;

CTndVariant DoubleValue(double value) {
  CTndVariant variant;
  variant.SetDouble(value);
  return variant;
}

bool IsIntegerType(int32_t type) { return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64; }

bool IsFloatType(int32_t type) { return type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE; }

// A whole decimal text (sign allowed); false for anything else.
bool ParseDecimal(const TTndString<char>& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(out);
}

double DoubleOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_BOOL) return value.ToBool() ? 1.0 : 0.0;
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    double parsed = 0.0;
    return ParseDecimal(value.ToString(), parsed) ? parsed : 0.0;
  }
  return value.IsNumber() ? value.ToDouble() : 0.0;
}

bool BoolOf(const CTndVariant& record, const char* key, bool fallback) {
  const CTndVariant* value = TndRecord::MemberPointer(record, key);
  return value ? value->ToBool() : fallback;
}

// A uniform value in [0, 1) from two 32-bit outputs.
double Uniform(std::mt19937& random) {
  const double a = static_cast<double>(random());
  const double b = static_cast<double>(random());
  return (a + b * 4294967296.0) / 18446744073709551616.0;
}

CTndVariant KeyFrame(const CTndVariant& time, const TTndString<char>& property, const CTndVariant& value,
                     bool continuous) {
  CTndVariant frame;
  frame.SetKey("time", time);
  frame.SetKey(property.c_str(), value);
  if (!continuous) frame.SetKey((property + "_continuous").c_str(), CTndVariant(false));
  return frame;
}

}  // namespace

CLumora20TableBigPotPostFlopScene::CLumora20TableBigPotPostFlopScene(ITndPokerTable& table) : m_table(&table) {}

CLumora20TableBigPotPostFlopScene::~CLumora20TableBigPotPostFlopScene() { ReleaseDelayedCalls(); }

int64_t CLumora20TableBigPotPostFlopScene::ReadLenientInt(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_BOOL) return value.ToBool() ? 1 : 0;
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char> text = value.ToString();
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0' ? parsed : 0;
  }
  return value.IsNumber() ? value.ToInt64() : 0;
}

bool CLumora20TableBigPotPostFlopScene::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                               const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(parent);
  if (!root || root->GetStage() == nullptr) return false;
  const CTndVariant* id = TndRecord::MemberPointer(root->GetTag(), "bigPotPostFlopScenarioConfigurationId");
  const CTndVariant* config = id ? TndRecord::MemberPointer(definitions, id->ToString().c_str()) : nullptr;
  const CTndVariant* list = config ? TndRecord::MemberPointer(*config, "objectsList") : nullptr;
  if (list == nullptr) return false;
  // The table hands its definitions over for this call only.
  m_objectsList = *list;
  m_root = root;
  HideSceneObjects();
  if (const CTndVariant* props = TndRecord::MemberPointer(*config, "objectsProps")) m_objectsProps = *props;
  auto integer = [&](const char* key) {
    const CTndVariant* value = TndRecord::MemberPointer(*config, key);
    return value ? ReadLenientInt(*value) : 0;
  };
  auto text = [&](const char* key) {
    const CTndVariant* value = TndRecord::MemberPointer(*config, key);
    return value && value->GetType() == CTndVariant::TYPE_STRING ? value->ToString() : TTndString<char>();
  };
  m_sceneTime = integer("timeSceneDefined");
  m_soundId = text("sceneSoundId");
  m_soundFeatureId = text("soundFeatureId");
  m_soundStartDelay = integer("sceneSoundStartDelay");
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
  m_stage.Reset(root->GetStage());
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CLumora20TableBigPotPostFlopScene::GetRootObject() { return m_root; }

void CLumora20TableBigPotPostFlopScene::HideSceneObjects() {
  // Definitions cannot hide objects: the scene's stay out of sight until it plays.
  if (m_objectsList.GetType() != CTndVariant::TYPE_VECTOR) return;
  const CTndStageLock lock(m_root->GetStage());
  for (const TndVariantPtr& value : m_objectsList.GetVector()) {
    if (!value || value->GetType() != CTndVariant::TYPE_STRING) continue;
    if (libvint::CDisplayObject* object = TndViewFindOnStage(m_root->GetStage(), value->ToString())) {
      object->SetVisible(false);
    }
  }
}

void CLumora20TableBigPotPostFlopScene::FindParts(SOrientationPart& part, const TTndString<char>& name) {
  part.object = TndViewFindOnStageShared(m_stage.Get(), name);
  if (!part.object) return;
  part.playControl = static_cast<libvint::IAnimation*>(part.object->QueryKind(libvint::kQueryKindAnimation));
  part.keyFrames =
      part.playControl
          ? static_cast<libvint::ITweenAnimation*>(part.object->QueryKind(libvint::kQueryKindTweenAnimation))
          : nullptr;
  part.target = part.keyFrames && part.object->GetNumChildren() > 0
                    ? std::dynamic_pointer_cast<libvint::CDisplayObject>(part.object->GetChildAt(0))
                    : nullptr;
}

bool CLumora20TableBigPotPostFlopScene::ReadRandomSpecs(const CTndVariant& animationData,
                                                        std::vector<SRandomTweenSpec>& specs, int32_t& startTime,
                                                        int32_t& endTime) {
  const CTndVariant* list = TndRecord::MemberPointer(animationData, "randomTweens");
  const CTndVariant* start = TndRecord::MemberPointer(animationData, "randomTweensStartTime");
  const CTndVariant* end = TndRecord::MemberPointer(animationData, "randomTweensEndTime");
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR || list->Count() == 0) return false;
  if (start == nullptr || end == nullptr) return false;
  const int64_t first = ReadLenientInt(*start);
  const int64_t last = ReadLenientInt(*end);
  if (first >= last || first < INT32_MIN || last > INT32_MAX) return false;
  startTime = static_cast<int32_t>(first);
  endTime = static_cast<int32_t>(last);
  for (const TndVariantPtr& record : list->GetVector()) {
    if (!record || record->GetType() != CTndVariant::TYPE_MAP) continue;
    const CTndVariant* property = TndRecord::MemberPointer(*record, "property");
    const CTndVariant* minimum = TndRecord::MemberPointer(*record, "minValue");
    const CTndVariant* maximum = TndRecord::MemberPointer(*record, "maxValue");
    const CTndVariant* step = TndRecord::MemberPointer(*record, "timeStep");
    if (!property || !minimum || !maximum || !step) continue;
    // A name with a zero byte would reach the key frames cut short, its
    // continuity flag landing on the value itself.
    if (property->GetType() != CTndVariant::TYPE_STRING || property->ToString().empty() ||
        property->ToString().find('\0') != TTndString<char>::npos) {
      continue;
    }
    const bool integers = IsIntegerType(minimum->GetType()) && IsIntegerType(maximum->GetType());
    const bool floats = IsFloatType(minimum->GetType()) && IsFloatType(maximum->GetType());
    if (!integers && !floats) continue;
    SRandomTweenSpec spec;
    spec.property = property->ToString();
    spec.minimum = minimum->ToDouble();
    spec.maximum = maximum->ToDouble();
    const int64_t timeStep = ReadLenientInt(*step);
    if (!(spec.minimum < spec.maximum) || timeStep < kMinTimeStepMs || timeStep > INT32_MAX) continue;
    spec.timeStep = static_cast<int32_t>(timeStep);
    spec.useCurrentValue = BoolOf(*record, "useCurrentObjectValue", false);
    spec.continuous = BoolOf(*record, "continuous", true);
    specs.push_back(spec);
  }
  return !specs.empty();
}

void CLumora20TableBigPotPostFlopScene::AppendRandomKeyFrames(const std::vector<SRandomTweenSpec>& specs,
                                                              int32_t startTime, int32_t endTime,
                                                              const libvint::CDisplayObject* target,
                                                              std::mt19937& random, CTndVariant& keyFrames) {
  keyFrames.SetType(CTndVariant::TYPE_VECTOR);
  auto full = [&] { return keyFrames.Count() >= kMaxGeneratedKeyFrames; };
  for (const SRandomTweenSpec& spec : specs) {
    if (full()) return;
    double base = 0.0;
    CTndVariant current;
    if (spec.useCurrentValue) {
      if (target != nullptr) target->GetProperty(spec.property, current);
      base = DoubleOf(current);
      keyFrames.PushBack(KeyFrame(DoubleValue(0.0), spec.property, current, true));
    }
    const double low = spec.minimum + base;
    const double high = spec.maximum + base;
    double previous = base;
    int64_t t = startTime;
    while (!full()) {
      double v = 0.0;
      // A range of a few representable values may keep drawing the same one.
      for (int draw = 0; draw <= kMaxRedraws; ++draw) {
        v = Uniform(random) * (spec.maximum - spec.minimum) + spec.minimum + base;
        if (v != previous) break;
      }
      if (v == previous) v = v < high ? std::nextafter(v, high) : std::nextafter(v, low);
      keyFrames.PushBack(
          KeyFrame(CTndVariant(static_cast<int32_t>(t)), spec.property, DoubleValue(v), spec.continuous));
      t += spec.timeStep;
      if (t > endTime) break;
      previous = v;
    }
    if (spec.useCurrentValue && !full()) {
      const int32_t closing = static_cast<int32_t>(std::min<int64_t>(t, INT32_MAX));
      keyFrames.PushBack(KeyFrame(CTndVariant(closing), spec.property, current, spec.continuous));
    }
  }
}

void CLumora20TableBigPotPostFlopScene::ReadProps(SSceneObject& entry, const CTndVariant& props) {
  if (props.GetType() != CTndVariant::TYPE_MAP) return;
  entry.centerOnStageResize = BoolOf(props, "centerOnStageResize", false);
  entry.keepVisible = BoolOf(props, "keepVisible", false);
  const CTndVariant* data = TndRecord::MemberPointer(props, "animationData");
  if (data == nullptr || data->GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* tweens = TndRecord::MemberPointer(*data, "tweens");
      tweens && tweens->GetType() == CTndVariant::TYPE_VECTOR) {
    entry.tweens = *tweens;
  }
  ReadRandomSpecs(*data, entry.randomSpecs, entry.randomStartTime, entry.randomEndTime);
}

void CLumora20TableBigPotPostFlopScene::ResolveSceneObjects(int32_t orientation) {
  const size_t slot = Slot(orientation);
  if (!m_resolved) {
    if (m_objectsList.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& value : m_objectsList.GetVector()) {
        if (!value || value->GetType() != CTndVariant::TYPE_STRING) continue;
        const TTndString<char> name = value->ToString();
        SOrientationPart part;
        FindParts(part, name);
        if (!part.object) continue;
        SSceneObject entry;
        entry.parts[slot] = part;
        const CTndVariant* props = TndRecord::MemberPointer(m_objectsProps, name.c_str());
        if (props != nullptr) {
          SSceneObject read;
          ReadProps(read, *props);
          entry.centerOnStageResize = read.centerOnStageResize;
          entry.keepVisible = read.keepVisible;
          if (part.keyFrames != nullptr) {
            entry.tweens = read.tweens;
            entry.randomSpecs = read.randomSpecs;
            entry.randomStartTime = read.randomStartTime;
            entry.randomEndTime = read.randomEndTime;
          }
        }
        m_sceneObjects[name] = entry;
      }
    }
    m_objectsList = CTndVariant();
    m_objectsProps = CTndVariant();
    m_resolved = true;
    return;
  }
  for (auto& [name, entry] : m_sceneObjects) {
    if (entry.parts[slot].object) break;
    FindParts(entry.parts[slot], name);
  }
}

void CLumora20TableBigPotPostFlopScene::BuildObjectTweens(SSceneObject& entry, int32_t orientation) {
  SOrientationPart& part = entry.parts[Slot(orientation)];
  if (part.keyFrames == nullptr || part.generated.Count() > 0) return;
  const bool hasTweens = entry.tweens.GetType() == CTndVariant::TYPE_VECTOR && entry.tweens.Count() > 0;
  if (!hasTweens && entry.randomSpecs.empty()) return;
  CTndVariant frames;
  frames.SetType(CTndVariant::TYPE_VECTOR);
  if (hasTweens) frames = entry.tweens;
  m_random.seed(TndNextViewRandomSeed());
  AppendRandomKeyFrames(entry.randomSpecs, entry.randomStartTime, entry.randomEndTime, part.target.get(), m_random,
                        frames);
  part.generated = frames;
  part.keyFrames->SetTweensVariant(frames);
}

void CLumora20TableBigPotPostFlopScene::PlayScene(int32_t orientation, bool resume) {
  m_playing.clear();
  m_orientation = orientation;
  const size_t slot = Slot(orientation);
  for (auto& [name, entry] : m_sceneObjects) {
    SOrientationPart& part = entry.parts[slot];
    if (!part.object) continue;
    if (part.playControl != nullptr) {
      BuildObjectTweens(entry, orientation);
      bool playing = true;
      if (resume) {
        part.playControl->SetCurrentFrame(part.savedFrame);
        part.playControl->SetPlaying(part.savedPlaying);
        playing = part.savedPlaying;
      } else {
        part.playControl->SetCurrentFrame(0);
        part.playControl->SetPlaying(true);
      }
      if (playing) m_playing.push_back(part.object.get());
    }
    part.object->SetVisible(true);
  }
  if (resume) return;
  libvint::IJuggler* juggler = TndViewJuggler(m_stage.Get());
  const std::weak_ptr<CLumora20TableBigPotPostFlopScene> weak = weak_from_this();
  if (m_sceneTime > kTimedSceneMs && juggler != nullptr) {
    m_sceneTimeout = juggler->DelayCall(
        [weak](const CTndVariant&) {
          if (const auto scene = weak.lock()) scene->Show(false);
        },
        m_sceneTime, CTndVariant());
  }
  if (m_sounds == nullptr || m_soundId.empty()) return;
  if (m_soundStartDelay < 1 || juggler == nullptr) {
    PlaySound();
    return;
  }
  m_soundDelay = juggler->DelayCall(
      [weak](const CTndVariant&) {
        const auto scene = weak.lock();
        if (!scene) return;
        const CTndSharedStageLock lock(scene->m_stage);
        if (lock.Gone()) return;
        // The handle leaves the member before the call it names is let go.
        const std::shared_ptr<libvint::IAnimateable> running = std::move(scene->m_soundDelay);
        if (running) scene->PlaySound();
      },
      m_soundStartDelay, CTndVariant());
}

void CLumora20TableBigPotPostFlopScene::PlaySound() {
  if (m_sounds == nullptr) return;
  m_soundHandle = m_sounds->PlayFeatureSound(m_soundFeatureId, m_soundId, nullptr, false, 0, 1.0f, false);
}

void CLumora20TableBigPotPostFlopScene::ReleaseDelayedCalls() {
  // The juggler holds its calls weakly: letting go of a handle cancels the call,
  // and a call under way keeps itself alive until it returns.
  m_sceneTimeout.reset();
  m_soundDelay.reset();
}

void CLumora20TableBigPotPostFlopScene::StopScene(int32_t orientation, bool suspend) {
  if (!suspend) ReleaseDelayedCalls();
  m_playing.clear();
  const size_t slot = Slot(orientation);
  for (auto& [name, entry] : m_sceneObjects) {
    SOrientationPart& part = entry.parts[slot];
    if (!part.object) continue;
    part.object->SetVisible(entry.keepVisible);
    if (part.playControl == nullptr) continue;
    if (suspend) {
      part.savedPlaying = part.playControl->IsPlaying();
      part.savedFrame = part.playControl->GetCurrentFrame();
    } else {
      part.savedPlaying = false;
      part.savedFrame = 0;
      if (!entry.randomSpecs.empty()) part.generated = CTndVariant();
    }
    part.playControl->SetPlaying(false);
    part.playControl->SetCurrentFrame(0);
  }
  if (suspend || m_soundHandle < 1) return;
  if (m_sounds != nullptr) m_sounds->StopSound(m_soundHandle);
  m_soundHandle = -1;
}

bool CLumora20TableBigPotPostFlopScene::Show(bool show) {
  if (show == m_shown) return false;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (!stage) return false;
  {
    const CTndStageLock lock(stage.get());
    m_shown = show;
    if (show) {
      const int32_t orientation = TndViewDeviceOrientation();
      ResolveSceneObjects(orientation);
      CenterObjectsOnStage();
      PlayScene(orientation, false);
    } else {
      StopScene(m_orientation, false);
    }
  }
  if (libvint::IWindow* window = stage->GetWindow()) {
    window->PostMessage(nullptr,
                        show ? VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN
                             : VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN,
                        CTndVariant());
  }
  return true;
}

void CLumora20TableBigPotPostFlopScene::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  // What plays is on the stage being left.
  StopScene(m_orientation, true);
}

void CLumora20TableBigPotPostFlopScene::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  ResolveSceneObjects(orientation);
  CenterObjectsOnStage();
  PlayScene(orientation, true);
}

int32_t CLumora20TableBigPotPostFlopScene::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != libvint::VRM_LIBVINT_ANIMATION_COMPLETE || sender == nullptr || !m_shown) return -1;
  bool hide = false;
  {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Stage() == nullptr) return -1;
    const auto found = std::find(m_playing.begin(), m_playing.end(), sender);
    if (found == m_playing.end()) return -1;
    if (m_playing.size() == 1) {
      m_playing.clear();
      hide = m_sceneTime <= kTimedSceneMs;
    } else {
      *found = m_playing.back();
      m_playing.pop_back();
    }
  }
  if (hide) Show(false);
  return 0;
}

void CLumora20TableBigPotPostFlopScene::CenterObjectsOnStage() {
  if (!m_shown) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  const libvint::SSize size = lock.Stage()->GetStageObjectSize();
  const size_t slot = Slot(TndViewDeviceOrientation());
  for (auto& [name, entry] : m_sceneObjects) {
    if (entry.centerOnStageResize && entry.parts[slot].object) {
      // Kept through the stage's next layout pass as well.
      TndViewMoveTo(*entry.parts[slot].object, size.width / 2, size.height / 2);
    }
  }
}

CTndVariant CLumora20TableBigPotPostFlopScene::GetGeneratedKeyFrames(const TTndString<char>& name,
                                                                     int32_t orientation) const {
  const auto found = m_sceneObjects.find(name);
  return found == m_sceneObjects.end() ? CTndVariant() : found->second.parts[Slot(orientation)].generated;
}

}  // namespace tndpokerlib
