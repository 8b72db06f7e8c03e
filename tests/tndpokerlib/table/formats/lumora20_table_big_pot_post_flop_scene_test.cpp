#include "tndpokerlib/table/formats/lumora20_table_big_pot_post_flop_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "tests/tndpokerlib/table/formats/lumora20_views_fixture.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "libvint/core/boss.h"
#include "libvint/media/assets_manager.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CLumora20TableBigPotPostFlopScene;

// The "time" of each key frame, and its value of the property (NaN without).
struct SFrames {
  std::vector<double> times;
  std::vector<double> values;
};

SFrames Read(const CTndVariant& frames, const char* property) {
  SFrames read;
  if (frames.GetType() != CTndVariant::TYPE_VECTOR) return read;
  for (const TndVariantPtr& frame : frames.GetVector()) {
    CTndVariant* time = nullptr;
    CTndVariant* value = nullptr;
    if (!frame->TryGet(property, &value)) continue;
    frame->TryGet("time", &time);
    read.times.push_back(time ? time->ToDouble() : -1.0);
    read.values.push_back(value->ToDouble());
  }
  return read;
}

CTndVariant Generate(const std::string& animationData, const libvint::CDisplayObject* target = nullptr,
                     uint32_t seed = 7) {
  std::vector<CLumora20TableBigPotPostFlopScene::SRandomTweenSpec> specs;
  int32_t start = 0;
  int32_t end = 0;
  CTndVariant frames;
  frames.SetType(CTndVariant::TYPE_VECTOR);
  if (!CLumora20TableBigPotPostFlopScene::ReadRandomSpecs(ParseJson(animationData), specs, start, end)) return frames;
  std::mt19937 random(seed);
  CLumora20TableBigPotPostFlopScene::AppendRandomKeyFrames(specs, start, end, target, random, frames);
  return frames;
}

std::string Spec(const std::string& spec, const std::string& times = "0, \"randomTweensEndTime\": 1000") {
  return R"({"randomTweens": [)" + spec + R"(], "randomTweensStartTime": )" + times + "}";
}

TEST(BigPotRandomKeyFramesTest, AStepOf250From0To1000GivesFiveFramesOfNeverRepeatedValues) {
  const SFrames frames = Read(Generate(Spec(R"({"property": "x", "minValue": 10.0, "maxValue": 20.0,
      "timeStep": 250, "continuous": false})")),
                              "x");
  EXPECT_EQ(frames.times, (std::vector<double>{0, 250, 500, 750, 1000}));
  for (size_t i = 0; i < frames.values.size(); ++i) {
    EXPECT_GE(frames.values[i], 10.0);
    EXPECT_LT(frames.values[i], 20.0);
    EXPECT_NE(frames.values[i], i == 0 ? 0.0 : frames.values[i - 1]) << i;
  }
  const CTndVariant raw = Generate(Spec(R"({"property": "x", "minValue": 10.0, "maxValue": 20.0,
      "timeStep": 250, "continuous": false})"));
  CTndVariant* flag = nullptr;
  ASSERT_TRUE(raw.GetVector()[0]->TryGet("x_continuous", &flag));
  EXPECT_FALSE(flag->ToBool());
  EXPECT_EQ(Generate(Spec(R"({"property": "x", "minValue": 10.0, "maxValue": 20.0, "timeStep": 250})"), nullptr, 7)
                .GetVector()[1]
                ->HasKey("x_continuous"),
            false)
      << "continuous by default";
  EXPECT_EQ(Read(Generate(Spec(R"({"property": "x", "minValue": 1, "maxValue": 2, "timeStep": 250})"), nullptr, 7), "x")
                .values,
            Read(Generate(Spec(R"({"property": "x", "minValue": 1, "maxValue": 2, "timeStep": 250})"), nullptr, 7), "x")
                .values)
      << "one seed, one set of frames";
}

