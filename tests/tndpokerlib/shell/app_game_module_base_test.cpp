#include "tndpokerlib/shell/app_game_module_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/core/istage.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tests/support/temp_dir.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"

namespace {

using libvint::SRect;
using testing::ElementsAre;
using tndpokerlib::CTndAppGameModuleBase;
using tndpokerlib::ITndAppCommonUIView;
using tndpokerlib::SMessageBoxRequest;

CTndVariant ParseText(const std::string& text) {
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  CTndVariant value;
  parser.ParseVariant(value);
  return value;
}

// A module that records the boxes it is asked to show.
class CRecordingModule : public CTndAppGameModuleBase {
 public:
  using CTndAppGameModuleBase::GetWindow;
  bool Load(const TLoadedCallback&, void*) override { return true; }

  std::vector<std::string> m_shown;

 protected:
  void PresentMessageBox(const SMessageBoxRequest& request) override { m_shown.push_back(request.text); }
};

// A view that writes what it is told into a shared log, and can ask its
// module for another orientation from inside a change.
class CRecordingView : public ITndAppCommonUIView {
 public:
  CRecordingView(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override { return true; }
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t) override {
    m_log.push_back(m_name + " leaves " + std::to_string(orientation));
    if (m_module != nullptr && m_requestOnLeave != 0) {
      const int32_t request = m_requestOnLeave;
      m_requestOnLeave = 0;
      m_module->SetDeviceOrientation(request);
    }
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override {
    m_log.push_back(m_name + " enters " + std::to_string(orientation));
    m_stages.push_back(stage);
  }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

  CTndAppGameModuleBase* m_module = nullptr;
  int32_t m_requestOnLeave = 0;
  std::vector<libvint::IStage*> m_stages;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// Answers a chosen result and records that it was asked.
class CAnsweringCallback : public libvint::IWindowMessageCallback {
 public:
  CAnsweringCallback(std::string name, int32_t answer, std::vector<std::string>& log)
      : m_name(std::move(name)), m_answer(answer), m_log(log) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    m_log.push_back(m_name + " " + std::to_string(id));
    return m_answer;
  }

 private:
  std::string m_name;
  int32_t m_answer;
  std::vector<std::string>& m_log;
};

// Records the 111254 posts that reach the window; a test waits for them.
class CClosedBoxRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_MESSAGE_BOX_CLOSED) return 1;
    {
      const std::lock_guard lock(m_mutex);
      m_buttons.push_back(data.ToInt32());
    }
    m_changed.notify_all();
    return 1;
  }
  std::vector<int32_t> WaitFor(size_t count) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_buttons.size() >= count; });
    return m_buttons;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<int32_t> m_buttons;
};

// The module on the main stage of a headless engine's main window.
class CAppGameModuleBaseTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    ASSERT_NE(m_window, nullptr);
    m_stage = m_window->GetMainStage();
    ASSERT_NE(m_stage, nullptr);
    m_module = std::make_shared<CRecordingModule>();
  }
  void TearDown() override {
    m_module.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<CRecordingModule> m_module;
};

