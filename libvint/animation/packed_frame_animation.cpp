#include "libvint/animation/packed_frame_animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/record_members.h"
#include "foundation/file.h"
#include "foundation/memory_mapped_file.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/engine_log.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"

namespace libvint {

namespace {

constexpr uint32_t kPixelFormatRgba = 5;

// trunc(1000 / fps + 0.5) in single precision: 30 gives 33, 24 gives 42.
int64_t FrameDurationOf(int32_t framesPerSecond) {
  return TndClampToInteger<int64_t>(1000.0f / static_cast<float>(framesPerSecond) + 0.5f);
}

// The part of the content box (width × height, from 0) the frame covers and
// the part of the texture shown there, before flips.
struct SFit {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  float uLo = 0.0f;
  float uHi = 1.0f;
  float vLo = 0.0f;
  float vHi = 1.0f;
};

void FitByScaleType(int32_t scaleType, int32_t cw, int32_t ch, int32_t frameW, int32_t frameH, SFit& fit) {
  const float ca = static_cast<float>(cw) / static_cast<float>(ch);
  const float fa = static_cast<float>(frameW) / static_cast<float>(frameH);
  const bool wider = ca > fa;
  const auto heightTimesAspect = static_cast<float>(ch) * fa;
  const auto widthOverAspect = static_cast<float>(cw) / fa;
  switch (scaleType) {
    case kScaleFitStart:
      if (wider) {
        fit.x1 = TndClampToInteger<int32_t>(heightTimesAspect);
      } else {
        fit.y1 = TndClampToInteger<int32_t>(widthOverAspect);
      }
      break;
    case kScaleFitCenter:
      if (wider) {
        const int32_t shown = TndClampToInteger<int32_t>(std::floor(heightTimesAspect + 0.5f));
        fit.x0 = (cw - shown) >> 1;
        fit.x1 = fit.x0 + shown;
      } else {
        const int32_t shown = TndClampToInteger<int32_t>(std::floor(widthOverAspect + 0.5f));
        fit.y0 = (ch - shown) >> 1;
        fit.y1 = fit.y0 + shown;
      }
      break;
    case kScaleFitEnd:
      if (wider) {
        fit.x0 = cw - TndClampToInteger<int32_t>(heightTimesAspect);
      } else {
        fit.y0 = ch - TndClampToInteger<int32_t>(widthOverAspect);
      }
      break;
    case kScaleCenter:
      if (cw < frameW) {
        fit.uLo = static_cast<float>(frameW - cw) * 0.5f / static_cast<float>(frameW);
        fit.uHi = 1.0f - fit.uLo;
      } else {
        fit.x0 = (cw - frameW) >> 1;
        fit.x1 = cw - fit.x0;
      }
      if (ch < frameH) {
        fit.vLo = static_cast<float>(frameH - ch) * 0.5f / static_cast<float>(frameH);
        fit.vHi = 1.0f - fit.vLo;
      } else {
        fit.y0 = (ch - frameH) >> 1;
        fit.y1 = ch - fit.y0;
      }
      break;
    case kScaleCenterCrop:
      if (wider) {
        const float shown = fa / ca;
        fit.vLo = 0.5f - shown / 2.0f;
        fit.vHi = 0.5f + shown / 2.0f;
      } else {
        const float shown = ca / fa;
        fit.uLo = 0.5f - shown / 2.0f;
        fit.uHi = 0.5f + shown / 2.0f;
      }
      break;
    case kScaleStartCrop:
      if (wider) {
        fit.vHi = fa / ca;
      } else {
        fit.uHi = ca / fa;
      }
      break;
    case kScaleEndCrop:
      if (wider) {
        fit.vLo = 1.0f - fa / ca;
      } else {
        fit.uLo = 1.0f - ca / fa;
      }
      break;
    default:
      break;
  }
}

}  // namespace

std::shared_ptr<CPackedFrameAnimation> CPackedFrameAnimation::Create() { return TndCreate<CPackedFrameAnimation>(); }

std::shared_ptr<CDisplayObject> CPackedFrameAnimation::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPackedFrameAnimation>(&record);
}

CPackedFrameAnimation::CPackedFrameAnimation() { m_vertices.SetColor(GetColor()); }

CPackedFrameAnimation::~CPackedFrameAnimation() { ReleaseTexture(); }

