#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/juggler.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view_creators.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/null_poker_table.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"

namespace seatstest {

using controlstest::Def;
using tndpokerlib::CTndPokerDataTableState;
using tndpokerlib::CTndPokerTableSettingsCache;

// The table as the seat and card views see it: a real game-state model fed
// with scripted protocol messages, a real settings cache, and the flags the
// views read (replayer, skipped animations, the one-shot sound requests).
// Amounts format as "$" and the whole units with two decimals.
class CViewsTestTable : public tndtest::CNullPokerTable {
 public:
  CViewsTestTable() { m_parameters->instance = "inst"; }

  // Parses one game-state body into the model and raises its change events,
  // as the table does at its refresh.
  bool Apply(const std::string& body) {
    const CTndObject message = m_source.Classify(body);
    if (!m_state.ParseMessage(message, tndpokerlib::testing::FirstTag(message))) return false;
    m_state.RaiseChangeEvents();
    return true;
  }
  void SetTableId(uint64_t id) { m_parameters->tableId = id; }
  CPokerTableParameters& Parameters() { return *m_parameters; }
  void SetSetting(const char* key, bool on) {
    CTndVariant changes;
    changes.SetKey(key, on);
    m_settings.Update(&changes);
  }

  bool IsRailOrReplay() const override { return replayer; }
  bool IsReplayer() const override { return replayer; }
  bool HasStateJump() const override { return stateJump; }
  int64_t GetTableBigBlind() const override { return 100; }
  uint32_t GetSeatViewCount() const override { return 6; }
  TTndString<char> FormatAmount(int64_t amount, int32_t, int32_t) override {
    return TTndString<char>::Format("$%lld.%02lld", static_cast<long long>(amount / 100),
                                    static_cast<long long>(amount % 100));
  }
  bool TakeRefreshMark1() override { return std::exchange(dealSoundRequest, false); }
  bool TakeRefreshMark2() override { return std::exchange(chipSoundRequest, false); }
  int32_t GetHeroFaceDownSetting() const override { return faceDownMode; }
  bool IsFlopDealt() override { return flopDealt; }
  bool IsTurnDealt() override { return turnDealt; }
  bool IsRiverDealt() override { return riverDealt; }
  bool IsAvatarVisible() override { return true; }

  bool replayer = false;
  bool stateJump = false;
  int32_t faceDownMode = 0;
  bool flopDealt = false;
  bool turnDealt = false;
  bool riverDealt = false;
  bool dealSoundRequest = false;
  bool chipSoundRequest = false;

 private:
  tndpokerlib::testing::CTableMessageSource m_source;
};

// The controls' engine (asset set's decks, chips, pictures on an 800 x 600
// locked stage) with the test table and a juggler the test advances in
// place of the window's frames.
class CSeatViewsTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterKeyFrameAnimationCreators(Creator());
  }

  struct SPosted {
    uint32_t id;
    CTndVariant data;
  };
  // The messages posted to the window since the last call, in order, up to
  // this call's end mark.
  std::vector<SPosted> Posted() {
    constexpr uint32_t kEnd = 60000;
    m_stage->PostMessage(kEnd, CTndVariant());
    std::vector<SPosted> posted;
    for (const auto& message : Window(0).TakeUntil(kEnd, m_baseline)) posted.push_back({message.id, message.data});
    return posted;
  }
  std::vector<uint32_t> PostedOf(const std::vector<uint32_t>& among) {
    std::vector<uint32_t> ids;
    for (const SPosted& message : Posted()) {
      for (uint32_t id : among) {
        if (message.id == id) ids.push_back(id);
      }
    }
    return ids;
  }

  // The client's font and the asset set's pictures (texture id, file below
  // the asset set) loaded through one request. Call from SetUp; check with
  // ASSERT_NO_FATAL_FAILURE.
  void LoadFontAndPictures(const std::vector<std::pair<std::string, std::string>>& pictures) {
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    for (const auto& [id, file] : pictures) {
      CTndVariant texture;
      texture.SetKey("id", id.c_str());
      texture.SetKey("file", AssetFile(file).c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, texture));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
  }
  // The records of the asset set's desktop table definition.
  void ReadTableDefinitions(CTndVariant& definitions) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("table/tableBase-Desktop.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject file;
    ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    definitions = CTndVariant(file.GetEntries());
  }
  // The test stage at the table's designed size (2048 x 1152) with the
  // first record of the definitions' game stage on it, shown.
  void AddGameStage(CTndVariant& definitions) {
    CTndVariant* stage = nullptr;
    ASSERT_TRUE(definitions.TryGet("stageGameLandscape", &stage));
    m_stage->SetSize(2048, 1152);
    auto root = Creator().CreateFromDefinition(*stage->GetVector()[0]);
    ASSERT_NE(root, nullptr);
    root->SetVisible(true);
    m_stage->AddChild(root);
  }

  CViewsTestTable m_table;
  libvint::CJuggler m_juggler;
};

}  // namespace seatstest
