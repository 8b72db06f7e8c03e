#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"

namespace compliancetest {
namespace {

// The jurisdiction service's reality-check records as the popup reads
// them, and the ids it was told were seen.
class CRecordsDouble : public buyintest::CJurisdictionDouble {
 public:
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t id) override {
    const auto found = records.find(id);
    return found == records.end() ? nullptr : std::make_shared<CTndVariant>(found->second);
  }
  bool AcknowledgeRealityCheck(int64_t id) override {
    seen.push_back(id);
    return true;
  }
  std::map<int64_t, CTndVariant> records;
  std::vector<int64_t> seen;
};

constexpr const char* kRecord = R"({"status": "ok",
  "limits": {"session": {"daily": {"limit": 3600, "remaining": 900}, "weekly": {"limit": 36000, "remaining": "27000"},
                         "monthly": {"limit": 0}},
             "deposit": {"daily": {"amount": 5000}, "monthly": {"amount": "50000"}},
             "balance": {"amount": 100000}},
  "rcinfo": {"duration": 2700}})";

class RealityCheckNlOriginPopupTest : public CComplianceTest {
 protected:
  void SetUp() override {
    CComplianceTest::SetUp();
    if (HasFatalFailure()) return;
    m_container->RegisterService(tndpokerlib::kJurisdictionServiceGuid, m_records);
    for (int64_t id : {1, 2, 3}) m_records->records[id] = ParseJson(kRecord);
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 25000, "currency": "EUR"}}})");
    AddScreen("screen");
  }
  std::shared_ptr<tndpokerlib::CRealityCheckNlOriginPopup> Make() {
    auto popup = std::make_shared<tndpokerlib::CRealityCheckNlOriginPopup>();
    EXPECT_TRUE(popup->Create(m_stage->FindObjectByNameShared("realityCheckNlOriginPopup"), m_definitions));
    popup->SetJuggler(&m_juggler);
    return popup;
  }
  std::string Part(const std::string& suffix) const { return TextOf("realityCheckNlOriginPopup" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("realityCheckNlOriginPopup" + suffix); }
  tndpokerlib::CCircleProgressBar* Ring(const char* period) const {
    return Named<tndpokerlib::CCircleProgressBar>(std::string("realityCheckNlOriginPopupProgressCtrl") + period);
  }
  std::vector<int64_t> PostedIdsOf(uint32_t id) {
    std::vector<int64_t> ids;
    for (const auto& message : PostedMessages()) {
      if (message.id == id) ids.push_back(message.data.ToInt64());
    }
    return ids;
  }

  std::shared_ptr<CRecordsDouble> m_records = std::make_shared<CRecordsDouble>();
  libvint::CJuggler m_juggler;
};

TEST_F(RealityCheckNlOriginPopupTest, ARecordShowsItsLimitsAndClosesItselfAfterThreeSeconds) {
  const auto popup = Make();
  EXPECT_FALSE(popup->Open(9, false)) << "an id the service does not know";
  EXPECT_TRUE(popup->Open(0, false)) << "ids below 1 are ignored";
  EXPECT_FALSE(popup->IsShown());
  ASSERT_TRUE(popup->Open(1, false));
  Lay();
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(Part("TextDailySessionLimit"), "1.0h");
  EXPECT_EQ(Part("TextWeeklySessionLimit"), "10.0h");
  EXPECT_EQ(Part("TextMonthlySessionLimit"), "0.0h");
  EXPECT_FLOAT_EQ(Ring("Daily")->GetRatio(), 0.75f);
  EXPECT_EQ(Ring("Daily")->GetColor(), 0xFFE53935u) << "a quarter left is in the red range";
  EXPECT_FLOAT_EQ(Ring("Weekly")->GetRatio(), 0.25f);
  EXPECT_EQ(Ring("Weekly")->GetColor(), 0xFF43A047u);
  EXPECT_FLOAT_EQ(Ring("Monthly")->GetRatio(), 1.0f) << "a limit of 0 is used up";
  EXPECT_TRUE(Shows("ContainerDailyDepositLimit"));
  EXPECT_FALSE(Shows("ContainerWeeklyDepositLimit"));
  EXPECT_TRUE(Shows("ContainerMonthlyDepositLimit"));
  EXPECT_EQ(Part("TextDailyDepositLimit").find("50"), 0u);
  EXPECT_FALSE(Part("TextBalanceLimit").empty());
  EXPECT_EQ(Part("TextCurrentSession"), "You have played for 45 minutes");
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "reality_check_nl_popup.png");
  // The panel in the middle, its header colour along the top and the red ring.
  EXPECT_EQ(PixelAt(frame, 400, 110).g, 121) << "header";
  const SPixel dim = PixelAt(frame, 50, 50);
  EXPECT_LT(dim.r + dim.g + dim.b, 30) << "the dimmed screen around the panel";
  const libvint::SRect drawn = Drawn(frame);
  EXPECT_LE(drawn.left, 100);
  EXPECT_GE(drawn.right, 700);
  PostedMessages();
  m_juggler.AdvanceTime(2999);
  EXPECT_TRUE(popup->IsShown());
  m_juggler.AdvanceTime(1);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(m_records->seen, (std::vector<int64_t>{1}));
  EXPECT_EQ(PostedIdsOf(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_CLOSED), (std::vector<int64_t>{1}));
}

