#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/string.h"
#include "libvint/render/irender_support.h"
#include "libvint/render/render_quad.h"
#include "libvint/render/video_driver.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/matrix.h"
#include "platform/gpu/rect.h"

namespace libvint {

class IBatchQuadSource;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;

// A window's 2D render support: the per-frame drawing context over the
// window's video driver. Quads are transformed on the processor by the
// model-view and projection matrices into clip space and collected into one
// pending batch, drawn in one call from up to as many textures as its program
// reads (16 for "ShaderSprite2D", picked per vertex). A quad with another
// program or blending, a texture that no longer fits, or a full batch flushes
// the pending one first. It also keeps the matrix stack, the clip stack
// (applied as the scissor), the stencil masks and the render-to-texture
// targets of the fragment filters. The window core owns it and uses it on the
// render thread only: ResetFrame before the stages render, FlushBatch after
// the last one, GetDrawCount for the frame statistics.
//   support.PushMatrix(); support.PrependMatrix(local);
//   support.BatchTexturedQuad(quad, "ShaderSprite2D", texture); support.PopMatrix();
class CRenderSupport : public IRenderSupport {
 public:
  // The most quads one batch holds: the vertices the 16-bit indices reach.
  static constexpr int32_t kMaxBatchQuads = 16384;
  // The most masks open at once: the values of the 8-bit stencil.
  static constexpr int32_t kMaxMaskDepth = 255;
  // Blending a batched quad gets unless told otherwise: source alpha and one
  // minus source alpha for colour and alpha.
  static constexpr SBlendFunc kDefaultBlendFunc{770, 771, 770, 771};
  // What the default blending becomes while drawing into a render texture:
  // alpha composes as "over" does (one, one minus source alpha), so the
  // texture holds premultiplied colour with its true coverage and draws
  // correctly with kPremultipliedBlendFunc. Straight alpha on both would
  // leave colour times alpha and alpha squared at every soft edge.
  static constexpr SBlendFunc kIntoTextureBlendFunc{770, 771, 1, 771};
  static constexpr SBlendFunc kPremultipliedBlendFunc{1, 771, 1, 771};
  // The program DrawPerspectiveQuads draws with and the quads one of its draws holds.
  static constexpr std::string_view kPerspectiveProgram = "ShaderSprite2D_1Tx_MVP";
  static constexpr int32_t kMaxPerspectiveQuads = 64;

  // Identity matrices, empty stacks; the driver is not owned and must
  // outlive the render support.
  explicit CRenderSupport(IVideoDriver* videoDriver);
  // Hands the batch's buffers to the driver's release queue.
  ~CRenderSupport() override;
  CRenderSupport(const CRenderSupport&) = delete;
  CRenderSupport& operator=(const CRenderSupport&) = delete;

  // Empties the matrix stack, makes the model-view matrix the identity, sets
  // the draw-call count to 0, drops the pending batch and empties the list
  // of the frame's batches.
  void ResetFrame() final;
  // Draws the pending quad batch, one draw call, when it holds any quad. A
  // control that draws through the driver itself calls it first, so that
  // what was batched before lies beneath its drawing.
  void FlushBatch() final;
  // The draw calls issued since the last ResetFrame.
  int64_t GetDrawCount() const final { return m_drawCount; }
  // Counts draws a control issued through the driver itself.
  void AddDrawCalls(int64_t count) { m_drawCount += count; }
  // The quad count of each batch drawn since the last ResetFrame, in order.
  const std::vector<int32_t>& GetFrameBatchQuadCounts() const { return m_frameBatches; }
  // The quads the vertex buffer has room for: the largest batch drawn so
  // far, rounded up, and none before the first.
  int32_t GetVertexBufferQuads() const { return m_vertexBufferQuads; }

  IVideoDriver* GetVideoDriver() const { return m_videoDriver; }

  const platform::gpu::SMatrix4& GetModelViewMatrix() const { return m_modelViewMatrix; }
  // The same as GetModelViewMatrix.
  const platform::gpu::SMatrix4& GetModelMatrix() const { return m_modelViewMatrix; }
  void SetModelViewMatrix(const platform::gpu::SMatrix4& matrix) { m_modelViewMatrix = matrix; }
  // Applies between the model-view and the projection; the identity unless
  // a 3D scene has set its camera.
  const platform::gpu::SMatrix4& GetViewMatrix() const { return m_viewMatrix; }
  void SetViewMatrix(const platform::gpu::SMatrix4& matrix);
  const platform::gpu::SMatrix4& GetProjectionMatrix() const { return m_projectionMatrix; }
  void SetProjectionMatrix(const platform::gpu::SMatrix4& matrix) { m_projectionMatrix = matrix; }
  // A projection that maps the rectangle (x, y, width, height), y down, onto
  // the whole viewport; ignored for a width or height that is not positive.
  void SetOrthographicProjection(float x, float y, float width, float height);

