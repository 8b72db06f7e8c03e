#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/gamelab/game_lab_achievements_level1_page.h"
#include "tests/app/gamelab/game_lab_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;

constexpr uint32_t kLanguageLoaded = 4108;

// A plain page that keeps the record its ReadConfiguration was given.
class CConfigurationProbe : public CGameLabSectionPageBase {
 public:
  using CGameLabSectionPageBase::CGameLabSectionPageBase;
  bool ReadConfiguration(const CTndVariant& configuration) override {
    received.DeepCopyFrom(configuration);
    return true;
  }
  CTndVariant received;
  using CGameLabSectionPageBase::CurrentBaseSet;
  using CGameLabSectionPageBase::CurrentBookmarkSet;
};

class GameLabSectionPageTest : public CGameLabScreenTest {
 protected:
  // The achievements page at `index`, made and created as the view makes it.
  CGameLabSectionPageBase* Page(int32_t index) { return m_host->GetSectionPage(2, 0, index); }
  CTndVariant Creation(int32_t index) {
    const CTndVariant& sections = TndRecord::Member(m_host->Configuration(), "sections");
    const CTndVariant& pages = TndRecord::Member(TndRecord::Element(sections, 0), "pages");
    return m_host->CreationData(2, 0, TndRecord::Element(pages, static_cast<size_t>(index)));
  }
  std::shared_ptr<libvint::IDisplayObject> Parent() { return Named("gameLabViewAccordionParent")->shared_from_this(); }
  // The created frame part of a role, through the page's patterns.
  CDisplayObject* Part(CGameLabSectionPageBase& page, const char* path) { return At(page.GetPageObject(), path); }
  std::vector<uint32_t> PostedIds() {
    std::vector<uint32_t> ids;
    for (const auto& post : m_posted.Posted()) ids.push_back(post.id);
    return ids;
  }
};

