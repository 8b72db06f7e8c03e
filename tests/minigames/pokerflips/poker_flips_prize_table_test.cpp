#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iprogress_bar.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl_list_data_provider.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/parse_json.h"

namespace tandu_pokerflips {
namespace {

using Table = CTndPokerFlipsPrizeTableCtrl;
using Provider = CTndPokerFlipsPrizeTableCtrlListDataProvider;
using tndpokerlib::testing::ParseJson;

constexpr int32_t kTableWidth = 1024;
constexpr int32_t kTableHeight = 576;
constexpr int32_t kLandscape = 2;
// The row animations' lengths in assets/games/pokerflips/pokerflips_prize_table.rdfi.
constexpr int32_t kTicketMs = 500;
constexpr int32_t kMainPrizeTicketMs = 700;
// Its colours.
constexpr uint32_t kRowNormal = 0xFFDDE3EAu;
constexpr uint32_t kRowTopPrize = 0xFFF2B632u;
constexpr uint32_t kRowWon = 0xFF6CCB5Fu;

// Tier 0 has ten levels (the top one in two lines), tier 1 one, tier 2 three.
std::string TableLogin() {
  std::string prizes;
  for (int32_t level = 1; level <= 9; ++level) {
    prizes += "[" + std::to_string(level) + ",\"" + std::to_string(level * 5) + " EUR\"],";
  }
  prizes += R"([10,"Ticket\n500 EUR"])";
  return R"({"tags":["login","ok"],"payLoad":{"gameId":"pokerflips","tokensAvailable":[2,1,1],)"
         R"("playerAvatar":[1,2,3],"houseAvatar":[4,5,6],"prizeTable":[{"maxPosition":10,"prizes":[)" +
         prizes +
         R"(]},{"maxPosition":1,"prizes":[[1,"Top"]]},)"
         R"({"maxPosition":3,"prizes":[[1,"1 EUR"],[2,"2 EUR"],[3,"3 EUR"]]}],"refresh":[0,0,0]}})";
}

bool NearArgb(const SPixel& pixel, uint32_t argb) {
  return std::abs(pixel.r - static_cast<int32_t>((argb >> 16) & 0xFF)) <= 4 &&
         std::abs(pixel.g - static_cast<int32_t>((argb >> 8) & 0xFF)) <= 4 &&
         std::abs(pixel.b - static_cast<int32_t>(argb & 0xFF)) <= 4;
}

std::string HexOf(const SPixel& pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", pixel.r, pixel.g, pixel.b);
  return text;
}

libvint::CDisplayObject* AsObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.get());
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

// The flips layout stage from its compiled definition with the prize table
// over its placed object, drawn by the software renderer; the animations
// advance with the stage's time, moved by the test.
class PokerFlipsPrizeTableTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("games/pokerflips/pokerflips-Desktop.rdf.bin", kTableWidth, kTableHeight,
                                            {"fonts", "textures"}, m_definitions));
    // As the application's start-up does.
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterScrollAndPageCreators(m_creator);
    libvint::RegisterKeyFrameAnimationCreators(m_creator);
    ASSERT_EQ(m_storage.Parse(ParseJson(TableLogin())), 0);
  }
  void TearDown() override {
    m_table.reset();
    CAssetSetTest::TearDown();
  }
  // A fresh layout and table on tier `tier`, refreshed, shown and reset as
  // the game does at its ready state, and laid out.
  void Build(int32_t tier = 0) {
    m_table.reset();
    m_stage->RemoveChildren();
    for (const TndVariantPtr& entry :
         TndRecord::Elements(TndRecord::Member(m_definitions, "stageTypeLayoutLandscape"))) {
      auto object = m_creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      m_stage->AddChild(object);
    }
    m_storage.SetSelectedTier(tier);
    m_table = std::make_shared<Table>();
    m_table->SetDataStorage(&m_storage);
    m_table->SetDisplayObjectsCreator(&m_creator);
    ASSERT_TRUE(m_table->Create(m_stage->FindObjectByNameShared("pokerflipsPrizeTableCtrl"), m_definitions));
    m_table->RefreshItems();
    ASSERT_TRUE(m_table->Show(true));
    m_table->ResetProgress();
    m_table->ScrollToLevel(1);
    m_table->SetInputEnabled(true);
    m_stage->RequestLayout();
    LayOut();
  }
  void LayOut() {
    m_stage->Lock();
    for (int32_t pass = 0; pass < 3 && m_stage->UpdateLayout(); ++pass) {
    }
    m_stage->Unlock();
  }
  void Advance(int64_t ms) {
    m_stage->AdvanceTime(ms);
    LayOut();
  }
  const Table::SPrizeTableDisplayObjects& Set() const { return *m_table->GetCurrentSet(); }
  libvint::CListView& List() const { return *Set().prizesList; }
  const std::vector<SPrizeTableRowState>& Rows() const { return m_table->GetProvider()->GetRowStates(); }
  // The view the list shows for the row, null when it is not in view.
  libvint::CDisplayObject* RowView(int32_t row) const {
    const int32_t index = row - List().GetFirstShownPosition();
    if (index < 0 || index >= List().GetNumChildren()) return nullptr;
    return AsObject(List().GetChildAt(index));
  }
  static libvint::CDisplayObject* ChildOf(libvint::CDisplayObject* view, const char* path) {
    return view ? AsObject(libvint::TndGetChildByIndexPath(view, path)) : nullptr;
  }
  static std::string TextAt(libvint::CDisplayObject* view, const char* path) {
    libvint::CDisplayObject* object = ChildOf(view, path);
    auto* field = object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
    return field ? field->GetText().c_str() : "<none>";
  }
  static float RatioAt(libvint::CDisplayObject* view, const char* path) {
    libvint::CDisplayObject* object = ChildOf(view, path);
    auto* bar =
        object ? static_cast<libvint::IProgressBar*>(object->QueryKind(libvint::kQueryKindProgressBar)) : nullptr;
    return bar ? bar->GetRatio() : -1.0f;
  }
  // A row's animations as bound: ticket "2", line "5".
  static bool Playing(libvint::CDisplayObject* view, const char* path) {
    libvint::IAnimation* animation = AnimationOf(ChildOf(view, path));
    return animation && animation->IsPlaying();
  }
  std::string MainPrizeText() const { return Set().mainPrizeText ? Set().mainPrizeText->GetText().c_str() : "<none>"; }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }
  SPixel ColourOfRow(const platform::gpu::SRgbaImage& frame, int32_t row) const {
    libvint::SRect bounds;
    RowView(row)->GetBounds(nullptr, bounds);
    return PixelAt(frame, bounds.left + 24, bounds.top + 22);
  }

  CTndVariant m_definitions;
  libvint::CDisplayObjectsCreator m_creator;
  CTndPokerFlipsPromoGameDataStorage m_storage;
  std::shared_ptr<Table> m_table;
};

