#include "tndpokerlib/table/poker_table_replay_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::SRect;
using tndpokerlib::CTndPokerTableReplayUI;

constexpr int32_t kHeight = 600;
constexpr SPixel kPlay{40, 180, 80, 255};
constexpr SPixel kStop{200, 50, 50, 255};
// The grey disabled picture, drawn at a disabled button's lower alpha over the strip.
constexpr SPixel kDisabled{58, 62, 68, 191};
constexpr SPixel kFlop{160, 60, 200, 255};
constexpr SPixel kPreviousHand{200, 120, 40, 255};
constexpr SPixel kStrip{20, 28, 40, 255};
constexpr SPixel kWhite{255, 255, 255, 255};

// The asset set's replay bar, made by the engine's creator (its buttons take
// their pictures from the engine's assets) on an 800 x 600 stage of a
// running window, drawn by the software renderer. Clicks go to the buttons'
// pointer handlers; what the buttons and the bar post comes back through the
// window's message thread.
class CReplayBarTest : public buttontest::CButtonTest {
 protected:
  // The drawing programs, before the engine's driver prepares its programs.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    buttontest::CButtonTest::SetUp();
    const std::string root = platform::folders::ExecutableDirectory() + "/";
    const std::vector<uint8_t> bytes = mediatest::ReadFile(root + "assets/table/replayBar.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    CTndVariant& definitions = m_definitions;
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) {
      CTndVariant& list = *definitions.GetOrAdd(kind);
      for (const TndVariantPtr& record : list.GetVector()) {
        CTndVariant* file = nullptr;
        ASSERT_TRUE(record->TryGet("file", &file));
        record->SetKey("file", (root + file->ToString().substr(5)).c_str());
      }
      lists.SetKey(kind, list);
    }
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
    ASSERT_TRUE(m_texts.LoadFile((root + "assets/startup/language/en_US.txt").c_str(), "en_US", false));

    m_stage->SetActive(true);
    m_screen = Creator().CreateFromDefinition(*definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
    // A frame lays the bar out, as the render thread would before any click.
    Frame();
    m_bar = std::make_shared<CTndPokerTableReplayUI>();
    m_bar->SetLocalizer(&m_texts);
    Window(0).Get()->AddMessageCallback(m_bar);
    // The bar takes the stage's lock on the window's message thread.
    m_stage->Unlock();
  }
  void TearDown() override {
    m_stage->Lock();
    Window(0).Get()->RemoveMessageCallback(m_bar);
    m_bar.reset();
    m_offscreenScreen.reset();
    m_offscreen.reset();
    m_screen.reset();
    buttontest::CButtonTest::TearDown();
  }

