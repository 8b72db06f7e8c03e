#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/widgets/edit_box.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/media/tournament_image_texture_id.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerMttBuyInPopup;

constexpr int64_t kNow = 1767000000;

// Three tickets of 10.00 for "mtt" tournaments, earliest expiry first once
// listed; one of 5.00 that fits nothing here.
constexpr const char* kTicketsPayload = R"({"tourtickets": [
  [8002, "Weekly pass", 4102445800, 1000, {"trnids": [], "tags": ["mtt"]}, "active", 1767000000],
  [8001, "Sunday pass", 4102444800, 1000, {"trnids": [], "tags": ["mtt"]}, "active", 1767000000],
  [8003, "Monthly pass", 4102446800, 1000, {"trnids": [], "tags": ["mtt"]}, "active", 1767000000],
  [8009, "Small pass", 4102444800, 500, {"trnids": [], "tags": ["mtt"]}, "active", 1767000000]]})";

// The tournament `id` at 10.00 (+ 1.00 fee) starting in an hour, with the
// extra members given as JSON ("funding", tags, ...).
std::string Tournament(uint64_t id, const std::string& extra) {
  return R"({"tags": ["trnupdate"], "payLoad": {"trid": )" + std::to_string(id) +
         R"(, "tname": "Sunday Special", "game": "HoldEm", "type": "NL", "buyIn": 1000, "rake": 100, "time": )" +
         std::to_string(kNow + 3600) + R"(, "registrationCloses": )" + std::to_string(kNow + 7200) +
         (extra.empty() ? "" : ", " + extra) + "}}";
}

class CMttPopupBase : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/mttBuyInPopup.rdf.bin");
  }
  void TearDown() override {
    m_popup.reset();
    tndpokerlib::TndSetMainWindowPostForTests({});
    CBuyInPopupTest::TearDown();
    platform::clock::UseSystemWallSource();
  }
  void MakePopup() {
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    AddScreen();
    m_popup = std::make_shared<CTndPokerMttBuyInPopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("mttBuyInPopup"), m_definitions));
  }
  void OpenAgain(uint64_t id, uint64_t ticket = 0) {
    m_popup->Show(false);
    m_popup->Open(id, ticket);
    Lay();
  }
  int32_t Click(const std::string& suffix) {
    return m_popup->OnMessage(Named("mttBuyInPopup" + suffix), 514, CTndVariant());
  }
  std::string Part(const std::string& suffix) const { return TextOf("mttBuyInPopup" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("mttBuyInPopup" + suffix); }
  bool BuyInEnabled() const { return Named("mttBuyInPopupButtonBuyIn")->IsEnabled(); }
  void Type(const std::string& text) {
    auto* box = Named<libvint::CEditBox>("mttBuyInPopupPasswordInput");
    ASSERT_NE(box, nullptr);
    box->SetText(text.c_str());
    m_popup->OnMessage(box, 768, CTndVariant());
  }
  void Tick() { m_popup->OnMessage(Named("mttBuyInPopupTimeLateRegEndsContainer"), 275, CTndVariant()); }

  std::atomic<int64_t> m_now{kNow};
  std::shared_ptr<CTndPokerMttBuyInPopup> m_popup;
};

class CMttBuyInTest : public CMttPopupBase {
 protected:
  void SetUp() override {
    CMttPopupBase::SetUp();
    if (HasFatalFailure()) return;
    Feed(std::string(R"({"tags": ["gettourtickets", "ok"], "payLoad": )") + kTicketsPayload + "}");
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 12345, "currency": "EUR"}}})");
  }
};

