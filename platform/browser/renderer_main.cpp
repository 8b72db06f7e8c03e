#include "platform/browser/renderer_main.h"

#include "platform/browser/extension.h"
#include "platform/browser/frame.h"
#include "platform/browser/page_context.h"
#include "platform/browser/render_process_handler.h"
#include "platform/browser/renderer_process.h"

namespace platform::browser {

CRendererMain::CRendererMain(int fd, std::shared_ptr<CRenderProcessHandler> handler)
    : m_channel(fd), m_handler(std::move(handler)) {}

CRendererMain::~CRendererMain() = default;

int CRendererMain::Run() {
  if (m_handler) {
    m_handler->OnWebKitInitialized();
  }
  CWireFrame hello;
  if (m_channel.Receive(hello, -1) != CWireChannel::EReceive::kFrame || hello.GetKind() != EFrameKind::kHello ||
      hello.Text(0).empty() || hello.Text(1) != hello.Text(0) + ".0") {
    return CRendererProcess::kExitBadHello;
  }
  m_framePrefix = hello.Text(0) + ".";
  for (;;) {
    CWireFrame frame;
    const CWireChannel::EReceive got = m_channel.Receive(frame, RunTimers());
    if (got == CWireChannel::EReceive::kClosed) {
      return CRendererProcess::kExitConnectionLost;
    }
    if (got != CWireChannel::EReceive::kFrame) {
      continue;
    }
    if (!CWireFrame::IsBrowserToRenderer(frame.GetKind())) {
      return CRendererProcess::kExitBadFrame;
    }
    if (!Handle(frame)) {
      return CRendererProcess::kExitDone;
    }
  }
}

void CRendererMain::NavigateFrame(const std::string& frameId, const std::string& url) { OnPageNavigate(frameId, url); }

void CRendererMain::ExecuteScriptInFrame(const std::string& frameId, const std::string& code,
                                         const std::string& scriptUrl, int) {
  const auto found = m_frames.find(frameId);
  if (found != m_frames.end() && found->second.page) {
    found->second.page->Execute(code, scriptUrl);
  }
}

void CRendererMain::SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                                const std::shared_ptr<CProcessMessage>& message) {
  if (target != EProcessId::kBrowser || !message) {
    return;
  }
  m_channel.Send(CWireFrame(EFrameKind::kProcessMessage)
                     .AddText(frameId)
                     .AddText(message->GetName())
                     .SetList(message->GetArgumentList()));
}

void CRendererMain::OnPageTitle(const std::string& frameId, const std::string& title) {
  m_channel.Send(CWireFrame(EFrameKind::kTitle).AddText(frameId).AddText(title));
}

void CRendererMain::OnPagePopup(const std::string& frameId, const std::string& url) {
  m_channel.Send(CWireFrame(EFrameKind::kPopupRequest).AddText(frameId).AddText(url));
}

void CRendererMain::OnPageNavigate(const std::string& frameId, const std::string& url) {
  m_channel.Send(CWireFrame(EFrameKind::kNavigationRequest).AddText(frameId).AddText(url));
}

void CRendererMain::OnPageConsole(const std::string& frameId, const std::string& text) {
  m_channel.Send(CWireFrame(EFrameKind::kConsole).AddText(frameId).AddText(text));
}

bool CRendererMain::Handle(const CWireFrame& frame) {
  switch (frame.GetKind()) {
    case EFrameKind::kClose:
    case EFrameKind::kQuit:
      return false;
    case EFrameKind::kDocument:
      LoadDocument(frame);
      break;
    case EFrameKind::kExecuteScript:
      ExecuteScriptInFrame(frame.Text(0), frame.Text(1), frame.Text(2), frame.Number(0));
      break;
    case EFrameKind::kDocumentStartScript:
      if (frame.Text(0).compare(0, m_framePrefix.size(), m_framePrefix) == 0) {
        m_frames[frame.Text(0)].startScripts.emplace_back(frame.Text(1), frame.Text(2));
      }
      break;
    case EFrameKind::kProcessMessage: {
      const auto found = m_frames.find(frame.Text(0));
      if (m_handler && found != m_frames.end()) {
        m_handler->OnProcessMessageReceived(found->second.frame, EProcessId::kBrowser,
                                            CProcessMessage::Create(frame.Text(1), frame.List()));
      }
      break;
    }
    default:
      break;
  }
  return true;
}

void CRendererMain::LoadDocument(const CWireFrame& frame) {
  const std::string& frameId = frame.Text(0);
  const bool isMain = frame.Number(0) != 0;
  if (frameId.compare(0, m_framePrefix.size(), m_framePrefix) != 0 || isMain != (frameId == m_framePrefix + "0")) {
    return;
  }
  SFrameEntry& entry = m_frames[frameId];
  entry.page.reset();
  entry.frame = std::make_shared<CFrame>(weak_from_this(), frameId, isMain);
  entry.frame->SetURL(frame.Text(1));
  entry.page = std::make_unique<CPageContext>(entry.frame, *this, RegisteredExtensions());
  std::vector<std::pair<std::string, std::string>> startScripts;
  startScripts.swap(entry.startScripts);
  entry.page->Load(frame.Text(2), startScripts);
}

int CRendererMain::RunTimers() {
  int next = -1;
  for (auto& [frameId, entry] : m_frames) {
    if (!entry.page) {
      continue;
    }
    const int wait = entry.page->RunTimers();
    if (wait >= 0 && (next < 0 || wait < next)) {
      next = wait;
    }
  }
  return next;
}

}  // namespace platform::browser
