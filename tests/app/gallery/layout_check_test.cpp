#include "tests/app/gallery/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_helpers.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "platform/folders.h"
#include "tests/libvint/display/text_field_fixture.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A 320 x 120 stage drawn by the software renderer on a black ground, with
// the monospaced DejaVu font: each case puts one fault on it, draws it and
// runs the check over the stage and the frame.
class LayoutCheckTest : public CTextFieldTest {
 protected:
  void SetUp() override {
    m_windowWidth = 320;
    m_windowHeight = 120;
    CTextFieldTest::SetUp();
    m_stage->SetActive(true);
    m_stage->AddChild(ColouredQuad(0, 0, 320, 120, kBlack));
  }

  // A white text at (x, y), sized around its text.
  std::shared_ptr<libvint::CTextField> Text(const std::string& name, const std::string& text, uint16_t size = 16,
                                            int32_t x = 20, int32_t y = 20) {
    std::shared_ptr<libvint::CTextField> field = Field(text);
    field->SetName(name.c_str());
    field->SetFontSize(size);
    field->SetColor(kWhite);
    field->SetPosition(x, y);
    SizeAroundText(*field);
    return field;
  }

  static void SizeAroundText(libvint::CTextField& field) {
    libvint::STextMeasureRequest request;
    ASSERT_TRUE(field.MeasureText(field.GetText(), request));
    field.SetSize(request.bounds.right + 4, request.bounds.bottom + 4);
  }

  // The stage laid out, drawn and checked.
  std::vector<SLayoutFinding> Check(SLayoutCheckContext context = {"fixture"}) {
    LayOut(*m_stage);
    const platform::gpu::SRgbaImage frame = Frame();
    CLayoutCheck check(std::move(context));
    check.Check({m_stage.get()}, frame);
    return check.Findings();
  }

  // Every object laid out where it stands, as the window's layout pass
  // leaves them before it draws: placed by hand, they have no pass of their own.
  static void LayOut(libvint::CDisplayObject& object) {
    object.ClearLayoutFlags();
    for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
      if (libvint::CDisplayObject* child = object.GetChildObjectAt(i)) LayOut(*child);
    }
  }

  // A popup's stage over the fixture's, of the same size.
  static std::shared_ptr<libvint::CStage> PopupStage() {
    auto stage = std::make_shared<libvint::CStage>(nullptr);
    stage->SetSize(320, 120);
    stage->SetActive(true);
    return stage;
  }

  // The stages drawn in that order into one frame, and checked.
  std::vector<SLayoutFinding> CheckDrawn(const std::vector<libvint::CStage*>& stages,
                                         SLayoutCheckContext context = {"fixture"}) {
    m_driver->BeginFrame(true, true, true);
    m_support->ResetFrame();
    for (libvint::CStage* stage : stages) {
      LayOut(*stage);
      stage->Lock();
      stage->Render(m_support.get(), 1.0f);
      stage->Unlock();
    }
    m_support->FlushBatch();
    const platform::gpu::SRgbaImage frame = m_driver->GetDevice()->GetBackBuffer().ReadBack();
    CLayoutCheck check(std::move(context));
    check.Check(std::vector<libvint::IStage*>(stages.begin(), stages.end()), frame);
    return check.Findings();
  }

  // A touchable plate of one colour, with an icon in its middle when asked.
  static std::shared_ptr<libvint::CQuad> Plate(const std::string& name, int32_t x, int32_t y, bool icon) {
    std::shared_ptr<libvint::CQuad> plate = ColouredQuad(x, y, 64, 40, 0xFF0D47A1);
    plate->SetName(name.c_str());
    plate->SetTouchable(true);
    if (icon) plate->AddChild(ColouredQuad(22, 10, 20, 20, kWhite));
    return plate;
  }

  // The rules the findings name, in order.
  static std::vector<std::string> Rules(const std::vector<SLayoutFinding>& findings) {
    std::vector<std::string> rules;
    for (const SLayoutFinding& finding : findings) rules.push_back(finding.rule);
    return rules;
  }

  static std::string Describe(const std::vector<SLayoutFinding>& findings) {
    std::string text;
    for (const SLayoutFinding& finding : findings)
      text += finding.path + " " + finding.rule + " " + finding.figure + "; ";
    return text;
  }
};

