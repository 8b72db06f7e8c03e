#include "tests/app/gallery/figure_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/libvint/display/text_field_fixture.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

constexpr const char* kBalance = "lobbyBalanceWidgetBalanceText";
constexpr const char* kPoints = "bonusShopViewTextBonusPointsValue";
// The bonus shop's kind of points.
constexpr int32_t kPointsKind = 10;

// A lobby header on a real stage (the balance widget's text and the bonus
// shop's points, each under its named parent) and the operator double with
// its bonus shop: the figures are the double's, read from its control
// endpoint, formatted by the client's currency formatter.
class FigureCheckTest : public CTextFieldTest {
 protected:
  void SetUp() override {
    CTextFieldTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    m_stage->SetActive(true);
    m_header = std::make_shared<libvint::CDisplayObject>();
    m_header->SetName("lobbyTopBar");
    m_stage->AddChild(m_header);
    m_balance = Text(kBalance, BalanceFigure());
    m_points = Text(kPoints, PointsFigure());
  }

  std::shared_ptr<libvint::CTextField> Text(const char* name, const std::string& text) {
    std::shared_ptr<libvint::CTextField> field = Field(text);
    field->SetName(name);
    m_header->AddChild(field);
    return field;
  }

  CTndVariant Figures() { return ParseJson(m_double.Control("GET", "figures", "")); }
  std::string BalanceFigure() { return m_formatter.FormatEuro(Member(Figures(), "balance").ToInt64(), 0).c_str(); }
  std::string PointsFigure() {
    return m_formatter.FormatCredits(Member(Figures(), "bonusPoints").ToInt64(), kPointsKind).c_str();
  }

  CFigureCheck Check() {
    CFigureCheck check("lobby@1280x800");
    check.Expect(m_stage.get(), kBalance, BalanceFigure());
    check.Expect(m_stage.get(), kPoints, PointsFigure());
    return check;
  }

  static std::string Describe(const std::vector<SLayoutFinding>& findings) {
    std::string text;
    for (const SLayoutFinding& finding : findings)
      text += finding.screen + " " + finding.path + " " + finding.rule + " " + finding.figure + "; ";
    return text;
  }

  COperatorDouble m_double{{"--tournaments", "0", "--bonus-shop"}};
  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  std::shared_ptr<libvint::CDisplayObject> m_header;
  std::shared_ptr<libvint::CTextField> m_balance;
  std::shared_ptr<libvint::CTextField> m_points;
};

TEST_F(FigureCheckTest, TheFiguresTheDoubleHoldsPass) {
  CFigureCheck check = Check();
  EXPECT_TRUE(check.Agrees()) << Describe(check.Findings());
  EXPECT_TRUE(check.Findings().empty());
}

// The double's points change (a bundle bought, an award) while the screen
// keeps the old ones: "figure" names the screen, the control and both
// figures; once the text shows the new points it passes again.
TEST_F(FigureCheckTest, APointsTextTheDoubleMovedAwayFromIsReportedWithBothFigures) {
  const std::string before = PointsFigure();
  ASSERT_FALSE(m_double.Control("POST", "bonuspoints", R"({"balance": 2750})").empty());
  const std::string after = PointsFigure();
  ASSERT_NE(before, after);
  CFigureCheck check = Check();
  EXPECT_FALSE(check.Agrees());
  ASSERT_EQ(check.Findings().size(), 1U) << Describe(check.Findings());
  const SLayoutFinding& finding = check.Findings().front();
  EXPECT_EQ(finding.screen, "lobby@1280x800");
  EXPECT_EQ(finding.path, kPoints);
  EXPECT_EQ(finding.rule, "figure");
  EXPECT_NE(finding.figure.find("\"" + before + "\""), std::string::npos) << finding.figure;
  EXPECT_NE(finding.figure.find("\"" + after + "\""), std::string::npos) << finding.figure;

  m_points->SetText(after.c_str());
  EXPECT_TRUE(check.Agrees()) << Describe(check.Findings());
}

// A figure the screen should show and does not (its text hidden, or on a
// parent that is, or no such text) is reported as showing nothing.
TEST_F(FigureCheckTest, AFigureThatDoesNotShowIsReported) {
  struct SCase {
    const char* name;
    std::function<void()> hide;
  };
  const SCase cases[] = {
      {"its text hidden", [this] { m_balance->SetVisible(false); }},
      {"its parent hidden", [this] { m_header->SetVisible(false); }},
      {"its text renamed", [this] { m_balance->SetName("lobbyBalanceWidgetOther"); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_balance->SetVisible(true);
    m_balance->SetName(kBalance);
    m_header->SetVisible(true);
    c.hide();
    CFigureCheck check = Check();
    EXPECT_FALSE(check.Agrees());
    ASSERT_FALSE(check.Findings().empty());
    EXPECT_EQ(check.Findings().front().path, kBalance);
    EXPECT_EQ(check.Findings().front().figure.rfind("shows nothing, ", 0), 0U) << check.Findings().front().figure;
  }
}

// A seat's stack has no name of its own: its path runs from the seat's
// named root by child indices, and a path to another child reads that one.
TEST_F(FigureCheckTest, AnUnnamedTextIsReadByItsPathFromItsNamedParent) {
  auto seat = std::make_shared<libvint::CDisplayObject>();
  seat->SetName("tablePlayerPos0");
  auto plate = std::make_shared<libvint::CDisplayObject>();
  seat->AddChild(plate);
  plate->AddChild(Field("RiverMara"));
  plate->AddChild(Field("€18.50"));
  m_stage->AddChild(seat);
  EXPECT_EQ(CFigureCheck::ShownText(m_stage.get(), "tablePlayerPos0/#0/#1"), "€18.50");
  EXPECT_EQ(CFigureCheck::ShownText(m_stage.get(), "tablePlayerPos0/#0/#0"), "RiverMara");
  EXPECT_EQ(CFigureCheck::ShownText(m_stage.get(), "tablePlayerPos0/#0/#2"), std::nullopt);
  EXPECT_EQ(CFigureCheck::ShownText(m_stage.get(), "tablePlayerPos0/#0"), std::nullopt) << "not a text";

  CFigureCheck check("cash-hand-result@1024x640");
  check.Expect(m_stage.get(), "tablePlayerPos0/#0/#1", "€61.50");
  EXPECT_FALSE(check.Agrees());
  ASSERT_EQ(check.Findings().size(), 1U);
  EXPECT_EQ(check.Findings().front().figure, "shows \"€18.50\", the double holds \"€61.50\"");
}

}  // namespace
