#include "tndpokerlib/controls/poker_playing_card_3d.h"

#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_liveness.h"
#include "tndpokerlib/controls/internal/picture_coords.h"

namespace {

using platform::gpu::SFloat2;
using platform::gpu::SFloat3;
using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;

constexpr const char* kProgram = "ShaderSprite2D_1Tx_MVP";
constexpr uint32_t kStride = sizeof(SSpriteVertex);
// The quads the box is drawn in: the front face, the back with the edges,
// the two rabbit quads.
constexpr int32_t kFrontIndices = 6;
constexpr int32_t kRabbitFirstIndex = 36;

SFloat4 Colour(uint32_t argb, float alpha) {
  const auto channel = [&](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f * alpha; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

void SetUv(SSpriteVertex& vertex, const SFloat2& uv) { vertex.uv = uv; }

}  // namespace

CTndPokerPlayingCard3D::CTndPokerPlayingCard3D() : m_assets(libvint::TndFindAssetsManager()) {
  SetColor(0xFFFFFFFF);
  CDisplayObject::SetDepthTest(true);
  SetGPUProgramName(kProgram);
  RebuildGeometry();
}

CTndPokerPlayingCard3D::~CTndPokerPlayingCard3D() {
  // A card released after its window keeps no destroyed driver's buffers.
  libvint::TndUseLiveVideoDriver(m_driver, [this](libvint::IVideoDriver& driver) {
    for (auto* buffer :
         {&m_boxBuffer, &m_indexBuffer, &m_frontIndices, &m_edgeIndices, &m_rabbitIndices, &m_highlightBuffer}) {
      driver.ReleaseBuffer(*buffer);
    }
  });
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerPlayingCard3D::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CTndPokerPlayingCard3D>(&record);
}

const std::array<uint16_t, CTndPokerPlayingCard3D::kIndexCount>& CTndPokerPlayingCard3D::GetIndices() {
  static const std::array<uint16_t, kIndexCount> indices = {
      0,  1,  2,  1,  3,  2,  5,  4,  7,  4,  6,  7,  8,  9,  10, 9,  11, 10, 12, 13, 14, 13, 15, 14,
      16, 17, 18, 17, 19, 18, 20, 21, 22, 21, 23, 22, 24, 25, 26, 25, 27, 26, 29, 28, 31, 28, 30, 31};
  return indices;
}

void CTndPokerPlayingCard3D::SetPositionInDeck(const SFloat3& position, bool apply) {
  m_positionInDeck = position;
  if (apply) {
    SetPosition3D(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y), static_cast<int32_t>(position.z));
  }
}

void CTndPokerPlayingCard3D::SetScaleInDeck(const SFloat3& scale, bool apply) {
  m_scaleInDeck = scale;
  if (apply) SetScale3(scale.x, scale.y, scale.z);
}

std::shared_ptr<libvint::ITexture> CTndPokerPlayingCard3D::FindPicture(const TTndString<char>& name) const {
  return m_assets && !name.empty() ? m_assets->GetTexture(name) : nullptr;
}

TTndString<char> CTndPokerPlayingCard3D::BackName() const {
  return m_brand.empty() ? m_deckId + "/card-back" : m_deckId + "/card-back-" + m_brand;
}

void CTndPokerPlayingCard3D::SetDeckId(const TTndString<char>& deckId) {
  const TTndString<char> backName =
      m_brand.empty() ? TTndString<char>(deckId + "/card-back") : TTndString<char>(deckId + "/card-back-" + m_brand);
  const std::shared_ptr<libvint::ITexture> back = FindPicture(backName);
  if (back) {
    m_backTexture = back;
    m_deckId = deckId;
    RebuildGeometry();
    SetFaceId(m_faceId, true);
  } else {
    m_backTexture.reset();
  }
  m_rabbitTexture = FindPicture(deckId + "/rabbit");
  if (m_rabbitTexture) {
    m_noRabbitPicture = false;
    ApplyRabbitTexture(*m_rabbitTexture);
  } else {
    m_rabbitShown = false;
    m_noRabbitPicture = true;
  }
  m_geometryChanged = true;
}

void CTndPokerPlayingCard3D::SetFaceId(const TTndString<char>& faceId, bool force) {
  if ((faceId == m_faceId && !force) || !m_backTexture) return;
  std::shared_ptr<libvint::ITexture> picture = faceId.empty() ? nullptr : FindPicture(m_deckId + "/card-" + faceId);
  if (picture) {
    m_faceId = faceId;
  } else {
    // Face down: the front shows the back.
    picture = FindPicture(BackName());
    m_faceId.clear();
  }
  if (picture) {
    m_frontTexture = picture;
    WriteFront(*picture);
  }
  m_geometryChanged = true;
}

void CTndPokerPlayingCard3D::WriteFront(const libvint::ITexture& texture) {
  const std::array<SFloat2, 4> corners = tndpokerlib::TndPictureCorners(texture);
  for (size_t i = 0; i < 4; ++i) SetUv(m_box[i], corners[i]);
}

void CTndPokerPlayingCard3D::SetHighlightColor(uint32_t argb) {
  if (argb == m_highlightColour) return;
  m_highlightColour = argb;
  for (SSpriteVertex& vertex : m_highlight) vertex.colour = Colour(argb, 1.0f);
  m_highlightChanged = true;
}

void CTndPokerPlayingCard3D::SetHighlighted(bool highlighted) {
  if (highlighted == m_highlighted) return;
  if (highlighted) {
    m_savedPosition = {static_cast<float>(GetX()), static_cast<float>(GetY()), static_cast<float>(GetZ())};
    SetPosition3D(static_cast<int32_t>(m_savedPosition.x + m_highlightOffset.x),
                  static_cast<int32_t>(m_savedPosition.y + m_highlightOffset.y),
                  static_cast<int32_t>(m_savedPosition.z + m_highlightOffset.z));
  } else {
    SetPosition3D(static_cast<int32_t>(m_savedPosition.x), static_cast<int32_t>(m_savedPosition.y),
                  static_cast<int32_t>(m_savedPosition.z));
  }
  m_highlighted = highlighted;
}

void CTndPokerPlayingCard3D::SetSize3D(const SFloat3& size) {
  if (size == m_size3D) return;
  m_size3D = size;
  RebuildGeometry();
}

void CTndPokerPlayingCard3D::SetBrand(const TTndString<char>& brand) {
  if (brand == m_brand) return;
  m_brand = brand;
  if (m_deckId.empty()) return;
  SetFaceId(m_faceId, true);
  // The box keeps drawing with the page of the back SetDeckId found.
  if (const std::shared_ptr<libvint::ITexture> back = FindPicture(BackName())) {
    ApplyBackTexture(*back);
    m_geometryChanged = true;
  }
}

void CTndPokerPlayingCard3D::SetRabbit(bool rabbit) {
  if (rabbit == m_rabbitShown) return;
  m_rabbitShown = rabbit && !m_noRabbitPicture;
}

void CTndPokerPlayingCard3D::RebuildGeometry() {
  const float w = m_size3D.x;
  const float h = m_size3D.y;
  const float front = m_size3D.z / 2.0f;
  const float back = -front;
  const float rabbitFront = front + m_size3D.z / 8.0f;
  const float rabbitBack = -rabbitFront;
  const SFloat3 positions[kBoxVertexCount] = {
      {-w, -h, front},      {w, -h, front},       {-w, h, front},      {w, h, front},        {-w, -h, back},
      {w, -h, back},        {-w, h, back},        {w, h, back},        {w, -h, front},       {w, -h, back},
      {w, h, front},        {w, h, back},         {-w, h, front},      {w, h, front},        {-w, h, back},
      {w, h, back},         {-w, -h, back},       {-w, -h, front},     {-w, h, back},        {-w, h, front},
      {-w, -h, back},       {w, -h, back},        {-w, -h, front},     {w, -h, front},       {-w, -h, rabbitFront},
      {w, -h, rabbitFront}, {-w, h, rabbitFront}, {w, h, rabbitFront}, {-w, -h, rabbitBack}, {w, -h, rabbitBack},
      {-w, h, rabbitBack},  {w, h, rabbitBack}};
  constexpr SFloat2 kUnit[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  for (int32_t i = 0; i < kBoxVertexCount; ++i) {
    SSpriteVertex& vertex = m_box[static_cast<size_t>(i)];
    vertex.position = positions[i];
    vertex.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool unit = i < 4 || (i >= 24 && i < 28);
    vertex.uv = unit ? kUnit[i % 4] : SFloat2{1.0f, 0.0f};
  }
  // A new size keeps the pictures already applied.
  if (m_backTexture) ApplyBackTexture(*m_backTexture);
  if (m_frontTexture) WriteFront(*m_frontTexture);
  if (m_rabbitTexture && !m_noRabbitPicture) ApplyRabbitTexture(*m_rabbitTexture);
  m_drawnAlpha = 1.0f;
  m_geometryChanged = true;
  RebuildHighlightQuad();
}

void CTndPokerPlayingCard3D::RebuildHighlightQuad() {
  const float w = m_size3D.x * m_highlightScale;
  const float h = m_size3D.y * m_highlightScale;
  const float front = m_size3D.z / 2.0f;
  const SFloat3 positions[4] = {{-w, -h, front}, {w, -h, front}, {-w, h, front}, {w, h, front}};
  for (size_t i = 0; i < 4; ++i) {
    m_highlight[i].position = positions[i];
    m_highlight[i].colour = Colour(m_highlightColour, 1.0f);
  }
  m_highlightChanged = true;
}

void CTndPokerPlayingCard3D::ApplyBackTexture(const libvint::ITexture& texture) {
  const std::array<SFloat2, 4> corners = tndpokerlib::TndPictureCorners(texture);
  // Mirrored left to right: seen from behind.
  constexpr size_t kMirror[4] = {1, 0, 3, 2};
  for (size_t i = 0; i < 4; ++i) SetUv(m_box[4 + i], corners[kMirror[i]]);
  // The edges show the colour of a tiny square inside the back's corner.
  const float p = corners[0].x;
  const float q = corners[0].y;
  const float k = 0.003f * (corners[1].x - corners[2].x);
  const SFloat2 edge[4] = {{p, q}, {p + k, q}, {p, q - k}, {p + k, q - k}};
  for (size_t i = 8; i < 24; ++i) SetUv(m_box[i], edge[i % 4]);
}

void CTndPokerPlayingCard3D::ApplyRabbitTexture(const libvint::ITexture& texture) {
  const std::array<SFloat2, 4> corners = tndpokerlib::TndPictureCorners(texture);
  constexpr size_t kMirror[4] = {1, 0, 3, 2};
  for (size_t i = 0; i < 4; ++i) {
    SetUv(m_box[24 + i], corners[i]);
    SetUv(m_box[28 + i], corners[kMirror[i]]);
  }
}

bool CTndPokerPlayingCard3D::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  const float values[] = {m_positionInDeck.x, m_positionInDeck.y, m_positionInDeck.z,
                          m_scaleInDeck.x,    m_scaleInDeck.y,    m_scaleInDeck.z};
  const char* names[] = {"x3dInDeck", "y3dInDeck", "z3dInDeck", "xScaleInDeck", "yScaleInDeck", "zScaleInDeck"};
  for (size_t i = 0; i < 6; ++i) {
    if (name != names[i]) continue;
    value.SetFloat(values[i]);
    return true;
  }
  return CDisplayObject::GetProperty(name, value);
}

bool CTndPokerPlayingCard3D::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  float* positions[] = {&m_positionInDeck.x, &m_positionInDeck.y, &m_positionInDeck.z};
  const char* names[] = {"x3dInDeck", "y3dInDeck", "z3dInDeck"};
  for (size_t i = 0; i < 3; ++i) {
    if (name != names[i]) continue;
    *positions[i] = value.ToFloat();
    return true;
  }
  return CDisplayObject::SetProperty(name, value);
}