TEST_F(CAppGameModuleBaseTest, InitializeAddsAHiddenPortraitStageOnTheModulesWindow) {
  EXPECT_FALSE(m_module->Initialize(nullptr, nullptr));
  const uint32_t stagesBefore = m_window->GetStagesCount();
  ASSERT_TRUE(m_module->Initialize(m_stage, nullptr));

  std::vector<libvint::IStage*> stages;
  m_module->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0], m_stage) << "landscape first";
  libvint::IStage* portrait = stages[1];
  EXPECT_EQ(m_window->GetStagesCount(), stagesBefore + 1);
  EXPECT_EQ(portrait->GetWindow(), m_window);
  EXPECT_TRUE(portrait->IsInUse());
  EXPECT_FALSE(portrait->IsActive());
  EXPECT_EQ(portrait->GetDesignSize().width, 1152);
  EXPECT_EQ(portrait->GetDesignSize().height, 2048);
  EXPECT_EQ(m_stage->GetDesignSize().width, 2048);
  EXPECT_TRUE(m_module->ConfirmExit());

  // Showing follows the orientation: one stage at a time.
  m_module->ShowGameModuleStages(true);
  EXPECT_TRUE(m_stage->IsActive());
  EXPECT_FALSE(portrait->IsActive());
  m_module->SetDeviceOrientation(CTndAppGameModuleBase::kOrientationPortrait);
  EXPECT_FALSE(m_stage->IsActive());
  EXPECT_TRUE(portrait->IsActive());
  EXPECT_EQ(m_module->GetActiveStage(), portrait);
  m_module->ShowGameModuleStages(false);
  EXPECT_FALSE(m_stage->IsActive());
  EXPECT_FALSE(portrait->IsActive());

  // A second Initialize makes no second portrait stage.
  ASSERT_TRUE(m_module->Initialize(m_stage, nullptr));
  EXPECT_EQ(m_window->GetStagesCount(), stagesBefore + 1);
}

// Whoever still holds a module keeps it past its window's removal of its
// stages (the modules manager removes them while a message to the module is
// under way): the module must not reach into the freed stages then.
TEST_F(CAppGameModuleBaseTest, AModuleThatOutlivesItsStagesReachesNeitherThemNorTheirWindow) {
  libvint::IStage* stage = m_window->CreateStage();
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(m_module->Initialize(stage, nullptr));
  ASSERT_TRUE(m_module->Start(stage, nullptr));
  libvint::IStage* portrait = m_module->GetPortraitStage();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(m_module->GetWindow(), m_window);

  // A render-thread step holding the stage keeps it while the window lets go.
  std::shared_ptr<libvint::IStage> held = m_module->ShareLandscapeStage();
  ASSERT_EQ(held.get(), stage);
  m_window->RemoveStage(stage);
  EXPECT_EQ(m_module->GetLandscapeStage(), stage);
  held.reset();

  m_window->RemoveStage(portrait);
  EXPECT_EQ(m_module->GetLandscapeStage(), nullptr);
  EXPECT_EQ(m_module->GetPortraitStage(), nullptr);
  EXPECT_EQ(m_module->ShareLandscapeStage(), nullptr);
  EXPECT_EQ(m_module->GetWindow(), nullptr) << "the window of a freed stage";
  EXPECT_EQ(m_module->GetActiveStage(), nullptr);
  std::vector<libvint::IStage*> stages;
  m_module->GetStages(stages);
  EXPECT_TRUE(stages.empty());
  // What the module still does touches no stage.
  m_module->ShowGameModuleStages(true);
  m_module->SetDeviceOrientation(CTndAppGameModuleBase::kOrientationPortrait);
  m_module->QueueMessageBox("gone", "", 1, nullptr, CTndVariant());
  m_module->OnMessageBoxResult(0);
  EXPECT_EQ(m_module->GetQueuedMessageBoxCount(), 0u);
}

