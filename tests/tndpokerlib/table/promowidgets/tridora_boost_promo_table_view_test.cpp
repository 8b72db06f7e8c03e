#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/core/ijuggler.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/formats/lumora20_views_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/promowidgets/tridora_boost_promo_table_view.h"

namespace {

using tndpokerlib::CTridoraBoostPromoTableView;
using tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED;
using tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN;
using tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED;

constexpr const char* kView = "tridoraBoostPromoTableView";
constexpr const char* kTheme0 = "tridoraBoostPromoTableViewAnimationTheme0";
constexpr const char* kTheme1 = "tridoraBoostPromoTableViewAnimationTheme1";
constexpr const char* kFade = "tridoraBoostPromoTableViewAnimationFadeView";
constexpr const char* kPrizeText = "tridoraBoostPromoTableViewPrizeText0";
// The table definition's themes play 1500 and 1200 ms, the fade 400 ms.
constexpr int64_t kLongTheme = 1500;
constexpr int64_t kShortTheme = 1200;
constexpr int64_t kFadeMs = 400;

// The jackpot table definition's additional stage (the boost view's
// object, its parts built from the table's records) on an 800 x 600 stage
// of a hidden window, the view made through its factory entry and
// registered with that window, so that its animations' ends and its timed
// hide reach it on the window's message thread as at a table. Frames
// advance the stage's tweens and the window's juggler on the fake clock.
class CBoostPromoTableViewTest : public fastcashtest::CLumora20ViewsTest {
 protected:
  void SetUp() override {
    fastcashtest::CLumora20ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.tridoraBoostPromoTableView);
    m_root = PlaceRecord("stageAdditionalLandscape", kView, 480, 320);
    ASSERT_TRUE(m_root);
    m_view = std::dynamic_pointer_cast<CTridoraBoostPromoTableView>(m_factories.tridoraBoostPromoTableView(m_table));
    ASSERT_TRUE(m_view);
    m_framed->AddMessageCallback(m_runner);
    m_framed->AddMessageCallback(m_view);
    bool created = false;
    OnWindow([&] { created = m_view->Create(m_root, m_definitions); });
    ASSERT_TRUE(created);
  }
  void TearDown() override {
    if (m_framed) {
      m_framed->RemoveMessageCallback(m_runner);
      if (m_view) m_framed->RemoveMessageCallback(m_view);
    }
    m_view.reset();
    fastcashtest::CLumora20ViewsTest::TearDown();
  }
  std::string DefinitionFile() const override { return jackpottest::CJackpotViewsTest::DefinitionFile(); }
  void OnWindow(std::function<void()> call) {
    m_runner->Set(std::move(call));
    m_framed->PostMessage(nullptr, libvint_test::CWindowRunner::kRun, CTndVariant());
    m_pending = PostedToFramed();
  }
  // Shown with a prize and played, on the window's thread; what it posted.
  std::vector<uint32_t> ShowAndPlay(int64_t timeLimitMs) {
    OnWindow([&] {
      m_view->SetPrizeIndex(2);
      m_view->Show(true);
      m_view->Play(timeLimitMs);
    });
    return BoostIds();
  }
  // Frames of `ms` in steps of 50 ms, each step's posts handed to the view
  // before the next; the boost messages posted meanwhile.
  std::vector<uint32_t> Run(int64_t ms) {
    std::vector<uint32_t> ids;
    for (int64_t done = 0; done < ms; done += 50) {
      m_framedStage->Lock();
      m_framedStage->AdvanceTime(50);
      m_framedStage->Unlock();
      Advance(50);
      const std::vector<uint32_t> step = BoostIds();
      ids.insert(ids.end(), step.begin(), step.end());
    }
    return ids;
  }
  // The boost messages posted since the last look, and those the view
  // posted while handling them (after the first marker came through).
  std::vector<uint32_t> BoostIds() {
    std::vector<uint32_t> all = m_pending;
    m_pending.clear();
    for (int round = 0; round < 2; ++round) {
      for (uint32_t id : PostedToFramed()) all.push_back(id);
    }
    std::vector<uint32_t> ids;
    for (uint32_t id : all) {
      if (id == VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED || id == VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN ||
          id == VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED) {
        ids.push_back(id);
      }
    }
    return ids;
  }
  platform::gpu::SRgbaImage StageFrame() {
    m_framedStage->Lock();
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_framedStage->Render(&support, 1.0f);
    support.FlushBatch();
    m_framedStage->Unlock();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_framedStage->FindObjectByName(name));
  }
  bool Playing(const char* name) {
    m_framedStage->Lock();
    auto* animation = static_cast<libvint::IAnimation*>(Object(name)->QueryKind(libvint::kQueryKindAnimation));
    const bool playing = animation != nullptr && animation->IsPlaying();
    m_framedStage->Unlock();
    return playing;
  }
  bool Visible(const char* name) {
    m_framedStage->Lock();
    const bool visible = Object(name)->IsVisible();
    m_framedStage->Unlock();
    return visible;
  }
  std::string Text(const char* name) {
    m_framedStage->Lock();
    auto* text = dynamic_cast<libvint::CTextField*>(Object(name));
    const std::string value = text ? std::string(text->GetText().c_str()) : "(none)";
    m_framedStage->Unlock();
    return value;
  }
  template <class TTest>
  static int32_t Count(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TTest test) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += test(PixelAt(frame, x, y)) ? 1 : 0;
    }
    return count;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTridoraBoostPromoTableView> m_view;
  std::shared_ptr<libvint_test::CWindowRunner> m_runner = std::make_shared<libvint_test::CWindowRunner>();
  std::vector<uint32_t> m_pending;
};

