#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation.h"
#include "tndpokerlib/table/tournament/mtt_itm_coin_rain_table_animation.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tabletest {
namespace {

using tndpokerlib::CMttPokerTableLibBase;
using tndpokerlib::CSpineAnimation;
using tndpokerlib::CTndMttItmBubbleTableAnimation;
using tndpokerlib::CTndMttItmCoinRainTableAnimation;

// The art script's colours (tools/tableart): the bubbles' light blue, the
// coins' gold.
constexpr int kBubble[] = {120, 200, 255};
constexpr int kCoin[] = {255, 196, 0};

// A playing tournament table with the real in-the-money views as the
// start-up registers them, their pictures, skeletons and sounds in the
// table's asset folder, fed with the double's tournament table script
// (tools/operatord/scripts/mtt_table.jsonl); its window's frames read back.
class MttTableItmViewsTest : public CMttTableViewsTest {
 protected:
  void SetUp() override {
    CMttTableViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CopyAssets("table/mtt");
    for (const char* sound : {"mttItmBubbleBurst.ogg", "mttItmCoinRain.ogg"}) {
      CopyAssets(std::string("media/sounds/") + sound);
    }
  }
  void UseViews(tndpokerlib::STndTableControlFactories& factories,
                const tndpokerlib::STndTableControlFactories& views) override {
    factories.mttItmBubbleAnimation = [this, views](tndpokerlib::ITndPokerTable& table) {
      auto view = views.mttItmBubbleAnimation(table);
      m_bubble = std::dynamic_pointer_cast<CTndMttItmBubbleTableAnimation>(view);
      return view;
    };
    factories.mttItmCoinRain = [this, views](tndpokerlib::ITndPokerTable& table) {
      auto view = views.mttItmCoinRain(table);
      m_rain = std::dynamic_pointer_cast<CTndMttItmCoinRainTableAnimation>(view);
      return view;
    };
  }
  void TearDown() override {
    m_bubble.reset();
    m_rain.reset();
    CMttTableViewsTest::TearDown();
  }

  // The double's "inmoneystatus" texts in their order, at this table's instance.
  static std::vector<std::string> DoubleInMoneyTexts() {
    std::vector<std::string> texts;
    for (const auto& line : tndpokerlib::testing::ReadTableScript("../../../tools/operatord/scripts/mtt_table.jsonl")) {
      if (line.body.find("\"inmoneystatus\"") == std::string::npos) continue;
      std::string body = line.body;
      const std::string name = "$instance";
      for (size_t at = body.find(name); at != std::string::npos; at = body.find(name)) {
        body.replace(at, name.size(), "cg000001");
      }
      texts.push_back(body);
    }
    return texts;
  }
  void Settings(bool bubble, bool rain) {
    SetSetting("mttITMBubbleAnimations", CTndVariant(bubble));
    SetSetting("mttITMCoinRainAnimation", CTndVariant(rain));
    CTndVariant change;
    change.SetType(CTndVariant::TYPE_MAP);
    change.SetKey("mttITMBubbleAnimations", bubble);
    change.SetKey("mttITMCoinRainAnimation", rain);
    PostWithoutSender(*m_table, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change);
  }
  // Moves the clock and waits for a frame drawn after the move (one being
  // drawn may have read the clock before it); the clock moves on by a
  // millisecond now and then until it comes.
  void Play(int64_t ms) {
    const int64_t frames = m_frames->Count();
    AdvanceMs(ms);
    ASSERT_TRUE(PassUntilDrawn([&] { return m_frames->Count() >= frames + 2; }));
    SettleMtt(*m_table);
  }
  platform::gpu::SRgbaImage Picture() {
    m_frames->Want();
    const int64_t frames = m_frames->Count();
    EXPECT_TRUE(PassUntil([&] {
      if (m_frames->Taken()) return true;
      if (m_frames->Count() > frames + 1) AdvanceMs(1);
      return false;
    }));
    return m_frames->Picture();
  }
  std::vector<CSpineAnimation*> Bubbles() {
    std::vector<CSpineAnimation*> found;
    if (!m_bubble) return found;
    for (libvint::IStage* stage : {m_table->GetUILayoutStage(), m_table->GetModalStage(), m_table->GetGameStage()}) {
      for (CSpineAnimation* spine : m_bubble->GetAnimations(stage)) found.push_back(spine);
    }
    return found;
  }
  // The stage box in the picture, the stage filling the window.
  libvint::SRect InPicture(const platform::gpu::SRgbaImage& picture, libvint::CDisplayObject& object) {
    libvint::SRect bounds{};
    libvint::IStage* stage = object.GetStage();
    const libvint::SSize size = stage->GetFittedSize();
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      object.GetBounds(nullptr, bounds);
    }
    const auto x = [&](int32_t at) { return at * picture.width / std::max(1, size.width); };
    const auto y = [&](int32_t at) { return at * picture.height / std::max(1, size.height); };
    return {x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
  }
  bool Shows(const platform::gpu::SRgbaImage& picture, const libvint::SRect& box, const int (&colour)[3]) {
    return HasColourIn(picture, box.left, box.top, box.right, box.bottom, colour[0], colour[1], colour[2]);
  }

