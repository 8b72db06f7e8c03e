#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "foundation/server_clock.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/table/popups/poker_table_history_anchor.h"
#include "tndpokerlib/table/popups/poker_table_player_hand_history_popup.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace {

using tndpokerlib::CTndPokerTablePlayerHandHistoryPopup;

// A seat view with a history anchor: a 50 x 50 quad on the stage.
class CAnchoredSeat : public tndpokerlib::ITndPokerTablePlayerContainer,
                      public tndpokerlib::ITndPokerTableHistoryAnchor {
 public:
  explicit CAnchoredSeat(std::shared_ptr<libvint::CDisplayObject> anchor) : m_anchor(std::move(anchor)) {}
  std::shared_ptr<libvint::IDisplayObject> GetHistoryAnchor() override { return m_anchor; }
  int32_t GetSeatIndex() const override { return 0; }
  void SetSeatIndex(int32_t) override {}
  int32_t GetServerSeat() const override { return 0; }
  TTndString<char> GetPlayerAlias() const override { return {}; }
  bool HasHoleCards() const override { return false; }
  void Update(const tndpokerlib::CTndPokerTableDataPlayerState&) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override { return true; }
  bool IsShown() override { return true; }
  bool Show(bool) override { return true; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_anchor; }

  std::shared_ptr<libvint::CDisplayObject> m_anchor;
};

// The scripted table with the seat views of its three players, whose anchors the test places.
class CHistoryTable : public seatstest::CViewsTestTable {
 public:
  bool GetPlayerContainer(int32_t index, std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>& out) override {
    const auto found = seats.find(index);
    if (found == seats.end()) return false;
    out = found->second;
    return true;
  }
  libvint::IStage* GetCurrentGameStage() override { return gameStage; }
  bool IsAmountInBigBlinds(bool) override { return inBigBlinds; }

  std::map<int32_t, std::shared_ptr<CAnchoredSeat>> seats;
  libvint::IStage* gameStage = nullptr;
  bool inBigBlinds = false;
};

constexpr const char* kPopup = R"({
  type: "framelayout", name: "historyScreen", layout_width: "match_parent", layout_height: "match_parent"
  children: [
    {
      type: "framelayout", name: "playerHandHistoryPopup", layout_width: 300, layout_height: 160,
      tag: { dynamicDataUpdate: %FOLLOW% }
      children: [
        { type: "text", name: "playerHandHistoryPopupToggleButton", font: "mono", font_size: 10,
          layout_width: 80, layout_height: 16 },
        { type: "framelayout", name: "playerHandHistoryPopupHandCardsContainer", layout_width: 200, layout_height: 40,
          children: [
            { type: "image", name: "playerHandHistoryPopupCard0" },
            { type: "image", name: "playerHandHistoryPopupCard1" },
            { type: "image", name: "playerHandHistoryPopupCard2" },
            { type: "image", name: "playerHandHistoryPopupCard3" },
          ] },
        { type: "framelayout", name: "playerHandHistoryPopupScrollLayout", layout_width: 300, layout_height: 100,
          children: [ { type: "text", name: "playerHandHistoryPopupTextHistory", font: "mono", font_size: 10,
                        layout_width: 300, layout_height: 100 } ] },
      ]
    },
  ]
})";

class CHandHistoryPopupTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([] { return int64_t{1800000000}; });
    m_script = tndpokerlib::testing::ReadTableScript("cash_hand.jsonl");
    ASSERT_FALSE(m_script.empty());
    m_table.gameStage = m_stage.get();
  }
  void TearDown() override {
    m_popup.reset();
    platform::clock::UseSystemWallSource();
    controlstest::CControlsTest::TearDown();
  }
  // The popup on `ui` (the test's stage by default), the seats' anchors on
  // the test's stage.
  void Make(bool follow, libvint::CStage* ui = nullptr) {
    if (ui == nullptr) ui = m_stage.get();
    std::string text = kPopup;
    text.replace(text.find("%FOLLOW%"), 8, follow ? "true" : "false");
    m_screen = Creator().CreateFromDefinition(widgettest::Def(text));
    ASSERT_NE(m_screen, nullptr);
    ui->AddChild(m_screen);
    Lay();
    // The hero (server seat 2) at local 0, alice (server 0) at 4, bob (server 1) at 5.
    for (int32_t seat : {0, 4, 5}) {
      auto anchor = std::make_shared<libvint::CQuad>();
      m_stage->AddChild(anchor);
      anchor->SetPosition(seat == 0 ? 100 : 100 * seat, seat == 0 ? 400 : 50);
      anchor->SetSize(50, 50);
      m_table.seats[seat] = std::make_shared<CAnchoredSeat>(anchor);
    }
    tndpokerlib::STndHandHistoryPopupSources sources;
    sources.localizedText = [](const TTndString<char>& id) {
      static const std::map<std::string, std::string> texts = {
          {"table.player.actions.smallBlind", "SB {0}"},
          {"table.player.actions.bigBlind", "BB {0}"},
          {"table.player.actions.fold", "Fold"},
          {"table.player.actions.check", "Check"},
          {"table.player.actions.call", "Call"},
          {"table.player.actions.bet", "Bet"},
          {"table.player.actions.raise", "Raise"},
          {"table.player.actions.allin", "All-in"},
          {"table.player.actions.streets.preflop", "Preflop"},
          {"table.player.actions.streets.flop", "Flop"},
          {"table.player.actions.streets.turn", "Turn"},
          {"table.player.actions.streets.river", "River"},
          {"table.player.actions.buttons.current", "Current"},
          {"table.player.actions.buttons.previous", "Previous"},
      };
      const auto found = texts.find(id.c_str());
      return found == texts.end() ? TTndString<char>() : TTndString<char>(found->second.c_str());
    };
    sources.cardDeckName = [] { return TTndString<char>("normal"); };
    sources.inBigBlinds = [](int64_t amount, int64_t bigBlind) {
      return TTndString<char>((std::to_string(amount / bigBlind) + " BB").c_str());
    };
    sources.inBigBlindsPrecise = [](int64_t amount, int64_t bigBlind) {
      return TTndString<char>(
          (std::to_string(amount * 10 / bigBlind / 10) + "." + std::to_string(amount * 10 / bigBlind % 10) + " BB")
              .c_str());
    };
    m_popup = std::make_shared<CTndPokerTablePlayerHandHistoryPopup>(m_table, sources);
    ASSERT_TRUE(m_popup->Create(ui->FindObjectByNameShared("playerHandHistoryPopup"), CTndVariant()));
  }
  void Lay() {
    m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_screen->Layout(0, 0, 800, 600);
  }
  // Applies the script's hand messages up to and including the n-th (all without).
  void Play(size_t count = 1000) {
    for (size_t applied = 0; m_next < m_script.size() && applied < count; ++m_next) {
      if (m_script[m_next].from != "hand") continue;
      ASSERT_TRUE(m_table.Apply(m_script[m_next].body.c_str())) << m_script[m_next].body;
      ++applied;
    }
  }
  template <class T = libvint::CDisplayObject>
  T* Named(const char* suffix) const {
    return dynamic_cast<T*>(m_stage->FindObjectByName((std::string("playerHandHistoryPopup") + suffix).c_str()));
  }
  std::string Shown() const { return Named<libvint::CTextField>("TextHistory")->GetText().c_str(); }
  std::string Toggle() const { return Named<libvint::CTextField>("ToggleButton")->GetText().c_str(); }

  std::vector<tndpokerlib::testing::STableScriptLine> m_script;
  size_t m_next = 0;
  CHistoryTable m_table;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  std::shared_ptr<CTndPokerTablePlayerHandHistoryPopup> m_popup;
};

