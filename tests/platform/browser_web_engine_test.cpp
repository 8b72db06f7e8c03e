#include <curl/curl.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/client.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/display_handler.h"
#include "platform/browser/frame.h"
#include "platform/browser/life_span_handler.h"
#include "platform/browser/load_handler.h"
#include "platform/browser/render_handler.h"
#include "platform/browser/request.h"
#include "platform/browser/request_handler.h"
#include "platform/browser/resource_request_handler.h"
#include "platform/browser/response.h"
#include "platform/gpu/png_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"

namespace platform::browser {
namespace {

std::string Encode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Sets the body the server answers on /canned/<path>.
bool SetCannedReply(const CTestHttpServer& server, const std::string& path, const std::vector<uint8_t>& body) {
  CURL* curl = curl_easy_init();
  const std::string url = server.Url("/canned-reply/" + path);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  return result == CURLE_OK && status == 200;
}

uint16_t ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The engine's processes this program started that still run: (pid, name).
std::vector<std::pair<int, std::string>> EngineChildren() {
  std::vector<std::pair<int, std::string>> found;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string pid, name, state;
    long parent = 0;
    if (!(stat >> pid >> name >> state >> parent) || parent != getpid()) {
      continue;
    }
    if (name.find("WPE") != std::string::npos) {
      found.emplace_back(std::stoi(pid), name);
    }
  }
  if (proc != nullptr) {
    closedir(proc);
  }
  return found;
}

// A client painting into a frame of its own, with the load events it heard.
class CWebEngineTestClient : public CClient,
                             public CRenderHandler,
                             public CLoadHandler,
                             public CDisplayHandler,
                             public CRequestHandler,
                             public CLifeSpanHandler,
                             public CResourceRequestHandler,
                             public std::enable_shared_from_this<CWebEngineTestClient> {
 public:
  CWebEngineTestClient(int32_t width, int32_t height) : m_width(width), m_height(height) {}

  std::shared_ptr<CRenderHandler> GetRenderHandler() override { return shared_from_this(); }
  std::shared_ptr<CLoadHandler> GetLoadHandler() override { return shared_from_this(); }
  std::shared_ptr<CDisplayHandler> GetDisplayHandler() override { return shared_from_this(); }
  std::shared_ptr<CRequestHandler> GetRequestHandler() override { return shared_from_this(); }
  std::shared_ptr<CLifeSpanHandler> GetLifeSpanHandler() override { return shared_from_this(); }

  bool OnProcessMessageReceived(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>& frame,
                                EProcessId source, const std::shared_ptr<CProcessMessage>& message) override {
    std::string line =
        message->GetName() + (source == EProcessId::kRenderer ? " from " : " from? ") + frame->GetIdentifier() + ":";
    const auto& arguments = *message->GetArgumentList();
    for (size_t index = 0; index < arguments.GetSize(); ++index) {
      switch (arguments.GetType(index)) {
        case EValueType::kBool:
          line += arguments.GetBool(index) ? " b:true" : " b:false";
          break;
        case EValueType::kInt:
          line += " i:" + std::to_string(arguments.GetInt(index));
          break;
        case EValueType::kDouble:
          line += " d:" + std::to_string(arguments.GetDouble(index));
          break;
        case EValueType::kString:
          line += " s:" + arguments.GetString(index);
          break;
        case EValueType::kEmpty:
          line += " null";
          break;
      }
    }
    messages.push_back(line);
    return true;
  }

  bool OnBeforeBrowse(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                      const std::shared_ptr<CRequest>& request, bool, bool isRedirect) override {
    browsed.push_back((isRedirect ? "redirect " : "browse ") + request->GetURL());
    return !veto.empty() && request->GetURL().find(veto) != std::string::npos;
  }
  void OnRenderProcessTerminated(const std::shared_ptr<CBrowser>&) override { ++terminations; }
  std::shared_ptr<CResourceRequestHandler> GetResourceRequestHandler(const std::shared_ptr<CBrowser>&,
                                                                     const std::shared_ptr<CFrame>&,
                                                                     const std::shared_ptr<CRequest>&, bool, bool,
                                                                     const std::string&, bool&) override {
    return shared_from_this();
  }
  // Keeps each response's Set-Cookie values, ordered.
  bool OnResourceResponse(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                          const std::shared_ptr<CRequest>&, const std::shared_ptr<CResponse>& response) override {
    std::vector<std::string> cookies;
    for (const auto& [name, value] : response->GetHeaderMap()) {
      if (name == "Set-Cookie") {
        cookies.push_back(value);
      }
    }
    std::sort(cookies.begin(), cookies.end());
    setCookies.push_back(cookies);
    return false;
  }
  bool OnBeforePopup(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, int, const std::string& url,
                     const std::string&, bool) override {
    popups.push_back(url);
    return true;
  }

  void GetViewRect(const std::shared_ptr<CBrowser>&, SRect& rect) override { rect = SRect{0, 0, m_width, m_height}; }
  void OnPaint(const std::shared_ptr<CBrowser>&, EPaintElementType type, const std::vector<SRect>& dirtyRects,
               const void* buffer, int width, int height) override {
    if (type != EPaintElementType::kView) {
      return;
    }
    ++paints;
    paintWidth = width;
    paintHeight = height;
    lastDirty = dirtyRects;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    frame.assign(bytes, bytes + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  }
  void OnLoadEnd(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>& frame, int status) override {
    loads.push_back("end " + std::to_string(status) + " " + frame->GetURL());
  }
  void OnLoadError(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, int code, const std::string&,
                   const std::string& url) override {
    loads.push_back("error " + std::to_string(code) + " " + url);
  }
  void OnTitleChange(const std::shared_ptr<CBrowser>&, const std::string& text) override { title = text; }

  void SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
  }
  // The painted pixel as 0xAARRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= paintWidth || y >= paintHeight) {
      return 0;
    }
    const uint8_t* p = frame.data() + (static_cast<size_t>(y) * static_cast<size_t>(paintWidth) + x) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
  }

  int paints = 0;
  int paintWidth = 0;
  int paintHeight = 0;
  std::vector<SRect> lastDirty;
  std::vector<uint8_t> frame;
  std::vector<std::string> loads;
  std::string title;
  std::vector<std::string> browsed;
  std::vector<std::string> popups;
  std::vector<std::string> messages;
  std::vector<std::vector<std::string>> setCookies;
  int terminations = 0;
  std::string veto;

 private:
  int32_t m_width;
  int32_t m_height;
};

class WebEngineBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    SSettings settings;
    settings.windowlessRenderingEnabled = true;
    settings.webExtensionDirectory = TND_WEB_EXTENSION_DIR;
    ASSERT_TRUE(CBrowserProcess::Initialize(SMainArgs{}, settings, nullptr, nullptr));
  }
  void TearDown() override {
    for (const auto& browser : CBrowserProcess::GetBrowsers()) {
      browser->GetHost()->CloseBrowser(true);
    }
    CBrowserProcess::Shutdown();
  }

  std::shared_ptr<CBrowser> Open(const std::shared_ptr<CWebEngineTestClient>& client, const std::string& url,
                                 uint32_t background = 0xFFFFFFFF) {
    SWindowInfo window;
    window.windowless = true;
    SBrowserSettings settings;
    settings.backgroundColor = background;
    settings.windowlessFrameRate = 60;
    if (!CBrowserProcess::CreateBrowser(window, client, url, settings)) {
      return nullptr;
    }
    const auto browsers = CBrowserProcess::GetBrowsers();
    return browsers.empty() ? nullptr : browsers.back();
  }

  static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      CBrowserProcess::DoMessageLoopWork();
      if (done()) {
        return true;
      }
      CBrowserProcess::WaitForWork(20);
    }
    return done();
  }

  std::string PageUrl(const std::string& html) const { return m_server.Url("/html?html=" + Encode(html)); }

  // Loads the URL in a new browser until the load ends or fails; the event.
  std::string LoadOutcome(const std::string& url, const std::shared_ptr<CWebEngineTestClient>& client =
                                                      std::make_shared<CWebEngineTestClient>(32, 32)) {
    if (Open(client, url) == nullptr || !PumpUntil([&] { return !client->loads.empty(); })) {
      return "no load event";
    }
    return client->loads.front();
  }

  CTestHttpServer m_server;
};