TEST_F(LayoutCheckTest, ACleanScreenPasses) {
  m_stage->AddChild(Text("title", "Cash games"));
  m_stage->AddChild(Text("stakes", "1.00/2.00", 14, 20, 60));
  const std::vector<SLayoutFinding> findings = Check();
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// The glyph height each kind of text needs, by screen.
TEST_F(LayoutCheckTest, TextsUnderTheirSizeAreReportedWithTheirHeight) {
  struct SCase {
    const char* name;
    uint16_t size;
    bool table;
    bool tiled;
    bool reported;
  };
  const SCase cases[] = {
      {"label", 11, false, false, true},         {"label", 12, false, false, false},
      {"label", 10, true, true, false},          {"label", 9, true, true, true},
      {"label", 10, true, false, true},          {"seatStackText", 13, true, false, true},
      {"seatStackText", 14, true, true, false},  {"tablePotText", 12, true, true, true},
      {"playerNameText", 13, true, false, true},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    m_stage->AddChild(Text(c.name, "Hand 12", c.size));
    SLayoutCheckContext context{"fixture", c.tiled, c.table};
    const std::vector<SLayoutFinding> findings = Check(context);
    const std::string what = std::string(c.name) + " " + std::to_string(c.size) + " px, table " +
                             std::to_string(c.table) + ", tiled " + std::to_string(c.tiled) + ": " + Describe(findings);
    if (c.reported) {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"text-size"}) << what;
      EXPECT_EQ(findings[0].path, "s0/" + std::string(c.name)) << what;
      EXPECT_NE(findings[0].figure.find(std::to_string(c.size) + ".0 px"), std::string::npos) << what;
    } else {
      EXPECT_TRUE(findings.empty()) << what;
    }
  }
}

// A seat's texts carry no names of their own: under the seat's root they
// are key texts all the same.
TEST_F(LayoutCheckTest, ASeatsUnnamedTextsNeedTheKeySize) {
  for (const uint16_t size : {13, 14}) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CDisplayObject> seat = std::make_shared<libvint::CDisplayObject>();
    seat->SetName("tablePlayerPos3");
    std::shared_ptr<libvint::CDisplayObject> plate = std::make_shared<libvint::CDisplayObject>();
    plate->AddChild(Text("", "alice", size));
    seat->AddChild(plate);
    m_stage->AddChild(seat);
    const std::vector<SLayoutFinding> findings = Check({"fixture", true, true});
    if (size == 14) {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"text-size"}) << Describe(findings);
      EXPECT_EQ(findings[0].path, "s0/tablePlayerPos3/#0/#0");
    }
  }
}

// The stage drawn at half its size in the window halves the glyphs.
TEST_F(LayoutCheckTest, TheGlyphHeightIsMeasuredInWindowPixels) {
  std::shared_ptr<libvint::CDisplayObject> half = std::make_shared<libvint::CDisplayObject>();
  half->SetScale(0.5f);
  half->AddChild(Text("label", "Hand 12", 20));
  m_stage->AddChild(half);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"text-size"}) << Describe(findings);
  EXPECT_EQ(findings[0].path, "s0/#1/label");
  EXPECT_NE(findings[0].figure.find("10.0 px"), std::string::npos) << findings[0].figure;
}

TEST_F(LayoutCheckTest, ATextCutByItsBoxIsReported) {
  std::shared_ptr<libvint::CTextField> field = Text("balance", "Balance: 1234.50 EUR");
  field->SetSize(60, 24);
  m_stage->AddChild(field);
  EXPECT_EQ(Rules(Check()), std::vector<std::string>{"clipped"});
}

// A long name that its field ends in an ellipsis is fitted to its column;
// the same cut without the ellipsis, or a wrapped text cut at its last
// line, is still reported.
TEST_F(LayoutCheckTest, AOneLineTextEndedByItsEllipsisIsFitted) {
  struct SCase {
    bool ellipsis;
    bool wrap;
    bool reported;
  };
  const SCase cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.ellipsis ? "ellipsis" : "no ellipsis") + (c.wrap ? ", wrapped" : ""));
    std::shared_ptr<libvint::CTextField> field = Text("tournamentName", "Sunday Freezeout 1000 Deepstack");
    field->SetShowTextNotFitIndicator(c.ellipsis);
    field->SetWordWrap(c.wrap);
    field->SetSize(120, 24);
    m_stage->AddChild(field);
    const std::vector<SLayoutFinding> findings = Check();
    m_stage->RemoveChild(field.get());
    EXPECT_EQ(Rules(findings), c.reported ? std::vector<std::string>{"clipped"} : std::vector<std::string>{})
        << Describe(findings);
  }
}

// The hook of DejaVu Sans' "J" reaches past the left of its box: drawn
// whole, as nothing cuts it, so no clip.
TEST_F(LayoutCheckTest, ASideBearingPastTheBoxIsNoClip) {
  ASSERT_TRUE(LoadFont("sans", platform::folders::ExecutableDirectory() + "/assets/fonts/DejaVuSans.ttf"));
  std::shared_ptr<libvint::CTextField> field = Text("logotype", "Jackpot", 22);
  field->SetFont("sans");
  SizeAroundText(*field);
  m_stage->AddChild(field);
  int32_t inkLeft = 0;
  for (const libvint::SRect& glyph : field->GetGlyphRects()) inkLeft = std::min(inkLeft, glyph.left);
  ASSERT_LT(inkLeft, 0) << "the J reaches left of its pen position";
  const std::vector<SLayoutFinding> findings = Check();
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST_F(LayoutCheckTest, ATextCutByAClippingParentIsReported) {
  std::shared_ptr<libvint::CDisplayObject> strip = std::make_shared<libvint::CDisplayObject>();
  strip->SetSize(60, 120);
  strip->SetClipToOwnArea(true);
  strip->SetName("strip");
  strip->AddChild(Text("balance", "Balance: 1234.50 EUR"));
  m_stage->AddChild(strip);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"clipped"}) << Describe(findings);
  EXPECT_NE(findings[0].figure.find("strip"), std::string::npos) << findings[0].figure;
}