void CPackedFrameAnimation::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "flipTextureU")) m_flipU = value->ToBool();
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "flipTextureV")) m_flipV = value->ToBool();
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "rotateTextureCW")) {
    m_rotateCW = value->ToBool();
    if (m_rotateCW) m_rotateCCW = false;
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "rotateTextureCCW")) {
    m_rotateCCW = value->ToBool();
    if (m_rotateCCW) m_rotateCW = false;
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "scaletype");
      value && value->GetType() == CTndVariant::TYPE_STRING) {
    SetScaleType(TndParseScaleType(value->ToString()));
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "adjustViewBounds")) {
    SetAdjustViewBounds(value->ToBool());
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "repeat")) SetRepeatCount(value->ToInt32());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "reverse");
      value && value->GetType() == CTndVariant::TYPE_BOOL) {
    SetReverse(value->ToBool());
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "fps")) {
    m_fpsOverride = value->ToInt32();
    if (m_fpsOverride > 0) m_frameDurationMs = FrameDurationOf(m_fpsOverride);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "resourceId")) {
    LoadResource(value->GetType() == CTndVariant::TYPE_STRING ? value->ToString() : TTndString<char>());
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "play");
      value && value->GetType() == CTndVariant::TYPE_BOOL) {
    SetPlaying(value->ToBool());
  }
}

bool CPackedFrameAnimation::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name != "frame") return CLayoutBase::GetProperty(name, value);
  value = CTndVariant(m_currentFrame);
  return true;
}

bool CPackedFrameAnimation::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name != "frame") return CLayoutBase::SetProperty(name, value);
  SetCurrentFrame(value.ToInt32());
  return true;
}

void* CPackedFrameAnimation::QueryKind(int32_t kind) {
  if (kind == kQueryKindAnimation) return static_cast<IAnimation*>(this);
  return CLayoutBase::QueryKind(kind);
}

void CPackedFrameAnimation::OnAddedToParent() {
  CLayoutBase::OnAddedToParent();
  RegisterAsTimer(*this);
}

void CPackedFrameAnimation::SetStage(CStage* stage) {
  CLayoutBase::SetStage(stage);
  RegisterAsTimer(*this);
}

void CPackedFrameAnimation::SetColor(uint32_t argb) {
  if (argb == GetColor()) return;
  CLayoutBase::SetColor(argb);
  m_vertices.SetColor(argb);
}

void CPackedFrameAnimation::OnSizeChanged() {
  CLayoutBase::OnSizeChanged();
  UpdateQuad();
}

void CPackedFrameAnimation::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  int32_t contentWidth = 0;
  int32_t contentHeight = 0;
  const bool hasContent = GetContentSize(contentWidth, contentHeight);
  const bool resizeWidth = MeasureSpec::GetMode(widthSpec) != MeasureSpec::EXACTLY;
  const bool resizeHeight = MeasureSpec::GetMode(heightSpec) != MeasureSpec::EXACTLY;
  int32_t width = 0;
  int32_t height = 0;
  if (hasContent && m_adjustViewBounds && (resizeWidth || resizeHeight)) {
    MeasureWithAspect(widthSpec, heightSpec, contentWidth, contentHeight, width, height);
  } else {
    width = MeasureSide(contentWidth, GetPaddingLeft() + GetPaddingRight(), GetMinWidth(), GetMaxWidth(), widthSpec);
    height =
        MeasureSide(contentHeight, GetPaddingTop() + GetPaddingBottom(), GetMinHeight(), GetMaxHeight(), heightSpec);
  }
  SetMeasuredDimension(width, height);
  MeasureChildren(MeasureSpec::MakeMeasureSpec(width & MEASURED_SIZE_MASK, MeasureSpec::EXACTLY),
                  MeasureSpec::MakeMeasureSpec(height & MEASURED_SIZE_MASK, MeasureSpec::EXACTLY));
}

void CPackedFrameAnimation::MeasureWithAspect(int32_t widthSpec, int32_t heightSpec, int32_t contentWidth,
                                              int32_t contentHeight, int32_t& width, int32_t& height) {
  const bool resizeWidth = MeasureSpec::GetMode(widthSpec) != MeasureSpec::EXACTLY;
  const bool resizeHeight = MeasureSpec::GetMode(heightSpec) != MeasureSpec::EXACTLY;
  const int32_t padX = GetPaddingLeft() + GetPaddingRight();
  const int32_t padY = GetPaddingTop() + GetPaddingBottom();
  const float aspect = static_cast<float>(contentWidth) / static_cast<float>(contentHeight);
  width = ResolveSize(contentWidth + padX, GetMaxWidth(), widthSpec);
  height = ResolveSize(contentHeight + padY, GetMaxHeight(), heightSpec);
  const float innerWidth = static_cast<float>(width - padX);
  const float innerHeight = static_cast<float>(height - padY);
  if (std::fabs(innerWidth / innerHeight - aspect) <= 1e-7f) return;
  bool done = false;
  if (resizeWidth) {
    const int32_t newWidth =
        TndClampToInteger<int32_t>(std::floor(innerHeight * aspect + static_cast<float>(padX) + 0.5f));
    if (!resizeHeight) width = ResolveSize(newWidth, GetMaxWidth(), widthSpec);
    if (newWidth <= width) {
      width = newWidth;
      done = true;
    }
  }
  if (!done && resizeHeight) {
    const int32_t newHeight =
        TndClampToInteger<int32_t>(std::floor(innerWidth / aspect + static_cast<float>(padY) + 0.5f));
    if (!resizeWidth) height = ResolveSize(newHeight, GetMaxHeight(), heightSpec);
    height = std::min(height, newHeight);
  }
  width = std::max(width, GetMinWidth());
  height = std::max(height, GetMinHeight());
}