TEST(AppGameModuleViewportTest, FitsTheWindowToTheSupportedRatios) {
  struct SCase {
    const char* name;
    SRect window;
    float minRatio;
    float maxRatio;
    SRect expected;
  };
  const float landscapeMin = 4.0f / 3.0f;
  const float landscapeMax = 20.0f / 9.0f;
  const SCase cases[] = {
      {"16:9 lies in the range", {0, 0, 1920, 1080}, landscapeMin, landscapeMax, {0, 0, 1920, 1080}},
      {"4:3 is the lower edge", {0, 0, 1024, 768}, landscapeMin, landscapeMax, {0, 0, 1024, 768}},
      {"too wide: pillars", {0, 0, 3000, 900}, landscapeMin, landscapeMax, {500, 0, 2500, 900}},
      {"too tall: bars", {0, 0, 1000, 1000}, landscapeMin, landscapeMax, {0, 125, 1000, 875}},
      {"offset window", {100, 50, 3100, 950}, landscapeMin, landscapeMax, {600, 50, 2600, 950}},
      {"portrait phone", {0, 0, 1080, 1920}, 0.45f, 0.75f, {0, 0, 1080, 1920}},
      {"portrait square", {0, 0, 1200, 1200}, 0.45f, 0.75f, {150, 0, 1050, 1200}},
      {"empty window", {0, 0, 0, 0}, landscapeMin, landscapeMax, {0, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    const SRect& expected = c.expected;
    const SRect fitted = CTndAppGameModuleBase::FitViewport(c.window, c.minRatio, c.maxRatio);
    EXPECT_EQ(fitted.left, expected.left) << c.name;
    EXPECT_EQ(fitted.top, expected.top) << c.name;
    EXPECT_EQ(fitted.right, expected.right) << c.name;
    EXPECT_EQ(fitted.bottom, expected.bottom) << c.name;
  }
}

TEST(AppGameModuleViewportTest, ReadsTheDesignedViewportOrKeepsTheDefaults) {
  struct SCase {
    const char* name;
    const char* definition;
    bool loaded;
    int32_t width;
    float maxRatio;
  };
  const SCase cases[] = {
      {"no record", "{}", false, 2048, 20.0f / 9.0f},
      {"sizes and ratios",
       R"({"designedViewportVars": {"stageDesignedWidth": 1920, "stageDesignedHeight": 1080,
           "minSupportedApectRatio": 1.5, "maxSupportedApectRatio": 2.0}})",
       true, 1920, 2.0f},
      {"size only", R"({"designedViewportVars": {"stageDesignedWidth": 1600}})", true, 1600, 20.0f / 9.0f},
      {"negative ratio", R"({"designedViewportVars": {"maxSupportedApectRatio": -1}})", false, 2048, 20.0f / 9.0f},
      {"zero width", R"({"designedViewportVars": {"stageDesignedWidth": 0}})", false, 2048, 20.0f / 9.0f},
      {"min above max", R"({"designedViewportVars": {"minSupportedApectRatio": 3, "maxSupportedApectRatio": 2}})",
       false, 2048, 20.0f / 9.0f},
  };
  for (const SCase& c : cases) {
    CRecordingModule module;
    const CTndVariant definition = ParseText(c.definition);
    EXPECT_EQ(module.LoadDesignedViewport(definition), c.loaded) << c.name;
    const auto viewport = module.GetDesignedViewport(CTndAppGameModuleBase::kOrientationLandscape);
    EXPECT_EQ(viewport.width, c.width) << c.name;
    EXPECT_FLOAT_EQ(viewport.maxAspectRatio, c.maxRatio) << c.name;
  }
  // The module's own viewport uses the orientation's ratios.
  CRecordingModule module;
  SRect out;
  module.ComputeStageViewport({0, 0, 3000, 900}, out);
  EXPECT_EQ(out.right - out.left, 2000);
  module.SetDeviceOrientation(CTndAppGameModuleBase::kOrientationPortrait);
  module.ComputeStageViewport({0, 0, 1200, 1200}, out);
  EXPECT_EQ(out.right - out.left, 900);
}