TEST_F(PokerFlipsPrizeTableTest, TheTopPrizeSitsAboveARowPerOtherLevelTheLowestAtTheBottom) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  EXPECT_EQ(MainPrizeText(), "Ticket\n500 EUR") << "the whole text of the 10th prize";
  std::shared_ptr<Provider> provider = m_table->GetProvider();
  ASSERT_EQ(provider->GetCount(), 9);
  ASSERT_EQ(List().GetCount(), 9);
  const struct {
    int32_t row;
    int32_t type;
    const char* text;
  } rows[] = {{0, Provider::kTypeConnected, "45 EUR"},
              {4, Provider::kTypeConnected, "25 EUR"},
              {7, Provider::kTypeConnected, "10 EUR"},
              {8, Provider::kTypeBottom, "5 EUR"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(provider->GetItemViewType(r.row), r.type);
    std::shared_ptr<libvint::CDisplayObject> view = provider->GetView(r.row, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextAt(view.get(), "3/0"), r.text);
    EXPECT_EQ(TextAt(view.get(), "3/1"), "");
    // Only the rows above the bottom one have the line down to the next level.
    EXPECT_EQ(view->GetNumChildren(), r.type == Provider::kTypeBottom ? 4 : 6);
  }
  EXPECT_EQ(List().GetFirstShownPosition() + List().GetNumChildren() - 1, 8) << "the bottom row in view";
  EXPECT_EQ(provider->GetView(9, nullptr), nullptr);
  EXPECT_EQ(provider->GetView(-1, nullptr), nullptr);

  // One prize: the top prize alone, no rows.
  ASSERT_NO_FATAL_FAILURE(Build(1));
  EXPECT_EQ(MainPrizeText(), "Top");
  EXPECT_EQ(m_table->GetProvider()->GetCount(), 0);
  EXPECT_EQ(List().GetCount(), 0);
  EXPECT_EQ(List().GetNumChildren(), 0);
  EXPECT_EQ(m_table->GetProvider()->GetView(0, nullptr), nullptr);
}

