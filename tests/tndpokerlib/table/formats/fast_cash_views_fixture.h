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
#include "tndpokerlib/table/formats/lumora20_table_player_container.h"
#include "tndpokerlib/table/formats/lumora20_table_player_equity_box_ctrl.h"

namespace fastcashtest {

using tndpokerlib::CLumora20TablePlayerContainer;
using tndpokerlib::CLumora20TablePlayerEquityBoxCtrl;

// The fast cash table's own definition from the asset set (its pictures,
// fonts and Spine files) with its game stage at the designed 2048 x 1152 in
// the 800 x 600 window, the poker sounds manager heard through the mixer,
// and the fast cash seats made by their factory entry on the nine seat
// roots, fed from the test table's real model. The test holds the stage's
// lock as the table window's thread does around its calls.
class CFastCashViewsTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/lumora20CashGameTable-Desktop.rdf.bin"; }

  void SetUp() override {
    CLumora20TablePlayerContainer::ResetSharedTablesForTests();
    CLumora20TablePlayerContainer::ResetAnimationPathsForTests();
    CLumora20TablePlayerEquityBoxCtrl::ResetLeaderColorsForTests();
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
    section.SetKey("assetPath", AssetFile("media/").c_str());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_pokerSounds->Init(configuration));
    ASSERT_TRUE(WaitUntilLoaded("lumoraLevelUp"));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_pokerSounds));
    CTndVariant textures;
    textures.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(textures));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid, m_textures));
    ReadSpineFilesFromBuild(m_definitions);
    m_stage->Lock();
    CTndVariant* stage = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageGameLandscape", &stage));
    m_stage->SetSize(2048, 1152);
    m_root = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*stage->GetVector()[0]));
    ASSERT_TRUE(m_root);
    m_root->SetVisible(true);
    m_stage->AddChild(m_root);
    m_stage->RequestLayout();
    Frame();
  }
  void TearDown() override {
    m_seats.clear();
    m_pokerSounds->Shutdown();
    m_textures->Shutdown();
    m_stage->Unlock();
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
      const bool file = key == "atlas" || key == "dataFile";
      if (file && value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef().find("app:/assets/") == 0) {
        *value = CTndVariant(AssetFile(value->ToString().substr(12).c_str()).c_str());
      } else {
        ReadSpineFilesFromBuild(*value);
      }
    }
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
  // Fast cash seats on the nine roots, laid out for nine seats.
  void MakeSeats() {
    ASSERT_TRUE(m_factories.fastCashPlayerContainer);
    const CTndVariant& common = Member(m_definitions, "playerCommonConfig");
    const CTndVariant& layouts = Member(Member(m_definitions, "playerSeatConfig"), "9");
    for (int32_t i = 0; i < 9; ++i) {
      auto seat =
          std::dynamic_pointer_cast<CLumora20TablePlayerContainer>(m_factories.fastCashPlayerContainer(m_table));
      ASSERT_TRUE(seat);
      seat->SetJuggler(&m_juggler);
      seat->SetJitterSeed(7);
      seat->Build(common);
      ASSERT_TRUE(
          seat->Create(m_stage->FindObjectByNameShared(("tablePlayerPos" + std::to_string(i)).c_str()), m_definitions))
          << i;
      seat->SetSeatIndex(i);
      seat->Configure(*layouts.GetVector()[static_cast<size_t>(i)], common, 2, static_cast<int32_t>(layouts.Count()));
      if (auto* box = Box(*seat)) box->SetJuggler(&m_juggler);
      m_seats.push_back(seat);
    }
  }
  static CLumora20TablePlayerEquityBoxCtrl* Box(CLumora20TablePlayerContainer& seat) {
    return dynamic_cast<CLumora20TablePlayerEquityBoxCtrl*>(seat.GetEquityBox());
  }
  // The body applied to the model, then every seat updated as the table's refresh does.
  void Feed(const std::string& body) {
    ASSERT_TRUE(m_table.Apply(body)) << body;
    for (const auto& seat : m_seats) {
      if (auto* state = m_table.GetDataTableState()->GetPlayerState(static_cast<uint32_t>(seat->GetSeatIndex()))) {
        seat->Update(*state);
      }
    }
  }
  // A frame of the stage's pixels, the seats' animations advanced first.
  platform::gpu::SRgbaImage Drawn() {
    m_juggler.AdvanceTime(1000);
    m_stage->RequestLayout();
    Frame();
    return Frame();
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
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::vector<std::shared_ptr<CLumora20TablePlayerContainer>> m_seats;
};

// A game-state body of the nine-seat table (hero at server seat 0) with
// the positions of the compact record replaced.
inline std::string Nine(const std::string& tag, const std::map<int, std::string>& changes,
                        const std::string& extra = "") {
  return tndpokerlib::testing::GameState(tag, tndpokerlib::testing::Compact(9, changes), extra);
}

}  // namespace fastcashtest
