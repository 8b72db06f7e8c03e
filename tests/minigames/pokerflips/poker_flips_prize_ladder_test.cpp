#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/widget_creators.h"
#include "minigames/pokerflips/lumora_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_pokerflips {
namespace {

using Ladder = CTndPokerFlipsPrizeLadderCtrl;
using tndpokerlib::testing::ParseJson;

constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1152;
// The ticket's height in the definition.
constexpr int32_t kTicket = 64;
// Its won gap, 0.25 of it.
constexpr int32_t kWonGap = 16;
// assets/games/pokerflips/pokerflips_assets.rdfi.
constexpr uint32_t kNormal = 0xFFDDE3EAu;
constexpr uint32_t kTopPrize = 0xFFF2B632u;
constexpr uint32_t kWon = 0xFF6CCB5Fu;
constexpr int64_t kWinColourMs = 600;
constexpr int64_t kFallMs = 250;
constexpr int64_t kMoveUpMs = 350;
constexpr int64_t kClearColourMs = 600;
constexpr int64_t kBuildStackMs = 200;
constexpr int64_t kInitialStackMs = 250;

// Tier 0 has five levels, tier 1 three, tier 2 two.
const char* const kLadderLogin =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"pokerflips","tokensAvailable":[2,1,1],)"
    R"("playerAvatar":[1,2,3],"houseAvatar":[4,5,6],"prizeTable":[)"
    R"({"maxPosition":5,"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"20 EUR"],[4,"35 EUR"],[5,"Ticket\n50 EUR"]]},)"
    R"({"maxPosition":3,"prizes":[[1,"1 EUR"],[2,"2 EUR"],[3,"3 EUR"]]},)"
    R"({"maxPosition":2,"prizes":[[1,"A"],[2,"B"]]}],"refresh":[0,0,0]}})";

bool Near(const SPixel& pixel, uint32_t argb) {
  return std::abs(pixel.r - static_cast<int32_t>((argb >> 16) & 0xFF)) <= 3 &&
         std::abs(pixel.g - static_cast<int32_t>((argb >> 8) & 0xFF)) <= 3 &&
         std::abs(pixel.b - static_cast<int32_t>(argb & 0xFF)) <= 3;
}

std::string Hex(const SPixel& pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", pixel.r, pixel.g, pixel.b);
  return text;
}