  // Saves a copy of the model-view matrix; PopMatrix restores the last one
  // saved (and does nothing on an empty stack).
  void PushMatrix();
  void PopMatrix();
  // Model-view = model-view · matrix: the matrix (an object's local matrix)
  // applies to a vertex first.
  void PrependMatrix(const platform::gpu::SMatrix4& matrix);

  // Pushes a clip rectangle in the coordinates the projection maps (right
  // and bottom exclusive), intersected with the clip on top of the stack
  // when `intersect` is set, and applies it. False when the clip that
  // results is empty (it is pushed all the same, so every push has its pop).
  bool PushClipRect(const platform::gpu::SRect& rect, bool intersect = true);
  // Removes the top clip and applies the one beneath (none: no scissor).
  void PopClipRect();
  // Applies the clip on top of the stack to the driver's scissor, flushing
  // the pending batch first when the scissor changes.
  void ApplyClipRect();

  // Starts masking with the object's mask texture over the object's quad:
  // what is drawn until EndMask shows only where the mask texture's alpha is
  // 0.1 or more (and inside the masks already open). False, beginning
  // nothing, when the object has no valid mask texture, the masking program
  // is missing or kMaxMaskDepth masks are open.
  bool BeginMask(const IBatchQuadSource& object);
  // Ends the mask begun last; nothing when none is open.
  void EndMask();
  // Until the matching PopStencilReference, the draws write the reference
  // into the stencil (write) or show only where the stencil holds it (not
  // write), in place of what the open masks ask. Flushes the pending batch
  // first. The stencil keeps what was written until the frame clears it.
  void PushStencilReference(uint8_t reference, bool write);
  // Back to the stencil use beneath; nothing when none is pushed.
  void PopStencilReference();

  // The shared index buffer of kMaxBatchQuads quads (0, 1, 2, 2, 1, 3 for
  // each four vertices), made on first use; null before the driver's Init.
  const std::shared_ptr<IGPUBufferObject>& GetQuadIndexBuffer();

  // Adds the object's quad with its program and blending, the texture (null:
  // the quad's colour alone) and the alpha, which multiplies the quad's.
  void BatchDisplayObject(const IBatchQuadSource& object, float alpha, ITexture* texture);
  // Adds a quad in the current model-view's coordinates. A program the
  // driver does not have draws nothing. Inside BeginRenderToTexture the
  // default blending is drawn as kIntoTextureBlendFunc.
  void BatchTexturedQuad(const TRenderQuad& quad, std::string_view programName, ITexture* texture,
                         const SBlendFunc& blendFunc = kDefaultBlendFunc, float alpha = 1.0f);

  // Draws quads (four vertices each, corners in TRenderQuad's order) at once
  // with a program of kPerspectiveProgram's form (textured vertices; the
  // matrices "VRC_MMatrix", "VRC_VMatrix", "VRC_PMatrix" get the model-view,
  // view and projection), so positions keep their clip w: the device
  // interpolates texture coordinates in perspective and cuts what lies
  // behind the near plane, which the 2D batch, dividing on the processor,
  // cannot. Flushes the pending batch first. Nothing without a valid
  // texture, with a count that is not a multiple of 4, or for a program the
  // driver does not have; one draw call per kMaxPerspectiveQuads quads.
  void DrawPerspectiveQuads(std::span<const SRenderVertex> vertices, std::string_view programName, ITexture* texture,
                            const SBlendFunc& blendFunc = kDefaultBlendFunc, float alpha = 1.0f);

  // Sends drawing to a render texture (of the driver's CreateRenderTexture),
  // optionally cleared to transparent black, with an identity model-view, a
  // projection onto the texture's pixels and no clip or mask, until the
  // matching EndRenderToTexture restores all of it. False, changing nothing,
  // when the driver refuses the texture.
  bool BeginRenderToTexture(ITexture* target, bool clear);
  void EndRenderToTexture();

