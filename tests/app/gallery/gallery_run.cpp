#include "tests/app/gallery/gallery_run.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <typeinfo>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

// Frames a screen may take to take its size.
constexpr int32_t kResizeFrames = 150;
// Fades and slides run their course before a picture.
constexpr int32_t kSettleFrames = 45;
constexpr int32_t kSizedFrames = 20;
// A sized screen is photographed once its objects kept their places for
// these frames (a list lays its rows out again some frames after a resize),
// or as it is after kMovingFrames.
constexpr int32_t kStillFrames = 10;
constexpr int32_t kMovingFrames = 150;
// A screen still fading in, or not yet presented, changes much of its picture
// between two reads a few frames apart; a turn timer's ring changes little.
constexpr int32_t kPictureGapFrames = 3;
constexpr double kChangedShare = 0.005;
// Where windows go that are not photographed.
constexpr platform::SPoint kAside{3000, 0};

std::string SizeText(const platform::SSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string TypeName(const libvint::CDisplayObject& object) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string type = status == 0 && name != nullptr ? name : typeid(object).name();
  std::free(name);
  return type;
}

void DumpTree(std::ostream& out, libvint::IStage& stage, const libvint::CDisplayObject& object,
              const std::string& path) {
  if (!object.IsVisible()) return;
  libvint::SRect bounds{};
  object.GetBounds(&stage.GetStageObject(), bounds);
  out << path << "\t" << TypeName(object) << "\t" << bounds.left << "," << bounds.top << "," << bounds.right << ","
      << bounds.bottom << "\talpha " << object.GetAlpha() << (object.IsTouchable() ? "\ttouchable" : "");
  if (const auto* text = dynamic_cast<const libvint::CTextField*>(&object)) {
    out << "\tsize " << text->GetFontSize() << "\t\"" << text->GetText().c_str() << "\"";
  }
  out << "\n";
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    const libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr) continue;
    const std::string name = child->GetName().c_str();
    DumpTree(out, stage, *child, path + "/" + (name.empty() ? "#" + std::to_string(i) : name));
  }
}

// Where each shown object of the window lies, one line an object.
std::string LayoutOf(libvint::IWindow* window) {
  std::ostringstream out;
  for (libvint::IStage* stage : CGalleryScene::StagesOf(window)) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    std::vector<const libvint::CDisplayObject*> pending = {root};
    while (!pending.empty()) {
      const libvint::CDisplayObject* object = pending.back();
      pending.pop_back();
      if (!object->IsVisible()) continue;
      libvint::SRect bounds{};
      object->GetBounds(&stage->GetStageObject(), bounds);
      out << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom << "\n";
      for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
        if (const libvint::CDisplayObject* child = object->GetChildObjectAt(i)) pending.push_back(child);
      }
    }
    root->Unlock();
  }
  return out.str();
}

// The share of pixels that differ between two pictures; 1 for pictures of
// different sizes.
double ChangedShare(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1.0;
  size_t changed = 0;
  for (size_t i = 0; i + 4 <= a.pixels.size(); i += 4) {
    if (std::memcmp(&a.pixels[i], &b.pixels[i], 4) != 0) ++changed;
  }
  return static_cast<double>(changed) / static_cast<double>(a.pixels.size() / 4);
}

}  // namespace

CGalleryRun::CGalleryRun(const SGalleryRoute& route, std::string folder, TWanted wanted, TWanted crawled)
    : m_route(route), m_folder(std::move(folder)), m_wanted(std::move(wanted)), m_crawled(std::move(crawled)) {}

CGalleryRun::~CGalleryRun() = default;

SGalleryOutcome CGalleryRun::Run() {
  const auto started = std::chrono::steady_clock::now();
  m_run = std::make_unique<CX11ClientRun>(m_route.doubleArguments);
  if (!m_run->HasServer() || !m_run->Client().IsReady()) {
    for (const SGalleryScreen& screen : m_route.screens) m_outcome.unreached.push_back(screen.name + ": no client run");
    return m_outcome;
  }
  if (m_route.prepare) m_route.prepare(m_run->Client().Double());
  // Each screen may take its frames to come up, be photographed and crawled.
  int32_t frames = 1200;
  for (const SGalleryScreen& screen : m_route.screens)
    frames += screen.reachFrames + (m_crawled(screen.name) ? 5100 : 600);
  m_run->Client().m_maxFrames = frames;
  m_run->Run("ticket=T1", [this](CTalmirLobby* lobby) { return Step(lobby); });
  // A screen that did not show leaves the rest of its route unreached.
  const bool ended = m_phase != EPhase::kDone;
  for (size_t i = ended ? m_screen : m_screen + 1; i < m_route.screens.size(); ++i) {
    m_outcome.unreached.push_back(m_route.screens[i].name +
                                  (ended ? ": the run ended first" : ": after one that did not show"));
  }
  m_run.reset();
  m_outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return m_outcome;
}

