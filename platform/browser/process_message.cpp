#include "platform/browser/process_message.h"

namespace platform::browser {

std::shared_ptr<CProcessMessage> CProcessMessage::Create(const std::string& name) {
  return Create(name, CListValue::Create());
}

std::shared_ptr<CProcessMessage> CProcessMessage::Create(const std::string& name,
                                                         std::shared_ptr<CListValue> arguments) {
  auto message = std::make_shared<CProcessMessage>();
  message->m_name = name;
  message->m_arguments = arguments ? std::move(arguments) : CListValue::Create();
  return message;
}

}  // namespace platform::browser