TEST_F(CAppGameModuleBaseTest, OrientationChangesAskedDuringAChangeWaitTheirTurn) {
  ASSERT_TRUE(m_module->Initialize(m_stage, nullptr));
  std::vector<std::string> log;
  auto first = std::make_shared<CRecordingView>("first", log);
  auto second = std::make_shared<CRecordingView>("second", log);
  EXPECT_FALSE(m_module->AddModuleComponent(nullptr));
  ASSERT_TRUE(m_module->AddModuleComponent(first));
  ASSERT_TRUE(m_module->RegisterOrientationView(second));
  // While leaving landscape, the first view asks for landscape again.
  first->m_module = m_module.get();
  first->m_requestOnLeave = CTndAppGameModuleBase::kOrientationLandscape;

  m_module->SetDeviceOrientation(CTndAppGameModuleBase::kOrientationPortrait);
  EXPECT_THAT(log, ElementsAre("first leaves 2", "second leaves 2", "first enters 1", "second enters 1",
                               "first leaves 1", "second leaves 1", "first enters 2", "second enters 2"));
  EXPECT_EQ(m_module->GetDeviceOrientation(), CTndAppGameModuleBase::kOrientationLandscape);
  ASSERT_EQ(second->m_stages.size(), 2u);
  EXPECT_EQ(second->m_stages[0], m_module->GetPortraitStage());
  EXPECT_EQ(second->m_stages[1], m_stage);

  // The same orientation again, or one that is none, changes nothing.
  log.clear();
  m_module->SetDeviceOrientation(CTndAppGameModuleBase::kOrientationLandscape);
  m_module->SetDeviceOrientation(7);
  EXPECT_TRUE(log.empty());
}

std::vector<std::pair<int32_t, std::string>> g_results;
void RecordResult(int32_t button, const CTndVariant& userValue) {
  g_results.emplace_back(button, userValue.ToString());
}

TEST_F(CAppGameModuleBaseTest, AShowMessageBoxRequestIsQueuedAndItsAnswerPosts111254) {
  ASSERT_TRUE(m_module->Initialize(m_stage, nullptr));
  auto recorder = std::make_shared<CClosedBoxRecorder>();
  m_window->AddMessageCallback(recorder);
  g_results.clear();

  CTndVariant first;
  first.SetKey("text", "Leave the table?");
  first.SetKey("buttons", 2u);
  CTndVariant resultFunc;
  resultFunc.SetOpaque(reinterpret_cast<std::uintptr_t>(&RecordResult));
  first.SetKey("resultFunc", resultFunc);
  first.SetKey("userParam", "table-7");
  EXPECT_EQ(m_module->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, first), 0);
  CTndVariant second;
  second.SetKey("text", "Second");
  EXPECT_EQ(m_module->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, second), 0);
  EXPECT_EQ(m_module->GetQueuedMessageBoxCount(), 2u);
  EXPECT_THAT(m_module->m_shown, ElementsAre("Leave the table?")) << "only the front box shows";

  m_module->OnMessageBoxResult(1);
  EXPECT_THAT(g_results, ElementsAre(std::make_pair(1, std::string("table-7"))));
  EXPECT_THAT(m_module->m_shown, ElementsAre("Leave the table?", "Second"));
  m_module->OnMessageBoxResult(0);
  m_module->OnMessageBoxResult(0);  // nothing queued: ignored
  EXPECT_EQ(m_module->GetQueuedMessageBoxCount(), 0u);
  EXPECT_EQ(g_results.size(), 1u) << "the second box has no result function";

  EXPECT_THAT(recorder->WaitFor(2), ElementsAre(1, 0));
}

TEST_F(CAppGameModuleBaseTest, TheCallbackChainStopsAtTheFirstZeroAndSkipsReleasedCallbacks) {
  std::vector<std::string> log;
  auto passes = std::make_shared<CAnsweringCallback>("passes", 1, log);
  auto released = std::make_shared<CAnsweringCallback>("released", 0, log);
  auto handles = std::make_shared<CAnsweringCallback>("handles", 0, log);
  auto late = std::make_shared<CAnsweringCallback>("late", 0, log);
  EXPECT_FALSE(m_module->AddMessageCallback(nullptr));
  for (const auto& callback : {passes, released, handles, late}) ASSERT_TRUE(m_module->AddMessageCallback(callback));
  released.reset();

  EXPECT_EQ(m_module->OnMessage(nullptr, 4242, CTndVariant()), 0);
  EXPECT_THAT(log, ElementsAre("passes 4242", "handles 4242"));

  // Nobody answers 0: the module answers 1.
  log.clear();
  CRecordingModule lonely;
  ASSERT_TRUE(lonely.AddMessageCallback(passes));
  EXPECT_EQ(lonely.OnMessage(nullptr, 7, CTndVariant()), 1);
  EXPECT_THAT(log, ElementsAre("passes 7"));
}

