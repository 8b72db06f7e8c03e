#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/animation_playback.h"
#include "libvint/animation/packed_frames.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/vertex_data_2d.h"

class CTndMemoryMappedFile;

namespace libvint {

class CAssetsManager;
class ITexture;
class IVideoDriver;

// A display object that plays a packed frame-animation file: one textured
// quad whose texture is refilled with the current frame whenever the frame
// changes, fitted into the object's box by a scale type, flips and quarter
// turns as an image is. Only the frame shown is decoded. Made by definition
// files as "packedanimation":
//   {"type": "packedanimation", "resourceId": "intro", "fps": 12, "repeat": 0, "play": true}
// or given a file by code (a path, a memory block or a byte vector). It is a
// timer object of its stage, stepped on the render thread with the stage
// locked; the step reads the monotonic clock itself, so that a late frame
// catches up without drift. Load with the stage locked.
class CPackedFrameAnimation : public CLayoutBase, public CAnimationPlayback {
 public:
  static std::shared_ptr<CPackedFrameAnimation> Create();
  // The creator of "packedanimation".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CPackedFrameAnimation();
  // Gives the texture back to the driver it came from.
  ~CPackedFrameAnimation() override;

  // The layout keys, then "flipTextureU", "flipTextureV", "rotateTextureCW",
  // "rotateTextureCCW", "scaletype", "adjustViewBounds", "repeat", "reverse"
  // (bool only), "fps", "resourceId" and, last, "play" (bool only). "fps"
  // comes before the file, so that its rate is the one used.
  void LoadDefinition(const CTndVariant& record) override;
  // "frame" is the current frame; other names are the base's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void* QueryKind(int32_t kind) override;
  void OnAddedToParent() override;
  void SetStage(CStage* stage) override;
  void SetColor(uint32_t argb) override;
  void OnSizeChanged() override;
  // Like an image: the frame's size with the padding, or with adjusted view
  // bounds the side that is not fixed follows the frame's aspect.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Shows the frame that is due now; stops at the stop frame or after the
  // last pass. The elapsed time is not used.
  void AdvanceTime(int64_t elapsedMs) override;
  // Makes the texture from the first frame decoded, or refills it, and
  // draws the quad. Nothing while the shown frame failed to decode.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

  // Maps the file; false while playing, for an empty path (which unloads),
  // a path that does not exist (nothing changes) or a file refused.
  bool LoadFile(const TTndString<char>& path);
  // Parses a copy of the bytes with `copy`, else the caller's bytes, which
  // must then outlive the file's use. False while playing or for length 0.
  bool LoadFromMemory(const void* data, uint64_t length, bool copy);
  // Takes the vector's bytes, giving it the old own buffer back. False while
  // playing or for an empty vector.
  bool LoadFromBuffer(std::vector<uint8_t>& buffer);
  // The memory file of the assets manager under the id. The id loaded
  // already gives true at once; an empty one false.
  bool LoadResource(const TTndString<char>& resourceId);
  bool IsLoaded() const { return m_frames.IsLoaded(); }
  // Gives the texture back and forgets the file and its frames.
  void Unload();
  // Stops; when it was playing on a stage, posts the completion message and
  // dispatches "animation_stop".
  void Stop();

  bool GetFlipU() const { return m_flipU; }
  bool GetFlipV() const { return m_flipV; }
  bool GetRotateCW() const { return m_rotateCW; }
  bool GetRotateCCW() const { return m_rotateCCW; }
  void SetFlipU(bool flip);
  void SetFlipV(bool flip);
  // Turning one way clears the other.
  void SetRotateCW(bool rotate);
  void SetRotateCCW(bool rotate);
  int32_t GetScaleType() const { return m_scaleType; }
  void SetScaleType(int32_t scaleType);
  bool GetAdjustViewBounds() const { return m_adjustViewBounds; }
  // True also sets the scale type to fitcenter.
  void SetAdjustViewBounds(bool adjust);
  // The frame's display time from the file or the "fps" key, in ms.
  int64_t GetFrameDuration() const { return m_frameDurationMs; }
  // Recomputes the quad's corners and texture coordinates from the size,
  // padding, scale type, flips and turns.
  void UpdateQuad();
  // The quad: corners top-left, top-right, bottom-left, bottom-right.
  const CVertexData2D& GetVertexData() const { return m_vertices; }
  // Decodes the frame into the pixel buffer unless it is the one decoded
  // last; a frame that fails to decode is logged and leaves the buffer
  // empty, so that nothing is drawn for it. False for that failure.
  bool DecodeFrame(int32_t frame);
  // Accepts the file's bytes (kept by the caller), as CPackedFrames::Parse,
  // and takes the file's size when the object has none.
  bool ParseFile(const void* data, uint64_t size);

  int32_t GetFrameCount() override { return m_frames.GetFrameCount(); }
  int32_t GetCurrentFrame() override { return m_currentFrame; }
  int64_t GetDuration() override;
  // -1 without a file or for a frame out of range; else shows it.
  int32_t SetCurrentFrame(int32_t frame) override;
  int32_t SetStopFrame(int32_t frame) override;
  // Starting needs a file.
  bool SetPlaying(bool playing) override;

 private:
  // The frame's size as shown (exchanged when turned); false without a file.
  bool GetContentSize(int32_t& width, int32_t& height) const;
  // Loaded bytes accepted: the current frame is shown.
  bool Accepted(bool parsed);
  void ReleaseTexture();
  void MeasureWithAspect(int32_t widthSpec, int32_t heightSpec, int32_t contentWidth, int32_t contentHeight,
                         int32_t& width, int32_t& height);
  int32_t MeasureSide(int32_t content, int32_t padding, int32_t minimum, int32_t maximum, int32_t spec) const;

  int64_t m_playOriginMs = 0;
  int64_t m_frameTimeMs = 0;
  int32_t m_currentFrame = 0;
  int32_t m_fpsOverride = 0;
  CPackedFrames m_frames;
  int64_t m_frameDurationMs = 0;
  int32_t m_lastDecodedFrame = -1;
  TTndString<char> m_resourceId;
  std::shared_ptr<ITexture> m_texture;
  IVideoDriver* m_videoDriver = nullptr;
  std::vector<uint8_t> m_pixels;
  std::shared_ptr<CTndMemoryMappedFile> m_mappedFile;
  std::vector<uint8_t> m_ownBuffer;
  bool m_flipU = false;
  bool m_flipV = false;
  bool m_rotateCW = false;
  bool m_rotateCCW = false;
  CVertexData2D m_vertices{4};
  bool m_adjustViewBounds = false;
  int32_t m_scaleType = 2;
  std::atomic<bool> m_pixelsChanged = false;
};

}  // namespace libvint
