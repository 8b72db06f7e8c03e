#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/tickets/playthrough_bonus_view_page.h"
#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tests/libvint/render/driver_test_support.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/button.h"
#include "tests/app/tickets/tickets_view_fixture.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/message_box_request.h"

namespace ticketstest {
namespace {

using Strings = std::vector<std::string>;

// A bonus row as the server sends it.
std::string BonusRow(uint32_t id, const std::string& name, const std::string& steps, int64_t expires,
                     const std::string& completed, int64_t progress, const char* status) {
  return "[" + std::to_string(id) + ", 1, \"" + name + "\", " + steps + ", " + std::to_string(expires) + ", " +
         completed + ", " + std::to_string(progress) + ", \"" + status + "\", 0, 0, 0, 0]";
}

// `count` steps of 1000 each, step s paying (s + 1) euros.
std::string Steps(int count) {
  std::string steps;
  for (int s = 0; s < count; ++s) steps += (s ? ", [1000, " : "[1000, ") + std::to_string((s + 1) * 100) + "]";
  return "[" + steps + "]";
}

std::string BonusList(const std::string& rows, const char* action = "getbonuses") {
  const std::string tags =
      std::string(action) == "getbonuses" ? R"(["getbonuses", "ok"])" : R"(["notify", "bonusupdate"])";
  return R"({"tags": )" + tags + R"(, "payLoad": {"bonuses": [)" + rows + "]}}";
}

// The playthrough bonus page on the running window, built from the lobby's
// definitions under the container's page object, over a real data store fed
// with the server's bonus texts, a parsed login session and configuration,
// and the HTTP pool; the server clock stands at kNow.
class PlaythroughBonusPageTest : public CTicketsViewTest {
 protected:
  void SetUp() override {
    CTicketsViewTest::SetUp();
    if (HasFatalFailure()) return;
    m_configuration = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                                      tndpokerlib::kAppConfigTableGuid);
    ASSERT_NE(m_configuration, nullptr);
    ASSERT_NO_FATAL_FAILURE(Login("u1", "token-of-u1", "newloyalty"));
  }
  void TearDown() override {
    m_page.reset();
    CTicketsViewTest::TearDown();
  }

  void Login(const std::string& player, const std::string& token, const std::string& loyalty,
             const std::string& jurisdiction = "fr") {
    ASSERT_TRUE(m_session.Parse(tndpokerlib::testing::ParseJson(
        R"({"status": "ok", "xmpp": {"username": ")" + player + R"(", "password": ")" + token +
        R"(", "server": "127.0.0.1", "port": 1, "domain": "poker.localhost"}, "jurisdiction": ")" + jurisdiction +
        R"(", "loyalty": ")" + loyalty + R"(", "tokendata": {}})")));
  }
  void Configure(const std::string& json) { ASSERT_TRUE(m_configuration->Update(json.c_str())); }