TEST_F(CHandHistoryPopupTest, ListsTheSeatsStreetsInColourCodesWithItsCards) {
  Make(false);
  Play();
  m_popup->ShowForSeat(0, 2);
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_TRUE(Named("")->IsVisible());
  const std::string text = Shown();
  EXPECT_EQ(text.rfind("{d}Preflop: BB $1.00, {c2}Check", 0), 0u) << text;
  EXPECT_NE(text.find("\n{d}Flop: {c3}Bet $2.00"), std::string::npos) << text;
  EXPECT_NE(text.find("\n{d}Turn: {c2}Check"), std::string::npos) << text;
  // Two cards use the middle images of four.
  EXPECT_FALSE(Named("Card0")->IsVisible());
  EXPECT_EQ(std::string(Named<libvint::CImage>("Card1")->GetTextureName().c_str()), "normal/card-ah");
  EXPECT_EQ(std::string(Named<libvint::CImage>("Card2")->GetTextureName().c_str()), "normal/card-kd");
  EXPECT_TRUE(Named("Card1")->IsVisible() && Named("Card2")->IsVisible());
  EXPECT_FALSE(Named("Card3")->IsVisible());
  EXPECT_TRUE(Named("HandCardsContainer")->IsVisible());
  // Alice folds on the flop: her fold in the fold colour.
  m_popup->ShowForSeat(4, 2);
  EXPECT_NE(Shown().find("{d}Flop: {c1}Fold"), std::string::npos) << Shown();
  EXPECT_EQ(m_popup->GetSeat(), 4);
  // Amounts in big blinds at a cash table are precise.
  m_table.inBigBlinds = true;
  m_popup->ShowForSeat(0, 2);
  EXPECT_NE(Shown().find("{c3}Bet 2.0 BB"), std::string::npos) << Shown();
  // A seat without a view keeps only its index.
  m_popup->ShowForSeat(3, 2);
  EXPECT_EQ(m_popup->GetSeat(), 3);
  EXPECT_NE(Shown().find("Bet 2.0 BB"), std::string::npos);
}

TEST_F(CHandHistoryPopupTest, ShowsFourCardsOnAllImagesAndNoneWhenTooFewImagesExist) {
  Make(false);
  Play();
  tndpokerlib::CTndPokerTableDataPlayerState& hero = *m_table.GetDataTableState()->GetPlayerState(0);
  hero.SetLastKnownCards({"as", "ks", "qs", "js"});
  m_popup->ShowForSeat(0, 2);
  for (int32_t i = 0; i < 4; ++i) {
    const std::string name = "Card" + std::to_string(i);
    EXPECT_TRUE(Named(name.c_str())->IsVisible()) << name;
  }
  EXPECT_EQ(std::string(Named<libvint::CImage>("Card0")->GetTextureName().c_str()), "normal/card-as");
  EXPECT_EQ(std::string(Named<libvint::CImage>("Card3")->GetTextureName().c_str()), "normal/card-js");
  // With one image fewer an Omaha hand shows no cards; the text stays.
  Named("Card3")->RemoveFromParent();
  m_popup->Show(false);
  auto other =
      std::make_shared<CTndPokerTablePlayerHandHistoryPopup>(m_table, tndpokerlib::STndHandHistoryPopupSources{});
  ASSERT_TRUE(other->Create(m_stage->FindObjectByNameShared("playerHandHistoryPopup"), CTndVariant()));
  other->ShowForSeat(0, 2);
  EXPECT_TRUE(other->IsShown());
  EXPECT_FALSE(Named("HandCardsContainer")->IsVisible());
  EXPECT_FALSE(Named("Card0")->IsVisible());
}

TEST_F(CHandHistoryPopupTest, OpensAboveASeatInTheLowerHalfAndBelowOneInTheUpperHalf) {
  Make(false);
  Play();
  m_popup->ShowForSeat(0, 2);
  const libvint::CLayoutParams& params = *Named("")->GetLayoutParams();
  EXPECT_EQ(params.m_gravity, 0x53) << "bottom-left beside a seat at y 400..450 of 600";
  EXPECT_EQ(params.m_leftMarginUnit, libvint::kMarginUnitViewportWidth);
  EXPECT_FLOAT_EQ(params.m_leftMarginValue, 100.0f / 800.0f);
  EXPECT_FLOAT_EQ(params.m_bottomMarginValue, 150.0f / 600.0f);
  EXPECT_FLOAT_EQ(params.m_topMarginValue, 0.0f);
  m_popup->ShowForSeat(5, 1);
  EXPECT_EQ(params.m_gravity, 0x33) << "top-left beside a seat at y 50..100";
  EXPECT_EQ(params.m_topMarginUnit, libvint::kMarginUnitViewportHeight) << "portrait margins in vh";
  EXPECT_FLOAT_EQ(params.m_topMarginValue, 50.0f / 600.0f);
  EXPECT_FLOAT_EQ(params.m_leftMarginValue, 500.0f / 800.0f);
  // The one-touch-close layer closes it from outside.
  EXPECT_TRUE(m_popup->ContainsObject(Named("ScrollLayout")));
  m_popup->CloseByOutsideTouch();
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(Named("")->IsVisible());
}

