#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/query_kind.h"
#include "tests/app/gamelab/game_lab_fixture.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;

constexpr int32_t kRecordedSection = 9;

// A plain section page that logs the accordion's calls to it.
class CLoggingPage : public CGameLabSectionPageBase {
 public:
  CLoggingPage(int32_t index, std::vector<std::string>& log, const SGameLabPageServices& services)
      : CGameLabSectionPageBase(services), m_index(index), m_log(log) {}

  bool Show(bool visible) override {
    if (visible != IsShown()) Log(visible ? "show" : "hide");
    return CGameLabSectionPageBase::Show(visible);
  }
  void OnBookmarkPageChangeStart(bool becomesVisible, bool forward) override {
    Log("start", becomesVisible, forward);
    CGameLabSectionPageBase::OnBookmarkPageChangeStart(becomesVisible, forward);
  }
  void OnBookmarkPageChangeProgress(bool becomesVisible, bool forward, bool intermediate, float ratio) override {
    if (intermediate && ratio >= 1.0f) Log("intermediate done", becomesVisible, forward);
    if (!intermediate) lastRatio = ratio;
    CGameLabSectionPageBase::OnBookmarkPageChangeProgress(becomesVisible, forward, intermediate, ratio);
  }
  void OnBookmarkPageChangeEnd(bool becomesVisible, bool forward) override {
    Log("end", becomesVisible, forward);
    CGameLabSectionPageBase::OnBookmarkPageChangeEnd(becomesVisible, forward);
  }
  void OnSwipePageChangeStart(bool becomesVisible, bool forward) override {
    Log("swipe start", becomesVisible, forward);
    CGameLabSectionPageBase::OnSwipePageChangeStart(becomesVisible, forward);
  }
  void OnSwipePageChangeEnd(bool becomesVisible, bool forward) override {
    Log("swipe end", becomesVisible, forward);
    CGameLabSectionPageBase::OnSwipePageChangeEnd(becomesVisible, forward);
  }

  float lastRatio = -1.0f;

 private:
  void Log(const char* what) { m_log.push_back(std::to_string(m_index) + " " + what); }
  void Log(const char* what, bool becomesVisible, bool forward) {
    m_log.push_back(std::to_string(m_index) + " " + what + (becomesVisible ? " in" : " out") +
                    (forward ? " fwd" : " back"));
  }

  int32_t m_index;
  std::vector<std::string>& m_log;
};

class GameLabAccordionPagesTest : public CGameLabScreenTest {
 protected:
  void SetUp() override {
    CGameLabScreenTest::SetUp();
    if (HasFatalFailure()) return;
    TndRegisterGameLabSectionPageFactory(kRecordedSection,
                                         [this](int32_t, int32_t index, const SGameLabPageServices& s) {
                                           return std::make_unique<CLoggingPage>(index, m_log, s);
                                         });
    CTndVariant* sections = m_host->Configuration().GetOrAdd("sections");
    sections->PushBack(ParseJson(R"({"type": 9, "levelToUnlock": 1, "sectionNameLangId": "gameLab.section.school",
        "pages": [{"level": 1}, {"level": 1}, {"level": 1}, {"level": 1}, {"level": 1}]})"));
    m_lab.SetLoyaltyLevel(7);
  }
  void TearDown() override {
    TndRegisterGameLabSectionPageFactory(kRecordedSection, {});
    CGameLabScreenTest::TearDown();
  }
  void Open(int32_t type, int32_t page) {
    m_host->OpenSection(type, 0, page);
    Step(0);
  }
  // Frames of 16 ms until the accordion's change ends.
  void RunChange(int32_t target, bool bySwipe) {
    m_stage->Lock();
    Accordion()->ChangePage(target, bySwipe);
    m_stage->Unlock();
    for (int32_t frame = 0; frame < 400 && (frame == 0 || Accordion()->IsAnimating()); ++frame) Step(16);
    Step(0);
  }
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : m_log)
      if (line.find(prefix) != std::string::npos) lines.push_back(line);
    return lines;
  }
  CGameLabSectionPageBase* Page(int32_t type, int32_t index) { return m_host->GetSectionPage(type, 0, index); }

  std::vector<std::string> m_log;
};

TEST_F(GameLabAccordionPagesTest, TheLayoutShowsOnlyTheCurrentPage) {
  Open(2, 1);
  EXPECT_EQ(m_host->Adapter()->GetPagesCount(), 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Page(2, i)->IsShown(), i == 1) << "page " << i;
  EXPECT_EQ(Accordion()->GetStoredView(1), Page(2, 1)->GetPageObject());
  EXPECT_EQ(Accordion()->GetStoredView(0), Page(2, 0)->GetBookmarkObject());
  m_host->OpenSection(-1);
  EXPECT_EQ(m_host->Adapter()->GetPagesCount(), 0) << "no open section";
  EXPECT_FALSE(Page(2, 1)->IsShown()) << "taking the adapter away hides its pages";
}