  SPlaythroughBonusPageServices Services() {
    SPlaythroughBonusPageServices services;
    services.bonuses = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlaythroughBonusTable>(
        m_store.get(), tndpokerlib::kPlaythroughBonusTableGuid);
    services.session = &m_session;
    services.configuration = m_configuration;
    services.formatter = m_formatter.get();
    services.localizer = m_texts;
    services.http = &m_http;
    services.creator = &Creator();
    services.sendGetBonuses = [this] {
      ++m_getBonuses;
      return true;
    };
    services.serverNow = [this] { return m_now; };
    services.orientation = [] { return 2; };
    services.log = [this](const TTndString<char>& line) {
      const std::lock_guard<std::mutex> lock(m_logMutex);
      m_log.push_back(line.c_str());
    };
    return services;
  }
  // The type-14 entry's creation data, as the lobby's definition gives it.
  CTndVariant PageCreationData() {
    for (const TndVariantPtr& entry :
         TndRecord::ListMember(TndRecord::Member(m_definitions, "lobbySDIContainerConfiguration"), "supportedViews"))
      if (TndRecord::Int32Member(*entry, "viewType") == CPlaythroughBonusViewPage::kViewType)
        return TndRecord::Member(*entry, "viewCreationData");
    return CTndVariant();
  }
  void MakePage(const CTndVariant* definitions = nullptr) {
    m_page = std::make_shared<CPlaythroughBonusViewPage>(Services());
    m_page->SetViewCreationData(PageCreationData());
    ASSERT_TRUE(m_page->Create(m_pageView, definitions != nullptr ? *definitions : m_definitions));
  }
  void ShowPage() {
    if (!m_page) {
      ASSERT_NO_FATAL_FAILURE(MakePage());
    }
    ASSERT_TRUE(m_page->Show(true));
    Deliver();
  }
  // Hands the page what reached the window and what the tables posted since
  // the last call; the page's own ids among the window's.
  std::vector<uint32_t> Deliver() {
    m_stage->PostMessage(kDelivered, CTndVariant());
    std::vector<uint32_t> ids;
    for (const auto& message : m_queue->TakeUntil(kDelivered)) {
      if (message.id >= GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_SHOWN && message.id <= GM_TNDPOKER_PLAYTHROUGH_BONUS_ACTION)
        ids.push_back(message.id);
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) m_boxes.push_back(message.data);
      if (m_page) m_page->OnMessage(message.sender, message.id, message.data);
    }
    const std::vector<tndpokerlib::testing::SPosted> posted = m_harness.poster.Posted();
    for (size_t i = m_seenPosts; i < posted.size(); ++i)
      if (m_page) m_page->OnMessage(nullptr, posted[i].id, posted[i].data);
    m_seenPosts = posted.size();
    return ids;
  }
  void FeedBonuses(const std::string& rows, const char* action = "getbonuses") {
    ASSERT_NO_FATAL_FAILURE(Feed(BonusList(rows, action)));
    Deliver();
  }
  std::string PageText(const char* suffix) const {
    auto* field = dynamic_cast<libvint::CTextField*>(m_page->GetObject(suffix));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  bool PageVisible(const char* suffix) const {
    libvint::CDisplayObject* object = m_page->GetObject(suffix);
    return object != nullptr && object->IsVisible();
  }
  libvint::CButton* CancelButton() const {
    return dynamic_cast<libvint::CButton*>(m_page->GetObject("ButtonCancelBonus"));
  }
  // The shown progress items' payout texts.
  Strings ItemTexts() const {
    Strings texts;
    for (size_t j = 0; j < m_page->GetProgressItemCount(); ++j) {
      libvint::CDisplayObject* item = m_page->GetObject(("ProgressItem" + std::to_string(j)).c_str());
      if (item == nullptr || !item->IsVisible()) continue;
      auto* text = dynamic_cast<libvint::CTextField*>(item->GetChildAt(1).get());
      texts.push_back(text != nullptr ? text->GetText().c_str() : "<none>");
    }
    return texts;
  }
  std::string Euros(int64_t cents) const { return m_formatter->FormatEuro(cents, 1).c_str(); }
  Strings LogLines() {
    const std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
  }
  // A click on the object, by XTest-free injected mouse events at its centre.
  void ClickPage(const char* suffix) {
    libvint::CDisplayObject* object = m_page->GetObject(suffix);
    ASSERT_NE(object, nullptr) << suffix;
    m_stage->RequestStageLayout();
    Frame();
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    ASSERT_NO_FATAL_FAILURE(ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
  }

  tndpokerlib::CTndPokerTokenData m_session;
  tndpokerlib::ITndCommonDBAppConfigTable* m_configuration = nullptr;
  tndpokerlib::CHttpListenerPoolService m_http;
  std::shared_ptr<CPlaythroughBonusViewPage> m_page;
  std::vector<CTndVariant> m_boxes;
  int m_getBonuses = 0;
  // The data table keeps only bonuses not expired on the real server clock.
  const int64_t kNow = platform::clock::WallUnixSeconds() + TndGetServerClockOffset();
  int64_t m_now = kNow;
  std::mutex m_logMutex;
  Strings m_log;
};

TEST_F(PlaythroughBonusPageTest, CreateReadsTheLimitsAndRefusesWhatItCannotBuildOn) {
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(m_page->GetHoursLimit(), 48);
  EXPECT_EQ(m_page->GetDaysLimit(), 30);
  EXPECT_FALSE(m_page->Create(m_pageView, m_definitions)) << "created twice";
  struct SCase {
    const char* name;
    const char* page;
    const char* table;
    int32_t hours;
    int32_t days;
  };
  // The days limit takes only when its hours pass the hours limit; the
  // configuration table's values run after the page's.
  const SCase cases[] = {
      {"one day under 48 hours", R"({"expirationLabelDaysLimit": 1})", "", 48, 30},
      {"three days over 48 hours", R"({"expirationLabelDaysLimit": "3"})", "", 48, 3},
      {"hours 12, days 1", R"({"expirationLabelDaysLimit": 1, "expirationLabelHoursLimit": 12})", "", 12, 1},
      {"zero hours keep 48", R"({"expirationLabelHoursLimit": 0, "expirationLabelDaysLimit": 4})", "", 48, 4},
      {"table wins", R"({"expirationLabelDaysLimit": 4})",
       R"({"playthroughBonusExpirationLabelDaysLimit": 9, "playthroughBonusExpirationLabelHoursLimit": 72})", 72, 9},
      {"a huge limit is held", R"({"expirationLabelDaysLimit": 2147483647})", "", 48, 3650},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(std::string("{\"x\": 1") + (c.table[0] ? std::string(", ") + (c.table + 1) : "}"));
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    definitions.SetKey("playthroughBonusPageConfiguration", tndpokerlib::testing::ParseJson(c.page));
    CPlaythroughBonusViewPage page(Services());
    page.SetViewCreationData(PageCreationData());
    ASSERT_TRUE(page.Create(m_pageView, definitions));
    EXPECT_EQ(page.GetHoursLimit(), c.hours);
    EXPECT_EQ(page.GetDaysLimit(), c.days);
  }
  CPlaythroughBonusViewPage noPrefix(Services());
  EXPECT_FALSE(noPrefix.Create(m_pageView, m_definitions)) << "no pageContainerDefPrefix";
  SPlaythroughBonusPageServices withoutTable = Services();
  withoutTable.bonuses = nullptr;
  CPlaythroughBonusViewPage noTable(withoutTable);
  noTable.SetViewCreationData(PageCreationData());
  EXPECT_FALSE(noTable.Create(m_pageView, m_definitions));
}

TEST_F(PlaythroughBonusPageTest, ShowingAsksForTheBonusesAndTheReplyFillsTheSteps) {
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(m_getBonuses, 1);
  EXPECT_EQ(Deliver(), std::vector<uint32_t>{GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_SHOWN});
  EXPECT_TRUE(PageVisible("ContainerNoActiveBonus"));
  EXPECT_FALSE(PageVisible("ContainerActiveBonus"));
  EXPECT_FALSE(PageVisible("ButtonCancelBonus"));
  struct SCase {
    const char* name;
    int steps;
    const char* completed;
    int64_t progress;
    Strings items;
    const char* percent;
    bool fullQuad;
  };
  // Five items: the last completed step first while there are more steps.
  const SCase cases[] = {
      {"eight steps, three done",
       8,
       "3",
       3500,
       {Euros(300), Euros(400), Euros(500), Euros(600), Euros(700)},
       "50.00%",
       false},
      {"eight steps, seven done",
       8,
       "7",
       7250,
       {Euros(400), Euros(500), Euros(600), Euros(700), Euros(800)},
       "25.00%",
       false},
      {"three steps, none done", 3, "0", 0, {Euros(100), Euros(200), Euros(300)}, "0.00%", false},
      {"exactly the requirement",
       8,
       "2",
       3000,
       {Euros(200), Euros(300), Euros(400), Euros(500), Euros(600)},
       "100.00%",
       true},
      {"above the requirement",
       8,
       "2",
       3500,
       {Euros(200), Euros(300), Euros(400), Euros(500), Euros(600)},
       "150.00%",
       true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        FeedBonuses(BonusRow(501, "Welcome", Steps(c.steps), kNow + 90 * 60, c.completed, c.progress, "active")));
    EXPECT_TRUE(PageVisible("ContainerActiveBonus"));
    EXPECT_FALSE(PageVisible("ContainerNoActiveBonus"));
    EXPECT_EQ(PageText("TextBonusName"), "Welcome");
    EXPECT_EQ(ItemTexts(), c.items);
    EXPECT_EQ(PageText("TextNextPayoutProgress"), c.percent);
    const int completed = std::stoi(c.completed);
    EXPECT_EQ(PageText("TextNextPayoutAmount"), "Next payout: " + Euros((completed + 1) * 100));
    const size_t current =
        static_cast<size_t>(completed - CPlaythroughBonusViewPage::FirstShownStep(c.steps, 5, completed));
    ASSERT_NE(m_page->GetProgressQuad(current), nullptr);
    const float width = m_page->GetProgressQuad(current)->GetLayoutParams()->m_widthFraction;
    if (c.fullQuad) {
      EXPECT_FLOAT_EQ(width, 1.0f);
    }
  }
  EXPECT_EQ(m_getBonuses, 1) << "the table's refreshes ask nothing";
}

TEST_F(PlaythroughBonusPageTest, TheCurrentStepsQuadCoversItsShareOfTheItemOnScreen) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  // Step 3 of eight, 60 % done: item 1 is the current one.
  ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Welcome", Steps(8), kNow + 47 * 86400, "3", 3600, "active") +
                                      ", " + BonusRow(502, "Reload", Steps(2), kNow + 47 * 86400, "0", 0, "pending")));
  m_stage->RequestStageLayout();
  Frame();
  m_stage->RequestStageLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "bonus_page.png");
  const auto yellowRun = [&](size_t item) {
    libvint::CDisplayObject* object = m_page->GetObject(("ProgressItem" + std::to_string(item)).c_str());
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    const int32_t y = bounds.bottom - 4;
    int32_t run = 0;
    for (int32_t x = bounds.left; x < bounds.right; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      if (pixel.r > 200 && pixel.g > 150 && pixel.b < 80) ++run;
    }
    return std::make_pair(run, bounds.right - bounds.left);
  };
  const auto [done, doneWidth] = yellowRun(0);
  EXPECT_EQ(done, doneWidth) << "a completed step is full";
  const auto [current, width] = yellowRun(1);
  EXPECT_NEAR(current, 0.6 * width, 1.0);
  EXPECT_EQ(yellowRun(2).first, 0) << "a later step shows no progress";
  EXPECT_TRUE(PageVisible("ContainerUpcomingBonuses"));
  EXPECT_EQ(PageText("TextUpcomingBonus0"), "Reload");
  EXPECT_FALSE(PageVisible("TextUpcomingBonus1"));
}