TEST(BigPotRandomKeyFramesTest, TheCurrentValueOpensAndClosesTheFramesAndIsTheBase) {
  auto target = std::make_shared<libvint::CDisplayObject>();
  target->SetPosition(300, 40);
  const CTndVariant frames = Generate(Spec(R"({"property": "x", "minValue": -5.0, "maxValue": 5.0, "timeStep": 250,
          "useCurrentObjectValue": true})"),
                                      target.get());
  const SFrames read = Read(frames, "x");
  EXPECT_EQ(read.times, (std::vector<double>{0, 0, 250, 500, 750, 1000, 1250}));
  CTndVariant* first = nullptr;
  ASSERT_TRUE(frames.GetVector()[0]->TryGet("time", &first));
  EXPECT_EQ(first->GetType(), CTndVariant::TYPE_DOUBLE) << "the opening frame's time is 0.0";
  EXPECT_EQ(read.values.front(), 300.0);
  EXPECT_EQ(read.values.back(), 300.0);
  for (size_t i = 1; i + 1 < read.values.size(); ++i) {
    EXPECT_GE(read.values[i], 295.0);
    EXPECT_LT(read.values[i], 305.0);
  }
}

TEST(BigPotRandomKeyFramesTest, SpecsThatBreakAConditionGiveNoFrames) {
  const struct {
    std::string data;
    const char* why;
  } cases[] = {
      {Spec(R"({"property": "x", "minValue": 1.0, "maxValue": 2.0, "timeStep": 250})",
            "500, \"randomTweensEndTime\": 500"),
       "start equal to end"},
      {Spec(R"({"property": "x", "minValue": 2.0, "maxValue": 2.0, "timeStep": 250})"), "minimum equal to maximum"},
      {Spec(R"({"property": "x", "minValue": 3.0, "maxValue": 2.0, "timeStep": 250})"), "minimum above maximum"},
      {Spec(R"({"property": "x", "minValue": 1.0, "maxValue": 2.0, "timeStep": 0})"), "a time step of 0"},
      {Spec(R"({"property": "x", "minValue": 1, "maxValue": 2.0, "timeStep": 250})"), "an integer and a float"},
      {Spec(R"({"property": "", "minValue": 1.0, "maxValue": 2.0, "timeStep": 250})"), "no property"},
      {Spec(R"({"minValue": 1.0, "maxValue": 2.0, "timeStep": 250})"), "a missing key"},
      {Spec(R"({"property": "x", "minValue": "1", "maxValue": "2", "timeStep": 250})"), "bounds in text"},
      {R"({"randomTweens": {"a": {"property": "x", "minValue": 1.0, "maxValue": 2.0, "timeStep": 250}},
           "randomTweensStartTime": 0, "randomTweensEndTime": 1000})",
       "a record in place of the array"},
      {R"({"randomTweens": [{"property": "x", "minValue": 1.0, "maxValue": 2.0, "timeStep": 250}],
           "randomTweensStartTime": 0})",
       "no end time"},
  };
  for (const auto& c : cases) EXPECT_EQ(Generate(c.data).Count(), 0u) << c.why;
  const SFrames lenient =
      Read(Generate(Spec(R"({"property": "x", "minValue": 1.0, "maxValue": 2.0, "timeStep": "250"})",
                         "true, \"randomTweensEndTime\": 500.9")),
           "x");
  EXPECT_EQ(lenient.times, (std::vector<double>{1, 251})) << "integers in text, booleans and floats are read";
}

TEST(BigPotRandomKeyFramesTest, ARangeOfOneStepAndAHugeSpanStayBounded) {
  // Two representable values: each frame must still differ from the last.
  const SFrames tight = Read(Generate(Spec(R"({"property": "x", "minValue": 1.0, "maxValue": 1.0000000000000002,
      "timeStep": 1})",
                                           "0, \"randomTweensEndTime\": 50")),
                             "x");
  ASSERT_EQ(tight.values.size(), 51u);
  for (size_t i = 1; i < tight.values.size(); ++i) EXPECT_NE(tight.values[i], tight.values[i - 1]) << i;
  const CTndVariant huge = Generate(Spec(R"({"property": "x", "minValue": 0.0, "maxValue": 1.0, "timeStep": 1},
      {"property": "y", "minValue": 0.0, "maxValue": 1.0, "timeStep": 1})",
                                         "0, \"randomTweensEndTime\": 2000000000"));
  EXPECT_EQ(huge.Count(), CLumora20TableBigPotPostFlopScene::kMaxGeneratedKeyFrames);
}

