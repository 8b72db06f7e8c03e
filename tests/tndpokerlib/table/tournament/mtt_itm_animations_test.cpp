#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_manager.h"
#include "tests/libvint/core/test_window.h"
#include "platform/window_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/table/tournament/mtt_views_fixture.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation.h"
#include "tndpokerlib/table/tournament/mtt_itm_coin_rain_table_animation.h"

namespace {

using tndpokerlib::CSpineAnimation;
using tndpokerlib::CTndMttItmBubbleTableAnimation;
using tndpokerlib::CTndMttItmCoinRainTableAnimation;

// The lengths the art script gives the animations (ms).
constexpr int64_t kIdle = 1000;
constexpr int64_t kBurst = 600;
constexpr int64_t kCoinRain = 1200;

// The two in-the-money views on the tournament definition's objects, made
// by their factory entries and given the table window's messages as the
// table's callbacks are: every message the test posts through the stage,
// and what the loaders and the views post, reaches them on the window's
// message thread.
class MttItmViewsTest : public mtttest::CMttViewsTest {
 protected:
  void SetUp() override {
    CMttViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_bubble = std::dynamic_pointer_cast<CTndMttItmBubbleTableAnimation>(m_factories.mttItmBubbleAnimation(m_mttTable));
    m_rain = std::dynamic_pointer_cast<CTndMttItmCoinRainTableAnimation>(m_factories.mttItmCoinRain(m_mttTable));
    ASSERT_TRUE(m_bubble && m_rain);
  }
  void TearDown() override {
    Delivered();
    m_bubble.reset();
    m_rain.reset();
    CMttViewsTest::TearDown();
  }
  void Install() {
    ASSERT_TRUE(m_bubble->Create(m_stage->FindObjectByNameShared("mttItmBubbleAnimationMainAnimation"), m_definitions));
    ASSERT_TRUE(m_rain->Create(m_stage->FindObjectByNameShared("mttItmCoinRainTableView"), m_definitions));
    Window(0).Get()->AddMessageCallback(m_bubble);
    Window(0).Get()->AddMessageCallback(m_rain);
  }
  // The table posts from its stage.
  std::vector<uint32_t> Post(uint32_t id) {
    m_stage->PostMessage(id, CTndVariant());
    return Delivered();
  }
  static bool Has(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // Asked on the window's thread, where the loader's end reaches the view.
  bool Asked(const std::function<bool()>& read) {
    bool value = false;
    OnWindow([&] { value = read(); });
    return value;
  }
  // Waits for the view's loader to end (its 108193, 4099 or 4100 handled):
  // each round trip of the window's queue hands over what arrived, for as
  // long as the loader's thread takes to post the end.
  void UntilLoaded(const std::function<bool()>& loading) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (Asked(loading) && std::chrono::steady_clock::now() < deadline) Delivered();
    ASSERT_FALSE(Asked(loading));
  }
  std::vector<CSpineAnimation*> Bubbles() {
    std::vector<CSpineAnimation*> found;
    for (int i = 0; i < 4; ++i) {
      auto* spine =
          dynamic_cast<CSpineAnimation*>(m_stage->FindObjectByName(("mttItmBubble" + std::to_string(i)).c_str()));
      EXPECT_NE(spine, nullptr) << i;
      if (spine) found.push_back(spine);
    }
    return found;
  }
  static int64_t Playing(CSpineAnimation* animation) {
    if (animation == nullptr || !animation->IsPlaying() || !animation->IsVisible()) return -1;
    return animation->GetDuration();
  }
  void Advance(int64_t ms) {
    m_stage->Lock();
    for (int64_t done = 0; done < ms; done += 10) m_stage->AdvanceTime(10);
    m_stage->Unlock();
  }
  void SetSoundsSetting(bool on) { m_settings.SetValue("mttITMBubbleAndCoinRainSounds", CTndVariant(on)); }
  // The definition's asset of that id read from another file.
  static bool Redirect(CTndVariant& record, const std::string& id, const std::string& file) {
    if (record.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& item : record.GetVector()) {
        if (item && Redirect(*item, id, file)) return true;
      }
      return false;
    }
    if (record.GetType() != CTndVariant::TYPE_MAP) return false;
    CTndVariant* own = nullptr;
    if (record.TryGet("id", &own) && own->ToString() == id.c_str() && record.HasKey("file")) {
      record.SetKey("file", file.c_str());
      return true;
    }
    for (const auto& [key, value] : record.GetMap()) {
      if (value && Redirect(*value, id, file)) return true;
    }
    return false;
  }

