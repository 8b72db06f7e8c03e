#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace libvint {

class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IWindow;

// The driver types GetType answers; bit (1 << type) of a GPU program
// definition's driver mask admits the driver of that type.
constexpr int32_t kVideoDriverDirectX10 = 5;
constexpr int32_t kVideoDriverDirectX11 = 6;
constexpr int32_t kVideoDriverDirectX12 = 7;

// HasCapability(5): whether the driver paces presentation to the display itself.
constexpr int32_t kVideoDriverCapabilityPacesPresentation = 5;

// CreateBuffer's kinds and usages.
constexpr int32_t kGPUBufferVertex = 0;
constexpr int32_t kGPUBufferIndex = 1;
constexpr int32_t kGPUBufferStatic = 0;
// The processor rewrites it (IGPUBufferObject::Update).
constexpr int32_t kGPUBufferDynamic = 1;

// Cull modes of SetRasterizerState and GetCullMode.
constexpr int32_t kCullNone = 1;
constexpr int32_t kCullFront = 2;
constexpr int32_t kCullBack = 3;

// Stencil modes of SetStencil: off; every pixel drawn writes the write
// reference; only pixels whose stencil equals the test reference are drawn;
// both (masks drawn inside masks).
constexpr int32_t kStencilOff = 0;
constexpr int32_t kStencilWrite = 1;
constexpr int32_t kStencilTestEqual = 2;
constexpr int32_t kStencilTestEqualWrite = 3;

// A display object's four blend factors in the engine's codes (the GL
// numbers: ZERO 0, ONE 1, SRC_COLOR 768 ... ONE_MINUS_DST_COLOR 775, SRC_ALPHA_SATURATE 776).
struct SBlendFunc {
  int32_t srcColour = 1;
  int32_t destColour = 0;
  int32_t srcAlpha = 1;
  int32_t destAlpha = 0;
};

// The device a window draws with. A native window constructs one of the
// Direct3D drivers, initialises it on the main thread and then drives it from
// its render thread; the window deletes it through this interface. Nothing
// works before Init has succeeded. Textures are the exception to the one
// thread: they are created on the engine's shared driver by loader threads,
// are bound by every window's driver, and their creation and release may be
// called from any thread.
class IVideoDriver {
 public:
  virtual ~IVideoDriver() = default;

