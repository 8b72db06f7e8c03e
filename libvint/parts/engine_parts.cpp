#include "libvint/parts/engine_parts.h"

#include <memory>
#include <utility>

#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sounds_manager_direct_sound.h"
#include "libvint/media/sounds_manager_xaudio2.h"
#include "libvint/render/render_support.h"
#include "libvint/render/video_driver_directx10.h"
#include "libvint/render/video_driver_directx11.h"
#include "libvint/render/video_driver_directx12.h"

namespace libvint {

void RegisterEngineParts() {
  CBoss::SPartFactories parts;
  parts.createAssetsManager = [] { return std::make_unique<CAssetsManager>(); };
  parts.createSoundsManager = [] { return std::make_unique<CSoundsManagerXAudio2>(); };
  parts.createFallbackSoundsManager = [] { return std::make_unique<CSoundsManagerDirectSound>(); };
  parts.createDisplayObjectsCreator = [] {
    auto creator = std::make_shared<CDisplayObjectsCreator>();
    creator->RegisterBuiltInTypes();
    return creator;
  };
  parts.createStage = [](IWindow* window) { return std::make_shared<CStage>(window); };
  parts.createJuggler = [] { return std::make_unique<CJuggler>(); };
  parts.createRenderSupport = [](IVideoDriver* driver) { return std::make_unique<CRenderSupport>(driver); };
  parts.createVideoDriverDirectX12 = [] { return std::make_unique<CVideoDriverDirectX12>(); };
  parts.createVideoDriverDirectX11 = [] { return std::make_unique<CVideoDriverDirectX11>(); };
  parts.createVideoDriverDirectX10 = [] { return std::make_unique<CVideoDriverDirectX10>(); };
  CBoss::SetEngineParts(std::move(parts));
}

}  // namespace libvint
