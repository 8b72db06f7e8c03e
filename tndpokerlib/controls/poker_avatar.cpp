#include "tndpokerlib/controls/poker_avatar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "libvint/display/create.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/blur_filter.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

// The corners' unit texture coordinates: y 0 along the top edge, 1 along
// the bottom, wherever the picture lies in its atlas.
constexpr CTndHelperQuad::THelperPoints kUnitHelpers = {{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};

uint32_t AvatarIdOf(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_STRING:
      return static_cast<uint32_t>(std::atoi(value.GetStringRef().c_str()));
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
    case CTndVariant::TYPE_BOOL:
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
      return static_cast<uint32_t>(value.ToUInt64() & 0xFFFFFFFFu);
    default:
      return 0;
  }
}

}  // namespace

CTndPokerAvatar::CTndPokerAvatar() : m_quad(kUnitHelpers) {
  SetGPUProgramName(kTableAvatarShader);
  std::shared_ptr<ITndPokerServiceContainer> container = TndGetPokerServiceContainer();
  if (!container) return;
  ITndPokerLibService* found = nullptr;
  if (!container->QueryService(kTndPokerTextureServicesGuid, &found)) return;
  m_services = dynamic_cast<ITndPokerTextureServices*>(found);
  m_container = container;
}

CTndPokerAvatar::~CTndPokerAvatar() {
  ClearTexture();
  ITndPokerTextureServices* services = LiveServices();
  if (!services) return;
  if (m_avatarId) services->RemoveAvatar(m_avatarId, m_callback);
  if (m_pendingId) services->RemoveAvatar(m_pendingId, m_callback);
}

ITndPokerTextureServices* CTndPokerAvatar::LiveServices() const {
  if (!m_services) return nullptr;
  const std::shared_ptr<ITndPokerServiceContainer> container = m_container.lock();
  ITndPokerLibService* found = nullptr;
  if (!container || !container->QueryService(kTndPokerTextureServicesGuid, &found)) return nullptr;
  return dynamic_cast<ITndPokerTextureServices*>(found) == m_services ? m_services : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerAvatar::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CTndPokerAvatar>(&record);
}

TTndTexturesListener CTndPokerAvatar::MakeCallback() {
  const uint64_t generation = ++m_callbackGeneration;
  std::weak_ptr<libvint::CDisplayObject> weak = weak_from_this();
  return std::make_shared<std::function<void(const TTndTextureList&)>>(
      [weak = std::move(weak), generation](const TTndTextureList& textures) {
        const std::shared_ptr<libvint::CDisplayObject> self = weak.lock();
        if (!self) return;
        const libvint::CTreeLock lock(*self);
        static_cast<CTndPokerAvatar&>(*self).OnAvatarTexturesLoaded(generation, textures);
      });
}

void CTndPokerAvatar::SetAvatarId(uint32_t avatarId) {
  if (avatarId == 0 || avatarId == m_avatarId) return;
  if (m_pendingId >= 1 && avatarId == m_pendingId) return;
  if (!m_services) return;
  const libvint::CTreeLock lock(*this);
  m_callback = MakeCallback();
  const std::shared_ptr<libvint::ITexture> cached = m_services->RequestAvatar(avatarId, m_callback);
  if (cached) {
    const uint32_t old = m_avatarId;
    const uint32_t pending = m_pendingId;
    m_avatarId = avatarId;
    SetTexture(cached);
    m_callback.reset();
    m_services->RemoveAvatar(old, {});
    // A request still loading is let go too, so that its hold does not stay.
    if (pending) m_services->RemoveAvatar(pending, {});
    m_pendingId = 0;
  } else {
    if (m_pendingId) m_services->RemoveAvatar(m_pendingId, {});
    m_pendingId = avatarId;
    if (m_keepLoadedAvatar) {
      if (!GetTexture()) {
        m_avatarId = static_cast<uint32_t>(m_services->GetDefaultAvatarId());
        SetTexture(m_services->GetDefaultAvatarTexture());
      }
    } else {
      m_services->RemoveAvatar(m_avatarId, {});
      ClearTexture();
      m_avatarId = 0;
    }
  }
  Invalidate(true);
}

void CTndPokerAvatar::OnAvatarTexturesLoaded(uint64_t generation, const TTndTextureList& textures) {
  // Only the request still held: a dropped or replaced one is stale.
  if (!m_callback || generation != m_callbackGeneration) return;
  if (!textures.empty() && textures.front()) {
    const uint32_t old = m_avatarId;
    m_avatarId = m_pendingId;
    SetTexture(textures.front());
    if (m_services) m_services->RemoveAvatar(old, {});
    m_pendingId = 0;
    Invalidate(true);
  }
  m_callback.reset();
}