// The flips layout stage from its compiled definition with the ladder over
// its placed container, drawn by the software renderer; the ladder's tweens
// on a juggler the test advances.
class PokerFlipsPrizeLadderTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions(DefinitionFile(), kWidth, kHeight, {"fonts", "textures"}, m_definitions));
    m_creator.RegisterBuiltInTypes();
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    // As the application's start-up does: the ticket's lines sit in a linear layout.
    libvint::RegisterWidgetCreators(m_creator);
    ASSERT_EQ(m_storage.Parse(ParseJson(kLadderLogin)), 0);
  }
  void TearDown() override {
    m_ladder.reset();
    CAssetSetTest::TearDown();
  }
  virtual const char* DefinitionFile() const { return "games/pokerflips/pokerflips-Desktop.rdf.bin"; }
  virtual std::shared_ptr<Ladder> MakeLadder() const { return std::make_shared<Ladder>(); }
  CTndVariant& Configuration() { return *m_definitions.GetOrAdd("pokerflipsPrizeLadderConfiguration"); }
  CTndVariant& Patterns() { return *Configuration().GetOrAdd("itemChildrenPatterns")->GetOrAdd("landscape"); }
  // A fresh layout and ladder on tier `tier`, shown and laid out.
  void Build(int32_t tier = 0) {
    m_ladder.reset();
    m_stage->RemoveChildren();
    for (const TndVariantPtr& entry :
         TndRecord::Elements(TndRecord::Member(m_definitions, "stageTypeLayoutLandscape"))) {
      auto object = m_creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      m_stage->AddChild(object);
    }
    m_storage.SetSelectedTier(tier);
    m_ladder = MakeLadder();
    m_ladder->SetJuggler(&m_juggler);
    m_ladder->SetDisplayObjectsCreator(&m_creator);
    m_ladder->SetDataStorage(&m_storage);
    ASSERT_TRUE(m_ladder->Create(m_stage->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), m_definitions));
    m_ladder->RefreshItems();
    m_ladder->ResetLadder();
    ASSERT_TRUE(m_ladder->Show(true));
    m_stage->RequestLayout();
    LayOut();
  }
  void LayOut() {
    m_stage->Lock();
    // Margins the ladder wrote ask for a second pass.
    for (int32_t pass = 0; pass < 3 && m_stage->UpdateLayout(); ++pass) {
    }
    m_stage->Unlock();
  }
  // Moves the ladder's tweens on by `ms`, then lays the stage out.
  void Advance(int64_t ms) {
    m_juggler.AdvanceTime(ms);
    LayOut();
  }
  int32_t Margin(int32_t ticket) const { return m_ladder->GetItem(ticket)->GetLayoutParams()->m_topMargin; }
  std::vector<int32_t> Margins() const {
    std::vector<int32_t> margins;
    for (int32_t i = 0; i < m_ladder->GetItemCount(); ++i) {
      if (m_ladder->GetItem(i)->IsVisible()) margins.push_back(Margin(i));
    }
    return margins;
  }
  // The ticket's colour where no text lies: left of its middle.
  SPixel ColourOf(const platform::gpu::SRgbaImage& frame, int32_t ticket) const {
    libvint::SRect bounds;
    m_ladder->GetItem(ticket)->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + 40, (bounds.top + bounds.bottom) / 2);
  }
  uint32_t BackgroundColour(int32_t ticket) const { return m_ladder->GetItemBackground(ticket)->GetColor(); }
  std::string TextOf(int32_t ticket, const char* path) const {
    std::shared_ptr<libvint::IDisplayObject> object = libvint::TndGetChildByIndexPath(m_ladder->GetItem(ticket), path);
    auto* display = dynamic_cast<libvint::CDisplayObject*>(object.get());
    auto* field =
        display ? static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField)) : nullptr;
    return field ? field->GetText().c_str() : "<none>";
  }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }
  static int32_t Px(float fraction) { return static_cast<int32_t>(fraction * kWidth + 0.5f); }

  CTndVariant m_definitions;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CJuggler m_juggler;
  CTndPokerFlipsPromoGameDataStorage m_storage;
  std::shared_ptr<Ladder> m_ladder;
};

TEST_F(PokerFlipsPrizeLadderTest, TheStackIsPlacedFromTheFirstTicketsHeightAndTheOverlapRatios) {
  const struct {
    int32_t tier;
    float topOverlap;
    float stackOverlap;
    std::vector<int32_t> margins;
    int32_t compressedStep;
  } cases[] = {
      // The definition's: step int(0.5 x 64 + 0.5) = 32, top offset int(1.125 x 64 + 0.5) = 72;
      // compressed (168 - 16 - 64 - 72) / (5 - 3) = 8.
      {0, -0.125f, 0.5f, {0, 72, 104, 136, 168}, 8},
      // No overlap of the top ticket: step 48, top offset 64; (208 - 16 - 64 - 64) / 2.
      {0, 0.0f, 0.25f, {0, 64, 112, 160, 208}, 32},
      // Three tickets: no compressed step; the others of the five are hidden.
      {1, 0.0f, 0.5f, {0, 64, 96}, 0},
      {2, 0.25f, 0.0f, {0, 48}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tier " << c.tier << " overlaps " << c.topOverlap << "/" << c.stackOverlap);
    Configuration().SetKey("ratioOverlapTopItem", CTndVariant().SetFloat(c.topOverlap));
    Configuration().SetKey("ratioOverlapItemInStack", CTndVariant().SetFloat(c.stackOverlap));
    ASSERT_NO_FATAL_FAILURE(Build(c.tier));
    EXPECT_EQ(m_ladder->GetItemCount(), 5) << "as many tickets as the largest tier has levels";
    EXPECT_EQ(Margins(), c.margins);
    EXPECT_EQ(Px(m_ladder->GetCompressedStep()), c.compressedStep);
    EXPECT_FLOAT_EQ(m_ladder->GetItemHeight(), static_cast<float>(kTicket) / kWidth);
    EXPECT_FALSE(m_ladder->IsGeometryDirty());
    EXPECT_FLOAT_EQ(m_ladder->GetContainer()->GetAlpha(), 1.0f) << "opaque once placed";
    // Written in viewport widths, so they follow the stage's size.
    EXPECT_EQ(m_ladder->GetItem(1)->GetLayoutParams()->m_topMarginUnit, libvint::kMarginUnitViewportWidth);
    libvint::SRect top;
    libvint::SRect next;
    m_ladder->GetItem(0)->GetBounds(nullptr, top);
    m_ladder->GetItem(1)->GetBounds(nullptr, next);
    EXPECT_EQ(next.top - top.top, c.margins[1]) << "the margins place the tickets";
  }
  Configuration().SetKey("ratioOverlapTopItem", CTndVariant().SetFloat(-0.125f));
  Configuration().SetKey("ratioOverlapItemInStack", CTndVariant().SetFloat(0.5f));
  ASSERT_NO_FATAL_FAILURE(Build(0));
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "pokerflips_ladder_stack.png"));
  EXPECT_TRUE(Near(ColourOf(frame, 0), kTopPrize)) << Hex(ColourOf(frame, 0));
  EXPECT_TRUE(Near(ColourOf(frame, 4), kNormal)) << Hex(ColourOf(frame, 4));
  EXPECT_EQ(TextOf(0, "1/0"), "Ticket");
  EXPECT_EQ(TextOf(0, "1/1"), "50 EUR");
  EXPECT_EQ(TextOf(4, "1/0"), "5 EUR");
  EXPECT_EQ(TextOf(4, "1/1"), "");
}

