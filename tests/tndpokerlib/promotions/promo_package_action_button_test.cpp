#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "platform/window_messages.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promotions/named_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"
#include "tndpokerlib/promotions/views/promo_package_action_button_ctrl.h"

namespace tndpokerlib::testing {
namespace {

constexpr const char* kButton = "lobbyOpenPromotionPackageOverlayButton";
constexpr uint32_t kPackageMarker = 4243;

// The running package as the button reads it: its properties record, held
// by the double and handed out by pointer as the service does.
class CPackageDouble : public IPromotionsPackageService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsPackageActive() override { return active; }
  bool GetPackageTimes(uint64_t&, uint64_t&) override { return active; }
  bool GetItemsTimeSpan(uint64_t&, uint64_t&) override { return active; }
  bool GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) override {
    const CTndVariant* value = TndRecord::MemberPointer(properties, key.c_str());
    if (!active || value == nullptr) return false;
    out = value;
    return true;
  }
  uint32_t GetItemCount() override { return 0; }
  bool GetItemTimes(int32_t, uint64_t&, uint64_t&) override { return false; }
  bool GetItemValue(int32_t, const TTndString<char>&, const CTndVariant*&) override { return false; }

  bool active = true;
  CTndVariant properties;
};

// An image that keeps the last texture name asked for; the headless engine
// has no such textures loaded.
class CRecordingImage : public libvint::CImage {
 public:
  bool SetTextureByName(const TTndString<char>& name) override {
    asked = name;
    return libvint::CImage::SetTextureByName(name);
  }
  TTndString<char> asked;
};

// The lobby's package button on a headless engine's main stage: a root with
// a label (child 0) and an image (child 1), and the same on a second stage.
class PackageButtonTest : public nativetest::CNativeEngineTest {
 protected:
  struct SButton {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> label;
    std::shared_ptr<CRecordingImage> image;
  };
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_stage = m_window->GetMainStage();
    m_other = m_window->CreateStage();
    m_window->AddMessageCallback(m_messages);
  }
  void TearDown() override {
    m_button.reset();
    nativetest::CNativeEngineTest::TearDown();
  }
  SButton Build(libvint::IStage* stage) {
    SButton button{Named(kButton), Named("label"), std::make_shared<CRecordingImage>()};
    button.root->GetTag() = ParseJson(R"({"servicePropsKey": "overlayButton"})");
    button.root->AddChild(button.label);
    button.root->AddChild(button.image);
    auto& root = dynamic_cast<libvint::CDisplayObject&>(stage->GetStageObject());
    root.Lock();
    root.AddChild(button.root);
    root.Unlock();
    return button;
  }
  void Make(const SButton& button, const std::string& properties) {
    m_package.properties = ParseJson(R"({"overlayButton": )" + properties + "}");
    m_button = std::make_shared<CTndPromoPackageActionButtonCtrl>(&m_package);
    ASSERT_TRUE(m_button->Create(button.root, CTndVariant()));
  }
  int32_t Send(uint32_t id, libvint::IDisplayObject* sender = nullptr) {
    return m_button->OnMessage(sender, id, CTndVariant());
  }
  // The ids at or above 600 and below 1000 posted so far (the clicks of the
  // properties below).
  std::vector<uint32_t> Clicks() {
    dynamic_cast<libvint::CDisplayObject&>(m_stage->GetStageObject()).PostMessage(kPackageMarker, CTndVariant());
    ++m_markers;
    std::vector<uint32_t> ids;
    for (;;) {
      ids = m_messages->Ids();
      if (static_cast<size_t>(std::count(ids.begin(), ids.end(), kPackageMarker)) >= m_markers) break;
      if (!m_messages->WaitFor(ids.size() + 1)) break;
    }
    std::vector<uint32_t> clicks;
    for (uint32_t id : ids)
      if (id >= 600 && id < 1000) clicks.push_back(id);
    return clicks;
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  libvint::IStage* m_other = nullptr;
  CPackageDouble m_package;
  std::shared_ptr<libvint_test::CMessageRecorder> m_messages = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_markers = 0;
  std::shared_ptr<CTndPromoPackageActionButtonCtrl> m_button;
};