TEST_F(RealityCheckNlOriginPopupTest, ALaterOpenWhileShownReportsTheRightIdAsSeen) {
  const auto popup = Make();
  ASSERT_TRUE(popup->Open(1, true));
  ASSERT_TRUE(popup->Open(2, true));
  EXPECT_EQ(m_records->seen, (std::vector<int64_t>{1})) << "a periodic one: the previous id was seen";
  EXPECT_EQ(popup->GetRecordId(), 2);
  ASSERT_TRUE(popup->Open(3, false));
  EXPECT_EQ(m_records->seen, (std::vector<int64_t>{1, 3})) << "before a buy-in: the new id at once";
  EXPECT_EQ(popup->GetRecordId(), 2);
  EXPECT_EQ(popup->OnMessage(Named("realityCheckNlOriginPopupButtonClose"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_records->seen, (std::vector<int64_t>{1, 3, 2}));
}

TEST_F(RealityCheckNlOriginPopupTest, APeriodicCloseInOneWindowClosesTheOthersAfterFiveSeconds) {
  const auto lobby = Make();
  const auto table = Make();
  ASSERT_TRUE(lobby->Open(1, true));
  ASSERT_TRUE(table->Open(2, true));
  PostedMessages();
  m_juggler.AdvanceTime(4999);
  EXPECT_TRUE(lobby->IsShown());
  // Both were armed at the same moment: the lobby's fires first, and its
  // 110327 reaches the table's window.
  m_juggler.AdvanceTime(1);
  const std::vector<int64_t> closes =
      PostedIdsOf(tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE);
  ASSERT_FALSE(closes.empty());
  for (const auto& popup : {lobby, table}) {
    if (popup->IsShown())
      popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE,
                       CTndVariant().SetInt64(closes.front()));
  }
  EXPECT_FALSE(lobby->IsShown());
  EXPECT_FALSE(table->IsShown());
  std::vector<int64_t> seen = m_records->seen;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2})) << "each reports its own id";
}

// A table closed while its reality check shows: the window destroys the
// stage, and neither the auto-close nor a broadcast close that comes later
// may lock it, report the record as seen or post; nor may the popup's end.
TEST_F(RealityCheckNlOriginPopupTest, ACloseAfterTheStageIsDestroyedLeavesItAlone) {
  for (const bool periodic : {false, true}) {
    SCOPED_TRACE(periodic ? "periodic" : "before a buy-in");
    auto table = std::make_shared<libvint::CStage>(Window(0).Get());
    table->SetSize(800, 600);
    table->AddChild(Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen")));
    auto popup = std::make_shared<tndpokerlib::CRealityCheckNlOriginPopup>();
    ASSERT_TRUE(popup->Create(table->FindObjectByNameShared("realityCheckNlOriginPopup"), m_definitions));
    popup->SetJuggler(&m_juggler);
    ASSERT_TRUE(popup->Open(1, periodic));
    PostedMessages();
    m_records->seen.clear();
    table.reset();
    m_juggler.AdvanceTime(5000);
    popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE,
                     CTndVariant().SetInt64(1));
    EXPECT_FALSE(popup->Show(false));
    EXPECT_TRUE(m_records->seen.empty());
    EXPECT_TRUE(PostedMessages().empty());
    popup.reset();
  }
}

TEST_F(RealityCheckNlOriginPopupTest, ALanguageChangeRewritesTheHoursUnit) {
  const auto popup = Make();
  ASSERT_TRUE(popup->Open(1, false));
  libvint::CLangLocalizer other;
  ASSERT_TRUE(other.LoadBuffer("{ units: { h: \" hours\" } }", "de_DE", false));
  libvint::TndSetLocalizerOverride(&other);
  popup->OnMessage(nullptr, 4108, CTndVariant());
  EXPECT_EQ(Part("TextDailySessionLimit"), "1.0 hours");
  libvint::TndSetLocalizerOverride(&m_texts);
}

}  // namespace
}  // namespace compliancetest
