#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/selectors/mtt_list_fixture.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;
using Paths = CLobbyGamesSelectorMttListDataProvider::SMttListChildPaths;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 420;
constexpr int32_t kRow = 44;
constexpr SPixel kDefault{70, 70, 70, 255};
constexpr SPixel kAvailable{0, 112, 0, 255};
constexpr SPixel kLateReg{160, 80, 0, 255};
constexpr SPixel kClosed{150, 0, 0, 255};
constexpr SPixel kEven{34, 34, 34, 255};
constexpr SPixel kOdd{48, 48, 48, 255};

// The bingo promotion: tournaments tagged "bingo" play for it.
class CBingoDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IBingoPromotionProviderItem> {
 public:
  int32_t GetTierCount() override { return 0; }
  bool HasTierBoard(int32_t) override { return false; }
  bool IsJackpotSngInPromotion(int32_t) override { return false; }
  bool IsCashGameInPromotion(int32_t) override { return false; }
  bool IsSngInPromotion(int32_t) override { return false; }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant& tags) override {
    for (const TTndString<char>& tag : TndRecord::Texts(tags))
      if (tag == "bingo") return true;
    return false;
  }
  bool IsTableInPromotion(tndpokerlib::ITndPokerTable*) override { return false; }
  int32_t FindTierForTable(tndpokerlib::ITndPokerTable*) override { return -1; }
  bool GetTierBoard(int32_t, std::vector<TTndString<char>>&) override { return false; }
  int32_t GetTierCollectedCards(int32_t) override { return 0; }
  int32_t GetTierRemainingHands(int32_t) override { return 0; }
  tndpokerlib::SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t) override { return {}; }
  int32_t GetTierPatternCount(int32_t) override { return 0; }
  int32_t GetTierPatternPrizeCount(int32_t, int32_t) override { return 0; }
  int32_t GetTierPatternNumber(int32_t, int32_t) override { return 0; }
  bool GetTierPatternPrize(int32_t, int32_t, int32_t, tndpokerlib::SBingoPromoPrize&) override { return false; }
  bool IsTierExhausted(int32_t) override { return false; }
  void RequestHistory() override {}
  int32_t GetHistoryCount() override { return 0; }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t) override { return nullptr; }
  int32_t GetTierFirstJackpotSng(int32_t) override { return 0; }
  int32_t GetTierFirstCashGame(int32_t) override { return 0; }
  bool GetTierFirstTournamentTag(int32_t, TTndString<char>&) override { return false; }
};

int32_t CountInBounds(const platform::gpu::SRgbaImage& image, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, top); y < std::min(image.height, bottom); ++y)
    for (int32_t x = std::max(0, left); x < std::min(image.width, right); ++x)
      count += PixelAt(image, x, y) == colour ? 1 : 0;
  return count;
}