bool CGalleryRun::Step(CTalmirLobby* lobby) {
  m_lobby = lobby;
  const int32_t waited = m_run->Client().Frames() - m_since;
  if (m_phase == EPhase::kLogin) {
    const bool started = lobby != nullptr && lobby->IsLoggedIn() && m_run->Client().StartupDestroyed();
    if (!started && !m_route.beforeLogin) return false;
    StartScreen(0);
    return m_phase == EPhase::kDone;
  }
  // A route that begins before the login may log in and out by its own
  // steps; a crawl's click must not.
  const bool watched = m_phase == EPhase::kCrawl || !m_route.beforeLogin;
  if (watched && lobby != nullptr && !lobby->IsLoggedIn()) m_outcome.loggedOut = true;
  const SGalleryScreen& screen = m_route.screens[m_screen];
  CGalleryScene scene(*m_run, lobby, waited, m_phase == EPhase::kReach && !m_stepped);
  if (m_phase == EPhase::kReach) m_stepped = true;
  switch (m_phase) {
    case EPhase::kReach:
      if (screen.reach(scene)) {
        Next(EPhase::kSettle);
      } else if (waited > screen.reachFrames) {
        m_outcome.unreached.push_back(screen.name + ": did not show within " + std::to_string(screen.reachFrames) +
                                      " frames");
        // What showed instead, for the report's reader.
        if (libvint::IWindow* window = WindowOf(screen)) {
          const platform::gpu::SRgbaImage frame = m_run->ReadWindow(window);
          if (frame.width > 0) platform::gpu::WritePngFile(m_folder + "/" + screen.name + "@unreached.png", frame);
        }
        Next(EPhase::kDone);
        return true;
      }
      return false;
    case EPhase::kSettle:
      if (waited < kSettleFrames) return false;
      if (!Wanted(screen)) {
        StartScreen(m_screen + 1);
        return m_phase == EPhase::kDone;
      }
      m_size = 0;
      Present(WindowOf(screen), GallerySizes(screen.window)[0]);
      Next(EPhase::kResize);
      return false;
    case EPhase::kResize: {
      libvint::IWindow* window = WindowOf(screen);
      if (window == nullptr) {
        m_outcome.unreached.push_back(screen.name + ": its window closed");
        Next(EPhase::kDone);
        return true;
      }
      const platform::SSize asked = GallerySizes(screen.window)[m_size];
      const int32_t frames = m_run->Client().Frames();
      const bool sized = window->GetClientWidth() == asked.width && window->GetClientHeight() == asked.height;
      if (sized && m_sizedAt < 0) m_sizedAt = frames;
      // The lobby places its window once more after its login: asked again.
      if (!sized && m_sizedAt >= 0) Present(window, asked);
      if (m_sizedAt < 0 && waited % 30 == 29) Present(window, asked);
      // A window that keeps another size is photographed as it is.
      const bool ready = m_sizedAt >= 0 ? frames - m_sizedAt >= kSizedFrames : waited >= kResizeFrames;
      if (!ready) return false;
      if (!IsStill(window, frames)) return false;
      Shoot(screen, window);
      if (++m_size < GallerySizes(screen.window).size()) {
        Present(window, GallerySizes(screen.window)[m_size]);
        Next(EPhase::kResize);
        return false;
      }
      // The next screen is reached, and this one crawled, at the first size.
      Present(window, GallerySizes(screen.window)[0]);
      if (!m_crawled(screen.name)) {
        StartScreen(m_screen + 1);
        return m_phase == EPhase::kDone;
      }
      const bool keepState = screen.window == EGalleryWindow::kTable && m_screen + 1 < m_route.screens.size();
      m_crawler = std::make_unique<CClickCrawler>(*m_run, screen.name, window, keepState, screen.crawlUnder);
      Next(EPhase::kCrawl);
      return false;
    }
    case EPhase::kCrawl: {
      const bool over = m_crawler->Step([&](int32_t restoring) {
        CGalleryScene again(*m_run, lobby, restoring, false);
        return screen.reach(again);
      });
      if (!over) return false;
      m_outcome.crawl.insert(m_outcome.crawl.end(), m_crawler->Findings().begin(), m_crawler->Findings().end());
      m_crawler.reset();
      // A click may have opened a window over the lobby (the cash page's Play
      // a table): put aside, so that the next step's clicks reach the lobby.
      if (screen.window == EGalleryWindow::kLobby) Present(WindowOf(screen), GallerySizes(screen.window)[0]);
      StartScreen(m_screen + 1);
      return m_phase == EPhase::kDone;
    }
    default:
      return true;
  }
}

