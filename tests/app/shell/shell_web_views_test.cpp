#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/common/operator_web_ui_page.h"
#include "app/common/operator_web_ui_view.h"
#include "app/common/view_root.h"
#include "app/lobby/web_login_ui.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "app/common/rg_intervention_web_view.h"
#include "app/shell/talmir_registrations.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/browser/cookie_manager.h"
#include "platform/data_protection.h"
#include "platform/gpu/png_writer.h"
#include "tests/browser/web_view_window_harness.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/fake_home.h"

namespace {

constexpr uint32_t kPageColour = 0x336699FF;
constexpr uint32_t kBarColour = 0x284678FF;
constexpr uint32_t kPanelColour = 0x1C2840FF;
constexpr int32_t kBarHeight = 32;

// The messages posted to the window, with whether the sender was the view's root.
class CPostedMessages : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (id == GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN || id == GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN ||
        id == tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED || id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET) {
      m_posted.push_back({id, sender});
    }
    return 1;
  }
  size_t Count(uint32_t id, const libvint::IDisplayObject* sender) {
    const std::lock_guard<std::mutex> hold(m_lock);
    size_t count = 0;
    for (const auto& [postedId, postedSender] : m_posted) count += postedId == id && postedSender == sender ? 1 : 0;
    return count;
  }
  size_t Total() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_posted.size();
  }

 private:
  std::mutex m_lock;
  std::vector<std::pair<uint32_t, const libvint::IDisplayObject*>> m_posted;
};

// The shell's web views from the asset set's definitions on the headless
// window, with the real helper and loopback pages; "cache:" is a fake home's.
class ShellWebViewsTest : public CWebViewWindowTest {
 protected:
  void SetUp() override {
    CWebViewWindowTest::SetUp();
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    const std::string folder = platform::folders::ExecutableDirectory() + "/";
    const std::vector<uint8_t> bytes = mediatest::ReadFile(folder + "assets/shell/shellViews.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    ASSERT_NO_FATAL_FAILURE(LoadAssets(folder));
    ASSERT_TRUE(m_texts.LoadFile((folder + "assets/startup/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    TalmirRegisterDisplayObjectTypes(m_creator);
    m_window->AddMessageCallback(m_posted);
    platform::browser::CCookieManager::GetGlobalManager()->Clear();
  }
  void TearDown() override {
    m_view.reset();
    m_intervention.reset();
    CWebViewWindowTest::TearDown();
    libvint::TndSetLocalizerOverride(nullptr);
    CTndPathResolver::GetInstance()->ResetForTests();
    platform::browser::CCookieManager::GetGlobalManager()->Clear();
  }

  // The file's fonts and pictures through the engine's assets manager, as
  // the lobby loads its definitions' lists.
  void LoadAssets(const std::string& folder) {
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) {
      CTndVariant list = *m_definitions.GetOrAdd(kind);
      for (const TndVariantPtr& record : list.GetVector()) {
        const std::string file = record->GetOrAdd("file")->ToString().c_str();
        record->SetKey("file", (folder + file.substr(5)).c_str());
      }
      lists.SetKey(kind, list);
    }
    int64_t request = 0;
    ASSERT_EQ(assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(assets->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return !assets->IsLoading(); }, 60000));
  }

  std::shared_ptr<COperatorWebUIView> MakeView() {
    auto view = std::make_shared<COperatorWebUIView>();
    view->SetCreator(&m_creator);
    m_stage->Lock();
    const bool created = view->Create(m_stage->shared_from_this(), m_definitions);
    m_stage->Unlock();
    EXPECT_TRUE(created);
    return view;
  }
  template <class TView>
  bool ShowLocked(TView& view, bool show) {
    m_stage->Lock();
    const bool changed = view.Show(show);
    m_stage->Unlock();
    return changed;
  }
  // Shows the view with the page and passes until the page is painted.
  bool OpenPage(COperatorWebUIView& view, const std::string& html) {
    view.SetUrl(Page(html));
    return ShowLocked(view, true) && PassUntilPixel(kClientWidth / 2, kClientHeight - 10, kPageColour);
  }
  std::string Picture(const char* file) {
    const auto frame = Frame();
    platform::gpu::SRgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = frame.rgba;
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(path, image));
    std::cout << file << ": " << path << "\n";
    return path;
  }
  static int CountColour(const platform::CHeadlessWindowSystem::SFrame& frame, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint32_t rgba) {
    int count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += PixelAt(frame, x, y) == rgba ? 1 : 0;
    }
    return count;
  }
  static int CountWhite(const platform::CHeadlessWindowSystem::SFrame& frame, int32_t left, int32_t top, int32_t right,
                        int32_t bottom) {
    int count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        const uint32_t pixel = PixelAt(frame, x, y);
        count += (pixel >> 24) > 200 && ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 ? 1 : 0;
      }
    }
    return count;
  }
  // The titles the view raises again, in order.
  template <class TDispatcher>
  std::shared_ptr<libvint::CEventListener> ListenToTitles(TDispatcher& view) {
    auto listener = libvint::CEventListener::Create(tndpokerlib::kWebViewTitleChanged, [this](libvint::IEvent* event) {
      const std::lock_guard<std::mutex> hold(m_titlesLock);
      m_titles.push_back(static_cast<const char*>(event->GetData()));
    });
    view.AddEventListener(listener);
    return listener;
  }
  bool PassUntilTitle(const std::string& title) {
    return PassUntil([&] {
      const std::lock_guard<std::mutex> hold(m_titlesLock);
      return std::find(m_titles.begin(), m_titles.end(), title) != m_titles.end();
    });
  }
  // Passes until the page functions are bound in the page's main frame.
  bool PassUntilBound(const std::string& function = "protectData") {
    return PassUntilProbeAnswers(
        [&](const std::string& answer) {
          RunInPage("if (typeof " + function + " === 'function' && typeof closeWebView === 'function') " +
                    "document.title = '" + answer + "';");
        },
        [&](int first) {
          const auto titles = Titles();
          return std::any_of(titles.begin(), titles.end(),
                             [&](const std::string& title) { return IsProbeAnswer(title, first); });
        });
  }
  std::vector<std::string> Titles() {
    const std::lock_guard<std::mutex> hold(m_titlesLock);
    return m_titles;
  }

  CFakeHome m_home;
  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::shared_ptr<CPostedMessages> m_posted = std::make_shared<CPostedMessages>();
  std::shared_ptr<COperatorWebUIView> m_view;
  std::shared_ptr<CRGInterventionWebView> m_intervention;
  std::mutex m_titlesLock;
  std::vector<std::string> m_titles;
};