int32_t CPackedFrameAnimation::MeasureSide(int32_t content, int32_t padding, int32_t minimum, int32_t maximum,
                                           int32_t spec) const {
  const int32_t mode = MeasureSpec::GetMode(spec);
  const int32_t size = MeasureSpec::GetSize(spec);
  if (m_scaleType == kScaleFitXY) return std::max(ResolveSize(size + padding, maximum, spec), minimum);
  if (mode == MeasureSpec::EXACTLY) return size;
  const int32_t wanted = std::max(content + padding, minimum);
  if (mode == MeasureSpec::AT_MOST && size < wanted) return size | MEASURED_STATE_TOO_SMALL;
  return wanted;
}

void CPackedFrameAnimation::AdvanceTime(int64_t) {
  const int32_t count = GetFrameCount();
  if (!m_playing || count <= 0) return;
  const int32_t start = std::max(m_currentFrame, 0);
  int32_t frame = start;
  const int64_t nowMs = NowMs();
  // Without a rate a frame lasts 1 ms, so that every step moves the clock
  // and the loop ends.
  const int64_t durationMs = std::max<int64_t>(m_frameDurationMs, 1);
  bool stop = false;
  for (;;) {
    if (frame == m_stopFrame) {
      stop = true;
      break;
    }
    const int64_t nextMs = m_frameTimeMs + durationMs;
    if (nextMs > nowMs) break;
    const bool lastPass = m_remainingPasses == 1;
    if (m_reverse ? (m_backwards && frame - 1 < 0 && lastPass) : (frame + 1 >= count && lastPass)) {
      stop = true;
      break;
    }
    m_frameTimeMs = nextMs;
    frame = (m_backwards ? frame - 1 : frame + 1) % count;
    if (frame > 0) continue;
    if (!m_reverse) {
      if (m_remainingPasses > 1) --m_remainingPasses;
    } else if (m_backwards) {
      m_backwards = false;
      frame = 0;
      if (lastPass) {
        stop = true;
        break;
      }
      if (m_remainingPasses > 1) --m_remainingPasses;
    } else {
      // The last frame is not shown twice.
      m_backwards = true;
      frame = std::max(count - 2, 0);
    }
  }
  if (stop) Stop();
  if (frame != start) SetCurrentFrame(frame);
}

void CPackedFrameAnimation::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  if (!m_videoDriver) m_videoDriver = renderSupport->GetVideoDriver();
  if (!m_videoDriver) return;
  const bool pixelsChanged = m_pixelsChanged.exchange(false);
  if (m_pixels.empty()) return;
  if (!m_texture) {
    if (!m_videoDriver->CreateTexture(m_texture, m_pixels.data(), m_frames.GetWidth(), m_frames.GetHeight(),
                                      kPixelFormatRgba)) {
      return;
    }
  } else if (pixelsChanged) {
    m_texture->UpdatePixels(m_pixels.data());
  }
  if (!m_texture->IsValid()) return;
  UpdateQuad();
  TRenderQuad quad;
  m_vertices.GetQuad(0, quad);
  renderSupport->BatchTexturedQuad(quad, GetGPUProgramName(), m_texture.get(), GetBlendFunc(), alpha);
}

bool CPackedFrameAnimation::LoadFile(const TTndString<char>& path) {
  if (m_playing) return false;
  m_resourceId.clear();
  if (path.empty()) {
    Unload();
    return false;
  }
  if (!TndFileExists(path)) return false;
  Unload();
  std::shared_ptr<CTndMemoryMappedFile> file = CTndMemoryMappedFile::Create();
  if (!file || !file->Open(path)) return false;
  if (!ParseFile(file->GetData(), file->GetSize())) return false;
  m_mappedFile = std::move(file);
  return Accepted(true);
}

