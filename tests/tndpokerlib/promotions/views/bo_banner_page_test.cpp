#include "tndpokerlib/promotions/views/poker_bo_defined_banner_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CPokerBODefinedBannerPage;

constexpr const char* kCash = "http://127.0.0.1:9/bo/cash_week.png";

// Pages made from the asset set's records of the lobby's carousel, on a host
// of the carousel's size; the cash banner's picture is in the assets manager
// under its banner id, as a finished download leaves it.
class CBoBannerPageTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions, {{"fonts", "fonts"}}));
    CTndVariant picture;
    picture.SetKey("id", CPokerBODefinedBannerPage::TextureIdOf(kCash));
    picture.SetKey("file", AssetFile("promotions/banners/jackpot_banner.png").c_str());
    CTndVariant textures;
    textures.PushBack(picture);
    CTndVariant lists;
    lists.SetKey("textures", textures);
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    m_host = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "boHost", layout_width: 300, layout_height: 180 })"));
    m_stage->AddChild(m_host);
  }
  void TearDown() override {
    libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
    viewstest::CViewsTest::TearDown();
  }
  std::unique_ptr<CPokerBODefinedBannerPage> Make(const std::string& creation = "{}") {
    auto page = std::make_unique<CPokerBODefinedBannerPage>();
    CTndVariant data = widgettest::Def(creation.c_str());
    data.SetKey("pageContainerDefPrefix", "lobbyBoBanner");
    page->SetPageData(data);
    page->SetParentObject(m_host.get());
    return page->Create(m_host, m_definitions) ? std::move(page) : nullptr;
  }
  // The object of the page's own layout (another page's has the same name).
  template <class T = libvint::CDisplayObject>
  T* Part(CPokerBODefinedBannerPage& page, const char* suffix) {
    return dynamic_cast<T*>(
        m_stage->FindObjectByNameUnder(TTndString<char>("lobbyBoBanner") + suffix, page.GetPageObject()));
  }
  std::string Shown(CPokerBODefinedBannerPage& page, const char* suffix) {
    auto* field = Part<libvint::CTextField>(page, suffix);
    if (field == nullptr) return "<none>";
    return field->IsVisible() ? field->GetText().c_str() : "<hidden>";
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
};

TEST_F(CBoBannerPageTest, TheTextsShowOnlyWhenPresentAndOnlyWebAddressesOpen) {
  struct SCase {
    const char* data;
    const char* title;
    const char* description;
    const char* terms;
    bool touchable;
  };
  const SCase cases[] = {
      {R"({ subject: "Cash week", textline1: "Double points", tctext: "Terms apply",
            clickurl: "https://example.org/cash" })",
       "Cash week", "Double points", "Terms apply", true},
      {R"({ subject: "", textline1: 7, clickurl: "http://127.0.0.1:8/page" })", "<hidden>", "<hidden>", "<hidden>",
       true},
      {R"({ subject: "S", clickurl: "javascript:void 0" })", "S", "<hidden>", "<hidden>", false},
      {R"({ clickurl: "file:///etc/passwd" })", "<hidden>", "<hidden>", "<hidden>", false},
      {R"({ clickurl: "app:/assets/lobby/x.png" })", "<hidden>", "<hidden>", "<hidden>", false},
      {R"({ clickurl: "/relative/page" })", "<hidden>", "<hidden>", "<hidden>", false},
      {R"({ clickurl: "https://" })", "<hidden>", "<hidden>", "<hidden>", false},
      {R"([ "not a record" ])", "<hidden>", "<hidden>", "<hidden>", false},
  };
  auto page = Make();
  ASSERT_NE(page, nullptr);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.data);
    page->SetPageShowData(widgettest::Def(c.data));
    ASSERT_TRUE(page->Show(true));
    EXPECT_EQ(Shown(*page, "TextTitle"), c.title);
    EXPECT_EQ(Shown(*page, "TextDescription"), c.description);
    EXPECT_EQ(Shown(*page, "TextTermsConditions"), c.terms);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(page->GetPageObject());
    EXPECT_EQ(root->IsTouchable(), c.touchable);
    // A refused address never reaches the tag the link listener opens.
    const TTndString<char> link = TndRecord::TextOf(TndRecord::MemberPointer(root->GetTag(), "link"));
    EXPECT_TRUE(link.empty() || CPokerBODefinedBannerPage::IsWebAddress(link)) << link.c_str();
    ASSERT_TRUE(page->Show(false));
  }
  auto* root = dynamic_cast<libvint::CDisplayObject*>(page->GetPageObject());
  EXPECT_EQ(TndRecord::TextOf(TndRecord::MemberPointer(root->GetTag(), "link")), "http://127.0.0.1:8/page");
}