TEST_F(CMttBuyInTest, FundingTicketsMultiplierAndPasswordDecideTheForm) {
  struct SCase {
    const char* what;
    std::string extra;
    bool payByCash;
    bool choice;
    bool noTickets;
    bool ticketFrame;
    int64_t sliderMax;  // 0: no slider
    bool enabled;
    std::string total;
  };
  const SCase cases[] = {
      {"both, fitting tickets: the ticket first", R"("funding": {"real": true, "ticket": true})", false, true, false,
       true, 0, true,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"real only: cash", R"("funding": {"real": true, "ticket": false})", true, false, false, false, 0, true,
       "\xE2\x82\xAC"
       "10"},
      {"tickets only", R"("funding": {"real": false, "ticket": true})", false, false, false, true, 0, true,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"none", R"("funding": {"real": false, "ticket": false})", false, false, true, false, 0, false,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"tickets only, none fits", R"("buyIn": 2000, "funding": {"real": false, "ticket": true})", false, false, true,
       false, 0, false,
       "\xE2\x82\xAC"
       "20 (ticket)"},
      {"no funding record: both", "", false, true, false, true, 0, true,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"multiplier 5 by ticket: capped by three tickets", R"("wildwestMultiplier": 5)", false, true, false, true, 3,
       true,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"multiplier 5, cash only", R"("wildwestMultiplier": 5, "funding": {"real": true, "ticket": false})", true, false,
       false, false, 5, true,
       "\xE2\x82\xAC"
       "10"},
      {"multiplier 1: no slider", R"("wildwestMultiplier": 1)", false, true, false, true, 0, true,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"password, nothing typed", R"("tournamentTags": ["mtt", "password"])", false, true, false, true, 0, false,
       "\xE2\x82\xAC"
       "10 (ticket)"},
      {"entry not allowed", R"("entryAllowed": false)", false, true, false, true, 0, false,
       "\xE2\x82\xAC"
       "10 (ticket)"},
  };
  MakePopup();
  uint64_t id = 100;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tags = c.extra.find("tournamentTags") == std::string::npos ? R"("tournamentTags": ["mtt"])" : "";
    Feed(Tournament(++id, c.extra.empty() ? tags : tags.empty() ? c.extra : c.extra + ", " + tags));
    OpenAgain(id);
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(m_popup->PaysByCash(), c.payByCash);
    EXPECT_EQ(Shows("PaymentMethodSubLayout"), c.choice);
    EXPECT_EQ(Shows("NoTicketsInfoContainer"), c.noTickets);
    EXPECT_EQ(Shows("TicketSelectionContainer"), c.ticketFrame);
    EXPECT_EQ(Shows("SliderContainer"), c.sliderMax > 0);
    if (c.sliderMax > 0) {
      EXPECT_EQ(Named<tndpokerlib::CSlider>("mttBuyInPopupSlider")->GetMax(), c.sliderMax);
      EXPECT_EQ(Part("TextMinCounterValue"), "1x");
      EXPECT_EQ(Part("TextMaxCounterValue"), std::to_string(c.sliderMax) + "x");
    }
    EXPECT_EQ(BuyInEnabled(), c.enabled);
    EXPECT_EQ(Part("InputValueText"), c.total);
    EXPECT_EQ(Part("TextTournamentName"), "Sunday Special");
    EXPECT_EQ(Part("TextGameTypeValue"), "Hold'em NL");
    if (c.ticketFrame) {
      EXPECT_EQ(m_popup->GetSelectedTicketId(), 8001u) << "the earliest expiry is selected";
    }
  }
}