bool CPackedFrameAnimation::LoadFromMemory(const void* data, uint64_t length, bool copy) {
  if (m_playing || length == 0 || !data) return false;
  Unload();
  m_resourceId.clear();
  if (!copy) return Accepted(ParseFile(data, length));
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_ownBuffer.assign(bytes, bytes + length);
  return Accepted(ParseFile(m_ownBuffer.data(), m_ownBuffer.size()));
}

bool CPackedFrameAnimation::LoadFromBuffer(std::vector<uint8_t>& buffer) {
  if (m_playing || buffer.empty()) return false;
  Unload();
  m_resourceId.clear();
  m_ownBuffer.swap(buffer);
  return Accepted(ParseFile(m_ownBuffer.data(), m_ownBuffer.size()));
}

bool CPackedFrameAnimation::LoadResource(const TTndString<char>& resourceId) {
  if (resourceId == m_resourceId) {
    if (resourceId.empty()) return false;
    if (IsLoaded()) return true;
  }
  if (m_playing) return false;
  m_resourceId = resourceId;
  CAssetsManager* const assets = TndFindAssetsManager();
  std::shared_ptr<CTndMemoryMappedFile> file = assets ? assets->GetMemoryFile(resourceId) : nullptr;
  if (!file) return false;
  Unload();
  if (!ParseFile(file->GetData(), file->GetSize())) return false;
  m_mappedFile = std::move(file);
  return Accepted(true);
}

void CPackedFrameAnimation::Unload() {
  ReleaseTexture();
  m_pixelsChanged = false;
  m_frames.Clear();
  m_pixels.clear();
  m_ownBuffer.clear();
  m_mappedFile.reset();
  m_lastDecodedFrame = -1;
}

void CPackedFrameAnimation::Stop() { StopPlaying(*this); }

void CPackedFrameAnimation::SetFlipU(bool flip) {
  if (flip == m_flipU) return;
  m_flipU = flip;
  UpdateQuad();
  Invalidate(true);
}

void CPackedFrameAnimation::SetFlipV(bool flip) {
  if (flip == m_flipV) return;
  m_flipV = flip;
  UpdateQuad();
  Invalidate(true);
}

void CPackedFrameAnimation::SetRotateCW(bool rotate) {
  if (rotate == m_rotateCW) return;
  m_rotateCW = rotate;
  if (rotate) m_rotateCCW = false;
  UpdateQuad();
  Invalidate(true);
}

void CPackedFrameAnimation::SetRotateCCW(bool rotate) {
  if (rotate == m_rotateCCW) return;
  m_rotateCCW = rotate;
  if (rotate) m_rotateCW = false;
  UpdateQuad();
  Invalidate(true);
}

void CPackedFrameAnimation::SetScaleType(int32_t scaleType) {
  if (scaleType == m_scaleType) return;
  m_scaleType = scaleType;
  RequestLayout();
  Invalidate(true);
}

void CPackedFrameAnimation::SetAdjustViewBounds(bool adjust) {
  if (adjust == m_adjustViewBounds) return;
  m_adjustViewBounds = adjust;
  if (adjust) SetScaleType(kScaleFitCenter);
}

void CPackedFrameAnimation::UpdateQuad() {
  int32_t frameW = 0;
  int32_t frameH = 0;
  GetContentSize(frameW, frameH);
  const int32_t left = GetPaddingLeft();
  const int32_t top = GetPaddingTop();
  const int32_t cw = GetWidth() - left - GetPaddingRight();
  const int32_t ch = GetHeight() - top - GetPaddingBottom();
  SFit fit{0, 0, cw, ch};
  const bool fitsAlready = (frameW < 0 || frameW == cw) && (frameH < 0 || frameH == ch);
  // An empty box or frame has no aspect to fit by.
  const bool fittable = cw > 0 && ch > 0 && frameW > 0 && frameH > 0;
  if (m_scaleType != kScaleFitXY && !fitsAlready && fittable) {
    FitByScaleType(m_scaleType, cw, ch, frameW, frameH, fit);
  }
  if (m_flipU) {
    fit.uLo = 1.0f - fit.uLo;
    fit.uHi = 1.0f - fit.uHi;
  }
  if (m_flipV) {
    fit.vLo = 1.0f - fit.vLo;
    fit.vHi = 1.0f - fit.vHi;
  }
  const auto x0 = static_cast<float>(left + fit.x0);
  const auto y0 = static_cast<float>(top + fit.y0);
  const auto x1 = static_cast<float>(left + fit.x1);
  const auto y1 = static_cast<float>(top + fit.y1);
  m_vertices.SetPosition(0, x0, y0);
  m_vertices.SetPosition(1, x1, y0);
  m_vertices.SetPosition(2, x0, y1);
  m_vertices.SetPosition(3, x1, y1);
  // Corners top-left, top-right, bottom-left, bottom-right.
  float us[4] = {fit.uLo, fit.uHi, fit.uLo, fit.uHi};
  float vs[4] = {fit.vLo, fit.vLo, fit.vHi, fit.vHi};
  if (m_rotateCW) {
    // The texture's left column runs along the top, its bottom on the left.
    const float u[4] = {fit.uLo, fit.uLo, fit.uHi, fit.uHi};
    const float v[4] = {fit.vHi, fit.vLo, fit.vHi, fit.vLo};
    std::copy(u, u + 4, us);
    std::copy(v, v + 4, vs);
  } else if (m_rotateCCW) {
    const float u[4] = {fit.uHi, fit.uHi, fit.uLo, fit.uLo};
    const float v[4] = {fit.vLo, fit.vHi, fit.vLo, fit.vHi};
    std::copy(u, u + 4, us);
    std::copy(v, v + 4, vs);
  }
  for (int32_t corner = 0; corner < 4; ++corner) m_vertices.SetTexCoords(corner, us[corner], vs[corner]);
}