TEST_F(PokerFlipsPrizeLadderTest, TheGeometryWaitsForAMeasuredTicketOnAStageWithAWidth) {
  m_stage->SetSize(0, 0);
  ASSERT_NO_FATAL_FAILURE(Build(0));
  EXPECT_TRUE(m_ladder->IsGeometryDirty()) << "nothing to divide by yet";
  EXPECT_FLOAT_EQ(m_ladder->GetContainer()->GetAlpha(), 0.0f) << "kept transparent until placed";
  m_ladder->SetProgress(2);
  m_stage->SetSize(kWidth, kHeight);
  m_stage->RequestLayout();
  LayOut();
  EXPECT_FALSE(m_ladder->IsGeometryDirty());
  EXPECT_EQ(Margin(1), 72);
  EXPECT_EQ(m_ladder->GetFirstWonItem(), 3) << "the progress waited for the geometry";
  EXPECT_EQ(m_ladder->GetHighestWonLevel(), 1);
}

TEST_F(PokerFlipsPrizeLadderTest, WinsColourTheReachedTicketAndDropItOntoTheWonStack) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  const int32_t compressed = Px(m_ladder->GetCompressedStep());
  ASSERT_EQ(compressed, 8);

  // The first win: the bottom ticket turns, the stack above it closes up.
  m_ladder->WinLevel(1);
  EXPECT_EQ(m_ladder->GetFirstWonItem(), 4);
  Advance(kWinColourMs / 2);
  const uint32_t halfway = BackgroundColour(4);
  EXPECT_NE(halfway, kNormal) << "on its way";
  EXPECT_NE(halfway, kWon);
  Advance(kWinColourMs / 2);
  platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(Near(ColourOf(frame, 4), kWon)) << Hex(ColourOf(frame, 4));
  EXPECT_EQ(Margin(4), 168) << "the bottom ticket stays";
  Advance(kMoveUpMs);
  EXPECT_EQ(Margins(), (std::vector<int32_t>{0, 72, 72 + compressed, 72 + 2 * compressed, 168}))
      << "tickets 2 and 3 move up to the compressed step";
  EXPECT_FALSE(m_ladder->IsAnimating());

  // Each later win turns the ticket, then drops it onto the won stack above the last.
  for (int32_t progress = 2; progress <= 4; ++progress) {
    SCOPED_TRACE(progress);
    const int32_t k = 5 - progress;
    const int32_t before = Margin(k);
    m_ladder->WinLevel(progress);
    Advance(kWinColourMs);
    frame = Frame();
    EXPECT_TRUE(Near(ColourOf(frame, k), kWon)) << Hex(ColourOf(frame, k));
    EXPECT_EQ(Margin(k), before) << "coloured first, then it falls";
    Advance(kFallMs);
    EXPECT_EQ(Margin(k), before + kWonGap + (kTicket - compressed));
    EXPECT_GT(m_ladder->GetItem(k)->GetZOrder(), m_ladder->GetItem(k + 1)->GetZOrder()) << "drawn above";
    frame = Frame();
    EXPECT_TRUE(Near(ColourOf(frame, k), kWon)) << "on top of the won stack: " << Hex(ColourOf(frame, k));
  }

  // The top prize colours ticket 0, which does not fall.
  m_ladder->WinLevel(5);
  EXPECT_EQ(m_ladder->GetFirstWonItem(), 0);
  Advance(kWinColourMs);
  Advance(kFallMs);
  EXPECT_FALSE(m_ladder->IsAnimating());
  EXPECT_EQ(Margin(0), 0);
  frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "pokerflips_ladder_top.png"));
  EXPECT_TRUE(Near(ColourOf(frame, 0), kWon)) << Hex(ColourOf(frame, 0));

  // A progress beyond the levels would index above ticket 0: refused, as is none.
  for (int32_t refused : {6, 0, -1}) {
    m_ladder->WinLevel(refused);
    EXPECT_EQ(m_ladder->GetFirstWonItem(), 0) << refused;
    EXPECT_FALSE(m_ladder->IsAnimating()) << refused;
  }
}

