#include "tests/browser/engine_harness.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/cef_engine_settings.h"
#include "browser/tandu_cef_engine_impl.h"
#include "foundation/string.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "tests/support/test_http_server.h"

std::string WebExtensionDirectory() { return TND_WEB_EXTENSION_DIR; }

std::string UrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string HtmlPageUrl(const CTestHttpServer& server, const std::string& html, const std::string& host) {
  std::string url = server.Url("/html?html=" + UrlEncode(html));
  const std::string loopback = "127.0.0.1";
  if (host != loopback) {
    url.replace(url.find(loopback), loopback.size(), host);
  }
  return url;
}

std::string ReadTestPage(const std::string& name) {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/browser/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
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

bool IsReaped(int pid) {
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
}

bool WaitUntilReaped(int pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  while (!IsReaped(pid) && std::chrono::steady_clock::now() < deadline) {
    // Readable once the process has ended; its reaping follows at once.
    pollfd ended{handle, POLLIN, 0};
    ::poll(handle >= 0 ? &ended : nullptr, handle >= 0 ? 1 : 0, 10);
  }
  if (handle >= 0) {
    ::close(handle);
  }
  return IsReaped(pid);
}

std::vector<int> WebProcesses() {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    long parent = 0;
    if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name == "(WPEWebProcess)" && state != "Z") {
      found.push_back(std::stoi(pid));
    }
  }
  return found;
}

bool WaitUntilNoWebProcess(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<int> running = WebProcesses();
  while (!running.empty() && std::chrono::steady_clock::now() < deadline) {
    WaitUntilReaped(running.front(), 100);
    running = WebProcesses();
  }
  return running.empty();
}

CEngineHarness::CEngineHarness(const std::string& webExtensionDirectory, int32_t persistSessionCookies)
    : m_violationsAtStart(platform::browser::CBrowserProcess::ThreadViolations()) {
  TanduRodado::CEFEngine::SCEFEngineSettings settings;
  settings.webExtensionDirectory = webExtensionDirectory;
  settings.cacheRoot = "/nonexistent-cache/cef/";
  settings.logFile = "TanduCEF.log";
  settings.logSeverity = 4;
  settings.persistSessionCookies = persistSessionCookies;
  m_engine = static_cast<TanduRodado::CEFEngine::CTanduCEFEngineImpl*>(
      TanduRodado::CEFEngine::TndCreateCEFEngine(settings, this));
}

CEngineHarness::~CEngineHarness() { Shutdown(); }

bool CEngineHarness::OpenBrowser(CRecordingListener& listener, const std::string& url, int32_t width, int32_t height,
                                 bool contextMenuEnabled, bool transparent) {
  TanduRodado::CEFEngine::SCEFBrowserParams params;
  params.width = width;
  params.height = height;
  params.contextMenuEnabled = contextMenuEnabled;
  params.transparent = transparent;
  m_engine->CreateBrowser(params, url, &listener);
  return PumpUntil([&listener] { return listener.Client() != nullptr; });
}

bool CEngineHarness::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    m_engine->DoMessageLoopWork();
    if (done()) {
      return true;
    }
    platform::browser::CBrowserProcess::WaitForWork(20);
  }
  return done();
}

std::shared_ptr<platform::browser::CBrowser> CEngineHarness::LastBrowser() const {
  const auto browsers = platform::browser::CBrowserProcess::GetBrowsers();
  return browsers.empty() ? nullptr : browsers.back();
}

int CEngineHarness::NewThreadViolations() const {
  return platform::browser::CBrowserProcess::ThreadViolations() - m_violationsAtStart;
}

void CEngineHarness::Shutdown() {
  if (m_engine != nullptr) {
    for (const auto& browser : platform::browser::CBrowserProcess::GetBrowsers()) {
      browser->GetHost()->CloseBrowser(true);
    }
  }
  ShutdownLeavingBrowsersOpen();
}

void CEngineHarness::ShutdownLeavingBrowsersOpen() {
  if (m_engine != nullptr) {
    m_engine->Shutdown();
    m_engine = nullptr;
  }
}