TEST_F(PokerFlipsPrizeTableTest, ReachingALevelPlaysItsRowOrTheTopPrizesAnimations) {
  const struct {
    int32_t level;
    int32_t row;  // -1: the top prize
    bool line;
  } cases[] = {{1, 8, false}, {3, 6, true}, {9, 0, true}, {10, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_NO_FATAL_FAILURE(Build(0));
    m_table->ScrollToLevel(c.level);
    LayOut();
    m_table->AnimateLevelReached(c.level);
    LayOut();
    if (c.row < 0) {
      EXPECT_TRUE(AnimationOf(Set().mainPrizeTicketObject)->IsPlaying());
      EXPECT_TRUE(Set().mainPrizeTicketObject->IsVisible());
      EXPECT_EQ(AnimationOf(Set().separatorsObject)->GetCurrentFrame(), 0) << "from its first frame";
      EXPECT_TRUE(AnimationOf(Set().separatorsObject)->IsPlaying());
      EXPECT_FALSE(Set().staticSeparators->IsVisible());
      for (const SPrizeTableRowState& state : Rows()) EXPECT_FALSE(state.ticketRunning || state.lineRunning);
      continue;
    }
    EXPECT_FALSE(AnimationOf(Set().mainPrizeTicketObject)->IsPlaying());
    for (int32_t row = 0; row < static_cast<int32_t>(Rows().size()); ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Rows()[row].ticketRunning, row == c.row);
      EXPECT_EQ(Rows()[row].lineRunning, row == c.row && c.line);
    }
    libvint::CDisplayObject* view = RowView(c.row);
    ASSERT_NE(view, nullptr) << "scrolled into view";
    EXPECT_TRUE(Playing(view, "2")) << "the ticket";
    EXPECT_EQ(Playing(view, "5"), c.line) << "the line to the level below";
    EXPECT_EQ(Rows()[c.row].ticketAnimation, ChildOf(view, "2"));
    // Its end, reported by the animation, fills the ticket at the next binding.
    Advance(kTicketMs + 50);
    EXPECT_FALSE(Rows()[c.row].ticketRunning);
    EXPECT_FLOAT_EQ(Rows()[c.row].ticketProgress, 1.0f);
    EXPECT_EQ(Rows()[c.row].ticketAnimation, nullptr);
    m_table->GetProvider()->NotifyDataSetChanged();
    LayOut();
    EXPECT_FLOAT_EQ(RatioAt(RowView(c.row), "1"), 1.0f);
  }
  // Outside the levels nothing starts.
  ASSERT_NO_FATAL_FAILURE(Build(0));
  for (int32_t level : {0, 11, -3}) m_table->AnimateLevelReached(level);
  LayOut();
  for (const SPrizeTableRowState& state : Rows()) EXPECT_FALSE(state.ticketStartRequested || state.ticketRunning);
  EXPECT_FALSE(AnimationOf(Set().mainPrizeTicketObject)->IsPlaying());
}

TEST_F(PokerFlipsPrizeTableTest, LevelsMarkedReachedFillTheLowestRowsAndTheirLines) {
  const struct {
    int32_t tier;
    int32_t count;
    std::vector<int32_t> tickets;  // rows whose ticket is full
    std::vector<int32_t> lines;    // rows whose line is full
  } cases[] = {
      {0, 3, {6, 7, 8}, {6, 7}},
      {0, 1, {8}, {}},
      {0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7}},
      // The top level is the main prize's, not a row's: refused, as are none and below.
      {0, 10, {}, {}},
      {0, 0, {}, {}},
      {2, 2, {0, 1}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tier " << c.tier << " count " << c.count);
    ASSERT_NO_FATAL_FAILURE(Build(c.tier));
    m_table->MarkLevelsReached(c.count);
    const int32_t count = m_table->GetProvider()->GetCount();
    for (int32_t row = 0; row < count; ++row) {
      SCOPED_TRACE(row);
      const float ticket = row < static_cast<int32_t>(Rows().size()) ? Rows()[row].ticketProgress : 0.0f;
      const float line = row < static_cast<int32_t>(Rows().size()) ? Rows()[row].lineProgress : 0.0f;
      EXPECT_EQ(ticket, std::count(c.tickets.begin(), c.tickets.end(), row) ? 1.0f : 0.0f);
      EXPECT_EQ(line, std::count(c.lines.begin(), c.lines.end(), row) ? 1.0f : 0.0f);
    }
  }
  // Bound without animation: the bars show it at once.
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_table->MarkLevelsReached(3);
  LayOut();
  EXPECT_FLOAT_EQ(RatioAt(RowView(8), "1"), 1.0f);
  EXPECT_FLOAT_EQ(RatioAt(RowView(7), "4"), 1.0f);
  EXPECT_FLOAT_EQ(RatioAt(RowView(5), "1"), 0.0f);
  EXPECT_FALSE(Playing(RowView(7), "2")) << "nothing animates";
  // A lost hand clears it; a new tier starts from nothing.
  m_table->ResetMainPrize();
  LayOut();
  EXPECT_FLOAT_EQ(RatioAt(RowView(8), "1"), 0.0f);
  EXPECT_FLOAT_EQ(RatioAt(RowView(7), "4"), 0.0f);
}