// A panel laid out past the window's right edge: its row's text is cut
// there, though no parent clips it; a text wholly past the edge shows
// nothing and is not read.
TEST_F(LayoutCheckTest, ATextCutByTheWindowsEdgeIsReported) {
  m_stage->AddChild(Text("visitedRow", "Sunday Million", 16, 250, 20));
  m_stage->AddChild(Text("offScreen", "Sunday Million", 16, 330, 60));
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"clipped"}) << Describe(findings);
  EXPECT_EQ(findings[0].path.substr(findings[0].path.rfind('/') + 1), "visitedRow");
  EXPECT_NE(findings[0].figure.find("window's edge"), std::string::npos) << findings[0].figure;
}

TEST_F(LayoutCheckTest, ATextDrawnOverByALaterSiblingIsReported) {
  m_stage->AddChild(Text("title", "Cash games"));
  std::shared_ptr<libvint::CQuad> badge = ColouredQuad(30, 18, 40, 24, 0xFF3060C0);
  badge->SetName("badge");
  m_stage->AddChild(badge);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].rule, "covered") << Describe(findings);
  EXPECT_NE(findings[0].figure.find("badge"), std::string::npos) << findings[0].figure;
}

// A view shown over the whole page, as a tournament's lobby over the
// schedule: the page's texts under it are not on screen.
TEST_F(LayoutCheckTest, TextsUnderAViewOverTheWholePageAreNotChecked) {
  std::shared_ptr<libvint::CQuad> page = ColouredQuad(0, 0, 320, 120, 0xFF14202A);
  page->SetName("page");
  page->AddChild(Text("schedule", "Schedule", 14, 20, 30));
  std::shared_ptr<libvint::CQuad> view = ColouredQuad(0, 0, 320, 120, 0xFF1E3A5F);
  view->SetName("view");
  page->AddChild(view);
  m_stage->AddChild(page);
  const std::vector<SLayoutFinding> findings = Check();
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// The tournament lobby over the page switch only, as the selector shows it
// under its pager strip: the switch's texts are not on screen, the strip's
// still are.
TEST_F(LayoutCheckTest, TextsUnderAViewOverTheirPageAreNotCheckedAndTheStripAboveIs) {
  std::shared_ptr<libvint::CQuad> selector = ColouredQuad(0, 0, 320, 120, 0xFF14202A);
  selector->SetName("selector");
  selector->AddChild(Text("strip", "Tournaments", 8, 20, 4));
  std::shared_ptr<libvint::CQuad> pages = ColouredQuad(0, 40, 320, 80, 0xFF14202A);
  pages->SetName("pages");
  std::shared_ptr<libvint::CTextField> hidden = Text("schedule", "Schedule", 14, 20, 20);
  hidden->SetColor(0xFF14202A);
  pages->AddChild(hidden);
  selector->AddChild(pages);
  std::shared_ptr<libvint::CQuad> view = ColouredQuad(0, 40, 320, 80, 0xFF1E3A5F);
  view->SetName("view");
  selector->AddChild(view);
  m_stage->AddChild(selector);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"text-size"}) << Describe(findings);
  EXPECT_NE(findings[0].path.find("strip"), std::string::npos) << Describe(findings);
}

// A page's lower row under the bar drawn after the page: the bar is no
// sibling of the row's text, yet hides it all the same.
TEST_F(LayoutCheckTest, ATextUnderALaterObjectOutsideItsParentIsReported) {
  std::shared_ptr<libvint::CQuad> page = ColouredQuad(0, 0, 320, 80, 0xFF14202A);
  page->SetName("page");
  page->AddChild(Text("playing", "Playing", 14, 20, 70));
  m_stage->AddChild(page);
  std::shared_ptr<libvint::CQuad> bar = ColouredQuad(0, 80, 320, 40, 0xFF1E3A5F);
  bar->SetName("bottomBar");
  m_stage->AddChild(bar);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].path, "s0/page/playing") << Describe(findings);
  EXPECT_EQ(findings[0].rule, "covered") << Describe(findings);
  EXPECT_NE(findings[0].figure.find("bottomBar"), std::string::npos) << findings[0].figure;
}