TEST_F(CHandHistoryPopupTest, TogglesToThePreviousHandAndFollowsTheSeat) {
  Make(true);
  Play();
  // The next hand starts: its first street has no action of the hero yet.
  const std::string next = std::string(m_script[4].body.c_str());
  std::string body = next;
  const std::string hand = "\"hid\":9001";
  for (size_t at = body.find(hand); at != std::string::npos; at = body.find(hand, at))
    body.replace(at, hand.size(), "\"hid\":9002");
  ASSERT_TRUE(m_table.Apply(body));
  m_popup->ShowForSeat(0, 2);
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_TRUE(m_popup->IsPreviousShown()) << "no action yet: the previous hand";
  EXPECT_EQ(Toggle(), "Current");
  EXPECT_NE(Shown().find("Bet $2.00"), std::string::npos) << Shown();
  EXPECT_TRUE(Named("ToggleButton")->IsVisible());
  EXPECT_EQ(m_popup->OnMessage(Named("ToggleButton"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_popup->IsPreviousShown());
  EXPECT_EQ(Toggle(), "Previous");
  // The blinds of the new hand arrive: the popup follows the seat.
  std::string blinds = m_script[5].body.c_str();
  for (size_t at = blinds.find(hand); at != std::string::npos; at = blinds.find(hand, at)) {
    blinds.replace(at, hand.size(), "\"hid\":9002");
  }
  ASSERT_TRUE(m_table.Apply(blinds));
  EXPECT_EQ(Shown().rfind("{d}Preflop: BB $1.00", 0), 0u) << Shown();
}

// The table closed while the popup follows a seat: the window destroys the
// popup's stage, and the model's later change leaves its text alone.
TEST_F(CHandHistoryPopupTest, AChangeAfterTheStageIsDestroyedLeavesItAlone) {
  auto ui = std::make_shared<libvint::CStage>(Window(0).Get());
  ui->SetSize(800, 600);
  Make(true, ui.get());
  Play();
  const std::string hand = "\"hid\":9001";
  const auto nextHand = [&](std::string body) {
    for (size_t at = body.find(hand); at != std::string::npos; at = body.find(hand, at)) {
      body.replace(at, hand.size(), "\"hid\":9002");
    }
    return body;
  };
  ASSERT_TRUE(m_table.Apply(nextHand(m_script[4].body.c_str())));
  m_popup->ShowForSeat(0, 2);
  ASSERT_TRUE(m_popup->IsShown());
  auto* history = dynamic_cast<libvint::CTextField*>(ui->FindObjectByName("playerHandHistoryPopupTextHistory"));
  ASSERT_NE(history, nullptr);
  // The current hand, which the blinds below would change.
  ASSERT_EQ(m_popup->OnMessage(ui->FindObjectByName("playerHandHistoryPopupToggleButton"), 514, CTndVariant()), 0);
  ASSERT_FALSE(m_popup->IsPreviousShown());
  const std::string before = history->GetText().c_str();
  ui.reset();
  ASSERT_TRUE(m_table.Apply(nextHand(m_script[5].body.c_str())));
  EXPECT_EQ(history->GetText().c_str(), before) << "nothing applied on a destroyed stage";
  EXPECT_EQ(m_popup->OnMessage(nullptr, 4108, CTndVariant()), -1);
  EXPECT_EQ(history->GetText().c_str(), before);
}

}  // namespace
