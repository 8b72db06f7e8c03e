#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "libvint/display/display_object.h"
#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/vector.h"

namespace libvint {
class CAssetsManager;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;
}  // namespace libvint

// One playing card drawn as a thin box in a 3D scene: the face picture on
// the front, the deck's back picture on the back (mirrored), four narrow
// edges in the colour of the back's corner and, for a rabbit-hunt card, the
// deck's rabbit picture laid over both faces. It can be lifted and outlined
// by a highlight picture, and keeps its resting place in the deck. Its model
// space has y up and the front facing +z: under a C3DSceneDisplayObject (y
// down, z away from the viewer) a card turned 180 degrees about x shows its
// face upright. Pictures: "<deck>/card-<face>", "<deck>/card-back[-<brand>]",
// "<deck>/rabbit" and "textureHighlight". It draws through
// "ShaderSprite2D_1Tx_MVP" with its own buffers, only on a locked stage (a
// table locks its stages once loaded). Made by definitions as
// "tndpokerplayingcard3d"; changed with the stage locked, drawn on the
// render thread.
//   card->SetDeckId("normal"); card->SetFaceId("as", false);
class CTndPokerPlayingCard3D : public libvint::CDisplayObject {
 public:
  static constexpr int32_t kBoxVertexCount = 32;
  static constexpr int32_t kIndexCount = 48;
  static constexpr int32_t kIndexCountWithoutRabbit = 36;

  CTndPokerPlayingCard3D();
  ~CTndPokerPlayingCard3D() override;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  platform::gpu::SFloat3 GetPositionInDeck() const { return m_positionInDeck; }
  // With apply the card also moves there.
  void SetPositionInDeck(const platform::gpu::SFloat3& position, bool apply);
  platform::gpu::SFloat3 GetScaleInDeck() const { return m_scaleInDeck; }
  void SetScaleInDeck(const platform::gpu::SFloat3& scale, bool apply);
  const TTndString<char>& GetDeckId() const { return m_deckId; }
  // Takes the deck's back (and rabbit) picture; a deck without a back leaves
  // the card undrawn and the deck id as it was.
  void SetDeckId(const TTndString<char>& deckId);
  const TTndString<char>& GetFaceId() const { return m_faceId; }
  // Only once a deck is set; a face without a picture shows the back and
  // reads back as empty.
  void SetFaceId(const TTndString<char>& faceId, bool force);
  void SetHighlightColor(uint32_t argb);
  void SetHighlightMovementOffset(const platform::gpu::SFloat3& offset) { m_highlightOffset = offset; }
  bool IsHighlighted() const { return m_highlighted; }
  // Lifts the card by the movement offset, or puts it back where it was.
  void SetHighlighted(bool highlighted);
  // Half width, half height and thickness.
  platform::gpu::SFloat3 GetSize3D() const { return m_size3D; }
  void SetSize3D(const platform::gpu::SFloat3& size);
  float GetThickness() const { return m_size3D.z; }
  void SetBrand(const TTndString<char>& brand);
  // Refused (false kept) while the deck has no rabbit picture.
  void SetRabbit(bool rabbit);
  bool IsRabbitShown() const { return m_rabbitShown; }
  void RebuildGeometry();
  void RebuildHighlightQuad();
  void ApplyBackTexture(const libvint::ITexture& texture);
  void ApplyRabbitTexture(const libvint::ITexture& texture);

  // The box and highlight vertices as they are drawn, and the indices the
  // last box draw used (48 with the rabbit, 36 without; 0 before any).
  const std::array<platform::gpu::SSpriteVertex, kBoxVertexCount>& GetBoxVertices() const { return m_box; }
  const std::array<platform::gpu::SSpriteVertex, 4>& GetHighlightVertices() const { return m_highlight; }
  int32_t GetDrawnIndexCount() const { return m_drawnIndexCount; }
  static const std::array<uint16_t, kIndexCount>& GetIndices();

  // "x3dInDeck", "y3dInDeck", "z3dInDeck", "xScaleInDeck", "yScaleInDeck",
  // "zScaleInDeck" as floats, then the display object's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  // The three position names; every other name goes to the display object.
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  // The display object's keys, then "brand", "size3d", "deckId", "faceId",
  // "rabbit", "highlightTextureScaleFactor", "textureHighlight",
  // "highlightColor" and "highlightMovementOffset".
  void LoadDefinition(const CTndVariant& record) override;
  // The box and the highlight; no children.
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;

 private:
  std::shared_ptr<libvint::ITexture> FindPicture(const TTndString<char>& name) const;
  TTndString<char> BackName() const;
  void WriteColours(float alpha);
  void WriteFront(const libvint::ITexture& texture);
  // Uploads the box and index buffers that are missing or changed.
  void UploadBox();
  void DrawRange(libvint::IGPUProgram& program, libvint::CRenderSupport& support,
                 std::shared_ptr<libvint::IGPUBufferObject>& indices, int32_t first, int32_t size, int32_t count,
                 libvint::ITexture* texture);
  void DrawHighlight(libvint::IGPUProgram& program, libvint::CRenderSupport& support);
  void SetMatrices(libvint::IGPUProgram& program, const libvint::CRenderSupport& support) const;

  platform::gpu::SFloat3 m_positionInDeck;
  platform::gpu::SFloat3 m_scaleInDeck;
  platform::gpu::SFloat3 m_size3D{32.5f, 45.0f, 0.35f};
  bool m_highlighted = false;
  platform::gpu::SFloat3 m_highlightOffset;
  uint32_t m_highlightColour = 0xFFFFFFFF;
  float m_highlightScale = 1.2f;
  bool m_geometryChanged = true;
  bool m_highlightChanged = true;
  TTndString<char> m_deckId;
  TTndString<char> m_faceId;
  TTndString<char> m_brand;
  bool m_rabbitShown = false;
  bool m_noRabbitPicture = true;
  platform::gpu::SFloat3 m_savedPosition;
  std::shared_ptr<libvint::ITexture> m_backTexture;
  // The pictures the front face and the rabbit quads take their coordinates
  // from; drawn from their own page when it is not the back's.
  std::shared_ptr<libvint::ITexture> m_frontTexture;
  std::shared_ptr<libvint::ITexture> m_rabbitTexture;
  std::shared_ptr<libvint::ITexture> m_highlightTexture;
  libvint::IGPUProgram* m_program = nullptr;
  libvint::IVideoDriver* m_driver = nullptr;
  std::shared_ptr<libvint::IGPUBufferObject> m_boxBuffer;
  std::shared_ptr<libvint::IGPUBufferObject> m_indexBuffer;
  std::shared_ptr<libvint::IGPUBufferObject> m_frontIndices;
  std::shared_ptr<libvint::IGPUBufferObject> m_edgeIndices;
  std::shared_ptr<libvint::IGPUBufferObject> m_rabbitIndices;
  std::shared_ptr<libvint::IGPUBufferObject> m_highlightBuffer;
  std::array<platform::gpu::SSpriteVertex, kBoxVertexCount> m_box{};
  std::array<platform::gpu::SSpriteVertex, 4> m_highlight{};
  libvint::CAssetsManager* m_assets = nullptr;
  float m_drawnAlpha = 1.0f;
  int32_t m_drawnIndexCount = 0;
};