constexpr const char* kStyledPage = R"HTML(<!DOCTYPE html>
<html><head><title>styled</title><style>
body { margin: 0; background: #204080; }
div, img { position: absolute; width: 40px; height: 40px; top: 10px; }
#box { left: 10px; background: #ff8000; }
#image { left: 60px; }
#changed { left: 110px; background: #00ff00; }
#text { left: 10px; top: 60px; width: 180px; height: 40px; font: bold 36px sans-serif; color: #ffffff; }
</style></head><body>
<div id="box"></div><img id="image" src="/canned/web/square.png"><div id="changed"></div><div id="text">Hello</div>
<script>
document.getElementById('changed').style.background = '#ff00ff';
document.getElementById('image').onload = function () { document.title = 'image ' + this.naturalWidth; };
</script></body></html>)HTML";

TEST_F(WebEngineBrowserTest, ServedPageWithStylesImageAndScriptPaintsItsColours) {
  platform::gpu::SRgbaImage square{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
  for (size_t offset = 0; offset < square.pixels.size(); offset += 4) {
    square.pixels[offset] = 0x10;
    square.pixels[offset + 1] = 0xC0;
    square.pixels[offset + 2] = 0xA0;
    square.pixels[offset + 3] = 0xFF;
  }
  const auto png = platform::gpu::EncodePng(square);
  ASSERT_TRUE(png.has_value());
  ASSERT_TRUE(SetCannedReply(m_server, "web/square.png", *png));

  const auto client = std::make_shared<CWebEngineTestClient>(200, 120);
  const auto browser = Open(client, PageUrl(kStyledPage));
  ASSERT_NE(browser, nullptr);
  const auto painted = [&] {
    return client->Pixel(30, 30) == 0xFFFF8000u && client->Pixel(80, 30) == 0xFF10C0A0u &&
           client->Pixel(130, 30) == 0xFFFF00FFu;
  };
  ASSERT_TRUE(PumpUntil(painted)) << std::hex << client->Pixel(30, 30) << " " << client->Pixel(80, 30) << " "
                                  << client->Pixel(130, 30);
  EXPECT_EQ(client->paintWidth, 200);
  EXPECT_EQ(client->paintHeight, 120);
  EXPECT_EQ(client->Pixel(5, 5), 0xFF204080u) << "the body's background";
  int white = 0;
  for (int32_t y = 60; y < 100; ++y) {
    for (int32_t x = 10; x < 190; ++x) {
      white += client->Pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
    }
  }
  EXPECT_GT(white, 200) << "the text's glyphs are drawn in its colour";
  ASSERT_TRUE(PumpUntil([&] { return client->title == "image 8"; })) << client->title;
  ASSERT_FALSE(client->loads.empty());
  EXPECT_EQ(client->loads.front().rfind("end 200 http://127.0.0.1:", 0), 0u) << client->loads.front();
}

TEST_F(WebEngineBrowserTest, ResizeInvalidateAndFocusRepaint) {
  const auto client = std::make_shared<CWebEngineTestClient>(64, 48);
  const auto browser = Open(client, PageUrl("<body style='margin:0;background:#336699'></body>"));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(60, 40) == 0xFF336699u; }));
  EXPECT_EQ(client->lastDirty.size(), 1u);

  // A repaint asked for gives the whole frame again without a new one.
  const int before = client->paints;
  browser->GetHost()->Invalidate(EPaintElementType::kView);
  ASSERT_TRUE(PumpUntil([&] { return client->paints > before; }));
  ASSERT_EQ(client->lastDirty.size(), 1u);
  EXPECT_EQ(client->lastDirty[0].width, 64);
  EXPECT_EQ(client->lastDirty[0].height, 48);

  client->SetSize(120, 90);
  browser->GetHost()->WasResized();
  ASSERT_TRUE(PumpUntil([&] { return client->paintWidth == 120 && client->Pixel(110, 80) == 0xFF336699u; }));
  EXPECT_EQ(client->paintHeight, 90);

  // Without focus the page still runs, and its change is painted as a band.
  browser->GetHost()->SetFocus(false);
  browser->GetMainFrame()->ExecuteJavaScript("document.body.style.background = '#993366';", "", 0);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(110, 80) == 0xFF993366u; }));
  const SRect dirty = client->lastDirty.at(0);
  EXPECT_EQ(dirty.width, 120);
  EXPECT_GT(dirty.height, 0);
}