// A popup on a root object; it counts its closes.
class CPopup : public tndpokerlib::ITndOneTouchCloseLayerUIItem {
 public:
  void CloseByOutsideTouch() override { ++m_closes; }
  bool ContainsObject(libvint::IDisplayObject* object) override { return object == m_root.get(); }

  std::shared_ptr<libvint::CDisplayObject> m_root = std::make_shared<libvint::CDisplayObject>();
  int m_closes = 0;
};

TEST_F(CAppGameModuleBaseTest, APressElsewhereOnTheModuleClosesItsCurrentPopupAndTheChainStillRuns) {
  std::vector<std::string> log;
  auto callback = std::make_shared<CAnsweringCallback>("callback", 1, log);
  ASSERT_TRUE(m_module->AddMessageCallback(callback));
  auto popup = std::make_shared<CPopup>();
  auto other = std::make_shared<CPopup>();
  ASSERT_TRUE(m_module->RegisterOneTouchCloseItem(popup));
  libvint::CDisplayObject table;

  m_module->OnMessage(popup->m_root.get(), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_EQ(popup->m_closes, 0) << "a press on the popup";
  m_module->OnMessage(&table, tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_EQ(popup->m_closes, 1);
  EXPECT_THAT(log, ElementsAre("callback 513", "callback 513"));

  // A new popup closes the current one; clearing closes nothing.
  m_module->SetCurrentPopup(popup);
  m_module->SetCurrentPopup(other);
  EXPECT_EQ(popup->m_closes, 2);
  m_module->ClearCurrentPopup();
  m_module->OnMessage(&table, tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_EQ(other->m_closes, 0);
}

// Esc that no object took (a key-down posted without a sender) closes the
// current popup and goes no further; other keys, an Esc an object sent,
// and an Esc with no popup open go down the chain.
TEST_F(CAppGameModuleBaseTest, AnEscNoObjectTookClosesTheCurrentPopupOnly) {
  std::vector<std::string> log;
  auto callback = std::make_shared<CAnsweringCallback>("callback", 1, log);
  ASSERT_TRUE(m_module->AddMessageCallback(callback));
  auto popup = std::make_shared<CPopup>();
  const auto key = [](int32_t message, int32_t code) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("message", message);
    record.SetKey("key", code);
    return record;
  };
  struct SCase {
    const char* what;
    bool fromObject;
    uint32_t id;
    int32_t code;
    int closes;
    int32_t answer;
  };
  const SCase cases[] = {
      {"Return", false, 256, 13, 0, 1},
      {"Esc released", false, 257, 27, 0, 1},
      {"Esc an object re-posted", true, 256, 27, 0, 1},
      {"Esc", false, 256, 27, 1, 0},
      {"Esc with no popup left", false, 256, 27, 1, 1},
  };
  ASSERT_TRUE(m_module->RegisterOneTouchCloseItem(popup));
  for (const SCase& c : cases) {
    log.clear();
    const int32_t answer = m_module->OnMessage(c.fromObject ? popup->m_root.get() : nullptr, c.id,
                                               key(static_cast<int32_t>(c.id), c.code));
    EXPECT_EQ(popup->m_closes, c.closes) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(log.size(), c.answer == 0 ? 0u : 1u) << c.what;
  }
}

TEST(AppGameModuleAssetsTest, KeepsOnlyAvailableEntriesAndFinishesWhenNothingLoads) {
  CTndVariant lists = ParseText(R"({"textures": [
      {"id": "a"}, {"id": "b", "availabilityFilter": {"jurisdiction": "FR"}},
      {"id": "c", "availabilityFilter": {"jurisdiction": "DK"}}], "sounds": "not a list"})");
  CTndVariant kept;
  ASSERT_TRUE(CTndAppGameModuleBase::FilterByAvailability(*lists.GetOrAdd("textures"), kept));
  EXPECT_EQ(kept.Count(), 3u) << "the default filter accepts every entry";

  CTndAppGameModuleBase::SetAvailabilityFilter([](const CTndVariant& filter) {
    CTndVariant* jurisdiction = nullptr;
    return filter.TryGet("jurisdiction", &jurisdiction) && jurisdiction->ToString() == "FR";
  });
  ASSERT_TRUE(CTndAppGameModuleBase::FilterByAvailability(*lists.GetOrAdd("textures"), kept));
  ASSERT_EQ(kept.Count(), 2u);
  EXPECT_EQ(kept.GetVector()[0]->GetOrAdd("id")->ToString(), "a");
  EXPECT_EQ(kept.GetVector()[1]->GetOrAdd("id")->ToString(), "b");
  EXPECT_FALSE(CTndAppGameModuleBase::FilterByAvailability(*lists.GetOrAdd("sounds"), kept));
  CTndAppGameModuleBase::SetAvailabilityFilter({});

  CRecordingModule module;
  module.SetAssetLists(lists);
  EXPECT_FALSE(module.PollAssetsLoading()) << "without an engine the load fails, and a failure is no success";
}

