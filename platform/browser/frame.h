#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/browser/frame_host.h"
#include "platform/browser/process_message.h"

namespace platform::browser {

// One document frame of a browser: the main frame or a sub-frame, named by
// a string identifier. In the browser process LoadURL and ExecuteJavaScript
// must be called on the UI thread; in a renderer SendProcessMessage sends to
// the browser process. A frame whose host is gone does nothing.
class CFrame {
 public:
  CFrame(std::weak_ptr<IFrameHost> host, std::string identifier, bool isMain);

  const std::string& GetIdentifier() const { return m_identifier; }
  bool IsMain() const { return m_isMain; }
  // The URL of the document the frame shows; any thread.
  std::string GetURL() const;
  void SetURL(const std::string& url);

  void LoadURL(const std::string& url);
  void ExecuteJavaScript(const std::string& code, const std::string& scriptUrl, int startLine);
  void SendProcessMessage(EProcessId target, const std::shared_ptr<CProcessMessage>& message);

 private:
  std::weak_ptr<IFrameHost> m_host;
  std::string m_identifier;
  bool m_isMain;
  mutable std::mutex m_urlLock;
  std::string m_url;
};

}  // namespace platform::browser