TEST_F(WebEngineBrowserTest, TransparentBrowserLeavesPagesWithoutBackgroundClear) {
  const auto client = std::make_shared<CWebEngineTestClient>(40, 30);
  const auto browser =
      Open(client, PageUrl("<body><div style='width:10px;height:10px;background:#0000ff'></div>"), 0x00FFFFFF);
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->paints > 0 && (client->Pixel(35, 25) >> 24) == 0; }))
      << std::hex << client->Pixel(35, 25);
}

TEST_F(WebEngineBrowserTest, ShutdownLeavesNoEngineProcess) {
  const auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  ASSERT_NE(Open(client, PageUrl("<body style='background:#123456'></body>")), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(16, 16) == 0xFF123456u; }));
  EXPECT_FALSE(EngineChildren().empty()) << "the page runs in an engine process";
  TearDown();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!EngineChildren().empty() && std::chrono::steady_clock::now() < deadline) {
    CBrowserProcess::WaitForWork(20);
  }
  EXPECT_TRUE(EngineChildren().empty()) << EngineChildren().front().second;
  SetUp();
}

// Whether a file whose path holds `name` is mapped into this process.
bool IsMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The engine's libraries cost a process tens of MiB once mapped: a browser
// process maps them with its first page or cookie call, never before. Each
// of these tests is alone in its suite, which CTest runs in a process of its
// own: a test before it in the process would have mapped the engine.
class WebEngineFirstPageTest : public WebEngineBrowserTest {};
class WebEngineFirstCookieTest : public WebEngineBrowserTest {};

TEST_F(WebEngineFirstPageTest, TheEngineIsMappedByTheFirstPageAndNotBefore) {
  for (int step = 0; step < 5; ++step) {
    CBrowserProcess::DoMessageLoopWork();
  }
  EXPECT_FALSE(IsMapped("libWPEWebKit"));
  EXPECT_FALSE(IsMapped("libTanduWebEngine"));
  const std::string url = m_server.Url("/status/404");
  EXPECT_EQ(LoadOutcome(url), "end 404 " + url);
  EXPECT_TRUE(IsMapped("libWPEWebKit"));
}

TEST_F(WebEngineFirstCookieTest, ACookieCallStartsTheEngineWhoseStoreThenHoldsTheCookie) {
  EXPECT_FALSE(IsMapped("libWPEWebKit"));
  SCookie cookie;
  cookie.name = "seat";
  cookie.value = "3";
  const std::string url = m_server.Url("/");
  ASSERT_TRUE(CCookieManager::GetGlobalManager()->SetCookie(url, cookie));
  EXPECT_TRUE(IsMapped("libWPEWebKit"));
  const std::vector<SCookie> cookies = CCookieManager::GetGlobalManager()->GetCookiesFor(url);
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].value, "3");
}

TEST_F(WebEngineBrowserTest, LoadsEndWithTheRealStatusOrTheLayersErrorCode) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
  const struct {
    std::string url;
    std::string outcome;
  } cases[] = {
      {m_server.Url("/status/404"), "end 404 " + m_server.Url("/status/404")},
      {m_server.Url("/status/500"), "end 500 " + m_server.Url("/status/500")},
      {closed, "error -102 " + closed},
      {"file:///etc/hostname", "error -301 file:///etc/hostname"},
      {"data:text/html,<b>x</b>", "error -301 data:text/html,<b>x</b>"},
      {"ftp://127.0.0.1/x", "error -301 ftp://127.0.0.1/x"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(LoadOutcome(entry.url), entry.outcome) << entry.url;
  }
}