// A Spine animation covers with what its skeleton draws, not with its box:
// one shown before its skeleton loaded, as a table's idle bubbles are,
// draws nothing over the notice under it.
TEST_F(LayoutCheckTest, ASpineAnimationThatDrewNothingCoversNothing) {
  m_stage->AddChild(Text("notice", "Seated soon", 14, 20, 40));
  auto bubble = std::make_shared<tndpokerlib::CSpineAnimation>();
  bubble->SetName("bubble");
  bubble->SetPosition(10, 20);
  bubble->SetSize(128, 80);
  m_stage->AddChild(bubble);
  const std::vector<SLayoutFinding> findings = Check();
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// A list's row scrolled up past the list's top reaches over the headers
// above it only as far as the list lets it draw: nothing.
TEST_F(LayoutCheckTest, WhatAClippingObjectCutsOffCoversNothing) {
  std::shared_ptr<libvint::CDisplayObject> column = std::make_shared<libvint::CDisplayObject>();
  column->SetSize(320, 120);
  column->AddChild(Text("header", "Start", 14, 20, 10));
  std::shared_ptr<libvint::CDisplayObject> list = std::make_shared<libvint::CDisplayObject>();
  list->SetName("listArea");
  list->SetPosition(0, 40);
  list->SetSize(320, 80);
  list->SetClipToOwnArea(true);
  list->AddChild(ColouredQuad(0, -40, 320, 60, 0xFF303030));
  column->AddChild(list);
  m_stage->AddChild(column);
  const std::vector<SLayoutFinding> findings = Check();
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST_F(LayoutCheckTest, AFaintTextIsReportedWithItsMeasuredRatio) {
  m_stage->AddChild(ColouredQuad(10, 10, 200, 40, 0xFF505050));
  std::shared_ptr<libvint::CTextField> field = Text("hint", "Search");
  field->SetColor(0xFF808080);
  m_stage->AddChild(field);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"contrast"}) << Describe(findings);
  // Grey 0x80 over 0x50 is 2.04:1.
  EXPECT_EQ(findings[0].figure.substr(0, 4), "2.04") << findings[0].figure;
}

TEST_F(LayoutCheckTest, TheContrastRatioFollowsRelativeLuminance) {
  const uint8_t black[3] = {0, 0, 0};
  const uint8_t white[3] = {255, 255, 255};
  const uint8_t grey[3] = {118, 118, 118};
  EXPECT_NEAR(CLayoutCheck::ContrastRatio(black, white), 21.0, 0.01);
  EXPECT_NEAR(CLayoutCheck::ContrastRatio(white, white), 1.0, 0.01);
  // #767676 on white is the usual just-passing grey.
  EXPECT_NEAR(CLayoutCheck::ContrastRatio(grey, white), 4.54, 0.02);
}

TEST_F(LayoutCheckTest, ACaptionOffItsButtonsCentreIsReported) {
  for (const bool centred : {true, false}) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CButton> button = libvint::CButton::Create();
    button->SetName("buttonPlay");
    button->SetPosition(20, 20);
    button->SetSize(200, 60);
    button->GetTextPart()->SetFont("mono");
    button->GetTextPart()->SetFontSize(16);
    button->GetTextPart()->SetText("Play");
    button->GetTextPart()->SetColor(kWhite);
    button->GetTextPart()->SetAlign(libvint::kTextAlignVCenter |
                                    (centred ? libvint::kTextAlignHCenter : libvint::kTextAlignLeft));
    m_stage->AddChild(button);
    const std::vector<SLayoutFinding> findings = Check();
    if (centred) {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"caption-centre"}) << Describe(findings);
      EXPECT_EQ(findings[0].path, "s0/buttonPlay");
    }
  }
}

// "Call" with its amount under it: the two lines together stand in the
// button's middle; the caption alone in the middle puts the pair too low.
TEST_F(LayoutCheckTest, ACaptionWithItsAmountIsCentredAsOneBlock) {
  for (const bool block : {true, false}) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CButton> button = libvint::CButton::Create();
    button->SetName("buttonCall");
    button->SetPosition(20, 20);
    button->SetSize(200, 80);
    button->GetTextPart()->SetFont("mono");
    button->GetTextPart()->SetFontSize(16);
    button->GetTextPart()->SetText("Call");
    button->GetTextPart()->SetColor(kWhite);
    button->GetTextPart()->SetAlign(libvint::kTextAlignVCenter | libvint::kTextAlignHCenter);
    // The caption's line is moved up by half the amount's line and a gap.
    if (block) button->GetTextPart()->SetPosition(0, -12);
    std::shared_ptr<libvint::CTextField> amount = Text("amount", "2.00", 16, 0, 0);
    amount->SetSize(200, 24);
    amount->SetAlign(libvint::kTextAlignVCenter | libvint::kTextAlignHCenter);
    amount->SetPosition(0, block ? 40 : 52);
    button->AddChild(amount);
    m_stage->AddChild(button);
    const std::vector<SLayoutFinding> findings = Check();
    if (block) {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"caption-centre"}) << Describe(findings);
      EXPECT_EQ(findings[0].path, "s0/buttonCall");
    }
  }
}

