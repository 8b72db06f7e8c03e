#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_control_tokens_tiers_promo_games.h"
#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "app/dashboard/dashboard_widget_provider_leaderboard.h"
#include "app/dashboard/dashboard_widget_provider_missions.h"
#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"
#include "app/dashboard/dashboard_widget_provider_promotions_base.h"
#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"
#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "app/dashboard/dashboard_widget_provider_tokens_tiers_promo_games.h"
#include "app/dashboard/dashboard_widget_textures.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"

namespace dashboardviewtest {
namespace {

// A promotion item with an id, an icon and a title of the test's.
class CItem : public tndpokerlib::IPromotionProviderItem {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return true; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return 0; }
  int64_t GetEndTime() override { return 0; }
  bool GetId(TTndString<char>& out) override { return out = id.c_str(), !id.empty(); }
  bool GetServerId(TTndString<char>& out) override { return GetId(out); }
  bool GetIcon(TTndString<char>& out) override { return out = icon.c_str(), !icon.empty(); }
  bool GetTitle(TTndString<char>& out) override { return out = title.c_str(), !title.empty(); }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  tndpokerlib::SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return TndEmptyVariant(); }
  bool IsActivated() override { return true; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return true; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return false; }
  bool IsMission() override { return true; }
  std::string id = "mission7";
  std::string icon = "promo/missionIcon";
  std::string title = "Weekly climb";
};

// The provider kinds' interfaces over values the test sets.
class CWidgetData : public IDashboardWidgetProviderPromotionsBase,
                    public IDashboardWidgetProviderTokensTiersPromoGames,
                    public IDashboardWidgetProviderLeaderboard,
                    public IDashboardWidgetProviderMissions,
                    public IDashboardWidgetProviderBonusTime,
                    public IDashboardWidgetProviderSportsPredictor,
                    public IDashboardWidgetProviderTicketsToExpire,
                    public IDashboardWidgetProviderOptInBanner {
 public:
  int64_t GetOptInCount() override { return optIns; }
  bool GetFirstItemId(TTndString<char>& out) override { return GetItemId(out); }
  int32_t GetCashGamesTicket(tndpokerlib::__SCashGamesTicketDBTableRecord__& out) override {
    if (ticketAnswer == 0) out = cashTicket;
    return ticketAnswer;
  }
  int32_t GetTournamentTicket(tndpokerlib::__STournamentTicketDBTableRecord__& out) override {
    if (ticketAnswer == 0) out = tournamentTicket;
    return ticketAnswer;
  }
  bool CanOptIn() override { return canOptIn; }
  bool GetTierValues(std::vector<int32_t>& out) override { return out = tiers, hasTiers; }
  bool GetItemId(TTndString<char>& out) override { return out = itemId.c_str(), !itemId.empty(); }
  bool GetTierIcon(TTndString<char>& out) override { return out = defaultIcon.c_str(), true; }
  bool GetTierIconsColors(std::vector<uint32_t>& out) override { return out = colours, true; }
  bool GetTierIconsTexturesNames(std::vector<TTndString<char>>& out) override {
    out.clear();
    for (const std::string& icon : icons) out.emplace_back(icon.c_str());
    return true;
  }
  bool GetEntries(std::vector<SDashboardLeaderboardEntry>& out) override { return out = entries, !entries.empty(); }
  bool GetMission(SDashboardMissionEntry& out) override {
    if (!hasMission) return false;
    out.item = &item;
    out.phaseId = 4;
    out.doneSteps = 2;
    out.totalSteps = 5;
    return true;
  }
  TTndString<char> GetVariantKey() override { return variant.c_str(); }
  TTndString<char> GetCampaignId() override { return "campaign1"; }
  TTndString<char> GetCampaignTheme() override { return variant.c_str(); }

  void AnswerAll(CTestProvider& provider) {
    provider.interfaces = {
        {kDashboardWidgetProviderPromotionsBaseInterfaceId, static_cast<IDashboardWidgetProviderPromotionsBase*>(this)},
        {kDashboardWidgetProviderTokensTiersPromoGamesInterfaceId,
         static_cast<IDashboardWidgetProviderTokensTiersPromoGames*>(this)},
        {kDashboardWidgetProviderLeaderboardInterfaceId, static_cast<IDashboardWidgetProviderLeaderboard*>(this)},
        {kDashboardWidgetProviderMissionsInterfaceId, static_cast<IDashboardWidgetProviderMissions*>(this)},
        {kDashboardWidgetProviderBonusTimeInterfaceId, static_cast<IDashboardWidgetProviderBonusTime*>(this)},
        {kDashboardWidgetProviderSportsPredictorInterfaceId,
         static_cast<IDashboardWidgetProviderSportsPredictor*>(this)},
        {kDashboardWidgetProviderTicketsToExpireInterfaceId,
         static_cast<IDashboardWidgetProviderTicketsToExpire*>(this)},
        {kDashboardWidgetProviderOptInBannerInterfaceId, static_cast<IDashboardWidgetProviderOptInBanner*>(this)},
    };
  }

  bool canOptIn = false;
  bool hasTiers = true;
  std::vector<int32_t> tiers;
  std::string itemId;
  std::string defaultIcon;
  std::vector<uint32_t> colours;
  std::vector<std::string> icons;
  std::vector<SDashboardLeaderboardEntry> entries;
  bool hasMission = true;
  CItem item;
  std::string variant = "default";
  int32_t ticketAnswer = 0;
  int64_t optIns = 0;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ cashTicket;
  tndpokerlib::__STournamentTicketDBTableRecord__ tournamentTicket;
};

