#include "tndpokerlib/table/stage_poster.h"

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"

namespace tndpokerlib {

CTndStagePoster::CTndStagePoster(libvint::IStage* stage) {
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage)) m_stage = object->shared_from_this();
}

void CTndStagePoster::Post(uint32_t id, const CTndVariant& data) const {
  const std::shared_ptr<libvint::CDisplayObject> alive = m_stage.lock();
  auto* stage = dynamic_cast<libvint::IStage*>(alive.get());
  libvint::IWindow* window = stage == nullptr ? nullptr : stage->GetWindow();
  if (window != nullptr) window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(alive), id, data);
}

}  // namespace tndpokerlib