bool CPackedFrameAnimation::DecodeFrame(int32_t frame) {
  if (!IsLoaded() || frame < 0 || frame >= GetFrameCount() || frame == m_lastDecodedFrame) {
    return true;
  }
  const bool decoded = m_frames.DecodeFrame(frame, m_pixels);
  m_lastDecodedFrame = frame;
  m_pixelsChanged.exchange(true);
  if (decoded) return true;
  TndEngineLog(TTndString<char>::Format("[CPackedFrameAnimation::DecodeFrame] Frame %d of '%s' is damaged", frame,
                                        GetName().c_str()));
  return false;
}

bool CPackedFrameAnimation::ParseFile(const void* data, uint64_t size) {
  if (!m_frames.Parse(data, size)) return false;
  const int32_t framesPerSecond = m_frames.GetFramesPerSecond();
  if (m_fpsOverride == 0 && framesPerSecond > 0) m_frameDurationMs = FrameDurationOf(framesPerSecond);
  m_lastDecodedFrame = -1;
  if (GetWidth() == 0 && GetHeight() == 0) SetSize(m_frames.GetWidth(), m_frames.GetHeight());
  return true;
}

int64_t CPackedFrameAnimation::GetDuration() { return GetFrameCount() * m_frameDurationMs; }

int32_t CPackedFrameAnimation::SetCurrentFrame(int32_t frame) {
  if (!IsLoaded() || frame < 0 || frame >= GetFrameCount()) return -1;
  m_currentFrame = frame;
  DecodeFrame(frame);
  Invalidate(true);
  return 0;
}

int32_t CPackedFrameAnimation::SetStopFrame(int32_t frame) {
  if (frame >= GetFrameCount()) return -1;
  m_stopFrame = frame < 0 ? -1 : frame;
  return 0;
}

bool CPackedFrameAnimation::SetPlaying(bool playing) {
  if (playing == m_playing) return false;
  if (!playing) {
    Stop();
    return true;
  }
  if (!IsLoaded() || GetFrameCount() <= 0) return false;
  m_remainingPasses = m_repeatCount;
  m_playing = true;
  if (m_currentFrame < 0) SetCurrentFrame(0);
  const int64_t nowMs = NowMs();
  m_frameTimeMs = nowMs;
  m_playOriginMs = nowMs - m_currentFrame * m_frameDurationMs;
  return true;
}

bool CPackedFrameAnimation::GetContentSize(int32_t& width, int32_t& height) const {
  if (!IsLoaded()) {
    width = height = 0;
    return false;
  }
  const bool turned = m_rotateCW || m_rotateCCW;
  width = turned ? m_frames.GetHeight() : m_frames.GetWidth();
  height = turned ? m_frames.GetWidth() : m_frames.GetHeight();
  return true;
}

bool CPackedFrameAnimation::Accepted(bool parsed) {
  if (!parsed) {
    m_ownBuffer.clear();
    m_mappedFile.reset();
    return false;
  }
  SetCurrentFrame(m_currentFrame);
  return true;
}

void CPackedFrameAnimation::ReleaseTexture() {
  if (m_texture && m_videoDriver) m_videoDriver->ReleaseTexture(std::move(m_texture));
  m_texture.reset();
}

}  // namespace libvint
