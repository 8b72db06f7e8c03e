#include "libvint/core/window_stub.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>

#include "libvint/core/app.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/internal/window_stub_internal.h"
#include "libvint/core/istage.h"
#include "libvint/core/rect.h"
#include "libvint/render/irender_support.h"
#include "libvint/render/video_driver.h"
#include "platform/clock.h"

namespace libvint {

using window_stub_internal::CObjectLock;
using window_stub_internal::CReadGuard;
using window_stub_internal::FramePeriodUs;
using window_stub_internal::FrameWaitMs;

namespace {

constexpr uint32_t kRenderStop = 1u << 0;
constexpr int64_t kRenderPauseNs = 51'000'000;
constexpr int64_t kStatisticsWindowNs = 1'000'000'000;
constexpr int64_t kNsPerMs = 1'000'000;
constexpr int32_t kMinFrameRate = 1;
constexpr int32_t kMaxFrameRate = 60;

bool HasArea(const SRect& rect) { return rect.right > rect.left && rect.bottom > rect.top; }

}  // namespace

int64_t CWindowStub::PauseRendering() {
  const int64_t nowNs = platform::clock::MonotonicNs();
  std::lock_guard<std::mutex> lock(m_pauseMutex);
  m_renderPauseStartNs = nowNs;
  m_renderPaused = true;
  return nowNs;
}

void CWindowStub::StartRenderThread() {
  if (m_renderThread.get_id() == std::this_thread::get_id()) return;
  StopRenderThread();
  JoinRenderThread();
  {
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    m_renderPauseStartNs = platform::clock::MonotonicNs();
  }
  ResetRenderStopEvent();
  m_renderThread = std::thread(&CWindowStub::RenderThreadProc, this);
}

void CWindowStub::StopRenderThread() { m_renderSignals.Set(kRenderStop); }

void CWindowStub::ResetRenderStopEvent() { m_renderSignals.Reset(kRenderStop); }

void CWindowStub::RenderFrame() {
  const int64_t nowNs = platform::clock::MonotonicNs();
  if (IsRenderPaused(nowNs)) return;
  const int64_t elapsedMs = (nowNs - m_lastFrameNs.exchange(nowNs)) / kNsPerMs;
  ProcessInputQueue();
  if (m_juggler) m_juggler->AdvanceTime(elapsedMs);
  if (!m_visible || GetStagesCount() == 0) return;
  SortStagesIfNeeded();
  DrawFrame(elapsedMs);
  UpdateFrameStatistics();
}

void CWindowStub::RenderThreadProc() {
  // Read once: a new rate reaches the thread at its next start.
  const int32_t frameRate =
      m_application ? std::clamp(m_application->GetFrameRate(), kMinFrameRate, kMaxFrameRate) : kMaxFrameRate;
  IVideoDriver* const driver = m_videoDriver.get();
  if (driver) driver->MakeCurrent();
  const bool driverPaces = driver && driver->HasCapability(kVideoDriverCapabilityPacesPresentation);
  const int64_t periodUs = FramePeriodUs(frameRate);
  int64_t waitMs = 0;
  // The wait between frames is the wait for the stop signal, so a stop never
  // waits for the rest of a period.
  while (m_renderSignals.WaitAny(kRenderStop, std::chrono::milliseconds(waitMs)) == 0) {
    const int64_t frameStartUs = platform::clock::MonotonicUs();
    OnBeforeFrame();
    if (m_renderSignals.IsSet(kRenderStop)) break;
    RenderFrame();
    waitMs = driverPaces ? 0 : FrameWaitMs(periodUs, platform::clock::MonotonicUs() - frameStartUs);
  }
  if (driver) driver->ReleaseIdleResources();
}

bool CWindowStub::IsRenderPaused(int64_t nowNs) {
  std::lock_guard<std::mutex> lock(m_pauseMutex);
  if (!m_renderPaused) return false;
  if (nowNs - m_renderPauseStartNs < kRenderPauseNs) return true;
  m_renderPaused = false;
  return false;
}

void CWindowStub::DrawFrame(int64_t elapsedMs) {
  IVideoDriver* const driver = m_videoDriver.get();
  if (!driver || !m_renderSupport) return;
  if (m_viewportChanged.exchange(false)) {
    const SRect viewport = GetViewportRect();
    driver->SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom, true);
  }
  if (!driver->BeginTrackedFrame()) return;
  void* const window = static_cast<IWindow*>(this);
  DispatchEventWith("eventRenderFrameStarts", false, window);
  m_renderSupport->ResetFrame();
  DrawStages(elapsedMs);
  m_renderSupport->FlushBatch();
  const bool changed = driver->FinishTrackedFrame();
  DispatchEventWith("eventRenderFrameFinished", false, window);
  const bool reshow = m_reshowRequested.exchange(false);
  if (!changed && !reshow) {
    driver->ReleaseIdleResources();
    return;
  }
  driver->Present();
}