TEST_F(GameLabSectionPageTest, CreateFailsForEveryMissingPart) {
  struct SCase {
    const char* what;
    std::function<void(CTndVariant& creation, CTndVariant& definitions)> change;
    bool created;
  };
  const SCase cases[] = {
      {"as configured", [](CTndVariant&, CTndVariant&) {}, true},
      {"no level", [](CTndVariant& c, CTndVariant&) { TndRecord::Erase(c, "level"); }, false},
      {"an empty creation record", [](CTndVariant& c, CTndVariant&) { c = CTndVariant(TndVariantMap{}); }, false},
      {"an empty bookmark prefix", [](CTndVariant& c, CTndVariant&) { c.SetKey("prefixPageBookmarkDefId", ""); },
       false},
      {"a frame prefix that is no text", [](CTndVariant& c, CTndVariant&) { c.SetKey("prefixPageBaseDefId", 3); },
       false},
      {"no bookmark configuration",
       [](CTndVariant&, CTndVariant& d) { TndRecord::Erase(d, "gameLabPageBookmarkConfiguration"); }, false},
      {"frame patterns without landscape",
       [](CTndVariant&, CTndVariant& d) {
         d.GetOrAdd("gameLabPageBaseConfiguration")->SetKey("childrenPatterns", ParseJson(R"({"portrait": {}})"));
       },
       false},
      {"a page configuration without patterns",
       [](CTndVariant&, CTndVariant& d) {
         TndRecord::Erase(*d.GetOrAdd("gameLabAchievementsLevel1PageConfiguration"), "childrenPatterns");
       },
       false},
      {"no frame definition", [](CTndVariant&, CTndVariant& d) { TndRecord::Erase(d, "gameLabPageBaseLandscape"); },
       false},
      {"a frame definition that builds nothing",
       [](CTndVariant&, CTndVariant& d) { d.SetKey("gameLabPageBaseLandscape", ParseJson(R"({"type": "noSuch"})")); },
       false},
      {"no content definition",
       [](CTndVariant&, CTndVariant& d) { TndRecord::Erase(d, "gameLabAchievementsLevel1PageLandscape"); }, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTndVariant creation = Creation(0);
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    c.change(creation, definitions);
    std::unique_ptr<CGameLabSectionPageBase> page = TndCreateGameLabSectionPage(2, 0, 0, Services());
    ASSERT_NE(page, nullptr);
    page->SetCreationData(creation);
    m_stage->Lock();
    EXPECT_EQ(page->Create(Parent(), definitions), c.created);
    m_stage->Unlock();
  }
  CGameLabAchievementsLevel1Page page(Services());
  page.SetCreationData(Creation(0));
  EXPECT_FALSE(page.Create(nullptr, m_definitions)) << "no parent";
}

TEST_F(GameLabSectionPageTest, APageWithoutItsOwnConfigurationReadsTheFramesRecord) {
  CConfigurationProbe page(Services());
  CTndVariant creation = Creation(1);
  creation.SetKey("prefixPageDefId", "noSuchPage");
  page.SetCreationData(creation);
  m_stage->Lock();
  ASSERT_TRUE(page.Create(Parent(), m_definitions));
  m_stage->Unlock();
  EXPECT_NE(TndRecord::MemberPointer(page.received, "ratioRangesAnimationPageChangeBySwipePageHides"), nullptr)
      << "the frame's configuration was handed over";
  EXPECT_TRUE(page.GetBroadcastMessageIds().empty());
  EXPECT_EQ(page.GetShowNotificationId(), 0);
  EXPECT_EQ(page.GetHideNotificationId(), 0);
  ASSERT_NE(page.CurrentBaseSet(), nullptr);
  EXPECT_NE(page.CurrentBaseSet()->containerContentInjection, nullptr);
  EXPECT_EQ(page.CurrentBaseSet()->containerContentInjection->GetNumChildren(), 0) << "no content objects";
}

TEST_F(GameLabSectionPageTest, TheLockFollowsThePlayersLevelAndALockedPageAsksForNothing) {
  m_lab.SetLoyaltyLevel(4);
  CGameLabSectionPageBase& page = *Page(4);
  ASSERT_EQ(page.GetLevel(), 5);
  CDisplayObject* locked = Part(page, "7");
  CDisplayObject* info = Part(page, "8");
  EXPECT_TRUE(locked->IsVisible());
  EXPECT_FALSE(info->IsVisible());
  m_stage->Lock();
  page.Show(true);
  m_stage->Unlock();
  EXPECT_TRUE(m_lab.requests.Data().empty()) << "a locked page requests nothing";
  m_lab.SetLoyaltyLevel(5);
  EXPECT_EQ(m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(5)), -1);
  EXPECT_FALSE(locked->IsVisible());
  EXPECT_TRUE(info->IsVisible());
  const auto requests = m_lab.requests.Data();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::make_pair(std::string("achievements"), 5));
}

TEST_F(GameLabSectionPageTest, TextsShowTheLevelAndHideWhatHasNoLanguageId) {
  CTndVariant creation = Creation(0);
  creation.SetKey("level", 12);
  CGameLabAchievementsLevel1Page page(Services());
  page.SetCreationData(creation);
  m_stage->Lock();
  ASSERT_TRUE(page.Create(Parent(), m_definitions));
  m_stage->Unlock();
  EXPECT_EQ(Text(Part(page, "4")), "Lvl 12");
  EXPECT_EQ(Text(At(page.GetBookmarkObject(), "2")), "Lvl 12");
  EXPECT_EQ(Text(Part(page, "2/1")), "Hands played");
  EXPECT_TRUE(Part(page, "2/2")->IsVisible()) << "a sub-title id shows the sub-title";
  CGameLabSectionPageBase& plain = *Page(6);
  EXPECT_FALSE(Part(plain, "2/2")->IsVisible()) << "an empty sub-title id hides it";
  EXPECT_EQ(Text(Part(plain, "2/0")), "Achievements") << "the section's name";
}