TEST_F(PokerFlipsPrizeLadderTest, ALostRoundFadesTheWonTicketsAndBuildsTheStackAgain) {
  const struct { int32_t won; } cases[] = {{1}, {3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.won);
    ASSERT_NO_FATAL_FAILURE(Build(0));
    const std::vector<int32_t> initial = Margins();
    for (int32_t progress = 1; progress <= c.won; ++progress) {
      m_ladder->WinLevel(progress);
      Advance(kWinColourMs);
      Advance(kMoveUpMs);
    }
    ASSERT_FALSE(m_ladder->IsAnimating());
    m_ladder->ClearProgress();
    EXPECT_EQ(m_ladder->GetFirstWonItem(), -1);
    Advance(kClearColourMs);
    const platform::gpu::SRgbaImage frame = Frame();
    for (int32_t i = 5 - c.won; i < 5; ++i) {
      EXPECT_TRUE(Near(ColourOf(frame, i), kNormal)) << i << ": " << Hex(ColourOf(frame, i));
    }
    if (c.won == 1) {
      // Only the bottom ticket was won: the initial stack comes back at once.
      Advance(kInitialStackMs);
      EXPECT_EQ(Margins(), initial);
      EXPECT_FALSE(m_ladder->IsAnimating());
      continue;
    }
    // Tickets 2 and 3 slide up one after another, half a step apart.
    const int32_t firstBefore = Margin(2);
    const int32_t secondBefore = Margin(3);
    Advance(kBuildStackMs / 2);
    EXPECT_NE(Margin(2), firstBefore) << "the first slides";
    EXPECT_EQ(Margin(3), secondBefore) << "the second waits half a step";
    Advance(kBuildStackMs / 2);
    EXPECT_EQ(Margin(2), Px(m_ladder->GetTopOffset() + m_ladder->GetCompressedStep()));
    Advance(kBuildStackMs / 2);
    // Ticket 3 arrived: the ticket above the bottom one restores the stack.
    Advance(kInitialStackMs);
    EXPECT_EQ(Margins(), initial);
    EXPECT_FALSE(m_ladder->IsAnimating());
    EXPECT_EQ(m_ladder->GetItem(3)->GetZOrder(), 3);
  }
}