void CWindowStub::DrawStages(int64_t elapsedMs) {
  IVideoDriver* const driver = m_videoDriver.get();
  SRect frame;
  driver->GetViewport(frame.left, frame.top, frame.right, frame.bottom);
  SRect current = frame;
  // The batch holds its quads in clip space already: it is drawn before the
  // viewport moves. Not clamped: a stage partly off the client area keeps
  // the scale input maps it with, and the driver cuts it at the edge.
  const auto moveTo = [&](const SRect& target) {
    if (target == current) return;
    m_renderSupport->FlushBatch();
    driver->SetViewport(target.left, target.top, target.right, target.bottom, false);
    current = target;
  };
  {
    CReadGuard lock(m_windowLock);
    // A copy, so that a stage created or removed from inside a stage's advance
    // cannot invalidate the walk.
    const std::vector<std::shared_ptr<IStage>> stages = m_stages;
    for (const std::shared_ptr<IStage>& stage : stages) {
      CObjectLock stageLock(stage->GetStageObject());
      if (!stage->IsActive()) continue;
      // Drawn where the pointer reaches it (WindowToStage); a stage that was
      // given no viewport covers the window's.
      const SRect viewport = stage->GetViewportRect();
      moveTo(HasArea(viewport) ? viewport : frame);
      stage->AdvanceAndDraw(elapsedMs, m_renderSupport.get());
    }
  }
  moveTo(frame);
}

void CWindowStub::UpdateFrameStatistics() {
  if (!AreFrameStatisticsOn()) return;
  const int64_t nowNs = platform::clock::MonotonicNs();
  if (nowNs - m_statisticsStartNs < kStatisticsWindowNs) {
    if (m_statisticsFrameCount == 0) m_statisticsStartNs = nowNs;
    ++m_statisticsFrameCount;
    return;
  }
  const int64_t windowMs = (nowNs - m_statisticsStartNs) / kNsPerMs;
  const float frameRate = static_cast<float>(m_statisticsFrameCount) * 1000.0f / static_cast<float>(windowMs);
  const float shownRate = std::floor(frameRate + 0.5f);
  const int64_t drawCount = m_renderSupport ? m_renderSupport->GetDrawCount() : 0;
  if (shownRate != m_lastShownFrameRate || drawCount != m_lastShownDrawCount) {
    m_lastShownFrameRate = shownRate;
    m_lastShownDrawCount = drawCount;
    ShowFrameStats(TTndString<char>::Format(" [FPS: %.2f;Dr: %" PRId64 "]", static_cast<double>(frameRate), drawCount));
  }
  m_statisticsStartNs = nowNs;
  m_statisticsFrameCount = 1;
}

bool CWindowStub::AreFrameStatisticsOn() {
  const CBoss* const boss = CBoss::FindInstance();
  return boss && boss->GetFrameStatistics();
}

}  // namespace libvint