TEST_F(CMttBuyInTest, CashChoicePasswordAndRegistrationClosedAtTheTimer) {
  Feed(Tournament(7, R"("tournamentTags": ["mtt", "password"], "wildwestMultiplier": 5)"));
  MakePopup();
  m_popup->Open(7, 8003);
  Lay();
  EXPECT_EQ(m_popup->GetSelectedTicketId(), 8003u) << "a fitting ticket asked for is kept";
  EXPECT_TRUE(Shows("PasswordContainer"));
  EXPECT_FALSE(BuyInEnabled());
  Type("abc");
  EXPECT_FALSE(BuyInEnabled());
  Type("abcd");
  EXPECT_TRUE(BuyInEnabled());
  // The cash choice: the ticket frame goes, the slider runs to 5, the total loses the ticket label.
  EXPECT_EQ(Click("PaymentMethodCashButton"), 0);
  EXPECT_TRUE(m_popup->PaysByCash());
  EXPECT_FALSE(Shows("TicketSelectionContainer"));
  EXPECT_EQ(Named<tndpokerlib::CSlider>("mttBuyInPopupSlider")->GetMax(), 5);
  EXPECT_EQ(Click("TextMaxCounterValue"), 0);
  EXPECT_EQ(m_popup->GetMultiplier(), 5);
  EXPECT_EQ(Part("InputValueText"),
            "\xE2\x82\xAC"
            "50");
  EXPECT_EQ(Part("TextBuyInWithRakeInfo"),
            "\xE2\x82\xAC"
            "5");
  EXPECT_TRUE(Shows("TimeStartsContainer"));
  EXPECT_FALSE(Shows("TimeLateRegEndsContainer"));
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "mtt_buy_in_popup.png");
  // The register button's green, the gold name and the white total on the dark value box.
  bool green = false;
  bool gold = false;
  bool white = false;
  for (int32_t y = 40; y < 560; ++y)
    for (int32_t x = 130; x < 670; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      green = green || (p.g > 110 && p.r < 90 && p.b < 90);
      gold = gold || (p.r > 200 && p.g > 170 && p.b < 120);
      white = white || (y > 460 && x < 380 && p.r > 230 && p.g > 230 && p.b > 230);
    }
  EXPECT_TRUE(green);
  EXPECT_TRUE(gold);
  EXPECT_TRUE(white);
  // Started: the late registration counts down; then it ends.
  m_now = kNow + 3600 + 65;
  Tick();
  EXPECT_FALSE(Shows("TimeStartsContainer"));
  EXPECT_TRUE(Shows("TimeLateRegEndsContainer"));
  EXPECT_EQ(Part("TextTimeLateRegEnds"), "58:55");
  EXPECT_TRUE(BuyInEnabled());
  m_now = kNow + 7200;
  Tick();
  EXPECT_FALSE(Shows("TimeLateRegEndsContainer"));
  EXPECT_FALSE(BuyInEnabled());
  m_now = kNow + 7201;
  Tick();
  EXPECT_TRUE(Shows("TextRegistrationClosed"));
}

TEST_F(CMttBuyInTest, EntryNotAllowedClosesRegistrationAndHidingReleasesTheRealityCheckOnce) {
  RegisterJurisdiction();
  m_jurisdiction->state = 1;
  std::vector<std::pair<uint32_t, int64_t>> posted;
  tndpokerlib::TndSetMainWindowPostForTests(
      [&](uint32_t id, const CTndVariant& data) { posted.emplace_back(id, data.ToInt64()); });
  Feed(Tournament(9, R"("tournamentTags": ["mtt"])"));
  MakePopup();
  m_popup->Open(9, 0);
  EXPECT_EQ(m_jurisdiction->requests, 1);
  EXPECT_FALSE(BuyInEnabled()) << "pending reality check";
  // The reply alone does not enable it; its acknowledgement does.
  m_jurisdiction->answeredId = 41;
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_FALSE(BuyInEnabled());
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant("41"));
  EXPECT_TRUE(BuyInEnabled());
  m_now = kNow + 3600 + 10;
  Feed(R"({"tags": ["trnupdate"], "payLoad": {"trid": 9, "entryAllowed": false}})");
  Tick();
  EXPECT_TRUE(Shows("TextRegistrationClosed"));
  EXPECT_FALSE(Shows("TimeLateRegEndsContainer"));
  EXPECT_FALSE(BuyInEnabled());
  EXPECT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(m_popup->Show(false));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].first, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL);
  EXPECT_EQ(posted[0].second, 41);
}

TEST(MttBuyInTickets, AddPlayerCarriesAtMostTheMultiplierOfTicketsSelectedFirst) {
  struct SCase {
    std::vector<uint32_t> usable;
    uint32_t selected;
    int32_t multiplier;
    std::vector<uint32_t> sent;
  };
  const SCase cases[] = {
      {{}, 0, 1, {}},
      {{1, 2, 3}, 0, 1, {1}},
      {{1, 2, 3}, 2, 1, {2}},
      {{1, 2, 3}, 3, 2, {3, 1}},
      {{1, 2, 3}, 2, 3, {2, 1, 3}},
      {{1, 2, 3}, 1, 3, {1, 2, 3}},
      {{1, 2}, 2, 5, {2, 1}},
      {{1, 2, 3}, 1, 0, {1}},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CTndPokerMttBuyInPopup::TicketIdsToSend(c.usable, c.selected, c.multiplier), c.sent);
}

