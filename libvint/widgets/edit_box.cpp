#include "libvint/widgets/edit_box.h"

#include <new>

namespace libvint {

std::shared_ptr<CEditBox> CEditBox::Create() {
  try {
    return std::make_shared<CEditBox>();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::shared_ptr<CDisplayObject> CEditBox::CreateFromDefinition(const CTndVariant& record) {
  std::shared_ptr<CEditBox> box = Create();
  if (box && record.GetType() == CTndVariant::TYPE_MAP) box->LoadDefinition(record);
  return box;
}

}  // namespace libvint