// A module whose loader answers request 42 and keeps the lists it got.
class CLoadingModule : public CRecordingModule {
 public:
  CTndVariant m_started;

 protected:
  int64_t StartAssetsLoading(const CTndVariant& lists) override {
    m_started = lists;
    return 42;
  }
};

TEST(AppGameModuleAssetsTest, LoadingEndsWithTheAssetsLoadedMessageOfItsOwnRequest) {
  CLoadingModule module;
  module.SetAssetLists(ParseText(R"({"textures": [{"id": "a"}], "sounds": []})"));
  EXPECT_FALSE(module.PollAssetsLoading());
  EXPECT_TRUE(module.m_started.HasKey("textures"));
  EXPECT_FALSE(module.m_started.HasKey("sounds")) << "empty lists are not handed on";
  module.OnMessage(nullptr, CTndAppGameModuleBase::kAssetsLoadedMessage, CTndVariant(41));
  EXPECT_FALSE(module.PollAssetsLoading()) << "another request's message";
  module.OnMessage(nullptr, CTndAppGameModuleBase::kAssetsLoadedMessage, CTndVariant(42));
  EXPECT_TRUE(module.PollAssetsLoading());
}

TEST(AppGameModuleAssetsTest, ARequestThatEndsBeforeItsIdIsKnownStillEndsTheLoading) {
  // The message thread can deliver the 4099 before StartAssetsLoading returns.
  class CQuickModule : public CRecordingModule {
   protected:
    int64_t StartAssetsLoading(const CTndVariant&) override {
      OnMessage(nullptr, CTndAppGameModuleBase::kAssetsLoadedMessage, CTndVariant(41));
      OnMessage(nullptr, CTndAppGameModuleBase::kAssetsLoadedMessage, CTndVariant(42));
      return 42;
    }
  };
  CQuickModule module;
  module.SetAssetLists(ParseText(R"({"textures": [{"id": "a"}]})"));
  EXPECT_TRUE(module.PollAssetsLoading());
}

// The real assets manager and cached-files service on a headless window; the
// module on the fixture's stage hears the window's messages as the game
// modules manager would make it.
// A named pipe as a picture: the assets manager's reader waits on it until
// Release ends it with no bytes, so the load surely still runs while a test
// looks at the polls. The pictures queued after it load once it is released.
class CLoadGate {
 public:
  CLoadGate() : m_path(m_folder.Path() + "gate.png") { EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0); }
  ~CLoadGate() { Release(); }
  const std::string& Path() const { return m_path; }
  // Never blocks: the write end opened read-write, an empty file in the
  // pipe's place for a reader still to come, then the write end closed.
  void Release() {
    if (m_released) return;
    m_released = true;
    const int writer = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    const std::string empty = m_path + ".empty";
    const int file = open(empty.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) close(file);
    EXPECT_EQ(rename(empty.c_str(), m_path.c_str()), 0);
    if (writer >= 0) close(writer);
  }

 private:
  CTempDir m_folder;
  std::string m_path;
  bool m_released = false;
};

