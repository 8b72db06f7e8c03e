#include <cstring>

#include "browser/poker_web_view.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kPixelFormatBgra = 6;

size_t ByteSize(int32_t width, int32_t height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

bool HasSize(const std::shared_ptr<libvint::ITexture>& texture, int32_t width, int32_t height) {
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  texture->GetSize(textureWidth, textureHeight);
  return textureWidth == width && textureHeight == height;
}

// Keeps the buffer's allocation while the frame size stays the same.
void CopyFrame(std::vector<uint8_t>& target, const void* frame, int32_t width, int32_t height) {
  const size_t bytes = ByteSize(width, height);
  if (target.size() != bytes) {
    target.resize(bytes);
  }
  std::memcpy(target.data(), frame, bytes);
}

// Updates the texture in place when it has the frame's size; otherwise the
// old one goes to the driver's deferred release and a new one is made (none
// for an empty frame, nor without a driver).
void UploadFrame(libvint::IVideoDriver* driver, std::shared_ptr<libvint::ITexture>& texture,
                 const std::vector<uint8_t>& frame, int32_t width, int32_t height) {
  if (texture && HasSize(texture, width, height)) {
    texture->UpdateData(frame.data());
    return;
  }
  if (driver == nullptr) {
    return;
  }
  driver->ReleaseTexture(std::move(texture));
  texture = width > 0 && height > 0 ? driver->CreateTexture(frame.data(), width, height, kPixelFormatBgra) : nullptr;
}

}  // namespace

void CPokerWebView::OnPaint(const void* buffer, int32_t width, int32_t height) {
  if (buffer == nullptr || width < 0 || height < 0) {
    return;
  }
  {
    const std::lock_guard<std::recursive_mutex> hold(m_bufferMutex);
    CopyFrame(m_viewBuffer, buffer, width, height);
    m_viewWidth = width;
    m_viewHeight = height;
  }
  m_viewDirty.exchange(true);
}

void CPokerWebView::OnPopupPaint(const void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (buffer == nullptr || width < 1 || height < 1) {
    m_popupVisible.exchange(false);
    return;
  }
  {
    const std::lock_guard<std::recursive_mutex> hold(m_bufferMutex);
    CopyFrame(m_popupBuffer, buffer, width, height);
    const libvint::SRect rect{x, y, x + width, y + height};
    if (!(rect == m_popupRect)) {
      m_popupRect = rect;
      m_popupRectChanged = true;
    }
  }
  m_popupDirty.exchange(true);
  m_popupVisible.exchange(true);
}

void CPokerWebView::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (renderSupport == nullptr) {
    return;
  }
  if (m_videoDriver.load() == nullptr) {
    m_videoDriver.store(renderSupport->GetVideoDriver());
  }
  if (m_viewDirty.load()) {
    UploadView();
  }
  if (m_popupVisible.load() && m_popupDirty.load()) {
    UploadPopup();
  }
  if (m_viewTexture) {
    renderSupport->BatchDisplayObject(*this, parentAlpha * GetAlpha(), m_viewTexture.get());
  }
  if (m_popupVisible.load() && m_popupTexture) {
    DrawPopup(renderSupport);
  }
}

void CPokerWebView::SetStage(libvint::CStage* stage) {
  libvint::IStage* const previous = GetStage();
  CTndWebViewBase::SetStage(stage);
  if (previous != nullptr && previous != static_cast<libvint::IStage*>(stage)) {
    ReleaseTextures();
  }
}

std::shared_ptr<libvint::ITexture> CPokerWebView::GetViewTexture() {
  const std::lock_guard<std::recursive_mutex> hold(m_bufferMutex);
  return m_viewTexture;
}

std::shared_ptr<libvint::ITexture> CPokerWebView::GetPopupTexture() {
  const std::lock_guard<std::recursive_mutex> hold(m_bufferMutex);
  return m_popupTexture;
}

// A busy buffer leaves the flag set: the next frame uploads the newest paint.
void CPokerWebView::UploadView() {
  std::unique_lock<std::recursive_mutex> hold(m_bufferMutex, std::try_to_lock);
  if (!hold.owns_lock()) {
    return;
  }
  UploadFrame(m_videoDriver.load(), m_viewTexture, m_viewBuffer, m_viewWidth, m_viewHeight);
  m_viewDirty.store(false);
}

void CPokerWebView::UploadPopup() {
  std::unique_lock<std::recursive_mutex> hold(m_bufferMutex, std::try_to_lock);
  if (!hold.owns_lock()) {
    return;
  }
  UploadFrame(m_videoDriver.load(), m_popupTexture, m_popupBuffer, m_popupRect.right - m_popupRect.left,
              m_popupRect.bottom - m_popupRect.top);
  m_popupDirty.store(false);
}

void CPokerWebView::ReleaseTextures() {
  const std::lock_guard<std::recursive_mutex> hold(m_bufferMutex);
  if (libvint::IVideoDriver* driver = m_videoDriver.exchange(nullptr)) {
    driver->ReleaseTexture(std::move(m_popupTexture));
    driver->ReleaseTexture(std::move(m_viewTexture));
  }
  m_viewDirty.store(!m_viewBuffer.empty());
  m_popupDirty.store(!m_popupBuffer.empty());
  m_popupRectChanged = true;
}

// The quad is kept in view pixels: the render support carries it by the
// view's current transformation, so the popup follows a moving view.
void CPokerWebView::DrawPopup(libvint::CRenderSupport* renderSupport) {
  {
    std::unique_lock<std::recursive_mutex> hold(m_bufferMutex, std::try_to_lock);
    if (hold.owns_lock() && m_popupRectChanged) {
      const libvint::SRect& rect = m_popupRect;
      m_popupQuad = libvint::TndMakeRenderQuad(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                               static_cast<float>(rect.right), static_cast<float>(rect.bottom));
      m_popupRectChanged = false;
    }
  }
  renderSupport->BatchTexturedQuad(m_popupQuad, GetGPUProgramName(), m_popupTexture.get(),
                                   libvint::CRenderSupport::kDefaultBlendFunc);
}

}  // namespace tndpokerlib
