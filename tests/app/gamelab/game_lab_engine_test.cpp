#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_lumora20_level1_page.h"
#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "app/gamelab/lobby_player_profile_game_lab_view.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "foundation/object.h"
#include "foundation/server_clock.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/widgets/widget_creators.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "tests/libvint/media/media_test_files.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "platform/clock.h"
#include "platform/sound_output_capture.h"
#include "app/common/app_message_ids.h"
#include "tests/app/gamelab/game_lab_test_host.h"
#include "tests/app/gamelab/recorded_game_lab_table.h"
#include "tests/support/double_session.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

using tndpokerlib::testing::ParseJson;

// The engine with its main window and mixer (writing into a capture only
// when the test mixes, on a fake clock), the poker sounds of the asset set,
// and the game lab's definitions for pages made on the main window's stage.
class GameLabEngineTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    mediatest::CMediaEngineTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(PassUntil(
        [&] { return Assets()->GetSound("gamelabSectionSubPageSwitchEnd") != nullptr && !Assets()->IsLoading(); }));
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("gamelab/gameLab.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    RegisterGameLabDisplayObjects(m_creator);
  }
  void TearDown() override {
    m_host.reset();
    if (m_store) m_window->RemoveMessageCallback(m_store);
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    m_sounds->Shutdown();
    mediatest::CMediaEngineTest::TearDown();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }

  SGameLabPageServices Services(tndpokerlib::ITndPokerDBGameLabDataTable* table) {
    SGameLabPageServices services;
    services.table = table;
    services.sounds = m_sounds.get();
    services.creator = &m_creator;
    services.localizer = &m_texts;
    services.poster = &m_posted;
    return services;
  }
  // What the engine mixes over the next `ms` milliseconds of the fake clock.
  std::vector<int16_t> Mix(int64_t ms) {
    const size_t before = m_capture->Samples().size();
    m_nowNs += ms * 1000000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  // The sound of the set the mix starts with: "" for silence, "?" for another.
  std::string Heard(const std::vector<int16_t>& mix) {
    bool silent = true;
    for (const int16_t sample : mix) silent = silent && sample == 0;
    if (silent) return "";
    for (const char* name :
         {"gamelabSectionSubPageSwitchStart", "gamelabSectionSubPageSwitching", "gamelabSectionSubPageSwitchEnd"}) {
      const std::vector<int16_t>& samples = Assets()->GetSound(name)->GetSamples();
      if (mix.size() >= samples.size() && std::equal(samples.begin(), samples.end(), mix.begin())) return name;
    }
    return "?";
  }

  std::atomic<int64_t> m_nowNs{1000000000};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_sounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  CTndVariant m_definitions;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CLangLocalizer m_texts;
  tndpokerlib::testing::CRecordingPoster m_posted;
  std::unique_ptr<CGameLabTestHost> m_host;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::shared_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
};

TEST_F(GameLabEngineTest, PageChangesPlayTheGameLabSoundsOnTheMixer) {
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(nullptr));
  CGameLabSectionPageBase* page = m_host->GetSectionPage(2, 0, 1);
  ASSERT_NE(page, nullptr);
  struct SCase {
    const char* what;
    std::function<void()> step;
    const char* heard;
  };
  const SCase cases[] = {
      {"a bookmark touch starts", [&] { page->OnBookmarkPageChangeStart(false, true); },
       "gamelabSectionSubPageSwitchStart"},
      {"a passed page reaches its end", [&] { page->OnBookmarkPageChangeProgress(true, true, true, 1.0f); },
       "gamelabSectionSubPageSwitching"},
      {"a passed page on its way", [&] { page->OnBookmarkPageChangeProgress(true, true, true, 0.5f); }, ""},
      {"a bookmark touch ends", [&] { page->OnBookmarkPageChangeEnd(true, true); }, "gamelabSectionSubPageSwitchEnd"},
      {"a swipe brings the page in", [&] { page->OnSwipePageChangeStart(true, false); },
       "gamelabSectionSubPageSwitching"},
      {"a swipe takes the page away", [&] { page->OnSwipePageChangeStart(false, false); }, ""},
      {"a swipe ends", [&] { page->OnSwipePageChangeEnd(false, false); }, "gamelabSectionSubPageSwitchEnd"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_stage->Lock();
    c.step();
    m_stage->Unlock();
    EXPECT_EQ(Heard(Mix(300)), c.heard);
  }
}