TEST_F(LayoutCheckTest, OnATableTheActionPanelOverASeatIsReported) {
  for (const int32_t panelX : {200, 100}) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CQuad> seat = ColouredQuad(20, 20, 120, 60, 0xFF303030);
    seat->SetName("tablePlayerPos3");
    m_stage->AddChild(seat);
    std::shared_ptr<libvint::CQuad> panel = ColouredQuad(panelX, 40, 100, 60, 0xFF205020);
    panel->SetName("tableBetGroup");
    m_stage->AddChild(panel);
    const std::vector<SLayoutFinding> findings = Check({"fixture", false, true});
    if (panelX == 200) {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"panel-overlap"}) << Describe(findings);
      EXPECT_EQ(findings[0].path, "s0/tableBetGroup");
      EXPECT_NE(findings[0].figure.find("tablePlayerPos3"), std::string::npos) << findings[0].figure;
    }
  }
}

// A board card is drawn by its scene's camera: one on the plane z = 0 lies
// where its position says, one further back shrinks towards the scene's
// middle. The panel is checked against where the card shows.
TEST_F(LayoutCheckTest, OnATableTheActionPanelOverABoardCardIsReported) {
  struct SCase {
    int32_t cardZ;
    int32_t panelX;
    bool reported;
  };
  // The scene's camera stands 103.9 px before it: at z 100 the card at x 260
  // shows 201 to 221 px wide, at z 0 it covers 240 to 280.
  const SCase cases[] = {
      {0, 200, false},
      {0, 230, true},
      {100, 230, false},
      {100, 200, true},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    auto scene = std::make_shared<libvint::C3DSceneDisplayObject>();
    scene->SetName("tableCardsScene");
    scene->SetSize(320, 120);
    auto card = std::make_shared<CTndPokerPlayingCard3D>();
    card->SetSize3D({20.0f, 28.0f, 1.0f});
    card->SetPosition3D(260, 60, c.cardZ);
    scene->AddChild(card);
    m_stage->AddChild(scene);
    std::shared_ptr<libvint::CQuad> panel = ColouredQuad(c.panelX, 0, 30, 120, 0xFF205020);
    panel->SetName("tableBetGroup");
    m_stage->AddChild(panel);
    const std::vector<SLayoutFinding> findings = Check({"fixture", false, true});
    const std::string what =
        "card at z " + std::to_string(c.cardZ) + ", panel at " + std::to_string(c.panelX) + ": " + Describe(findings);
    if (!c.reported) {
      EXPECT_TRUE(findings.empty()) << what;
      continue;
    }
    ASSERT_EQ(Rules(findings), std::vector<std::string>{"panel-overlap"}) << what;
    EXPECT_EQ(findings[0].path, "s0/tableBetGroup") << what;
    EXPECT_NE(findings[0].figure.find("s0/tableCardsScene/#0"), std::string::npos) << what;
  }
}

// The window's information line keeps off the table: a seat's plate, a
// player's cards and a bet's chips under one of its texts are reported; a
// seat without a bet draws nothing where the bet would lie.
TEST_F(LayoutCheckTest, OnATableTheInformationLineOverASeatItsCardsOrABetIsReported) {
  struct SCase {
    const char* under;
    uint32_t colour;
    int32_t x;
    bool reported;
  };
  const SCase cases[] = {
      {"tablePlayerPos2", 0xFF303030, 220, false},
      {"tablePlayerPos2", 0xFF303030, 100, true},
      {"tablePlayerPos2PotStack", 0xFFC0A040, 100, true},
      {"tablePlayerPos2PotStack", 0x00000000, 100, false},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CQuad> under = ColouredQuad(c.x, 10, 100, 60, c.colour);
    under->SetName(c.under);
    m_stage->AddChild(under);
    m_stage->AddChild(Text("textPreviousHandId", "Previous hand 700001", 16, 10, 40));
    const std::vector<SLayoutFinding> findings = Check({"fixture", false, true});
    const std::string what = std::string(c.under) + " at " + std::to_string(c.x) + ": " + Describe(findings);
    if (!c.reported) {
      EXPECT_TRUE(findings.empty()) << what;
      continue;
    }
    ASSERT_EQ(Rules(findings), std::vector<std::string>{"info-overlap"}) << what;
    EXPECT_EQ(findings[0].path, "s0/textPreviousHandId") << what;
    EXPECT_NE(findings[0].figure.find(c.under), std::string::npos) << what;
  }
  // A player's cards are found by their type, whatever their name.
  m_stage->RemoveChildren(1);
  auto cards = std::make_shared<tndpokerlib::CTndPokerTablePlayerCard>();
  cards->AddChild(ColouredQuad(100, 10, 60, 80, kWhite));
  m_stage->AddChild(cards);
  m_stage->AddChild(Text("textGameTypeInfo", "Hold'em", 16, 60, 40));
  const std::vector<SLayoutFinding> findings = Check({"fixture", false, true});
  EXPECT_EQ(Rules(findings), std::vector<std::string>{"info-overlap"}) << Describe(findings);
}