void CGalleryRun::StartScreen(size_t index) {
  m_screen = index;
  m_stepped = false;
  Next(index < m_route.screens.size() ? EPhase::kReach : EPhase::kDone);
}

bool CGalleryRun::Wanted(const SGalleryScreen& screen) const { return m_wanted(screen.name) || m_wanted(m_route.name); }

libvint::IWindow* CGalleryRun::WindowOf(const SGalleryScreen& screen) const {
  return screen.window == EGalleryWindow::kLobby ? CLobbyClientRun::MainWindow() : CGalleryScene::TableWindow();
}

void CGalleryRun::Present(libvint::IWindow* window, const platform::SSize& client) {
  if (window == nullptr) return;
  platform::IWindowSystem& system = platform::Windows();
  libvint::IEngineWindows* windows = libvint::CBoss::GetInstance()->GetWindowsManager();
  for (uint64_t i = 0; i < windows->GetWindowsCount(); ++i) {
    libvint::IWindow* other = windows->GetWindowAt(i);
    if (other != nullptr && other != window) system.Place(other->GetNativeHandle(), kAside, std::nullopt);
  }
  const std::optional<platform::SWindowFacts> facts = system.Facts(window->GetNativeHandle());
  const uint32_t style = facts ? facts->style : platform::kStyleOverlappedWindow;
  const platform::SRect outer =
      system.OuterForClient({0, 0, client.width, client.height}, style, facts ? facts->dpi : 96);
  system.Place(window->GetNativeHandle(), platform::SPoint{0, 0}, platform::SSize{outer.Width(), outer.Height()});
  system.Raise(window->GetNativeHandle(), true);
  m_sizedAt = -1;
  m_readyAt = -1;
}

bool CGalleryRun::IsStill(libvint::IWindow* window, int32_t frames) {
  if (m_readyAt < 0) {
    m_readyAt = frames;
    m_layout.clear();
    m_picture = {};
  }
  if (frames - m_readyAt >= kMovingFrames) return true;
  std::string layout = LayoutOf(window);
  if (layout != m_layout) {
    m_layout = std::move(layout);
    m_stillSince = frames;
  }
  if (frames - m_stillSince < kStillFrames) return false;
  return IsPictureStill(window, frames);
}

bool CGalleryRun::IsPictureStill(libvint::IWindow* window, int32_t frames) {
  if (!m_picture.pixels.empty() && frames - m_pictureAt < kPictureGapFrames) return false;
  platform::gpu::SRgbaImage picture = m_run->ReadWindow(window);
  const bool still = ChangedShare(picture, m_picture) <= kChangedShare;
  m_picture = std::move(picture);
  m_pictureAt = frames;
  return still;
}

void CGalleryRun::Shoot(const SGalleryScreen& screen, libvint::IWindow* window) {
  SGalleryShot shot;
  shot.screen = screen.name;
  shot.asked = GallerySizes(screen.window)[m_size];
  shot.shown = {window->GetClientWidth(), window->GetClientHeight()};
  const std::string base = screen.name + "@" + SizeText(shot.asked);
  const platform::gpu::SRgbaImage frame = m_run->ReadWindow(window);
  if (frame.width == 0) {
    m_outcome.unreached.push_back(base + ": the X server did not show the window");
    return;
  }
  shot.png = base + ".png";
  if (!platform::gpu::WritePngFile(m_folder + "/" + shot.png, frame)) shot.png.clear();
  SLayoutCheckContext context;
  context.screen = base;
  context.table = screen.window == EGalleryWindow::kTable;
  context.tiled = context.table && m_size + 1 == GallerySizes(screen.window).size();
  CLayoutCheck check(context);
  check.Check(CGalleryScene::StagesOf(window), frame);
  shot.findings = check.Findings();
  WriteTree(m_folder + "/" + base + ".tree.txt", window);
  std::cout << "gallery: " << base << " " << SizeText(shot.shown) << ", " << shot.findings.size() << " findings\n";
  m_outcome.shots.push_back(std::move(shot));
}

void CGalleryRun::WriteTree(const std::string& path, libvint::IWindow* window) {
  std::ofstream out(path);
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(window);
  for (size_t i = 0; i < stages.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stages[i]->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    DumpTree(out, *stages[i], *root, "s" + std::to_string(i));
    root->Unlock();
  }
}

void CGalleryRun::Next(EPhase phase) {
  m_phase = phase;
  m_since = m_run->Client().Frames();
}