  platform::gpu::SRgbaImage Frame() { return Frame(*m_stage); }
  platform::gpu::SRgbaImage Frame(libvint::CStage& stage) {
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    stage.Lock();
    stage.Render(&support, 1.0f);
    stage.Unlock();
    support.FlushBatch();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // Draws come from a stage without a window, as the other screens' pictures do.
  void UseOffscreenStage() {
    m_offscreen = std::make_shared<libvint::CStage>(nullptr);
    m_offscreen->SetSize(800, kHeight);
    m_offscreenScreen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    m_offscreen->AddChild(m_offscreenScreen);
    m_offscreen->RequestLayout();
    Frame(*m_offscreen);
  }
  libvint::CStage& View() const { return m_offscreen ? *m_offscreen : *m_stage; }
  libvint::CDisplayObject* Named(const std::string& name) const {
    return dynamic_cast<libvint::CDisplayObject*>(View().FindObjectByName(name));
  }
  std::shared_ptr<libvint::IDisplayObject> Root() const { return View().FindObjectByNameShared("tableReplayUI"); }
  SRect BoundsOf(const std::string& name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }
  // A point on the button's colour, left of its white symbol.
  static void ColourPoint(const SRect& bounds, int32_t& x, int32_t& y) {
    x = bounds.left + 4;
    y = (bounds.top + bounds.bottom) / 2;
  }
  SPixel ColourOf(const platform::gpu::SRgbaImage& frame, const std::string& name) const {
    int32_t x = 0;
    int32_t y = 0;
    ColourPoint(BoundsOf(name), x, y);
    return PixelAt(frame, x, y);
  }
  void Click(const std::string& name) {
    const SRect bounds = BoundsOf(name);
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = (bounds.top + bounds.bottom) / 2;
    m_stage->Lock();
    Named(name)->OnTouchBegin(buttontest::Pointer(x, y));
    Named(name)->OnTouchEnd(buttontest::Pointer(x, y));
    m_stage->Unlock();
  }
  // The replay messages that arrived since the last call. A click reaches
  // the bar through the window's queue and the bar's post queues behind it:
  // two rounds see them all.
  std::vector<uint32_t> ReplayMessages() {
    std::vector<uint32_t> ids;
    for (int round = 0; round < 2; ++round) {
      for (const uint32_t id : PostedIds()) {
        if (id >= tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP && id <= tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_HAND)
          ids.push_back(id);
      }
    }
    return ids;
  }
  libvint::CTextField& HandIdText() const {
    return *dynamic_cast<libvint::CTextField*>(Named("tableReplayUIHandIdText"));
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CStage> m_offscreen;
  std::shared_ptr<libvint::CDisplayObject> m_offscreenScreen;
  libvint::CLangLocalizer m_texts;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  std::shared_ptr<CTndPokerTableReplayUI> m_bar;
};

TEST_F(CReplayBarTest, ClicksPostTheReplayMessagesThroughTheStage) {
  ASSERT_TRUE(m_bar->Create(Root(), CTndVariant()));
  EXPECT_TRUE(m_bar->IsShown()) << "the root was visible";
  EXPECT_TRUE(m_bar->IsStopped());
  m_bar->SetButtonsState(false, false, true, true, true, true, true);
  const struct {
    const char* button;
    uint32_t message;
  } clicks[] = {
      {"ButtonNextStep", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP},
      {"ButtonPrevStep", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_STEP},
      {"ButtonPlay", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PLAY},
      {"ButtonStop", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_STOP},
      {"ButtonGotoStart", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_START},
      {"ButtonGotoEnd", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_END},
      {"ButtonGotoFlop", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP},
      {"ButtonGotoTurn", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_TURN},
      {"ButtonGotoRiver", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER},
      {"ButtonPrevHand", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_HAND},
      {"ButtonNextHand", tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_HAND},
  };
  for (const auto& click : clicks) {
    Click(std::string("tableReplayUI") + click.button);
    EXPECT_EQ(ReplayMessages(), std::vector<uint32_t>({click.message})) << click.button;
    if (click.message == tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PLAY) {
      // Play hid itself and showed stop in its place.
      EXPECT_FALSE(m_bar->IsStopped());
      EXPECT_FALSE(Named("tableReplayUIButtonPlay")->IsVisible());
      EXPECT_TRUE(Named("tableReplayUIButtonStop")->IsVisible());
    }
  }
  EXPECT_TRUE(m_bar->IsStopped());
  // A click on the strip is no button's; disabled buttons and a hidden bar consume nothing.
  Click("tableReplayUIStrip");
  m_bar->SetButtonsState(true, false, true, true, false, true, true);
  Click("tableReplayUIButtonGotoFlop");
  Click("tableReplayUIButtonPrevStep");
  EXPECT_TRUE(ReplayMessages().empty());
  EXPECT_TRUE(m_bar->Show(false));
  EXPECT_EQ(m_bar->OnMessage(Named("tableReplayUIButtonNextStep"), 514, CTndVariant()), -1);
  EXPECT_TRUE(ReplayMessages().empty());
}

TEST_F(CReplayBarTest, StateDrivesTheButtonsAndTheHandIdInThePicture) {
  UseOffscreenStage();
  ASSERT_TRUE(m_bar->Create(Root(), CTndVariant()));
  m_bar->SetHandId(4242);
  // The first message of a hand without a previous hand: no way back, no flop yet.
  m_bar->SetButtonsState(true, false, false, true, false, false, false);
  View().RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame(View());
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "replay_bar.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "replay bar: " << picture << "\n";

  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonPlay"), kPlay);
  for (const char* name : {"tableReplayUIButtonPrevStep", "tableReplayUIButtonGotoStart", "tableReplayUIButtonGotoFlop",
                           "tableReplayUIButtonGotoTurn", "tableReplayUIButtonGotoRiver"}) {
    EXPECT_FALSE(Named(name)->IsEnabled()) << name;
  }
  EXPECT_TRUE(Named("tableReplayUIButtonNextStep")->IsEnabled());
  EXPECT_TRUE(Named("tableReplayUIButtonGotoEnd")->IsEnabled());
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonNextStep"), (SPixel{40, 200, 160, 255}));
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonGotoFlop"), kDisabled);
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonPrevStep"), kDisabled);
  EXPECT_EQ(ColourOf(frame, "tableReplayUIButtonNextHand"), (SPixel{220, 160, 40, 255}));
  // The hidden previous-hand button leaves the strip showing.
  int32_t x = 0;
  int32_t y = 0;
  ColourPoint(BoundsOf("tableReplayUIButtonPrevHand"), x, y);
  EXPECT_EQ(PixelAt(frame, x, y), kStrip);
  EXPECT_EQ(HandIdText().GetText(), "Hand 4242");
  EXPECT_TRUE(HandIdText().IsVisible());
  const SRect text = BoundsOf("tableReplayUIHandIdText");
  int32_t white = 0;
  for (int32_t py = text.top; py < text.bottom; ++py) {
    for (int32_t px = text.left; px < text.right; ++px) white += PixelAt(frame, px, py) == kWhite ? 1 : 0;
  }
  EXPECT_GT(white, 20);

  // Playing to the last message: stop shows, the forward buttons go grey.
  m_bar->SetStopped(false);
  m_bar->SetButtonsState(false, true, true, false, true, true, true);
  const platform::gpu::SRgbaImage playing = Frame(View());
  EXPECT_EQ(ColourOf(playing, "tableReplayUIButtonStop"), kStop);
  EXPECT_FALSE(Named("tableReplayUIButtonNextStep")->IsEnabled());
  EXPECT_FALSE(Named("tableReplayUIButtonGotoEnd")->IsEnabled());
  EXPECT_TRUE(Named("tableReplayUIButtonGotoFlop")->IsEnabled());
  EXPECT_EQ(ColourOf(playing, "tableReplayUIButtonGotoFlop"), kFlop);
  EXPECT_EQ(ColourOf(playing, "tableReplayUIButtonGotoEnd"), kDisabled);
  EXPECT_TRUE(Named("tableReplayUIButtonPrevStep")->IsEnabled());
  EXPECT_EQ(ColourOf(playing, "tableReplayUIButtonPrevHand"), kPreviousHand);
  ColourPoint(BoundsOf("tableReplayUIButtonNextHand"), x, y);
  EXPECT_EQ(PixelAt(playing, x, y), kStrip);

  // Hand 0 hides the text; a hidden bar draws nothing of its own.
  m_bar->SetHandId(0);
  EXPECT_FALSE(HandIdText().IsVisible());
  EXPECT_TRUE(m_bar->Show(false));
  EXPECT_FALSE(m_bar->Show(false));
  const platform::gpu::SRgbaImage hidden = Frame(View());
  EXPECT_NE(ColourOf(hidden, "tableReplayUIButtonStop"), kStop);
  EXPECT_NE(PixelAt(hidden, 2, kHeight - 4), kStrip);
}

TEST_F(CReplayBarTest, LanguageChangeRerendersTheHandId) {
  ASSERT_TRUE(m_bar->Create(Root(), CTndVariant()));
  m_bar->SetHandId(77);
  EXPECT_EQ(HandIdText().GetText(), "Hand 77");
  // The localizer announces the new language with 4108 to every window; only
  // the bar's refresh writes the text it composed.
  ASSERT_TRUE(m_texts.LoadBuffer(R"({ table: { handId: { hand: "Main" } } })", "fr_FR", false));
  ReplayMessages();
  EXPECT_EQ(HandIdText().GetText(), "Main 77");
}

TEST_F(CReplayBarTest, OrientationChangeRebindsAndARootIsRequired) {
  auto bar = std::make_shared<CTndPokerTableReplayUI>();
  EXPECT_FALSE(bar->Create(nullptr, CTndVariant()));
  EXPECT_FALSE(bar->Create(std::make_shared<libvint::CDisplayObject>(), CTndVariant())) << "on no stage";
  EXPECT_FALSE(bar->Show(true)) << "not bound";

  ASSERT_TRUE(m_bar->Create(Root(), CTndVariant()));
  m_bar->SetButtonsState(true, true, false, false, false, false, false);
  m_bar->SetOrientation(2, 0);
  EXPECT_FALSE(Root()->IsVisible());
  EXPECT_TRUE(m_bar->IsShown());
  m_bar->Resize(2, m_stage.get());
  EXPECT_TRUE(Root()->IsVisible());
  EXPECT_FALSE(Named("tableReplayUIButtonNextStep")->IsEnabled());
  EXPECT_FALSE(Named("tableReplayUIButtonPrevHand")->IsVisible());
}

}  // namespace