using Ids = std::vector<uint32_t>;

TEST_F(CBoostPromoTableViewTest, TwoThemesEndInOneHiddenMessageAndTheFadeClosesTheView) {
  EXPECT_FALSE(Visible(kView)) << "made hidden";
  EXPECT_EQ(ShowAndPlay(0), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED});
  EXPECT_FALSE(m_view->HasPendingHide()) << "no time limit: no timed hide";
  EXPECT_TRUE(Visible(kView));
  EXPECT_TRUE(Playing(kTheme0));
  EXPECT_TRUE(Playing(kTheme1));
  EXPECT_EQ(Text(kPrizeText), "Boost prize: a free jackpot ticket");
  EXPECT_EQ(m_root->GetX(), (800 - 480) / 2) << "centred on the 800 x 600 stage";
  EXPECT_EQ(m_root->GetY(), (600 - 320) / 2);

  EXPECT_TRUE(Run(700).empty());
  const platform::gpu::SRgbaImage frame = StageFrame();
  Keep(frame, "tridora_boost_table_view.png");
  // The rays' orange wedges around the badge, the gold star in the middle,
  // the prize text's gold under them, and nothing outside the view's box.
  const auto orange = [](const SPixel& p) { return p.r > 150 && p.g > 90 && p.r > p.b + 80; };
  const auto gold = [](const SPixel& p) { return p.r > 200 && p.g > 170 && p.b < 90; };
  EXPECT_GT(Count(frame, 272, 148, 528, 212, orange), 300) << "rays above the badge";
  EXPECT_GT(Count(frame, 356, 232, 444, 320, gold), 1500) << "the badge";
  EXPECT_GT(Count(frame, 170, 410, 630, 450, gold), 60) << "the prize text";
  EXPECT_EQ(Count(frame, 0, 0, 150, 600, [](const SPixel& p) { return p.r > 100 || p.g > 100 || p.b > 100; }), 0);

  SCOPED_TRACE("the shorter theme ends first, the longer one starts the fade");
  EXPECT_TRUE(Run(kShortTheme - 700).empty());
  EXPECT_FALSE(Playing(kTheme1));
  // A tween posts its end in the frame after its last key.
  EXPECT_EQ(Run(kLongTheme - kShortTheme + 50), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN});
  EXPECT_TRUE(Playing(kFade));
  EXPECT_TRUE(m_view->IsShown()) << "the view fades out while the prize popup comes";
  EXPECT_EQ(Run(kFadeMs + 100), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED});
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_FALSE(Visible(kView));
  EXPECT_FALSE(Visible(kTheme0));
}

TEST_F(CBoostPromoTableViewTest, APlayWhileOneThemeStillRunsStillEndsTheThemePhase) {
  ShowAndPlay(0);
  EXPECT_TRUE(Run(kShortTheme + 50).empty());
  ASSERT_FALSE(Playing(kTheme1));
  ASSERT_TRUE(Playing(kTheme0));
  // Restarts only the finished theme: three starts, two of them still to end.
  OnWindow([&] { m_view->Play(0); });
  EXPECT_TRUE(Playing(kTheme1));
  EXPECT_TRUE(Run(kLongTheme - kShortTheme).empty()) << "the first theme's end leaves the second playing";
  EXPECT_EQ(Run(kShortTheme), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN});
  EXPECT_EQ(Run(kFadeMs + 100), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED});
}