TEST(MttBuyInLogo, OnlyNamesBelowTheConfiguredBaseBecomeAssets) {
  const TTndString<char> base = "https://media.example/lobby";
  struct SCase {
    const char* image;
    const char* link;  // the whole link that names the asset; "" none
  };
  const SCase cases[] = {
      {"https://media.example/lobby/logos/sunday.png", "https://media.example/lobby/logos/sunday.png"},
      {"https://media.example/lobby/../secret/key.png", ""},
      {"https://other.example/lobby/logos/sunday.png", ""},
      {"http://media.example/lobby/sunday.png", ""},
      {"logos/sunday_special.png", "https://media.example/lobby/logos/sunday_special.png"},
      {"logos/../../etc/passwd", ""},
      {"logos/..", ""},
      {"file:///etc/passwd", ""},
      {"/etc/passwd", ""},
      {"app:/assets/x.png", ""},
      {"logos\\sunday.png", ""},
      {"logos/", ""},
  };
  for (const SCase& c : cases) {
    const TTndString<char> id = *c.link != 0 ? tndpokerlib::TndTournamentImageTextureId(c.link) : TTndString<char>();
    EXPECT_EQ(CTndPokerMttBuyInPopup::LogoAssetId(c.image, base), id) << c.image;
  }
  EXPECT_EQ(CTndPokerMttBuyInPopup::LogoAssetId("https://media.example/lobby/a.png", ""), "");
}

TEST_F(CMttBuyInTest, LogoIsDownloadedThroughTheCachedFilesAndReleasedOnHide) {
  CTestHttpServer server;
  ASSERT_TRUE(server.IsRunning());
  CTempDir cache;
  CTndVariant section;
  section.SetKey("folder", cache.Path());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
  auto files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
  ASSERT_TRUE(files->Init(configuration));
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, files));
  const std::vector<uint8_t> picture = mediatest::ReadFile(AssetFile("popups/buyin_star.png"));
  mediatest::SetEtagFile(server, "sunday-logo.png", "1", 30, std::string(picture.begin(), picture.end()));
  void* found = nullptr;
  ASSERT_TRUE(m_store->QueryTable(tndpokerlib::kAppConfigTableGuid, &found));
  CTndVariant cached;
  cached.SetKey("baseUrl", server.Url("/").c_str());
  static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(found)->SetValue("cachedFilesService", cached);
  Feed(Tournament(21, R"("tournamentTags": ["mtt"], "image": ")" + server.Url("/etag-file/sunday-logo.png") + "\""));
  MakePopup();
  m_popup->Open(21, 0);
  ASSERT_TRUE(m_popup->IsLogoRequested());
  // The id the tournament lobby gives the same link.
  const TTndString<char> id = tndpokerlib::TndTournamentImageTextureId(server.Url("/etag-file/sunday-logo.png"));
  EXPECT_EQ(m_popup->GetLogoAssetId(), id);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (m_popup->IsLogoRequested() && std::chrono::steady_clock::now() < deadline) {
    libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    for (const auto& message : PostedMessages())
      if (message.id == libvint::VRM_LIBVINT_ASSETS_LOADED || message.id == libvint::VRM_LIBVINT_ASSETS_CANCELED)
        m_popup->OnMessage(nullptr, message.id, message.data);
    std::this_thread::yield();
  }
  ASSERT_FALSE(m_popup->IsLogoRequested());
  auto* logo = Named<libvint::CImage>("mttBuyInPopupImageMttLogo");
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->IsVisible());
  EXPECT_NE(logo->GetTexture(), nullptr);
  EXPECT_NE(m_assets->GetTexture(id), nullptr);
  m_popup->Show(false);
  EXPECT_EQ(logo->GetTexture(), nullptr);
  EXPECT_EQ(m_assets->GetTexture(id), nullptr) << "released with the popup";
  EXPECT_TRUE(m_popup->GetLogoAssetId().empty());
  files->Shutdown();
}

class CMttAtTheDoubleBase : public CMttPopupBase {};
using MttBuyInEndToEndTest = TBuyInDoubleTest<CMttAtTheDoubleBase>;