TEST_F(PackageButtonTest, ColoursAndTexturesFollowTheStateWithTheirDefaults) {
  struct SCase {
    const char* what;
    const char* properties;
    uint32_t normal, hoverNormal, selected, hoverSelected;
    const char* textures[4];
  };
  const SCase cases[] = {
      {"nothing configured",
       R"({"messageClickNormalState": 701, "childrenSetup": {"colorUpdateObjs": [["1"]],
          "textureUpdateObjs": [["1"]]}})",
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       {"", "", "", ""}},
      {"only the normal colour",
       R"({"messageClickNormalState": 701, "colorNormalState": 4278190335,
          "childrenSetup": {"colorUpdateObjs": [["1"]]}})",
       0xFF0000FF,
       0xFF0000FF,
       0xFF0000FF,
       0xFF0000FF,
       {"", "", "", ""}},
      {"the selected colour is hover-selected's default",
       R"({"messageClickNormalState": 701,
          "colorNormalState": 4278190335, "colorSelectedState": 4278255360, "childrenSetup": {"colorUpdateObjs": [["1"]]}})",
       0xFF0000FF,
       0xFF0000FF,
       0xFF00FF00,
       0xFF00FF00,
       {"", "", "", ""}},
      {"every colour, one unreadable",
       R"({"messageClickNormalState": 701, "colorNormalState": 1,
          "colorHoverNormalState": "bad", "colorSelectedState": 3, "colorHoverSelectedState": 4,
          "childrenSetup": {"colorUpdateObjs": [["1"]]}})",
       1,
       1,
       3,
       4,
       {"", "", "", ""}},
      {"textures fall back to selected, then normal",
       R"({"messageClickNormalState": 701,
          "textureNormalState": "n", "textureSelectedState": "s", "childrenSetup": {"textureUpdateObjs": [["1"]]}})",
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       {"n", "n", "s", "s"}},
      {"every texture",
       R"({"messageClickNormalState": 701, "textureNormalState": "n", "textureHoverNormalState": "hn",
          "textureSelectedState": "s", "textureHoverSelectedState": "hs",
          "childrenSetup": {"textureUpdateObjs": [["1"]]}})",
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       0xFFFFFFFF,
       {"n", "hn", "s", "hs"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SButton button = Build(m_stage);
    Make(button, c.properties);
    ASSERT_TRUE(m_button->Show(true));
    const uint32_t colours[] = {c.normal, c.hoverNormal, c.selected, c.hoverSelected};
    for (int state = 0; state < 4; ++state) {
      m_button->SetSelected(state >= 2);
      Send(state % 2 == 1 ? libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER : platform::kMsgMouseLeave,
           button.root.get());
      EXPECT_EQ(button.image->GetColor(), colours[state]) << state;
      EXPECT_EQ(button.image->asked, c.textures[state]) << state;
    }
    m_button.reset();
    auto& root = dynamic_cast<libvint::CDisplayObject&>(m_stage->GetStageObject());
    root.Lock();
    button.root->RemoveFromParent();
    root.Unlock();
  }
}

TEST_F(PackageButtonTest, AClickPostsTheSelectedMessageOnlyWhenSelectedAndConfigured) {
  SButton button = Build(m_stage);
  Make(button, R"({"messageClickNormalState": 701, "messageClickSelectedState": 702,
      "messageSetSelectedState": 801, "messageSetNormalState": 802, "childrenSetup": {"touchObj": ["0"]}})");
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_EQ(m_button->GetTouchObject(), button.label.get());
  EXPECT_EQ(Send(platform::kMsgLeftButtonUp, button.root.get()), -1) << "not the touch object";
  EXPECT_EQ(Send(platform::kMsgLeftButtonUp, button.label.get()), 0);
  EXPECT_EQ(Send(801, button.root.get()), -1);
  EXPECT_TRUE(button.label->IsSelected()) << "the set-selected id";
  EXPECT_EQ(Send(platform::kMsgLeftButtonUp, button.label.get()), 0);
  Send(802, button.root.get());
  EXPECT_FALSE(m_button->IsSelected());
  EXPECT_EQ(Send(platform::kMsgLeftButtonUp, button.label.get()), 0);
  EXPECT_EQ(Clicks(), (std::vector<uint32_t>{701, 702, 701}));

  m_button.reset();
  SButton plain = Build(m_other);
  m_package.properties = ParseJson(R"({"overlayButton": {"messageClickNormalState": 703}})");
  m_button = std::make_shared<CTndPromoPackageActionButtonCtrl>(&m_package);
  ASSERT_TRUE(m_button->Create(plain.root, CTndVariant()));
  ASSERT_TRUE(m_button->Show(true));
  m_button->SetSelected(true);
  EXPECT_EQ(m_button->GetTouchObject(), plain.root.get()) << "no setup: the root takes the touch";
  EXPECT_EQ(Send(platform::kMsgLeftButtonUp, plain.root.get()), 0);
  EXPECT_EQ(Clicks(), (std::vector<uint32_t>{701, 702, 701, 703})) << "selected without a selected message";
}

