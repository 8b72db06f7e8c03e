#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mtt/lobby_mtt_specific_legend_view.h"
#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace {

constexpr const char* kRoot = "mttSpecificLobbyViewLegendPopup";

// The legend of the lobby's asset set (its popup on the modal stage and its
// records) on the controls' 800 x 600 stage, over a real data store fed with
// tournament bodies and the English lobby texts.
class CMttLobbyLegendTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterWidgetCreators(Creator());
    ASSERT_NO_FATAL_FAILURE(LoadPopupAssets("lobby/lobby-Desktop.rdf.bin"));
    for (const TndVariantPtr& object : TndRecord::ListMember(m_definitions, "stageModalLandscape"))
      if (object && TndRecord::Text(TndRecord::Member(*object, "name")) == kRoot) m_popupDef.DeepCopyFrom(*object);
    ASSERT_TRUE(TndRecord::IsMap(m_popupDef)) << "the modal stage holds the legend";
  }
  void TearDown() override {
    m_view.reset();
    CBuyInPopupTest::TearDown();
  }
  // The popup on the stage, sticking by this fraction of the stage's height.
  void Make(float stick = 0.12f) {
    m_root = Creator().CreateFromDefinition(m_popupDef);
    ASSERT_NE(m_root, nullptr);
    m_root->GetTag().SetKey("stickByTopMargin", CTndVariant().SetFloat(stick));
    m_stage->AddChild(m_root);
    CLobbyMttSpecificLegendView::SServices services;
    void* table = nullptr;
    ASSERT_TRUE(m_store->QueryTable(tndpokerlib::kTournamentsDataTableGuid, &table));
    services.tournaments = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(table);
    services.localizer = &m_texts;
    services.creator = &Creator();
    services.brandCode = "morvikfr";
    m_view = std::make_shared<CLobbyMttSpecificLegendView>(services);
    ASSERT_TRUE(m_view->Create(m_root, m_definitions));
  }
  void Push(uint64_t id, const std::string& members) {
    Feed(R"({"tags": ["trnupdate"], "payLoad": {"trid": )" + std::to_string(id) + R"(, "tname": "Sunday Special")" +
         (members.empty() ? "" : ", " + members) + "}}");
  }
  libvint::CDisplayObject* Lines() { return Named(std::string(kRoot) + "TournamentSpecific"); }
  // Every shown cell as "texture|text", lines split by " / ".
  std::string Shown() {
    std::string out;
    libvint::CDisplayObject* lines = Lines();
    for (int32_t l = 0; lines != nullptr && l < lines->GetNumChildren(); ++l) {
      libvint::CDisplayObject* line = lines->GetChildObjectAt(l);
      if (!line->IsVisible()) continue;
      if (!out.empty()) out += " / ";
      for (int32_t c = 0; c < line->GetNumChildren(); ++c) {
        libvint::CDisplayObject* cell = line->GetChildObjectAt(c);
        if (!cell->IsVisible()) continue;
        auto* image = dynamic_cast<libvint::CImage*>(cell->GetChildObjectAt(0));
        auto* text = dynamic_cast<libvint::CTextField*>(cell->GetChildObjectAt(1));
        out += std::string(c > 0 ? " ; " : "") + (image ? image->GetTextureName().c_str() : "?") + "|" +
               (text ? text->GetText().c_str() : "?");
      }
    }
    return out;
  }
  std::string ShowFor(uint64_t id) {
    m_view->Show(false);
    m_view->SetTournament(id);
    EXPECT_TRUE(m_view->Show(true));
    return Shown();
  }

  CTndVariant m_popupDef;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CLobbyMttSpecificLegendView> m_view;
};

