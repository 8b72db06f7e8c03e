#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "foundation/string.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_window.h"
#include "platform/gpu/software_device.h"

namespace libvint {

class CDriverGPUProgram;
class CDriverTexture;
struct SDriverBindings;

// The base of the Direct3D drivers: it binds a window, owns the software
// device with the window's swap chain and the programs prepared from the
// registered definitions, and gives the behaviour the three Direct3D drivers
// share. The derived classes say which API they stand for. Init runs on the
// main thread; drawing, the render states and the buffers belong to the
// window's render thread (or the teardown); textures may be created and
// released from any thread, the release queues being guarded by the driver's
// mutex.
class CVideoDriverStub : public IVideoDriver {
 public:
  // The texture units and samplers a draw can use, the Direct3D 10 and 11 number.
  static constexpr int32_t kMaxSamplers = 16;

  CVideoDriverStub();
  ~CVideoDriverStub() override;

  bool Init(IWindow* window, IVideoDriver* sharedDriver) override;
  bool ResizeBuffers(IWindow* window) override;
  void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom, bool clamp) override;
  bool MakeCurrent() override { return true; }
  void ReleaseIdleResources() override;
  // True for 0, 1 and 3; false for every other value, 5 (the driver paces
  // presentation itself) included, so the render thread always paces.
  bool HasCapability(int32_t capability) const override;
  // Clears colour to (0, 0, 0, 1), depth to 1 and stencil to 0 on the back
  // buffer when there is one; always true.
  bool BeginFrame(bool clearColour, bool clearDepth, bool clearStencil) override;
  bool Present() override;
  // Tracks the frame's draws on the device when it draws to the back buffer;
  // a render texture set or the back buffer cleared meanwhile ends the
  // tracking, and the frame is drawn whole.
  bool BeginTrackedFrame() override;
  bool FinishTrackedFrame() override;

  // The defaults repeat IVideoDriver's, for callers that hold a concrete driver.
  std::shared_ptr<ITexture> CreateTexture(const void* pixels, int32_t width, int32_t height, uint32_t pixelFormat,
                                          uint32_t flags = 0, bool smoothing = false, bool mipmaps = false,
                                          bool duplicate = false) override;
  bool CreateTexture(std::shared_ptr<ITexture>& texture, const void* pixels, int32_t width, int32_t height,
                     uint32_t pixelFormat, uint32_t flags = 0, bool smoothing = false, bool mipmaps = false,
                     bool duplicate = false) override;
  std::shared_ptr<ITexture> CreateTextureFromRgba(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                                  bool smoothing = false, bool mipmaps = false,
                                                  bool duplicate = false) override;
  void ReleaseTexture(std::shared_ptr<ITexture> texture) override;
  void SetTexture(uint32_t unit, ITexture* texture) override;

  std::shared_ptr<IGPUBufferObject> CreateBuffer(const void* data, int32_t kind, int32_t usage, uint32_t byteSize,
                                                 uint32_t stride, uint32_t flags) override;
  std::shared_ptr<IGPUBufferObject> CreateBuffer(int32_t kind, int32_t usage, const void* data, uint32_t byteSize,
                                                 uint32_t stride, uint32_t flags) override;
  void ReleaseBuffer(std::shared_ptr<IGPUBufferObject>& buffer) override;

  IGPUProgram* GetGPUProgram(std::string_view name) override;
  void DrawIndexed(uint32_t indexCount) override;
  void DrawTriangles(uint32_t firstVertex, uint32_t vertexCount) override;
  void DrawLines(uint32_t firstVertex, uint32_t vertexCount) override;

  void SetBlendFactors(int32_t source, int32_t destination) override;
  void SetBlendFunc(int32_t srcColour, int32_t destColour, int32_t srcAlpha, int32_t destAlpha) override;
  void SetBlendFunc(const SBlendFunc& blendFunc) override;
  void SetDepthTest(bool enabled) override;
  bool IsDepthTestEnabled() const override { return m_depthTest; }
  void SetDepthWrite(bool enabled) override;
  bool IsDepthWriteEnabled() const override { return m_depthWrite; }
  void SetRasterizerState(int32_t cullMode, bool frontFaceCCW) override;
  int32_t GetCullMode() const override { return m_cullMode; }
  bool GetFrontFaceCCW() const override { return m_frontFaceCCW; }

  void GetViewport(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const override;
  void SetScissor(bool enabled, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void SetStencil(int32_t mode, uint8_t testReference, uint8_t writeReference) override;
  std::shared_ptr<ITexture> CreateRenderTexture(int32_t width, int32_t height, bool smoothing) override;
  bool SetRenderTarget(ITexture* renderTexture) override;
  ITexture* GetRenderTarget() const override;
  void ClearRenderTarget(float red, float green, float blue, float alpha) override;

  // The window recorded by the last Init and its native handle; null and 0
  // before, or when Init could not learn about its window.
  IWindow* GetWindow() const { return m_window; }
  uintptr_t GetNativeHandle() const { return m_nativeHandle; }
  // The device with the swap chain, null until Init has succeeded.
  const platform::gpu::CSoftwareDevice* GetDevice() const { return m_device.get(); }
  // How many horizontal bands, at most, the device splits a draw into (see
  // CSoftwareDevice::SetBandCount); kept for a device Init makes later.
  void SetBandCount(uint32_t count);
  // The shader profile the driver's programs may have at most: "10.0" for
  // Direct3D 10, "11.0" for 11, "12.0" for 12.
  TTndString<char> GetShaderProfile() const;

 protected:
  // Drops the device and the programs and records the window and its native
  // handle; false, recording nothing, for a window the drivers cannot learn about.
  bool BindWindow(IWindow* window, SVideoDriverWindow* info);

 private:
  void ShowFrontBuffer() const;
  // Builds the programs of every registered name that a definition suits.
  void PreparePrograms();
  // Hands the device the begun program, its applied constants and the bound
  // vertex buffer; false when one is missing or cannot feed the program.
  bool PrepareDraw();
  void ApplyDepthStencil();

  IWindow* m_window = nullptr;
  uintptr_t m_nativeHandle = 0;
  std::unique_ptr<platform::gpu::CSoftwareDevice> m_device;
  // 0 leaves the device's own default.
  uint32_t m_bandCount = 0;
  // Set once Init has made the device, for the threads that create textures.
  std::atomic<bool> m_ready{false};
  const std::shared_ptr<SDriverBindings> m_bindings;
  std::map<TTndString<char>, std::unique_ptr<CDriverGPUProgram>, std::less<>> m_programs;
  std::vector<uint8_t> m_assembledVertices;
  // The render texture draws go to, and the back buffer's viewport to go
  // back to when it is unset.
  std::shared_ptr<CDriverTexture> m_renderTarget;
  platform::gpu::SRect m_backBufferViewport;
  bool m_depthTest = false;
  bool m_depthWrite = true;
  int32_t m_cullMode = kCullNone;
  bool m_frontFaceCCW = false;
  std::mutex m_releaseMutex;
  std::vector<std::shared_ptr<ITexture>> m_texturesToRelease;
  std::vector<std::shared_ptr<IGPUBufferObject>> m_buffersToRelease;
};

}  // namespace libvint
