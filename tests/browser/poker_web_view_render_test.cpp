#include <gtest/gtest.h>

#include <set>

#include "browser/web_view_creators.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/render/texture.h"
#include "tests/browser/web_view_window_harness.h"

namespace {

using tndpokerlib::CPokerWebView;

constexpr uint32_t kPageColour = 0x336699FF;
constexpr uint32_t kPopupColour = 0xDDDDDDFF;
constexpr const char* kColouredPage = "<html><body bgcolor=\"#336699\"></body></html>";

class PokerWebViewRenderTest : public CWebViewWindowTest {
 protected:
  // A "webview" record made into a view by the engine's creator registry.
  std::shared_ptr<CPokerWebView> AddWebview(int32_t x, int32_t y, int32_t width, int32_t height) {
    libvint::CDisplayObjectsCreator* creator = m_boss->GetDisplayObjectsCreator();
    tndpokerlib::RegisterWebViewCreators(*creator);
    CTndVariant record;
    record.SetKey("type", "webview");
    record.SetKey("url", Page(kColouredPage));
    auto view = std::dynamic_pointer_cast<CPokerWebView>(creator->CreateFromDefinition(record));
    EXPECT_NE(view, nullptr);
    return view ? AddView(view, x, y, width, height) : nullptr;
  }

  bool TextureIs(CPokerWebView& view, int32_t width, int32_t height) {
    const auto texture = view.GetViewTexture();
    int32_t w = 0;
    int32_t h = 0;
    if (texture) {
      texture->GetSize(w, h);
    }
    return texture && w == width && h == height;
  }
};

TEST_F(PokerWebViewRenderTest, APaintedPageBecomesABgraTextureDrawnAtTheView) {
  const auto view = AddWebview(20, 10, 64, 48);
  ASSERT_NE(view, nullptr);
  view->CreateBrowser();
  ASSERT_TRUE(PassUntilPixel(20 + 10, 10 + 10, kPageColour));
  const auto texture = view->GetViewTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetPixelFormat(), 6u);
  const auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, 20, 10), kPageColour);
  EXPECT_EQ(PixelAt(frame, 20 + 63, 10 + 47), kPageColour);
  EXPECT_NE(PixelAt(frame, 19, 10), kPageColour);
  EXPECT_NE(PixelAt(frame, 20 + 64, 10 + 48), kPageColour);
}

TEST_F(PokerWebViewRenderTest, AResizeRecreatesTheTextureOnceAndLaterPaintsReuseIt) {
  const auto view = AddWebview(0, 0, 64, 48);
  view->CreateBrowser();
  ASSERT_TRUE(PassUntil([&] { return TextureIs(*view, 64, 48); }));
  std::set<libvint::ITexture*> textures{view->GetViewTexture().get()};
  m_stage->Lock();
  view->SetSize(100, 40);
  m_stage->Unlock();
  ASSERT_TRUE(PassUntil([&] {
    textures.insert(view->GetViewTexture().get());
    return TextureIs(*view, 100, 40);
  }));
  const auto resized = view->GetViewTexture();
  EXPECT_EQ(textures.size(), 2u);
  Browser()->Invalidate(platform::browser::EPaintElementType::kView);
  // The engine draws the page at the new size a few frames later.
  ASSERT_TRUE(PassUntil([&] { return PixelAt(Frame(), 99, 39) == kPageColour; }));
  EXPECT_EQ(view->GetViewTexture(), resized);
}

