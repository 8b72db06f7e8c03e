#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/generic_promo_games_promo_view_pages.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::ToJson;
using SRecord = CGenericPromoGamesPromoViewPages::SPageRecord;

constexpr int64_t kGamesNow = 1700000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDailyDone = 0xFF00C000;
constexpr uint32_t kGameTypeOff = 0xFF606060;

// One game's data as the container table would hold it.
class CGameData : public ITndTokensTiersPromoGameTable {
 public:
  bool IsRunning() override { return running; }
  int32_t GetPriority() override { return 0; }
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return {}; }
  uint64_t GetEndTime() override { return visibleEnd; }
  bool HasTier(int32_t index) override { return unlocked.count(index) != 0; }
  uint32_t GetTierCount() override { return static_cast<uint32_t>(unlocked.size()); }
  int32_t FindTier(int32_t, int32_t) override { return -1; }
  int32_t GetTokensAvailable(int32_t tier) override { return tokens.count(tier) != 0 ? tokens[tier] : 0; }
  SPromotionProgress GetProgressState(const SPromoGameProgressKey& key, int32_t index) override {
    const auto found = gameTypes.find({key.tableType, key.subType, index});
    return found != gameTypes.end() ? found->second : SPromotionProgress{0, 0};
  }
  SPromotionProgress GetProgressStateFor(int32_t type, int32_t sub, int32_t index) override {
    return GetProgressState({type, sub}, index);
  }
  SPromotionProgress GetPaidProgress(int32_t index) override {
    return daily.count(index) != 0 ? daily[index] : SPromotionProgress{0, 0};
  }
  int64_t GetEndingTime() override { return ending; }
  CTndVariant GetCustomData() override { return CTndVariant(); }

  bool running = true;
  int64_t ending = kGamesNow + 3600;
  uint64_t visibleEnd = kGamesNow + 7200;
  std::map<int32_t, bool> unlocked{{0, true}, {1, true}};
  std::map<int32_t, int32_t> tokens{{0, 3}};
  std::map<int32_t, SPromotionProgress> daily{{0, {2, 5}}};
  std::map<std::tuple<int32_t, int32_t, int32_t>, SPromotionProgress> gameTypes{{{0, 0, 0}, {1, 3}},
                                                                                {{1, 0, 0}, {2, 4}}};

 private:
  TTndString<char> m_kind{"pokerflips"};
};

// The data store with only the promo-games container, which counts lookups.
class CPromoGamesStore : public ITndPokerAppDB, public ITndPokerDBPromoGamesContainerTable {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != kPromoGamesContainerTableGuid) return false;
    *out = static_cast<ITndPokerDBPromoGamesContainerTable*>(this);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }
  bool GetGameIds(std::vector<TTndString<char>>& out) override { return out.push_back("pokerflips"), true; }
  bool GetGameTable(const TTndString<char>& id, ITndTokensTiersPromoGameTable** out) override {
    ++lookups;
    if (id == "penalty") {
      *out = &penalty;
      return true;
    }
    if (id != "pokerflips" && id != "ragstoriches") return false;
    *out = &game;
    return true;
  }

  CGameData game;
  CGameData penalty;
  int lookups = 0;
};

class CGamesManager : public ITndPokerPromotionGamesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsGameRunning(const TTndString<char>&) override { return false; }
  bool IsGameRegistered(const TTndString<char>&) override { return registered; }

  bool registered = true;
};

// An item whose opt-in answers the test sets.
class CGameItem : public viewstest::CItem {
 public:
  explicit CGameItem(const char* id = "pokerflips") : TItem(id, 10, kGamesNow + 3600) {}
  bool UsesOptIn() override { return requiresOptIn; }
  bool CanOptIn(const TTndString<char>&, bool) override { return optInOpen; }
  bool IsOptInAllowed() override { return optInAllowed; }

  bool requiresOptIn = false;
  bool optInOpen = false;
  bool optInAllowed = true;
};