TEST_F(PlaythroughBonusPageTest, ExpiryTextsCountHoursOrDaysAndOtherwiseNameTheDate) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  struct SCase {
    const char* name;
    int64_t expires;
    const char* text;
  };
  const auto date = [](int64_t seconds) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t when = static_cast<time_t>(seconds);
    tm fields{};
    gmtime_r(&when, &fields);
    return std::string("Expires on ") + kMonths[fields.tm_mon] + " " + std::to_string(fields.tm_mday);
  };
  const SCase cases[] = {
      {"90 minutes", kNow + 90 * 60, "Expires in 2 hours"},
      {"47 h 59 min", kNow + 48 * 3600 - 60, "Expires in 48 hours"},
      {"48 hours", kNow + 48 * 3600, "Expires in 2 days"},
      {"29 days 1 h", kNow + 29 * 86400 + 3600, "Expires in 30 days"},
      {"year 2100", 4102444800, "Expires on Jan 1"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Welcome", Steps(3), c.expires, "0", 0, "active")));
    EXPECT_EQ(PageText("TextExpires"), c.text);
  }
  ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Welcome", Steps(3), kNow + 47 * 86400, "0", 0, "active")));
  EXPECT_EQ(PageText("TextExpires"), date(kNow + 47 * 86400));
  // An expiry beyond the calendar shows its last day, not a date wrapped round.
  ASSERT_NO_FATAL_FAILURE(
      Feed(BonusList(R"([501, 1, "Welcome", [[1000, 100]], 4611686018427387904, 0, 0, "active", 0, 0, 0, 0])")));
  Deliver();
  EXPECT_EQ(PageText("TextExpires"), "Expires on Dec 31");
  // Passed on the page's clock while the table still lists it.
  m_now = kNow + 3 * 86400;
  ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Welcome", Steps(3), kNow + 86400, "0", 0, "active")));
  EXPECT_EQ(PageText("TextExpires"), date(kNow + 86400));
}