constexpr const char* kColouredPage =
    "<html><head><title>operator page</title></head><body bgcolor=\"#336699\"></body></html>";

TEST_F(ShellWebViewsTest, DrawsThePageBelowItsNavigationBarAndPostsShownAndHidden) {
  m_view = MakeView();
  const auto root = m_view->GetRootObject();
  const auto titles = ListenToTitles(*m_view);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_TRUE(m_view->IsNavigationBarShown());
  m_stage->Lock();
  m_view->SetTitle("Cashier");
  m_stage->Unlock();
  ASSERT_TRUE(OpenPage(*m_view, kColouredPage));
  EXPECT_TRUE(PassUntilTitle("operator page")) << "the page's title is raised on the view";
  EXPECT_TRUE(PassUntil([&] { return m_posted->Count(GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN, root.get()) == 1; }));
  Picture("operator_web_ui_view.png");

  const auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, kClientWidth / 2, kBarHeight + 2), kPageColour) << "the page starts below the bar";
  EXPECT_EQ(PixelAt(frame, kClientWidth - 1, kClientHeight - 1), kPageColour) << "and fills the rest";
  EXPECT_EQ(CountColour(frame, 0, 0, kClientWidth, kBarHeight, kPageColour), 0);
  EXPECT_EQ(PixelAt(frame, kClientWidth / 2, 4), kBarColour);
  EXPECT_GT(CountWhite(frame, 0, 0, kClientWidth / 2, kBarHeight), 30) << "the title on the bar";
  EXPECT_GT(CountWhite(frame, kClientWidth - 32, 0, kClientWidth, kBarHeight), 10) << "the close button's cross";

  // Without the bar (the login page) the page takes the whole view.
  m_stage->Lock();
  m_view->ShowNavigationBar(false);
  m_stage->Unlock();
  EXPECT_FALSE(m_view->IsNavigationBarShown());
  ASSERT_TRUE(PassUntilPixel(kClientWidth / 2, 4, kPageColour));
  EXPECT_EQ(CountColour(Frame(), 0, 0, kClientWidth, kClientHeight, kBarColour), 0);

  // A touch outside the view closes it; its own objects are inside.
  EXPECT_TRUE(m_view->ContainsObject(m_stage->FindObjectByName(COperatorWebUIView::kPageName)));
  EXPECT_FALSE(m_view->ContainsObject(m_stage));
  EXPECT_FALSE(ShowLocked(*m_view, true)) << "already shown";
  m_stage->Lock();
  m_view->CloseByOutsideTouch();
  m_stage->Unlock();
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_TRUE(PassUntil([&] { return m_posted->Count(GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN, root.get()) == 1; }));
  EXPECT_TRUE(PassUntil([&] { return CountColour(Frame(), 0, 0, kClientWidth, kClientHeight, kPageColour) == 0; }));
  EXPECT_EQ(m_posted->Count(GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN, root.get()), 1u);
  EXPECT_TRUE(m_view->GetCurrentUrl().find("/html?html=") != std::string::npos);
}