// A seat's hand name wrapped in a box that reaches the plate's right edge
// draws its line's end over the rim and into the rounded corner; kept to
// the face it passes. The badge across the plate's top edge is no text of
// the plate.
TEST_F(LayoutCheckTest, OnATableASeatsTextPastItsPlatesFaceIsReported) {
  struct SCase {
    int32_t textX;
    int32_t textY;
    int32_t width;
    bool reported;
  };
  // The 150 x 72 plate at (100, 20): its rim is 4.5 px, its face's corners
  // 18.5 px round. "Straight" takes 77 px.
  const SCase cases[] = {
      {150, 40, 81, false},
      {172, 40, 78, true},
      {160, 22, 81, true},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CQuad> seat = ColouredQuad(100, 20, 150, 72, 0xFF303030);
    seat->SetName("tablePlayerPos4");
    std::shared_ptr<libvint::CTextField> name = Text("", "Straight", 16, c.textX - 100, c.textY - 20);
    name->SetSize(c.width, name->GetHeight());
    seat->AddChild(name);
    seat->AddChild(Text("", "0:05", 14, 110, -8));
    m_stage->AddChild(seat);
    const std::vector<SLayoutFinding> findings = Check({"fixture", false, true});
    const std::string what =
        "text at " + std::to_string(c.textX) + ", " + std::to_string(c.textY) + ": " + Describe(findings);
    const std::vector<std::string> rules = Rules(findings);
    EXPECT_EQ(std::count(rules.begin(), rules.end(), "seat-text-outside"), c.reported ? 1 : 0) << what;
  }
}

TEST_F(LayoutCheckTest, ALanguageIdShownAsItIsIsReported) {
  std::shared_ptr<libvint::CTextField> field = Text("title", "Cash games");
  // No localizer knows the id: the field shows it as it is.
  field->SetLangIdText("lobby.mainMenu.cashGames");
  SizeAroundText(*field);
  m_stage->AddChild(field);
  const std::vector<SLayoutFinding> findings = Check();
  ASSERT_EQ(Rules(findings), std::vector<std::string>{"raw-text"}) << Describe(findings);
}

// A popup's stage with its shade over the screen: the texts behind are not read.
TEST_F(LayoutCheckTest, TextsUnderALaterStageAreNotChecked) {
  m_stage->AddChild(Text("label", "Hand 12", 9));
  auto popup = std::make_shared<libvint::CStage>(nullptr);
  popup->SetSize(320, 120);
  popup->SetActive(true);
  popup->AddChild(ColouredQuad(0, 0, 320, 120, 0x80000000));
  const platform::gpu::SRgbaImage frame = Frame();
  CLayoutCheck behind({"fixture"});
  behind.Check({m_stage.get(), popup.get()}, frame);
  EXPECT_TRUE(behind.Findings().empty()) << Describe(behind.Findings());
  CLayoutCheck alone({"fixture"});
  alone.Check({m_stage.get()}, frame);
  EXPECT_EQ(Rules(alone.Findings()), std::vector<std::string>{"text-size"});
}

// On a popup's stage a menu or popup opened later hides what lies under
// it; on the screen's own first stage a bar drawn over a text is still read
// (there it hides a control the player needs).
TEST_F(LayoutCheckTest, ALaterLayerOfAPopupStageHidesTheTextsUnderIt) {
  auto popups = std::make_shared<libvint::CStage>(nullptr);
  popups->SetSize(320, 120);
  popups->SetActive(true);
  popups->AddChild(Text("alias", "Player One", 9));
  popups->AddChild(ColouredQuad(0, 0, 200, 120, 0xFF303030));
  const platform::gpu::SRgbaImage frame = Frame();
  CLayoutCheck layered({"fixture"});
  layered.Check({m_stage.get(), popups.get()}, frame);
  EXPECT_TRUE(layered.Findings().empty()) << Describe(layered.Findings());
  m_stage->AddChild(Text("play", "Play", 9));
  m_stage->AddChild(ColouredQuad(0, 0, 200, 120, 0xFF303030));
  const std::vector<SLayoutFinding> first = Check();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].path, "s0/play") << Describe(first);
}

// The row a list or a scroll layout shows only in part is scrolled out, not
// clipped by a fault; a clipping parent that is neither still is.
TEST_F(LayoutCheckTest, ARowScrolledPartlyOutOfAListOrAScrollLayoutIsNotRead) {
  const std::vector<std::shared_ptr<libvint::CDisplayObject>> scrolling = {std::make_shared<libvint::CListView>(),
                                                                           libvint::CScrollLayout::Create()};
  for (const std::shared_ptr<libvint::CDisplayObject>& list : scrolling) {
    m_stage->RemoveChildren(1);
    list->SetName("games");
    list->SetSize(300, 30);
    list->SetClipToOwnArea(true);
    list->AddChild(Text("row", "Hold'em NL 1/2", 16, 20, 20));
    m_stage->AddChild(list);
    const std::vector<SLayoutFinding> findings = Check();
    EXPECT_TRUE(findings.empty()) << Describe(findings);
  }
}