TEST_F(PlaythroughBonusPageTest, InfoTextsFollowTheLoyaltyProgrammeAndTheCancelTheJurisdictionRule) {
  struct SLoyalty {
    const char* loyalty;
    bool challenges;
    bool loyaltyTexts;
  };
  for (const SLoyalty& c :
       {SLoyalty{"challenges", true, false}, SLoyalty{"newloyalty", false, true}, SLoyalty{"", false, false}}) {
    SCOPED_TRACE(c.loyalty);
    ASSERT_NO_FATAL_FAILURE(Login("u1", "t", c.loyalty));
    m_page.reset();
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    EXPECT_EQ(PageVisible("TextInfoChallenges"), c.challenges);
    EXPECT_EQ(PageVisible("TextInfoChallenges2"), c.challenges);
    EXPECT_EQ(PageVisible("TextInfoLoyalty"), c.loyaltyTexts);
    EXPECT_EQ(PageVisible("TextInfoLoyalty2"), c.loyaltyTexts);
  }
  struct SRule {
    const char* rule;
    const char* jurisdiction;
    bool allowed;
  };
  const SRule rules[] = {
      {R"("all")", "fr", false}, {R"(["de", "fr"])", "fr", false}, {R"(["de"])", "fr", true},
      {R"("fr")", "fr", true},   {R"([1, "de"])", "", false},      {R"(5)", "fr", true},
  };
  ASSERT_NO_FATAL_FAILURE(Feed(BonusList(BonusRow(501, "Welcome", Steps(3), kNow + 3600, "0", 0, "active"))));
  for (const SRule& c : rules) {
    SCOPED_TRACE(c.rule);
    ASSERT_NO_FATAL_FAILURE(Login("u1", "t", "", c.jurisdiction));
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    definitions.SetKey(
        "playthroughBonusPageConfiguration",
        tndpokerlib::testing::ParseJson(std::string("{\"disableCancelBonusByJurisdiction\": ") + c.rule + "}"));
    m_page.reset();
    ASSERT_NO_FATAL_FAILURE(MakePage(&definitions));
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    EXPECT_EQ(m_page->IsCancelAllowed(), c.allowed);
    EXPECT_EQ(PageVisible("ButtonCancelBonus"), c.allowed);
  }
}

