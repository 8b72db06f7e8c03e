#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace mtttest {

using tndpokerlib::CMttTablePlayerContainer;

// The seat views' test table as a jackpot progressive-knockout table (or not).
class CMttViewsTable : public seatstest::CViewsTestTable {
 public:
  bool IsMysteryProgressive() const override { return jpPko; }
  bool jpPko = true;
};

// The tournament table's own definition from the asset set (its pictures,
// fonts and Spine files) with its game and UI-layout stages at the designed
// 2048 x 1152 in the 800 x 600 window, the poker sounds manager heard
// through the mixer, and the tournament seats made by their factory entry
// on the nine seat roots, fed from the test table's real model. The views
// take the stage's lock themselves; the test holds it only for a frame.
class CMttViewsTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/mttPokerTable-Desktop.rdf.bin"; }

  void SetUp() override {
    CMttTablePlayerContainer::ResetSharedTablesForTests();
    CMttTablePlayerContainer::ResetJpPkoPathsForTests();
    m_savedSeatFactories = tndpokerlib::TndGetSeatChildFactories();
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndRegisterTournamentTableViews(m_factories);
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", AssetFile("media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    m_pokerSounds->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_pokerSounds->Init(configuration));
    ASSERT_TRUE(WaitUntilLoaded("click"));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_pokerSounds));
    LoadFont();
    if (HasFatalFailure()) return;
    CTndVariant textures;
    textures.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(textures));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid, m_textures));
    ReadSpineFilesFromBuild(m_definitions);
    m_stage->Lock();
    m_stage->SetSize(2048, 1152);
    // The game stage, and of the UI-layout stage the in-the-money animations.
    for (const char* list : {"stageGameLandscape", "stageUILayoutLandscape"}) {
      CTndVariant* records = nullptr;
      ASSERT_TRUE(m_definitions.TryGet(list, &records));
      for (const TndVariantPtr& record : records->GetVector()) {
        CTndVariant* name = nullptr;
        const bool itm = record->TryGet("name", &name) && name->ToString().find("mttItm") == 0;
        if (std::string(list) != "stageGameLandscape" && !itm) continue;
        auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
        ASSERT_TRUE(object);
        m_stage->AddChild(object);
      }
    }
    // Shown as the table shows it once loaded.
    if (auto* game =
            dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("pokerTableGameStageMainContainer")))
      game->SetVisible(true);
    m_stage->RequestLayout();
    Frame();
    m_stage->Unlock();
  }
  void TearDown() override {
    m_seats.clear();
    m_pokerSounds->Shutdown();
    m_textures->Shutdown();
    tndpokerlib::TndSetSeatChildFactories(m_savedSeatFactories);
    jackpottest::CJackpotViewsTest::TearDown();
  }

  // The Spine files of the records, read from the built asset set.
  void ReadSpineFilesFromBuild(CTndVariant& record) {
    if (record.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& item : record.GetVector()) {
        if (item) ReadSpineFilesFromBuild(*item);
      }
      return;
    }
    if (record.GetType() != CTndVariant::TYPE_MAP) return;
    for (const auto& [key, value] : record.GetMap()) {
      if (!value) continue;
      const bool file = key == "atlas" || key == "dataFile" || key == "file";
      if (file && value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef().find("app:/assets/") == 0) {
        *value = CTndVariant(AssetFile(value->ToString().substr(12).c_str()).c_str());
      } else {
        ReadSpineFilesFromBuild(*value);
      }
    }
  }
  // The client's font, which the table definitions take from the lobby's.
  void LoadFont() {
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    CTndVariant fonts;
    fonts.SetType(CTndVariant::TYPE_VECTOR);
    fonts.PushBack(font);
    CTndVariant lists;
    lists.SetKey("fonts", fonts);
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    for (size_t count = m_baseline + 1; m_assets->GetFont("DejaVuSans") == nullptr || m_assets->IsLoading(); ++count) {
      ASSERT_GE(Window(0).WaitFor(count).size(), count);
    }
    m_baseline = Window(0).WaitFor(0).size();
  }
  bool WaitUntilLoaded(const char* sound) {
    for (size_t count = m_baseline + 1; m_assets->GetSound(sound) == nullptr || m_assets->IsLoading(); ++count) {
      if (Window(0).WaitFor(count).size() < count) return false;
    }
    m_baseline = Window(0).WaitFor(0).size();
    return true;
  }
  const CTndVariant& Member(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    EXPECT_TRUE(record.TryGet(key, &value)) << key;
    static const CTndVariant empty;
    return value ? *value : empty;
  }
  // Tournament seats on the nine roots, laid out for nine seats.
  void MakeSeats() {
    ASSERT_TRUE(m_factories.mttPlayerContainer);
    const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
    const CTndVariant& layouts = Member(Member(m_definitions, "playerSeatConfig"), "9");
    for (int32_t i = 0; i < 9; ++i) {
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(m_factories.mttPlayerContainer(m_mttTable));
      ASSERT_TRUE(seat);
      seat->SetJuggler(&m_juggler);
      seat->SetJitterSeed(7);
      seat->Build(common);
      ASSERT_TRUE(
          seat->Create(m_stage->FindObjectByNameShared(("tablePlayerPos" + std::to_string(i)).c_str()), m_definitions))
          << i;
      seat->SetSeatIndex(i);
      seat->Configure(*layouts.GetVector()[static_cast<size_t>(i)], common, 2, static_cast<int32_t>(layouts.Count()));
      seat->Show(true);
      m_seats.push_back(seat);
    }
  }
  // The body applied to the model, then every seat updated as the table's refresh does.
  void Feed(const std::string& body) {
    ASSERT_TRUE(m_mttTable.Apply(body)) << body;
    for (const auto& seat : m_seats) {
      if (auto* state = m_mttTable.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
        seat->Update(*state);
      }
    }
  }
  // Nine seats in play, "s0" ... "s8".
  void SeatEveryone() { Feed(tndpokerlib::testing::GameState("init", tndpokerlib::testing::Compact(9, {}))); }
  // A frame of the stage's pixels, the seats' animations advanced first.
  platform::gpu::SRgbaImage Drawn(int64_t ms = 0) {
    m_juggler.AdvanceTime(1000);
    m_stage->Lock();
    if (ms > 0) m_stage->AdvanceTime(ms);
    m_stage->RequestLayout();
    Frame();
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  // A stage point's pixel in the 800 x 600 frame.
  static SPixel At(const platform::gpu::SRgbaImage& frame, int32_t x, int32_t y) {
    return PixelAt(frame, x * 800 / 2048, y * 600 / 1152);
  }

  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_pokerSounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
  CMttViewsTable m_mttTable;
  std::vector<std::shared_ptr<CMttTablePlayerContainer>> m_seats;
  tndpokerlib::STndSeatChildFactories m_savedSeatFactories;
};

}  // namespace mtttest