std::string Row(const std::string& name, const std::string& children) {
  return R"({"type": "framelayout", "name": ")" + name + R"(", "children": [)" + children + "]}";
}

class DashboardWidgetControlsTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    std::string tierRows;
    std::string lbRows;
    for (int n = 0; n < 5; ++n) {
      tierRows += (n ? ", " : "") + Row("promoTileTierRecordContainer" + std::to_string(n),
                                        R"({"type": "image"}, )" + Text("") + ", " + Text(""));
    }
    for (int n = 0; n < 2; ++n)
      lbRows += ", " + Row("promoTileLBRecordContainer" + std::to_string(n), Text("") + ", " + Text(""));
    m_definitions.SetKey(
        "promoTileLandscape",
        ParseJson(Frame("promoTile", R"(, "children": [)" + Row("promoTileOptInContentContainer", "") + ", " +
                                         tierRows + lbRows + ", " + Text("promoTileTextMissionName") + ", " +
                                         Text("promoTileTextPhaseProgress") + ", " + Text("promoTileTextReward") +
                                         R"(, {"type": "image", "name": "promoTileImageMissionIcon"}, )" +
                                         Text("promoTileTextPromoTitle") + ", " +
                                         Row("promoTileContainerTicketLayout", "") + ", " + Text("promoTileTextName") +
                                         ", " + Text("promoTileTextAmount") + ", " + Text("promoTileTextExpiresLabel") +
                                         ", " + Text("promoTileTextExpires") + ", " + Text("promoTileTextFlopsLeft") +
                                         ", " + Text("promoTileTextOptInsAvailable") + "]")));
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    LoadTextures({"promo/tierA", "promo/tierDefault", "promo/missionIcon"});
  }

  // Real textures under the ids, from a PNG file of the test's.
  void LoadTextures(const std::vector<std::string>& ids) {
    const std::string file = m_files.Path() + "/icon.png";
    ASSERT_TRUE(platform::gpu::WritePngFile(file, platform::gpu::SRgbaImage{2, 2, std::vector<uint8_t>(16, 255)}));
    CTndVariant records;
    records.SetVector({});
    for (const std::string& id : ids) records.PushBack(Texture(id, file));
    m_loader.SetOwner(&m_stage->GetStageObject(), m_stage);
    m_loader.SetTextures(records);
    ASSERT_TRUE(m_loader.Start());
    ASSERT_TRUE(PassUntil([&] { return Assets()->GetTexture(ids.back().c_str()) != nullptr; }));
  }

  // Puts a control of the widget type over the test's data in tile 1.
  CDashboardViewWidgetControlBase* Widget(int32_t type, const std::string& extra = "") {
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, type, 1,
                             R"({"pageContainerDefPrefix": "promoTile",
                                 "tierRecordItemChildrenPatterns": {"landscape": {"imageTierIcon": "0", "textInfo": "1",
                                                                                  "textTokensCount": "2"}},
                                 "lbRecordItemChildrenPatterns": {"landscape": {"textName": "0", "textPosition": "1"}})" +
                                 extra + "}");
    if (m_answer) m_data.AnswerAll(*provider);
    m_helper.winners = {{1, provider.get()}};
    Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
    return dynamic_cast<CDashboardViewWidgetControlBase*>(m_view->GetTileControl(1));
  }
  // A child of a row by index.
  libvint::CDisplayObject* Child(const std::string& row, int32_t index) {
    auto* container = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(
        row.c_str(),
        std::dynamic_pointer_cast<libvint::CDisplayObject>(m_view->GetTileControl(1)->GetRootObject()).get()));
    return container != nullptr ? dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(index).get()) : nullptr;
  }
  std::string RowText(const std::string& row, int32_t index) {
    auto* text = dynamic_cast<libvint::CTextField*>(Child(row, index));
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  bool Shown(const std::string& name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByNameUnder(name.c_str(), m_view->GetTileControl(1)->GetRootObject().get()));
    return object != nullptr && object->IsVisible();
  }
  std::string Named(const std::string& name) {
    auto* text = dynamic_cast<libvint::CTextField*>(
        m_stage->FindObjectByNameUnder(name.c_str(), m_view->GetTileControl(1)->GetRootObject().get()));
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  std::vector<std::string> Click(uint32_t posted) {
    const size_t before = m_recorder->Of(posted).size();
    auto root = m_view->GetTileControl(1)->GetRootObject();
    Deliver(root.get(), kClick);
    return Posted(posted, before);
  }
  static std::string Localized(const char* id) {
    return libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->GetText(id, true).c_str();
  }

  CWidgetData m_data;
  bool m_answer = true;
  CTempDir m_files;
  tndpokerlib::CCachedAssetsLoadingHelper m_loader;
};