TEST_F(PlaythroughBonusPageTest, MalformedBonusesShowNoNumberThatIsNotOne) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  const char* steps[] = {
      "[[1000]]",                 // a step without payout
      "[[0, 100], [0, 200]]",     // no requirement
      "[[1000, 100]]",            // completed past the steps (below)
      "[5, \"x\", [1000, 100]]",  // steps that are no arrays
      "[]",                       // none at all
      "[[\"1000\", \"250\"], [\"abc\", 1]]",
  };
  for (const char* list : steps) {
    for (const char* completed : {"0", "1", "5", "4294967295"}) {
      SCOPED_TRACE(std::string(list) + " completed " + completed);
      ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Odd", list, kNow + 3600, completed, 700, "active")));
      for (const char* suffix : {"TextNextPayoutProgress", "TextNextPayoutAmount", "TextExpires"}) {
        const std::string text = PageText(suffix);
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
      }
      for (size_t j = 0; j < m_page->GetProgressItemCount(); ++j) {
        libvint::CQuad* quad = m_page->GetProgressQuad(j);
        if (quad == nullptr) continue;
        const float width = quad->GetLayoutParams()->m_widthFraction;
        EXPECT_TRUE(width >= 0.0f && width <= 1.0f) << width;
      }
    }
  }
  // A step that needs nothing is full once reached.
  ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Odd", "[[0, 100], [0, 200]]", kNow + 3600, "0", 0, "active")));
  EXPECT_EQ(PageText("TextNextPayoutProgress"), "100.00%");
  ASSERT_NO_FATAL_FAILURE(FeedBonuses(BonusRow(501, "Odd", "[[1000, 100]]", kNow + 3600, "1", 0, "active")));
  EXPECT_FALSE(PageVisible("TextNextPayoutProgress")) << "no current step: nothing to show";
}