TEST_F(ShellWebViewsTest, APageScriptReceivesTheMessagesIdAndPayloadAsData) {
  m_view = MakeView();
  const auto titles = ListenToTitles(*m_view);
  EXPECT_FALSE(m_view->SendMessageToPage(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_VIEW_CONFIRM_EXIT, CTndVariant()))
      << "no browser yet";
  const std::string page =
      "<html><head><script>"
      "function onClientMessage(id, json) { var p = JSON.parse(json);"
      " document.title = id + '|' + p.text + '|' + p.n + '|' + (typeof json); }"
      "</script></head><body bgcolor=\"#336699\"></body></html>";
  ASSERT_TRUE(OpenPage(*m_view, page));
  ASSERT_TRUE(PassUntilBound());
  CTndVariant payload;
  const std::string text = "say \"hi\" </script><script>document.title='escaped'</script>\\ \xc3\xa9";
  payload.SetKey("text", text.c_str());
  payload.SetKey("n", 5);
  ASSERT_TRUE(m_view->SendMessageToPage(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_VIEW_CONFIRM_EXIT, payload));
  EXPECT_TRUE(PassUntilTitle("113194|" + text + "|5|string"));
  const auto seen = Titles();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "escaped"), 0);

  ASSERT_TRUE(m_view->SendMessageToPage(7, CTndVariant("plain")));
  EXPECT_TRUE(PassUntilTitle("7|undefined|undefined|string"));
}

TEST_F(ShellWebViewsTest, APageClosingItselfHidesTheViewAndPosts111203) {
  m_view = MakeView();
  const auto root = m_view->GetRootObject();
  const auto titles = ListenToTitles(*m_view);
  ASSERT_TRUE(OpenPage(*m_view, kColouredPage));
  ASSERT_TRUE(PassUntilBound());
  RunInPage("closeWebView();");
  ASSERT_TRUE(
      PassUntil([&] { return m_posted->Count(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED, root.get()) == 1; }));
  EXPECT_TRUE(PassUntil([&] { return m_posted->Count(GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN, root.get()) == 1; }));
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(platform::browser::CBrowserProcess::GetBrowsers().size(), 1u) << "the view took the closing over";
}