class CBigPotSceneTest : public fastcashtest::CLumora20ViewsTest {
 protected:
  void SetUp() override {
    fastcashtest::CLumora20ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndSetViewRandomSeedForTests(41);
    m_root = PlaceRecord("stageGameLandscape", "bigPotPostFlopScenarioAnimation0", 800, 600);
    ASSERT_TRUE(m_root);
    MakeScene();
  }
  void TearDown() override {
    if (m_scene) m_framed->RemoveMessageCallback(m_scene);
    m_scene.reset();
    tndpokerlib::TndSetViewRandomSeedForTests(std::nullopt);
    fastcashtest::CLumora20ViewsTest::TearDown();
  }
  void MakeScene() {
    if (m_scene) m_framed->RemoveMessageCallback(m_scene);
    ASSERT_TRUE(m_factories.fastCashBigPotScene);
    m_scene = std::dynamic_pointer_cast<CLumora20TableBigPotPostFlopScene>(m_factories.fastCashBigPotScene(m_table));
    ASSERT_TRUE(m_scene);
    ASSERT_TRUE(m_scene->Create(m_root, m_definitions));
    m_framed->AddMessageCallback(m_scene);
  }
  // Shown or hidden on the window's thread, which hands the scene its
  // animations' ends, as the table does.
  bool Show(bool show) {
    bool result = false;
    OnFramed([&] { result = m_scene->Show(show); });
    return result;
  }
  // A message handed to the scene on the window's thread.
  int32_t Deliver(libvint::IDisplayObject* sender, uint32_t id) {
    int32_t result = 0;
    OnFramed([&] { result = m_scene->OnMessage(sender, id, CTndVariant()); });
    return result;
  }
  CTndVariant& Configuration() { return *m_definitions.GetOrAdd("bigPotPostFlopScenarioAnimation0Config"); }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_framedStage->FindObjectByName(name));
  }
  libvint::IAnimation* Animation(const char* name) {
    return static_cast<libvint::IAnimation*>(Object(name)->QueryKind(6));
  }
  // The scene's own messages among those posted since the last call.
  std::vector<uint32_t> ScenePosts() {
    std::vector<uint32_t> ids;
    for (uint32_t id : PostedToFramed()) {
      if (id == tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN ||
          id == tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN)
        ids.push_back(id);
    }
    return ids;
  }
  SFrames Frames(const char* name, const char* property) {
    return Read(m_scene->GetGeneratedKeyFrames(name, 2), property);
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CLumora20TableBigPotPostFlopScene> m_scene;
};

TEST_F(CBigPotSceneTest, TheScenePlaysCentredWithSeededFramesAndHidesAfterItsTime) {
  EXPECT_FALSE(Object("bigPotPostFlopSceneBurst")->IsVisible()) << "out of sight until it plays";
  EXPECT_FALSE(Object("bigPotPostFlopSceneBanner")->IsVisible());
  EXPECT_TRUE(Show(true));
  EXPECT_FALSE(Show(true)) << "already shown";
  EXPECT_EQ(ScenePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN}));
  EXPECT_TRUE(Object("bigPotPostFlopSceneBurst")->IsVisible());
  EXPECT_TRUE(Animation("bigPotPostFlopSceneBurst")->IsPlaying());
  EXPECT_EQ(Object("bigPotPostFlopSceneBanner")->GetPosition().x, 400) << "centred on the stage";
  EXPECT_EQ(Object("bigPotPostFlopSceneBanner")->GetPosition().y, 300);
  EXPECT_EQ(m_scene->GetPlayingCount(), 2u);
  const SFrames rotation = Frames("bigPotPostFlopSceneBurst", "rotation");
  EXPECT_EQ(rotation.times, (std::vector<double>{0, 250, 500, 750, 1000}));
  EXPECT_EQ(Frames("bigPotPostFlopSceneBurst", "alpha").times, (std::vector<double>{0, 200, 1600, 1900}))
      << "the fixed frames come first, as written";
  const SFrames scale = Frames("bigPotPostFlopSceneBanner", "scale");
  EXPECT_EQ(scale.times, (std::vector<double>{0, 0, 250, 500, 750, 1000, 1250}));
  EXPECT_EQ(scale.values.front(), 1.0) << "around the banner's own scale";

  m_framedStage->Lock();
  m_framedStage->AdvanceTime(400);
  m_framedStage->Unlock();
  const platform::gpu::SRgbaImage frame = FramedFrame(*m_root, 800, 600);
  Keep(frame, "lumora20_big_pot_scene.png");
  const SPixel banner = PixelAt(frame, 200, 300 + 60 + 10);
  EXPECT_GT(banner.r, 100) << "the banner's red below the centre";
  EXPECT_LT(banner.g, 60);
  const SPixel burst = PixelAt(frame, 400, 300 - 60);
  EXPECT_GT(burst.r, 200) << "the coin burst's gold above the centre";
  EXPECT_GT(burst.g, 150);
  EXPECT_LT(burst.b, 120);
  EXPECT_TRUE(IsBlack(PixelAt(frame, 20, 20))) << "nothing else";

  Advance(1999);
  EXPECT_TRUE(m_scene->IsShown());
  Advance(1);
  EXPECT_FALSE(m_scene->IsShown()) << "2000 ms: the scene's own time";
  EXPECT_EQ(ScenePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN}));
  EXPECT_FALSE(Object("bigPotPostFlopSceneBurst")->IsVisible());
  EXPECT_FALSE(Animation("bigPotPostFlopSceneBurst")->IsPlaying());
  EXPECT_TRUE(m_scene->GetGeneratedKeyFrames("bigPotPostFlopSceneBurst", 2).Count() == 0) << "drawn anew next time";

  // The same seed draws the same frames; the next play draws new ones.
  tndpokerlib::TndSetViewRandomSeedForTests(41);
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(Frames("bigPotPostFlopSceneBurst", "rotation").values, rotation.values);
  ASSERT_TRUE(Show(false));
  ASSERT_TRUE(Show(true));
  EXPECT_NE(Frames("bigPotPostFlopSceneBurst", "rotation").values, rotation.values);
}

