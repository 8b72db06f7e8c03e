#pragma once

#include <memory>
#include <string>

#include "platform/browser/list_value.h"

namespace platform::browser {

// Which process a process message comes from or goes to.
enum class EProcessId { kBrowser, kRenderer };

// A named message with an argument list, sent between the browser process
// and a page's web process (the helper's extension there).
//   auto message = CProcessMessage::Create("__bindingsReady");
//   message->GetArgumentList()->SetString(0, frameId);
class CProcessMessage {
 public:
  static std::shared_ptr<CProcessMessage> Create(const std::string& name);
  static std::shared_ptr<CProcessMessage> Create(const std::string& name, std::shared_ptr<CListValue> arguments);

  const std::string& GetName() const { return m_name; }
  const std::shared_ptr<CListValue>& GetArgumentList() const { return m_arguments; }

 private:
  std::string m_name;
  std::shared_ptr<CListValue> m_arguments;
};

}  // namespace platform::browser
