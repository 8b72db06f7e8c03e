#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/formats/lumora20_views_fixture.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/libvint/core/window_runner.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/poker_jp_mania_table_nudge_ctrl.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CTndPokerJPManiaTableNudgeCtrl;
using tndpokerlib::STridoraLaunchPromoJackpotHitData;
using tndpokerlib::VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN;
using tndpokerlib::VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN;

constexpr const char* kNudge = "jpManiaTableNudgeCtrl";
constexpr int64_t kNow = 1767000000;
constexpr int32_t kSng = 41;
constexpr int64_t kBuyIn = 200;

// The table definition's countdown on an 800 x 600 stage of a hidden
// window, at a jackpot sit-and-go table of queue 41 (buy-in 2.00, the real
// data store's queue), driven on the window's message thread with the
// launch promotion's item a double and the server's clock a fake one.
class CJPManiaTableNudgeTest : public fastcashtest::CLumora20ViewsTest {
 protected:
  void SetUp() override {
    fastcashtest::CLumora20ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 41, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 200, "maxMultiplier": 0,
                                "tournamentTags": ["tridoraFlash"]}},
        {"sngId": 42, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 500, "maxMultiplier": 250}}]}})");
    m_table.GetDataTableState()->SetTableType(3);
    m_table.Parameters().sngId = kSng;
    m_item.timeBased = true;
    m_item.delay = 0;
    SetRound(kSng, kNow + 3600, 0);
    m_container = PlaceRecord("jpManiaTableNudgeUIObjects", kNudge, 184, 126);
    ASSERT_TRUE(m_container);
    m_nudge = std::make_shared<CTndPokerJPManiaTableNudgeCtrl>(&m_table, &m_item);
    m_framed->AddMessageCallback(m_runner);
    m_framed->AddMessageCallback(m_nudge);
    bool created = false;
    OnWindow([&] { created = m_nudge->Create(m_container, m_definitions); });
    ASSERT_TRUE(created);
    Ids();
  }
  void TearDown() override {
    if (m_framed) {
      m_framed->RemoveMessageCallback(m_runner);
      if (m_nudge) m_framed->RemoveMessageCallback(m_nudge);
    }
    m_nudge.reset();
    platform::clock::UseSystemWallSource();
    fastcashtest::CLumora20ViewsTest::TearDown();
  }
  std::string DefinitionFile() const override { return jackpottest::CJackpotViewsTest::DefinitionFile(); }
  void SetRound(int32_t sng, int64_t end, uint32_t guaranteed) {
    auto round = std::make_shared<STridoraLaunchPromoJackpotHitData>();
    round->sngId = sng;
    round->endingTime = static_cast<uint64_t>(end);
    round->guaranteedMultiplier = guaranteed;
    round->active = true;
    m_item.round = round;
  }
  void OnWindow(std::function<void()> call) {
    m_runner->Set(std::move(call));
    m_framed->PostMessage(nullptr, libvint_test::CWindowRunner::kRun, CTndVariant());
    Collect();
  }
  bool Show(bool show) {
    bool result = false;
    OnWindow([&] { result = m_nudge->Show(show); });
    return result;
  }
  int32_t Send(const char* sender, uint32_t id) {
    int32_t result = 0;
    libvint::IDisplayObject* object = sender ? m_framedStage->FindObjectByName(sender) : nullptr;
    OnWindow([&] { result = m_nudge->OnMessage(object, id, CTndVariant()); });
    return result;
  }
  // The countdown's shown and hidden messages since the last look, with
  // what the nudge posted while handling them.
  std::vector<uint32_t> Ids() {
    Collect();
    Collect();
    std::vector<uint32_t> ids;
    for (uint32_t id : m_seen) {
      if (id == VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN ||
          id == VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN)
        ids.push_back(id);
    }
    m_seen.clear();
    return ids;
  }
  void Collect() {
    for (uint32_t id : PostedToFramed()) m_seen.push_back(id);
  }
  std::string Digits() {
    std::string digits;
    m_framedStage->Lock();
    for (int index = 0; index < 4; ++index) {
      auto* cell = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(
          m_framedStage->FindObjectByName(("jpManiaTableNudgeCtrlCountdownDigit" + std::to_string(index)).c_str()));
      digits += cell == nullptr ? '?' : (cell->GetChar() == 0 ? ' ' : cell->GetChar());
    }
    m_framedStage->Unlock();
    return digits;
  }
  std::string Text(const char* name) {
    m_framedStage->Lock();
    auto* text = dynamic_cast<libvint::CTextField*>(m_framedStage->FindObjectByName(name));
    const std::string value = text ? std::string(text->GetText().c_str()) : "(none)";
    m_framedStage->Unlock();
    return value;
  }
  bool Visible() {
    m_framedStage->Lock();
    const bool visible = m_container->IsVisible();
    m_framedStage->Unlock();
    return visible;
  }
  platform::gpu::SRgbaImage StageFrame() {
    m_framedStage->Lock();
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_framedStage->Render(&support, 1.0f);
    support.FlushBatch();
    m_framedStage->Unlock();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // Lit (cyan) stick pixels of the cell between two of its columns.
  int32_t LitIn(const platform::gpu::SRgbaImage& frame, int32_t cellIndex, int32_t left, int32_t right) {
    libvint::SRect cell{};
    m_framedStage->Lock();
    if (auto* object = m_framedStage->FindObjectByName(
            ("jpManiaTableNudgeCtrlCountdownDigit" + std::to_string(cellIndex)).c_str()))
      object->GetBounds(nullptr, cell);
    m_framedStage->Unlock();
    int32_t count = 0;
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
      for (int32_t x = cell.left + left; x < cell.left + right; ++x) {
        const SPixel p = PixelAt(frame, x, y);
        count += p.g > 150 && p.b > 150 && p.r < 140 ? 1 : 0;
      }
    }
    return count;
  }

  std::atomic<int64_t> m_now{kNow};
  promotest::CTridoraPromoItemDouble m_item;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::shared_ptr<CTndPokerJPManiaTableNudgeCtrl> m_nudge;
  std::shared_ptr<libvint_test::CWindowRunner> m_runner = std::make_shared<libvint_test::CWindowRunner>();
  std::vector<uint32_t> m_seen;
};