class CAppGameModuleLoaderTest : public mediatest::CMediaEngineTest {
 protected:
  std::shared_ptr<CRecordingModule> MakeModule(const CTndVariant& lists) {
    auto module = std::make_shared<CRecordingModule>();
    EXPECT_TRUE(module->Initialize(m_stage, nullptr));
    m_window->AddMessageCallback(module);
    module->SetAssetLists(lists);
    return module;
  }
  static CTndVariant Textures(const CTndVariant& texture) {
    CTndVariant list;
    list.PushBack(texture);
    CTndVariant lists;
    lists.SetKey("textures", list);
    return lists;
  }
  std::vector<int64_t> LoadedRequests() {
    std::vector<int64_t> ids;
    for (const auto& message : m_recorder->Of(libvint::VRM_LIBVINT_ASSETS_LOADED)) {
      ids.push_back(message.data.ToInt64());
    }
    return ids;
  }
};

TEST_F(CAppGameModuleLoaderTest, TheDefaultLoadEndsOnItsOwn4099AndOnItsLoaders108193) {
  CLoadGate gate;
  CTndVariant lists = Textures(Texture("module/gate", gate.Path()));
  lists.GetOrAdd("textures")->PushBack(Texture("module/logo", AssetFile("shell/loading_logo.png")));
  CTndVariant hidden = Texture("module/hidden", AssetFile("shell/loading_bar_fill.png"));
  hidden.SetKey("availabilityFilter", ParseText(R"({"jurisdiction": "DK"})"));
  lists.GetOrAdd("textures")->PushBack(hidden);
  CTndAppGameModuleBase::SetAvailabilityFilter([](const CTndVariant&) { return false; });
  const auto first = MakeModule(lists);

  EXPECT_FALSE(first->PollAssetsLoading());
  EXPECT_FALSE(first->PollAssetsLoading()) << "a second poll starts nothing";
  // Another request's 4099 ends nothing.
  first->OnMessage(nullptr, CTndAppGameModuleBase::kAssetsLoadedMessage, CTndVariant(9999));
  EXPECT_FALSE(first->PollAssetsLoading());
  gate.Release();
  ASSERT_TRUE(PassUntil([&] { return first->PollAssetsLoading(); }));
  CTndAppGameModuleBase::SetAvailabilityFilter({});
  ASSERT_EQ(LoadedRequests().size(), 1u) << "one request for the module";
  EXPECT_NE(Assets()->GetTexture("module/logo"), nullptr);
  EXPECT_EQ(Assets()->GetTexture("module/hidden"), nullptr) << "the filtered entry was not loaded";

  // The picture is there now: a second module's loader finds it and answers 108193.
  // Its 108193 may reach the module on the window's message thread before the
  // first poll returns, so only the end is waited for.
  const auto second = MakeModule(Textures(Texture("module/logo", AssetFile("shell/loading_logo.png"))));
  ASSERT_TRUE(PassUntil([&] { return second->PollAssetsLoading(); }));
  const auto ready = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].sender, m_stage) << "posted through the module's stage";
  EXPECT_EQ(LoadedRequests().size(), 1u) << "no second request";
}