class CWheelItem : public viewstest::TItem<IPromotionProviderItemTridora21> {
 public:
  CWheelItem() : TItem("tridora21", 10, kGamesNow + 7200) { kindId = kTridora21ItemInterfaceId; }
  SPromotionProgress GetDailyAttempts() override { return attempts; }
  int64_t GetEndingTime() override { return ending; }
  bool HasTier(int32_t tier) override { return tier < 2; }
  int32_t GetTokensAvailable(int32_t tier) override { return tier == 0 ? 4 : 0; }
  int32_t GetTierCount() override { return 2; }
  std::vector<int32_t> GetRecentMultipliers() override { return {}; }
  int32_t GetCollectedMultiplier() override { return 0; }
  bool GetProgressUpdate(uint64_t, STridora21ProgressUpdate&) override { return false; }
  bool NotifyInstanceReady(const TTndString<char>&) override { return false; }
  bool ConsumeProgressUpdate(uint64_t) override { return false; }
  bool HasAttemptsLeft() override { return attempts.done < attempts.total; }
  bool IsGameIncluded(int32_t) override { return false; }

  SPromotionProgress attempts{2, 3};
  int64_t ending = kGamesNow + 3600;
};

// A tier row: icon, play button, tokens text, tokens bubble, the daily
// group (progress and info texts) and three game-type rows of the same two texts.
std::string Row(int tier, int top) {
  const std::string text =
      R"({ type: "text", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "",
           layout_width: "wrap_content", layout_height: "wrap_content", layout_marginLeft: )";
  std::string row = R"({ type: "framelayout", name: "gpgItem)" + std::to_string(tier) + R"(", layout_marginTop: )" +
                    std::to_string(top) + R"(, layout_width: 700, layout_height: 50, children: [
      { type: "image", layout_width: 40, layout_height: 40 },
      { type: "quad", color: [255, 0, 150, 0], layout_marginLeft: 600, layout_width: 80, layout_height: 40 },
      )" + text + R"(50 },
      { type: "quad", color: [255, 200, 0, 0], layout_marginLeft: 80, layout_width: 10, layout_height: 10 },
      { type: "framelayout", layout_marginLeft: 100, children: [ )" +
                    text + "0 }, " + text + R"(60 } ] },
      { type: "framelayout", layout_marginLeft: 250, children: [ )";
  for (int i = 0; i < 3; ++i) {
    row += std::string(i ? ", " : "") + R"({ type: "framelayout", visible: false, layout_marginLeft: )" +
           std::to_string(i * 110) + ", children: [ " + text + "0 }, " + text + "50 } ] }";
  }
  return row + " ] } ] }";
}

std::string PromoGamesPageDefinitions() {
  return R"({
    defGenericPromoGamesPromoViewPageConfiguration: {
      colors: { dailyProgressActive: 4294967295, dailyProgressCompleted: 4278239232,
                progressItemActive: 4294967295, progressItemInactive: "4284506208" },
      itemChildrenPatterns: { icon: "0", button: "1", textTokensCounter: "2", iconTokensBubble: "3",
                              containerDailyLimit: "4", textProgress: "0", textInfo: "1", containerProgress: "5",
                              portrait: "not a record" } },
    defGenericPromoGamesPromoViewPageLandscape: { type: "framelayout", name: "gpg", children: [ )" +
         Row(0, 10) + ", " + Row(1, 70) + ", " + Row(2, 130) + R"(,
      { type: "text", name: "gpgTextInfoMessage", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 200,
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "gpgTextExpiredValue", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 230,
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "gpgTextDailyAttemptsValue", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 260,
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "gpgTextDailyAttemptsReachedLimit", visible: false, font: "DejaVuSans", font_size: 14,
        text: "Come back tomorrow", layout_marginTop: 290, layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "quad", name: "gpgReadMoreLayout", layout_marginTop: 320, layout_width: 60, layout_height: 20 } ] }
  })";
}

class CPromoGamesPagesTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([] { return kGamesNow; });
    m_pageDefinitions = widgettest::Def(PromoGamesPageDefinitions());
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_item.custom = widgettest::Def(R"({ view: {
        tierIconsColors: [4294901760, 4278255360], tierIconsTexturesNames: ["", 5, "ui/circle"], tierIcon: "ui/panel",
        prefixLangId: "flips", tierGameTypeRowOrder: [[0], [5, 1], [3, 2], 1], dailyProgressLangId: "flips.daily" },
      cpViewBannerTextures: [ { id: "flipsBanner" } ] })");
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
        widgettest::Def(R"({ flips: { activePhaseInfoMessage: "Play your flips" } })"), "");
  }
  void TearDown() override {
    platform::clock::UseSystemWallSource();
    viewstest::CFontViewsTest::TearDown();
  }
  std::unique_ptr<CGenericPromoGamesPromoViewPages> MakePage(bool withGames = true) {
    auto page = std::make_unique<CGenericPromoGamesPromoViewPages>(&m_store, withGames ? &m_games : nullptr);
    EXPECT_TRUE(page->Create(&m_item, m_host, &m_pageDefinitions));
    return page;
  }
  platform::gpu::SRgbaImage LaidOutFrame() {
    m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_host->Layout(0, 0, 800, 600);
    return Frame();
  }
  static std::string FirstId(const CTndVariant& list) {
    if (list.GetType() != CTndVariant::TYPE_VECTOR || list.Count() == 0) return "<not a list>";
    return list.GetVector()[0]->GetOrAdd("id")->ToString().c_str();
  }
  static std::string Text(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "<none>"; }
  static bool Shown(libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }

  CTndVariant m_pageDefinitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CPromoGamesStore m_store;
  CGamesManager m_games;
  CGameItem m_item;
};

