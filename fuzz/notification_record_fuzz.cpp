// Notification records (a definition text: one record, or a list of
// records) given to a table's notification nudge one by one, each then
// clicked, closed, dismissed by another table's broadcast of its id or
// touched for its link. No crash, leak or undefined behaviour; the queue
// never holds more than its cap and a shown nudge always has a notification.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/notification_nudge_ctrl.h"

namespace {

using tndpokerlib::CTndNotificationNudgeCtrl;

constexpr uint32_t kButtonUp = 514;
constexpr const char* kName = "notificationNudgeCtrl";

CTndVariant Parse(const uint8_t* data, size_t size) {
  CTndVariant value;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

template <class T>
std::shared_ptr<T> AddPart(libvint::CDisplayObject& parent, const std::string& suffix) {
  auto part = std::make_shared<T>();
  part->SetName((kName + suffix).c_str());
  parent.AddChild(part);
  return part;
}

void Check(CTndNotificationNudgeCtrl& nudge) {
  if (nudge.QueuedCount() > CTndNotificationNudgeCtrl::kMaxQueued) std::abort();
  if (nudge.IsShown() && nudge.CurrentNotification().GetType() == CTndVariant::TYPE_EMPTY) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant input = Parse(data, size);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->Lock();
  auto root = std::make_shared<libvint::CDisplayObject>();
  root->SetName(kName);
  stage->AddChild(root);
  auto content = AddPart<libvint::CDisplayObject>(*root, "ContainerContent");
  auto close = AddPart<libvint::CDisplayObject>(*root, "ButtonClose");
  AddPart<libvint::CImage>(*content, "ImageObj");
  AddPart<libvint::CTextField>(*content, "TextObj");
  stage->Unlock();
  {
    auto nudge = std::make_shared<CTndNotificationNudgeCtrl>();
    if (!nudge->Create(root, CTndVariant())) std::abort();
    const bool list = input.GetType() == CTndVariant::TYPE_VECTOR;
    const size_t count = list ? input.Count() : 1;
    for (size_t i = 0; i < count; ++i) {
      const CTndVariant& record = list ? *input.GetVector()[i] : input;
      nudge->AddNotification(record);
      nudge->AddNotification(record);
      Check(*nudge);
      stage->Lock();
      content->DispatchEventWith("eventTouchEnd", false, nullptr);
      stage->Unlock();
      nudge->OnMessage(content.get(), kButtonUp, CTndVariant());
      Check(*nudge);
      if (const CTndVariant* id = TndRecord::MemberPointer(record, "id"))
        nudge->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_NOTIFICATION_NUDGE_CLICKED, *id);
      Check(*nudge);
      nudge->OnMessage(close.get(), kButtonUp, CTndVariant());
      Check(*nudge);
    }
    nudge->Show(false);
  }
  stage->Lock();
  stage->RemoveChild(root.get());
  stage->Unlock();
  return 0;
}
