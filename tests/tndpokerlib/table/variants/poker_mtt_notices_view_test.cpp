#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CTndPokerMttBreakSimplePopup;
using tndpokerlib::CTndPokerMttNotificationSimplePopup;

constexpr int64_t kNow = 1'800'000'000;

// The tournament definition's two notices on the seat views' stage, fed by
// the double's "notify"/"tour" texts.
class CMttNoticesViewTest : public jackpottest::CJackpotViewsTest {
 protected:
  std::string DefinitionFile() const override { return "table/mttPokerTable-Desktop.rdf.bin"; }
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
    ASSERT_NO_FATAL_FAILURE(LoadClientFont());
    tndpokerlib::TndRegisterTournamentTableViews(m_factories);
    m_noticeRoot = Place("mttNotificationSimplePopup");
    m_breakRoot = Place("mttBreakSimplePopup");
    ASSERT_TRUE(m_noticeRoot && m_breakRoot);
    m_notice =
        std::dynamic_pointer_cast<CTndPokerMttNotificationSimplePopup>(m_factories.mttNotificationPopup(m_table));
    m_break = std::dynamic_pointer_cast<CTndPokerMttBreakSimplePopup>(m_factories.mttBreakSimplePopup(m_table));
    ASSERT_TRUE(m_notice && m_break);
    ASSERT_TRUE(m_notice->Create(m_noticeRoot, m_definitions));
    ASSERT_TRUE(m_break->Create(m_breakRoot, m_definitions));
    m_break->SetTournamentId(77);
    Window(0).Get()->AddMessageCallback(m_notice);
    Window(0).Get()->AddMessageCallback(m_break);
  }
  void TearDown() override {
    if (m_notice) Window(0).Get()->RemoveMessageCallback(m_notice);
    if (m_break) Window(0).Get()->RemoveMessageCallback(m_break);
    m_notice.reset();
    m_break.reset();
    platform::clock::UseSystemWallSource();
    jackpottest::CJackpotViewsTest::TearDown();
  }
  // The record of the modal stage named so, laid out by its own margins.
  std::shared_ptr<libvint::CDisplayObject> Place(const char* name) {
    CTndVariant* modal = nullptr;
    EXPECT_TRUE(m_definitions.TryGet("stageModalLandscape", &modal));
    if (modal == nullptr) return nullptr;
    for (const TndVariantPtr& record : modal->GetVector()) {
      CTndVariant* own = nullptr;
      if (!record->TryGet("name", &own) || own->ToString() != name) continue;
      auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
      if (!object) return nullptr;
      m_stage->Lock();
      m_stage->AddChild(object);
      m_stage->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
      m_stage->Layout(0, 0, 800, 600);
      m_stage->Unlock();
      return object;
    }
    return nullptr;
  }
  // The payload of the double's "notify"/"tour" text of that type
  // (tools/operatord/scripts/mtt_notices.jsonl).
  static CTndVariant DoubleNotice(const std::string& type, int64_t now) {
    for (const auto& line :
         tndpokerlib::testing::ReadTableScript("../../../tools/operatord/scripts/mtt_notices.jsonl")) {
      if (line.body.find("\"type\":\"" + type + "\"") == std::string::npos) continue;
      std::string body = line.body;
      const std::string name = "\"$breakIn90\"";
      for (size_t at = body.find(name); at != std::string::npos; at = body.find(name)) {
        body.replace(at, name.size(), std::to_string(now + 90));
      }
      CTndVariant parsed = ParseJson(body);
      CTndVariant* payload = nullptr;
      if (parsed.TryGet("payLoad", &payload)) return *payload;
    }
    ADD_FAILURE() << "no " << type << " in the double's script";
    return CTndVariant();
  }
  static std::string TextOf(libvint::CDisplayObject* object) {
    auto* text = dynamic_cast<libvint::CTextField*>(object);
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  // The clock moves on and the stage's timers tick (their 275 delivered).
  std::vector<uint32_t> Tick(int64_t seconds) {
    m_wall += seconds;
    m_nowNs += 500 * 1000000;
    m_stage->GetStageObject().Lock();
    m_stage->AdvanceTime(500);
    m_stage->GetStageObject().Unlock();
    return Delivered();
  }

  std::atomic<int64_t> m_wall{kNow};
  std::shared_ptr<libvint::CDisplayObject> m_noticeRoot;
  std::shared_ptr<libvint::CDisplayObject> m_breakRoot;
  std::shared_ptr<CTndPokerMttNotificationSimplePopup> m_notice;
  std::shared_ptr<CTndPokerMttBreakSimplePopup> m_break;
};

