#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "libvint/display/quad.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/spine/animation_state.h"
#include "platform/spine/atlas.h"
#include "platform/spine/clipper.h"
#include "platform/spine/skeleton.h"

namespace libvint {
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;
}  // namespace libvint

namespace tndpokerlib {

// The skeleton's box in the object's space.
struct SSpineBounds {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
};

// Shows one skeletal animation made with the Spine editor: loads an atlas
// and a skeleton file (JSON or binary), plays one animation on track 0 with
// its own repeat and stop frame, advances it every frame and draws the
// skeleton in its own triangle batches, which change only with the page or
// the blend mode. Tweens scrub it through the property "frame" (ms). Made
// by definitions as "spineanimation"; setters run with the stage locked,
// the advance and drawing on the render thread, both under the control's
// lock where they touch the animation state.
//   spine->SetAtlas("app:/assets/x.atlas"); spine->SetDataFile("app:/assets/x.json");
//   spine->PlayAnimation("idle", true);
class CSpineAnimation : public libvint::CQuad, public libvint::IAnimation {
 public:
  static constexpr const char* kDefaultProgram = "ShaderSprite2D_1Tx_MVP";

  CSpineAnimation();
  ~CSpineAnimation() override;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Ignored while playing or for the same path; the atlas file, else the
  // assets manager's memory file of that path. False when nothing loaded.
  bool SetAtlas(const TTndString<char>& path);
  // Ignored while playing, for the same path or without an atlas. A path
  // ending in ".json" reads JSON; others, and memory files, binary first.
  bool SetDataFile(const TTndString<char>& path);
  // Chooses the animation and poses it at 0; refused while playing.
  bool SetAnimation(const TTndString<char>& name);
  // Chooses and starts the animation, looping or once; reports false, as
  // callers ask HasAnimation first.
  bool PlayAnimation(const TTndString<char>& name, bool loop);
  bool HasAnimation(const TTndString<char>& name) const;
  // The animation last chosen; empty before one.
  const TTndString<char>& GetAnimationName() const { return m_animationName; }
  // The setup pose's box over the drawn regions and meshes; false without a
  // skeleton. With nothing drawn the minima stay at the largest float and
  // the maxima at the lowest.
  bool GetSkeletonBounds(SSpineBounds& bounds);
  // Starts track 0 at `positionMs` (taken at the next advance); false when
  // no entry was made.
  bool StartTrack(int32_t positionMs);
  void UpdateSkeleton(float seconds);

  // Every "atlas page name → texture id" pair the definitions gave, shared
  // by all controls of the process.
  static TTndString<char> MappedTextureId(const TTndString<char>& pageName);

  // IAnimation, in milliseconds.
  int32_t GetFrameCount() override;
  int32_t GetCurrentFrame() override;
  int64_t GetDuration() override;
  int32_t SetCurrentFrame(int32_t frame) override;
  int32_t GetStopFrame() override { return m_stopFrame; }
  int32_t SetStopFrame(int32_t frame) override;
  bool IsPlaying() override { return m_playing; }
  bool SetPlaying(bool playing) override;
  float GetSpeed() override { return m_speed; }
  void SetSpeed(float speed) override;
  int32_t GetRepeatCount() override { return m_repeatCount; }
  void SetRepeatCount(int32_t repeatCount) override;
  bool IsReverse() override { return false; }
  void SetReverse(bool) override {}

  // "frame" in ms, then the display object's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void* QueryKind(int32_t kind) override;
  // The quad's keys, then "texturesMap", "disableCulling", "triangleFaceCW",
  // "texture", "useSpineClipping", "repeat", "speed", "defaultAnimation",
  // "useAnimationBlending", "atlas", "dataFile", "stopFrame" and "play".
  void LoadDefinition(const CTndVariant& record) override;
  // Scales the skeleton from its data size (or the stage's reference size,
  // or 2048 x 1152) to the measured size.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void AdvanceTime(int64_t elapsedMs) override;
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