TEST_F(DashboardWidgetControlsTest, TokenRowsShowEachTierAndHideTheTiersTheGameLacks) {
  struct SRowState {
    bool shown;
    std::string info;
    std::string count;
  };
  struct SCase {
    const char* name;
    std::vector<int32_t> tiers;
    std::vector<SRowState> rows;
  };
  const SCase cases[] = {
      {"a negative tier hides its row",
       {10, -1, 5},
       {{true, "Total bronze tokens", "10"},
        {false, "", ""},
        {true, "Total gold tokens", "5"},
        {false, "", ""},
        {false, "", ""}}},
      {"a fifth tier is bronze again",
       {1, 2, 3, 4, 5},
       {{true, "Total bronze tokens", "1"},
        {true, "Total silver tokens", "2"},
        {true, "Total gold tokens", "3"},
        {true, "Total diamond tokens", "4"},
        {true, "Total bronze tokens", "5"}}},
      {"more tiers than rows",
       {1, 2, 3, 4, 5, 6},
       {{true, "", "1"}, {true, "", "2"}, {true, "", "3"}, {true, "", "4"}, {true, "", "5"}}},
  };
  m_data.icons = {"promo/tierA"};
  m_data.colours = {0xFF112233};
  m_data.defaultIcon = "promo/tierDefault";
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.tiers = test.tiers;
    CDashboardViewWidgetControlBase* control = Widget(10);
    ASSERT_NE(control, nullptr);
    for (size_t i = 0; i < test.rows.size(); ++i) {
      const std::string row = "promoTileTierRecordContainer" + std::to_string(i);
      EXPECT_EQ(Shown(row), test.rows[i].shown) << row;
      if (!test.rows[i].shown) continue;
      if (!test.rows[i].info.empty()) {
        EXPECT_EQ(RowText(row, 1), test.rows[i].info) << row;
      }
      EXPECT_EQ(RowText(row, 2), test.rows[i].count) << row;
    }
  }
  // The first tier's own icon in its colour; the others the default one.
  auto* first = dynamic_cast<libvint::CImage*>(Child("promoTileTierRecordContainer0", 0));
  auto* second = dynamic_cast<libvint::CImage*>(Child("promoTileTierRecordContainer1", 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetTextureName(), "promo/tierA");
  EXPECT_EQ(first->GetColor(), 0xFF112233u);
  EXPECT_EQ(second->GetTextureName(), "promo/tierDefault");
  m_data.defaultIcon.clear();
  Widget(22);
  EXPECT_FALSE(dynamic_cast<libvint::CImage*>(Child("promoTileTierRecordContainer1", 0))->IsVisible())
      << "no icon name: the icon is hidden";
}