TEST_F(CBigPotSceneTest, ARotationSuspendsAndResumesWithTheSameFrames) {
  ASSERT_TRUE(Show(true));
  const SFrames before = Frames("bigPotPostFlopSceneBurst", "rotation");
  m_framedStage->Lock();
  m_framedStage->AdvanceTime(300);
  m_framedStage->Unlock();
  const int32_t frame = Animation("bigPotPostFlopSceneBurst")->GetCurrentFrame();
  EXPECT_GT(frame, 0);
  OnFramed([&] { m_scene->SetOrientation(1); });
  EXPECT_FALSE(Object("bigPotPostFlopSceneBurst")->IsVisible());
  EXPECT_EQ(Animation("bigPotPostFlopSceneBurst")->GetCurrentFrame(), 0);
  OnFramed([&] { m_scene->Resize(2, m_framedStage.get()); });
  EXPECT_EQ(Animation("bigPotPostFlopSceneBurst")->GetCurrentFrame(), frame) << "from where it stood";
  EXPECT_TRUE(Animation("bigPotPostFlopSceneBurst")->IsPlaying());
  EXPECT_EQ(Frames("bigPotPostFlopSceneBurst", "rotation").values, before.values) << "no new draw";
  Advance(2000);
  EXPECT_FALSE(m_scene->IsShown()) << "the scene's time ran on through the rotation";
}

TEST_F(CBigPotSceneTest, AShortSceneEndsWithItsLastAnimationAndALongOneIgnoresThem) {
  const struct {
    int32_t time;
    bool hiddenByLastCompletion;
  } cases[] = {{100, true}, {101, false}};
  for (const auto& c : cases) {
    Show(false);
    Configuration().SetKey("timeSceneDefined", c.time);
    MakeScene();
    ASSERT_TRUE(Show(true));
    ScenePosts();
    EXPECT_EQ(Deliver(Object("bigPotPostFlopSceneBurst"), 4096), 0) << c.time;
    EXPECT_TRUE(m_scene->IsShown()) << c.time;
    EXPECT_EQ(Deliver(Object("bigPotPostFlopSceneBurst"), 4096), -1) << "no longer playing";
    EXPECT_EQ(Deliver(m_root.get(), 4096), -1) << "not a scene object";
    EXPECT_EQ(Deliver(nullptr, 4096), -1);
    EXPECT_EQ(Deliver(Object("bigPotPostFlopSceneBanner"), 4097), -1);
    EXPECT_EQ(Deliver(Object("bigPotPostFlopSceneBanner"), 4096), 0);
    EXPECT_EQ(m_scene->IsShown(), !c.hiddenByLastCompletion) << c.time;
    if (c.time > 100) {
      Advance(100);
      EXPECT_TRUE(m_scene->IsShown());
      Advance(1);
      EXPECT_FALSE(m_scene->IsShown()) << "101 ms: by its own time";
    }
    EXPECT_EQ(ScenePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_HIDDEN}))
        << c.time;
    EXPECT_EQ(Deliver(Object("bigPotPostFlopSceneBanner"), 4096), -1) << "hidden";
  }
}