using IdList = std::vector<uint32_t>;

TEST(JPManiaCountdownText, HoursAndMinutesFromAnHourUpMinutesAndSecondsBelow) {
  const struct {
    int64_t remaining;
    const char* text;
  } cases[] = {{3599, "5959"},      {3600, "0100"}, {3601, "0101"}, {7199, "0200"},
               {59, "0059"},        {1, "0001"},    {3660, "0101"}, {99 * 3600 + 3599, "9900"},
               {400 * 3600, "9900"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(CTndPokerJPManiaTableNudgeCtrl::CountdownText(c.remaining).c_str()), c.text)
        << c.remaining << " s";
  }
}

TEST_F(CJPManiaTableNudgeTest, AnHourLeftShowsOneHourOnTheCellsWithTheJackpotAndTheHoursText) {
  EXPECT_TRUE(Show(true));
  EXPECT_EQ(Ids(), IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN});
  EXPECT_TRUE(Visible());
  EXPECT_EQ(m_item.askedKind, 3) << "a jackpot sit-and-go table";
  EXPECT_EQ(m_item.askedId, static_cast<uint64_t>(kSng));
  EXPECT_EQ(Digits(), "0100");
  EXPECT_EQ(m_nudge->GetJackpotValue(), tndpokerlib::TndJackpotPrizePool(kBuyIn, 1000)) << "no multiplier: 1000";
  EXPECT_EQ(Text("jpManiaTableNudgeCtrlTextJPValue"), "$2000.00");
  EXPECT_EQ(Text("jpManiaTableNudgeCtrlTextJPGameName"), "Jackpot $2.00: hits within hours");

  // Its fade-in played.
  m_framedStage->Lock();
  m_framedStage->AdvanceTime(400);
  m_framedStage->Unlock();
  const platform::gpu::SRgbaImage frame = StageFrame();
  Keep(frame, "jp_mania_table_nudge.png");
  // "0" lights both uprights of its cell, "1" only the right ones.
  EXPECT_GT(LitIn(frame, 0, 0, 10), 40) << "the first 0's left uprights";
  EXPECT_EQ(LitIn(frame, 1, 0, 10), 0) << "a 1 lights nothing on its left";
  EXPECT_GT(LitIn(frame, 1, 12, 23), 40) << "the 1's right uprights";

  SCOPED_TRACE("a second later the minutes and seconds, with the other text");
  m_now = kNow + 1;
  EXPECT_EQ(Send(kNudge, platform::kMsgTimer), 0);
  EXPECT_EQ(Digits(), "5959");
  EXPECT_EQ(Text("jpManiaTableNudgeCtrlTextJPGameName"), "Jackpot $2.00: hits within minutes");

  SCOPED_TRACE("the round's end hides it at the next tick");
  m_now = kNow + 3600;
  Send(kNudge, platform::kMsgTimer);
  EXPECT_FALSE(m_nudge->IsShown());
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Ids(), IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN});
}

