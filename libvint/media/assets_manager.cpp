#include "libvint/media/assets_manager.h"

namespace libvint {

bool CAssetsManager::Initialize(IVideoDriver* driver) {
  if (driver == nullptr) {
    return false;
  }
  IVideoDriver* none = nullptr;
  return m_videoDriver.compare_exchange_strong(none, driver);
}

void CAssetsManager::RemoveAll() {
  // Nothing is loaded until the loaders arrive, so there is nothing to release.
}

}  // namespace libvint