// The lab commands through the client's XMPP connection to the double's
// prosody, the replies applied by a real data store fed by the main window.
TEST_F(GameLabEngineTest, LevelsAndDataComeFromTheDoubleAndRequestsAreThrottled) {
  COperatorDouble lab({"--game-lab"});
  ASSERT_TRUE(lab.IsRunning());
  m_store = std::make_shared<tndpokerlib::CTalmirDB>(m_harness.Context());
  const std::shared_ptr<tndpokerlib::CTalmirDB>& store = m_store;
  m_window->AddMessageCallback(store);
  m_xmpp = doubletest::ConnectToDouble(lab, m_window, false,
                                       [this](const std::function<bool()>& c) { return PassUntil(c); });
  ASSERT_NE(m_xmpp, nullptr);
  auto* table =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBGameLabDataTable>(store.get(), tndpokerlib::kGameLabDataTableGuid);
  ASSERT_NE(table, nullptr);
  // The view's messages: what the table posts, handed to the host's pages.
  size_t forwarded = 0;
  const auto forward = [&](uint32_t id, size_t count) {
    EXPECT_TRUE(PassUntil([&] { return m_harness.poster.PostedWithId(id).size() >= count; }));
    const auto posts = m_harness.poster.Posted();
    for (; forwarded < posts.size(); ++forwarded) m_host->Forward(nullptr, posts[forwarded].id, posts[forwarded].data);
  };
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(table));
  CGameLabSectionPageBase* fifth = m_host->GetSectionPage(2, 0, 4);
  CGameLabSectionPageBase* first = m_host->GetSectionPage(2, 0, 0);
  ASSERT_NE(fifth, nullptr);
  ASSERT_NE(first, nullptr);
  m_stage->Lock();
  fifth->Show(true);
  first->Show(true);
  m_stage->Unlock();

  table->RequestData(0, 0, 0);
  forward(tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, 1);
  EXPECT_EQ(table->GetLoyaltyLevel(), 3);
  EXPECT_EQ(fifth->GetPlayerLevel(), 3);
  CTndVariant received = ParseJson(lab.Received("kind=xmpp&action=labgetdata", 1));
  ASSERT_EQ(received.Count(), 1u) << "level 1 asked once it opened; level 5 stays locked";
  const CTndVariant& params = TndRecord::Member(TndRecord::Element(received, 0), "params");
  EXPECT_EQ(TndRecord::TextMember(params, "dataCategory"), "achievements");
  EXPECT_EQ(TndRecord::Member(params, "level").ToInt32(), 1);
  EXPECT_EQ(TndRecord::TextMember(TndRecord::Element(received, 0), "to"), "lab@poker.localhost");
  forward(tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED, 1);
  EXPECT_EQ(TndRecord::Member(*table->GetData(2, 0, 1), "handsPlayed").ToInt32(), 2500);

  const std::string pushed = lab.Control("POST", "game-lab", R"({"loyaltyLevel": 5})");
  ASSERT_NE(pushed.find("\"ok\": true"), std::string::npos) << pushed;
  forward(tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, 2);
  EXPECT_EQ(fifth->GetPlayerLevel(), 5) << "the pushed level unlocks the fifth page, which asks for its data";
  received = ParseJson(lab.Received("kind=xmpp&action=labgetdata", 2));
  ASSERT_GE(received.Count(), 2u);
  EXPECT_EQ(TndRecord::Member(TndRecord::Member(TndRecord::Element(received, 1), "params"), "level").ToInt32(), 5);

  // Shown again within the update interval: held back, until the interval
  // has passed on the server clock and the main juggler runs the refresh.
  m_stage->Lock();
  first->Show(false);
  first->Show(true);
  m_stage->Unlock();
  table->RequestData(2, 0, 2);
  received = ParseJson(lab.Received("kind=xmpp&action=labgetdata", 3));
  ASSERT_EQ(received.Count(), 3u);
  EXPECT_EQ(TndRecord::Member(TndRecord::Member(TndRecord::Element(received, 2), "params"), "level").ToInt32(), 2)
      << "the repeated level-1 request did not go out";
  TndServerClockOffset += 61;
  m_harness.Advance(61000);
  received = ParseJson(lab.Received("kind=xmpp&action=labgetdata", 4));
  TndServerClockOffset -= 61;
  ASSERT_EQ(received.Count(), 4u);
  EXPECT_EQ(TndRecord::Member(TndRecord::Member(TndRecord::Element(received, 3), "params"), "level").ToInt32(), 1)
      << "the held-back request, once";
}

