#include "tests/app/gallery/close_check.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

// A close answers within a few frames; the deadline only leaves room for a
// loaded machine and a closing slide.
constexpr std::chrono::seconds kCloseTimeout{15};
// Guards that catch a hang: the screen not brought up again for the next
// road, the window left behind not coming to rest.
constexpr std::chrono::seconds kOpenTimeout{120};
constexpr std::chrono::seconds kRestTimeout{60};
constexpr std::chrono::seconds kRepeat{1};
// A window's frame drawn in one colour: its pixels within this of its first.
constexpr int32_t kFlatTolerance = 2;

std::string SecondsText(std::chrono::seconds seconds) { return std::to_string(seconds.count()) + " s"; }

bool Alive(libvint::IWindow* window) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IEngineWindows* windows = boss == nullptr ? nullptr : boss->GetWindowsManager();
  if (window == nullptr || windows == nullptr) return false;
  for (uint64_t i = 0; i < windows->GetWindowsCount(); ++i) {
    if (windows->GetWindowAt(i) == window) return true;
  }
  return false;
}

bool ShowsOn(libvint::IWindow* window, const std::string& name) {
  for (libvint::IStage* stage : CGalleryScene::StagesOf(window)) {
    if (CX11ClientRun::FindShownObject(stage, name) != nullptr) return true;
  }
  return false;
}

}  // namespace

CCloseCheck::CCloseCheck(CX11ClientRun& run, std::string screen, std::string folder, SGalleryClose close,
                         TWindow window, TReach reach)
    : m_run(run),
      m_screen(std::move(screen)),
      m_folder(std::move(folder)),
      m_close(std::move(close)),
      m_window(std::move(window)),
      m_reach(std::move(reach)),
      m_stillness(run) {
  if (m_close.esc) m_roads.push_back(true);
  if (!m_close.control.empty()) m_roads.push_back(false);
  Next(EPhase::kOpen);
}

bool CCloseCheck::Step() {
  if (m_roads.empty()) return true;
  switch (m_phase) {
    case EPhase::kOpen:
      return Open();
    case EPhase::kClose:
      return Close();
    case EPhase::kRest:
      return Rest();
    default:
      return true;
  }
}

bool CCloseCheck::Open() {
  if (!IsOpen()) {
    if (m_reach(m_run.Client().Frames() - m_since)) return false;
    if (InPhase() < kOpenTimeout) return false;
    m_trouble = "not shown again within " + SecondsText(kOpenTimeout) + " for its close";
    Next(EPhase::kDone);
    return true;
  }
  m_watched = m_window();
  // Keys go where the keyboard focus is: the screen's window takes it.
  if (m_roads[m_road]) platform::Windows().Raise(m_watched->GetNativeHandle(), true);
  Next(EPhase::kClose);
  return false;
}

bool CCloseCheck::IsOpen() {
  libvint::IWindow* window = m_window();
  if (window == nullptr) return false;
  return m_close.shown.empty() ? m_run.ServerMapped(window) : ShowsOn(window, m_close.shown);
}

bool CCloseCheck::Closed() {
  if (!Alive(m_watched)) return true;
  return m_close.shown.empty() ? !m_run.ServerMapped(m_watched) : !ShowsOn(m_watched, m_close.shown);
}

bool CCloseCheck::Close() {
  if (Closed()) {
    if (!Alive(m_watched) || !m_run.ServerMapped(m_watched)) {
      NextRoad();
      return m_phase == EPhase::kDone;
    }
    m_stillness.Restart();
    Next(EPhase::kRest);
    return false;
  }
  if (InPhase() < kCloseTimeout) {
    Act();
    return false;
  }
  std::string figure = (m_close.shown.empty() ? "its window still mapped" : "still shown") + std::string(" after ") +
                       SecondsText(kCloseTimeout);
  if (!m_roads[m_road] && !ShowsOn(m_watched, m_close.control)) figure += ", its close control not shown";
  const platform::gpu::SRgbaImage frame = m_run.ReadWindow(m_watched);
  Report(figure + FlatFigure(frame), frame);
  NextRoad();
  return m_phase == EPhase::kDone;
}

void CCloseCheck::Act() {
  const auto now = std::chrono::steady_clock::now();
  if (m_acted && now - *m_acted < kRepeat) return;
  m_acted = now;
  if (m_roads[m_road]) {
    m_run.PressKey("Escape");
    return;
  }
  for (libvint::IStage* stage : CGalleryScene::StagesOf(m_watched)) {
    if (m_run.ClickShown(stage, m_close.control)) return;
  }
}

bool CCloseCheck::Rest() {
  if (!Alive(m_watched)) {
    NextRoad();
    return m_phase == EPhase::kDone;
  }
  const bool still = m_stillness.IsStill(m_watched);
  if (!still && m_stillness.Watched() < kRestTimeout) return false;
  const platform::gpu::SRgbaImage frame = still ? m_stillness.Picture() : m_run.ReadWindow(m_watched);
  const std::string flat = FlatFigure(frame);
  if (!flat.empty()) Report("closed, its window left mapped" + flat, frame);
  NextRoad();
  return m_phase == EPhase::kDone;
}

void CCloseCheck::NextRoad() {
  m_acted.reset();
  Next(++m_road < m_roads.size() ? EPhase::kOpen : EPhase::kDone);
}

void CCloseCheck::Report(const std::string& figure, const platform::gpu::SRgbaImage& frame) {
  const bool esc = m_roads[m_road];
  const std::string rule = esc ? "esc" : "close";
  m_findings.push_back({m_screen, esc ? "Escape" : m_close.control, rule, figure});
  if (frame.width > 0) platform::gpu::WritePngFile(m_folder + "/" + m_screen + "@" + rule + ".png", frame);
}

std::string CCloseCheck::FlatFigure(const platform::gpu::SRgbaImage& frame) const {
  const std::optional<uint32_t> colour = FlatColour(frame);
  if (!colour) return "";
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", *colour);
  return std::string(", drawn flat ") + text;
}

std::optional<uint32_t> CCloseCheck::FlatColour(const platform::gpu::SRgbaImage& frame) {
  const size_t size = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4;
  if (size == 0 || frame.pixels.size() < size) return std::nullopt;
  const uint8_t* first = frame.pixels.data();
  for (size_t i = 4; i < size; i += 4) {
    for (size_t channel = 0; channel < 3; ++channel) {
      if (std::abs(frame.pixels[i + channel] - first[channel]) > kFlatTolerance) return std::nullopt;
    }
  }
  return (static_cast<uint32_t>(first[0]) << 16) | (static_cast<uint32_t>(first[1]) << 8) | first[2];
}

void CCloseCheck::Next(EPhase phase) {
  m_phase = phase;
  m_since = m_run.Client().Frames();
  m_phaseStart = std::chrono::steady_clock::now();
}