TEST_F(DashboardWidgetControlsTest, TheOptInContainerShowsWhileThePlayerCanOptIn) {
  m_data.tiers = {1};
  for (bool canOptIn : {true, false}) {
    m_data.canOptIn = canOptIn;
    Widget(10);
    EXPECT_EQ(Shown("promoTileOptInContentContainer"), canOptIn);
  }
  // The data changed message of its provider refreshes it.
  m_data.canOptIn = true;
  CTndVariant changed;
  changed.SetKey("id", CTndVariant(m_view->GetTileControl(1)->GetProviderId()));
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED, changed);
  EXPECT_TRUE(Shown("promoTileOptInContentContainer"));
}

TEST_F(DashboardWidgetControlsTest, AProviderWithoutItsInterfaceGetsNoControl) {
  m_answer = false;
  for (int32_t type : {9, 10, 11, 22, 23, 24}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Widget(type), nullptr);
  }
}

TEST_F(DashboardWidgetControlsTest, LeaderboardRowsShowNameAndRankUpToTheRowsThereAre) {
  m_data.entries = {{"lb1", "Weekly", "", 3}, {"lb2", "Monthly", "", 0}, {"lb3", "Daily", "", 1}};
  ASSERT_NE(Widget(9), nullptr);
  EXPECT_EQ(RowText("promoTileLBRecordContainer0", 0), "Weekly");
  EXPECT_EQ(RowText("promoTileLBRecordContainer0", 1), "3");
  EXPECT_EQ(RowText("promoTileLBRecordContainer1", 1), Localized("common.text.notAvailableAbbrev")) << "not ranked";
  EXPECT_TRUE(Shown("promoTileLBRecordContainer1"));
  m_data.entries.clear();
  Widget(9);
  EXPECT_FALSE(Shown("promoTileLBRecordContainer0"));
}

TEST_F(DashboardWidgetControlsTest, TheMissionShowsItsPhaseAndEmptiesWhenItGoes) {
  auto* control = Widget(11);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(Named("promoTileTextMissionName"), "Weekly climb");
  EXPECT_EQ(Named("promoTileTextPhaseProgress"), "2/5");
  EXPECT_EQ(Named("promoTileTextReward"), Localized("srv.mission.phase.prize.4"));
  auto* icon = dynamic_cast<libvint::CImage*>(
      m_stage->FindObjectByNameUnder("promoTileImageMissionIcon", control->GetRootObject().get()));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetTextureName(), "promo/missionIcon");

  m_data.hasMission = false;
  CTndVariant changed;
  changed.SetKey("id", CTndVariant(control->GetProviderId()));
  Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED, changed);
  EXPECT_EQ(Named("promoTileTextMissionName"), "");
  EXPECT_EQ(Named("promoTileTextPhaseProgress"), "");
  EXPECT_EQ(Named("promoTileTextReward"), "");
  EXPECT_TRUE(icon->GetTextureName().empty());
}

TEST_F(DashboardWidgetControlsTest, ClicksCarryThePromotionItem) {
  struct SCase {
    const char* name;
    int32_t type;
    std::string itemId;
    bool hasMission;
    std::vector<std::string> seen;
  };
  const SCase cases[] = {
      {"tokens with an item", 10, "promo3", true, {R"(none {"showProviderItem":"promo3"})"}},
      {"tokens without an item: an empty payload", 10, "", true, {"none -"}},
      {"missions", 11, "", true, {R"(none {"showProviderItem":"mission7"})"}},
      {"missions without a mission post nothing", 11, "", false, {}},
  };
  m_data.tiers = {1};
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.itemId = test.itemId;
    m_data.hasMission = test.hasMission;
    ASSERT_NE(Widget(test.type, R"(, "clickMessageId": 110255)"), nullptr);
    EXPECT_EQ(Click(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM), test.seen);
  }
}