TEST_F(CBoostPromoTableViewTest, ATimeLimitShorterThanAThemeHidesTheViewThroughTheWindowsThread) {
  const struct {
    int64_t limit;
    bool scheduled;
  } cases[] = {{0, false}, {-5, false}, {kLongTheme + 1, false}, {kLongTheme - 1, true}, {500, true}};
  for (const auto& c : cases) {
    ShowAndPlay(c.limit);
    EXPECT_EQ(m_view->HasPendingHide(), c.scheduled) << c.limit;
    OnWindow([&] { m_view->Show(false); });
    EXPECT_FALSE(m_view->HasPendingHide()) << "a hide drops the timed one";
    BoostIds();
  }

  ShowAndPlay(500);
  // The juggler's call comes on the render thread; it only posts, and the
  // view hides when the window hands that post over.
  EXPECT_TRUE(Run(450).empty());
  EXPECT_EQ(Run(100), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED});
  EXPECT_FALSE(m_view->IsShown());

  SCOPED_TRACE("a timed hide of an earlier showing does not end the next one");
  ShowAndPlay(500);
  OnWindow([&] {
    m_view->Show(false);
    m_view->Show(true);
    m_view->Play(0);
  });
  BoostIds();
  EXPECT_TRUE(Run(600).empty());
  EXPECT_TRUE(m_view->IsShown());
}

TEST_F(CBoostPromoTableViewTest, AnOrientationChangeResumesTheThemesWithoutEndingThem) {
  ShowAndPlay(0);
  EXPECT_TRUE(Run(600).empty());
  OnWindow([&] { m_view->SetOrientation(2); });
  EXPECT_FALSE(Playing(kTheme0));
  EXPECT_FALSE(Visible(kView));
  // Stopping the themes posted their ends: none of them ends the phase.
  EXPECT_TRUE(BoostIds().empty());
  OnWindow([&] { m_view->Resize(2, m_framedStage.get()); });
  EXPECT_TRUE(Playing(kTheme0));
  EXPECT_TRUE(Visible(kView));
  EXPECT_TRUE(Run(kShortTheme - 650).empty()) << "each theme goes on from where it stopped";
  EXPECT_EQ(Run(kLongTheme - kShortTheme + 50), Ids{VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN});
}

TEST_F(CBoostPromoTableViewTest, PrizeTextsFollowTheIndexAndTheLanguage) {
  ShowAndPlay(0);
  EXPECT_EQ(Text(kPrizeText), "Boost prize: a free jackpot ticket");
  OnWindow([&] { m_view->SetPrizeIndex(0); });
  EXPECT_EQ(Text(kPrizeText), "Boost prize: a free jackpot ticket") << "no prize leaves the text";
  OnWindow([&] { m_view->SetPrizeIndex(3); });
  EXPECT_EQ(Text(kPrizeText), "Boost prize: bonus points");
  int32_t result = 0;
  OnWindow([&] { result = m_view->OnMessage(nullptr, 4108, CTndVariant()); });
  EXPECT_EQ(result, -1) << "the language change goes on to the others";
  EXPECT_EQ(Text(kPrizeText), "Boost prize: bonus points");
}

TEST_F(CBoostPromoTableViewTest, CreateRefusesARootWithoutItsNameTagOrDefinition) {
  const auto record = [](const char* json) { return jackpottest::ParseJson(json); };
  const struct {
    const char* what;
    const char* object;
    const char* definitions;
    bool created;
  } cases[] = {
      {"built", R"({"type": "framelayout", "name": "boostA", "tag": {"prefixChildrenObjsDef": "defA"}})",
       R"({"defALandscape": [{"type": "framelayout", "name": "boostAPrizeText0"}]})", true},
      {"no name", R"({"type": "framelayout", "tag": {"prefixChildrenObjsDef": "defA"}})", R"({"defALandscape": []})",
       false},
      {"no tag", R"({"type": "framelayout", "name": "boostB"})", R"({"defALandscape": []})", false},
      {"portrait only", R"({"type": "framelayout", "name": "boostC", "tag": {"prefixChildrenObjsDef": "defA"}})",
       R"({"defAPortrait": []})", false},
  };
  for (const auto& c : cases) {
    m_framedStage->Lock();
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(record(c.object)));
    m_framedStage->AddChild(object);
    m_framedStage->Unlock();
    CTridoraBoostPromoTableView view;
    EXPECT_EQ(view.Create(object, record(c.definitions)), c.created) << c.what;
  }
  CTridoraBoostPromoTableView offStage;
  auto loose = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(
      record(R"({"type": "framelayout", "name": "boostD", "tag": {"prefixChildrenObjsDef": "defA"}})")));
  EXPECT_FALSE(offStage.Create(loose, record(R"({"defALandscape": []})"))) << "not on a stage";
}

}  // namespace
