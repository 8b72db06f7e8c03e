#pragma once

#include <memory>

#include "foundation/variant.h"
#include "libvint/widgets/edit_box_stub.h"

namespace libvint {

class CDisplayObject;

// The edit box that definition files make as "editbox": CEditBoxStub with
// its factories and nothing else.
//   std::shared_ptr<CEditBox> box = CEditBox::Create();
class CEditBox : public CEditBoxStub {
 public:
  // A new box, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CEditBox> Create();
  // The creator of "editbox": a new box that reads the record when it is a map.
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);
};

}  // namespace libvint
