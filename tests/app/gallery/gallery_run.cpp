#include "tests/app/gallery/gallery_run.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/figure_check.h"
#include "tests/app/gallery/gallery_scene.h"

namespace {

// Guards that only catch a hang, each reported with what showed instead: a
// screen whose step does not bring it up, a login that does not come, a
// window that does not take the size asked (photographed as it is), a
// screen that does not come to rest.
constexpr std::chrono::seconds kReachTimeout{300};
constexpr std::chrono::seconds kResizeTimeout{20};
constexpr std::chrono::seconds kRestTimeout{60};
// How long a screen's figures may take to show the double's: a push the
// client has yet to read, a text it has yet to set.
constexpr std::chrono::seconds kFigureTimeout{10};
// Where windows go that are not photographed.
constexpr platform::SPoint kAside{3000, 0};

std::string SecondsText(std::chrono::seconds seconds) { return std::to_string(seconds.count()) + " s"; }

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

}  // namespace

CGalleryRun::CGalleryRun(const SGalleryRoute& route, std::string folder, TWanted wanted, TWanted crawled)
    : m_route(route), m_folder(std::move(folder)), m_wanted(std::move(wanted)), m_crawled(std::move(crawled)) {}

CGalleryRun::~CGalleryRun() = default;

struct CGalleryRun::SResizes {
  std::mutex mutex;
  std::optional<platform::SSize> last;
};

SGalleryOutcome CGalleryRun::Run() {
  const auto started = std::chrono::steady_clock::now();
  m_run = std::make_unique<CX11ClientRun>(m_route.doubleArguments);
  if (!m_run->HasServer() || !m_run->Client().IsReady()) {
    for (const SGalleryScreen& screen : m_route.screens) m_outcome.unreached.push_back(screen.name + ": no client run");
    return m_outcome;
  }
  m_stillness = std::make_unique<CWindowStillness>(*m_run);
  if (m_route.prepare) m_route.prepare(m_run->Client().Double());
  // The phases keep their own wall-clock guards: no count of frames ends the
  // run, as a loaded machine draws frames while the double's replies and the
  // loads lag.
  m_run->Client().m_maxFrames = std::numeric_limits<int32_t>::max();
  Next(EPhase::kLogin);
  m_run->Run("ticket=T1", [this](CTalmirLobby* lobby) { return Step(lobby); });
  // A screen that did not show leaves the rest of its route unreached.
  const bool ended = m_phase != EPhase::kDone;
  for (size_t i = ended ? m_screen : m_screen + 1; i < m_route.screens.size(); ++i) {
    m_outcome.unreached.push_back(m_route.screens[i].name +
                                  (ended ? ": the run ended first" : ": after one that did not show"));
  }
  m_crawler.reset();
  m_closer.reset();
  m_stillness.reset();
  m_run.reset();
  m_outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return m_outcome;
}

bool CGalleryRun::Step(CTalmirLobby* lobby) {
  m_lobby = lobby;
  if (m_phase == EPhase::kLogin) {
    const bool started = lobby != nullptr && lobby->IsLoggedIn() && m_run->Client().StartupDestroyed();
    if (started || m_route.beforeLogin) {
      StartScreen(0);
      return m_phase == EPhase::kDone;
    }
    if (InPhase() < kReachTimeout) return false;
    GiveUp("the player was not logged in within " + SecondsText(kReachTimeout));
    return true;
  }
  // A route that begins before the login may log in and out by its own
  // steps; a crawl's click must not.
  const bool watched = m_phase == EPhase::kCrawl || !m_route.beforeLogin;
  if (watched && lobby != nullptr && !lobby->IsLoggedIn()) m_outcome.loggedOut = true;
  const SGalleryScreen& screen = m_route.screens[m_screen];
  switch (m_phase) {
    case EPhase::kReach: {
      CGalleryScene scene(*m_run, lobby, m_run->Client().Frames() - m_since, !m_stepped);
      m_stepped = true;
      return Reach(screen, scene);
    }
    case EPhase::kFigures: {
      CGalleryScene scene(*m_run, lobby, m_run->Client().Frames() - m_since, false);
      return CheckFigures(screen, scene);
    }
    case EPhase::kSettle:
      return Settle(screen);
    case EPhase::kResize:
      return Resize(screen);
    case EPhase::kShoot:
      return ShootWhenStill(screen);
    case EPhase::kCrawl:
      return Crawl(screen, lobby);
    case EPhase::kClose:
      return Close();
    default:
      return true;
  }
}