TEST_F(LayoutCheckTest, TheNotAvailableTextIsAValueOnlyInATournamentsExpandedRowAndLobbyDataRows) {
  struct SCase {
    const char* list;
    const char* value;
    bool given;
  };
  const SCase cases[] = {
      {"mttScheduleListView", "", true},
      {"cashPlayPage", "", false},
      {"mttSpecificLobbyView", "mttSpecificLobbyViewTextDataRebuy", true},
      {"mttSpecificLobbyView", "mttSpecificLobbyViewTextDataBountyValue", true},
      // The lobby's name and seats always have a value.
      {"mttSpecificLobbyView", "mttSpecificLobbyViewTextTourName", false},
      {"mttSpecificLobbyView", "mttSpecificLobbyViewTextDataSeats", false},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    std::shared_ptr<libvint::CDisplayObject> list = std::make_shared<libvint::CDisplayObject>();
    list->SetName(c.list);
    std::shared_ptr<libvint::CDisplayObject> expanded = std::make_shared<libvint::CDisplayObject>();
    std::shared_ptr<libvint::CDisplayObject> field = std::make_shared<libvint::CDisplayObject>();
    field->AddChild(Text("", "Rebuy:", 14, 20, 20));
    field->AddChild(Text(c.value, "n/a", 14, 100, 20));
    expanded->AddChild(field);
    list->AddChild(expanded);
    m_stage->AddChild(list);
    const std::vector<SLayoutFinding> findings = Check();
    if (c.given) {
      EXPECT_TRUE(findings.empty()) << c.list << " " << c.value << ": " << Describe(findings);
    } else {
      EXPECT_EQ(Rules(findings), std::vector<std::string>{"raw-text"})
          << c.list << " " << c.value << ": " << Describe(findings);
    }
  }
}

// A button shows its caption or an icon: a plate drawn flat, or a CButton
// with neither, is blank; a caption or an icon on the same plate is not.
TEST_F(LayoutCheckTest, AButtonShowingNeitherCaptionNorIconIsBlank) {
  struct SCase {
    const char* what;
    std::function<std::shared_ptr<libvint::CDisplayObject>()> make;
    bool blank;
  };
  const auto captioned = [](const char* caption) {
    std::shared_ptr<libvint::CButton> button = libvint::CButton::Create();
    button->SetName("buttonSpin");
    button->SetPosition(20, 20);
    button->SetSize(200, 60);
    button->GetTextPart()->SetFont("mono");
    button->GetTextPart()->SetFontSize(16);
    button->GetTextPart()->SetText(caption);
    button->GetTextPart()->SetColor(kWhite);
    button->GetTextPart()->SetAlign(libvint::kTextAlignVCenter | libvint::kTextAlignHCenter);
    return button;
  };
  const SCase cases[] = {
      {"a button with its caption", [&] { return captioned("Spin"); }, false},
      {"a button without caption or icon", [&] { return captioned(""); }, true},
      {"a button whose only drawing is its flat plate",
       [&] {
         std::shared_ptr<libvint::CButton> button = captioned("");
         button->AddChildAt(ColouredQuad(0, 0, 200, 60, 0xFF0D47A1), 0);
         return button;
       },
       true},
      {"a plate with an icon", [&] { return Plate("tierButton", 20, 20, true); }, false},
      {"a flat plate", [&] { return Plate("tierButton", 20, 20, false); }, true},
      {"a flat plate with its caption",
       [&] {
         std::shared_ptr<libvint::CQuad> plate = Plate("tierButton", 20, 20, false);
         plate->AddChild(Text("caption", "Go", 16, 20, 8));
         return plate;
       },
       false},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    m_stage->AddChild(c.make());
    const std::vector<SLayoutFinding> findings = Check();
    if (c.blank) {
      ASSERT_EQ(Rules(findings), std::vector<std::string>{"blank-button"}) << c.what << ": " << Describe(findings);
      EXPECT_TRUE(findings[0].path == "s0/buttonSpin" || findings[0].path == "s0/tierButton") << findings[0].path;
    } else {
      EXPECT_TRUE(findings.empty()) << c.what << ": " << Describe(findings);
    }
  }
}