TEST_F(GameLabEngineTest, ThePeriodicRefreshRunsOnTheWindowsJugglerOnlyWithoutBroadcasts) {
  CRecordedGameLabTable lab;
  lab.SetLoyaltyLevel(7);
  m_definitions.GetOrAdd("gameLabPageBaseConfiguration")->SetKey("timeoutRequestPageDataUpdate", 30);
  m_definitions.GetOrAdd("gameLabAchievementsLevel1PageConfiguration")
      ->SetKey("broadcastedMessagesRequestDataUpdate", ParseJson("[7777]"));
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(&lab.table));
  CGameLabSectionPageBase* periodic = m_host->GetSectionPage(2, 0, 1);
  CGameLabSectionPageBase* broadcast = m_host->GetSectionPage(2, 0, 0);
  ASSERT_NE(periodic, nullptr);
  ASSERT_NE(broadcast, nullptr);
  m_stage->Lock();
  periodic->Show(true);
  periodic->Show(true);
  broadcast->Show(true);
  m_stage->Unlock();
  EXPECT_TRUE(periodic->IsRefreshRunning());
  EXPECT_FALSE(broadcast->IsRefreshRunning()) << "broadcast ids switch the period off";
  ASSERT_EQ(lab.requests.Data().size(), 2u) << "the second show's request is held back by the table";
  for (size_t period = 1; period <= 2; ++period) {
    lab.now += 60;
    m_nowNs += 30'000'000'000;
    ASSERT_TRUE(PassUntil([&] { return lab.requests.Data().size() >= 2 + period; }));
    EXPECT_EQ(lab.requests.Data().back(), std::make_pair(std::string("achievements"), 2));
  }
  m_stage->Lock();
  periodic->Show(false);
  m_stage->Unlock();
  EXPECT_FALSE(periodic->IsRefreshRunning()) << "hiding drops the repeating call";
}

// The screen's accordion on the main window's stage: a page that a change
// leaves stops asking for its data, the page reached starts.
TEST_F(GameLabEngineTest, AChangeStopsThePeriodicRefreshOfThePageLeft) {
  CRecordedGameLabTable lab;
  lab.SetLoyaltyLevel(7);
  m_definitions.GetOrAdd("gameLabPageBaseConfiguration")->SetKey("timeoutRequestPageDataUpdate", 30);
  tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
  m_stage->Lock();
  auto screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
  ASSERT_NE(screen, nullptr);
  m_stage->AddChild(screen);
  m_stage->Unlock();
  auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(
      m_stage->FindObjectByNameShared("gameLabViewAccordion").get());
  ASSERT_NE(accordion, nullptr);
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(&lab.table));
  m_host->SetAccordion(accordion);
  const auto frames = [&] {
    for (int32_t frame = 0; frame < 400 && (frame == 0 || accordion->IsAnimating()); ++frame) {
      m_stage->Lock();
      m_stage->AdvanceTime(16);
      m_stage->UpdateLayout();
      m_stage->Unlock();
    }
  };
  m_host->OpenSection(2, 0, 1);
  frames();
  struct SCase {
    const char* what;
    int32_t from;
    int32_t to;
    bool bySwipe;
  };
  const SCase cases[] = {{"a bookmark jump", 1, 3, false}, {"a swipe", 3, 2, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CGameLabSectionPageBase* left = m_host->GetSectionPage(2, 0, c.from);
    CGameLabSectionPageBase* reached = m_host->GetSectionPage(2, 0, c.to);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(reached, nullptr);
    ASSERT_TRUE(left->IsRefreshRunning());
    m_stage->Lock();
    accordion->ChangePage(c.to, c.bySwipe);
    m_stage->Unlock();
    frames();
    ASSERT_EQ(accordion->GetCurrentPage(), c.to);
    EXPECT_FALSE(left->IsShown());
    EXPECT_FALSE(left->IsRefreshRunning());
    EXPECT_TRUE(reached->IsRefreshRunning());
  }
  m_host.reset();
  m_stage->Lock();
  m_stage->RemoveChild(screen.get());
  m_stage->Unlock();
}

