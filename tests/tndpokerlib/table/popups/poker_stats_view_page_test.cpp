#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/popups/break_popup_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/popups/poker_stats_view_page.h"

namespace {

using breakpopuptest::CBreakPopupTest;
using tndpokerlib::CTndPokerStatsViewPage;

// A player of a tournament record: [chips, -, -, -, alias, -, place].
CTndVariant Player(int64_t chips, const char* alias, int64_t place) {
  CTndVariant player;
  player.PushBack(chips);
  for (int i = 0; i < 3; ++i) player.PushBack(int64_t{0});
  player.PushBack(alias);
  player.PushBack(int64_t{0});
  player.PushBack(place);
  return player;
}

CTndVariant Prize(int32_t first, int32_t last, const char* description) {
  CTndVariant prize;
  prize.SetKey("first", first);
  prize.SetKey("last", last);
  prize.GetOrAdd("prize")->SetKey("description", description);
  return prize;
}

class CStatsViewPageTest : public CBreakPopupTest {
 protected:
  void SetUp() override {
    CBreakPopupTest::SetUp();
    if (HasFatalFailure()) return;
    m_screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Lay();
    m_record = CTndVariant();
    CTndVariant players;
    players.PushBack(Player(48000, "ace", 1));
    players.PushBack(Player(15000, "hero", 5));
    m_record.SetKey("players", players);
    m_record.SetKey("playersleft", 120);
    m_record.SetKey("placesPaid", 90);
    m_record.SetKey("count", 100);
    m_record.SetKey("avgstack", uint64_t{10000});
    m_record.SetKey("bb", 20000);
  }
  void TearDown() override {
    m_page.reset();
    CBreakPopupTest::TearDown();
  }
  // Templates show their value in brackets; the amount formatters write plain numbers.
  tndpokerlib::STndMttBreakPopupSources StatsSources() {
    tndpokerlib::STndMttBreakPopupSources sources = Sources();
    sources.localizedText = [](const TTndString<char>& id) { return id + "[{0}]"; };
    sources.formatInBigBlinds = [](int64_t amount, int64_t bigBlind) {
      return TTndString<char>(std::to_string(amount / bigBlind).c_str());
    };
    return sources;
  }
  void MakePage() {
    m_page = std::make_unique<CTndPokerStatsViewPage>(StatsSources());
    CTndVariant data;
    data.SetKey("pageContainerDefPrefix", "mttStatsPage");
    m_page->SetPageData(data);
    m_page->SetTournamentId(kTournamentId);
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("mttBreakPopupPageSwitch"), m_definitions));
    ASSERT_TRUE(m_page->Show(true));
  }
  libvint::CTextField* Part(const char* suffix) const {
    return Named<libvint::CTextField>(std::string("mttStats") + suffix);
  }
  // The text of a part, or "-" while it is hidden.
  std::string Shown(const char* suffix) const {
    libvint::CDisplayObject* part = Named(std::string("mttStats") + suffix);
    if (!part || !part->IsVisible()) return "-";
    auto* field = dynamic_cast<libvint::CTextField*>(part);
    return field ? std::string(field->GetText().c_str()) : "shown";
  }

  std::unique_ptr<CTndPokerStatsViewPage> m_page;
};