// Two token-tier games' pages from the same records under one host: each
// shows its own game's rows and texts, the second's not written into the first's.
TEST_F(CPromoGamesPagesTest, TwoGamesPagesFromTheSameRecordsKeepTheirOwnRows) {
  m_store.penalty.tokens = {{0, 7}};
  m_store.penalty.daily = {{0, {4, 5}}};
  CGameItem penaltyItem("penalty");
  penaltyItem.custom = m_item.custom;
  auto flips = MakePage();
  auto penalty = std::make_unique<CGenericPromoGamesPromoViewPages>(&m_store, &m_games);
  ASSERT_TRUE(penalty->Create(&penaltyItem, m_host, &m_pageDefinitions));
  ASSERT_TRUE(flips->Show(true));
  ASSERT_TRUE(flips->Show(false));
  ASSERT_TRUE(penalty->Show(true));
  SRecord* flipsRecord = flips->GetRecord();
  SRecord* penaltyRecord = penalty->GetRecord();
  ASSERT_TRUE(flipsRecord != nullptr && penaltyRecord != nullptr);
  ASSERT_NE(flipsRecord->root, penaltyRecord->root);
  ASSERT_FALSE(flipsRecord->rows.empty());
  ASSERT_FALSE(penaltyRecord->rows.empty());
  EXPECT_EQ(Text(penaltyRecord->rows[0].tokens), "7");
  EXPECT_EQ(Text(penaltyRecord->rows[0].dailyProgress), "4/5");
  EXPECT_EQ(Text(flipsRecord->rows[0].tokens), "3") << "the first page's rows keep its game's tokens";
  for (const SRecord* record : {flipsRecord, penaltyRecord}) {
    for (libvint::CDisplayObject* part : {record->rows[0].root, static_cast<libvint::CDisplayObject*>(record->expiry),
                                          static_cast<libvint::CDisplayObject*>(record->infoMessage)}) {
      ASSERT_NE(part, nullptr);
      libvint::CDisplayObject* at = part;
      while (at != nullptr && at != record->root) at = dynamic_cast<libvint::CDisplayObject*>(at->GetParent());
      EXPECT_EQ(at, record->root) << "a part of its own page";
    }
  }
  EXPECT_TRUE(Shown(penaltyRecord->root));
  EXPECT_FALSE(Shown(flipsRecord->root));
}