TEST_F(GameLabAccordionPagesTest, ABookmarkJumpShowsAndAnimatesThePagesBetween) {
  Open(kRecordedSection, 0);
  m_log.clear();
  RunChange(3, false);
  EXPECT_EQ(Accordion()->GetCurrentPage(), 3);
  const std::vector<std::string> expectedStarts = {"0 start out fwd", "3 start in fwd"};
  EXPECT_EQ(Logged("start"), expectedStarts);
  const std::vector<std::string> expectedIntermediate = {"1 intermediate done in fwd", "2 intermediate done in fwd"};
  EXPECT_EQ(Logged("intermediate"), expectedIntermediate);
  const std::vector<std::string> expectedEnds = {"0 end out fwd", "3 end in fwd"};
  EXPECT_EQ(Logged("end"), expectedEnds);
  const std::vector<std::string> shown = Logged("show");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1 show"), shown.end()) << "the pages between are shown";
  EXPECT_NE(std::find(shown.begin(), shown.end(), "2 show"), shown.end());
  EXPECT_FALSE(Page(kRecordedSection, 1)->IsShown()) << "and hidden again at the end";
  EXPECT_FALSE(Page(kRecordedSection, 2)->IsShown());
  EXPECT_TRUE(Page(kRecordedSection, 3)->IsShown());
  EXPECT_FLOAT_EQ(static_cast<CLoggingPage*>(Page(kRecordedSection, 3))->lastRatio, 1.0f);
  EXPECT_EQ(Page(kRecordedSection, 3)->GetPreviousRatio(), 0.0f) << "the bookmark end resets the previous ratio";
}

TEST_F(GameLabAccordionPagesTest, ASwipeBackGoesBackwardsForBothPages) {
  Open(kRecordedSection, 2);
  m_log.clear();
  RunChange(1, true);
  EXPECT_EQ(Accordion()->GetCurrentPage(), 1);
  const std::vector<std::string> expected = {"2 swipe start out back", "1 swipe start in back", "2 swipe end out back",
                                             "1 swipe end in back"};
  EXPECT_EQ(Logged("swipe"), expected);
  EXPECT_TRUE(Logged("intermediate").empty());
}

