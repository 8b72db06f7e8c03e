#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/stage.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_main_pot.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_side_pot.h"
#include "tndpokerlib/table/seats/poker_table_hand_strength_ctrl.h"

namespace {

using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;

// The asset set's board views on a game stage of the table's designed size
// (2048 x 1152) drawn into the 800 x 600 test window: background
// 2, a river board, the main pot and a side pot, the hand description.
class CTableBoardDrawTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadFontAndPictures({}));
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_services->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_services->Init(configuration));
  }
  void TearDown() override {
    m_views.clear();
    m_services->Shutdown();
    seatstest::CSeatViewsTest::TearDown();
  }
  bool Until(const std::function<bool()>& condition) {
    m_stage->Unlock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool met = condition();
    while (!met && std::chrono::steady_clock::now() < deadline) {
      libvint::CBoss::FindInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
      met = condition();
    }
    m_stage->Lock();
    return met;
  }
  template <class T>
  std::shared_ptr<T> Keep(std::shared_ptr<T> view) {
    m_views.push_back(view);
    return view;
  }

  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_services =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
  std::vector<std::shared_ptr<void>> m_views;
};

TEST_F(CTableBoardDrawTest, BoardPotsAndBackgroundDrawnFromTheAssetSet) {
  const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("table/tableBoard-Desktop.rdf.bin"));
  ASSERT_FALSE(bytes.empty()) << "build the assets target first";
  CTndObject file;
  ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
  const CTndVariant definitions(file.GetEntries());
  m_stage->SetSize(2048, 1152);
  CTndVariant* objects = nullptr;
  ASSERT_TRUE(definitions.TryGet("tableBoardGameObjects", &objects));
  for (const TndVariantPtr& record : objects->GetVector()) {
    auto object = Creator().CreateFromDefinition(*record);
    ASSERT_NE(object, nullptr);
    m_stage->AddChild(object);
  }
  m_stage->RequestLayout();
  Frame();
  const auto find = [&](const char* name) { return m_stage->FindObjectByNameShared(name); };

  auto background = Keep(std::make_shared<tndpokerlib::CTndPokerTableBackgroundCtrl>());
  background->SetTextureServices(m_services.get());
  ASSERT_TRUE(background->Create(find("tableBackground"), definitions));
  background->SelectBackground(2);
  ASSERT_TRUE(Until([&] { return background->GetCurrentBackgroundId() == 2; }));

  auto board = Keep(std::make_shared<tndpokerlib::CTndPokerTableCardsContainer>(&m_table));
  ASSERT_TRUE(board->Create(find("tableCardsScene"), definitions));
  board->GetDeck()->SetJuggler(&m_juggler);
  board->SetPlayerCount(6);
  ASSERT_TRUE(m_table.Apply(GameState("river", Compact(6, {{7, "\"ah7d7c2s9h\""}}), "\"d\":[[],1,300]")));
  m_juggler.AdvanceTime(400);
  ASSERT_TRUE(board->IsRiverDealt());

  // The table's pots: the main pot, a side pot, the others empty.
  const int64_t amounts[] = {1250000, 2637, 0, 0, 0, 0, 0, 0, 0};
  for (int32_t i = 0; i < 9; ++i) {
    std::shared_ptr<tndpokerlib::CTndPokerTableChipStackPotBase> pot;
    if (i == 0) {
      pot = Keep(std::make_shared<tndpokerlib::CTndPokerTableChipStackMainPot>(&m_table));
    } else {
      pot = Keep(std::make_shared<tndpokerlib::CTndPokerTableChipStackSidePot>(&m_table));
    }
    ASSERT_TRUE(pot->Create(find(TTndString<char>::Format("tablePot%d", i).c_str()), definitions));
    pot->SetNoAnimation(true);
    pot->SetTargetAmount(amounts[i]);
    pot->AddAmount(amounts[i]);
    pot->UpdateLabel();
  }

  auto strength = Keep(std::make_shared<tndpokerlib::CTndPokerTableHandStrengthCtrl>(&m_table));
  ASSERT_TRUE(strength->Create(find("heroPlayerHandStrengthContainer"), definitions));
  strength->SetDescription("Three of a kind, Sevens");
  dynamic_cast<libvint::CDisplayObject*>(find("heroPlayerHandStrengthContainer").get())->AdvanceTime(300);

  background->Center();
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "table_board.png");
  // Stage points to window pixels: the stage fills the 800 x 600 window.
  const auto at = [&](int32_t x, int32_t y) { return PixelAt(frame, x * 800 / 2048, y * 600 / 1152); };
  for (int32_t x : {824, 924, 1024, 1124, 1224}) {
    const SPixel face = at(x - 28, 510);
    EXPECT_TRUE(face.r > 200 && face.g > 200 && face.b > 200) << "a card's white face beside its pip at " << x;
  }
  const SPixel felt = at(1024, 300);
  EXPECT_GT(felt.g, felt.r + 40) << "the felt's green around the board";
  EXPECT_GT(felt.g, felt.b + 20);
  const SPixel ground = at(40, 40);
  EXPECT_LT(ground.g, 60) << "the dark ground outside the rail";
  for (const auto& pot : {find("tablePot0"), find("tablePot1")}) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(pot.get());
    ASSERT_NE(object, nullptr);
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    const SPixel chip = at(box.left + 12, box.top + 30);
    EXPECT_FALSE(chip.g > chip.r + 40 && chip.g > chip.b + 20)
        << "a chip, not felt, at the tower of " << object->GetName();
  }
}

}  // namespace
