#include "tndpokerlib/shell/message_box_request.h"

namespace tndpokerlib {

SMessageBoxRequest SMessageBoxRequest::FromRecord(const CTndVariant& record) {
  SMessageBoxRequest request;
  CTndVariant* value = nullptr;
  if (record.TryGet("text", &value)) request.text = value->ToString();
  if (record.TryGet("footer", &value)) request.footerText = value->ToString();
  if (record.TryGet("buttons", &value)) {
    if (value->GetType() == CTndVariant::TYPE_VECTOR) {
      request.buttons = *value;
      request.buttonCount = static_cast<uint32_t>(value->Count());
    } else {
      request.buttonCount = static_cast<uint32_t>(value->ToUInt64());
    }
  }
  if (request.buttonCount == 0) request.buttonCount = 1;
  if (record.TryGet("userParam", &value)) request.userValue = *value;
  if (record.TryGet("resultFunc", &value) && value->GetOpaque() != 0) {
    request.resultFunction = reinterpret_cast<TndMessageBoxResultFunc>(value->GetOpaque());
  }
  return request;
}

}  // namespace tndpokerlib
