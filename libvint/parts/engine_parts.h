#pragma once

namespace libvint {

// Registers the engine's own parts with the engine singleton's factories:
// the assets manager, the XAudio2 sound manager with DirectSound standing in,
// the display-object creator with the built-in types, and each window's
// stage, juggler, render support and DirectX 12, 11 and 10 drivers. The
// program's start-up and the test mains call it once on the main thread,
// before the engine's Init.
void RegisterEngineParts();

}  // namespace libvint