TEST_F(PokerFlipsPrizeLadderTest, HoveringEnlargesAnUnwonTicketOnlyWhileInputIsEnabled) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  libvint::CDisplayObject* ticket = m_ladder->GetItem(2);
  libvint::CDisplayObject* background = m_ladder->GetItemBackground(2);
  EXPECT_EQ(m_ladder->OnMessage(ticket, Ladder::kMouseEnter, {}), -1) << "input starts disabled";
  EXPECT_FLOAT_EQ(background->GetScaleX(), 1.0f);
  m_ladder->SetInputEnabled(true);
  EXPECT_EQ(m_ladder->OnMessage(ticket, Ladder::kMouseEnter, {}), 0);
  EXPECT_FLOAT_EQ(background->GetScaleX(), 1.06f);
  EXPECT_EQ(ticket->GetZOrder(), 5) << "above the other tickets";
  EXPECT_EQ(m_ladder->OnMessage(ticket, Ladder::kMouseLeave, {}), 0);
  EXPECT_FLOAT_EQ(background->GetScaleX(), 1.0f);
  EXPECT_EQ(ticket->GetZOrder(), 2);
  EXPECT_EQ(m_ladder->OnMessage(m_ladder->GetContainer(), Ladder::kMouseEnter, {}), -1) << "not a ticket";

  m_ladder->WinLevel(1);
  Advance(kWinColourMs);
  libvint::CDisplayObject* won = m_ladder->GetItem(4);
  EXPECT_EQ(m_ladder->OnMessage(won, Ladder::kMouseEnter, {}), 0) << "handled, left alone";
  EXPECT_FLOAT_EQ(m_ladder->GetItemBackground(4)->GetScaleX(), 1.0f);
  m_ladder->SetInputEnabled(false);
  EXPECT_EQ(m_ladder->OnMessage(ticket, Ladder::kMouseEnter, {}), -1);
  EXPECT_FLOAT_EQ(background->GetScaleX(), 1.0f);
}

TEST_F(PokerFlipsPrizeLadderTest, ARestoredProgressIsPlacedAtTheNextLayoutPassWithoutTweens) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_ladder->SetProgress(0);
  LayOut();
  EXPECT_EQ(m_ladder->GetFirstWonItem(), -1) << "0 changes nothing";
  m_ladder->SetProgress(3);
  EXPECT_EQ(m_ladder->GetFirstWonItem(), -1) << "waits for the layout pass";
  m_stage->RequestLayout();
  LayOut();
  EXPECT_EQ(m_ladder->GetFirstWonItem(), 2);
  EXPECT_FALSE(m_ladder->IsAnimating());
  const int32_t compressed = Px(m_ladder->GetCompressedStep());
  const int32_t top = Px(m_ladder->GetTopOffset());
  // Won tickets 2 and 3 sit on the won stack; the bottom one keeps its place.
  EXPECT_EQ(Margins(), (std::vector<int32_t>{0, top, top + compressed + kTicket - compressed + kWonGap,
                                             top + 2 * compressed + kTicket - compressed + kWonGap, 168}));
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(Near(ColourOf(frame, 2), kWon)) << Hex(ColourOf(frame, 2));
  EXPECT_TRUE(Near(ColourOf(frame, 1), kNormal)) << Hex(ColourOf(frame, 1));
  for (int32_t refused : {6, -2}) {
    ASSERT_NO_FATAL_FAILURE(Build(0));
    m_ladder->SetProgress(refused);
    m_stage->RequestLayout();
    LayOut();
    EXPECT_EQ(m_ladder->GetFirstWonItem(), -1) << refused;
  }
  // Shown twice: the second answers false and changes nothing.
  EXPECT_FALSE(m_ladder->Show(true));
  ASSERT_TRUE(m_ladder->Show(false));
  EXPECT_FALSE(m_ladder->GetContainer()->IsVisible());
}