TEST_F(WebEngineBrowserTest, FileUrlsLoadOnlyFromTheAllowedFolders) {
  CBrowserProcess::Shutdown();
  CTempDir pages;
  const std::string page = pages.WriteFile("pages/page.html", "<body style='background:#00ff00'></body>");
  pages.WriteFile("outside.html", "<body></body>");
  SSettings settings;
  settings.fileRoots = {pages.Path() + "/pages"};
  ASSERT_TRUE(CBrowserProcess::Initialize(SMainArgs{}, settings, nullptr, nullptr));
  const auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  EXPECT_EQ(LoadOutcome("file://" + page, client), "end 200 file://" + page);
  EXPECT_TRUE(PumpUntil([&] { return client->Pixel(16, 16) == 0xFF00FF00u; }));
  for (const std::string& refused :
       {"file://" + pages.Path() + "/outside.html", "file://" + pages.Path() + "/pages/../outside.html",
        "file://" + pages.Path() + "/pages/missing.html"}) {
    EXPECT_EQ(LoadOutcome(refused).rfind("error -301 file://", 0), 0u) << refused;
  }
}

TEST_F(WebEngineBrowserTest, RedirectsAndVetoesGoThroughBeforeBrowse) {
  const std::string target = PageUrl("<title>target</title>");
  const std::string redirect = m_server.Url("/redirect?to=" + Encode(target));
  auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  EXPECT_EQ(LoadOutcome(redirect, client), "end 200 " + target);
  EXPECT_EQ(client->browsed, (std::vector<std::string>{"browse " + redirect, "redirect " + target}));

  client = std::make_shared<CWebEngineTestClient>(32, 32);
  client->veto = "title%3Etarget";
  EXPECT_EQ(LoadOutcome(redirect, client), "error -3 " + target) << "a stopped redirect ends the load";
  EXPECT_EQ(client->loads.size(), 1u);

  client = std::make_shared<CWebEngineTestClient>(32, 32);
  client->veto = "/redirect";
  EXPECT_EQ(LoadOutcome(redirect, client), "error -3 " + redirect);
  EXPECT_EQ(client->browsed.size(), 1u);
}

TEST_F(WebEngineBrowserTest, TlsErrorsFailTheLoad) {
  CTempDir keys;
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
      keys.Path() + "/key.pem -out " + keys.Path() + "/cert.pem 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  CTestHttpServer tls(keys.Path() + "/cert.pem", keys.Path() + "/key.pem");
  ASSERT_TRUE(tls.IsRunning());
  const std::string url = tls.Url("/html?html=secret");
  EXPECT_EQ(LoadOutcome(url), "error -207 " + url) << "a certificate nobody vouches for is never accepted";
}

TEST_F(WebEngineBrowserTest, NewWindowsReachThePopupHandlingAndNeverOpen) {
  const auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  const std::string popup = m_server.Url("/status/200");
  ASSERT_NE(Open(client, PageUrl("<script>window.open('" + popup + "');</script>")), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !client->popups.empty(); }));
  EXPECT_EQ(client->popups, std::vector<std::string>{popup});
  EXPECT_EQ(CBrowserProcess::GetBrowsers().size(), 1u);
}