 private:
  struct SMask {
    std::vector<platform::gpu::SSpriteVertex> vertices;
    std::shared_ptr<const void> textureKeeper;
    ITexture* texture = nullptr;
  };
  struct SStencilReference {
    uint8_t reference = 0;
    bool write = false;
  };
  struct SClip {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };
  // What a render-to-texture target replaced, restored when it ends.
  struct SSavedTarget {
    ITexture* target = nullptr;
    platform::gpu::SMatrix4 modelView;
    platform::gpu::SMatrix4 view;
    platform::gpu::SMatrix4 projection;
    std::vector<platform::gpu::SMatrix4> matrixStack;
    std::vector<SClip> clipStack;
    std::vector<SMask> masks;
    std::vector<SStencilReference> stencilReferences;
  };

  // Whether a quad with these can join the pending batch; sets `slot` to
  // the texture's unit in it (an unused one when the texture is new).
  bool FitsPendingBatch(std::string_view programName, IGPUProgram* program, ITexture* texture,
                        const SBlendFunc& blendFunc, int32_t& slot) const;
  void StartBatch(std::string_view programName, IGPUProgram* program, const SBlendFunc& blendFunc);
  void AppendQuad(const TRenderQuad& quad, float textureIndex, float alpha);
  platform::gpu::SSpriteVertex ToClipSpace(const SRenderVertex& vertex, float textureIndex, float alpha) const;
  // Draws sprite vertices (4 per quad) with the program and textures through
  // the driver, one draw call.
  void DrawQuads(IGPUProgram* program, const std::vector<platform::gpu::SSpriteVertex>& vertices,
                 const std::vector<ITexture*>& textures);
  // The index buffer, and a vertex buffer with room for `quads`: grown by
  // doubling from a small one, since most windows' batches are far below
  // kMaxBatchQuads (2.5 MiB of vertices a window at that size).
  bool EnsureBuffers(int32_t quads);
  bool EnsurePerspectiveBuffers();
  // One draw of up to kMaxPerspectiveQuads quads with the model-view, view
  // and projection as the program's matrices.
  void DrawPerspectiveChunk(IGPUProgram* program, const std::vector<platform::gpu::STexturedVertex>& vertices,
                            ITexture* texture);
  // Draws a mask's quad into the stencil where it holds `testReference`,
  // writing `writeReference`.
  void DrawMaskStencil(const SMask& mask, uint8_t testReference, uint8_t writeReference);
  void ApplyStencil();
  // Blending as drawn: the default one becomes kIntoTextureBlendFunc inside
  // a render texture.
  const SBlendFunc& DrawnBlendFunc(const SBlendFunc& blendFunc) const;
  // The projection times the view: what carries model-view space into clip space.
  platform::gpu::SMatrix4 ViewProjection() const;
  // The scissor the clip on top gives, in render-target pixels.
  platform::gpu::SRect ScissorOf(const SClip& clip) const;

  IVideoDriver* m_videoDriver;
  platform::gpu::SMatrix4 m_modelViewMatrix = platform::gpu::SMatrix4::Identity();
  platform::gpu::SMatrix4 m_viewMatrix = platform::gpu::SMatrix4::Identity();
  // Spares the 2D batch a product per vertex in the usual case.
  bool m_viewIsIdentity = true;
  platform::gpu::SMatrix4 m_projectionMatrix = platform::gpu::SMatrix4::Identity();
  std::vector<platform::gpu::SMatrix4> m_matrixStack;
  std::vector<SClip> m_clipStack;
  bool m_scissorOn = false;
  platform::gpu::SRect m_scissor;
  std::vector<SMask> m_masks;
  std::vector<SStencilReference> m_stencilReferences;
  std::vector<SSavedTarget> m_savedTargets;

  // The pending batch: its program (null: empty), blending, textures by
  // unit with what keeps them alive until drawn, and clip-space vertices.
  TTndString<char> m_batchProgramName;
  IGPUProgram* m_batchProgram = nullptr;
  SBlendFunc m_batchBlendFunc;
  int32_t m_batchTextureLimit = 1;
  std::vector<ITexture*> m_batchTextures;
  std::vector<std::shared_ptr<const void>> m_batchTextureKeepers;
  std::vector<platform::gpu::SSpriteVertex> m_batchVertices;
  std::vector<int32_t> m_frameBatches;
  int64_t m_drawCount = 0;

  std::shared_ptr<IGPUBufferObject> m_quadIndexBuffer;
  std::shared_ptr<IGPUBufferObject> m_vertexBuffer;
  int32_t m_vertexBufferQuads = 0;
  std::shared_ptr<IGPUBufferObject> m_perspectiveBuffer;
};

}  // namespace libvint
