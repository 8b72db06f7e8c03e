#pragma once

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {

class CDisplayObject;

// The registry that turns definition records into display objects: one
// creator per type name (the record's "type", compared exactly). The engine
// singleton owns one and fills it with the built-in types at start-up; the
// application adds its own types. Registration and creation may happen on any
// thread; creators run outside the registry's lock, so a creator may create
// further objects through the registry.
//   creator.RegisterCreator("group", [](const CTndVariant&) { return
//   std::make_shared<CDisplayObject>(); }); std::shared_ptr<CDisplayObject> view =
//   creator.CreateFromDefinition(record);
class CDisplayObjectsCreator {
 public:
  // Makes the object of a record; returns empty on failure. A creator makes
  // the object with std::make_shared (object and reference count in one
  // allocation).
  using TCreator = std::function<std::shared_ptr<CDisplayObject>(const CTndVariant& record)>;

  CDisplayObjectsCreator() = default;
  CDisplayObjectsCreator(const CDisplayObjectsCreator&) = delete;
  CDisplayObjectsCreator& operator=(const CDisplayObjectsCreator&) = delete;

  // Registers the engine's built-in types: "group", a plain display object
  // that holds children.
  void RegisterBuiltInTypes();
  // Registers or replaces the creator of a type; false (nothing stored) for
  // an empty type name or an empty creator.
  bool RegisterCreator(const TTndString<char>& type, TCreator creator);
  bool HasCreator(const TTndString<char>& type) const;

  // Makes the object named by the record's "type", then adds the objects of
  // its "children" array to it. Empty when the record has no registered type
  // or its creator fails.
  std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);
  // Makes every record of the array and appends it to parent, in array order;
  // records that cannot be made are skipped. Nothing for a null parent or a
  // value that is not an array.
  void CreateChildren(CDisplayObject* parent, const CTndVariant& records);

 private:
  TCreator FindCreator(const TTndString<char>& type) const;

  mutable std::shared_mutex m_mutex;
  std::map<TTndString<char>, TCreator> m_creators;
};

}  // namespace libvint