  std::shared_ptr<CTndMttItmBubbleTableAnimation> m_bubble;
  std::shared_ptr<CTndMttItmCoinRainTableAnimation> m_rain;
};

// On the bubble every matching object loops the idle animation once its
// assets have come through the loader from the asset set's files; a second
// 110328 leaves them looping; the money reached bursts them all once with
// one sound, and their end hides them and posts 110331 once. A later burst
// plays no second sound.
TEST_F(MttItmViewsTest, BubblesLoopThenBurstOnceWithOneSound) {
  Install();
  for (const char* id : {"table/mttItmBubbles", "table/mttItmCoinRain"}) {
    EXPECT_FALSE(m_assets->GetTexture(id)) << "loaded on demand only";
  }
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  EXPECT_TRUE(m_assets->GetTexture("table/mttItmBubbles"));
  EXPECT_TRUE(m_assets->GetMemoryFile("table/mttItmBubblesSkeleton"));
  EXPECT_TRUE(m_assets->GetSound("mttItmBubbleBurst"));
  for (CSpineAnimation* bubble : Bubbles()) {
    EXPECT_EQ(Playing(bubble), kIdle);
    EXPECT_EQ(bubble->GetRepeatCount(), 0) << "looped";
  }
  EXPECT_TRUE(m_bubble->IsShown());
  EXPECT_TRUE(IsSilent(Mix(50))) << "the idle bubbles make no sound";

  Advance(300);
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  for (CSpineAnimation* bubble : Bubbles()) EXPECT_GE(bubble->GetCurrentFrame(), 250) << "left alone";

  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  EXPECT_EQ(m_bubble->GetStep(), 1);
  for (CSpineAnimation* bubble : Bubbles()) {
    EXPECT_EQ(Playing(bubble), kBurst);
    EXPECT_EQ(bubble->GetRepeatCount(), 1);
  }
  // One voice: four would not mix to the sound's own samples.
  EXPECT_TRUE(MixIsSound(Mix(50), "mttItmBubbleBurst")) << "one burst, one sound";
  Mix(400);
  std::vector<uint32_t> posted;
  Advance(kBurst + 50);
  posted = Delivered();
  const std::vector<uint32_t> later = Delivered();
  posted.insert(posted.end(), later.begin(), later.end());
  EXPECT_EQ(std::count(posted.begin(), posted.end(), tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED), 1);
  for (CSpineAnimation* bubble : Bubbles()) EXPECT_FALSE(bubble->IsVisible() || bubble->IsPlaying());

  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  EXPECT_TRUE(IsSilent(Mix(100))) << "the burst sound plays once per view";
}

// 110329 before anything loops (and before the assets are there): the
// burst is remembered through the load and starts on every object.
// The loader may end within the post's own round trip of the queue: what
// shows the burst came first is that no asset was there when it was asked.
TEST_F(MttItmViewsTest, ABurstAskedBeforeTheAssetsLoadPlaysWhenTheyArrive) {
  Install();
  EXPECT_FALSE(m_assets->GetTexture("table/mttItmBubbles"));
  EXPECT_FALSE(m_assets->GetMemoryFile("table/mttItmBubblesSkeleton"));
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  EXPECT_EQ(m_bubble->GetStep(), 1);
  for (CSpineAnimation* bubble : Bubbles()) EXPECT_EQ(Playing(bubble), kBurst);
}