TEST_F(PokerFlipsPrizeLadderTest, TheTicketsPartsFollowTheChildrenPatterns) {
  // Without a remainder field the whole text; without a background the
  // ticket itself takes the colours.
  TndRecord::Erase(Patterns(), "itemTicketTextPrizeRest");
  Patterns().SetKey("itemTicketImageBackground", "9");
  ASSERT_NO_FATAL_FAILURE(Build(0));
  EXPECT_EQ(TextOf(0, "1/0"), "Ticket\n50 EUR");
  EXPECT_EQ(m_ladder->GetItemBackground(0), m_ladder->GetItem(0));
  EXPECT_EQ(m_ladder->GetItem(0)->GetColor(), kTopPrize);
  m_ladder->WinLevel(1);
  Advance(kWinColourMs);
  EXPECT_EQ(m_ladder->GetItem(4)->GetColor(), kWon);

  // What Create refuses.
  const struct {
    const char* what;
    std::function<void(CTndVariant&)> edit;
  } refusals[] = {
      {"no prefix", [](CTndVariant& c) { c.SetKey("itemDefPrefix", ""); }},
      {"no item definition", [](CTndVariant& c) { c.SetKey("itemDefPrefix", "nothing"); }},
      {"empty patterns",
       [](CTndVariant& c) { c.GetOrAdd("itemChildrenPatterns")->SetKey("landscape", CTndVariant(TndVariantMap{})); }},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    refusal.edit(*definitions.GetOrAdd("pokerflipsPrizeLadderConfiguration"));
    auto ladder = std::make_shared<Ladder>();
    ladder->SetDataStorage(&m_storage);
    EXPECT_FALSE(ladder->Create(m_stage->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), definitions));
  }
  auto withoutStorage = std::make_shared<Ladder>();
  EXPECT_FALSE(withoutStorage->Create(m_stage->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), m_definitions));
  m_stage->SetLocked(true);
  auto onLocked = std::make_shared<Ladder>();
  onLocked->SetDataStorage(&m_storage);
  EXPECT_FALSE(onLocked->Create(m_stage->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), m_definitions));
  m_stage->SetLocked(false);
}

// The game drives the ladder on its message thread while the render thread
// advances the tweens and lays the stage out; both sides take the stage lock.
TEST_F(PokerFlipsPrizeLadderTest, DrivingTheLadderWhileTheRenderThreadAdvancesItIsClean) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  std::atomic<bool> stop{false};
  std::atomic<int32_t> frames{0};
  std::thread render([&] {
    while (!stop) {
      m_juggler.AdvanceTime(16);
      m_stage->Lock();
      m_stage->RequestLayout();
      m_stage->UpdateLayout();
      m_stage->Unlock();
      ++frames;
    }
  });
  for (int32_t round = 0; round < 200; ++round) {
    const int32_t wins = 1 + round % 5;
    for (int32_t progress = 1; progress <= wins; ++progress) m_ladder->WinLevel(progress);
    if (round % 3 == 0) m_ladder->ClearProgress();
    if (round % 7 == 0) m_ladder->SetProgress(2);
    if (round % 11 == 0) {
      m_ladder->Show(false);
      m_ladder->Show(true);
    }
    m_ladder->ResetLadder();
  }
  while (frames < 50) std::this_thread::yield();
  stop = true;
  render.join();
  m_ladder->Show(false);
  EXPECT_FALSE(m_ladder->IsAnimating());
  EXPECT_EQ(m_ladder->GetFirstWonItem(), -1);
}

// The lumora-flips ladder over its own definition: a villain per ticket in
// the villains bar.
class LumoraFlipsPrizeLadderTest : public PokerFlipsPrizeLadderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_avatars));
    PokerFlipsPrizeLadderTest::SetUp();
  }
  void TearDown() override {
    PokerFlipsPrizeLadderTest::TearDown();
    tndpokerlib::TndReleasePokerServiceContainer();
  }
  const char* DefinitionFile() const override { return "games/pokerflips/lumoraflips-Desktop.rdf.bin"; }
  std::shared_ptr<Ladder> MakeLadder() const override { return std::make_shared<CTndLumoraFlipsPrizeLadderCtrl>(); }
  CTndLumoraFlipsPrizeLadderCtrl& Lumora() const { return static_cast<CTndLumoraFlipsPrizeLadderCtrl&>(*m_ladder); }
  const CTndLumoraFlipsPrizeLadderCtrl::SLumoraFlipsItemDisplayObjectsSet& Villain(int32_t i) const {
    return *Lumora().GetVillain(i);
  }
  // The avatar each ticket's villain asked the texture services for (loading or shown).
  std::vector<uint32_t> AvatarIds() const {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < m_ladder->GetItemCount(); ++i) {
      const tndpokerlib::CTndPokerAvatar* avatar = Villain(i).villainAvatar;
      ids.push_back(!avatar ? 0 : avatar->GetPendingId() ? avatar->GetPendingId() : avatar->GetAvatarId());
    }
    return ids;
  }
  // Where a villain shows its disc's edge: the current level's ring, else the disc's colour.
  SPixel RingOf(const platform::gpu::SRgbaImage& frame, int32_t ticket) const {
    libvint::SRect bounds;
    Villain(ticket).villainIndicator->GetBounds(nullptr, bounds);
    return PixelAt(frame, (bounds.left + bounds.right) / 2, bounds.top + 2);
  }
  std::shared_ptr<controlstest::CAvatarServicesDouble> m_avatars =
      std::make_shared<controlstest::CAvatarServicesDouble>();

  std::string Current() const {
    std::string shown;
    for (int32_t i = 0; i < m_ladder->GetItemCount(); ++i) {
      shown +=
          Villain(i).currentLevelHighlight->IsVisible() ? "c" : (Villain(i).wonLevelIndicator->IsVisible() ? "w" : "-");
    }
    return shown;
  }
};