TEST_F(ShellWebViewsTest, ClearingTheSessionRemovesThePagesCookies) {
  m_view = MakeView();
  m_view->SetLoginMode(COperatorWebUIView::kLoginPage);
  EXPECT_EQ(m_view->GetState(), COperatorWebUIView::kLoginPage);
  m_view->SetState(5);
  EXPECT_EQ(m_view->GetLoginMode(), COperatorWebUIView::kOrdinaryPage);
  auto cookies = platform::browser::CCookieManager::GetGlobalManager();
  platform::browser::SCookie other;
  other.name = "kept";
  other.value = "1";
  other.path = "/";
  ASSERT_TRUE(cookies->SetCookie("http://localhost/", other));

  const std::string login = m_server.Url("/cookies/set?CASTGC=TGT-1&lang=fr");
  m_view->SetUrl(login);
  ASSERT_TRUE(ShowLocked(*m_view, true));
  ASSERT_TRUE(PassUntil([&] { return m_view->GetCurrentUrl() == login; }));
  const std::string root = m_server.Url("/");
  const auto sent = [&](const std::string& url) {
    std::vector<std::string> pairs;
    for (const auto& cookie : cookies->GetCookiesFor(url)) {
      pairs.push_back(cookie.name + "=" + cookie.value);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  };
  EXPECT_EQ(sent(root), (std::vector<std::string>{"CASTGC=TGT-1", "lang=fr"}));

  m_view->ClearSession();
  EXPECT_TRUE(sent(root).empty());
  EXPECT_EQ(sent("http://localhost/"), std::vector<std::string>{"kept=1"}) << "another origin's cookies stay";
  EXPECT_EQ(m_view->GetCurrentUrl(), "");
}

TEST_F(ShellWebViewsTest, PageScriptsProtectAndUnprotectThroughTheHelper) {
  m_view = MakeView();
  const auto titles = ListenToTitles(*m_view);
  ASSERT_TRUE(OpenPage(*m_view, kColouredPage));
  ASSERT_TRUE(PassUntilBound());
  RunInPage(
      "var kept = 'player \"7\" </script> \\u00e9';"
      "protectData(kept).success(function (p) { window.protectedText = p;"
      " unprotectData(p).success(function (back) {"
      "  document.title = 'back ' + (back === kept) + ' ' + (p.indexOf('player') < 0); }); });");
  ASSERT_TRUE(PassUntilTitle("back true true"));

  // The key file is private to the user, under "cache:".
  const std::string keyFile = COperatorWebUIPage::KeyFilePath();
  EXPECT_EQ(keyFile, m_home.DataFolder() + "MorvikPoker/" + COperatorWebUIPage::kKeyFileName);
  struct stat status {};
  ASSERT_EQ(::stat(keyFile.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // What the client keeps for the page reads back here with the same key,
  // and a text under another key, or changed, answers false.
  std::string mine;
  ASSERT_TRUE(platform::protection::Protect(keyFile, "from the client", mine));
  std::string otherKey;
  ASSERT_TRUE(platform::protection::Protect(m_home.DataFolder() + "other.key", "x", otherKey));
  RunInPage(
      "unprotectData('" + mine +
      "').success(function (a) {"
      " unprotectData('" +
      otherKey +
      "').success(function (b) {"
      "  var t = window.protectedText;"
      "  unprotectData(t.substr(0, 10) + (t.charAt(10) === 'B' ? 'C' : 'B') + t.substr(11)).success(function (c) {"
      "   unprotectData(42).success(function (d) {"
      "    document.title = [a, b, c, d].join('|'); }); }); }); });");
  EXPECT_TRUE(PassUntilTitle("from the client|false|false|false")) << testing::PrintToString(Titles());

  // Before "cache:" is known there is no key file to use, and none is made
  // in the working directory.
  CTndPathResolver::GetInstance()->ResetForTests();
  EXPECT_EQ(COperatorWebUIPage::KeyFilePath(), "");
  RunInPage("protectData('x').success(function (p) { document.title = 'without a key ' + p; });");
  EXPECT_TRUE(PassUntilTitle("without a key false"));
  EXPECT_FALSE(std::filesystem::exists(COperatorWebUIPage::kKeyFileName));
}

TEST_F(ShellWebViewsTest, APageOfAnotherOriginCannotReachTheProtectionFunctions) {
  m_view = MakeView();
  const auto titles = ListenToTitles(*m_view);
  ASSERT_TRUE(OpenPage(*m_view, kColouredPage));
  ASSERT_TRUE(PassUntilBound());
  RunInPage("location.href = '" + Page("<html><head><title>foreign</title></head></html>", "localhost") + "';");
  ASSERT_TRUE(PassUntilTitle("foreign"));
  RunInPage(
      "if (typeof protectData === 'function') { protectData('x').success(function () { document.title = 'leak'; }); }"
      "document.title = 'tried';");
  ASSERT_TRUE(PassUntilTitle("tried"));
  RunInPage("document.title = 'later';");
  ASSERT_TRUE(PassUntilTitle("later"));
  const auto seen = Titles();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "leak"), 0);
  EXPECT_FALSE(std::filesystem::exists(COperatorWebUIPage::KeyFilePath())) << "no key was ever needed";
}

TEST_F(ShellWebViewsTest, NoCallbackReachesAViewDestroyedWhileItsPageLoads) {
  m_view = MakeView();
  const auto titles = ListenToTitles(*m_view);
  const auto root = m_view->GetRootObject();
  m_view->SetUrl(Page(kColouredPage));
  ASSERT_TRUE(ShowLocked(*m_view, true));
  m_view.reset();
  ASSERT_TRUE(PassUntilNoBrowser());
  for (int pass = 0; pass < 20; ++pass) Pass();
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(m_posted->Count(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED, root.get()), 0u);

  // A new view takes the same object and opens the page afresh.
  m_view = MakeView();
  EXPECT_EQ(m_view->GetRootObject(), root);
  const auto again = ListenToTitles(*m_view);
  ASSERT_TRUE(OpenPage(*m_view, kColouredPage));
  EXPECT_TRUE(PassUntilTitle("operator page"));
}

TEST_F(ShellWebViewsTest, TheInterventionViewLoadsItsAddressWhenShown) {
  m_intervention = std::make_shared<CRGInterventionWebView>();
  m_intervention->SetCreator(&m_creator);
  m_stage->Lock();
  ASSERT_TRUE(m_intervention->Create(m_stage->shared_from_this(), m_definitions));
  m_stage->Unlock();
  CTndVariant payload;
  payload.SetKey("url", 5);
  m_intervention->SetUrl(payload);
  EXPECT_EQ(m_intervention->GetUrl(), "") << "a url that is no text";
  payload.SetKey("url", Page(kColouredPage).c_str());
  m_intervention->SetUrl(payload);
  EXPECT_FALSE(PassUntil([] { return Browser() != nullptr; }, 200)) << "nothing loads before Show";
  ASSERT_TRUE(ShowLocked(*m_intervention, true));
  ASSERT_TRUE(PassUntilPixel(kClientWidth / 2, kClientHeight / 2, kPageColour));
  Picture("rg_intervention_web_view.png");

  const auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, kClientWidth / 2, 29), kPanelColour) << "the panel above the page";
  EXPECT_EQ(PixelAt(frame, 2, kClientHeight / 2), 0xFFC107FFu) << "the panel's edge";
  EXPECT_EQ(PixelAt(frame, 7, kClientHeight / 2), kPageColour) << "the page inside the panel";
  EXPECT_NE(PixelAt(frame, kClientWidth / 2, kClientHeight - 2), kPageColour);
  EXPECT_GT(CountWhite(frame, 0, 0, kClientWidth - 40, 30), 30) << "the English title";

  auto* page = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(CRGInterventionWebView::kPageName));
  ASSERT_NE(page, nullptr);
  const auto titles = ListenToTitles(*page);
  ASSERT_TRUE(PassUntilBound("closeWebView"));
  RunInPage("closeWebView();");
  ASSERT_TRUE(PassUntil([&] { return !m_intervention->IsShown(); }));
  EXPECT_TRUE(PassUntil([&] { return CountColour(Frame(), 0, 0, kClientWidth, kClientHeight, kPageColour) == 0; }));
}