TEST_F(GameLabSectionPageTest, ShowAndHideAnnounceThemselvesOnceOnARealChange) {
  CTndVariant* configuration = m_definitions.GetOrAdd("gameLabAchievementsLevel1PageConfiguration");
  configuration->SetKey("broadcastPageShowNotificationMessageId", 4242);
  configuration->SetKey("broadcastPageHideNotificationMessageId", "4243");
  configuration->SetKey("broadcastedMessagesRequestDataUpdate", ParseJson("[0, 7777, -3]"));
  CGameLabSectionPageBase& page = *Page(0);
  EXPECT_EQ(page.GetBroadcastMessageIds(), std::vector<int32_t>{7777});
  m_stage->Lock();
  EXPECT_TRUE(page.Show(false));
  EXPECT_TRUE(PostedIds().empty()) << "a page never shown announces no hide";
  EXPECT_TRUE(page.Show(true));
  EXPECT_TRUE(page.Show(true));
  EXPECT_TRUE(page.Show(false));
  m_stage->Unlock();
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{4242, 4243}));
}

TEST_F(GameLabSectionPageTest, MessagesWithoutSenderReachEveryPageAndAHiddenPageIgnoresThem) {
  m_lab.SetLoyaltyLevel(7);
  m_definitions.GetOrAdd("gameLabAchievementsLevel1PageConfiguration")
      ->SetKey("broadcastedMessagesRequestDataUpdate", ParseJson("[7777]"));
  CGameLabSectionPageBase& first = *Page(0);
  Page(1);
  m_lab.SetData("achievements", 1, R"({"handsPlayed": 2500, "playersInClub": [1, 2, 3, 4, 5]})");
  CDisplayObject* hands = Part(first, "6/0/4/0/0");
  ASSERT_NE(hands, nullptr);
  const std::string before = Text(hands);
  for (uint32_t id : {tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED,
                      tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, kLanguageLoaded, 7777u}) {
    EXPECT_EQ(m_host->Forward(nullptr, id, CTndVariant(1)), -1);
  }
  EXPECT_EQ(Text(hands), before) << "hidden pages ignore the data update";
  EXPECT_TRUE(m_lab.requests.Data().empty());
  EXPECT_EQ(first.OnMessage(Part(first, "8"), 514, CTndVariant()), -1) << "and clicks on their info button";

  m_stage->Lock();
  first.Show(true);
  m_stage->Unlock();
  EXPECT_EQ(Text(hands), "2,500") << "shown, it refreshes";
  m_lab.SetData("achievements", 1, R"({"handsPlayed": 3100})");
  EXPECT_EQ(m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED), -1);
  EXPECT_EQ(Text(hands), "3,100") << "108733 refreshes the values";
  m_lab.now += 60;
  EXPECT_EQ(m_host->Forward(nullptr, 7777), -1);
  const auto requests = m_lab.requests.Data();
  ASSERT_EQ(requests.size(), 2u) << "the show's request and the broadcast's";
  EXPECT_EQ(requests[1], std::make_pair(std::string("achievements"), 1));
}

TEST_F(GameLabSectionPageTest, TheRefreshPeriodIsClampedAndReadOnlyFromNumbers) {
  struct SCase {
    const char* value;
    int32_t seconds;
  };
  const SCase cases[] = {{"30", 30}, {"-5", 0}, {"\"abc\"", 0}, {"100000000000", 86400}, {"86400", 86400}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    definitions.GetOrAdd("gameLabPageBaseConfiguration")->SetKey("timeoutRequestPageDataUpdate", ParseJson(c.value));
    CGameLabSectionPageBase page(Services());
    page.SetCreationData(Creation(1));
    m_stage->Lock();
    ASSERT_TRUE(page.Create(Parent(), definitions));
    m_stage->Unlock();
    EXPECT_EQ(page.GetRefreshPeriodSeconds(), c.seconds);
  }
}

TEST_F(GameLabSectionPageTest, TheReplayerOpensOnlyForAHand) {
  CGameLabSectionPageBase& page = *Page(1);
  page.OpenReplayer(0);
  EXPECT_TRUE(PostedIds().empty());
  page.OpenReplayer(18446744073709551615ull);
  const auto posts = m_posted.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(TndRecord::Member(posts[0].data, "handId").GetType(), CTndVariant::TYPE_UINT64);
  EXPECT_EQ(TndRecord::Member(posts[0].data, "handId").ToUInt64(), 18446744073709551615ull);
  EXPECT_EQ(TndRecord::Text(*TndRecord::MemberPointerAt(posts[0].data, {"specific", "replayerOpenFrom"})), "gamelab");
}

}  // namespace
}  // namespace gamelabtest