TEST_F(WebEngineBrowserTest, PageCallsReachTheClientAndTheAnswerReachesThePage) {
  const auto client = std::make_shared<CWebEngineTestClient>(64, 48);
  const std::string child = PageUrl("<script>parent.postMessage(typeof engine, '*');</script>");
  const std::string page = "<body style='margin:0;background:#000000'><iframe src='" + child +
                           "'></iframe><script>"
                           "window.onmessage = function (e) { engine.SendMessage('sub', e.data); };"
                           "engine.BindingsReady();"
                           "engine.SendMessage('call', 7, 'text', true, 1.5, null);"
                           "</script></body>";
  const auto browser = Open(client, PageUrl(page));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->messages.size() >= 3; })) << client->messages.size();
  const std::string frame = browser->GetMainFrame()->GetIdentifier();
  EXPECT_EQ(client->messages[0], "__bindingsReady from " + frame + ": s:" + frame + " i:0");
  EXPECT_EQ(client->messages[1],
            "__sendMessage from " + frame + ": s:" + frame + " i:0 s:call i:7 s:text b:true d:1.500000 null");
  EXPECT_EQ(client->messages[2], "__sendMessage from " + frame + ": s:" + frame + " i:0 s:sub s:undefined")
      << "sub-frames have no bridge";

  // The client's answer runs in the page and changes what it paints.
  browser->GetMainFrame()->ExecuteJavaScript(
      "document.body.style.background = '#00ff80'; engine.SendMessage('answered', document.title);", "", 0);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(60, 44) == 0xFF00FF80u; }));
  ASSERT_TRUE(PumpUntil([&] { return client->messages.size() >= 4; }));
  EXPECT_EQ(client->messages[3], "__sendMessage from " + frame + ": s:" + frame + " i:0 s:answered s:");
}

TEST_F(WebEngineBrowserTest, BridgeIsMissingOnPagesOfOtherKinds) {
  const auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  const auto browser = Open(client, "about:blank");
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !client->loads.empty(); }));
  browser->GetMainFrame()->ExecuteJavaScript("document.title = typeof engine;", "", 0);
  ASSERT_TRUE(PumpUntil([&] { return !client->title.empty(); }));
  EXPECT_EQ(client->title, "undefined");
}

TEST_F(WebEngineBrowserTest, KilledWebProcessIsReportedAndALaterPageLoads) {
  const auto client = std::make_shared<CWebEngineTestClient>(32, 32);
  const auto browser = Open(client, PageUrl("<body style='background:#111111'></body>"));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(16, 16) == 0xFF111111u; }));
  int killed = 0;
  for (const auto& [pid, name] : EngineChildren()) {
    if (name == "(WPEWebProcess)" && ::kill(pid, SIGKILL) == 0) {
      ++killed;
    }
  }
  ASSERT_EQ(killed, 1);
  ASSERT_TRUE(PumpUntil([&] { return client->terminations == 1; }));
  browser->GetMainFrame()->LoadURL(PageUrl("<body style='background:#222222'></body>"));
  EXPECT_TRUE(PumpUntil([&] { return client->Pixel(16, 16) == 0xFF222222u; })) << std::hex << client->Pixel(16, 16);
  EXPECT_EQ(client->terminations, 1);
}