// Rows by tier with icons, tokens, the daily limit and the configured kinds of
// game (type 5 dropped, the bare 1 read as type 1), the active message, the end.
TEST_F(CPromoGamesPagesTest, PageShowsTheTierRows) {
  auto page = MakePage();
  EXPECT_FALSE(page->Create(&m_item, m_host, &m_pageDefinitions)) << "once";
  ASSERT_TRUE(page->Show(true));
  SRecord* record = page->GetRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->rows.size(), 3u);
  auto& first = record->rows[0];
  EXPECT_TRUE(Shown(first.root));
  EXPECT_EQ(first.icon->GetTextureName(), "ui/panel") << "an empty name falls back to the tier icon";
  EXPECT_EQ(first.icon->GetColor(), 4294901760u);
  EXPECT_EQ(record->rows[1].icon->GetTextureName(), "ui/panel") << "a number is no texture name";
  EXPECT_EQ(record->rows[2].icon->GetTextureName(), "ui/circle");
  EXPECT_EQ(record->rows[2].icon->GetColor(), kWhite) << "no colour for tier 2";
  EXPECT_EQ(Text(first.tokens), "3");
  EXPECT_EQ(Text(first.dailyProgress), "2/5");
  EXPECT_EQ(first.dailyInfo->GetLangIdText(), "flips.daily");
  EXPECT_EQ(first.dailyProgress->GetTextColor(), kWhite);
  ASSERT_EQ(first.gameTypes.size(), 3u);
  EXPECT_EQ(first.gameTypes[0].info->GetLangIdText(), "flips.gameTableType0");
  EXPECT_EQ(first.gameTypes[1].info->GetLangIdText(), "flips.gameTableType3Variant2");
  EXPECT_EQ(first.gameTypes[2].info->GetLangIdText(), "flips.gameTableType1");
  EXPECT_EQ(Text(first.gameTypes[0].progress), "1/3");
  EXPECT_FALSE(Shown(first.gameTypes[1].row)) << "no progress for that kind";
  EXPECT_EQ(Text(first.gameTypes[2].progress), "2/4");
  EXPECT_TRUE(Shown(first.playButton) && first.playButton->IsEnabled());
  EXPECT_TRUE(Shown(record->rows[1].root)) << "still running: tiers without tokens show";
  EXPECT_FALSE(Shown(record->rows[1].dailyGroup)) << "no daily limit for tier 1";
  EXPECT_FALSE(Shown(record->rows[2].root)) << "tier 2 is locked";
  EXPECT_EQ(record->infoMessage->GetLangIdText(), "flips.activePhaseInfoMessage");
  EXPECT_EQ(Text(record->expiry),
            "2023-11-15  00:13\xC2\xA0"
            "CET");
  const auto frame = LaidOutFrame();
  Keep(frame, "promotions_minigames_page.png");
  const SPixel icon = PixelAt(frame, 20, 30);
  EXPECT_TRUE(icon.r > 0 && icon.g < 40 && icon.b < 40) << "tier 0's icon tinted red";
  const SPixel bubble = PixelAt(frame, 85, 15);
  EXPECT_TRUE(bubble.r > 150 && bubble.g < 40) << "tier 0's tokens bubble";
  const SPixel play = PixelAt(frame, 640, 30);
  EXPECT_TRUE(play.g > 100 && play.r < 40) << "tier 0's play button";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 640, 150))) << "the locked tier draws nothing";
  CTndVariant banner;
  ASSERT_TRUE(page->GetBannerTextures(banner));
  EXPECT_EQ(FirstId(banner), "flipsBanner");
}

// Which rows show and in which colours, by the promotion's end, the tier's
// tokens and lock, and the daily limit.
TEST_F(CPromoGamesPagesTest, RowVisibilityAndColours) {
  struct SCase {
    const char* name;
    int64_t ending;
    int32_t tokens;
    bool unlocked;
    SPromotionProgress daily;
    bool rowShown;
    bool dailyShown;
    uint32_t dailyColour;
    uint32_t gameTypeColour;
  };
  const SCase cases[] = {
      {"running, no tokens", kGamesNow + 60, 0, true, {1, 5}, true, true, kWhite, kWhite},
      {"ended, tokens left", kGamesNow - 60, 3, true, {1, 5}, true, true, kWhite, kWhite},
      {"ended, no tokens", kGamesNow - 60, 0, true, {1, 5}, false, false, 0, 0},
      {"locked", kGamesNow + 60, 3, false, {1, 5}, false, false, 0, 0},
      {"daily limit reached", kGamesNow + 60, 3, true, {5, 5}, true, true, kDailyDone, kGameTypeOff},
      {"no daily limit", kGamesNow + 60, 3, true, {0, 0}, true, false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_store.game.ending = c.ending;
    m_store.game.tokens[0] = c.tokens;
    m_store.game.unlocked = c.unlocked ? std::map<int32_t, bool>{{0, true}} : std::map<int32_t, bool>{};
    m_store.game.daily[0] = c.daily;
    auto page = MakePage();
    ASSERT_TRUE(page->Show(true));
    auto& row = page->GetRecord()->rows[0];
    EXPECT_EQ(Shown(row.root), c.rowShown);
    if (c.rowShown) {
      EXPECT_EQ(Shown(row.dailyGroup), c.dailyShown);
    }
    if (c.rowShown && c.dailyShown) {
      EXPECT_EQ(row.dailyProgress->GetTextColor(), c.dailyColour);
      EXPECT_EQ(row.dailyInfo->GetTextColor(), c.dailyColour);
      EXPECT_EQ(row.gameTypes[0].progress->GetTextColor(), c.gameTypeColour);
      EXPECT_EQ(row.gameTypes[2].info->GetTextColor(), c.gameTypeColour);
    }
    if (c.rowShown && !c.dailyShown) {
      for (auto& gameType : row.gameTypes) EXPECT_FALSE(Shown(gameType.row));
    }
    ASSERT_TRUE(page->Show(false));
    m_host->RemoveChildren();
  }
}

// Once the promotion ended the inactive message and the visible end show; a
// game no longer active hides the whole page.
TEST_F(CPromoGamesPagesTest, EndedPromotionShowsTheInactiveMessage) {
  m_store.game.ending = kGamesNow - 1;
  auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  SRecord* record = page->GetRecord();
  EXPECT_EQ(record->infoMessage->GetLangIdText(), "motivation.genericPromoGames.promoInactiveExplanation");
  EXPECT_TRUE(Shown(record->infoMessage));
  EXPECT_EQ(Text(record->expiry),
            "2023-11-15  01:13\xC2\xA0"
            "CET")
      << "the visible end";
  EXPECT_TRUE(Shown(record->rows[0].root));
  EXPECT_FALSE(Shown(record->rows[1].root));
  m_store.game.running = false;
  EXPECT_EQ(page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, CTndVariant()), -1);
  EXPECT_FALSE(Shown(record->root));
}