TEST_F(PokerFlipsPrizeTableTest, ScrollingToALevelPutsItsRowAtTheTop) {
  // Four rows fill the list: the lowest levels cannot come higher than the list's end.
  const struct {
    int32_t level;
    int32_t top;  // -1: unchanged
    bool separatorsAnimated;
  } cases[] = {{1, 5, false}, {4, 5, false},  {6, 3, false},  {9, 0, false},
               {10, 0, true}, {0, -1, false}, {11, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_NO_FATAL_FAILURE(Build(0));
    m_table->ScrollToLevel(5);
    LayOut();
    ASSERT_EQ(List().GetFirstShownPosition(), 4);
    m_table->ScrollToLevel(c.level);
    LayOut();
    EXPECT_EQ(List().GetFirstShownPosition(), c.top < 0 ? 4 : c.top);
    libvint::SRect list;
    libvint::SRect row;
    List().GetBounds(nullptr, list);
    if (c.level == 1) {
      RowView(8)->GetBounds(nullptr, row);
      EXPECT_EQ(row.bottom, list.bottom) << "the bottom row at the list's end";
    } else {
      RowView(List().GetFirstShownPosition())->GetBounds(nullptr, row);
      EXPECT_EQ(row.top, list.top) << "with no offset";
    }
    EXPECT_EQ(Set().separatorsObject->IsVisible(), c.separatorsAnimated);
    EXPECT_EQ(Set().staticSeparators->IsVisible(), !c.separatorsAnimated);
  }
}

TEST_F(PokerFlipsPrizeTableTest, APressOrAWheelTurnOnTheListStopsTheScrollHint) {
  const struct {
    uint32_t id;
    bool onList;
    bool stops;
  } cases[] = {{513, true, true}, {522, true, true}, {514, true, false}, {513, false, false}, {522, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.onList ? " on the list" : " elsewhere"));
    ASSERT_NO_FATAL_FAILURE(Build(0));
    m_table->ShowScrollHint(true);
    ASSERT_TRUE(Set().scrollHintObject->IsVisible());
    ASSERT_TRUE(AnimationOf(Set().scrollHintObject)->IsPlaying());
    libvint::IDisplayObject* sender = c.onList ? static_cast<libvint::IDisplayObject*>(&List())
                                               : static_cast<libvint::IDisplayObject*>(Set().mainPrizeContainer);
    EXPECT_EQ(m_table->OnMessage(sender, c.id, CTndVariant()), c.stops ? 0 : -1);
    EXPECT_EQ(Set().scrollHintObject->IsVisible(), !c.stops);
    EXPECT_EQ(AnimationOf(Set().scrollHintObject)->IsPlaying(), !c.stops);
  }
  // Hidden, the table takes nothing.
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_table->ShowScrollHint(true);
  ASSERT_TRUE(m_table->Show(false));
  EXPECT_EQ(m_table->OnMessage(&List(), 513, CTndVariant()), -1);
  EXPECT_TRUE(Set().scrollHintObject->IsVisible());
}