TEST_F(CStatsViewPageTest, ShowsTheFiguresOfTheTournamentRecord) {
  struct SCase {
    const char* name;
    std::function<void(CTndVariant&)> change;
    const char* figure;
    std::vector<std::string> shown;
  } cases[] = {
      {"outside the money",
       [](CTndVariant&) {},
       "PlayersUntilMoneyValue",
       {"30", "mtt.break.stats.playersUntilMoney[{0}]", "-"}},
      {"in the money with prize ranges",
       [](CTndVariant& record) {
         record.SetKey("playersleft", 85);
         CTndVariant prizes;
         prizes.PushBack(Prize(81, 90, "$20"));
         prizes.PushBack(Prize(71, 80, "$30"));
         record.SetKey("prizes", prizes);
       },
       "PlayersUntilMoneyValue",
       {"-", "mtt.break.stats.nextPrize[$20]", "shown"}},
      {"in the money without a matching prize",
       [](CTndVariant& record) { record.SetKey("playersleft", 85); },
       "PlayersUntilMoneyValue",
       {"-", "mtt.break.stats.nextPrize[common.text.notAvailableAbbrev[{0}]]", "shown"}},
      {"place 5 of 100", [](CTndVariant&) {}, "TopPercentOfFieldValue", {"5", "mtt.break.stats.topPercentOfField[5]"}},
      {"a field of 0", [](CTndVariant& record) { record.SetKey("count", 0); }, "TopPercentOfFieldValue", {"-", "-"}},
      {"15000 against 10000",
       [](CTndVariant&) {},
       "YourStackComparedToAverageValue",
       {"1.5", "mtt.break.stats.yourStackComparedToAverage[1.5]"}},
      {"the leader", [](CTndVariant&) {}, "CurrentLeaderAlias", {"ace", "mtt.break.stats.chips[48000]"}},
      {"no players",
       [](CTndVariant& record) { record.GetMapPtr()->erase("players"); },
       "CurrentLeaderAlias",
       {"-", "-"}},
      {"no place 1",
       [](CTndVariant& record) {
         CTndVariant players;
         players.PushBack(Player(15000, "hero", 5));
         record.SetKey("players", players);
       },
       "CurrentLeaderAlias",
       {"-", "-"}},
      {"players left", [](CTndVariant&) {}, "NumOfPlayersLeftValue", {"120"}},
  };
  const std::vector<std::vector<const char*>> parts = {
      {"PlayersUntilMoneyValue", "PlayersUntilMoneyOrPrizeText", "PayJumpIcon"},
      {"TopPercentOfFieldValue", "TopPercentOfFieldText"},
      {"YourStackComparedToAverageValue", "YourStackComparedToAverageText"},
      {"CurrentLeaderAlias", "CurrentLeaderChips"},
      {"NumOfPlayersLeftValue"},
  };
  const CTndVariant base = m_record;
  for (const SCase& test : cases) {
    m_record = base;
    test.change(m_record);
    MakePage();
    for (const auto& group : parts) {
      if (std::string(group[0]) != test.figure) continue;
      std::vector<std::string> shown;
      for (const char* suffix : group) shown.push_back(Shown(suffix));
      EXPECT_EQ(shown, test.shown) << test.name;
    }
    m_page.reset();
    m_stage->RemoveChild(m_screen.get());
    m_screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    m_stage->AddChild(m_screen);
  }
}

TEST_F(CStatsViewPageTest, SwitchesTheStackToTheNextLevelsBigBlindBeforeItStarts) {
  CTndVariant* next = m_record.GetOrAdd("nextLevel");
  next->SetKey("time", static_cast<uint64_t>(kStart + 100));
  next->SetKey("bb", 40000);
  MakePage();
  EXPECT_EQ(Shown("YourStackInBBValue"), "75");
  EXPECT_EQ(Shown("YourStackInBBText"), "mtt.break.stats.yourStack[75 BB]");
  libvint::CDisplayObject* value = Named("mttStatsYourStackInBBValue");
  EXPECT_EQ(value->GetTimerInterval(), 40000) << "100 s away less the 60 s lead";
  EXPECT_EQ(m_page->OnMessage(value, 275, CTndVariant()), 0);
  EXPECT_EQ(Shown("YourStackInBBValue"), "37");
  EXPECT_EQ(Shown("YourStackInBBText"), "mtt.break.stats.yourStackOnNextLevel[37 BB]");
  EXPECT_EQ(value->GetTimerInterval(), 0);
  // Within the lead the next level shows at once; a level long past arms nothing.
  m_now = kStart + 50;
  EXPECT_EQ(m_page->OnMessage(Named("mttStats"), 275, CTndVariant()), 0);
  EXPECT_EQ(Shown("YourStackInBBValue"), "37");
  m_now = kStart + 1000;
  EXPECT_EQ(m_page->OnMessage(Named("mttStats"), 275, CTndVariant()), 0);
  EXPECT_EQ(Shown("YourStackInBBValue"), "75");
  EXPECT_EQ(value->GetTimerInterval(), 0) << "no timer beyond a day";
}

TEST_F(CStatsViewPageTest, RefreshesHalfASecondAfterItsTournamentsAddOns) {
  MakePage();
  libvint::CDisplayObject* root = Named("mttStats");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED,
                              CTndVariant().SetUInt64(kTournamentId + 1)),
            -1);
  EXPECT_EQ(root->GetTimerInterval(), 0);
  EXPECT_EQ(m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED,
                              CTndVariant().SetUInt64(kTournamentId)),
            -1);
  EXPECT_EQ(root->GetTimerInterval(), 500);
  m_record.SetKey("playersleft", 110);
  EXPECT_EQ(m_page->OnMessage(root, 275, CTndVariant()), 0);
  EXPECT_EQ(Shown("NumOfPlayersLeftValue"), "110");
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(m_page->OnMessage(root, 275, CTndVariant()), -1) << "hidden pages ignore messages";
}

}  // namespace