bool CGalleryRun::Reach(const SGalleryScreen& screen, CGalleryScene& scene) {
  if (!screen.reach(scene)) {
    if (InPhase() < kReachTimeout) return false;
    GiveUp("did not show within " + SecondsText(kReachTimeout));
    return true;
  }
  if (screen.figures && Wanted(screen)) {
    Next(EPhase::kFigures);
    return false;
  }
  return Reached(screen);
}

bool CGalleryRun::CheckFigures(const SGalleryScreen& screen, CGalleryScene& scene) {
  CFigureCheck check(screen.name + "@" + SizeText(GallerySizes(screen.window)[0]));
  screen.figures(scene, check);
  if (!check.Agrees() && InPhase() < kFigureTimeout) return false;
  m_figureFindings = check.Findings();
  return Reached(screen);
}

bool CGalleryRun::Reached(const SGalleryScreen& screen) {
  if (!Wanted(screen)) {
    Next(EPhase::kSettle);
    return false;
  }
  m_size = 0;
  m_crawlNext = false;
  Present(WindowOf(screen), Asked(screen));
  Next(EPhase::kResize);
  return false;
}

bool CGalleryRun::Settle(const SGalleryScreen& screen) {
  // Fades and slides run their course before the next step, as they do
  // before a picture.
  libvint::IWindow* window = WindowOf(screen);
  if (window != nullptr && !m_stillness->IsStill(window)) {
    if (m_stillness->Watched() < kRestTimeout) return false;
    GiveUp("did not come to rest within " + SecondsText(kRestTimeout) + " (" + m_stillness->LastChange() + ")");
    return true;
  }
  StartScreen(m_screen + 1);
  return m_phase == EPhase::kDone;
}

bool CGalleryRun::Resize(const SGalleryScreen& screen) {
  libvint::IWindow* window = WindowOf(screen);
  if (window == nullptr) {
    GiveUp("its window closed");
    return true;
  }
  const platform::SSize asked = Asked(screen);
  const bool sized = window->GetClientWidth() == asked.width && window->GetClientHeight() == asked.height;
  if (!sized && PlacedOtherwise(asked)) {
    Present(window, asked);
    return false;
  }
  if (!sized && InPhase() < kResizeTimeout) return false;
  // A window that keeps another size is photographed as it is.
  m_keepsItsSize = !sized;
  Next(EPhase::kShoot);
  return false;
}