// An item that needs an opt-in plays only once opted in and allowed.
TEST_F(CPromoGamesPagesTest, PlayButtonsFollowTheOptIn) {
  struct SCase {
    bool needsOptIn;
    bool open;
    bool allowed;
    bool enabled;
  };
  const SCase cases[] = {
      {false, true, false, true},
      {true, true, true, false},
      {true, false, false, false},
      {true, false, true, true},
  };
  auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.needsOptIn << c.open << c.allowed);
    m_item.requiresOptIn = c.needsOptIn;
    m_item.optInOpen = c.open;
    m_item.optInAllowed = c.allowed;
    page->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(page->GetRecord()->rows[i].playButton->IsEnabled(), c.enabled);
  }
}

// A play button asks every window to start the game at its tier; without the
// games manager the buttons stay hidden. A disconnection drops the game's data.
TEST_F(CPromoGamesPagesTest, PlayPostsTheGameAndTierAndDisconnectRefetches) {
  auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  PostedMessages();
  SRecord* record = page->GetRecord();
  EXPECT_EQ(page->OnMessage(record->rows[1].playButton, 514, CTndVariant()), 0);
  EXPECT_EQ(page->OnMessage(record->rows[1].root, 514, CTndVariant()), -1);
  std::vector<std::string> opened;
  for (const auto& message : PostedMessages()) {
    if (message.id == VRM_TNDPOKERLIB_OPEN_PROMO_GAME) opened.push_back(ToJson(message.data));
  }
  EXPECT_EQ(opened, std::vector<std::string>{R"({"promoGameData":{"tier":1},"promoGameId":"pokerflips"})"});

  EXPECT_EQ(m_store.lookups, 1);
  ASSERT_TRUE(page->Show(false));
  ASSERT_TRUE(page->Show(true));
  EXPECT_EQ(m_store.lookups, 1) << "kept while connected";
  page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  ASSERT_TRUE(page->Show(false));
  ASSERT_TRUE(page->Show(true));
  EXPECT_EQ(m_store.lookups, 2);

  m_host->RemoveChildren();
  auto alone = MakePage(false);
  ASSERT_TRUE(alone->Show(true));
  EXPECT_FALSE(Shown(alone->GetRecord()->rows[0].playButton));

  // A manager that cannot start this game: a play button would do nothing.
  m_host->RemoveChildren();
  m_games.registered = false;
  auto unplayable = MakePage(true);
  ASSERT_TRUE(unplayable->Show(true));
  EXPECT_FALSE(Shown(unplayable->GetRecord()->rows[0].playButton));
}