TEST_F(WebEngineBrowserTest, ClicksTypingAndTheWheelChangeThePage) {
  const auto client = std::make_shared<CWebEngineTestClient>(200, 150);
  const std::string page =
      "<body style='margin:0;height:3000px;background:#000000'>"
      "<input id='field' style='position:absolute;left:0;top:0;width:150px;height:30px;font-size:20px;"
      "border:0;padding:0;background:#ffffff;color:#000000;outline:none'>"
      "<div id='target' style='position:absolute;left:0;top:50px;width:50px;height:50px;background:#ff0000'></div>"
      "<script>"
      "document.getElementById('target').onmousedown = function (e) {"
      "  this.style.background = '#00ff00'; document.title = 'down ' + e.button + ' ' + e.shiftKey; };"
      "document.getElementById('field').onfocus = function () { document.title = 'focused'; };"
      "document.getElementById('field').oninput = function () { document.title = 'value ' + this.value; };"
      "window.onscroll = function () { document.title = 'scrolled ' + (window.scrollY > 0); };"
      "</script></body>";
  const auto browser = Open(client, PageUrl(page));
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return client->Pixel(25, 75) == 0xFFFF0000u; }));
  const auto host = browser->GetHost();

  host->SendMouseMoveEvent(SMouseEvent{25, 75, 0}, false);
  host->SendMouseClickEvent(SMouseEvent{25, 75, kEventFlagShiftDown}, EMouseButton::kLeft, false, 1);
  host->SendMouseClickEvent(SMouseEvent{25, 75, kEventFlagShiftDown}, EMouseButton::kLeft, true, 1);
  ASSERT_TRUE(PumpUntil([&] { return client->title == "down 0 true"; })) << client->title;
  EXPECT_TRUE(PumpUntil([&] { return client->Pixel(25, 75) == 0xFF00FF00u; }));

  host->SendMouseClickEvent(SMouseEvent{75, 15, 0}, EMouseButton::kLeft, false, 1);
  host->SendMouseClickEvent(SMouseEvent{75, 15, 0}, EMouseButton::kLeft, true, 1);
  // The engine queues the mouse and the keys apart: a key sent before the
  // click has focused the field may reach the page first and be lost.
  ASSERT_TRUE(PumpUntil([&] { return client->title == "focused"; })) << client->title;
  const auto type = [&](char16_t character) {
    SKeyEvent key;
    key.type = EKeyEventType::kChar;
    key.character = character;
    key.unmodifiedCharacter = character;
    host->SendKeyEvent(key);
  };
  const auto press = [&](int32_t virtualKey) {
    SKeyEvent key;
    key.windowsKeyCode = virtualKey;
    key.nativeKeyCode = virtualKey;
    key.type = EKeyEventType::kRawKeyDown;
    host->SendKeyEvent(key);
    key.type = EKeyEventType::kKeyUp;
    host->SendKeyEvent(key);
  };
  type(u'H');
  type(u'i');
  type(u'x');
  press(8);
  type(u'!');
  ASSERT_TRUE(PumpUntil([&] { return client->title == "value Hi!"; })) << client->title;
  EXPECT_TRUE(PumpUntil([&] {
    int dark = 0;
    for (int32_t y = 2; y < 28; ++y) {
      for (int32_t x = 0; x < 60; ++x) {
        dark += (client->Pixel(x, y) & 0xFF) < 0x40 ? 1 : 0;
      }
    }
    return dark > 20;
  })) << "the typed text is painted in the field";

  host->SendMouseWheelEvent(SMouseEvent{100, 120, 0}, 0, -120);
  ASSERT_TRUE(PumpUntil([&] { return client->title == "scrolled true"; })) << client->title;
  EXPECT_TRUE(PumpUntil([&] { return client->Pixel(25, 75) == 0xFF000000u; })) << "the page moved up";
}

class CWebCookieNames : public ICookieVisitor {
 public:
  bool Visit(const SCookie& cookie, int, int, bool& deleteCookie) override {
    names.push_back(cookie.name + "=" + cookie.value);
    deleteCookie = cookie.name == remove;
    return true;
  }
  std::vector<std::string> names;
  std::string remove;
};