TEST_F(LumoraFlipsPrizeLadderTest, EachTicketHasItsVillainTheCurrentOneRingedAndTheWonOnesMarked) {
  const struct {
    int32_t top;
    int32_t lowest;
    std::vector<uint32_t> ids;
  } cases[] = {
      {5209, 5200, {5209, 5208, 5207, 5206, 5205}},
      // Never below the lowest; a lowest above the top is lowered to it.
      {5202, 5200, {5202, 5201, 5200, 5200, 5200}},
      {5201, 5205, {5201, 5201, 5201, 5201, 5201}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    Configuration().SetKey("avatarIdVillainTop", CTndVariant(c.top));
    Configuration().SetKey("avatatIdVillainLowest", CTndVariant(c.lowest));
    ASSERT_NO_FATAL_FAILURE(Build(0));
    EXPECT_EQ(AvatarIds(), c.ids);
  }
  Configuration().SetKey("avatarIdVillainTop", CTndVariant(5209));
  Configuration().SetKey("avatatIdVillainLowest", CTndVariant(5200));
  ASSERT_NO_FATAL_FAILURE(Build(0));
  libvint::CDisplayObject* bar = Lumora().GetVillainsBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetNumChildren(), 5);
  EXPECT_EQ(bar->GetChildObjectAt(0), Villain(4).villainIndicator) << "the lowest level's villain first";
  EXPECT_EQ(bar->GetChildObjectAt(4), Villain(0).villainIndicator) << "the king of flips last";
  for (int32_t i = 0; i < 5; ++i) {
    ASSERT_NE(Villain(i).stencilContainer, nullptr);
    EXPECT_EQ(Villain(i).stencilContainer->GetStencilRef(), i + 1) << "apart, so overlapping villains clip apart";
  }
  EXPECT_EQ(Current(), "----c") << "the bottom level's villain is the one to beat";
  platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(Near(RingOf(frame, 4), 0xFFD6A828u)) << "the gold ring: " << Hex(RingOf(frame, 4));
  EXPECT_TRUE(Near(RingOf(frame, 3), 0xFF3A3333u)) << "the plain disc: " << Hex(RingOf(frame, 3));

  m_ladder->WinLevel(1);
  Advance(kWinColourMs);
  Advance(kMoveUpMs);
  EXPECT_EQ(Current(), "---cw");
  frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "lumoraflips_villains.png"));
  EXPECT_TRUE(Near(RingOf(frame, 3), 0xFFD6A828u)) << Hex(RingOf(frame, 3));
  EXPECT_EQ(Villain(3).avatarBackground->GetColor(), 0xFFE9E8D6u) << "the current villain's disc";
  EXPECT_EQ(Villain(4).avatarBackground->GetColor(), 0xFF3A3333u);

  // A tier of two levels hides the other villains.
  ASSERT_NO_FATAL_FAILURE(Build(2));
  int32_t shown = 0;
  for (int32_t i = 0; i < 5; ++i) shown += Villain(i).villainIndicator->IsVisible() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  ASSERT_TRUE(m_ladder->Show(false));
  EXPECT_FALSE(Lumora().GetVillainsBar()->IsVisible());
  EXPECT_EQ(AvatarIds(), (std::vector<uint32_t>{0, 0, 0, 0, 0})) << "released when hidden";
  const std::vector<int64_t> removed = m_avatars->Removed();
  EXPECT_NE(std::find(removed.begin(), removed.end(), 5208), removed.end()) << "at the texture services too";
}

}  // namespace
}  // namespace tandu_pokerflips