TEST_F(PokerWebViewRenderTest, APopupIsDrawnAtItsRectangleAndHidingItKeepsItsTexture) {
  const auto view = AddWebview(10, 10, 120, 100);
  view->CreateBrowser();
  ASSERT_TRUE(PassUntilPixel(15, 15, kPageColour));
  Browser()->ShowPopup(platform::browser::SRect{30, 20, 40, 25});
  ASSERT_TRUE(PassUntilPixel(10 + 30, 10 + 20, kPopupColour));
  const auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, 10 + 69, 10 + 44), kPopupColour);
  EXPECT_EQ(PixelAt(frame, 10 + 70, 10 + 44), kPageColour);
  EXPECT_EQ(PixelAt(frame, 10 + 29, 10 + 20), kPageColour);
  const auto popupTexture = view->GetPopupTexture();
  Browser()->HidePopup();
  ASSERT_TRUE(PassUntilPixel(10 + 30, 10 + 20, kPageColour));
  EXPECT_EQ(view->GetPopupTexture(), popupTexture);
  Browser()->ShowPopup(platform::browser::SRect{50, 50, 40, 25});
  ASSERT_TRUE(PassUntilPixel(10 + 50, 10 + 50, kPopupColour));
  EXPECT_EQ(view->GetPopupTexture(), popupTexture) << "a popup of the same size reuses the texture";
}

TEST_F(PokerWebViewRenderTest, AZeroSizedViewAsksForAOneByOneBrowserAndTurnsInvisible) {
  const auto view = AddWebview(0, 0, 0, 0);
  view->CreateBrowser();
  EXPECT_FALSE(view->IsVisible());
  ASSERT_TRUE(PassUntil([&] { return view->IsValid(); }));
  EXPECT_EQ(Browser()->GetWindowInfo().bounds.width, 1);
  EXPECT_EQ(Browser()->GetWindowInfo().bounds.height, 1);
  const auto narrow = AddWebview(0, 0, 0, 30);
  narrow->CreateBrowser();
  ASSERT_TRUE(PassUntil([&] { return narrow->IsValid(); }));
  EXPECT_EQ(Browser()->GetWindowInfo().bounds.width, 1);
  EXPECT_EQ(Browser()->GetWindowInfo().bounds.height, 30);
  EXPECT_FALSE(narrow->IsVisible());
}

// The view outlives the window it was shown in: its textures go back to
// that window's driver while the driver lives, none is left pointing into
// it, and the last frame shows again in the next window.
TEST_F(PokerWebViewRenderTest, AViewOutlivingItsWindowKeepsNoTextureOfTheFreedDriver) {
  libvint::IWindow* second = Manager()->CreateWindow();
  ASSERT_NE(second, nullptr);
  second->SetClientSize(kClientWidth, kClientHeight);
  second->Show(true);
  auto* secondStage = dynamic_cast<libvint::CStage*>(second->GetMainStage());
  ASSERT_NE(secondStage, nullptr);
  CTndVariant record;
  record.SetKey("url", Page(kColouredPage));
  auto view = std::dynamic_pointer_cast<CPokerWebView>(CPokerWebView::Create(record));
  secondStage->Lock();
  secondStage->SetActive(true);
  secondStage->SetViewportRect({0, 0, kClientWidth, kClientHeight});
  secondStage->SetSize(kClientWidth, kClientHeight);
  view->SetSize(64, 48);
  secondStage->AddChild(view);
  secondStage->Unlock();
  view->CreateBrowser();
  ASSERT_TRUE(PassUntil([&] { return TextureIs(*view, 64, 48); }));

  ASSERT_TRUE(Manager()->CloseWindow(second));
  ASSERT_TRUE(PassUntil([&] { return Manager()->GetWindowsCount() == 1u; }));
  EXPECT_EQ(view->GetViewTexture(), nullptr);
  EXPECT_EQ(view->GetStage(), nullptr);

  AddView(view, 0, 0, 64, 48);
  EXPECT_TRUE(PassUntilPixel(10, 10, kPageColour)) << "the kept frame is uploaded to the new window's driver";
  m_stage->Lock();
  m_stage->RemoveChildren();
  m_stage->Unlock();
  m_views.clear();
  EXPECT_EQ(view->GetViewTexture(), nullptr);
  view.reset();
}

}  // namespace