// The game pages share one definition and so their parts' names: a page
// made after another binds the rows under its own root, and its play
// button starts its own game.
TEST_F(CPromoGamesPagesTest, ASecondGamesPageBindsItsOwnRowsAndStartsItsOwnGame) {
  auto first = MakePage();
  CGameItem rags("ragstoriches");
  rags.custom = m_item.custom;
  CGenericPromoGamesPromoViewPages second(&m_store, &m_games);
  ASSERT_TRUE(second.Create(&rags, m_host, &m_pageDefinitions));
  ASSERT_TRUE(first->Show(true));
  ASSERT_TRUE(first->Show(false));
  ASSERT_TRUE(second.Show(true));
  SRecord* own = second.GetRecord();
  SRecord* other = first->GetRecord();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(own->root, other->root);
  ASSERT_EQ(own->rows.size(), 3u);
  for (size_t i = 0; i < own->rows.size(); ++i) {
    EXPECT_EQ(own->rows[i].root->GetParent(), own->root) << "row " << i;
    EXPECT_NE(own->rows[i].playButton, other->rows[i].playButton) << "row " << i;
  }
  EXPECT_EQ(own->infoMessage->GetParent(), own->root);
  EXPECT_EQ(own->expiry->GetParent(), own->root);
  EXPECT_EQ(own->readMore->GetParent(), own->root);
  PostedMessages();
  EXPECT_EQ(second.OnMessage(own->rows[0].playButton, 514, CTndVariant()), 0);
  EXPECT_EQ(second.OnMessage(other->rows[0].playButton, 514, CTndVariant()), -1) << "the first page's button";
  std::vector<std::string> opened;
  for (const auto& message : PostedMessages()) {
    if (message.id == VRM_TNDPOKERLIB_OPEN_PROMO_GAME) opened.push_back(ToJson(message.data));
  }
  EXPECT_EQ(opened, std::vector<std::string>{R"({"promoGameData":{"tier":0},"promoGameId":"ragstoriches"})"});
}

// The start request needs a built page; any tier goes out as it was asked.
TEST_F(CPromoGamesPagesTest, StartRequestWaitsForALayoutAndKeepsTheTier) {
  auto page = MakePage();
  PostedMessages();
  page->StartPromoGame(0);
  const auto opened = [&] {
    std::vector<std::string> posts;
    for (const auto& message : PostedMessages()) {
      if (message.id == VRM_TNDPOKERLIB_OPEN_PROMO_GAME) posts.push_back(ToJson(message.data));
    }
    return posts;
  };
  EXPECT_TRUE(opened().empty()) << "no layout yet";
  ASSERT_TRUE(page->Show(true));
  ASSERT_TRUE(page->Show(false));
  for (const int32_t tier : {0, 7, -1, std::numeric_limits<int32_t>::max()}) {
    page->StartPromoGame(tier);
    EXPECT_EQ(opened(), std::vector<std::string>{R"({"promoGameData":{"tier":)" + std::to_string(tier) +
                                                 R"(},"promoGameId":"pokerflips"})"})
        << "a hidden page keeps its layout; tier " << tier;
  }
}

// The banner query copies "cpViewBannerTextures" whatever it holds, and
// leaves the answer alone without one.
TEST_F(CPromoGamesPagesTest, BannerTexturesAreCopiedOrLeftAlone) {
  const struct {
    const char* custom;
    bool answers;
    const char* banner;
  } cases[] = {
      {R"("not a record")", false, R"("untouched")"},
      {R"([ { cpViewBannerTextures: "inside a list" } ])", false, R"("untouched")"},
      {R"({ cpViewBannerDef: { type: "wheel" } })", false, R"("untouched")"},
      {R"({ cpViewBannerTextures: "flips/banner" })", true, R"("flips/banner")"},
      {R"({ cpViewBannerTextures: [ "a", 2 ] })", true, R"(["a",2])"},
      {R"({ cpViewBannerTextures: { landscape: "l" } })", true, R"({"landscape":"l"})"},
  };
  // The answer as JSON, whatever its type.
  const auto json = [](const CTndVariant& value) {
    CTndVariant record{TndVariantMap()};
    record.SetKey("v", value);
    const std::string text = ToJson(record);
    return text.substr(5, text.size() - 6);
  };
  auto page = MakePage();
  for (const auto& row : cases) {
    CTndVariant wrapped = widgettest::Def(std::string("{ value: ") + row.custom + " }");
    m_item.custom = *wrapped.GetOrAdd("value");
    CTndVariant out("untouched");
    EXPECT_EQ(page->GetBannerTextures(out), row.answers) << row.custom;
    EXPECT_EQ(json(out), row.banner) << row.custom;
  }
  CGenericPromoGamesPromoViewPages bare(&m_store, &m_games);
  CTndVariant out("untouched");
  EXPECT_FALSE(bare.GetBannerTextures(out)) << "no item";
  EXPECT_EQ(json(out), R"("untouched")");
}