// The list's rows made from the asset set's templates (mttList.rdf) by the
// provider on the real tables, in a list view on a stage of 800 x 420 drawn
// by the software renderer; the server's clock and the timers' clock driven
// by the test.
class MttListRowsDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    platform::clock::UseSourceForTests([this] { return m_monotonicNs.load(); });
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/mttList.rdf", kWidth, kHeight));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/mttList.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), nullptr);
    m_owner.SetStage(m_stage);
  }
  void TearDown() override {
    if (m_provider) m_provider->StopWorker();
    m_provider.reset();
    m_list.reset();
    m_owner.SetStage(nullptr);
    platform::clock::UseSystemWallSource();
    platform::clock::UseSystemSource();
    CAssetSetTest::TearDown();
  }

  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = &m_store;
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.bingoItem = &m_bingo;
    services.brandCode = "brandA";
    services.deviceOrientation = [] { return 2; };
    return services;
  }
  void Add(const std::string& json) {
    CTndVariant record = ParseJson(json);
    record.SetKey("tournamentType", "MTT");
    m_store.m_tournaments.ApplyTournamentsUpdate(record, "");
  }
  std::string At(int64_t offset) const { return std::to_string(kNow + offset); }

  // The six tournaments of the picture, rows shown in this order: late
  // registration, two upcoming at one start (the dearer first), a later one,
  // a running one closed for entry, an ended one.
  void AddTournaments() {
    Add(R"({"trid": 1, "tname": "Late", "time": )" + At(-1200) + R"(, "running": true, "registrationCloses": )" +
        At(3601) + R"(, "buyIn": 1000, "prizePool": 50000, "count": 40, "playersleft": 31,
            "tournamentTags": ["satellite", "turbo", "bingo"], "extraLinks": {"twitch": {"brandA": "live"}}})");
    Add(R"({"trid": 2, "tname": "Soon", "time": )" + At(3000) + R"(, "registrationCloses": )" + At(3000) +
        R"(, "buyIn": 500, "count": 12, "seats": 9, "templateId": 7, "tournamentTags": ["turbo"]})");
    Add(R"({"trid": 3, "tname": "Closed", "time": )" + At(3000) + R"(, "registrationCloses": )" + At(-300) +
        R"(, "buyIn": 300, "__registered": true, "tournamentTags": ["trophy"], "extraLinks": {"twitch": "{oops"}})");
    Add(R"({"trid": 4, "tname": "Later", "time": )" + At(7200) + R"(, "buyIn": 0, "prizePool": 1000,
            "totalBountyPrizes": 500, "templateId": 8, "durationEstimateSeconds": 5400, "mysteryProgressive": true,
            "tournamentTags": ["bounty", "hyper", "flip"], "rebuyRules": {"rebuys": {"chips": 1}, "addon": {"chips": 2}},
            "extraLinks": {"promo": "{\"brandA\": \"https://example.invalid\"}"}})");
    Add(R"({"trid": 5, "tname": "Ended", "time": )" + At(-36000) + R"(, "tournamentStatus": "ENDED", "seats": 7})");
    Add(R"({"trid": 6, "tname": "Running", "time": )" + At(-600) + R"(, "running": true, "playersleft": 9,
            "count": 20, "rebuyRules": {"addon": {"chips": 2}}, "tournamentTags": ["slow", "bounty"]})");
    // A ticket for the 5.00 turbos.
    m_store.m_tickets.ApplyTickets(ParseJson(R"({"tourtickets": [[1, "T", )" + At(86400) +
                                             R"(, 500, {"trnids": [], "tags": ["turbo"]}, "active", 1]]})"),
                                   false);
  }
  void MakeList() {
    m_provider = std::make_shared<CProbedProvider>(&m_owner, Services());
    ASSERT_TRUE(m_provider->Init(m_definitions, "mttList"));
    m_provider->SetFavorites(ParseJson(R"({"7": true})"));
    m_provider->StartWorker();
    ASSERT_TRUE(m_provider->WaitUntilNotified());
    m_stage->Lock();
    m_list = std::dynamic_pointer_cast<libvint::CListView>(m_creator.CreateFromDefinition(Member("mttListView")));
    ASSERT_NE(nullptr, m_list);
    m_screen->AddChild(m_list);
    m_list->SetDataProvider(m_provider);
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  const CTndVariant& Member(const char* key) { return TndRecord::Member(m_definitions, key); }
  libvint::CDisplayObject* Element(libvint::CDisplayObject* row, Paths::EElement element) {
    const auto& path = m_provider->GetListChildPaths(2).paths[element];
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(row, path).get());
  }
  libvint::CDisplayObject* RowView(int32_t position) {
    return dynamic_cast<libvint::CDisplayObject*>(m_list->GetChildAt(position).get());
  }
  std::string TextOf(libvint::CDisplayObject* object) {
    auto* field = dynamic_cast<libvint::CTextField*>(object);
    return field != nullptr ? std::string(field->GetText().c_str()) : "<none>";
  }
  // One timer step of the stage half a second on.
  void Tick() {
    m_monotonicNs += 500'000'000;
    m_stage->Lock();
    m_stage->AdvanceTime(500);
    m_stage->Unlock();
  }

  std::atomic<int64_t> m_now{kNow};
  std::atomic<int64_t> m_monotonicNs{1'000'000'000};
  CListStore m_store;
  COwner m_owner;
  CBingoDouble m_bingo;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  std::shared_ptr<CProbedProvider> m_provider;
  std::shared_ptr<libvint::CListView> m_list;
};