TEST_F(DashboardWidgetControlsTest, BonusTimeTitleAndTexturesFollowTheVariant) {
  m_data.variant = "summer";
  const std::string textures = R"(, "textures": {"summer": [{"id": "promo/bonusSummer", "file": "nowhere.png"}],
                                                 "winter": [{"id": "promo/bonusWinter", "file": "nowhere.png"}]})";
  auto* control = Widget(23, textures);
  ASSERT_NE(control, nullptr);
  auto* title = dynamic_cast<libvint::CTextField*>(
      m_stage->FindObjectByNameUnder("promoTileTextPromoTitle", control->GetRootObject().get()));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetLangIdText(), "promo.bonustime.title.summer");
  EXPECT_TRUE(control->IsLoadingTextures()) << "the summer textures are asked for";

  // The variant changes: the next load picks the winter list from the definition.
  m_data.variant = "winter";
  m_stage->Lock();
  control->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
  m_stage->Unlock();
  EXPECT_EQ(title->GetLangIdText(), "promo.bonustime.title.winter");
  m_data.variant = "spring";
  auto* spring = Widget(23, textures);
  EXPECT_FALSE(spring->IsLoadingTextures()) << "no entry for the variant: nothing is asked for";
  m_data.variant = "";
  EXPECT_FALSE(Widget(24, textures)->IsLoadingTextures()) << "an empty theme loads nothing";
}

TEST_F(DashboardWidgetControlsTest, TicketWidgetsShowTheTicketAndItsFlopsLeft) {
  struct SCase {
    const char* name;
    uint32_t allowed;
    uint32_t played;
    bool flopsShown;
    const char* flops;
  };
  const SCase cases[] = {
      {"all flops played", 5, 5, false, ""},
      {"two left", 5, 3, true, "2"},
      {"more played than allowed counts as none", 2, 4, false, ""},
  };
  const uint64_t expiry = 1'900'000'000;
  m_data.cashTicket.id = 71;
  m_data.cashTicket.name = "Cash ticket";
  m_data.cashTicket.amount = 250;
  m_data.cashTicket.expires = expiry;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.cashTicket.flopsAllowed = test.allowed;
    m_data.cashTicket.flopsPlayed = test.played;
    ASSERT_NE(Widget(3), nullptr);
    EXPECT_TRUE(Shown("promoTileContainerTicketLayout"));
    EXPECT_EQ(Named("promoTileTextName"), "Cash ticket");
    EXPECT_EQ(Named("promoTileTextExpiresLabel"),
              tndpokerlib::CTndPokerTicketHelper::GetInstance().GetExpirationLabel(expiry).c_str());
    EXPECT_EQ(Named("promoTileTextExpires"),
              tndpokerlib::CTndPokerTicketHelper::GetInstance().GetExpirationValue(expiry).c_str());
    EXPECT_EQ(Shown("promoTileTextFlopsLeft"), test.flopsShown);
    if (test.flopsShown) {
      EXPECT_EQ(Named("promoTileTextFlopsLeft"),
                TTndString<char>::FormatIndexedArgs(Localized("myProfile.ticketOverlay.flopsLeftWithNumber").c_str(),
                                                    test.flops)
                    .c_str());
    }
  }
}

TEST_F(DashboardWidgetControlsTest, TicketClicksOpenTheTicketAndATournamentTileWithoutOneIgnoresThem) {
  struct SCase {
    const char* name;
    int32_t type;
    int32_t answer;
    const char* click;
    bool touchable;
    std::vector<std::string> seen;
  };
  const SCase cases[] = {
      {"cash ticket", 3, 0, R"(, "clickMessageId": 110255)", true, {R"(none {"showTicketDetails":71})"}},
      {"tournament ticket", 4, 0, R"(, "clickMessageId": 110255)", true, {R"(none {"showTicketDetails":82})"}},
      {"no cash ticket: still clickable", 3, 1, R"(, "clickMessageId": 110255)", true, {"none -"}},
      {"no tournament ticket: not clickable", 4, 1, R"(, "clickMessageId": 110255)", false, {"none -"}},
      {"a kind the provider does not watch", 3, -1, R"(, "clickMessageId": 110255)", true, {"none -"}},
      {"no click message", 3, 0, "", false, {}},
  };
  m_data.cashTicket.id = 71;
  m_data.tournamentTicket.id = 82;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.ticketAnswer = test.answer;
    ASSERT_NE(Widget(test.type, test.click), nullptr);
    EXPECT_EQ(Shown("promoTileContainerTicketLayout"), test.answer == 0);
    EXPECT_EQ(m_view->GetTileControl(1)->GetRootObject()->IsTouchable(), test.touchable);
    EXPECT_EQ(Click(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM), test.seen);
  }
}