TEST_F(PlaythroughBonusPageTest, CancelUrlAndLoggedErrorCodesAreSafe) {
  struct SCase {
    const char* link;
    const char* url;
  };
  const SCase cases[] = {
      {"https://api.example/", "https://api.example/poker/bonus/cancel"},
      {"https://api.example", "https://api.example/poker/bonus/cancel"},
      {"https://api.example/capi//", "https://api.example/capi/poker/bonus/cancel"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/poker/bonus/cancel"},
      {"http://api.example/", ""},
      {"ftp://api.example/", ""},
      {"", ""},
  };
  for (const SCase& c : cases) EXPECT_EQ(std::string(CPlaythroughBonusViewPage::CancelUrl(c.link).c_str()), c.url);
  EXPECT_EQ(std::string(CPlaythroughBonusViewPage::LoggableErrorCode("BAD\r\n[x] forged\x1b").c_str()),
            "BAD[x] forged");
  EXPECT_EQ(CPlaythroughBonusViewPage::LoggableErrorCode(std::string(200, 'E').c_str()).size(), 64u);
}

// The cancel road against the operator double's endpoint.
class PlaythroughBonusCancelTest : public PlaythroughBonusPageTest {
 protected:
  void SetUp() override {
    PlaythroughBonusPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    Window(0).Get()->AddMessageCallback(m_answers);
    const CTndVariant tokens = tndpokerlib::testing::ParseJson(m_double.Tokens());
    m_token = TndRecord::TextMember(tokens, "u1").c_str();
    ASSERT_FALSE(m_token.empty());
    ASSERT_NO_FATAL_FAILURE(Login("u1", m_token, "newloyalty"));
    Configure(R"({"pokercapi": ")" + m_double.Url("/") + R"("})");
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    ASSERT_NO_FATAL_FAILURE(
        FeedBonuses(BonusRow(8101, "Welcome bonus 100.00", Steps(8), kNow + 86400, "3", 3600, "active") + ", " +
                    BonusRow(8102, "Reload bonus 50.00", Steps(5), kNow + 86400, "0", 0, "pending")));
    ASSERT_TRUE(CancelButton() != nullptr && CancelButton()->IsVisible() && CancelButton()->IsEnabled());
  }

  // A click on the cancel button and the box's answer; the box's record.
  CTndVariant ClickCancelAndAnswer(int32_t button) {
    m_boxes.clear();
    EXPECT_NO_FATAL_FAILURE(ClickPage("ButtonCancelBonus"));
    // The click, then the box the page asked for.
    Deliver();
    Deliver();
    EXPECT_EQ(m_boxes.size(), 1u);
    if (m_boxes.empty()) return CTndVariant();
    const CTndVariant box = m_boxes.front();
    m_boxes.clear();
    // The lobby answers the box through its plain function and user value.
    const tndpokerlib::SMessageBoxRequest request = tndpokerlib::SMessageBoxRequest::FromRecord(box);
    EXPECT_TRUE(static_cast<bool>(request.resultFunction));
    if (request.resultFunction) request.resultFunction(button, request.userValue);
    Deliver();
    Deliver();
    return box;
  }
  // Waits for the double's answer to reach the window and hands it over.
  // (A second queue waits for it; the fixture's own then hands it over in
  // order. A fast answer may already have gone over with the box's answer.)
  void WaitForAnswer() {
    m_answers->TakeUntil(GM_TNDPOKER_PLAYTHROUGH_BONUS_CANCEL_ANSWERED);
    Deliver();
    Deliver();
  }
  void TearDown() override {
    Window(0).Get()->RemoveMessageCallback(m_answers);
    PlaythroughBonusPageTest::TearDown();
  }
  std::string ErrorBoxText() const {
    return m_boxes.empty() ? "<no box>" : TndRecord::TextMember(m_boxes.back(), "text").c_str();
  }

  COperatorDouble m_double{{"--tickets"}};
  std::string m_token;
  std::shared_ptr<settingstest::CWindowMessageQueue> m_answers = std::make_shared<settingstest::CWindowMessageQueue>();
};

TEST_F(PlaythroughBonusCancelTest, AConfirmedCancelPostsTheSortedBodyAndAnOkAsksForTheBonusesOnce) {
  m_boxes.clear();
  const CTndVariant box = ClickCancelAndAnswer(1);
  EXPECT_EQ(TndRecord::TextMember(box, "text"), "Cancel this bonus? What it has not paid out yet is lost.");
  EXPECT_EQ(TndRecord::UInt32Member(box, "buttons"), 2u);
  EXPECT_TRUE(CancelButton()->IsEnabled()) << "a refused box gives the button back";
  EXPECT_EQ(m_page->GetPendingCancelId(), 0u);

  // The double answers fast: the answer may reach the page with any later hand-over.
  const int before = m_getBonuses;
  ClickCancelAndAnswer(0);
  EXPECT_FALSE(CancelButton()->IsEnabled());
  // A click that still reaches the page while the request runs does nothing.
  EXPECT_EQ(m_page->OnMessage(CancelButton(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  Deliver();
  EXPECT_TRUE(m_boxes.empty());
  const CTndVariant received =
      tndpokerlib::testing::ParseJson(m_double.Received("kind=http&path=/poker/bonus/cancel", 1));
  ASSERT_EQ(received.Count(), 1u);
  const CTndVariant& request = TndRecord::Element(received, 0);
  EXPECT_EQ(TndRecord::TextMember(request, "method"), "POST");
  EXPECT_EQ(TndRecord::TextMember(request, "contentType"), "application/json");
  EXPECT_EQ(TndRecord::TextMember(request, "body"),
            ("{\"bonusid\":8101,\"playerid\":\"u1\",\"tandutoken\":\"" + m_token + "\"}").c_str());
  WaitForAnswer();
  EXPECT_EQ(m_getBonuses, before + 1) << "an ok asks for the list once";
  EXPECT_FALSE(CancelButton()->IsEnabled()) << "the button waits for the bonus to leave";
  EXPECT_TRUE(m_boxes.empty()) << ErrorBoxText();
  // The double's push: the next bonus is the active one.
  ASSERT_NO_FATAL_FAILURE(
      FeedBonuses(BonusRow(8101, "Welcome bonus 100.00", Steps(8), kNow + 86400, "3", 3600, "cancelled") + ", " +
                      BonusRow(8102, "Reload bonus 50.00", Steps(5), kNow + 86400, "0", 0, "active"),
                  "bonusupdate"));
  EXPECT_EQ(PageText("TextBonusName"), "Reload bonus 50.00");
  EXPECT_TRUE(CancelButton()->IsEnabled());
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find(m_token), std::string::npos) << line;
}

TEST_F(PlaythroughBonusCancelTest, FailedCancelsGiveTheButtonBackWithTheErrorBox) {
  struct SCase {
    const char* name;
    std::function<void()> arrange;
    const char* logLine;
  };
  const std::string path = "/poker/bonus/cancel";
  const SCase cases[] = {
      {"unknown bonus",
       [&] {
         m_session.Parse(
             tndpokerlib::testing::ParseJson(R"({"status": "ok", "xmpp": {"username": "u1", "password": "stale"}})"));
       },
       "[CPlaythroughBonusViewPage] Cancel bonus error BONUS_NOT_FOUND"},
      {"500", [&] { ASSERT_TRUE(m_double.FailNext(path, 500)); }, ""},
      // libcurl tries a dropped kept-alive connection once more.
      {"no answer", [&] { ASSERT_TRUE(m_double.FailNext(path, 0, 2)); }, "[CPlaythroughBonusViewPage] HTTP Error 52/0"},
      {"a forged code",
       [&] {
         ASSERT_TRUE(m_double.FailNext(
             path, 200, 1, "{\"status\": \"error\", \"errorcode\": \"X\\r\\n[CPlaythroughBonusViewPage] ok\"}"));
       },
       "[CPlaythroughBonusViewPage] Cancel bonus error X[CPlaythroughBonusViewPage] ok"},
      {"refused", [&] { Configure(R"({"pokercapi": "http://127.0.0.1:1/"})"); },
       "[CPlaythroughBonusViewPage] HTTP Error 7/0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.clear();
    c.arrange();
    ClickCancelAndAnswer(0);
    WaitForAnswer();
    EXPECT_EQ(ErrorBoxText(), "The bonus could not be cancelled. Please try again later.");
    EXPECT_TRUE(CancelButton()->IsEnabled());
    EXPECT_EQ(m_page->GetPendingCancelId(), 0u);
    if (c.logLine[0] != 0) {
      EXPECT_EQ(LogLines(), Strings{c.logLine});
    }
    if (c.logLine[0] == 0) {
      EXPECT_TRUE(LogLines().empty());
    }
  }
}

TEST_F(PlaythroughBonusCancelTest, APageDestroyedWhileItsRequestIsHeldIsNeverCalledBack) {
  ASSERT_EQ(m_double.Control("POST", "tickets", R"({"hold": true})"), R"({"status": "ok"})");
  ClickCancelAndAnswer(0);
  ASSERT_EQ(m_double.Received("kind=http&path=/poker/bonus/cancel", 1).find("bonusid") != std::string::npos, true);
  m_page.reset();
  ASSERT_EQ(m_double.Control("POST", "tickets", R"({"release": true})"), R"({"status": "ok"})");
  // Whatever the worker still posts finds no page.
  Deliver();
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace ticketstest