TEST_F(CJPManiaTableNudgeTest, ClosedByThePlayerItStaysClosedUntilARoundWithAnotherEnd) {
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(Send("jpManiaTableNudgeCtrlContainerContent", platform::kMsgLeftButtonDown), -1)
      << "only the close box closes";
  EXPECT_EQ(Send("jpManiaTableNudgeCtrlButtonClose", platform::kMsgLeftButtonDown), 0);
  EXPECT_FALSE(m_nudge->IsShown());
  EXPECT_EQ(Ids(), (IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN,
                           VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN}));
  EXPECT_FALSE(Show(true)) << "the same round";
  Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
  EXPECT_FALSE(m_nudge->IsShown());
  SetRound(kSng, kNow + 7200, 0);
  EXPECT_TRUE(Show(true)) << "a new round";
  EXPECT_EQ(Digits(), "0200");
}

TEST_F(CJPManiaTableNudgeTest, ADelayedShowAsksThePromotionAgainWhenItComes) {
  m_item.delay = 90;
  EXPECT_FALSE(Show(true));
  EXPECT_TRUE(m_nudge->HasPendingShow());
  Advance(89000);
  EXPECT_TRUE(Ids().empty());
  // Meanwhile the due time moved on: the show asks again and waits anew.
  m_item.delay = 30;
  Advance(1000);
  EXPECT_TRUE(Ids().empty());
  EXPECT_FALSE(m_nudge->IsShown());
  EXPECT_TRUE(m_nudge->HasPendingShow());
  m_item.delay = 0;
  Advance(30000);
  EXPECT_EQ(Ids(), IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN})
      << "shown from the window's thread once due";
  EXPECT_TRUE(m_nudge->IsShown());

  SCOPED_TRACE("an update that makes it not due hides it");
  m_item.delay = -1;
  EXPECT_EQ(Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED), -1);
  EXPECT_FALSE(m_nudge->IsShown());
  EXPECT_EQ(Ids(), IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN});

  SCOPED_TRACE("a round ending a year away asks again after a day");
  m_item.delay = int64_t{365} * 24 * 3600;
  EXPECT_FALSE(Show(true));
  Advance(CTndPokerJPManiaTableNudgeCtrl::kMaxDelayMs - 1);
  EXPECT_TRUE(Ids().empty());
  m_item.delay = 0;
  Advance(1);
  EXPECT_EQ(Ids(), IdList{VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN});
}