// The coin rain plays once with its sound; a click on it hides it at once
// and stops the sound; played again, its end hides it and unloads its
// skeleton.
TEST_F(MttItmViewsTest, CoinRainHidesOnAClickOrAtItsEnd) {
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  UntilLoaded([&] { return m_rain->IsLoading(); });
  Delivered();
  CSpineAnimation* spine = m_rain->GetSpine();
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(Playing(spine), kCoinRain);
  EXPECT_TRUE(m_rain->GetRootObject()->IsVisible());
  EXPECT_TRUE(MixIsSound(Mix(50), "mttItmCoinRain"));
  m_stage->Lock();
  dynamic_cast<libvint::CDisplayObject*>(m_rain->GetRootObject().get())
      ->PostMessage(platform::kMsgLeftButtonUp, CTndVariant());
  m_stage->Unlock();
  Delivered();
  EXPECT_FALSE(m_rain->IsShown());
  EXPECT_FALSE(m_rain->GetRootObject()->IsVisible());
  EXPECT_FALSE(spine->IsVisible() || spine->IsPlaying());
  EXPECT_TRUE(IsSilent(Mix(100))) << "the sound stopped with it";

  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  EXPECT_EQ(Playing(spine), kCoinRain);
  Advance(kCoinRain + 50);
  Delivered();
  Delivered();
  EXPECT_FALSE(m_rain->IsShown());
  EXPECT_FALSE(spine->HasAnimation("coinRain")) << "unloaded";
}

// With "mttITMBubbleAndCoinRainSounds" off both animations play in silence.
TEST_F(MttItmViewsTest, TheSoundsSettingOffSilencesBoth) {
  SetSoundsSetting(false);
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  EXPECT_EQ(Playing(Bubbles()[0]), kBurst);
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  UntilLoaded([&] { return m_rain->IsLoading(); });
  Delivered();
  EXPECT_EQ(Playing(m_rain->GetSpine()), kCoinRain);
  EXPECT_TRUE(IsSilent(Mix(100)));
}

// A layout change during the burst: the stops it causes end nothing, and
// the burst resumes where it was; its own end then posts 110331 once.
TEST_F(MttItmViewsTest, ARotationDuringTheBurstResumesIt) {
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  Advance(200);
  const int32_t at = Bubbles()[0]->GetCurrentFrame();
  ASSERT_GT(at, 150);
  m_bubble->SetOrientation(2);
  for (CSpineAnimation* bubble : Bubbles()) EXPECT_FALSE(bubble->IsPlaying() || bubble->IsVisible());
  EXPECT_FALSE(Has(Delivered(), tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED)) << "the pause ends nothing";
  m_bubble->Resize(2, m_stage.get());
  for (CSpineAnimation* bubble : Bubbles()) {
    EXPECT_EQ(Playing(bubble), kBurst);
    EXPECT_NEAR(bubble->GetCurrentFrame(), at, 20);
  }
  Advance(kBurst);
  std::vector<uint32_t> posted = Delivered();
  const std::vector<uint32_t> later = Delivered();
  posted.insert(posted.end(), later.begin(), later.end());
  EXPECT_EQ(std::count(posted.begin(), posted.end(), tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED), 1);
}

// 110332 hides the bubbles at any time and unloads their skeletons; the
// stops of the hide post no 110331.
TEST_F(MttItmViewsTest, HidingTheBubblesPostsNoBurstEnd) {
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  const std::vector<uint32_t> posted = Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE);
  EXPECT_FALSE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED));
  EXPECT_FALSE(Has(Delivered(), tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED));
  EXPECT_FALSE(m_bubble->IsShown());
  for (CSpineAnimation* bubble : Bubbles()) {
    EXPECT_FALSE(bubble->IsVisible());
    EXPECT_FALSE(bubble->HasAnimation("bubblesIdle"));
  }
}

// The bubbles and the coin rain drawn over the table.
TEST_F(MttItmViewsTest, BubblesAndCoinRainAreDrawn) {
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  const auto bubbles = Drawn(250);
  Keep(bubbles, "mtt_itm_bubbles.png");
  const auto hasColour = [](const platform::gpu::SRgbaImage& frame, libvint::SRect area, int r, int g, int b) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const SPixel pixel = At(frame, x, y);
        if (std::abs(pixel.r - r) < 30 && std::abs(pixel.g - g) < 30 && std::abs(pixel.b - b) < 30) return true;
      }
    }
    return false;
  };
  for (CSpineAnimation* bubble : Bubbles()) {
    libvint::SRect rect{};
    bubble->GetBounds(m_stage.get(), rect);
    EXPECT_TRUE(hasColour(bubbles, rect, 120, 200, 255)) << rect.left << "," << rect.top;
  }
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE);
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  UntilLoaded([&] { return m_rain->IsLoading(); });
  Delivered();
  const auto rain = Drawn(600);
  Keep(rain, "mtt_itm_coin_rain.png");
  libvint::SRect rect{};
  m_rain->GetSpine()->GetBounds(m_stage.get(), rect);
  EXPECT_TRUE(hasColour(rain, rect, 255, 196, 0)) << "the coins";
  EXPECT_FALSE(hasColour(rain, {0, 0, 2048, 1152}, 120, 200, 255)) << "the bubbles hidden";
}

}  // namespace

