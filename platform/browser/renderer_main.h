#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/frame_host.h"
#include "platform/browser/page_sink.h"
#include "platform/browser/wire_channel.h"

namespace platform::browser {

class CFrame;
class CPageContext;
class CRenderProcessHandler;

// The loop of a renderer: reads the browser's frames, keeps one page
// context per frame, runs scripts and timers, and sends page events and
// process messages back. The browser is trusted no more than it must be:
// frames name only frames of the browser the hello named.
class CRendererMain : public IFrameHost, public IPageSink, public std::enable_shared_from_this<CRendererMain> {
 public:
  CRendererMain(int fd, std::shared_ptr<CRenderProcessHandler> handler);
  ~CRendererMain() override;

  // Returns the process's exit code.
  int Run();

  void NavigateFrame(const std::string& frameId, const std::string& url) override;
  void ExecuteScriptInFrame(const std::string& frameId, const std::string& code, const std::string& scriptUrl,
                            int startLine) override;
  void SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                   const std::shared_ptr<CProcessMessage>& message) override;

  void OnPageTitle(const std::string& frameId, const std::string& title) override;
  void OnPagePopup(const std::string& frameId, const std::string& url) override;
  void OnPageNavigate(const std::string& frameId, const std::string& url) override;
  void OnPageConsole(const std::string& frameId, const std::string& text) override;

 private:
  struct SFrameEntry {
    std::shared_ptr<CFrame> frame;
    std::unique_ptr<CPageContext> page;
    // Run at the start of the next document: (code, script URL).
    std::vector<std::pair<std::string, std::string>> startScripts;
  };

  // False when the loop must end.
  bool Handle(const CWireFrame& frame);
  void LoadDocument(const CWireFrame& frame);
  int RunTimers();

  CWireChannel m_channel;
  std::shared_ptr<CRenderProcessHandler> m_handler;
  std::string m_framePrefix;
  std::map<std::string, SFrameEntry> m_frames;
};

}  // namespace platform::browser