TEST_F(CBigPotSceneTest, TheAnimationsCompleteThroughTheWindow) {
  Configuration().SetKey("timeSceneDefined", 0);
  MakeScene();
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(ScenePosts(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_LUMORA_BIG_POT_POSTFLOP_SCENE_SHOWN}));
  for (int step = 0; step < 40 && m_scene->GetPlayingCount() > 0; ++step) {
    m_framedStage->Lock();
    m_framedStage->AdvanceTime(100);
    m_framedStage->Unlock();
    ScenePosts();
  }
  EXPECT_FALSE(m_scene->IsShown()) << "both animations ended (1900 and 1250 ms and more)";
}

TEST_F(CBigPotSceneTest, TheSoundStartsAfterItsDelayAndAnEarlyHideOrADestroyedStageCancelsIt) {
  // The asset set's sounds, its feature "1" (the ambient group) standing in
  // for the fast cash feature.
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
  section.SetKey("assetPath", AssetFile("media/").c_str());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  ASSERT_TRUE(sounds->Init(configuration));
  for (size_t count = m_baseline + 1; libvint::TndFindAssetsManager()->GetSound("ambient_loop") == nullptr; ++count) {
    ASSERT_LT(count, m_baseline + 20) << "the sounds never loaded";
    Window(0).WaitFor(count);
  }
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, sounds));
  Configuration().SetKey("sceneSoundId", "ambient_loop");
  Configuration().SetKey("soundFeatureId", "1");
  const struct {
    int32_t delay;
    int64_t silentFor;
  } cases[] = {{200, 199}, {1, 0}, {0, -1}};
  for (const auto& c : cases) {
    Configuration().SetKey("sceneSoundStartDelay", c.delay);
    MakeScene();
    ASSERT_TRUE(Show(true));
    if (c.silentFor >= 0) {
      if (c.silentFor > 0) Advance(c.silentFor);
      EXPECT_EQ(m_scene->GetSoundHandle(), -1) << c.delay << ": not yet";
      Advance(1);
    }
    EXPECT_GE(m_scene->GetSoundHandle(), 1) << c.delay << ": playing";
    ASSERT_TRUE(Show(false));
    EXPECT_EQ(m_scene->GetSoundHandle(), -1) << "a full stop stops the sound";
  }
  Configuration().SetKey("sceneSoundStartDelay", 200);
  MakeScene();
  ASSERT_TRUE(Show(true));
  Advance(100);
  ASSERT_TRUE(Show(false));
  Advance(200);
  EXPECT_EQ(m_scene->GetSoundHandle(), -1) << "hidden before the delay: never played";
  // The table closed before the delay: the window destroyed the stage.
  MakeScene();
  ASSERT_TRUE(Show(true));
  ASSERT_TRUE(DestroyFramedStage());
  Advance(200);
  EXPECT_EQ(m_scene->GetSoundHandle(), -1) << "the stage destroyed before the delay: never played";
  m_scene.reset();
  sounds->Shutdown();
}

TEST_F(CBigPotSceneTest, CreateNeedsTheConfigurationAndItsObjectList) {
  CLumora20TableBigPotPostFlopScene scene(m_table);
  EXPECT_FALSE(scene.Create(nullptr, m_definitions));
  EXPECT_FALSE(scene.Create(m_root, CTndVariant()));
  const CTndVariant tag = m_root->GetTag();
  m_root->GetTag() = ParseJson(R"({"bigPotPostFlopScenarioConfigurationId": "nothing"})");
  EXPECT_FALSE(scene.Create(m_root, m_definitions)) << "no definition of that key";
  m_root->GetTag() = tag;
  Configuration().SetKey("objectsList", CTndVariant());
  Configuration().GetOrAdd("objectsList");
  CTndVariant without = m_definitions;
  without.GetOrAdd("bigPotPostFlopScenarioAnimation0Config")->SetType(CTndVariant::TYPE_MAP, true);
  EXPECT_FALSE(scene.Create(m_root, without)) << "no object list";
  EXPECT_FALSE(scene.Show(true)) << "never created";
}

}  // namespace