// The table's home strip kept on the popups' stage after its question's
// veil: drawn undimmed over the veil, each of its controls is reported, also
// where the question's wide text box (not its words) reaches over it; the
// same strip before the veil lies under it, a popup stacked on the
// question's panel belongs to it, and a later stage's strip is as much
// above the veil.
TEST_F(LayoutCheckTest, AControlOfTheScreenBeneathDrawnOverAVeilIsReported) {
  struct SCase {
    const char* what;
    bool stripFirst;
    bool stacked;
    bool ownStage;
    bool veiled;
    bool wideText;
    std::vector<std::string> paths;
  };
  const std::vector<std::string> onPopups = {"s1/strip/homeButton", "s1/strip/addButton"};
  const SCase cases[] = {
      {"the strip after the veil", false, false, false, true, false, onPopups},
      {"the strip under the question's wide text box", false, false, false, true, true, onPopups},
      {"the strip before the veil", true, false, false, true, false, {}},
      {"a popup on the question's panel", true, true, false, true, false, {}},
      {"the strip on a later stage", false, false, true, true, false, {"s2/strip/homeButton", "s2/strip/addButton"}},
      {"the strip over an opaque popup", false, false, false, false, false, {}},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    m_stage->AddChild(Text("tableInfo", "Hold'em 1/2", 16, 200, 90));
    std::shared_ptr<libvint::CStage> popups = PopupStage();
    std::shared_ptr<libvint::CStage> top = PopupStage();
    std::shared_ptr<libvint::CDisplayObject> question = std::make_shared<libvint::CDisplayObject>();
    question->SetName("tableFullScreenMsgBox");
    question->AddChild(ColouredQuad(0, 0, 320, 120, c.veiled ? 0xB4000000 : 0xFF000000));
    if (c.wideText) {
      std::shared_ptr<libvint::CTextField> text = Text("question", "Leave?", 16, 10, 20);
      text->SetSize(300, 60);
      text->SetAlign(libvint::kTextAlignRight);
      question->AddChild(text);
    } else {
      question->AddChild(ColouredQuad(140, 30, 170, 80, 0xFF303030));
      question->AddChild(Text("question", "Leave?", 16, 150, 40));
    }
    std::shared_ptr<libvint::CDisplayObject> strip = std::make_shared<libvint::CDisplayObject>();
    strip->SetName("strip");
    strip->AddChild(Plate("homeButton", 4, 4, true));
    strip->AddChild(Plate("addButton", 72, 4, true));
    if (c.stripFirst) popups->AddChild(strip);
    popups->AddChild(question);
    if (c.stacked) popups->AddChild(Plate("answerButton", 150, 66, true));
    if (!c.stripFirst) (c.ownStage ? top : popups)->AddChild(strip);
    const std::vector<SLayoutFinding> findings = CheckDrawn({m_stage.get(), popups.get(), top.get()});
    std::vector<std::string> paths;
    for (const SLayoutFinding& finding : findings) {
      if (finding.rule == "above-veil") paths.push_back(finding.path);
    }
    EXPECT_EQ(paths, c.paths) << c.what << ": " << Describe(findings);
  }
}

// A window's title is never empty, and a poker table's (its info line
// names the game) names that game and its stake.
TEST_F(LayoutCheckTest, AnEmptyTitleOrATablesTitleWithoutItsGameOrStakeIsReported) {
  struct SCase {
    const char* title;
    bool table;
    const char* game;
    std::vector<std::string> figures;
  };
  const SCase cases[] = {
      {"", false, nullptr, {"the window's _NET_WM_NAME is empty"}},
      {"  ", true, "Hold'em", {"the window's _NET_WM_NAME is empty"}},
      {"Lobby", false, nullptr, {}},
      {"Token wheel", true, nullptr, {}},
      {"Hold'em NL 0.50/1", true, "Hold'em", {}},
      {"Hold'em - \xE2\x82\xAC"
       "2 (700001)",
       true,
       "Hold'em",
       {}},
      {"Hold'em - NL100 (700001)", true, "Hold'em", {}},
      {"Omaha 1/2", true, "Hold'em", {"\"Omaha 1/2\" does not name the table's game \"Hold'em\""}},
      {"Hold'em (700001)", true, "Hold'em", {"\"Hold'em (700001)\" shows no stake"}},
  };
  for (const SCase& c : cases) {
    m_stage->RemoveChildren(1);
    if (c.game != nullptr) m_stage->AddChild(Text("textGameTypeInfo", c.game, 16));
    SLayoutCheckContext context{"fixture", false, c.table};
    context.title = c.title;
    std::vector<std::string> figures;
    for (const SLayoutFinding& finding : Check(context)) {
      if (finding.rule == "window-title") figures.push_back(finding.figure);
    }
    EXPECT_EQ(figures, c.figures) << c.title;
  }
}

TEST(LayoutCheckRawTextTest, KeysAndPlaceholdersAreRawAndPlayerTextsAreNot) {
  for (const char* raw : {"lobby.buttons.play", "tableButtonSitOut", "INSUFFICIENT_FUNDS", "n/a", "N/A", "null", "{0}",
                          "Place {1}", "%s players", "$name", "-1", "???", "ID 4711", "3f2a9c1e-77aa-4b1c-9d2e-01"}) {
    EXPECT_TRUE(CLayoutCheck::IsRawText(raw)) << raw;
  }
  for (const char* shown :
       {"Play now", "10.00",
        "\xE2\x82\xAC"
        "1.50/\xE2\x82\xAC"
        "3.00",
        "Player One", "hero", "Pot: 300", "Sit & Go", "{c1}Gold{d} level", "12:30", "Table 4711", "e.g. this"}) {
    EXPECT_FALSE(CLayoutCheck::IsRawText(shown)) << shown;
  }
}

}  // namespace
