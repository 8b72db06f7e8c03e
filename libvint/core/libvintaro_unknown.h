#pragma once

namespace libvint {

// Interface query by id string, for objects whose callers only know a base
// interface. Ids are lower-case GUID strings; the base id below names this
// interface itself.
//   IMyFeature* feature = nullptr;
//   if (object->QueryInterface(kMyFeatureId, reinterpret_cast<void**>(&feature))) feature->Run();
class ILibVintaroUnknown {
 public:
  static constexpr const char* kInterfaceId = "TND_00000000-0000-0000-0000-000000000000_VRK";

  virtual ~ILibVintaroUnknown() = default;

  // Writes the object's interface of the id to `out` and returns true; false
  // (with `out` untouched) when the object has no such interface.
  virtual bool QueryInterface(const char* interfaceId, void** out) = 0;
};

}  // namespace libvint