namespace {

// The break page the application's tournament table makes for the
// statistics look: the statistics page behind the popup's page interface.
class CStatsBreakPage : public tndpokerlib::ITndPokerMttBreakAdvancedPopupPage {
 public:
  explicit CStatsBreakPage(std::unique_ptr<CTndPokerStatsViewPage> page) : m_page(std::move(page)) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    return m_page->OnMessage(sender, id, data);
  }
  std::shared_ptr<libvint::IDisplayObject> GetPageRootObject() override { return m_page->GetRootObject(); }
  TTndString<char> GetPageTitle() override { return m_page->GetPageTitle(); }
  void SetPageData(const CTndVariant& data) override { m_page->SetPageData(data); }
  void SetShowData(const CTndVariant&) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    return m_page->Create(parent, definitions);
  }
  bool IsShown() override { return m_page->IsShown(); }
  bool Show(bool show) override { return m_page->Show(show); }
  void SetOrientation(int32_t orientation, int32_t extra) override { m_page->SetOrientation(orientation, extra); }
  void Resize(int32_t orientation, libvint::IStage* stage) override { m_page->Resize(orientation, stage); }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_page->GetRootObject(); }

 private:
  std::unique_ptr<CTndPokerStatsViewPage> m_page;
};

TEST_F(CStatsViewPageTest, DrawsTheBreakPopupWithItsStatisticsPage) {
  m_stage->RemoveChild(m_screen.get());
  m_record.SetKey("playersleft", 85);
  CTndVariant prizes;
  prizes.PushBack(Prize(81, 90, "$20"));
  m_record.SetKey("prizes", prizes);
  m_record.SetKey("breakEnds", static_cast<uint64_t>(kStart + 45));
  MakePopup(
      [this](
          const tndpokerlib::CTndPokerMttBreakAdvancedPopup::CPageDescriptor& descriptor,
          breakpopuptest::CTestBreakPopup& popup) -> std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> {
        if (descriptor.lookId != 1) return std::make_unique<breakpopuptest::CPageDouble>(descriptor.creationData);
        auto page = std::make_unique<CTndPokerStatsViewPage>(StatsSources());
        page->SetTournamentId(popup.GetTournamentId());
        page->SetPageData(descriptor.creationData);
        return std::make_unique<CStatsBreakPage>(std::move(page));
      });
  m_popup->SetStakeText("$5.50");
  ASSERT_TRUE(m_popup->Show(true));
  Lay();
  Frame();
  Lay();
  const auto frame = Frame();
  Keep(frame, "break_popup.png");

  const auto pixel = [&](int32_t x, int32_t y) { return PixelAt(frame, x, y); };
  const SPixel panel = pixel(120 + 30, 120 + 300);
  EXPECT_TRUE(panel.r == 22 && panel.g == 34 && panel.b == 56) << "the panel";
  EXPECT_TRUE(IsBlack(pixel(100, 100))) << "outside the popup";
  const auto brightest = [&](int32_t left, int32_t top, int32_t width, int32_t height, int channel) {
    int32_t best = 0;
    for (int32_t y = top; y < top + height; ++y) {
      for (int32_t x = left; x < left + width; ++x) {
        const SPixel p = pixel(x, y);
        best = std::max<int32_t>(best, channel == 0 ? p.r : (channel == 1 ? p.g : p.b));
      }
    }
    return best;
  };
  // 45 s left: the counter is in the close-to-end colour, an orange red.
  EXPECT_GT(brightest(360, 142, 80, 28, 0), 200) << "the counter's red";
  EXPECT_LT(brightest(360, 142, 80, 28, 2), 100) << "little blue in the counter";
  EXPECT_GT(brightest(140 + 10, 184 + 10, 24, 24, 0), 200) << "the leader's crown";
  const SPixel jump = pixel(140 + 270 + 11, 184 + 46 + 14);
  EXPECT_TRUE(jump.g > 120 && jump.r < 100) << "the pay-jump arrow";
  const SPixel selected = pixel(340 + 24, 412 + 4);
  EXPECT_TRUE(selected.b > 200 && selected.r < 60) << "the statistics page's highlighted button";
  const SPixel other = pixel(400 + 24, 412 + 4);
  EXPECT_TRUE(other.r == 50 && other.g == 70 && other.b == 110) << "the play page's button";
}

}  // namespace