bool CGalleryRun::ShootWhenStill(const SGalleryScreen& screen) {
  libvint::IWindow* window = WindowOf(screen);
  if (window == nullptr) {
    GiveUp("its window closed");
    return true;
  }
  const platform::SSize asked = Asked(screen);
  const bool sized = window->GetClientWidth() == asked.width && window->GetClientHeight() == asked.height;
  if (!sized && !m_keepsItsSize) {
    Present(window, asked);
    Next(EPhase::kResize);
    return false;
  }
  if (m_stillness->Watched() >= kRestTimeout) {
    GiveUp("did not come to rest within " + SecondsText(kRestTimeout) + " (" + m_stillness->LastChange() + ")");
    return true;
  }
  const bool rests = !screen.neverRests;
  if (rests && !m_stillness->IsStill(window)) {
    m_pending.reset();
    return false;
  }
  // A frame drawn at the size, shown by the X server.
  if (screen.neverRests && !m_run->ServerShowsAFrameSince(window)) return false;
  if (m_crawlNext) {
    const bool keepState = screen.window == EGalleryWindow::kTable && m_screen + 1 < m_route.screens.size();
    m_crawler = std::make_unique<CClickCrawler>(*m_run, screen.name, window, keepState, screen.crawlUnder);
    Next(EPhase::kCrawl);
    return false;
  }
  // A shot is kept once the window presented a later frame at rest: the
  // objects the check read were those of the picture, and not a text set
  // after it whose box the next layout pass widens.
  if (m_pending) {
    if (m_stillness->SamePictures() <= m_pending->pictures) return false;
    Keep(*m_pending);
    m_pending.reset();
    return NextSize(screen, window);
  }
  // The X server shows the frame the window came to rest on, and the
  // objects the layout check reads are still those of that frame.
  const platform::gpu::SRgbaImage frame = m_run->ReadWindow(window);
  if (rests && (!m_stillness->ServerShows(frame) || !m_stillness->IsUnchanged(window))) return false;
  std::optional<SPendingShot> shot = Shoot(screen, window, frame, rests);
  if (!shot) return false;
  if (rests && !shot->frame.pixels.empty()) {
    shot->pictures = m_stillness->SamePictures();
    m_pending = std::move(shot);
    return false;
  }
  Keep(*shot);
  return NextSize(screen, window);
}

bool CGalleryRun::NextSize(const SGalleryScreen& screen, libvint::IWindow* window) {
  if (++m_size < GallerySizes(screen.window).size()) {
    Present(window, Asked(screen));
    Next(EPhase::kResize);
    return false;
  }
  // The next screen is reached, and this one crawled, at the first size.
  m_size = 0;
  Present(window, Asked(screen));
  if (!m_crawled(screen.name)) return EndScreen(screen);
  m_crawlNext = true;
  Next(EPhase::kResize);
  return false;
}

bool CGalleryRun::Crawl(const SGalleryScreen& screen, CTalmirLobby* lobby) {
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
  return EndScreen(screen);
}

bool CGalleryRun::EndScreen(const SGalleryScreen& screen) {
  if (!screen.close) {
    StartScreen(m_screen + 1);
    return m_phase == EPhase::kDone;
  }
  const auto window = [this, &screen] { return WindowOf(screen); };
  const auto reach = [this, &screen](int32_t waited) {
    CGalleryScene again(*m_run, m_lobby, waited, false);
    return screen.reach(again);
  };
  m_closer = std::make_unique<CCloseCheck>(*m_run, screen.name + "@" + SizeText(GallerySizes(screen.window)[0]),
                                           m_folder, *screen.close, window, reach);
  Next(EPhase::kClose);
  return false;
}

bool CGalleryRun::Close() {
  if (!m_closer->Step()) return false;
  m_outcome.closes.insert(m_outcome.closes.end(), m_closer->Findings().begin(), m_closer->Findings().end());
  const std::string trouble = m_closer->Trouble();
  m_closer.reset();
  if (!trouble.empty()) {
    GiveUp(trouble);
    return true;
  }
  StartScreen(m_screen + 1);
  return m_phase == EPhase::kDone;
}

void CGalleryRun::StartScreen(size_t index) {
  m_screen = index;
  m_stepped = false;
  m_figureFindings.clear();
  Next(index < m_route.screens.size() ? EPhase::kReach : EPhase::kDone);
}

void CGalleryRun::GiveUp(const std::string& why) {
  const SGalleryScreen& screen = m_route.screens[m_screen];
  m_outcome.unreached.push_back(screen.name + ": " + why);
  // What showed instead, for the report's reader.
  if (libvint::IWindow* window = WindowOf(screen)) {
    const platform::gpu::SRgbaImage frame = m_run->ReadWindow(window);
    if (frame.width > 0) platform::gpu::WritePngFile(m_folder + "/" + screen.name + "@unreached.png", frame);
  }
  Next(EPhase::kDone);
}

bool CGalleryRun::Wanted(const SGalleryScreen& screen) const { return m_wanted(screen.name) || m_wanted(m_route.name); }