TEST_F(MttListRowsDrawTest, RowsShowTheirFirstColumnColourAndAlternateBackgroundsInTheFrame) {
  AddTournaments();
  ASSERT_NO_FATAL_FAILURE(MakeList());
  ASSERT_EQ(7, m_provider->GetCount()) << "six rows and the trailing row";
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "mtt_list_rows.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "tournament list rows: " << picture << "\n";

  struct SRow {
    uint64_t trid;
    SPixel firstColumn;
  } rows[] = {{1, kLateReg}, {2, kAvailable}, {3, kClosed}, {4, kDefault}, {6, kClosed}, {5, kClosed}};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(rows[i].trid, m_provider->GetTournamentIdAt(i));
    const int32_t top = i * kRow;
    EXPECT_GT(CountInBounds(frame, 0, top, 150, top + kRow, rows[i].firstColumn), 150 * kRow * 3 / 4);
    // Counted from 1, the 1st, 3rd and 5th rows are odd.
    const SPixel background = i % 2 == 0 ? kOdd : kEven;
    const SPixel other = i % 2 == 0 ? kEven : kOdd;
    EXPECT_GT(CountInBounds(frame, 300, top, 400, top + kRow, background), 100 * kRow * 9 / 10);
    EXPECT_EQ(0, CountInBounds(frame, 150, top, 800, top + kRow, other));
  }
  EXPECT_GT(CountInBounds(frame, 0, 6 * kRow, kWidth, 6 * kRow + 24, SPixel{16, 16, 16, 255}), kWidth * 24 * 9 / 10)
      << "the trailing row";
}

TEST_F(MttListRowsDrawTest, PortraitRowsAndTheDetailsRowFlipTheParityOfTheRowsBelowIt) {
  AddTournaments();
  ASSERT_NO_FATAL_FAILURE(MakeList());
  m_stage->Lock();
  ASSERT_TRUE(m_provider->SetOrientation(1));
  ASSERT_TRUE(m_provider->ToggleExpandedAt(1));
  // A new orientation gets a list of its own, as the page lays itself out again.
  m_list->RemoveFromParent();
  m_list = std::dynamic_pointer_cast<libvint::CListView>(m_creator.CreateFromDefinition(Member("mttListView")));
  ASSERT_NE(nullptr, m_list);
  m_screen->AddChild(m_list);
  m_list->SetDataProvider(m_provider);
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  m_stage->Unlock();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "mtt_list_rows_portrait.png")
          .string(),
      frame));
  constexpr int32_t kPortraitRow = 56;
  constexpr int32_t kDetails = 96;
  struct SRow {
    int32_t top;
    SPixel firstColumn;
    SPixel background;
  } rows[] = {{0, kLateReg, kOdd},
              {kPortraitRow, kAvailable, kEven},
              {2 * kPortraitRow + kDetails, kClosed, kOdd},
              {3 * kPortraitRow + kDetails, kDefault, kEven}};
  for (const SRow& row : rows) {
    SCOPED_TRACE("row at " + std::to_string(row.top));
    EXPECT_GT(CountInBounds(frame, 0, row.top, 130, row.top + kPortraitRow, row.firstColumn),
              130 * kPortraitRow * 3 / 4);
    EXPECT_GT(CountInBounds(frame, 320, row.top, 420, row.top + kPortraitRow, row.background),
              100 * kPortraitRow * 9 / 10);
    EXPECT_EQ(0, CountInBounds(frame, 130, row.top, kWidth, row.top + kPortraitRow, SPixel{26, 58, 90, 255}));
  }
  EXPECT_GT(CountInBounds(frame, 0, 2 * kPortraitRow, kWidth, 2 * kPortraitRow + kDetails, SPixel{26, 58, 90, 255}),
            kWidth * kDetails * 9 / 10)
      << "the details row under the second row";
  EXPECT_EQ(
      "Soon",
      TextOf(dynamic_cast<libvint::CDisplayObject*>(
          libvint::TndGetChildByIndices(RowView(1), m_provider->GetListChildPaths(1).paths[Paths::kTextTournamentName])
              .get())));
}

