// Bytes as a font file, as the assets manager hands them to a text field:
// opened as a face, then its first glyphs rendered and packed by a glyph
// cache on a software driver. No crash or leak; a refused file says why, and
// every glyph the cache packs lies inside its page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "libvint/display/glyph_cache.h"
#include "libvint/media/font_face.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/video_driver_directx11.h"
#include "libvint/render/video_driver_window.h"

namespace {

// The glyphs tried of each face; enough to fill and retire the small pages.
constexpr uint32_t kGlyphsTried = 48;

struct SFuzzWindow {
  int32_t width;
  int32_t height;
};

bool QueryFuzzWindow(libvint::IWindow* window, libvint::SVideoDriverWindow* out) {
  const auto* fuzz = reinterpret_cast<const SFuzzWindow*>(window);
  *out = {fuzz->width, fuzz->height, 1};
  return true;
}

libvint::CVideoDriverDirectX11& Driver() {
  static SFuzzWindow window{16, 16};
  static libvint::CVideoDriverDirectX11* driver = [] {
    libvint::TndRegisterBuiltInGPUPrograms();
    libvint::TndSetVideoDriverWindowQuery(&QueryFuzzWindow);
    auto* made = new libvint::CVideoDriverDirectX11();
    if (!made->Init(reinterpret_cast<libvint::IWindow*>(&window), nullptr)) std::abort();
    return made;
  }();
  return *driver;
}

void CheckGlyph(const libvint::SCachedGlyph& glyph) {
  if (glyph.width < 0 || glyph.height < 0) std::abort();
  if (glyph.width > libvint::CGlyphCache::kMaxPageSize || glyph.height > libvint::CGlyphCache::kMaxPageSize) {
    std::abort();
  }
  if (glyph.width == 0 || glyph.height == 0) return;
  if (!glyph.texture || glyph.u0 < 0.0f || glyph.v0 < 0.0f || glyph.u1 > 1.0f || glyph.v1 > 1.0f ||
      glyph.u0 >= glyph.u1 || glyph.v0 >= glyph.v1) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTndString<char> error;
  const std::shared_ptr<libvint::CFontFace> face =
      libvint::CFontFace::Create(std::vector<uint8_t>(data, data + size), error);
  if (!face) {
    if (error.empty()) std::abort();
    return 0;
  }
  face->GetFamilyName();
  face->GetStyleName();
  face->HasKerning();
  libvint::CVideoDriverDirectX11& driver = Driver();
  uint32_t glyphs = 0;
  {
    const std::lock_guard<std::mutex> lock(face->GetMutex());
    glyphs = static_cast<uint32_t>(face->GetFace()->num_glyphs);
  }
  for (const uint16_t pixelSize : {uint16_t{7}, uint16_t{40}}) {
    libvint::CGlyphCache cache(face, pixelSize, &driver, 64, 2);
    for (uint32_t index = 0; index < glyphs && index < kGlyphsTried; ++index) {
      libvint::SCachedGlyph glyph;
      if (cache.FindGlyph(index, glyph)) CheckGlyph(glyph);
    }
    cache.Upload();
  }
  driver.ReleaseIdleResources();
  return 0;
}