  const platform::spine::CSkeleton* GetSkeleton() const { return m_skeleton.get(); }
  const platform::spine::CAtlas* GetAtlas() const { return m_atlas.get(); }
  bool IsPremultipliedAlpha() const { return m_premultipliedAlpha; }
  // The draws of the last frame's skeleton, in order: blend factors and
  // vertex count, for tests of the batching.
  struct SDrawnBatch {
    libvint::SBlendFunc blend;
    size_t vertexCount = 0;
  };
  const std::vector<SDrawnBatch>& GetDrawnBatches() const { return m_drawnBatches; }

 protected:
  // Draws the vertices as one triangle list with the current blend factors.
  virtual void DrawBatch(libvint::CRenderSupport& support, libvint::ITexture* texture,
                         std::vector<platform::gpu::SSpriteVertex>& vertices);

 private:
  class CListener;

  void ReleaseSkeleton(bool withAtlas);
  void OnTrackEvent(platform::spine::ETrackEvent event, const std::shared_ptr<platform::spine::STrackEntry>& entry);
  void OnPage(platform::spine::SAtlasPage& page);
  // The page's texture; a page still without one asks the assets manager
  // again, since its texture may have loaded after the atlas.
  libvint::ITexture* PageTexture(size_t page);
  void PoseAt(float seconds);
  void AddTriangles(const std::vector<float>& positions, const std::vector<float>& uvs,
                    const std::vector<uint16_t>& triangles, const platform::gpu::SFloat4& colour);

  std::unique_ptr<platform::spine::CAtlas> m_atlas;
  std::shared_ptr<const platform::spine::CSkeletonData> m_skeletonData;
  std::unique_ptr<platform::spine::CSkeleton> m_skeleton;
  std::unique_ptr<platform::spine::CClipper> m_clipper;
  std::unique_ptr<platform::spine::CAnimationState> m_state;
  std::shared_ptr<CListener> m_listener;
  const platform::spine::CAnimation* m_animation = nullptr;
  std::shared_ptr<platform::spine::STrackEntry> m_entry;
  // Per atlas page: the texture id asked for and the texture found.
  std::vector<TTndString<char>> m_pageTextureIds;
  std::vector<std::shared_ptr<libvint::ITexture>> m_pageTextures;
  bool m_useClipping = true;
  bool m_cullingDisabled = false;
  bool m_frontFaceCCW = true;
  bool m_premultipliedAlpha = false;
  bool m_useAnimationBlending = true;
  TTndString<char> m_atlasPath;
  TTndString<char> m_dataFilePath;
  TTndString<char> m_defaultAnimation;
  TTndString<char> m_animationName;
  int32_t m_repeatCount = 1;
  int32_t m_remainingPlays = 1;
  bool m_playing = false;
  int32_t m_stopFrame = -1;
  float m_stopTime = -1.0f;
  float m_speed = 1.0f;
  int32_t m_durationMs = 0;
  int32_t m_positionMs = -1;
  bool m_seekPending = false;
  std::weak_ptr<libvint::ITexture> m_defaultTexture;
  libvint::IVideoDriver* m_driver = nullptr;
  libvint::IGPUProgram* m_program = nullptr;
  std::shared_ptr<libvint::IGPUBufferObject> m_vertexBuffer;
  std::vector<platform::gpu::SSpriteVertex> m_vertices;
  std::vector<SDrawnBatch> m_drawnBatches;
  // Scratch lists of the render walk, kept between frames.
  std::vector<float> m_worldVertices;
  std::vector<float> m_uvs;
  std::vector<uint16_t> m_triangles;
  std::vector<float> m_clippedVertices;
  std::vector<float> m_clippedUvs;
  std::vector<uint16_t> m_clippedTriangles;
  mutable std::recursive_mutex m_lock;
};

}  // namespace tndpokerlib