TEST_F(CMttNoticesViewTest, WaitingThenHandForHandStaysUntilTheNextHand) {
  EXPECT_FALSE(m_notice->IsShown()) << "starts hidden whatever the definition's visibility";
  EXPECT_FALSE(m_notice->Show(true)) << "never opens without a notice";
  EXPECT_FALSE(m_noticeRoot->IsVisible());
  EXPECT_FALSE(m_notice->ShowNotification(ParseJson(R"({"instance": "inst", "type": "rebuy"})")))
      << "left for the rebuy and add-on offers";
  EXPECT_FALSE(m_notice->ShowNotification(ParseJson(R"({"instance": "inst"})")));
  EXPECT_FALSE(m_notice->IsShown());

  EXPECT_TRUE(m_notice->TakeNotice(DoubleNotice("waitforplayers", m_wall)));
  EXPECT_TRUE(m_notice->IsShown());
  EXPECT_TRUE(m_noticeRoot->IsVisible());
  EXPECT_EQ(TextOf(Named("mttNotificationSimplePopupText")), "Waiting for players from other tables");
  EXPECT_FALSE(Named("mttNotificationSimplePopupTextRemaining")->IsVisible());
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "mtt_notification_notice.png");
  // The notice's dark panel at the top centre with white text on it.
  const SPixel panel = PixelAt(frame, 150, 20);
  EXPECT_NEAR(panel.r, 0x26, 12);
  EXPECT_NEAR(panel.b, 0x38, 12);
  int32_t white = 0;
  for (int32_t y = 12; y < 60; ++y) {
    for (int32_t x = 140; x < 660; ++x) white += PixelAt(frame, x, y).r > 200 && PixelAt(frame, x, y).g > 200;
  }
  EXPECT_GT(white, 100) << "the notice's text";

  EXPECT_TRUE(m_notice->ShowNotification(DoubleNotice("handforhand", m_wall)));
  EXPECT_EQ(m_notice->GetKind(), CTndPokerMttNotificationSimplePopup::kKindHandForHand);
  EXPECT_EQ(TextOf(Named("mttNotificationSimplePopupText")),
            "Hand-for-hand play: every table plays one hand at a time");
  Window(0).Get()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND, CTndVariant());
  Delivered();
  EXPECT_TRUE(m_notice->IsShown()) << "a new hand comes from the table's stage";
  m_stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND, CTndVariant());
  Delivered();
  EXPECT_FALSE(m_notice->IsShown());
  EXPECT_FALSE(m_noticeRoot->IsVisible());
  EXPECT_EQ(m_notice->GetKind(), CTndPokerMttNotificationSimplePopup::kKindNone);
}