TEST_F(PackageButtonTest, ThePackageMessagesShowHideAndReReadTheButton) {
  SButton button = Build(m_stage);
  m_package.active = false;
  Make(button,
       R"({"messageClickNormalState": 701, "colorNormalState": 1, "childrenSetup": {"colorUpdateObjs": [["1"]]}})");
  EXPECT_FALSE(button.root->IsVisible()) << "hidden from Create";
  EXPECT_EQ(Send(VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE), -1);
  EXPECT_FALSE(m_button->IsShown()) << "no package runs";
  m_package.active = true;
  Send(VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE);
  EXPECT_TRUE(m_button->IsShown());
  EXPECT_TRUE(button.root->IsVisible());
  EXPECT_EQ(button.image->GetColor(), 1u);

  m_package.properties = ParseJson(R"({"overlayButton": {"messageClickNormalState": 704, "colorNormalState": 2,
      "childrenSetup": {"colorUpdateObjs": [["1"]]}}})");
  Send(VRM_TNDPOKERLIB_PROMO_PACKAGE_ITEMS_CHANGED);
  EXPECT_TRUE(m_button->IsShown()) << "the package's items changed: read again, still shown";
  EXPECT_EQ(button.image->GetColor(), 2u);
  Send(platform::kMsgLeftButtonUp, button.root.get());
  EXPECT_EQ(Clicks(), (std::vector<uint32_t>{704}));

  Send(VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED);
  EXPECT_FALSE(m_button->IsShown());
  EXPECT_FALSE(button.root->IsVisible());
  m_package.properties = ParseJson(R"({"overlayButton": {"messageClickNormalState": 705, "colorNormalState": 3,
      "childrenSetup": {"colorUpdateObjs": [["1"]]}}})");
  Send(VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE);
  EXPECT_EQ(button.image->GetColor(), 3u) << "a new showing reads the new package";
  Send(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  EXPECT_FALSE(m_button->IsShown());
  m_package.properties = ParseJson(R"({"overlayButton": {"colorNormalState": 3}})");
  EXPECT_FALSE(m_button->Show(true)) << "properties without their click message do not load";
}

TEST_F(PackageButtonTest, TwoEntryListsSwitchWithTheLayout) {
  SButton first = Build(m_stage);
  SButton second = Build(m_other);
  Make(first, R"({"messageClickNormalState": 701, "colorNormalState": 5,
      "childrenSetup": {"touchObj": ["0", "1"], "colorUpdateObjs": [["0"], ["1"]],
                        "objProps": {"root": [{"alpha": 0.4}, {"alpha": 0.9}]}}})");
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_EQ(m_button->GetTouchObject(), first.image.get()) << "landscape takes entry 2";
  EXPECT_EQ(first.image->GetColor(), 5u);
  EXPECT_FLOAT_EQ(first.root->GetAlpha(), 0.9f);
  m_button->SetOrientation(2);
  EXPECT_FALSE(first.root->IsVisible());
  m_button->Resize(1, m_other);
  EXPECT_TRUE(second.root->IsVisible());
  EXPECT_EQ(m_button->GetTouchObject(), second.label.get()) << "portrait takes entry 1";
  EXPECT_EQ(second.label->GetColor(), 5u);
  EXPECT_FLOAT_EQ(second.root->GetAlpha(), 0.4f);
}

}  // namespace
}  // namespace tndpokerlib::testing
