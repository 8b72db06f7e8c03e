// One input record drives the fast cash level view and the big-pot scene's
// random key frames: "config" is the level view's configuration, "messages"
// a list of ["command", payload] as the table hands the "lumora20" messages
// over, "state" a game-state body that may seat the hero, and
// "animationData" a scene object's key-frame data with its random tween
// entries. No crash, no undefined behaviour, and the bounds hold: every
// fill clip stays within 0 to 1, a random list never exceeds the cap, its
// frames stay in time order within each entry, and no two consecutive
// random values of an entry are equal.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tests/support/null_poker_table.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/table/formats/lumora20_progress_to_level_up_view.h"
#include "tndpokerlib/table/formats/lumora20_table_big_pot_post_flop_scene.h"

namespace {

using tndpokerlib::CLumora20ProgressToLevelUpView;
using tndpokerlib::CLumora20TableBigPotPostFlopScene;

constexpr const char* kView = R"({type: "framelayout", name: "v", layout_width: 360, layout_height: 72,
  tag: {configurationDefId: "config"}, children: [
  {type: "framelayout", name: "vContainerSenseiData", children: [
    {type: "framelayout", name: "vContainerSenseiAvatar", children: [{type: "tndpokeravatar", name: "vAvatarSensei"}]},
    {type: "tndpokeravatar", name: "vAvatarCurrentLevel"},
    {type: "framelayout", name: "vContainerSenseiProgressObjects", layout_width: 240, children: [
      {type: "framelayout", name: "vContainerSenseiProgressFill", children: [{type: "quad", name: "vSenseiProgressFillBar"}]},
      {type: "framelayout", name: "vContainerSenseiMovingItem", layout_marginLeft: -8}]},
    {type: "framelayout", name: "vContainerYouAreSensei"}]},
  {type: "framelayout", name: "vContainerLevelProgressBars", children: [
    {type: "framelayout", name: "vContainerLevelProgressFill", children: [{type: "quad", name: "vLevelProgressFillBar"}]}]},
  {type: "framelayout", name: "vContainerMasteredLumora", children: [{type: "text", name: "vTextMasteredLumora"}]},
  {type: "tndpokeravatar", name: "vAvatarLevelProgress"}]})";

// The table as the level view sees it: a game-state model and nothing else.
class CFuzzTable : public tndtest::CNullPokerTable {
 public:
  CFuzzTable() { m_parameters->instance = "inst"; }
  using CNullPokerTable::m_state;
};

bool Parse(const char* text, size_t size, CTndVariant& record) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(text, static_cast<int>(size));
    parser.ParseVariant(record);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void CheckClip(libvint::CStage& stage, const char* name) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName(name));
  CTndVariant clip;
  if (object == nullptr || !object->GetProperty("clipAreaRight", clip)) return;
  const float value = clip.ToFloat();
  if (!(value >= 0.0f && value <= 1.0f)) std::abort();
}

void RunLevelView(const CTndVariant& input) {
  static libvint::CDisplayObjectsCreator* creator = [] {
    auto* made = new libvint::CDisplayObjectsCreator();
    made->RegisterBuiltInTypes();
    tndpokerlib::TndRegisterPokerControlTypes(*made);
    return made;
  }();
  CTndVariant definition;
  if (!Parse(kView, std::char_traits<char>::length(kView), definition)) std::abort();
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto root = creator->CreateFromDefinition(definition);
  if (!root) std::abort();
  stage->AddChild(root);
  CFuzzTable table;
  if (const CTndVariant* state = TndRecord::MemberPointer(input, "state");
      state && state->GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char> body = state->ToString();
    CTndObject message;
    try {
      tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
      parser.Parse(message);
      table.m_state.ParseMessage(message, "deal");
    } catch (const std::exception&) {
    }
  }
  CTndVariant definitions;
  definitions.SetType(CTndVariant::TYPE_MAP);
  if (const CTndVariant* config = TndRecord::MemberPointer(input, "config")) definitions.SetKey("config", *config);
  auto view = std::make_shared<CLumora20ProgressToLevelUpView>(table);
  if (!view->Create(root, definitions)) return;
  const CTndVariant* messages = TndRecord::MemberPointer(input, "messages");
  if (messages == nullptr || messages->GetType() != CTndVariant::TYPE_VECTOR) return;
  int step = 0;
  for (const TndVariantPtr& message : messages->GetVector()) {
    if (++step > 64) break;
    if (!message || message->GetType() != CTndVariant::TYPE_VECTOR || message->Count() < 2) continue;
    const TndVariantVector& parts = message->GetVector();
    view->Update(*parts[1], parts[0]->ToString());
    view->Show(true);
    CheckClip(*stage, "vContainerLevelProgressFill");
    CheckClip(*stage, "vContainerSenseiProgressFill");
    // A rotation finishes a running fill at once, its completion included.
    if (step % 3 == 0) {
      view->SetOrientation(1);
      view->Resize(2, stage.get());
      CheckClip(*stage, "vContainerLevelProgressFill");
    }
    if (step % 7 == 0) view->Show(false);
  }
}

void RunRandomTweens(const CTndVariant& input, uint32_t seed) {
  const CTndVariant* data = TndRecord::MemberPointer(input, "animationData");
  if (data == nullptr) return;
  std::vector<CLumora20TableBigPotPostFlopScene::SRandomTweenSpec> specs;
  int32_t start = 0;
  int32_t end = 0;
  if (!CLumora20TableBigPotPostFlopScene::ReadRandomSpecs(*data, specs, start, end)) return;
  auto target = std::make_shared<libvint::CDisplayObject>();
  target->SetPosition(12, -7);
  target->SetAlpha(0.5f);
  CTndVariant frames;
  std::mt19937 random(seed);
  CLumora20TableBigPotPostFlopScene::AppendRandomKeyFrames(specs, start, end, target.get(), random, frames);
  if (frames.Count() > CLumora20TableBigPotPostFlopScene::kMaxGeneratedKeyFrames) std::abort();
  // Each spec's frames in turn: its random frames at start, start + step ...
  // up to the end time (after the current value when it starts from it, and
  // with the closing current value), until the cap cuts the list.
  size_t index = 0;
  for (const auto& spec : specs) {
    const int64_t randomCount = (int64_t{end} - start) / spec.timeStep + 1;
    const int64_t count = randomCount + (spec.useCurrentValue ? 2 : 0);
    double previousTime = -1.0;
    bool havePrevious = false;
    double previous = 0.0;
    for (int64_t k = 0; k < count && index < frames.Count(); ++k, ++index) {
      const CTndVariant& frame = *frames.GetVector()[index];
      const CTndVariant* value = TndRecord::MemberPointer(frame, spec.property.c_str());
      const CTndVariant* time = TndRecord::MemberPointer(frame, "time");
      if (value == nullptr || time == nullptr) std::abort();
      const double t = time->ToDouble();
      // The opening frame stands at 0.0 whatever the start time.
      if (spec.useCurrentValue && k == 0) continue;
      const bool closing = spec.useCurrentValue && k == count - 1;
      if (havePrevious && !(t > previousTime)) std::abort();
      previousTime = t;
      if (closing) continue;
      const double v = value->ToDouble();
      if (havePrevious && v == previous) std::abort();
      previous = v;
      havePrevious = true;
    }
  }
  if (index != frames.Count()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  // The parser reads its text up to a zero byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTndVariant input;
  if (!Parse(text.c_str(), text.size(), input)) return 0;
  RunLevelView(input);
  RunRandomTweens(input, static_cast<uint32_t>(size));
  return 0;
}
