#pragma once

namespace tndpokerlib {

// The service id under which the one-window tiler answers this interface,
// only while the one-window mode manager exists.
inline constexpr const char* kOneWindowTilingManagerGuid = "9ebfcc34-a46e-461a-80c9-0ec5c9c322b5";

// What the one-window mode manager asks of the one-window tiler: whether the
// tiled modules are shown, and showing or hiding them when it switches
// between the tiled view and a single module. Any thread.
class ITndPokerOneWindowTilingManager {
 public:
  virtual ~ITndPokerOneWindowTilingManager() = default;

  virtual bool AreTiledModulesShown() = 0;
  virtual void SetTiledModulesShown(bool show) = 0;
};

}  // namespace tndpokerlib