// The web login page: the element's ticket once its bindings are ready, each
// new ticket of the page function once, a registration link of its main
// frame; after the first it is hidden and disabled.
TEST_F(ShellWebViewsTest, TheWebLoginPageGivesEachTicketOnceAndHidesItself) {
  CTndVariant record;
  record.SetKey("type", CWebLoginUI::kTypeName);
  record.SetKey("name", "webLoginUI");
  record.SetKey("layout_width", "match_parent");
  record.SetKey("layout_height", "match_parent");
  record.SetKey("url", Page("<html><head><title>login</title></head><body><div id=\"clientTicket\">T7</div>"
                            "</body></html>")
                           .c_str());
  const std::shared_ptr<libvint::CDisplayObject> object = m_creator.CreateFromDefinition(record);
  auto page = std::dynamic_pointer_cast<CWebLoginUI>(object);
  ASSERT_TRUE(page);
  m_stage->Lock();
  m_stage->AddChild(object);
  TalmirOpenWebPage(object, *page);
  m_stage->Unlock();
  const auto tickets = [&] { return m_posted->Count(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, object.get()); };
  ASSERT_TRUE(PassUntil([&] { return tickets() == 1; }));
  EXPECT_FALSE(object->IsVisible());
  EXPECT_FALSE(object->IsEnabled());
  RunInPage("zuzorEdeveLoginWithTicket('T7'); zuzorEdeveLoginWithTicket('T8'); zuzorEdeveLoginWithTicket('');");
  ASSERT_TRUE(PassUntil([&] { return tickets() == 2; }));
  RunInPage("location.href = 'zuzoredeve://registration?tgt=T9';");
  ASSERT_TRUE(PassUntil([&] { return tickets() == 3; }));
  RunInPage("zuzorEdeveLoginWithTicket('T9'); document.title = 'after';");
  ASSERT_TRUE(PassUntil([&] { return Browser() && Browser()->GetMainFrame() != nullptr; }));
  EXPECT_EQ(tickets(), 3u) << "the link's ticket is the last one";
  // The page looked for its configured address in the process's container.
  tndpokerlib::TndReleasePokerServiceContainer();
}

}  // namespace