  // Binds the driver to the window (keeping the window and its native handle)
  // and creates what it draws with: a swap chain of the window's client size
  // and its programs from the registered program definitions. `sharedDriver`
  // is the engine's shared driver, null when this driver is to become it.
  // False for a null window or when the device cannot be made.
  virtual bool Init(IWindow* window, IVideoDriver* sharedDriver) = 0;
  virtual int32_t GetType() const = 0;
  // Resizes the swap chain's buffers to the window's client size; false when
  // the swap chain refuses, and the window retries on the next frame.
  virtual bool ResizeBuffers(IWindow* window) = 0;
  // Sets the viewport (right and bottom exclusive); with `clamp` the rectangle
  // is first limited to the current render target. An unchanged or empty
  // rectangle is ignored.
  virtual void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom, bool clamp) = 0;
  // Binds the driver to the calling thread.
  virtual bool MakeCurrent() = 0;
  // Lets go of the textures and buffers queued for release.
  virtual void ReleaseIdleResources() = 0;
  virtual bool HasCapability(int32_t capability) const = 0;
  // Starts a frame on the window's render target, clearing what is asked
  // (colour to opaque black).
  virtual bool BeginFrame(bool clearColour, bool clearDepth, bool clearStencil) = 0;
  // Presents the frame without waiting for the display, then releases idle
  // resources; false when the driver has no swap chain.
  virtual bool Present() = 0;
  // BeginFrame(true, true, true) for a frame drawn only where it differs
  // from the last frame begun this way; FinishTrackedFrame ends it.
  virtual bool BeginTrackedFrame() = 0;
  // Draws what differs of the frame BeginTrackedFrame began; false when
  // nothing does, so that the window shows the frame already and it need
  // not be presented (a Present shows the last frame again).
  virtual bool FinishTrackedFrame() = 0;

  // A texture filled from `pixels` (null fills it with zeros) in an engine
  // pixel format: 5 RGBA (bytes R, G, B, A), 6 BGRA, 0 and 1 8-bit alpha.
  // `smoothing` samples it bilinearly instead of from the nearest texel.
  // `flags`, `mipmaps` and `duplicate` change nothing here: the software
  // device samples the image itself and always keeps its pixels. Null when a
  // side is 0 or beyond the device's limit, for another format, or before
  // Init. Any thread.
  virtual std::shared_ptr<ITexture> CreateTexture(const void* pixels, int32_t width, int32_t height,
                                                  uint32_t pixelFormat, uint32_t flags = 0, bool smoothing = false,
                                                  bool mipmaps = false, bool duplicate = false) = 0;
  // The same, into `texture`; true when one was made.
  virtual bool CreateTexture(std::shared_ptr<ITexture>& texture, const void* pixels, int32_t width, int32_t height,
                             uint32_t pixelFormat, uint32_t flags = 0, bool smoothing = false, bool mipmaps = false,
                             bool duplicate = false) = 0;
  // An RGBA texture (format 5) that keeps `pixels`, width × height × 4 bytes
  // top down, as its image instead of copying them: a decoded picture's
  // bytes change hands once. Null as CreateTexture, and for pixels of
  // another length. Any thread.
  virtual std::shared_ptr<ITexture> CreateTextureFromRgba(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                                          bool smoothing = false, bool mipmaps = false,
                                                          bool duplicate = false) = 0;
  // Queues the texture, under the driver's lock, to be let go at the next
  // Present or ReleaseIdleResources; null is ignored. Any thread.
  virtual void ReleaseTexture(std::shared_ptr<ITexture> texture) = 0;
  // Binds the texture's base texture to a unit (0-15) for the next draws;
  // null clears the unit; a texture that is not created yet, or a unit out
  // of range, changes nothing.
  virtual void SetTexture(uint32_t unit, ITexture* texture) = 0;

  // A buffer of `kind` and `usage` holding `byteSize` bytes copied from
  // `data` (zeros when null); vertices are `stride` bytes apart, and an index
  // buffer's stride must be 2 (16-bit indices). `flags` must be 0. Null for
  // any other kind, usage, stride or flags, a size of 0, or before Init.
  virtual std::shared_ptr<IGPUBufferObject> CreateBuffer(const void* data, int32_t kind, int32_t usage,
                                                         uint32_t byteSize, uint32_t stride, uint32_t flags) = 0;
  // The same with the kind and usage first.
  virtual std::shared_ptr<IGPUBufferObject> CreateBuffer(int32_t kind, int32_t usage, const void* data,
                                                         uint32_t byteSize, uint32_t stride, uint32_t flags) = 0;
  // Takes the caller's buffer into the driver's release queue (under the
  // driver's lock) and empties the holder; it is let go at the next Present
  // or ReleaseIdleResources. An empty holder is ignored.
  virtual void ReleaseBuffer(std::shared_ptr<IGPUBufferObject>& buffer) = 0;

  // The driver's program prepared under the name, null when no registered
  // definition suited this driver; owned by the driver.
  virtual IGPUProgram* GetGPUProgram(std::string_view name) = 0;
  // Draw with the program that was begun and applied, the bound vertex
  // buffer and, for DrawIndexed, the bound index buffer from its first
  // index; nothing is drawn when one of them is missing or the vertex
  // buffer's stride is shorter than the program's vertex.
  virtual void DrawIndexed(uint32_t indexCount) = 0;
  virtual void DrawTriangles(uint32_t firstVertex, uint32_t vertexCount) = 0;
  // A line list, one pixel wide.
  virtual void DrawLines(uint32_t firstVertex, uint32_t vertexCount) = 0;

  // Blending with one source and one destination factor for colour and
  // alpha alike; an unknown factor code changes nothing. Blending starts as
  // source 1, destination 0, which draws the source unchanged. The render
  // states change nothing before Init.
  virtual void SetBlendFactors(int32_t source, int32_t destination) = 0;
  virtual void SetBlendFunc(int32_t srcColour, int32_t destColour, int32_t srcAlpha, int32_t destAlpha) = 0;
  virtual void SetBlendFunc(const SBlendFunc& blendFunc) = 0;
  // The depth test (pass when less or equal), which starts off, and depth
  // writing, which starts on; depth is written only while both are on.
  virtual void SetDepthTest(bool enabled) = 0;
  virtual bool IsDepthTestEnabled() const = 0;
  virtual void SetDepthWrite(bool enabled) = 0;
  virtual bool IsDepthWriteEnabled() const = 0;
  // Cull mode (kCullNone, kCullFront, kCullBack) and whether front faces run
  // counter-clockwise; another mode changes nothing. Starts as none and clockwise.
  virtual void SetRasterizerState(int32_t cullMode, bool frontFaceCCW) = 0;
  virtual int32_t GetCullMode() const = 0;
  virtual bool GetFrontFaceCCW() const = 0;

  // The viewport draws map clip space onto: the whole render target until a
  // viewport is set. Zeros before Init.
  virtual void GetViewport(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const = 0;
  // While enabled, pixels outside the rectangle (render-target pixels, right
  // and bottom exclusive) are not drawn. Starts disabled.
  virtual void SetScissor(bool enabled, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // One of the kStencil modes with its test and write references; another
  // mode changes nothing. Starts off.
  virtual void SetStencil(int32_t mode, uint8_t testReference, uint8_t writeReference) = 0;

  // An RGBA texture (format 5) that draws can go to through SetRenderTarget,
  // cleared to transparent black, with its own depth and stencil planes.
  // Null for a refused size or before Init. Render thread.
  virtual std::shared_ptr<ITexture> CreateRenderTexture(int32_t width, int32_t height, bool smoothing) = 0;
  // Sends the next draws to a render texture with the viewport on its whole
  // area, or back to the window's back buffer and its viewport for null. The
  // texture's pixels can be sampled once another target is set. The driver
  // keeps the texture alive while it is the target. False, changing nothing,
  // for a texture CreateRenderTexture did not make, or before Init.
  virtual bool SetRenderTarget(ITexture* renderTexture) = 0;
  // The render texture draws go to; null for the back buffer.
  virtual ITexture* GetRenderTarget() const = 0;
  // Clears the current render target's colour to the given one, its depth to
  // 1 and its stencil to 0.
  virtual void ClearRenderTarget(float red, float green, float blue, float alpha) = 0;
};

}  // namespace libvint
