#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

class CTndVariant;

namespace libvint {
class CAssetsManager;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CCachedAssetsLoadingHelper;
}

// The textures a dashboard page or widget shows: one request through a
// cached-assets loader for the records the assets manager lacks, each asked
// for as a copy (with "group" set when the caller names one) so that the
// definition keeps its records as read, and the group released as a whole.
// Owned by the view or control whose textures it loads; runs on the lobby
// window's message thread. Destroying it cancels an unfinished request.
class CDashboardTexturesRequest {
 public:
  CDashboardTexturesRequest();
  ~CDashboardTexturesRequest();

  // Asks for `textures` (a list of records with an "id"), answered to the
  // stage's object; false when nothing is asked for. A request already on
  // its way takes the new list.
  bool Load(const CTndVariant* textures, const TTndString<char>& group, libvint::IStage* stage);
  // True when the message ends the running request, which is then over.
  bool IsCompletion(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void Cancel();
  void UnloadGroup(const TTndString<char>& group);
  bool IsLoading() const { return m_loader != nullptr; }

 private:
  libvint::CAssetsManager* m_assetsManager = nullptr;
  std::unique_ptr<tndpokerlib::CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_loaderOwner = nullptr;
};
