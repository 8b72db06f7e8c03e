#pragma once

namespace libvint {

class IVideoDriver;

// Whether a driver made by this process is still alive: objects that outlive
// their window (released late by their last holder) let their buffers go
// with them instead of handing them to a destroyed driver. Any thread.
bool TndIsVideoDriverAlive(const IVideoDriver* driver);

}  // namespace libvint