TEST_F(GameLabEngineTest, TheInfoButtonAndAnOpenTilePostThroughTheirWindow) {
  CRecordedGameLabTable lab;
  lab.SetLoyaltyLevel(7);
  m_stage->Lock();
  auto screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
  ASSERT_NE(screen, nullptr);
  m_stage->AddChild(screen);
  m_stage->Unlock();
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(&lab.table));
  CGameLabSectionPageBase* page = m_host->GetSectionPage(2, 0, 1);
  ASSERT_NE(page, nullptr);
  m_stage->Lock();
  // On the stage, as the accordion places it: its button posts to the window.
  m_stage->AddChild(page->GetPageObject());
  page->Show(true);
  const std::vector<CGameLabSectionWidgetCtrl*> tiles = m_host->MakeTiles("gameLabView");
  m_stage->Unlock();
  auto* info =
      dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(page->GetPageObject().get(), "8").get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(m_host->Forward(info, 514), -1) << "a click shows the balloon and goes on";
  EXPECT_EQ(m_host->Forward(info, 2304), 0);
  EXPECT_EQ(m_host->Forward(info, 675), 0);
  ASSERT_TRUE(PassUntilMessage(GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP, 2));
  ASSERT_TRUE(PassUntilMessage(GM_TNDPOKER_GAME_LAB_HIDE_INFO_POPUP, 1));
  EXPECT_EQ(m_recorder->Of(GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP)[0].sender, info);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[1]->OnMessage(tiles[1]->GetRootObjectPtr(), 514, CTndVariant()), 0);
  ASSERT_TRUE(PassUntilMessage(GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, 1));
  const auto clicked = m_recorder->Of(GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED);
  EXPECT_EQ(clicked[0].data.GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(clicked[0].data.ToInt32(), 1) << "the school's section type";
  m_stage->Lock();
  m_stage->RemoveChild(screen.get());
  m_stage->RemoveChild(page->GetPageObject().get());
  m_stage->Unlock();
}

// The fast format's avatars page asks the texture services for the avatars
// it shows when it is shown; they come from the loopback server into the
// engine's assets, where the images find them by name, in colour for the
// avatars used and in black and white for the others.
TEST_F(GameLabEngineTest, FastFormatAvatarsComeFromTheAvatarLocation) {
  const std::vector<uint8_t> png = mediatest::ReadFile(AssetFile("media/avatars/default.png"));
  for (const char* name : {"avatar-1.png", "avatar-2.png", "avatar-3.png"})
    mediatest::SetEtagFile(m_server, name, "1", 30, std::string(png.begin(), png.end()));
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
  section.SetKey("assetPath", AssetFile("media/"));
  section.SetKey("avatarBaseUrl", m_server.Url("/etag-file/avatar-"));
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings{tndpokerlib::STndDataStoreContext{}};
  tndpokerlib::CTndPokerTextureServices textures;
  textures.SetUserSettings(&settings);
  ASSERT_TRUE(textures.Init(configuration));

  CRecordedGameLabTable lab;
  lab.SetLoyaltyLevel(3);
  lab.SetData("lumora20", 1, R"({"usedAvatars": 2, "blackBelt": 0, "sensei": 3})");
  m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, Services(&lab.table));
  auto* page = dynamic_cast<CGameLabLumora20Level1Page*>(m_host->GetSectionPage(6, 0, 0));
  ASSERT_NE(page, nullptr);
  page->SetTextureServices(&textures);
  m_stage->Lock();
  EXPECT_TRUE(page->Show(true));
  m_stage->Unlock();
  const auto image = [&](int32_t i) {
    return dynamic_cast<libvint::CImage*>(
        libvint::TndGetChildByIndexPath(page->GetPageObject().get(), ("6/0/0/0/" + std::to_string(i)).c_str()).get());
  };
  ASSERT_TRUE(PassUntil([&] { return image(2) != nullptr && image(2)->GetTexture() != nullptr; }))
      << "the shown page's avatars downloaded and set on their images";
  EXPECT_NE(Assets()->GetTexture("avatar_1"), nullptr);
  EXPECT_EQ(mediatest::EtagCounts(m_server, "avatar-2.png"), "1 1");
  const bool grey[] = {false, false, true, true};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(image(i), nullptr);
    EXPECT_EQ(image(i)->GetTexture() != nullptr, i < 3) << "the server has no avatar 4";
    EXPECT_EQ(image(i)->GetTexture(), i < 3 ? Assets()->GetTexture("avatar_" + std::to_string(i + 1)) : nullptr);
    EXPECT_EQ(image(i)->GetBWState(), grey[i]);
  }
  m_stage->Lock();
  page->Show(false);
  EXPECT_TRUE(page->Show(true));
  m_stage->Unlock();
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(mediatest::EtagCounts(m_server, "avatar-2.png"), "1 1") << "an avatar shown is not asked for again";
  m_host.reset();
  textures.Shutdown();
}

}  // namespace
}  // namespace gamelabtest

