#include "helper/tandu_cef_v8_handler.h"

#include "platform/browser/frame.h"
#include "platform/browser/process_message.h"
#include "platform/browser/v8_context.h"

namespace TanduRodado::CEFBrowser {

namespace {

using platform::browser::CListValue;
using platform::browser::CProcessMessage;
using platform::browser::CV8Value;

// A bool, integer, double or string keeps its type; anything else is empty.
void SetArgument(CListValue& list, size_t index, const CV8Value& value) {
  if (value.IsBool()) {
    list.SetBool(index, value.GetBoolValue());
  } else if (value.IsInt()) {
    list.SetInt(index, value.GetIntValue());
  } else if (value.IsDouble()) {
    list.SetDouble(index, value.GetDoubleValue());
  } else if (value.IsString()) {
    list.SetString(index, value.GetStringValue());
  } else {
    list.SetNull(index);
  }
}

bool SendFromCurrentFrame(const std::shared_ptr<CProcessMessage>& message) {
  const auto context = platform::browser::CV8Context::GetCurrentContext();
  if (!context || !context->GetFrame()) {
    return false;
  }
  const auto& frame = context->GetFrame();
  message->GetArgumentList()->SetString(0, frame->GetIdentifier());
  message->GetArgumentList()->SetInt(1, 0);
  frame->SendProcessMessage(platform::browser::EProcessId::kBrowser, message);
  return true;
}

}  // namespace

bool CTanduCEFV8Handler::Execute(const std::string& name, const std::shared_ptr<CV8Value>&,
                                 const std::vector<std::shared_ptr<CV8Value>>& arguments, std::shared_ptr<CV8Value>&,
                                 std::string&) {
  if (name == "BindingsReady") {
    SendFromCurrentFrame(CProcessMessage::Create("__bindingsReady"));
    return true;
  }
  if (name == "SendMessage") {
    if (arguments.empty()) {
      return true;
    }
    const auto message = CProcessMessage::Create("__sendMessage");
    for (size_t index = 0; index < arguments.size(); ++index) {
      SetArgument(*message->GetArgumentList(), index + 2, arguments[index] ? *arguments[index] : CV8Value());
    }
    SendFromCurrentFrame(message);
    return true;
  }
  return name == "TriggerEvent";
}

}  // namespace TanduRodado::CEFBrowser
