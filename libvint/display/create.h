#pragma once

#include <memory>
#include <new>

#include "foundation/variant.h"

namespace libvint {

// The one body of every display object's Create and CreateFromDefinition: a
// new T, null when memory runs out (so that a definition too big for memory
// loses that object, not the program), which loads `record` when it is a map.
// Any thread; the object belongs to no stage yet.
//   std::shared_ptr<CQuad> CQuad::Create() { return TndCreate<CQuad>(); }
//   std::shared_ptr<CDisplayObject> CQuad::CreateFromDefinition(const CTndVariant& record) {
//     return TndCreate<CQuad>(&record);
//   }
template <class T>
std::shared_ptr<T> TndCreate(const CTndVariant* record = nullptr) {
  std::shared_ptr<T> object;
  try {
    object = std::make_shared<T>();
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (record != nullptr && record->GetType() == CTndVariant::TYPE_MAP) object->LoadDefinition(*record);
  return object;
}

}  // namespace libvint