TEST_F(CMttLobbyLegendTest, RowsExplainTheTournamentsFeaturesInTheirOrderAndTheHeadersSpeedIcon) {
  ASSERT_NO_FATAL_FAILURE(Make(0.0f));
  const std::string holdem = "lobby/mttLobbyTexas|Game\nHold'em";
  struct SCase {
    const char* members;
    std::string rows;
  } cases[] = {
      {"", holdem},
      // The header shows hyper over turbo: the row explains hyper.
      {R"("tournamentTags": ["satellite", "hyper", "turbo"])",
       holdem + " ; lobby/mttListQualifier|Qualifier: wins a seat / lobby/mttListHyper|Speed: Hyper"},
      {R"("tournamentTags": ["turbo", "flip"])", holdem + " ; lobby/mttListFlip|Speed: Flip"},
      {R"("tournamentTags": ["slow", "phase", "Turbo"])",
       holdem + " ; lobby/mttListPhase|Played over days / lobby/mttListSlow|Speed: Slow"},
      {R"("game": "omaha")", holdem},
      {R"("game": "Omaha")", "lobby/mttLobbyOmaha|Game\nOmaha"},
      {R"("__tagBounty": true)", holdem + " ; lobby/mttListBounty|Bounty on every player"},
      {R"("__tagBounty": true, "mysteryProgressive": true)",
       holdem + " ; lobby/mttListBountyMystery|Mystery progressive bounty"},
      // Without the bounty tag the mystery flag means nothing.
      {R"("mysteryProgressive": true)", holdem},
      {R"("durationEstimateSeconds": 5400)", holdem + " ; lobby/mttLobbyClock|Estimated duration"},
      {R"("durationEstimateSeconds": -5)", holdem},
      {R"("extraLinks": {"twitch": {"otherbrand": "https://x.example/live"}})", holdem},
      {R"("extraLinks": {"twitch": {"morvikfr": ""}})", holdem},
      {R"("extraLinks": {"twitch": "{\"morvikfr\": \"https://x.example/live\"}", "promo": {"morvikfr": "promoKey"}})",
       "lobby/mttListTwitch|Streamed live ; lobby/mttListPromo|Part of a promotion / " + holdem},
  };
  uint64_t id = 500;
  for (const SCase& c : cases) {
    Push(++id, c.members);
    EXPECT_EQ(ShowFor(id), c.rows) << c.members;
  }
  EXPECT_EQ(ShowFor(999), holdem) << "an unknown tournament";
}

TEST_F(CMttLobbyLegendTest, LinesAreMadeAsRowsNeedThemAndSpareCellsAndLinesHide) {
  ASSERT_NO_FATAL_FAILURE(Make(0.0f));
  Push(1, R"("tournamentTags": ["satellite", "phase", "turbo"], "__tagBounty": true, "durationEstimateSeconds": 60,)"
          R"( "extraLinks": {"twitch": {"morvikfr": "a"}, "promo": {"morvikfr": "b"}})");
  Push(2, R"("tournamentTags": ["satellite", "phase"], "extraLinks": {"twitch": {"morvikfr": "a"}})");
  ASSERT_NE(Lines(), nullptr);
  EXPECT_EQ(Lines()->GetNumChildren(), 0);
  ShowFor(1);
  ASSERT_EQ(Lines()->GetNumChildren(), 4) << "eight rows, two to a line";
  ShowFor(2);
  ASSERT_EQ(Lines()->GetNumChildren(), 4) << "lines are kept";
  const bool shown[4][2] = {{true, true}, {true, true}, {false, false}, {false, false}};
  for (int32_t l = 0; l < 4; ++l) {
    libvint::CDisplayObject* line = Lines()->GetChildObjectAt(l);
    EXPECT_EQ(line->IsVisible(), shown[l][0]) << "line " << l;
    if (line->IsVisible()) {
      EXPECT_EQ(line->GetChildObjectAt(1)->IsVisible(), shown[l][1]) << "line " << l;
    }
  }
  Push(3, R"("tournamentTags": ["satellite", "phase", "slow"], "extraLinks": {"twitch": {"morvikfr": "a"}})");
  ShowFor(3);
  EXPECT_TRUE(Lines()->GetChildObjectAt(2)->IsVisible()) << "five rows: the third line holds the fifth";
  EXPECT_TRUE(Lines()->GetChildObjectAt(2)->GetChildObjectAt(0)->IsVisible());
  EXPECT_FALSE(Lines()->GetChildObjectAt(2)->GetChildObjectAt(1)->IsVisible());
  EXPECT_FALSE(Lines()->GetChildObjectAt(3)->IsVisible());
}