void CTndPokerAvatar::ResetAvatar() {
  const libvint::CTreeLock lock(*this);
  ClearTexture();
  if (m_services) {
    if (m_avatarId) m_services->RemoveAvatar(m_avatarId, m_callback);
    if (m_pendingId) m_services->RemoveAvatar(m_pendingId, m_callback);
  }
  m_callback.reset();
  m_avatarId = 0;
  m_pendingId = 0;
  Invalidate(true);
}

void CTndPokerAvatar::SetFadedBottom(float fadedBottom) {
  const float clamped = std::isnan(fadedBottom) ? 0.0f : std::clamp(fadedBottom, 0.0f, 1.0f);
  if (clamped == m_fadedBottom) return;
  m_fadedBottom = clamped;
  InvalidateBlur();
  Invalidate(true);
}

void CTndPokerAvatar::SetBlur(float blur) {
  if (blur == m_blur) return;
  if (!(blur > 0.0f)) {
    m_blur = 0.0f;
    SetFilter(nullptr);
    return;
  }
  if (!m_blurEnabled) return;
  m_blur = blur;
  if (m_blurFilter) {
    m_blurFilter->SetAmount(blur, blur);
  } else {
    m_blurFilter = libvint::CBlurFilter::Create(blur, blur, 1.0f);
    if (!m_blurFilter) return;
  }
  if (GetFilter() != m_blurFilter) SetFilter(m_blurFilter);
  m_blurFilter->SetGPUProgramName(IsDepthTest() ? "ShaderSprite2DDiscardTransparent" : "ShaderSprite2D");
  m_blurFilter->Invalidate();
}

void CTndPokerAvatar::SetBlurEnabled(bool enabled) {
  if (enabled == m_blurEnabled) return;
  m_blurEnabled = enabled;
  if (enabled) return;
  SetFilter(nullptr);
  m_blur = 0.0f;
}

void CTndPokerAvatar::InvalidateBlur() {
  if (m_blur > 0.0f && m_blurFilter && GetFilter() == m_blurFilter) m_blurFilter->Invalidate();
}

void CTndPokerAvatar::SetTexture(const std::shared_ptr<libvint::ITexture>& texture) {
  CImage::SetTexture(texture);
  InvalidateBlur();
}

bool CTndPokerAvatar::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name == "blur") {
    value.SetFloat(m_blur);
    return true;
  }
  if (name == "faded_bottom") {
    value.SetFloat(m_fadedBottom);
    return true;
  }
  return CImage::GetProperty(name, value);
}

bool CTndPokerAvatar::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  const bool known = CImage::SetProperty(name, value);
  if (name == "alpha") InvalidateBlur();
  if (name == "blur") {
    SetBlur(value.ToFloat());
    return true;
  }
  if (name == "faded_bottom") {
    SetFadedBottom(value.ToFloat());
    return true;
  }
  return known;
}

void CTndPokerAvatar::RequestLayout() {
  if (m_disableDelayedLayoutRequest && m_pendingId != 0) return;
  CImage::RequestLayout();
}

void CTndPokerAvatar::LoadDefinition(const CTndVariant& record) {
  CImage::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("faded_bottom", &value)) SetFadedBottom(value->ToFloat());
  if (record.TryGet("blur", &value)) SetBlur(value->ToFloat());
  if (record.TryGet("keepLoadedAvatar", &value)) m_keepLoadedAvatar = value->ToBool();
  if (record.TryGet("disableDelayedLoadingLayoutRequest", &value)) m_disableDelayedLayoutRequest = value->ToBool();
  if (record.TryGet("avatarId", &value)) SetAvatarId(AvatarIdOf(*value));
}

void CTndPokerAvatar::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || alpha == 0.0f) return;
  renderSupport->FlushBatch();
  libvint::IGPUProgram* program = m_quad.FindProgram(*renderSupport, kTableAvatarShader);
  const std::shared_ptr<libvint::ITexture> texture = GetTexture();
  if (!program || !texture || !texture->IsCreated()) return;
  libvint::IVideoDriver* driver = renderSupport->GetVideoDriver();
  const bool depthWas = driver->IsDepthTestEnabled();
  if (depthWas != IsDepthTest()) driver->SetDepthTest(IsDepthTest());
  m_quad.Draw(*renderSupport, *this, *program, texture.get(), alpha,
              [this](libvint::IGPUProgram& avatar) { avatar.SetUniformFloat("u_fadedBottomPart", m_fadedBottom); });
  if (depthWas != IsDepthTest()) driver->SetDepthTest(depthWas);
}

}  // namespace tndpokerlib