TEST_F(MttListRowsDrawTest, EachRowShowsTheIconsAndTextsOfItsTournament) {
  AddTournaments();
  ASSERT_NO_FATAL_FAILURE(MakeList());
  struct SCase {
    Paths::EElement element;
    // Per row, in display order: 1 shown, 0 hidden, - inside an icon strip that is hidden.
    const char* visible;
  } cases[] = {
      {Paths::kIconTrophy, "001000"},
      {Paths::kContainerTournamentIcons, "110100"},
      {Paths::kIconTickets, "010000"},
      {Paths::kIconTwitch, "10-0--"},
      {Paths::kIconPromo, "00-1--"},
      {Paths::kIconBingoPromo, "10-0--"},
      {Paths::kTextBuyIn, "110111"},
      {Paths::kIconRegisteredIndicator, "001000"},
      {Paths::kIconSeats6, "101110"},
      {Paths::kIconSeats9, "010000"},
      {Paths::kContainerRebuy, "000110"},
      {Paths::kIconTourTypeIndicator1, "110110"},
      {Paths::kIconTourTypeIndicator2, "100100"},
      {Paths::kIconBounty, "000110"},
      {Paths::kContainerFavoritesIcons, "010100"},
      {Paths::kIconFavoritesSelected, "010000"},
      {Paths::kIconFavoritesNormal, "000100"},
      {Paths::kIconPinned, "000000"},
  };
  m_stage->Lock();
  for (const SCase& c : cases) {
    std::string visible;
    for (int32_t p = 0; p < 6; ++p) {
      libvint::CDisplayObject* element = Element(RowView(p), c.element);
      const bool stripShown = Element(RowView(p), Paths::kContainerTournamentIcons)->IsVisible();
      // The strip's marks are only set while it shows.
      const bool insideStrip =
          c.element == Paths::kIconTwitch || c.element == Paths::kIconBingoPromo || c.element == Paths::kIconPromo;
      visible += insideStrip && !stripShown ? '-' : element == nullptr ? '?' : element->IsVisible() ? '1' : '0';
    }
    EXPECT_EQ(c.visible, visible) << Paths::kKeys[c.element];
  }
  const auto texture = [&](int32_t p, Paths::EElement e) {
    auto* image = dynamic_cast<libvint::CImage*>(Element(RowView(p), e));
    return image != nullptr ? std::string(image->GetTextureName().c_str()) : "<none>";
  };
  EXPECT_EQ("lobby/mttListQualifier", texture(0, Paths::kIconTourTypeIndicator1)) << "satellite first";
  EXPECT_EQ("lobby/mttListTurbo", texture(0, Paths::kIconTourTypeIndicator2));
  EXPECT_EQ("lobby/mttListTurbo", texture(1, Paths::kIconTourTypeIndicator1)) << "a turbo alone";
  EXPECT_EQ("lobby/mttListFlip", texture(3, Paths::kIconTourTypeIndicator1));
  EXPECT_EQ("lobby/mttListHyper", texture(3, Paths::kIconTourTypeIndicator2));
  EXPECT_EQ("lobby/mttListBountyMystery", texture(3, Paths::kIconBounty));
  EXPECT_EQ("lobby/mttListSlow", texture(4, Paths::kIconTourTypeIndicator1));
  EXPECT_EQ("lobby/mttListBounty", texture(4, Paths::kIconBounty));

  const auto text = [&](int32_t p, Paths::EElement e) { return TextOf(Element(RowView(p), e)); };
  const std::string money1000 = m_formatter->FormatMoney(1000, 0).c_str();
  EXPECT_EQ(money1000, text(0, Paths::kTextBuyIn));
  EXPECT_EQ("Freeroll", text(3, Paths::kTextBuyIn));
  EXPECT_EQ(std::string(m_formatter->FormatMoney(1500, 1).c_str()), text(3, Paths::kTextPrizepool))
      << "bounty prizes join the pool";
  EXPECT_EQ("", text(1, Paths::kTextPrizepool));
  EXPECT_EQ("31/40", text(0, Paths::kTextPlayers));
  EXPECT_EQ("12", text(1, Paths::kTextPlayers)) << "not running: no players left";
  EXPECT_EQ("9/20", text(4, Paths::kTextPlayers));
  EXPECT_EQ("R/A", text(3, Paths::kTextRebuyAddonIndicator));
  EXPECT_EQ("A", text(4, Paths::kTextRebuyAddonIndicator));
  EXPECT_EQ(std::string(tndpokerlib::TndFormatLocalDateTime(kNow + 7200 + 5400, "%H:%M", true, false).c_str()),
            text(3, Paths::kTextEstimated));
  EXPECT_EQ("", text(1, Paths::kTextEstimated));
  EXPECT_EQ(8,
            TndRecord::Member(Element(RowView(3), Paths::kContainerFavoritesIcons)->GetTag(), "templateId").ToInt32());
  m_stage->Unlock();
}