TEST_F(WebEngineBrowserTest, CookiesPersistInTheCacheFolderAndAreSentReadAndDeleted) {
  CBrowserProcess::Shutdown();
  CTempDir cache;
  const auto start = [&] {
    SSettings settings;
    settings.cachePath = cache.Path() + "/cef";
    settings.persistSessionCookies = 1;
    ASSERT_TRUE(CBrowserProcess::Initialize(SMainArgs{}, settings, nullptr, nullptr));
  };
  // The Cookie header of a request the page makes, its cookies in order.
  const auto cookieTitle = [&] {
    const auto client = std::make_shared<CWebEngineTestClient>(16, 16);
    const std::string page =
        "<script>fetch('/cookies').then(function (r) { return r.text(); })"
        ".then(function (t) { document.title = 'cookies:' + t; });</script>";
    if (Open(client, PageUrl(page)) == nullptr || !PumpUntil([&] { return client->title.rfind("cookies:", 0) == 0; })) {
      return std::string("no answer");
    }
    const std::string title = client->title.substr(8);
    std::vector<std::string> parts;
    for (size_t from = 0; from < title.size();) {
      const size_t end = std::min(title.find("; ", from), title.size());
      parts.push_back(title.substr(from, end - from));
      from = end + 2;
    }
    std::sort(parts.begin(), parts.end());
    std::string sorted;
    for (const std::string& part : parts) {
      sorted += (sorted.empty() ? "" : "; ") + part;
    }
    return sorted;
  };
  start();
  EXPECT_EQ(LoadOutcome(m_server.Url("/cookies/set?sid=YWJj%3D%3D&theme=dark")).rfind("end 200", 0), 0u);
  EXPECT_EQ(cookieTitle(), "sid=YWJj==; theme=dark") << "the server's cookies go with the next request";
  const auto manager = CCookieManager::GetGlobalManager();
  SCookie set;
  set.name = "lang";
  set.value = "en";
  EXPECT_TRUE(manager->SetCookie(m_server.Url("/"), set));
  CWebCookieNames visited;
  EXPECT_TRUE(manager->VisitAllCookies(visited));
  std::sort(visited.names.begin(), visited.names.end());
  EXPECT_EQ(visited.names, (std::vector<std::string>{"lang=en", "sid=YWJj==", "theme=dark"}));

  CBrowserProcess::Shutdown();
  struct stat status {};
  ASSERT_EQ(::stat((cache.Path() + "/cef/cookies.sqlite").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  start();
  EXPECT_EQ(cookieTitle(), "lang=en; sid=YWJj==; theme=dark") << "the cookies outlive the browser process";

  EXPECT_TRUE(manager->DeleteCookies(m_server.Url("/"), "sid"));
  CWebCookieNames removing;
  removing.remove = "lang";
  EXPECT_TRUE(manager->VisitAllCookies(removing));
  EXPECT_EQ(cookieTitle(), "theme=dark");
  EXPECT_TRUE(manager->DeleteCookies(m_server.Url("/"), ""));
  EXPECT_EQ(cookieTitle(), "");
}

// The engine hands responses on without their Set-Cookie lines: the layer
// tells the cookies each main response stored, and never the ones the store
// held before it.
TEST_F(WebEngineBrowserTest, MainResponsesTellTheCookiesTheyStoredAsSetCookieLines) {
  SCookie earlier;
  earlier.name = "lang";
  earlier.value = "en";
  ASSERT_TRUE(CCookieManager::GetGlobalManager()->SetCookie(m_server.Url("/"), earlier));
  const auto setting = [&](const std::vector<std::string>& lines) {
    std::string query;
    for (const std::string& line : lines) {
      query += (query.empty() ? "?" : "&") + std::string("header=") + Encode("Set-Cookie:" + line);
    }
    return m_server.Url("/status/200" + query);
  };
  // The name=value of each line, and whether a line says HttpOnly.
  const auto pairs = [](const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      found.push_back(line.substr(0, line.find(';')) + (line.find("HttpOnly") != std::string::npos ? " http" : ""));
    }
    return found;
  };
  const auto client = std::make_shared<CWebEngineTestClient>(16, 16);
  const auto browser = Open(client, setting({"sid=YWJjZA==; Path=/; HttpOnly", "theme=dark; Path=/"}));
  ASSERT_NE(browser, nullptr);
  const auto loaded = [&](size_t count) { return PumpUntil([&] { return client->loads.size() >= count; }); };
  ASSERT_TRUE(loaded(1));
  ASSERT_EQ(client->setCookies.size(), 1u);
  EXPECT_EQ(pairs(client->setCookies[0]), (std::vector<std::string>{"sid=YWJjZA== http", "theme=dark"}));

  const struct {
    std::vector<std::string> sent;
    bool redirected;
    std::vector<std::string> told;
  } kLoads[] = {
      {{}, false, {}},                                           // the URL's cookies are not the response's
      {{"theme=light; Path=/"}, false, {"theme=light"}},         // a changed value
      {{"theme=light; Path=/", "n=1; Path=/"}, false, {"n=1"}},  // one unchanged, one new
      {{"r=1; Path=/"}, true, {"r=1"}},                          // the response a redirect led to
  };
  for (const auto& load : kLoads) {
    const size_t before = client->loads.size();
    const std::string url = setting(load.sent);
    browser->GetMainFrame()->LoadURL(load.redirected ? m_server.Url("/redirect?to=" + Encode(url)) : url);
    ASSERT_TRUE(loaded(before + 1));
    ASSERT_EQ(client->setCookies.size(), before + 1);
    EXPECT_EQ(pairs(client->setCookies.back()), load.told) << client->loads.back();
  }
}

}  // namespace
}  // namespace platform::browser
