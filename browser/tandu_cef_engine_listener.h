#pragma once

namespace TanduRodado::CEFEngine {

// The engine's owner, told once when the browser context is initialised.
class ITanduCEFEngineListener {
 public:
  virtual ~ITanduCEFEngineListener() = default;
  virtual void OnEngineReady() = 0;
};

}  // namespace TanduRodado::CEFEngine