// A picture whose file is missing: the load ends once and each view plays
// with what did load (the skeletons), instead of loading again after every
// end and never playing.
TEST_F(MttItmViewsTest, AMissingPictureEndsTheLoadOnceAndTheViewsPlayWithoutIt) {
  ASSERT_TRUE(Redirect(m_definitions, "table/mttItmCoinRain", "/nonexistent/itm_coin_rain.png"));
  ASSERT_TRUE(Redirect(m_definitions, "table/mttItmBubbles", "/nonexistent/itm_bubbles.png"));
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  UntilLoaded([&] { return m_rain->IsLoading(); });
  Delivered();
  EXPECT_FALSE(Asked([&] { return m_rain->IsLoading(); })) << "no second load";
  EXPECT_FALSE(m_assets->GetTexture("table/mttItmCoinRain"));
  EXPECT_TRUE(m_assets->GetMemoryFile("table/mttItmCoinRainSkeleton"));
  EXPECT_TRUE(m_rain->IsShown());
  EXPECT_EQ(Playing(m_rain->GetSpine()), kCoinRain);

  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP);
  UntilLoaded([&] { return m_bubble->IsLoading(); });
  Delivered();
  EXPECT_FALSE(Asked([&] { return m_bubble->IsLoading(); }));
  for (CSpineAnimation* bubble : Bubbles()) EXPECT_EQ(Playing(bubble), kBurst);
  // Asked again later, the missing picture is looked for again.
  // Shown again later, it plays again (the load it starts for the missing
  // picture may end within the post's own round trip, without a message here).
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE);
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  UntilLoaded([&] { return m_rain->IsLoading(); });
  Delivered();
  EXPECT_TRUE(m_rain->IsShown());
  EXPECT_EQ(Playing(m_rain->GetSpine()), kCoinRain);
}

// A load cancelled at the assets manager (4100) plays the coin rain with
// what was there. The picture is read from a named pipe, which holds the
// load (its opening waits for a writer) until the test has cancelled it.
TEST_F(MttItmViewsTest, ACancelledLoadPlaysTheCoinRainWithWhatIsThere) {
  const CTempDir folder;
  const std::string pipe = folder.Path() + "itm_coin_rain_pipe.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(Redirect(m_definitions, "table/mttItmCoinRain", pipe));
  Install();
  Post(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW);
  ASSERT_TRUE(Asked([&] { return m_rain->IsLoading(); }));
  ASSERT_TRUE(m_assets->IsLoading()) << "the read waits on the pipe";
  ASSERT_TRUE(m_assets->CancelLoading());
  // A write end lets a read waiting in its opening go (and one that has not
  // begun would skip the cancelled item): the read finds nothing.
  const int writer = open(pipe.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  std::vector<uint32_t> delivered;
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  while (Asked([&] { return m_rain->IsLoading(); }) && std::chrono::steady_clock::now() < deadline) {
    const std::vector<uint32_t> ids = Delivered();
    delivered.insert(delivered.end(), ids.begin(), ids.end());
  }
  close(writer);
  ASSERT_FALSE(Asked([&] { return m_rain->IsLoading(); }));
  EXPECT_FALSE(Has(delivered, libvint::VRM_LIBVINT_ASSETS_LOADED));
  Delivered();
  EXPECT_FALSE(m_assets->GetTexture("table/mttItmCoinRain"));
  EXPECT_TRUE(m_rain->IsShown());
  EXPECT_TRUE(m_rain->GetRootObject()->IsVisible());
}