// Whatever moves the accordion on, the page it leaves goes out of it and is
// hidden once; only the page reached stays shown.
TEST_F(GameLabAccordionPagesTest, ThePageLeftIsDetachedAndHidden) {
  struct SCase {
    const char* what;
    int32_t from;
    int32_t to;
    std::function<void()> change;
  };
  const SCase cases[] = {
      {"a bookmark jump over two pages", 0, 3, [this] { RunChange(3, false); }},
      {"a bookmark touch to the neighbour", 3, 2, [this] { RunChange(2, false); }},
      {"a swipe back", 2, 1, [this] { RunChange(1, true); }},
      {"a swipe forward", 1, 2, [this] { RunChange(2, true); }},
      {"the wheel, without animation", 2, 3,
       [this] {
         CTndVariant wheel;
         wheel.SetKey("delta", -120);
         m_stage->Lock();
         Accordion()->OnMouseWheel(wheel);
         m_stage->Unlock();
         Step(0);
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(kRecordedSection, c.from);
    ASSERT_TRUE(Page(kRecordedSection, c.from)->IsShown());
    m_log.clear();
    c.change();
    ASSERT_EQ(Accordion()->GetCurrentPage(), c.to);
    CGameLabSectionPageBase& left = *Page(kRecordedSection, c.from);
    EXPECT_FALSE(left.IsShown());
    EXPECT_EQ(left.GetPageObject()->GetParent(), nullptr) << "its page object left the accordion";
    const std::vector<std::string> hides = Logged(std::to_string(c.from) + " hide");
    EXPECT_EQ(hides.size(), 1u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Page(kRecordedSection, i)->IsShown(), i == c.to) << "page " << i;
    EXPECT_EQ(Page(kRecordedSection, c.to)->GetPageObject()->GetParent(), Accordion());
  }
}

TEST_F(GameLabAccordionPagesTest, ChannelsDriveTheFramesObjects) {
  Open(2, 0);
  CGameLabSectionPageBase& page = *Page(2, 0);
  CDisplayObject* main = At(page.GetPageObject(), "0");
  CDisplayObject* fake = At(page.GetPageObject(), "1");
  CDisplayObject* content = At(page.GetPageObject(), "6");
  m_stage->Lock();
  main->SetAlpha(0.8f);
  main->SetX(10);
  // Swipe in: fake background alpha over [0, 1] (times the saved 0.8), a
  // slide of a quarter of the stage and the content over [0.3, 1].
  page.OnSwipePageChangeStart(true, true);
  EXPECT_TRUE(fake->IsVisible());
  page.OnSwipePageChangeProgress(true, true, 0.5f);
  EXPECT_NEAR(fake->GetAlpha(), 0.4f, 1e-5f);
  EXPECT_EQ(fake->GetX(), -(10 + 120)) << "960 x 0.25 x 0.5 from the main background, negated forward";
  EXPECT_NEAR(content->GetAlpha(), (0.5f - 0.3f) / 0.7f, 1e-5f);
  page.OnSwipePageChangeEnd(true, true);
  EXPECT_FALSE(fake->IsVisible());
  EXPECT_FLOAT_EQ(page.GetPreviousRatio(), 0.5f) << "the swipe end keeps the previous ratio";
  // Swipe out: the main background fades reversed from its saved alpha.
  page.OnSwipePageChangeStart(false, false);
  page.OnSwipePageChangeProgress(false, false, 0.5f);
  EXPECT_NEAR(main->GetAlpha(), 0.4f, 1e-5f);
  m_stage->Unlock();

  CGameLabSectionPageBase::SAnimationRatioRange slide;
  slide.channel = 11;
  slide.value = CTndVariant(1);
  const int32_t before = fake->GetX();
  page.ApplyRatioRange(slide, true, 0.5f);
  EXPECT_EQ(fake->GetX(), before) << "an integer value moves nothing";
  slide.value.SetDouble(0.5);
  page.ApplyRatioRange(slide, false, 0.5f);
  EXPECT_EQ(fake->GetX(), 10 + 240) << "backwards the shift is not negated";

  auto* corners =
      static_cast<libvint::IAnimation*>(At(page.GetPageObject(), "5/0")->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(corners, nullptr);
  ASSERT_GT(corners->GetFrameCount(), 1);
  CGameLabSectionPageBase::SAnimationRatioRange frames;
  frames.channel = 7;
  page.ApplyRatioRange(frames, true, 1.0f);
  EXPECT_EQ(corners->GetCurrentFrame(), corners->GetFrameCount() - 1) << "channel 7 at 1: the last frame";
  page.ApplyRatioRange(frames, true, 0.5f);
  EXPECT_EQ(corners->GetCurrentFrame(), corners->GetFrameCount() / 2);
}

TEST_F(GameLabAccordionPagesTest, TheIntermediateFadeShowsInTheDrawnPixels) {
  Open(2, 1);
  CGameLabSectionPageBase& page = *Page(2, 1);
  CDisplayObject* root = page.GetPageObject().get();
  libvint::SRect bounds;
  root->GetBounds(nullptr, bounds);
  // Inside the page, under the title and clear of its texts and buttons.
  const int32_t x = (bounds.left + bounds.right) / 2 + 100;
  const int32_t y = bounds.bottom - 40;
  const SPixel shown = PixelAt(Drawn(), x, y);
  m_stage->Lock();
  page.OnBookmarkPageChangeProgress(true, true, true, 0.0001f);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage faded = Drawn();
  const SPixel background = PixelAt(faded, 5, 590);
  EXPECT_EQ(PixelAt(faded, x, y), background) << "at the start of its step the page is transparent";
  m_stage->Lock();
  page.OnBookmarkPageChangeProgress(true, true, true, 0.25f);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage half = Drawn();
  Keep(half, "gamelab_intermediate_half.png");
  const SPixel mixed = PixelAt(half, x, y);
  EXPECT_NEAR(mixed.r, (shown.r + background.r) / 2, 3);
  EXPECT_NEAR(mixed.b, (shown.b + background.b) / 2, 3);
  m_stage->Lock();
  page.OnBookmarkPageChangeProgress(true, true, true, 0.5f);
  m_stage->Unlock();
  EXPECT_EQ(PixelAt(Drawn(), x, y), shown) << "at the middle of its step it is whole";
}

}  // namespace
}  // namespace gamelabtest

namespace gamelabtest {
namespace {

TEST_F(GameLabAccordionPagesTest, ATapOnABookmarkOfTheAssetSetJumpsToItsPage) {
  Open(2, 3);
  libvint::SRect bounds;
  Accordion()->GetStoredView(0)->GetBounds(nullptr, bounds);
  CTndVariant point;
  point.SetKey("xstage", (bounds.left + bounds.right) / 2);
  point.SetKey("ystage", (bounds.top + bounds.bottom) / 2);
  m_stage->Lock();
  Accordion()->OnTouchBegin(point);
  Accordion()->OnTouchEnd(point);
  m_stage->Unlock();
  for (int32_t frame = 0; frame < 400 && (frame == 0 || Accordion()->IsAnimating()); ++frame) Step(16);
  EXPECT_EQ(Accordion()->GetCurrentPage(), 0);
}

}  // namespace
}  // namespace gamelabtest
