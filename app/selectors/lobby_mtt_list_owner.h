#pragma once

#include <memory>

namespace libvint {
class CDisplayObject;
}

// What the tournament list provider needs of the page that owns it: the
// stage whose recursive lock guards the published rows and through which the
// provider posts its refresh message, and whether the page is shown (the
// late-registration countdowns tick only then). The owner outlives its
// provider. Both are read from the provider's worker and from the thread
// that lays the list out, so they must be safe on any thread.
class ILobbyMttListOwner {
 public:
  virtual ~ILobbyMttListOwner() = default;

  // Null while the page has no stage.
  virtual std::shared_ptr<libvint::CDisplayObject> GetListStage() = 0;
  virtual bool IsListShown() = 0;
};