TEST_F(MttBuyInEndToEndTest, AddPlayerAsTheDoubleReceivesItThenTheRepliesCloseOrExplain) {
  ASSERT_NE(m_double
                .Control("POST", "payload",
                         std::string(R"({"action": "gettourtickets", "payLoad": )") + kTicketsPayload + "}")
                .find("\"ok\": true"),
            std::string::npos);
  Connect();
  ASSERT_TRUE(tndpokerlib::TndSendGetTourTickets());
  ASSERT_TRUE(this->m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
  }));
  Push("status@poker.localhost",
       Tournament(31, R"("funding": {"real": true, "ticket": false}, "tournamentTags": ["mtt"])"));
  Push("status@poker.localhost", Tournament(32, R"("tournamentTags": ["mtt"])"));
  Push("status@poker.localhost", Tournament(33, R"("tournamentTags": ["mtt"], "wildwestMultiplier": 3)"));
  MakePopup();
  // Cash.
  m_popup->Open(31, 0);
  Click("ButtonBuyIn");
  CTndVariant sent = Commands("addPlayer", 1);
  ASSERT_EQ(sent.Count(), 1u);
  CTndVariant params = *sent.GetVector()[0]->GetOrAdd("params");
  EXPECT_EQ(params.GetOrAdd("trid")->ToInt64(), 31);
  EXPECT_EQ(params.GetOrAdd("instance")->ToString(), "tt31");
  EXPECT_EQ(params.GetOrAdd("buyInType")->ToString(), "real");
  EXPECT_FALSE(params.HasKey("ticketId"));
  ASSERT_TRUE(this->m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
    return post.id == tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED;
  }));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED, ParseJson(R"({"trid": 99})"));
  EXPECT_FALSE(m_popup->IsShown()) << "108715 closes whatever tournament it names";
  // One ticket: the earliest expiring.
  m_popup->Open(32, 0);
  Click("ButtonBuyIn");
  sent = Commands("addPlayer", 2);
  ASSERT_EQ(sent.Count(), 2u);
  params = *sent.GetVector()[1]->GetOrAdd("params");
  EXPECT_EQ(params.GetOrAdd("buyInType")->ToString(), "ticket");
  EXPECT_EQ(params.GetOrAdd("ticketId")->ToInt64(), 8001);
  m_popup->Show(false);
  // Multiplier 3 with three tickets: all three, the selected one first.
  ASSERT_NE(m_double.Control("POST", "addplayer", R"({"status": "error", "errorcode": "INSUFFICIENT_FUNDS"})")
                .find("\"ok\": true"),
            std::string::npos);
  m_popup->Open(33, 8003);
  EXPECT_EQ(Click("TextMaxCounterValue"), 0);
  EXPECT_EQ(m_popup->GetMultiplier(), 3);
  Click("ButtonBuyIn");
  sent = Commands("addPlayer", 3);
  ASSERT_EQ(sent.Count(), 3u);
  params = *sent.GetVector()[2]->GetOrAdd("params");
  EXPECT_EQ(params.GetOrAdd("multiplier")->ToInt64(), 3);
  std::vector<int64_t> ids;
  for (const TndVariantPtr& id : params.GetOrAdd("ticketId")->GetVector()) ids.push_back(id->ToInt64());
  EXPECT_EQ(ids, (std::vector<int64_t>{8003, 8001, 8002}));
  // The refusal: the text of the deposit variant, the deposit button instead of the total.
  CTndVariant refusal;
  ASSERT_TRUE(this->m_harness.poster.WaitFor([&](const tndpokerlib::testing::SPosted& post) {
    if (post.id != tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED) return false;
    refusal = post.data;
    return true;
  }));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, refusal);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_EQ(Part("TextErrorMessage"), "You do not have enough money for this buy-in: make a deposit to register.");
  EXPECT_TRUE(Shows("ButtonDeposit"));
  EXPECT_FALSE(Shows("ValueContainer"));
  EXPECT_EQ(Click("ButtonDeposit"), -1) << "passed on, so that the link opens";
  EXPECT_TRUE(Shows("ValueContainer"));
  EXPECT_FALSE(Shows("ButtonDeposit"));
}

}  // namespace
}  // namespace buyintest