TEST_F(PokerFlipsPrizeTableTest, RowAnimationsResumeAtTheirRecordedFrameWhenTheRowsAreBoundAgain) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_table->ScrollToLevel(3);
  LayOut();
  m_table->AnimateLevelReached(3);
  m_table->AnimateLevelReached(10);
  LayOut();
  Advance(kTicketMs / 2);
  // Bound again halfway: the frame is recorded.
  m_table->GetProvider()->NotifyDataSetChanged();
  LayOut();
  const float recorded = Rows()[6].ticketFrameRatio;
  EXPECT_NEAR(recorded, 0.5f, 0.02f);
  const float mainPrizeFraction =
      static_cast<float>(AnimationOf(Set().mainPrizeTicketObject)->GetCurrentFrame()) / kMainPrizeTicketMs;

  // Leaving the orientation stops them; entering it again starts them where they were.
  m_table->SetOrientation(kLandscape);
  EXPECT_FALSE(Set().root->IsVisible());
  EXPECT_TRUE(Rows()[6].ticketStartRequested);
  EXPECT_FALSE(Rows()[6].ticketRunning);
  EXPECT_FALSE(AnimationOf(Set().mainPrizeTicketObject)->IsPlaying());
  m_table->Resize(kLandscape, m_stage.get());
  LayOut();
  EXPECT_TRUE(Set().root->IsVisible());
  EXPECT_EQ(List().GetFirstShownPosition() + List().GetNumChildren() - 1, 8)
      << "at the reached level's next one: none reached, the bottom row";
  m_table->ScrollToLevel(3);
  LayOut();
  libvint::CDisplayObject* ticket = ChildOf(RowView(6), "2");
  ASSERT_NE(ticket, nullptr);
  EXPECT_TRUE(AnimationOf(ticket)->IsPlaying());
  EXPECT_EQ(AnimationOf(ticket)->GetCurrentFrame(), static_cast<int32_t>((kTicketMs - 1) * recorded));
  EXPECT_TRUE(Rows()[6].ticketRunning);
  libvint::IAnimation* mainPrize = AnimationOf(Set().mainPrizeTicketObject);
  EXPECT_TRUE(mainPrize->IsPlaying());
  EXPECT_NEAR(static_cast<float>(mainPrize->GetCurrentFrame()) / kMainPrizeTicketMs, mainPrizeFraction, 0.01f);

  // A lost hand clears the progress and lets a running animation end, which fills the row again.
  m_table->ResetMainPrize();
  EXPECT_TRUE(Rows()[6].ticketRunning);
  EXPECT_FLOAT_EQ(Rows()[6].ticketProgress, 0.0f);
  Advance(kTicketMs);
  EXPECT_FALSE(Rows()[6].ticketRunning);
  EXPECT_FLOAT_EQ(Rows()[6].ticketProgress, 1.0f);
}

TEST_F(PokerFlipsPrizeTableTest, AnAnimationStartedButNotBoundAgainRestartsFromItsFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_table->AnimateLevelReached(1);
  LayOut();
  ASSERT_TRUE(Rows()[8].ticketRunning);
  Advance(kTicketMs / 2);
  m_table->SetOrientation(kLandscape);
  m_table->Resize(kLandscape, m_stage.get());
  LayOut();
  libvint::CDisplayObject* ticket = ChildOf(RowView(8), "2");
  ASSERT_NE(ticket, nullptr);
  EXPECT_TRUE(AnimationOf(ticket)->IsPlaying());
  EXPECT_EQ(AnimationOf(ticket)->GetCurrentFrame(), 0);
}