void CTndPokerPlayingCard3D::LoadDefinition(const CTndVariant& record) {
  CDisplayObject::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  const auto text = [](const CTndVariant& v) { return v.GetType() == CTndVariant::TYPE_STRING ? v.ToString() : ""; };
  if (record.TryGet("brand", &value)) SetBrand(text(*value));
  if (record.TryGet("size3d", &value) && value->GetType() == CTndVariant::TYPE_VECTOR && value->Count() == 3) {
    const TndVariantVector& parts = value->GetVector();
    m_size3D = {parts[0]->ToFloat(), parts[1]->ToFloat(), parts[2]->ToFloat()};
    RebuildGeometry();
  }
  if (record.TryGet("deckId", &value)) SetDeckId(text(*value));
  if (record.TryGet("faceId", &value)) SetFaceId(text(*value), false);
  if (record.TryGet("rabbit", &value)) SetRabbit(value->ToBool());
  if (record.TryGet("highlightTextureScaleFactor", &value)) {
    m_highlightScale = value->ToFloat();
    RebuildHighlightQuad();
  }
  if (record.TryGet("textureHighlight", &value)) {
    if (std::shared_ptr<libvint::ITexture> highlight = FindPicture(value->ToString())) {
      m_highlightTexture = std::move(highlight);
      const std::array<SFloat2, 4> corners = tndpokerlib::TndPictureCorners(*m_highlightTexture);
      for (size_t i = 0; i < 4; ++i) SetUv(m_highlight[i], corners[i]);
      m_highlightChanged = true;
    }
  }
  if (record.TryGet("highlightColor", &value)) SetHighlightColor(libvint::TndParseColor(*value));
  if (record.TryGet("highlightMovementOffset", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) {
    const TndVariantVector& parts = value->GetVector();
    float offset[3] = {};
    for (size_t i = 0; i < parts.size() && i < 3; ++i) offset[i] = parts[i]->ToFloat();
    SetHighlightMovementOffset({offset[0], offset[1], offset[2]});
  }
}

void CTndPokerPlayingCard3D::WriteColours(float alpha) {
  const SFloat4 box = Colour(GetColor(), alpha);
  for (SSpriteVertex& vertex : m_box) vertex.colour = box;
  const SFloat4 highlight = Colour(m_highlightColour, alpha);
  for (SSpriteVertex& vertex : m_highlight) vertex.colour = highlight;
}

void CTndPokerPlayingCard3D::UploadBox() {
  if (!m_boxBuffer || m_geometryChanged) {
    m_driver->ReleaseBuffer(m_boxBuffer);
    m_boxBuffer = m_driver->CreateBuffer(libvint::kGPUBufferVertex, libvint::kGPUBufferStatic, m_box.data(),
                                         sizeof(m_box), kStride, 0);
    m_geometryChanged = false;
  }
}

void CTndPokerPlayingCard3D::SetMatrices(libvint::IGPUProgram& program, const libvint::CRenderSupport& support) const {
  program.SetUniformMatrix("VRC_MMatrix", 1, false, &support.GetModelViewMatrix().registers[0].x);
  program.SetUniformMatrix("VRC_VMatrix", 1, false, &support.GetViewMatrix().registers[0].x);
  program.SetUniformMatrix("VRC_PMatrix", 1, false, &support.GetProjectionMatrix().registers[0].x);
}

void CTndPokerPlayingCard3D::DrawRange(libvint::IGPUProgram& program, libvint::CRenderSupport& support,
                                       std::shared_ptr<libvint::IGPUBufferObject>& indices, int32_t first, int32_t size,
                                       int32_t count, libvint::ITexture* texture) {
  if (!indices) {
    indices = m_driver->CreateBuffer(libvint::kGPUBufferIndex, libvint::kGPUBufferStatic, GetIndices().data() + first,
                                     static_cast<uint32_t>(size) * sizeof(uint16_t), sizeof(uint16_t), 0);
  }
  if (!indices || !m_boxBuffer) return;
  program.Begin();
  m_boxBuffer->Bind();
  indices->Bind();
  SetMatrices(program, support);
  m_driver->SetTexture(0, texture);
  program.Apply();
  m_driver->DrawIndexed(static_cast<uint32_t>(count));
  m_boxBuffer->Unbind();
  indices->Unbind();
  m_driver->SetTexture(0, nullptr);
  program.End();
  support.AddDrawCalls(1);
}

void CTndPokerPlayingCard3D::DrawHighlight(libvint::IGPUProgram& program, libvint::CRenderSupport& support) {
  if (!m_highlightBuffer || m_highlightChanged) {
    m_driver->ReleaseBuffer(m_highlightBuffer);
    m_highlightBuffer = m_driver->CreateBuffer(libvint::kGPUBufferVertex, libvint::kGPUBufferStatic, m_highlight.data(),
                                               sizeof(m_highlight), kStride, 0);
    m_highlightChanged = false;
  }
  const std::shared_ptr<libvint::IGPUBufferObject>& quadIndices = support.GetQuadIndexBuffer();
  if (!m_highlighted || !m_highlightBuffer || !quadIndices) return;
  const bool depth = m_driver->IsDepthTestEnabled();
  if (depth) m_driver->SetDepthTest(false);
  program.Begin();
  m_highlightBuffer->Bind();
  quadIndices->Bind();
  SetMatrices(program, support);
  m_driver->SetTexture(0, m_highlightTexture.get());
  program.Apply();
  m_driver->DrawIndexed(6);
  m_highlightBuffer->Unbind();
  quadIndices->Unbind();
  m_driver->SetTexture(0, nullptr);
  program.End();
  if (depth) m_driver->SetDepthTest(true);
  support.AddDrawCalls(1);
}

void CTndPokerPlayingCard3D::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  const libvint::IStage* stage = GetStage();
  if (!renderSupport || !stage || !stage->IsLocked()) return;
  renderSupport->FlushBatch();
  if (!m_driver) m_driver = renderSupport->GetVideoDriver();
  if (!m_program && m_driver) m_program = m_driver->GetGPUProgram(GetGPUProgramName());
  if (!m_program) return;
  const float alpha = parentAlpha * GetAlpha();
  if (alpha != m_drawnAlpha) {
    WriteColours(alpha);
    m_geometryChanged = true;
    m_highlightChanged = true;
    m_drawnAlpha = alpha;
  }
  const bool depthWas = m_driver->IsDepthTestEnabled();
  if (IsDepthTest() && !depthWas) m_driver->SetDepthTest(true);
  // The box's colours are premultiplied by the alpha.
  m_driver->SetBlendFunc(1, 771, 1, 771);
  if (m_backTexture && m_backTexture->IsCreated()) {
    UploadBox();
    const int32_t count = m_rabbitShown ? kIndexCount : kIndexCountWithoutRabbit;
    libvint::ITexture* backPage = m_backTexture->GetBaseTexture();
    libvint::ITexture* frontPage = m_frontTexture ? m_frontTexture->GetBaseTexture() : backPage;
    libvint::ITexture* rabbitPage = m_rabbitTexture ? m_rabbitTexture->GetBaseTexture() : backPage;
    if (frontPage == backPage && (!m_rabbitShown || rabbitPage == backPage)) {
      DrawRange(*m_program, *renderSupport, m_indexBuffer, 0, kIndexCount, count, backPage);
    } else {
      // Pictures of other pages (a back loaded on its own) draw from their page.
      DrawRange(*m_program, *renderSupport, m_frontIndices, 0, kFrontIndices, kFrontIndices, frontPage);
      constexpr int32_t kEdges = kRabbitFirstIndex - kFrontIndices;
      DrawRange(*m_program, *renderSupport, m_edgeIndices, kFrontIndices, kEdges, kEdges, backPage);
      if (m_rabbitShown) {
        constexpr int32_t kRabbit = kIndexCount - kRabbitFirstIndex;
        DrawRange(*m_program, *renderSupport, m_rabbitIndices, kRabbitFirstIndex, kRabbit, kRabbit, rabbitPage);
      }
    }
    m_drawnIndexCount = count;
  }
  if (m_highlightTexture && m_highlightTexture->IsCreated()) DrawHighlight(*m_program, *renderSupport);
  if (IsDepthTest() && !depthWas) m_driver->SetDepthTest(false);
}