libvint::IWindow* CGalleryRun::WindowOf(const SGalleryScreen& screen) const {
  return screen.window == EGalleryWindow::kLobby ? CLobbyClientRun::MainWindow() : CGalleryScene::TableWindow();
}

platform::SSize CGalleryRun::Asked(const SGalleryScreen& screen) const { return GallerySizes(screen.window)[m_size]; }

void CGalleryRun::Present(libvint::IWindow* window, const platform::SSize& client) {
  if (window == nullptr) return;
  // Heard before the window system applies the size, so that a report of
  // another size after it tells of a placement after this one.
  m_resizes = std::make_shared<SResizes>();
  m_resizeListener = libvint::CEventListener::Create("resize", [resizes = m_resizes](libvint::IEvent* event) {
    const auto* size = static_cast<const platform::SSize*>(event->GetData());
    if (size == nullptr) return;
    const std::lock_guard lock(resizes->mutex);
    resizes->last = *size;
  });
  window->AddEventListener(m_resizeListener);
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
}

bool CGalleryRun::PlacedOtherwise(const platform::SSize& asked) const {
  if (!m_resizes) return false;
  const std::lock_guard lock(m_resizes->mutex);
  return m_resizes->last && (m_resizes->last->width != asked.width || m_resizes->last->height != asked.height);
}

std::optional<CGalleryRun::SPendingShot> CGalleryRun::Shoot(const SGalleryScreen& screen, libvint::IWindow* window,
                                                            const platform::gpu::SRgbaImage& frame, bool still) {
  SPendingShot pending;
  SGalleryShot& shot = pending.shot;
  shot.screen = screen.name;
  shot.asked = Asked(screen);
  shot.shown = {window->GetClientWidth(), window->GetClientHeight()};
  const std::string base = screen.name + "@" + SizeText(shot.asked);
  if (frame.width == 0) return pending;
  SLayoutCheckContext context;
  context.screen = base;
  context.table = screen.window == EGalleryWindow::kTable;
  context.tiled = context.table && m_size + 1 == GallerySizes(screen.window).size();
  context.title = m_run->ServerTextProperty(window, "_NET_WM_NAME");
  CLayoutCheck check(context);
  check.Check(CGalleryScene::StagesOf(window), frame);
  // The window's threads may change its objects while the check reads
  // them: a check that met other objects than the picture shows is made
  // again on a later frame.
  if (still && !m_stillness->IsUnchanged(window)) return std::nullopt;
  shot.findings = check.Findings();
  if (m_size == 0) shot.findings.insert(shot.findings.end(), m_figureFindings.begin(), m_figureFindings.end());
  pending.frame = frame;
  pending.tree = TreeOf(window);
  return pending;
}

void CGalleryRun::Keep(SPendingShot& pending) {
  SGalleryShot& shot = pending.shot;
  const std::string base = shot.screen + "@" + SizeText(shot.asked);
  if (pending.frame.width == 0) {
    m_outcome.unreached.push_back(base + ": the X server did not show the window");
    return;
  }
  shot.png = base + ".png";
  if (!platform::gpu::WritePngFile(m_folder + "/" + shot.png, pending.frame)) shot.png.clear();
  std::ofstream(m_folder + "/" + base + ".tree.txt") << pending.tree;
  std::cout << "gallery: " << base << " " << SizeText(shot.shown) << ", " << shot.findings.size() << " findings\n";
  m_outcome.shots.push_back(std::move(shot));
}

std::string CGalleryRun::TreeOf(libvint::IWindow* window) {
  std::ostringstream out;
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(window);
  for (size_t i = 0; i < stages.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stages[i]->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    DumpTree(out, *stages[i], *root, "s" + std::to_string(i));
    root->Unlock();
  }
  return out.str();
}

void CGalleryRun::Next(EPhase phase) {
  m_phase = phase;
  m_since = m_run->Client().Frames();
  m_phaseStart = std::chrono::steady_clock::now();
  m_pending.reset();
  if (m_stillness) m_stillness->Restart();
}