TEST_F(PokerFlipsPrizeTableTest, ACreationWithoutItsKeysIsRefused) {
  const struct {
    const char* what;
    std::function<void(CTndVariant& definitions, CTndVariant& tag)> change;
  } cases[] = {
      {"no prefix", [](CTndVariant&, CTndVariant& tag) { tag = ParseJson(R"({"other": 1})"); }},
      {"a prefix of another type",
       [](CTndVariant&, CTndVariant& tag) { tag.SetKey("prizeTableListDataProviderPrefix", 3); }},
      {"no bottom row", [](CTndVariant& d, CTndVariant&) { d.SetKey("pokerflipsPrizeTableItemLandscape", ""); }},
      {"no other rows",
       [](CTndVariant& d, CTndVariant&) {
         d.SetKey("pokerflipsPrizeTableItemPrizeConnectedLandscape", ParseJson("{}"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Build(0));
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    auto placed = m_stage->FindObjectByNameShared("pokerflipsPrizeTableCtrl");
    CTndVariant& tag = AsObject(placed)->GetTag();
    CTndVariant saved;
    saved.DeepCopyFrom(tag);
    c.change(definitions, tag);
    Table table;
    table.SetDataStorage(&m_storage);
    EXPECT_FALSE(table.Create(placed, definitions));
    tag.DeepCopyFrom(saved);
  }
  Table withoutStorage;
  EXPECT_FALSE(withoutStorage.Create(m_stage->FindObjectByNameShared("pokerflipsPrizeTableCtrl"), m_definitions));
}

// The game drives the table on its message thread while the render thread
// advances the row animations (their ends reported there) and binds the rows
// again; both sides take the stage lock.
TEST_F(PokerFlipsPrizeTableTest, DrivingTheTableWhileTheRenderThreadAdvancesItIsClean) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  std::atomic<bool> stop{false};
  std::atomic<int32_t> frames{0};
  std::thread render([&] {
    while (!stop) {
      m_stage->Lock();
      m_stage->AdvanceTime(40);
      m_stage->RequestLayout();
      m_stage->UpdateLayout();
      m_stage->Unlock();
      ++frames;
    }
  });
  for (int32_t round = 0; round < 300; ++round) {
    const int32_t level = 1 + round % 10;
    m_table->ScrollToLevel(level);
    m_table->AnimateLevelReached(level);
    if (round % 4 == 0) m_table->ResetMainPrize();
    if (round % 5 == 0) m_table->MarkLevelsReached(round % 9);
    if (round % 13 == 0) {
      m_table->SetOrientation(kLandscape);
      m_table->Resize(kLandscape, m_stage.get());
    }
    if (round % 17 == 0) m_table->ResetProgress();
  }
  while (frames < 50) std::this_thread::yield();
  stop = true;
  render.join();
  Advance(kMainPrizeTicketMs + 50);
  m_table->GetProvider()->NotifyDataSetChanged();
  LayOut();
  Advance(kMainPrizeTicketMs + 50);
  // The rows in view have seen their animations end; those out of view learn it when bound.
  const int32_t first = List().GetFirstShownPosition();
  for (int32_t row = first; row < first + List().GetNumChildren(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(Rows()[row].ticketRunning || Rows()[row].lineRunning);
  }
}

// The game lets its table go while the render thread makes a row for the
// list: here the table goes while the row's view is made. The row shows the
// level it was asked for, read before the table went.
TEST_F(PokerFlipsPrizeTableTest, ARowMadeWhileTheTableGoesAwayShowsItsLevel) {
  const struct {
    int32_t row;
    const char* text;
  } rows[] = {{8, "5 EUR"}, {4, "25 EUR"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    ASSERT_NO_FATAL_FAILURE(Build(0));
    const std::shared_ptr<Provider> provider = m_table->GetProvider();
    ASSERT_TRUE(m_creator.RegisterCreator("framelayout", [this](const CTndVariant& record) {
      m_table.reset();
      return libvint::CFrameLayout::CreateFromDefinition(record);
    }));
    const std::shared_ptr<libvint::CDisplayObject> view = provider->GetView(r.row, nullptr);
    ASSERT_TRUE(m_creator.RegisterCreator("framelayout", libvint::CFrameLayout::CreateFromDefinition));
    EXPECT_EQ(m_table, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextAt(view.get(), "3/0"), r.text);
    EXPECT_EQ(provider->GetView(r.row, nullptr), nullptr) << "no rows once the table has gone";
  }
}

TEST_F(PokerFlipsPrizeTableTest, ReachedLevelsShowGreenTheOthersLightTheTopPrizeGold) {
  ASSERT_NO_FATAL_FAILURE(Build(0));
  m_table->MarkLevelsReached(2);
  m_table->ScrollToLevel(3);
  LayOut();
  m_table->AnimateLevelReached(3);
  LayOut();
  Advance(kTicketMs + 50);
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(SavePicture(frame, "pokerflips_prize_table.png"));
  for (int32_t row : {6, 7, 8})
    EXPECT_TRUE(NearArgb(ColourOfRow(frame, row), kRowWon)) << row << " " << HexOf(ColourOfRow(frame, row));
  EXPECT_TRUE(NearArgb(ColourOfRow(frame, 5), kRowNormal)) << HexOf(ColourOfRow(frame, 5));
  libvint::SRect top;
  Set().mainPrizeContainer->GetBounds(nullptr, top);
  const SPixel gold = PixelAt(frame, top.left + 24, (top.top + top.bottom) / 2);
  EXPECT_TRUE(NearArgb(gold, kRowTopPrize)) << HexOf(gold);
}

}  // namespace
}  // namespace tandu_pokerflips
