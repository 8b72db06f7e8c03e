#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/selectors/lobby_game_selector_lumora20_play_sub_page.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "tests/app/selectors/lumora20_fixture.h"
#include "tests/app/selectors/selector_engine_fixture.h"

namespace {

using tndpokerlib::testing::ParseJson;
using TndRecord::Member;

// The fast cash play page on the running engine: its page indicator's marks
// and its ambient loop as the mixer plays it.
class Lumora20EngineTest : public selectortest::CSelectorEngineTest {
 protected:
  void SetUp() override {
    CSelectorEngineTest::SetUp();
    if (HasFatalFailure()) return;
    SetUpPage("lobby/lumora20Selector.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(lumora20test::kCashGames);
    const CTndVariant& record =
        *Member(Member(m_definitions, "lumora20SelectorPagesSetup"), "supportedPages").GetVector()[0];
    m_page = std::make_unique<CLobbyGameSelectorLumora20PlaySubPage>(Services());
    m_page->SetPageData(Member(record, "pageCreationData"));
    ASSERT_TRUE(m_page->Create(m_frame, m_definitions));
    m_page->SetPageShowData(Member(record, "pageShowData"));
  }
  void TearDown() override {
    m_page.reset();
    CSelectorEngineTest::TearDown();
  }
  libvint::IVintaroPageControl* Indicator() {
    return dynamic_cast<libvint::IVintaroPageControl*>(Named("lumora20PlayPagePageIndicator"));
  }
  int32_t Send(uint32_t id, const CTndVariant& data = CTndVariant()) { return m_page->OnMessage(nullptr, id, data); }

  std::unique_ptr<CLobbyGameSelectorLumora20PlaySubPage> m_page;
};

TEST_F(Lumora20EngineTest, ThePageIndicatorHasAMarkPerStakeAndFollowsTheSelection) {
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_NE(nullptr, Indicator());
  EXPECT_EQ(3, Indicator()->GetCount());
  EXPECT_EQ(0, Indicator()->GetSelected());
  EXPECT_EQ(0, m_page->OnMessage(Named("lumora20PlayPageButtonStakeNext"), 514, CTndVariant()));
  EXPECT_EQ(1, Indicator()->GetSelected());
  EXPECT_EQ(0, m_page->OnMessage(Named("lumora20PlayPagePageIndicator"),
                                 libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(2)));
  EXPECT_EQ(2, Indicator()->GetSelected());
  EXPECT_EQ(213u, m_page->GetCurrentGameId());
}

TEST_F(Lumora20EngineTest, TheAmbientLoopPlaysWhileShownAndTheLobbyIsInFront) {
  EXPECT_TRUE(Silent());
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_GT(m_page->GetAmbientSoundId(), 0);
  EXPECT_TRUE(Plays("lumora20_lobby_ambient")) << "the tone, from its first sample";
  EXPECT_FALSE(Silent()) << "it loops";

  struct SCase {
    const char* what;
    uint32_t id;
    CTndVariant data;
    bool playing;
  };
  const SCase cases[] = {
      {"the fast cash sounds switched off", tndpokerlib::VRM_TNDPOKERLIB_LUMORA_SOUNDS_CHANGED, CTndVariant(false),
       false},
      {"the lobby back in front", 110197, CTndVariant(), true},
      {"a game module in front", 110211, CTndVariant(), false},
      {"the fast cash sounds switched on", tndpokerlib::VRM_TNDPOKERLIB_LUMORA_SOUNDS_CHANGED, CTndVariant(true), true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(-1, Send(c.id, c.data));
    EXPECT_EQ(c.playing, m_page->GetAmbientSoundId() > 0);
    if (c.playing) {
      EXPECT_TRUE(Plays("lumora20_lobby_ambient"));
    } else {
      EXPECT_TRUE(Silent());
    }
  }
  const int64_t playing = m_page->GetAmbientSoundId();
  Send(110197);
  EXPECT_EQ(playing, m_page->GetAmbientSoundId()) << "no second loop";
  EXPECT_TRUE(Plays("lumora20_lobby_ambient")) << "one voice";

  Send(110211);
  Send(tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME, ParseJson(R"({"selectGameId": 999})"));
  EXPECT_EQ(-1, m_page->GetAmbientSoundId()) << "a game that is no stake changes nothing";
  Send(tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME, ParseJson(R"({"selectGameId": 212})"));
  EXPECT_GT(m_page->GetAmbientSoundId(), 0) << "a fast cash request brings the page's sound";
  EXPECT_EQ(212u, m_page->GetCurrentGameId());

  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(-1, m_page->GetAmbientSoundId());
  EXPECT_TRUE(Silent());
  Send(110197);
  EXPECT_TRUE(Silent()) << "hidden: nothing starts";

  SwitchSounds("lumoraSounds", false);
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(-1, m_page->GetAmbientSoundId()) << "the fast cash sounds are off";
  EXPECT_TRUE(Silent());
}

}  // namespace
