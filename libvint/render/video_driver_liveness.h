#pragma once

#include <functional>

namespace libvint {

class IVideoDriver;

// Whether a driver made by this process is still alive: objects that outlive
// their window (released late by their last holder) let their buffers go
// with them instead of handing them to a destroyed driver. Any thread.
bool TndIsVideoDriverAlive(const IVideoDriver* driver);
// Runs `use` on the driver while it cannot be destroyed, so that a release
// from another thread never meets a driver its window is destroying; false
// (and `use` not run) when the driver is gone. `use` must not destroy a driver.
bool TndUseLiveVideoDriver(IVideoDriver* driver, const std::function<void(IVideoDriver&)>& use);

}  // namespace libvint