// The token wheel: its own tiers, the attempts of today (the next one counted)
// or the limit text, refreshed on the wheel's progress message.
TEST_F(CPromoGamesPagesTest, TokenWheelPageShowsAttemptsOrTheLimit) {
  CWheelItem wheel;
  wheel.custom = widgettest::Def(R"({ cpViewBannerDef: { type: "wheel" } })");
  CTridora21PromoViewPage page(&m_store, &m_games);
  ASSERT_TRUE(page.Create(&wheel, m_host, &m_pageDefinitions));
  ASSERT_TRUE(page.Show(true));
  SRecord* record = page.GetRecord();
  EXPECT_EQ(Text(record->dailyAttempts), "3/3");
  EXPECT_TRUE(Shown(record->dailyAttempts));
  EXPECT_FALSE(Shown(record->dailyLimit));
  EXPECT_EQ(Text(record->rows[0].tokens), "4");
  EXPECT_TRUE(Shown(record->rows[1].root));
  EXPECT_FALSE(Shown(record->rows[2].root));
  const auto frame = LaidOutFrame();
  Keep(frame, "promotions_token_wheel_page.png");

  wheel.attempts = {3, 3};
  page.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, CTndVariant());
  EXPECT_TRUE(Shown(record->dailyAttempts)) << "not the wheel's message";
  page.OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_FALSE(Shown(record->dailyAttempts));
  EXPECT_TRUE(Shown(record->dailyLimit));
  CTndVariant banner;
  ASSERT_TRUE(page.GetBannerTextures(banner));
  EXPECT_EQ(ToJson(banner), R"({"type":"wheel"})");

  CTridora21PromoViewPage other(&m_store, &m_games);
  EXPECT_FALSE(other.Create(&m_item, m_host, &m_pageDefinitions)) << "not a token wheel item";
}

// The asset set's page: three tier rows with three kinds of game each, and
// the token wheel's page with its attempts.
TEST_F(CPromoGamesPagesTest, TheAssetSetsPagesHaveEveryPart) {
  CTndVariant definitions;
  ASSERT_NO_FATAL_FAILURE(
      LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", definitions, {{"fonts", "fonts"}, {"textures", "textures"}}));
  m_item.custom =
      widgettest::Def(R"({ view: { prefixLangId: "promoGames.pokerflips", tierGameTypeRowOrder: [[0], [2], [3]] } })");
  CGenericPromoGamesPromoViewPages page(&m_store, &m_games);
  ASSERT_TRUE(page.Create(&m_item, m_host, &definitions));
  ASSERT_TRUE(page.Show(true));
  SRecord* record = page.GetRecord();
  ASSERT_EQ(record->rows.size(), 3u);
  for (const auto& row : record->rows) {
    EXPECT_NE(row.icon, nullptr);
    EXPECT_NE(row.playButton, nullptr);
    EXPECT_NE(row.tokens, nullptr);
    EXPECT_NE(row.dailyProgress, nullptr);
    EXPECT_EQ(row.gameTypes.size(), 3u);
  }
  EXPECT_NE(record->expiry, nullptr);
  EXPECT_NE(record->readMore, nullptr);
  m_host->Measure(widgettest::Exactly(1248), widgettest::Exactly(184));
  m_host->Layout(0, 0, 1248, 184);
  const auto frame = Frame();
  Keep(frame, "promotions_minigames_asset_page.png");
  const SPixel play = PixelAt(frame, 24 + 800 - 8 - 60, 30);
  EXPECT_TRUE(play.g > 100 && play.r < 40) << "tier 0's play button";

  m_host->RemoveChildren();
  CWheelItem wheel;
  wheel.custom = widgettest::Def(R"({ view: { containerDefPrefix: "defTridora21PromoViewPage" } })");
  CTridora21PromoViewPage wheelPage(&m_store, &m_games);
  ASSERT_TRUE(wheelPage.Create(&wheel, m_host, &definitions));
  ASSERT_TRUE(wheelPage.Show(true));
  EXPECT_EQ(wheelPage.GetRecord()->rows.size(), 3u);
  EXPECT_EQ(Text(wheelPage.GetRecord()->dailyAttempts), "3/3");
  EXPECT_NE(wheelPage.GetRecord()->dailyLimit, nullptr);
}

}  // namespace
}  // namespace tndpokerlib