TEST_F(DashboardWidgetControlsTest, TheOptInBannerCountsThePromotionsAndOpensTheFirst) {
  struct SCase {
    int64_t count;
    std::string text;
  };
  const std::string plural = Localized("dashboardView.widget.optInBanner.textDescriptionPlural");
  const SCase cases[] = {
      {0, Localized("dashboardView.widget.optInBanner.textDescriptionSingular")},
      {1, Localized("dashboardView.widget.optInBanner.textDescriptionSingular")},
      {5, TTndString<char>::FormatIndexedArgs(plural.c_str(), "5").c_str()},
  };
  for (const SCase& test : cases) {
    m_data.optIns = test.count;
    ASSERT_NE(Widget(21), nullptr);
    EXPECT_EQ(Named("promoTileTextOptInsAvailable"), test.text) << test.count;
  }
  m_data.itemId = "promo9";
  Widget(21, R"(, "clickMessageId": 110255)");
  EXPECT_EQ(Click(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM),
            std::vector<std::string>{R"(none {"showProviderItem":"promo9"})"});
  m_data.itemId.clear();
  Widget(21, R"(, "clickMessageId": 110255)");
  EXPECT_EQ(Click(tndpokerlib::VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM), std::vector<std::string>{"none -"})
      << "no promotion: an empty payload";
}

TEST_F(DashboardWidgetControlsTest, ALinkTileCarriesItsLinkInTheRootsTag) {
  m_definitions.SetKey("linkTileLandscape", ParseJson(Frame("linkTile", R"(, "tag": {"kind": "community"})")));
  struct SCase {
    const char* data;
    const char* linkId;
    bool touchable;
  };
  const SCase cases[] = {
      {R"({"pageContainerDefPrefix": "linkTile", "linkId": "community"})", "community", true},
      {R"({"pageContainerDefPrefix": "linkTile", "linkId": 7})", nullptr, false},
      {R"({"pageContainerDefPrefix": "linkTile"})", nullptr, false},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.data);
    auto provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 13, 1, test.data);
    m_helper.winners = {{1, provider.get()}};
    Deliver(nullptr, GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED);
    ASSERT_NE(m_view->GetTileControl(1), nullptr);
    auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_view->GetTileControl(1)->GetRootObject());
    EXPECT_EQ(TndRecord::TextOf(TndRecord::MemberPointer(&root->GetTag(), "kind")), "community") << "the tag is kept";
    const CTndVariant* link = TndRecord::MemberPointer(&root->GetTag(), "linkId");
    EXPECT_EQ(link != nullptr, test.linkId != nullptr);
    if (test.linkId != nullptr && link != nullptr) {
      EXPECT_EQ(link->GetStringRef(), test.linkId);
    }
    EXPECT_EQ(root->IsTouchable(), test.touchable);
  }
}

TEST(DashboardWidgetTexturesTest, AListServesEveryKeyAndARecordOnlyTheKeyItHolds) {
  const CTndVariant list = ParseJson(R"([{"id": "a"}])");
  const CTndVariant record = ParseJson(R"({"summer": [{"id": "s"}], "winter": [{"id": "w"}]})");
  const CTndVariant text("summer");
  struct SCase {
    const CTndVariant* textures;
    const char* key;
    const char* first;
  };
  const SCase cases[] = {
      {&list, "", "a"},           {&list, "summer", "a"},       {&record, "summer", "s"},
      {&record, "winter", "w"},   {&record, "spring", nullptr}, {&record, "", nullptr},
      {&text, "summer", nullptr}, {nullptr, "summer", nullptr},
  };
  for (const SCase& test : cases) {
    const CTndVariant* chosen = TndDashboardTexturesFor(test.textures, test.key);
    if (test.first == nullptr) {
      EXPECT_EQ(chosen, nullptr) << test.key;
      continue;
    }
    ASSERT_NE(chosen, nullptr) << test.key;
    EXPECT_EQ(TndRecord::Text(TndRecord::Member(TndRecord::Element(*chosen, 0), "id")), test.first);
  }
}

}  // namespace
}  // namespace dashboardviewtest
