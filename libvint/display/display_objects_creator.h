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
// further objects through the registry. A record that cannot be made (not a
// map, no or an unknown "type", a failing creator, nesting deeper than 256)
// is skipped with a log line.
//   creator.RegisterCreator("group", [](const CTndVariant&) {
//     return std::make_shared<CDisplayObject>(); });
//   std::shared_ptr<CDisplayObject> view = creator.CreateFromDefinition(record);
class CDisplayObjectsCreator {
 public:
  // Makes the object of a record and, when the record is a map, applies it
  // with LoadDefinition; returns empty on failure. A creator makes the object
  // with std::make_shared (object and reference count in one allocation).
  using TCreator = std::function<std::shared_ptr<CDisplayObject>(const CTndVariant& record)>;
  // Registers a subsystem's types among the built-in ones.
  using TRegistrar = void (*)(CDisplayObjectsCreator& creator);

  CDisplayObjectsCreator() = default;
  CDisplayObjectsCreator(const CDisplayObjectsCreator&) = delete;
  CDisplayObjectsCreator& operator=(const CDisplayObjectsCreator&) = delete;

  // Adds a registrar that every later RegisterBuiltInTypes runs, once per
  // registrar however often it is added: the hook through which the engine's
  // other subsystems place their types among the built-in ones. Called by
  // the program's start-up and by test mains; any thread.
  static void AddBuiltInTypesRegistrar(TRegistrar registrar);
  // Registers the display list's own types ("group", a plain display object
  // that holds children, and "framelayout"), then runs the registrars.
  void RegisterBuiltInTypes();
  // Registers or replaces the creator of a type; false (nothing stored) for
  // an empty type name or an empty creator.
  bool RegisterCreator(const TTndString<char>& type, TCreator creator);
  bool HasCreator(const TTndString<char>& type) const;

  // Makes the object named by the record's "type", without its children.
  std::shared_ptr<CDisplayObject> CreateObject(const CTndVariant& record);
  // Makes the object named by the record's "type", then adds the objects of
  // its "children" array to it, recursively. Empty when the record itself
  // cannot be made; children that cannot be made are skipped.
  std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);
  // Makes every record of an array, or of a record's "children" array, and
  // appends it to parent in order, recursively. False for a null parent or
  // a value that holds no array, or when a record was skipped.
  bool CreateChildren(CDisplayObject* parent, const CTndVariant& records);

 private:
  std::shared_ptr<CDisplayObject> Create(const CTndVariant& record, int32_t depth);
  bool CreateChildrenAt(CDisplayObject* parent, const CTndVariant& records, int32_t depth);
  TCreator FindCreator(const TTndString<char>& type) const;

  mutable std::shared_mutex m_mutex;
  std::map<TTndString<char>, TCreator> m_creators;
};

}  // namespace libvint