TEST_F(CJPManiaTableNudgeTest, TheJackpotIsTheBuyInTimesTheRoundsOrTheQueuesMultiplier) {
  const struct {
    int32_t sng;
    uint32_t guaranteed;
    int64_t buyIn;
    double multiplier;
  } cases[] = {{41, 0, 200, 1000}, {41, 500, 200, 500}, {42, 0, 500, 250}, {42, 40, 500, 40}};
  for (const auto& c : cases) {
    SetRound(c.sng, kNow + 600, c.guaranteed);
    ASSERT_TRUE(Show(true)) << c.sng << " " << c.guaranteed;
    EXPECT_EQ(m_nudge->GetJackpotValue(), tndpokerlib::TndJackpotPrizePool(c.buyIn, c.multiplier));
    EXPECT_EQ(Text("jpManiaTableNudgeCtrlTextJPValue"),
              std::string(m_table.FormatAmount(m_nudge->GetJackpotValue(), 2, 0).c_str()));
    EXPECT_EQ(Digits(), "1000") << "ten minutes";
    Show(false);
  }
  SCOPED_TRACE("a round of a queue the store does not know shows nothing");
  SetRound(77, kNow + 600, 0);
  EXPECT_FALSE(Show(true));
  m_item.round = nullptr;
  EXPECT_FALSE(Show(true));
}

TEST_F(CJPManiaTableNudgeTest, TheTablesGameKindAndIdAreWhatThePromotionIsAskedAbout) {
  const struct {
    int32_t type;
    int32_t cash;
    uint64_t tournament;
    int32_t sng;
    bool asked;
    uint64_t id;
  } cases[] = {{0, 17, 0, 0, true, 17}, {1, 0, 900, 0, true, 900}, {2, 0, 0, 41, true, 41}, {3, 0, 0, 41, true, 41},
               {4, 0, 0, 41, false, 0}, {3, 0, 0, 0, false, 0},    {0, 0, 0, 0, false, 0}};
  for (const auto& c : cases) {
    m_table.GetDataTableState()->SetTableType(c.type);
    m_table.Parameters().cashGameId = c.cash;
    m_table.Parameters().mttTournamentId = c.tournament;
    m_table.Parameters().sngId = c.sng;
    m_item.askedKind = -1;
    m_item.askedId = 0;
    EXPECT_EQ(Show(true), c.asked) << "table type " << c.type;
    EXPECT_EQ(m_item.askedKind, c.asked ? c.type : -1);
    EXPECT_EQ(m_item.askedId, c.id);
    Show(false);
  }
  SCOPED_TRACE("nor when the promotion is off or not time-based");
  m_table.GetDataTableState()->SetTableType(3);
  m_table.Parameters().sngId = kSng;
  m_item.timeBased = false;
  EXPECT_FALSE(Show(true));
  m_item.timeBased = true;
  m_item.available = false;
  EXPECT_FALSE(Show(true));
}

TEST_F(CJPManiaTableNudgeTest, TheFactoryEntryMakesTheNudgeOnlyWithThePromotionsItem) {
  tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
  ASSERT_TRUE(m_factories.jpManiaTableNudge);
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> made = m_factories.jpManiaTableNudge(m_table);
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->Create(m_container, m_definitions)) << "no promotions hub: no item";
  EXPECT_FALSE(m_nudge->Create(m_container, m_definitions)) << "made once";
  CTndPokerJPManiaTableNudgeCtrl unnamed(&m_table, &m_item);
  EXPECT_FALSE(unnamed.Create(nullptr, m_definitions));
  CTndPokerJPManiaTableNudgeCtrl tableless(nullptr, &m_item);
  EXPECT_FALSE(tableless.Create(m_container, m_definitions));
}

TEST_F(CJPManiaTableNudgeTest, AnOrientationChangeAndBackResumesTheEntryWhereItStopped) {
  ASSERT_TRUE(Show(true));
  m_framedStage->Lock();
  m_framedStage->AdvanceTime(150);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(
      m_framedStage->FindObjectByName("jpManiaTableNudgeCtrlContainerAnimation"));
  auto* animation =
      object != nullptr ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
  m_framedStage->Unlock();
  ASSERT_NE(animation, nullptr);
  OnWindow([&] { m_nudge->SetOrientation(2); });
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(animation->IsPlaying());
  OnWindow([&] { m_nudge->Resize(2, m_framedStage.get()); });
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 150);
  EXPECT_EQ(Digits(), "0100") << "the countdown goes on";
}

}  // namespace