TEST_F(MttListRowsDrawTest, TheLateRegistrationCountdownTicksToZeroKeepingItsRightEdge) {
  AddTournaments();
  ASSERT_NO_FATAL_FAILURE(MakeList());
  m_stage->Lock();
  auto* clock = dynamic_cast<libvint::CTextField*>(Element(RowView(0), Paths::kFirstColumnTimeText));
  ASSERT_NE(nullptr, clock);
  EXPECT_EQ("1:00:01", TextOf(clock));
  EXPECT_EQ(500, clock->GetTimerInterval());
  const int32_t right = clock->GetX() + clock->GetWidth();
  const int32_t width = clock->GetWidth();
  EXPECT_EQ(0, Element(RowView(1), Paths::kFirstColumnTimeText)->GetTimerInterval()) << "no countdown there";
  m_stage->Unlock();

  struct SStep {
    int64_t now;
    const char* text;
  } steps[] = {{2, "59:59"}, {3, "59:58"}, {3600, "00:01"}, {3601, "00:00"}, {3610, "00:00"}};
  for (const SStep& step : steps) {
    m_now = kNow + step.now;
    Tick();
    m_stage->Lock();
    EXPECT_EQ(step.text, TextOf(clock)) << "at " << step.now;
    EXPECT_EQ(right, clock->GetX() + clock->GetWidth()) << "the right edge stays";
    m_stage->Unlock();
  }
  EXPECT_LT(clock->GetWidth(), width) << "the clock lost its hours";

  // A page that is not shown stops the clock at its next tick.
  m_owner.m_shown = false;
  Tick();
  EXPECT_EQ(0, clock->GetTimerInterval());
}

TEST_F(MttListRowsDrawTest, FirstColumnStatesFollowTheServerClock) {
  ASSERT_NO_FATAL_FAILURE(MakeList());
  const CLobbyGamesSelectorMttListDataProvider::SFirstColumnState none;
  struct SCase {
    const char* what;
    std::string record;
    int64_t now;
    uint32_t color;
    const char* label;
    std::string value;
    bool countdown;
  };
  const uint32_t defaultColor = 0xFF464646;
  const uint32_t available = 0xFF007000;
  const uint32_t late = 0xFFA05000;
  const uint32_t closed = 0xFF960000;
  const std::string inFiftyMinutes = R"("time": )" + At(3000);
  const SCase cases[] = {
      {"open until the start, in 50 minutes", "{" + inFiftyMinutes + R"(, "registrationCloses": )" + At(3000) + "}", 0,
       available, "Starts in", "50m", false},
      {"in two hours", "{\"time\": " + At(7200) + "}", 0, defaultColor, "Starts", "", false},
      {"registration closed 5 minutes ago", "{" + inFiftyMinutes + R"(, "registrationCloses": )" + At(-300) + "}", 0,
       closed, "Starts in", "50m", false},
      {"registration closes before the start", "{" + inFiftyMinutes + R"(, "registrationCloses": )" + At(1800) + "}", 0,
       available, "Registration closes in", "30m", false},
      {"no registration end", "{" + inFiftyMinutes + "}", 0, closed, "Starts in", "50m", false},
      {"late registration inside the window",
       R"({"time": )" + At(-1200) + R"(, "registrationCloses": )" + At(180) + "}", 0, late, "Late reg. ends in",
       "03:00", true},
      {"late registration outside the window",
       R"({"time": )" + At(-1200) + R"(, "registrationCloses": )" + At(7200) + "}", 0, late, "Late reg. ends in",
       "2h 0m", false},
      {"late registration without entry",
       R"({"time": )" + At(-1200) + R"(, "registrationCloses": )" + At(180) + R"(, "entryAllowed": false})", 0, closed,
       "Running for", "20m", false},
      {"running without a registration end", R"({"time": )" + At(-4000) + "}", 0, closed, "Running for", "1h 7m",
       false},
      {"ended without an end", R"({"time": )" + At(-4000) + R"(, "tournamentStatus": "ENDED"})", 0, closed, "Ran for",
       "", false},
      {"ended", R"({"time": )" + At(-4000) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + At(-400) + "}",
       0, closed, "Ran for", "1h 0m", false},
      {"the start reached on the clock", "{" + inFiftyMinutes + R"(, "registrationCloses": )" + At(3300) + "}", 3000,
       late, "Late reg. ends in", "05:00", true},
      {"no start", R"({"tname": "x"})", 0, none.color, "", "", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_now = kNow + c.now;
    CLobbyGamesSelectorMttListDataProvider::SFirstColumnState state;
    m_provider->GetFirstColumnState(ParseJson(c.record), state.color, state.label, state.value, state.countdownEnd);
    EXPECT_EQ(c.color, state.color);
    EXPECT_EQ(c.label, std::string(state.label.c_str()));
    if (c.value.empty() && std::string(c.label) == "Starts") {
      EXPECT_EQ(std::string(tndpokerlib::TndFormatDateTime(kNow + 7200, 0, &m_texts).c_str()), state.value.c_str());
    } else {
      EXPECT_EQ(c.value, state.value.c_str());
    }
    EXPECT_EQ(c.countdown, state.countdownEnd != 0);
  }
}

}  // namespace
}  // namespace mtttest