namespace gamelabtest {
namespace {

// Whether the mix starts with the set's sound (as far as both go).
bool StartsWith(const std::vector<int16_t>& mix, const std::vector<int16_t>& samples) {
  const size_t n = std::min(mix.size(), samples.size());
  return n > 0 && std::equal(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n), mix.begin());
}

// The game-lab view on the main window's stage: its ambient loop and its
// one-shot sounds as the engine's mixer plays them.
TEST_F(GameLabEngineTest, TheViewLoopsItsAmbientSoundWhileShownAndPlaysItsStepsOnce) {
  ASSERT_TRUE(PassUntil([&] { return Assets()->GetSound("gamelabAmbient") != nullptr && !Assets()->IsLoading(); }));
  CRecordedGameLabTable lab;
  lab.SetLoyaltyLevel(7);
  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings{tndpokerlib::STndDataStoreContext{}};
  libvint::RegisterListViewCreators(m_creator);
  libvint::RegisterScrollAndPageCreators(m_creator);
  tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
  m_stage->Lock();
  m_owner->SetName("gameLabViewHost");
  m_stage->Unlock();
  auto view = std::make_shared<CLobbyPlayerProfileGameLabView>(Services(&lab.table), &settings);
  view->SetViewCreationData(ParseJson(R"({"pageContainerDefPrefix": "gameLabView"})"));
  ASSERT_TRUE(view->Create(m_owner, m_definitions));
  const auto heard = [&](const char* name) {
    const std::vector<int16_t> mix = Mix(250);
    if (name == nullptr) return std::all_of(mix.begin(), mix.end(), [](int16_t s) { return s == 0; });
    return StartsWith(mix, Assets()->GetSound(name)->GetSamples());
  };
  ASSERT_TRUE(view->Show(true));
  EXPECT_TRUE(heard("gamelabAmbient")) << "started on show";
  struct SStep {
    const char* what;
    uint32_t id;
    bool payload;
    bool loops;
  };
  const SStep steps[] = {
      {"muted", tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, true, false},
      {"unmuted", tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, false, true},
      {"a game module shown", tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN, false, false},
      {"the lobby active", GM_TNDPOKER_GAME_LAB_STEP_208392, true, true},
      {"the lobby inactive", GM_TNDPOKER_GAME_LAB_STEP_208392, false, false},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    view->OnMessage(nullptr, step.id, CTndVariant(step.payload));
    EXPECT_TRUE(heard(step.loops ? "gamelabAmbient" : nullptr));
  }
  // Silent now: each step's own sound, once.
  // The school: two sub-sections.
  CGameLabSectionWidgetCtrl& school = *view->GetTiles()[1];
  ASSERT_EQ(school.GetSectionType(), 1);
  view->OnMessage(school.GetDisplayObject(), GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, CTndVariant(1));
  EXPECT_TRUE(heard("gamelabEnterSection"));
  EXPECT_TRUE(heard(nullptr)) << "once";
  view->OnMessage(view->GetObject("SubSectionsList"), libvint::CListView::kMessageSelectedItemClicked,
                  ParseJson(R"({"selection": 1})"));
  EXPECT_TRUE(heard("gamelabSectionSubTypeSwitchStart"));
  EXPECT_TRUE(heard(nullptr));
  view->OnMessage(view->GetObject("SectionViewButtonClose"), 514, CTndVariant());
  EXPECT_TRUE(heard("gamelabExitSection"));
  EXPECT_TRUE(heard(nullptr));
  view->OnMessage(nullptr, GM_TNDPOKER_GAME_LAB_STEP_208392, CTndVariant(true));
  EXPECT_TRUE(heard("gamelabAmbient"));
  view->Show(false);
  EXPECT_TRUE(heard(nullptr)) << "stopped on hide";
  EXPECT_EQ(view->GetAmbientHandle(), -1);
  view.reset();
}

}  // namespace
}  // namespace gamelabtest
