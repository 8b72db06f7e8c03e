#include "platform/browser/frame.h"

namespace platform::browser {

CFrame::CFrame(std::weak_ptr<IFrameHost> host, std::string identifier, bool isMain)
    : m_host(std::move(host)), m_identifier(std::move(identifier)), m_isMain(isMain) {}

std::string CFrame::GetURL() const {
  const std::lock_guard<std::mutex> hold(m_urlLock);
  return m_url;
}

void CFrame::SetURL(const std::string& url) {
  const std::lock_guard<std::mutex> hold(m_urlLock);
  m_url = url;
}

void CFrame::LoadURL(const std::string& url) {
  if (const auto host = m_host.lock()) {
    host->NavigateFrame(m_identifier, url);
  }
}

void CFrame::ExecuteJavaScript(const std::string& code, const std::string& scriptUrl, int startLine) {
  if (const auto host = m_host.lock()) {
    host->ExecuteScriptInFrame(m_identifier, code, scriptUrl, startLine);
  }
}

void CFrame::SendProcessMessage(EProcessId target, const std::shared_ptr<CProcessMessage>& message) {
  if (const auto host = m_host.lock()) {
    host->SendProcessMessageFromFrame(m_identifier, target, message);
  }
}

}  // namespace platform::browser