TEST_F(CMttNoticesViewTest, ABreakNinetySecondsAheadCountsDownAndClosesItself) {
  CTndVariant* continues = nullptr;
  CTndVariant notice = DoubleNotice("break", m_wall);
  ASSERT_TRUE(notice.TryGet("continues", &continues));
  m_break->SetBreakContinues(continues->ToInt64());
  ASSERT_TRUE(m_break->Show(true));
  EXPECT_TRUE(m_breakRoot->IsVisible());
  EXPECT_EQ(TextOf(Named("mttBreakSimplePopupTextRemaining")), "Break: play continues in 1:30");
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "mtt_break_notice.png");
  int32_t amber = 0;
  for (int32_t y = 68; y < 116; ++y) {
    for (int32_t x = 220; x < 580; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      amber += pixel.r > 200 && pixel.g > 170 && pixel.b < 120;
    }
  }
  EXPECT_GT(amber, 100) << "the amber countdown on the notice";
  Tick(1);
  EXPECT_EQ(TextOf(Named("mttBreakSimplePopupTextRemaining")), "Break: play continues in 1:29");
  Tick(28);
  EXPECT_EQ(TextOf(Named("mttBreakSimplePopupTextRemaining")), "Break: play continues in 1:01");
  Tick(60);
  EXPECT_EQ(TextOf(Named("mttBreakSimplePopupTextRemaining")), "Break: play continues in 0:01");
  EXPECT_TRUE(m_break->IsShown());
  Tick(1);
  EXPECT_FALSE(m_break->IsShown()) << "closed at the break's end without the table";
  EXPECT_FALSE(m_breakRoot->IsVisible());
  EXPECT_EQ(m_break->GetBreakEnd(), 0);
  Tick(1);
  EXPECT_FALSE(m_break->IsShown());

  // A break end that has passed leaves the notice closed.
  m_break->SetBreakContinues(m_wall - 5);
  EXPECT_FALSE(m_break->Show(true));
  EXPECT_FALSE(m_break->IsShown());
  EXPECT_FALSE(m_breakRoot->IsVisible());
  // Opened without a time: the tournament record's "breakEnds".
  Receive(R"({"tags": ["trnupdate", ""], "payLoad": {"trid": 77, "breakEnds": )" + std::to_string(m_wall + 600) + "}}");
  EXPECT_TRUE(m_break->Show(true));
  EXPECT_EQ(TextOf(Named("mttBreakSimplePopupTextRemaining")), "Break: play continues in 10:00");
}

TEST_F(CMttNoticesViewTest, TransparentWhileItCoversCardsAndAClickAsksForTheFullPopup) {
  m_break->SetBreakContinues(kNow + 300);
  ASSERT_TRUE(m_break->Show(true));
  const float alpha = m_breakRoot->GetAlpha();
  EXPECT_GT(alpha, 0.9f);
  m_break->SetDuringHand(true);
  m_break->SetOverlaps(true);
  EXPECT_EQ(m_breakRoot->GetAlpha(), 0.0f) << "covers hole cards during a hand";
  const platform::gpu::SRgbaImage hidden = LockedFrame();
  Keep(hidden, "mtt_break_notice_transparent.png");
  const SPixel where = PixelAt(hidden, 240, 92);
  EXPECT_LT(where.r + where.g + where.b, 30) << "nothing of the notice is drawn";
  m_break->SetOverlaps(false);
  EXPECT_EQ(m_breakRoot->GetAlpha(), alpha) << "the first-found alpha is back";
  m_break->SetOverlaps(true);
  m_break->SetOrientation(1);
  EXPECT_EQ(m_breakRoot->GetAlpha(), alpha) << "leaving the orientation restores it";
  EXPECT_TRUE(m_break->IsTransparent());
  m_break->SetDuringHand(false);
  EXPECT_FALSE(m_break->IsTransparent()) << "between hands nothing is covered";
  m_break->Resize(2, m_stage.get());
  EXPECT_TRUE(m_breakRoot->IsVisible());

  const libvint::SRect bounds = m_break->GetBounds();
  EXPECT_EQ(bounds.left, 220);
  EXPECT_EQ(bounds.top, 68);
  EXPECT_EQ(bounds.right, 580);
  EXPECT_EQ(bounds.bottom, 116);
  Window(0).Get()->PostMessage(m_breakRoot->GetSharedPtr(), 514, CTndVariant());
  // The click's answer is posted while the click is handled: it shows in
  // this round or the next.
  std::vector<uint32_t> clicked;
  for (int round = 0; round < 2; ++round) {
    for (uint32_t id : Delivered()) {
      if (id == tndpokerlib::VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED) clicked.push_back(id);
    }
  }
  EXPECT_EQ(clicked.size(), 1u) << "the click asks the table for its full break popup";

  EXPECT_TRUE(m_break->Show(false));
  EXPECT_FALSE(m_break->IsTransparent()) << "closing clears the transparency";
  EXPECT_FALSE(m_break->Show(false)) << "no change";
}

}  // namespace