TEST_F(CBoBannerPageTest, TheOrientationPicksTheAddressAndOnlyWebAddressesAreFetched) {
  struct SCase {
    const char* creation;
    const char* data;
    int32_t orientation;
    const char* address;
  };
  const SCase cases[] = {
      {"{}", R"({ imgurl_landscape: "https://a/l.png", imgurl_portrait: "https://a/p.png" })", 2, "https://a/l.png"},
      {"{}", R"({ imgurl_landscape: "https://a/l.png", imgurl_portrait: "https://a/p.png" })", 1, "https://a/p.png"},
      {"{ landscapeUsePortrait: true }", R"({ imgurl_portrait: "https://a/p.png" })", 2, "https://a/p.png"},
      {"{}", R"({ imgurl_portrait: "https://a/p.png" })", 2, ""},
      {"{ portraitUseLandscape: true }", R"({ imgurl_landscape: "http://a/l.png" })", 1, "http://a/l.png"},
      {"{}", R"({ imgurl_landscape: "file:///etc/passwd" })", 2, ""},
      {"{}", R"({ imgurl_landscape: "cache:/x.png" })", 2, ""},
      {"{}", R"({ imgurl_landscape: "app:/assets/lobby/x.png" })", 2, ""},
      {"{}", R"({ imgurl_landscape: "../x.png" })", 2, ""},
      {"{}", R"({ imgurl_landscape: 42 })", 2, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.creation) + c.data);
    auto page = Make(c.creation);
    ASSERT_NE(page, nullptr);
    page->SetPageShowData(widgettest::Def(c.data));
    EXPECT_EQ(page->ImageAddress(c.orientation), c.address);
  }
}

TEST_F(CBoBannerPageTest, ADownloadedPictureIsSharedByItsAddressAndReleasedWhileHidden) {
  auto first = Make();
  auto second = Make();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::string data = std::string(R"({ subject: "Cash week", imgurl_landscape: ")") + kCash + "\" }";
  const auto texture = m_assets->GetTexture(CPokerBODefinedBannerPage::TextureIdOf(kCash));
  ASSERT_NE(texture, nullptr);
  for (auto* page : {first.get(), second.get()}) {
    page->SetPageShowData(widgettest::Def(data.c_str()));
    ASSERT_TRUE(page->Show(true));
    EXPECT_EQ(Part<libvint::CImage>(*page, "ImageBackground")->GetTexture(), texture);
    EXPECT_EQ(page->LoadsThisShowing(), 0) << "a picture held under its id is not fetched again";
  }
  second->Show(false);
  m_host->Measure(widgettest::Exactly(300), widgettest::Exactly(180));
  m_host->Layout(0, 0, 300, 180);
  const auto frame = Frame();
  Keep(frame, "bo_banner_page.png");
  const SPixel background = PixelAt(frame, 280, 100);
  EXPECT_TRUE(background.r == 74 && background.g == 20 && background.b == 140) << "the banner's picture";
  // Hidden, a page holds no texture; shown again, it takes it back by its id.
  EXPECT_EQ(Part<libvint::CImage>(*second, "ImageBackground")->GetTexture(), nullptr);
  ASSERT_TRUE(second->Show(true));
  EXPECT_EQ(Part<libvint::CImage>(*second, "ImageBackground")->GetTexture(), texture);
}

TEST_F(CBoBannerPageTest, AFailingPictureIsAskedForThreeTimesAShowingThenAfterTheRetryDelay) {
  auto page = Make();
  ASSERT_NE(page, nullptr);
  page->SetPageShowData(widgettest::Def(R"({ imgurl_landscape: "http://127.0.0.1:9/missing.png" })"));
  // Each failed load ends with the loader's cancellation report to the page.
  const auto failLoads = [&](int reports) {
    for (int i = 0; i < reports; ++i)
      page->OnMessage(page->GetPageObject(), tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED, CTndVariant());
  };
  ASSERT_TRUE(page->Show(true));
  failLoads(CPokerBODefinedBannerPage::kMaxLoadsPerShowing + 2);
  EXPECT_EQ(page->LoadsThisShowing(), CPokerBODefinedBannerPage::kMaxLoadsPerShowing);
  auto* root = dynamic_cast<libvint::CDisplayObject*>(page->GetPageObject());
  EXPECT_EQ(root->GetTimerInterval(), CPokerBODefinedBannerPage::kRetryDelayMs);
  // The retry tick asks again, once.
  EXPECT_EQ(page->OnMessage(root, 275, CTndVariant()), 0);
  EXPECT_EQ(page->LoadsThisShowing(), 1);
  EXPECT_EQ(root->GetTimerInterval(), 0);
  // So does the next showing; a hidden page keeps no retry timer.
  failLoads(CPokerBODefinedBannerPage::kMaxLoadsPerShowing);
  EXPECT_EQ(root->GetTimerInterval(), CPokerBODefinedBannerPage::kRetryDelayMs);
  ASSERT_TRUE(page->Show(false));
  EXPECT_EQ(root->GetTimerInterval(), 0);
  ASSERT_TRUE(page->Show(true));
  EXPECT_EQ(page->LoadsThisShowing(), 1);
}

TEST_F(CBoBannerPageTest, CreateNeedsAPrefix) {
  CPokerBODefinedBannerPage page;
  page.SetPageData(widgettest::Def("{ textureGroupName: \"g\" }"));
  EXPECT_FALSE(page.Create(m_host, m_definitions));
  page.SetPageData(widgettest::Def("{ pageContainerDefPrefix: 3 }"));
  EXPECT_FALSE(page.Create(m_host, m_definitions));
  page.SetPageData(widgettest::Def("{ pageContainerDefPrefix: \"lobbyBoBanner\" }"));
  EXPECT_FALSE(page.Create(nullptr, m_definitions));
  ASSERT_TRUE(page.Create(m_host, m_definitions));
  EXPECT_FALSE(page.Create(m_host, m_definitions)) << "created once";
}

}  // namespace