// The lobby loads through its module's loader when another request holds
// the manager: the fonts of its views must come too.
TEST_F(CAppGameModuleLoaderTest, TheDefaultLoadBringsTheModulesFonts) {
  CTndVariant lists = Textures(Texture("module/logo", AssetFile("shell/loading_logo.png")));
  lists.GetOrAdd("fonts")->PushBack(Texture("module/bold", AssetFile("fonts/DejaVuSans-Bold.ttf")));
  const auto module = MakeModule(lists);
  ASSERT_TRUE(PassUntil([&] { return module->PollAssetsLoading(); }));
  EXPECT_NE(Assets()->GetTexture("module/logo"), nullptr);
  EXPECT_NE(Assets()->GetFont("module/bold"), nullptr);
}

TEST_F(CAppGameModuleLoaderTest, ListsWithNothingLeftAfterFilteringEndAtOnce) {
  CTndVariant hidden = Texture("module/hidden", AssetFile("shell/loading_logo.png"));
  hidden.SetKey("availabilityFilter", ParseText(R"({"jurisdiction": "DK"})"));
  CTndVariant lists = Textures(hidden);
  lists.SetKey("sounds", ParseText("[]"));
  CTndAppGameModuleBase::SetAvailabilityFilter([](const CTndVariant&) { return false; });
  const auto module = MakeModule(lists);
  EXPECT_TRUE(module->PollAssetsLoading());
  CTndAppGameModuleBase::SetAvailabilityFilter({});
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(Assets()->GetTexture("module/hidden"), nullptr);
  EXPECT_TRUE(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY).empty()) << "no loader ran";
  EXPECT_TRUE(LoadedRequests().empty());
}

// With the lobby filter language registered, an asset entry is loaded
// exactly when its "availabilityFilter" passes.
TEST_F(CAppGameModuleLoaderTest, TheRegisteredLobbyFiltersDecideWhichEntriesLoad) {
  tndpokerlib::RegisterLobbyFilters();
  CTndVariant shown = Texture("module/shown", AssetFile("shell/loading_logo.png"));
  shown.SetKey("availabilityFilter", ParseText(R"([{"available": true}, {"storageType": 9}])"));
  CTndVariant hidden = Texture("module/filtered", AssetFile("shell/loading_bar_fill.png"));
  hidden.SetKey("availabilityFilter",
                ParseText(R"([{"storageType": 0, "filters": [{"available": false}, {"available": false}]}])"));
  CTndVariant lists = Textures(shown);
  lists.GetOrAdd("textures")->PushBack(hidden);
  const auto module = MakeModule(lists);
  ASSERT_TRUE(PassUntil([&] { return module->PollAssetsLoading(); }));
  CTndAppGameModuleBase::SetAvailabilityFilter({});
  EXPECT_NE(Assets()->GetTexture("module/shown"), nullptr);
  EXPECT_EQ(Assets()->GetTexture("module/filtered"), nullptr) << "its any-of group has no passing entry";
}

TEST_F(CAppGameModuleLoaderTest, AModuleDestroyedWhileLoadingCancelsAndHearsNothingLater) {
  const std::string picture = [] {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("shell/loading_logo.png"));
    return std::string(bytes.begin(), bytes.end());
  }();
  mediatest::SetEtagFile(m_server, "module-late", "1", 30, picture, "release-module-late");
  const std::string url = m_server.Url("/etag-file/module-late");
  auto module = MakeModule(Textures(Texture("module/late", url)));
  const std::weak_ptr<CRecordingModule> watched = module;
  EXPECT_FALSE(module->PollAssetsLoading());
  module.reset();
  EXPECT_TRUE(watched.expired());

  // Our own request joins the same download and is answered after the loader's.
  mediatest::CFileAnswers answers;
  ASSERT_TRUE(m_files->RequestFile({url, nullptr}, answers.Completion()));
  mediatest::Mark(m_server, "release-module-late");
  ASSERT_TRUE(answers.WaitFor(1));
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(Assets()->GetTexture("module/late"), nullptr) << "the cancelled load queued nothing";
  EXPECT_FALSE(Assets()->IsLoading());
  EXPECT_TRUE(LoadedRequests().empty());
}

}  // namespace
