#pragma once

namespace libvint {

class CAssetsManager;

// The assets manager that engine code loads and reads assets from: the one a
// test installed with TndSetAssetsManagerOverride, else the engine
// singleton's (when its part is a CAssetsManager); null without either. Any
// thread.
CAssetsManager* TndFindAssetsManager();
// The test seam of the lookup: null goes back to the engine's manager. The
// manager is not owned and must outlive its use.
void TndSetAssetsManagerOverride(CAssetsManager* assetsManager);

}  // namespace libvint