TEST_F(CMttLobbyLegendTest, AShownLegendKeepsItsTournamentAndRefillsOnALanguageChange) {
  ASSERT_NO_FATAL_FAILURE(Make(0.0f));
  Push(7, R"("tournamentTags": ["turbo"])");
  m_view->SetTournament(7);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->IsPlacing()) << "no top margin to stick by: shown at once";
  EXPECT_FLOAT_EQ(m_root->GetAlpha(), 1.0f);
  EXPECT_FALSE(m_view->Show(true)) << "already shown";
  m_view->SetTournament(0);
  m_view->Show(false);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_NE(Shown().find("Speed: Turbo"), std::string::npos) << "an id of 0 keeps the tournament";
  const char* danish = R"({"table": {"buyin": {"gameType": "Spil"}}, "common": {"gameType": {"texas": "Hold'em"}},)"
                       R"( "schedule": {"speed": "Tempo", "turbo": "Turbo"}})";
  ASSERT_TRUE(m_texts.LoadBuffer(danish, "da_DK", false));
  m_view->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(Shown(), "lobby/mttLobbyTexas|Spil\nHold'em ; lobby/mttListTurbo|Tempo: Turbo");
  m_view->Show(false);
  ASSERT_TRUE(m_texts.LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", false));
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(Shown(), "lobby/mttLobbyTexas|Game\nHold'em ; lobby/mttListTurbo|Speed: Turbo")
      << "a switch while hidden refills at the next show";
}

TEST_F(CMttLobbyLegendTest, AStickingLegendIsDrawnOnlyOnceTheSecondLayoutPassHasPlacedIt) {
  struct SCase {
    float stick;
    int32_t top;
  } cases[] = {
      {0.12f, 72},  // 12 % of 600 below the top
      {0.9f, -1},   // would overflow: rests on the bottom, over its 16 px margin
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.stick);
    if (m_root) m_stage->RemoveChild(m_root.get());
    m_view.reset();
    ASSERT_NO_FATAL_FAILURE(Make(c.stick));
    Push(9, R"("tournamentTags": ["satellite", "turbo"], "__tagBounty": true, "durationEstimateSeconds": 60)");
    m_view->SetTournament(9);
    ASSERT_TRUE(m_view->Show(true));
    EXPECT_TRUE(m_view->IsPlacing());
    // The background's colour, 0xFF16202C.
    const auto drawnAt = [](const platform::gpu::SRgbaImage& frame, int32_t x, int32_t y) {
      const SPixel pixel = PixelAt(frame, x, y);
      return pixel.r > 10 && pixel.r < 35 && pixel.b > 30 && pixel.b < 55;
    };
    const platform::gpu::SRgbaImage first = Frame();
    const int32_t top = m_root->GetY();
    EXPECT_FALSE(drawnAt(first, 800 - 24 - 200, top + 4)) << "transparent after the first pass";
    const platform::gpu::SRgbaImage second = Frame();
    EXPECT_FALSE(m_view->IsPlacing()) << "the listener goes after the second pass";
    EXPECT_FLOAT_EQ(m_root->GetAlpha(), 1.0f);
    const int32_t placed = m_root->GetY();
    const int32_t expected = c.top >= 0 ? c.top : 600 - 16 - m_root->GetHeight();
    EXPECT_EQ(placed, expected);
    EXPECT_GT(m_root->GetHeight(), 100) << "two lines of rows";
    EXPECT_TRUE(drawnAt(second, 800 - 24 - 200, placed + 4));
    EXPECT_FALSE(drawnAt(second, 800 - 24 - 200, placed - 4));
    Keep(second, c.top >= 0 ? "mtt_lobby_legend_top.png" : "mtt_lobby_legend_bottom.png");
  }
}

}  // namespace