  std::shared_ptr<CTndMttItmBubbleTableAnimation> m_bubble;
  std::shared_ptr<CTndMttItmCoinRainTableAnimation> m_rain;
};

// The double's bubble text loops the idle bubbles on every matching object
// once their files have come through the loader; its in-the-money text
// bursts them; the burst's own end (110331 from the real view) starts the
// table's coin-rain delay, after which the real coin rain plays over the
// table. Each step drawn in the table window.
TEST_F(MttTableItmViewsTest, TheDoublesInTheMoneyTextsPlayBubblesBurstAndCoinRainAtTheTable) {
  const std::vector<std::string> texts = DoubleInMoneyTexts();
  ASSERT_EQ(texts.size(), 2u) << "on the bubble, then in the money";
  Tournament("");
  m_table = OpenMttTable();
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(m_bubble && m_rain) << "the table made the real views";
  Settings(true, true);
  DriveClock();

  FromTable(*m_table, texts[0]);
  EXPECT_TRUE(m_table->IsOnTheBubble());
  // The loader's end reaches the view on the table's thread, under the module mutex.
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return !m_bubble->IsLoading();
  }));
  SettleMtt(*m_table);
  const std::vector<CSpineAnimation*> bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 4u) << "the UI-layout stage's four; the others hold none";
  for (CSpineAnimation* spine : bubbles) {
    EXPECT_TRUE(spine->IsPlaying() && spine->IsVisible());
    EXPECT_EQ(spine->GetRepeatCount(), 0) << "looped";
  }
  EXPECT_EQ(m_bubble->GetStep(), 0);
  Play(250);
  const platform::gpu::SRgbaImage idle = Picture();
  KeepTablePicture(idle, "mtt_table_itm_bubbles.png");
  for (CSpineAnimation* spine : bubbles) {
    const libvint::SRect box = InPicture(idle, *spine);
    EXPECT_TRUE(Shows(idle, box, kBubble)) << box.left << "," << box.top;
  }

  FromTable(*m_table, texts[1]);
  EXPECT_TRUE(m_table->IsInTheMoney());
  EXPECT_EQ(m_bubble->GetStep(), 1) << "the burst";
  for (CSpineAnimation* spine : bubbles) EXPECT_EQ(spine->GetRepeatCount(), 1);
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED), 0u);
  // The burst (600 ms) ends: the view hides the bubbles and posts 110331.
  for (int step = 0; step < 8 && m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED) == 0; ++step) {
    Play(100);
  }
  ASSERT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED), 1u);
  for (CSpineAnimation* spine : bubbles) EXPECT_FALSE(spine->IsVisible());
  EXPECT_FALSE(m_rain->IsShown()) << "the coin rain waits for its delay";

  const int64_t delay = m_table->GetCoinRainDelayMs();
  ASSERT_GT(delay, 100);
  Play(delay - 100);
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW), 0u);
  Play(200);
  ASSERT_TRUE(PassUntil([&] { return m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_COIN_RAIN_DUE) == 1; }));
  SettleMtt(*m_table);
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW), 1u);
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(m_table->GetModuleMutex());
    return !m_rain->IsLoading();
  }));
  SettleMtt(*m_table);
  CSpineAnimation* rain = m_rain->GetSpine();
  ASSERT_NE(rain, nullptr);
  EXPECT_TRUE(m_rain->IsShown());
  EXPECT_TRUE(rain->IsPlaying() && rain->IsVisible());
  Play(600);
  const platform::gpu::SRgbaImage coins = Picture();
  KeepTablePicture(coins, "mtt_table_itm_coin_rain.png");
  EXPECT_TRUE(Shows(coins, InPicture(coins, *rain), kCoin)) << "the coins over the table";
  EXPECT_FALSE(Shows(coins, {0, 0, coins.width, coins.height}, kBubble)) << "the bubbles gone";
}

}  // namespace
}  // namespace tabletest
