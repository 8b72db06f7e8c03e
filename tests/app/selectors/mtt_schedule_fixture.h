#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_filter_view.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_legend_view.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_page.h"
#include "foundation/record_members.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/selectors/mtt_list_test_data.h"
#include "tests/libvint/core/test_window.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace mtttest {

inline constexpr int64_t kScheduleNow = 1767000000;

// A window that keeps what its stages post, with the sender, so that a test
// plays its message thread: Pump hands the posts, in order, to a callback.
class CRecordingWindow : public libvint_test::CTestWindow {
 public:
  struct SPost {
    std::shared_ptr<libvint::IDisplayObject> sender;
    uint32_t id;
    CTndVariant data;
  };
  CRecordingWindow() : CTestWindow(&App()) {}

  int32_t PostMessage(const std::shared_ptr<libvint::IDisplayObject>& sender, uint32_t id,
                      const CTndVariant& data) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.push_back({sender, id, data});
    m_all.push_back({sender, id, data});
    m_changed.notify_all();
    return 0;
  }
  // False when they have not come within a minute (a hung worker).
  bool WaitFor(uint32_t id, int32_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
      return std::count_if(m_all.begin(), m_all.end(), [&](const SPost& post) { return post.id == id; }) >= count;
    });
  }
  std::vector<SPost> Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SPost> taken;
    taken.swap(m_posts);
    return taken;
  }
  int32_t Count(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(
        std::count_if(m_all.begin(), m_all.end(), [&](const SPost& post) { return post.id == id; }));
  }
  std::vector<CTndVariant> PayloadsOf(uint32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CTndVariant> found;
    for (const SPost& post : m_all)
      if (post.id == id) found.push_back(post.data);
    return found;
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.clear();
    m_all.clear();
  }

 private:
  static libvint_test::CFakeApp& App() {
    static libvint_test::CFakeApp app;
    return app;
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SPost> m_posts;
  std::vector<SPost> m_all;
};

// The tournament selector page's records of the asset set (mttSelector.rdf)
// on a stage of 1024 x 520 (as wide as the lobby's narrowest window) of a
// recording window, drawn by the software renderer; the real data store (its
// settings files under the harness's temporary "cache:" root) with the sample
// tournaments; the server clock
// fixed at kScheduleNow and the window's juggler driven by the test.
class CMttScheduleTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/mttSelector.rdf", 1024, 520));
    ASSERT_TRUE(m_window.Create());
    auto* stage = dynamic_cast<libvint::CStage*>(m_window.GetMainStage());
    ASSERT_NE(nullptr, stage);
    m_windowStage = std::dynamic_pointer_cast<libvint::CStage>(stage->GetSharedPtr());
    m_windowStage->SetSize(1024, 520);
    m_windowStage->SetViewportRect({0, 0, 1024, 520});
    m_windowStage->SetActive(true);
    m_stage->RemoveChild(m_screen.get());
    m_windowStage->AddChild(m_screen);
    m_stage = m_windowStage;
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/mttSelector.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    OpenStore();
  }
  void TearDown() override {
    DropPages();
    // The window's stage goes with the window, after the fonts: its objects go now.
    if (m_windowStage) m_windowStage->RemoveChildren(0, -1, true);
    m_windowStage.reset();
    m_window.StopAndJoinThreads();
    m_store.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    CAssetSetTest::TearDown();
  }
  virtual void DropPages() {}

  void OpenStore() {
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
  }
  tndpokerlib::CTndPokerDBTournamentsDataTable* Tournaments() {
    return dynamic_cast<tndpokerlib::CTndPokerDBTournamentsDataTable*>(
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(m_store.get(),
                                                                             tndpokerlib::kTournamentsDataTableGuid));
  }
  tndpokerlib::ITndCommonDBUserSettingsTable* UserSettings() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(m_store.get(),
                                                                              tndpokerlib::kUserSettingsTableGuid);
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  void AddTournament(const std::string& json) {
    CTndVariant record = tndpokerlib::testing::ParseJson(json);
    record.SetKey("tournamentType", "MTT");
    Tournaments()->ApplyTournamentsUpdate(record, "");
  }
  const CTndVariant& Definition(const char* key) { return TndRecord::Member(m_definitions, key); }
  libvint::CDisplayObject* Object(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  // A press and release at the object's centre, through the window's input walk.
  void Click(libvint::IDisplayObject* object) {
    ASSERT_NE(nullptr, object);
    libvint::SRect bounds;
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    object->GetBounds(nullptr, bounds);
    m_stage->Unlock();
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = (bounds.top + bounds.bottom) / 2;
    m_window.DispatchInputMessage(libvint_test::MouseRecord(513, x, y));
    m_window.DispatchInputMessage(libvint_test::MouseRecord(514, x, y));
  }
  // Draws the stage and writes the picture into the build folder.
  platform::gpu::SRgbaImage Picture(const std::string& name) {
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
    platform::gpu::SRgbaImage frame = Frame();
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
    return frame;
  }
  static int32_t CountIn(const platform::gpu::SRgbaImage& image, const libvint::SRect& area, const SPixel& colour) {
    int32_t count = 0;
    for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y)
      for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x)
        count += PixelAt(image, x, y) == colour ? 1 : 0;
    return count;
  }
  libvint::SRect BoundsOf(libvint::IDisplayObject* object) {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }

  std::atomic<int64_t> m_now{kScheduleNow};
  CRecordingWindow m_window;
  std::shared_ptr<libvint::CStage> m_windowStage;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
};

}  // namespace mtttest
