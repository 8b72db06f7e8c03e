#include "tndpokerlib/controls/poker_avatar.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "libvint/render/texture.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using controlstest::CAvatarServicesDouble;
using tndpokerlib::CTndPokerAvatar;

class CPokerAvatarTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    m_services->m_default = Texture("avatar_default");
    m_services->m_cached[42] = Texture("ui/circle");
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerTextureServicesGuid,
                                                                            m_services));
  }
  void TearDown() override {
    controlstest::CControlsTest::TearDown();
    tndpokerlib::TndReleasePokerServiceContainer();
  }
  std::shared_ptr<CTndPokerAvatar> Avatar(const std::string& keys = "") {
    return Place<CTndPokerAvatar>("{type: \"tndpokeravatar\", " + keys + "}", 100, 100, 100, 100);
  }

  std::shared_ptr<CAvatarServicesDouble> m_services = std::make_shared<CAvatarServicesDouble>();
};

TEST_F(CPokerAvatarTest, ShowsCachedAvatarsAtOnceAndLoadsTheOthers) {
  const auto avatar = Avatar();
  avatar->SetAvatarId(42);
  EXPECT_EQ(avatar->GetAvatarId(), 42u);
  EXPECT_EQ(avatar->GetTexture(), Texture("ui/circle")) << "cached";
  EXPECT_EQ(avatar->GetPendingId(), 0u);

  avatar->SetAvatarId(7);
  EXPECT_EQ(avatar->GetPendingId(), 7u);
  EXPECT_EQ(avatar->GetTexture(), Texture("ui/circle")) << "the shown picture stays while loading";
  const size_t requests = m_services->Requests().size();
  for (uint32_t same : {0u, 42u, 7u}) avatar->SetAvatarId(same);
  EXPECT_EQ(m_services->Requests().size(), requests) << "0, the shown and the pending id change nothing";

  m_services->Deliver(7, Texture("ui/panel"));
  EXPECT_EQ(avatar->GetAvatarId(), 7u);
  EXPECT_EQ(avatar->GetPendingId(), 0u);
  EXPECT_EQ(avatar->GetTexture(), Texture("ui/panel"));
  EXPECT_EQ(m_services->Removed().back(), 42) << "the old avatar is let go";

  const auto fresh = Avatar();
  fresh->SetAvatarId(8);
  EXPECT_EQ(fresh->GetAvatarId(), 1u) << "nothing shown yet: the default avatar meanwhile";
  EXPECT_EQ(fresh->GetTexture(), Texture("avatar_default"));

  const auto dropping = Avatar("keepLoadedAvatar: false");
  dropping->SetAvatarId(42);
  dropping->SetAvatarId(9);
  EXPECT_EQ(dropping->GetTexture(), nullptr) << "without keepLoadedAvatar the picture goes at once";
  EXPECT_EQ(dropping->GetAvatarId(), 0u);

  dropping->ReleaseAvatar();
  EXPECT_EQ(dropping->GetPendingId(), 0u);
  m_services->Deliver(9, Texture("ui/panel"));
  EXPECT_EQ(dropping->GetTexture(), nullptr) << "a released request shows nothing when it arrives";

  const size_t before = m_services->Requests().size();
  Avatar("avatarId: \"123\"");
  Avatar("avatarId: 123");
  const std::vector<int64_t> all = m_services->Requests();
  EXPECT_EQ(std::vector<int64_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            (std::vector<int64_t>{123, 123}));
}

TEST_F(CPokerAvatarTest, PicturesFromALoadingThreadApplyUnderTheLockAndNeverAfterTheAvatarIsGone) {
  auto avatar = Avatar();
  avatar->SetAvatarId(11);
  // The stage is held by the test thread: the loader's delivery waits for it.
  std::thread loader([&] { m_services->Deliver(11, Texture("ui/panel")); });
  m_stage->Unlock();
  loader.join();
  m_stage->Lock();
  EXPECT_EQ(avatar->GetAvatarId(), 11u);
  EXPECT_EQ(avatar->GetTexture(), Texture("ui/panel"));

  avatar->SetAvatarId(12);
  avatar->RemoveFromParent();
  avatar.reset();
  const std::vector<int64_t> removed = m_services->Removed();
  EXPECT_NE(std::find(removed.begin(), removed.end(), 12), removed.end()) << "the pending request is released";
  std::thread late([&] { m_services->Deliver(12, Texture("ui/panel")); });
  late.join();
}

TEST_F(CPokerAvatarTest, FadesItsLowerPartAndBlursOnRequest) {
  const auto avatar = Avatar("faded_bottom: 0.6");
  avatar->SetTexture(Texture("ui/white"));
  auto frame = Frame();
  Keep(frame, "avatar_fade.png");
  EXPECT_EQ(PixelAt(frame, 150, 130).r, 255) << "above 60 % of the height";
  EXPECT_NEAR(PixelAt(frame, 150, 180).r, 128, 6) << "half way down the fade";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 150, 199)));
  avatar->SetFadedBottom(7.0f);
  EXPECT_FLOAT_EQ(avatar->GetFadedBottom(), 1.0f) << "clamped";
  frame = Frame();
  EXPECT_EQ(PixelAt(frame, 150, 199).r, 255);
  EXPECT_TRUE(IsBlack(PixelAt(frame, 98, 150))) << "sharp edge";

  avatar->SetBlur(2.0f);
  ASSERT_NE(avatar->GetFilter(), nullptr);
  frame = Frame();
  Keep(frame, "avatar_blur.png");
  EXPECT_FALSE(IsBlack(PixelAt(frame, 98, 150))) << "blurred past its edge";
  avatar->SetBlur(0.0f);
  EXPECT_EQ(avatar->GetFilter(), nullptr);

  avatar->SetBlurEnabled(false);
  avatar->SetBlur(2.0f);
  EXPECT_FLOAT_EQ(avatar->GetBlur(), 0.0f) << "disabled: not stored";
  EXPECT_EQ(avatar->GetFilter(), nullptr);
  avatar->SetBlurEnabled(true);
  EXPECT_EQ(avatar->GetFilter(), nullptr) << "enabling does not apply an earlier amount";
  CTndVariant value;
  ASSERT_TRUE(avatar->GetProperty("faded_bottom", value));
  EXPECT_FLOAT_EQ(value.ToFloat(), 1.0f);
}

}  // namespace
