#include "libvint/widgets/edit_box.h"

#include "libvint/display/create.h"

namespace libvint {

std::shared_ptr<CEditBox> CEditBox::Create() { return TndCreate<CEditBox>(); }

std::shared_ptr<CDisplayObject> CEditBox::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CEditBox>(&record);
}

}  // namespace libvint
