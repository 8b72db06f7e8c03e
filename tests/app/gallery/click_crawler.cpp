// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/click_crawler.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <regex>

#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box_stub.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/inert_controls.h"
#include "tests/support/json_variant.h"

namespace {

// A click nothing answered once it was drawn is watched this long: a reply
// that answers it may lag on a loaded machine.
constexpr std::chrono::seconds kSilenceTimeout{10};
// A guard that only catches a hang: a screen that does not come back after
// a click leaves the rest of its controls unclicked.
constexpr std::chrono::seconds kRestoreTimeout{60};
// A guard that only catches a hang: a screen that does not come to rest
// after a click leaves the rest of its controls unclicked, as a failure.
constexpr std::chrono::seconds kRestTimeout{60};
constexpr size_t kMostTargets = 60;
constexpr float kInvisibleAlpha = 0.05f;
// The windows' input and system messages: every click brings them. An edit
// box taking the keyboard focus answers with one of its own below them.
constexpr uint32_t kFirstEngineMessage = 4096;

bool Answers(uint32_t id) { return id >= kFirstEngineMessage || id == libvint::CEditBoxStub::kMessageFocusSet; }

// Controls that end the run or the session: never clicked. An unnamed one
// (a menu's row) is known by its label, read as a whole.
const std::regex kNeverClicked("(quit|logout|logoff)", std::regex::icase);
const std::regex kNeverClickedLabel("^(quit|logout|logoff)$", std::regex::icase);
// Controls that move a scripted hand on, buy in, decline an offer or close
// the screen: last, and not at all on a screen its route goes on from.
const std::regex kEndsTheScreen(
    "(leave|exit|close|cancel|fold|call|check|bet|raise|allin|buyin|play|register|confirm|sitout)", std::regex::icase);
// The windows' tab strip: its items bring up the lobby or open another
// table, over which the clicks after them would land.
const std::regex kOtherWindows("AuxTabControlItem");
// Its table item asks for another table of the game, whose window the
// route's next step would take for this one.
const std::regex kOpensATable("AuxTabControlItem1$");
// What a player clicks to take a popup or a view off the screen; a
// question is answered no.
const std::regex kCloses("(close|cancel|back|refuse)", std::regex::icase);

std::string NameOf(const libvint::CDisplayObject& object, int32_t index) {
  const std::string name = object.GetName().c_str();
  return name.empty() ? "#" + std::to_string(index) : name;
}

bool Shows(const libvint::CDisplayObject& object) { return object.IsVisible() && object.GetAlpha() >= kInvisibleAlpha; }

libvint::IEngineWindows* EngineWindows() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetWindowsManager();
}

// The window's place among the engine's windows, as signatures name it.
std::string WindowKey(const libvint::IWindow* window) {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t w = 0; windows != nullptr && w < windows->GetWindowsCount(); ++w) {
    if (windows->GetWindowAt(w) == window) return "w" + std::to_string(w);
  }
  return "w?";
}

// Calls `visit` with each shown object on the stage's area and its path,
// depth first, under the stage's lock; `visit` answers false to stop.
void VisitShown(libvint::IStage& stage, const std::string& at,
                const std::function<bool(libvint::CDisplayObject&, const std::string&)>& visit) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage.GetStageObject());
  if (root == nullptr) return;
  root->Lock();
  const libvint::SSize size = stage.GetStageObjectSize();
  std::vector<std::pair<libvint::CDisplayObject*, std::string>> pending{{root, at}};
  while (!pending.empty()) {
    auto [object, path] = pending.back();
    pending.pop_back();
    if (!Shows(*object)) continue;
    // Slid off the stage (a closed slide menu): not on the screen.
    libvint::SRect bounds{};
    object->GetBounds(root, bounds);
    const bool onStage = bounds.right > 0 && bounds.bottom > 0 && bounds.left < size.width && bounds.top < size.height;
    if (onStage && !visit(*object, path)) break;
    for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
      if (libvint::CDisplayObject* child = object->GetChildObjectAt(i))
        pending.emplace_back(child, path + "/" + NameOf(*child, i));
    }
  }
  root->Unlock();
}

// What takes the pointer at the fractions of the stage's area; null for
// nothing, or the stage itself, which passes it on.
libvint::IDisplayObject* HitAt(libvint::IStage& stage, float fx, float fy) {
  libvint::IDisplayObject& root = stage.GetStageObject();
  const libvint::SSize size = stage.GetStageObjectSize();
  const libvint::SPoint at{static_cast<int32_t>(fx * size.width), static_cast<int32_t>(fy * size.height)};
  root.Lock();
  libvint::IDisplayObject* hit = stage.FindObjectAtPoint(&root, at);
  root.Unlock();
  return hit == &root ? nullptr : hit;
}

bool Contains(const libvint::SRect& bounds, const libvint::SPoint& at) {
  return at.x >= bounds.left && at.x < bounds.right && at.y >= bounds.top && at.y < bounds.bottom;
}

// Whether a shown text under the object is a session-ending label ("Log
// out" reads "logout").
bool LabelEndsTheSession(libvint::CDisplayObject& object, bool& labelled) {
  if (const auto* text = dynamic_cast<const libvint::CTextField*>(&object)) {
    std::string letters;
    for (const char c : std::string(text->GetText().c_str())) {
      if (std::isalpha(static_cast<unsigned char>(c)) != 0) letters += c;
    }
    labelled = labelled || !letters.empty();
    if (std::regex_match(letters, kNeverClickedLabel)) return true;
  }
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child != nullptr && Shows(*child) && LabelEndsTheSession(*child, labelled)) return true;
  }
  return false;
}

// Whether what takes the pointer at the point of the stage's area ends the
// session: by the name of an object under the point from the taker down, or
// by the label of the innermost of them that has one. A control may lie
// under another one (the slide menu's rows over the identity box), which
// then takes the click.
bool EndsTheSessionAt(libvint::IStage& stage, const libvint::SPoint& at) {
  libvint::IDisplayObject& root = stage.GetStageObject();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectAtPoint(&root, at));
  if (object == nullptr || object == &root) return false;
  std::vector<libvint::CDisplayObject*> chain;
  while (object != nullptr) {
    if (std::regex_search(std::string(object->GetName().c_str()), kNeverClicked)) return true;
    chain.push_back(object);
    libvint::CDisplayObject* inner = nullptr;
    for (int32_t i = object->GetNumChildren(); i > 0 && inner == nullptr; --i) {
      libvint::CDisplayObject* child = object->GetChildObjectAt(i - 1);
      if (child == nullptr || !Shows(*child)) continue;
      libvint::SRect bounds{};
      child->GetBounds(&root, bounds);
      if (Contains(bounds, at)) inner = child;
    }
    object = inner;
  }
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
    bool labelled = false;
    if (LabelEndsTheSession(**node, labelled)) return true;
    if (labelled) return false;
  }
  return false;
}

}  // namespace

// The ids of the messages posted to the windows, kept from the window
// message threads for the main thread to read.
class CClickCrawler::CMessageLog : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    const std::lock_guard lock(m_mutex);
    m_ids.insert(id);
    return 0;
  }
  std::set<uint32_t> Take() {
    const std::lock_guard lock(m_mutex);
    std::set<uint32_t> ids;
    ids.swap(m_ids);
    return ids;
  }

 private:
  std::mutex m_mutex;
  std::set<uint32_t> m_ids;
};

bool CClickCrawler::IsOpen(const libvint::IWindow* window) {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t i = 0; windows != nullptr && i < windows->GetWindowsCount(); ++i) {
    if (windows->GetWindowAt(i) == window) return true;
  }
  return false;
}

CClickCrawler::CClickCrawler(CX11ClientRun& run, std::string screen, libvint::IWindow* window, bool keepState,
                             std::string under)
    : m_run(run),
      m_screen(std::move(screen)),
      m_window(window),
      m_keepState(keepState),
      m_under(std::move(under)),
      m_messages(std::make_shared<CMessageLog>()),
      m_stillness(run) {}

CClickCrawler::~CClickCrawler() {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t i = 0; windows != nullptr && i < windows->GetWindowsCount(); ++i) {
    if (libvint::IWindow* window = windows->GetWindowAt(i)) window->RemoveMessageCallback(m_messages);
  }
}

bool CClickCrawler::Step(const std::function<bool(int32_t waited)>& reach) {
  ++m_frames;
  // A click may close the crawled window (a table's leave): the crawl ends with it.
  if (m_phase != EPhase::kDone && !IsOpen(m_window)) {
    m_findings.push_back({m_screen, "", "the crawl ended: its window closed", false});
    Next(EPhase::kDone);
    return true;
  }
  switch (m_phase) {
    case EPhase::kCollect:
      Collect();
      StartIdle();
      return false;
    case EPhase::kIdle:
      // As long as a click's first answer takes to be drawn: what changes
      // meanwhile changes by itself.
      if (!m_run.Client().DrewSinceAsked(m_window)) return false;
      m_idleMessages = m_messages->Take();
      NoteChangesBetween(m_signature, Signature());
      ClickNext();
      return m_phase == EPhase::kDone;
    case EPhase::kWait:
      // The window took the click at the start of a frame it then drew.
      if (!m_clickDrawn) m_clickDrawn = m_run.Client().DrewSinceAsked(m_window);
      if (m_clickDrawn) Judge();
      return false;
    case EPhase::kRestore:
      return Restore(reach);
    case EPhase::kSettle:
      if (m_stillness.IsStill(m_window)) {
        StartIdle();
        return false;
      }
      if (m_stillness.Watched() < kRestTimeout) return false;
      for (size_t i = m_next; i < m_targets.size(); ++i)
        m_findings.push_back({m_screen, m_targets[i].path,
                              "not clicked: the screen did not come to rest (" + m_stillness.LastChange() + ")", true});
      Next(EPhase::kDone);
      return true;
    case EPhase::kDone:
      return true;
  }
  return true;
}

bool CClickCrawler::Restore(const std::function<bool(int32_t waited)>& reach) {
  const bool found = reach(m_frames);
  // Back when the step finds the screen and what the click opened or
  // closed is as it was before the click.
  if (found && !Differ(m_signature, Signature(), true)) {
    Next(EPhase::kSettle);
    return false;
  }
  if (InPhase() >= kRestoreTimeout) {
    const std::string left =
        "not clicked: the screen did not come back (" + FirstDifference(m_signature, Signature()) + ")";
    for (size_t i = m_next; i < m_targets.size(); ++i) m_findings.push_back({m_screen, m_targets[i].path, left, false});
    Next(EPhase::kDone);
    return true;
  }
  // What the click, or the last try to close what it opened, set moving
  // runs its course first.
  if (!m_stillness.IsStill(m_window)) return false;
  // A try that changed nothing is not made again.
  const TSignature now = Signature();
  const bool triedInVain = m_closeTried && !Differ(m_beforeCloseTry, now, true);
  if (!triedInVain && TryToClose()) {
    m_closeTried = true;
    m_beforeCloseTry = now;
    m_stillness.Restart();
    return false;
  }
  // A view that closes on a press on anything outside it (a seat's history)
  // stays until the next click, which then reaches what it aims at; else
  // the row's step brings the screen back by its own clicks.
  if (found) {
    m_findings.back().answer += "; left open: " + FirstDifference(m_signature, now);
    Next(EPhase::kSettle);
  }
  return false;
}

bool CClickCrawler::TryToClose() {
  // What came over closes by its close control, else by the control that
  // opened it clicked again (a menu's button).
  if (CloseWhatCameOver()) return true;
  if (m_clickedAgain) return false;
  ClickAgain();
  return true;
}

void CClickCrawler::Collect() {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t i = 0; windows != nullptr && i < windows->GetWindowsCount(); ++i) {
    if (libvint::IWindow* window = windows->GetWindowAt(i)) window->AddMessageCallback(m_messages);
  }
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(m_window);
  std::vector<STarget> last;
  bool found = false;
  for (size_t i = 0; i < stages.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stages[i]->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    STarget at;
    at.path = "s" + std::to_string(i);
    at.stage = i;
    if (m_under.empty()) {
      CollectUnder(*root, at, last);
    } else {
      found = CollectNamed(*root, at, last) || found;
    }
    root->Unlock();
  }
  if (!m_under.empty() && !found) m_findings.push_back({m_screen, m_under, "not crawled: it does not show", true});
  // A popup's pages are clicked before the controls that turn them (the
  // chat's groups): a page turned away shows none of its controls.
  if (!m_under.empty())
    std::stable_partition(m_targets.begin(), m_targets.end(), [](const STarget& target) { return target.onPage; });
  m_targets.insert(m_targets.end(), last.begin(), last.end());
  std::stable_partition(m_targets.begin(), m_targets.end(),
                        [](const STarget& target) { return !std::regex_search(target.path, kOtherWindows); });
  if (m_targets.size() > kMostTargets) {
    for (size_t i = kMostTargets; i < m_targets.size(); ++i) {
      m_findings.push_back({m_screen, m_targets[i].path, "not clicked: past the crawl's limit", false});
    }
    m_targets.resize(kMostTargets);
  }
}

bool CClickCrawler::CollectUnder(libvint::CDisplayObject& object, const STarget& at, std::vector<STarget>& last) {
  bool added = false;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr || !Shows(*child)) continue;
    STarget inner = at;
    inner.path += "/" + NameOf(*child, i);
    inner.indexes.push_back(i);
    inner.onPage = at.onPage || dynamic_cast<libvint::CPageSwitch*>(child) != nullptr;
    if (CollectUnder(*child, inner, last)) {
      added = true;
      continue;
    }
    if (!child->IsTouchable()) continue;
    added = true;
    if (!child->IsEnabled()) {
      m_findings.push_back({m_screen, inner.path, "inert: disabled in this state", false});
    } else if (dynamic_cast<libvint::CListView*>(child) != nullptr) {
      CollectItems(*child, inner, last);
    } else {
      AddTarget(child->GetName().c_str(), inner, last);
    }
  }
  return added;
}

bool CClickCrawler::CollectNamed(libvint::CDisplayObject& object, const STarget& at, std::vector<STarget>& last) {
  bool found = false;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child == nullptr || !Shows(*child)) continue;
    STarget inner = at;
    inner.path += "/" + NameOf(*child, i);
    inner.indexes.push_back(i);
    if (m_under == child->GetName().c_str()) {
      CollectUnder(*child, inner, last);
      found = true;
    } else {
      found = CollectNamed(*child, inner, last) || found;
    }
  }
  return found;
}

void CClickCrawler::CollectItems(libvint::CDisplayObject& list, const STarget& at, std::vector<STarget>& last) {
  // A strip's items are its tabs, each a control of its own (the gaps
  // between them answer nothing on the desktop); a list's rows answer
  // alike, so its first stands for them.
  const bool strip = dynamic_cast<libvint::CPagerStrip*>(&list) != nullptr;
  bool any = false;
  for (int32_t i = 0; i < list.GetNumChildren() && (strip || !any); ++i) {
    libvint::CDisplayObject* item = list.GetChildObjectAt(i);
    if (item == nullptr || !Shows(*item)) continue;
    STarget inner = at;
    inner.path += "/" + NameOf(*item, i);
    inner.indexes.push_back(i);
    inner.tab = strip;
    AddTarget(list.GetName().c_str(), inner, last);
    any = true;
  }
  if (!any) m_findings.push_back({m_screen, at.path, "inert: the list shows no rows", false});
}

void CClickCrawler::AddTarget(const std::string& name, const STarget& target, std::vector<STarget>& last) {
  const std::string ends = SessionEndReason(m_screen, target.path);
  if (std::regex_search(name, kNeverClicked) || !ends.empty()) {
    m_findings.push_back(
        {m_screen, target.path, "not clicked: ends the session" + (ends.empty() ? "" : ": " + ends), false});
  } else if (m_keepState && std::regex_search(name, kOpensATable)) {
    m_findings.push_back({m_screen, target.path, "not clicked: opens another table, and the route goes on", false});
  } else if (!std::regex_search(name, kEndsTheScreen)) {
    m_targets.push_back(target);
  } else if (m_keepState) {
    m_findings.push_back({m_screen, target.path, "not clicked: the route goes on from this state", false});
  } else {
    last.push_back(target);
  }
}

void CClickCrawler::StartIdle() {
  m_messages->Take();
  m_signature = Signature();
  m_records = DoubleRecords();
  Next(EPhase::kIdle);
}

void CClickCrawler::ClickNext() {
  while (m_next < m_targets.size()) {
    const STarget& target = m_targets[m_next];
    libvint::IStage* stage = nullptr;
    libvint::CDisplayObject* object = Find(target, stage);
    platform::SPoint point;
    if (object == nullptr || !m_run.ScreenPointOfObject(stage, object, 0.5f, 0.5f, point)) {
      m_findings.push_back({m_screen, target.path, "not clicked: no longer shown", false});
      ++m_next;
      continue;
    }
    if (UnderSessionEnd(*stage, *object)) {
      m_findings.push_back({m_screen, target.path, "not clicked: a control that ends the session takes it", false});
      ++m_next;
      continue;
    }
    m_signature = Signature();
    m_records = DoubleRecords();
    m_clickedAgain = false;
    m_closeTried = false;
    m_tabBefore = -1;
    if (auto* strip = target.tab ? dynamic_cast<libvint::CListView*>(object->GetParent()) : nullptr)
      m_tabBefore = strip->GetSelectedPosition() - strip->GetFirstShownPosition();
    ClickAt(point);
    Next(EPhase::kWait);
    return;
  }
  Next(EPhase::kDone);
}

void CClickCrawler::Judge() {
  const STarget& target = m_targets[m_next];
  for (uint32_t id : m_messages->Take()) {
    if (Answers(id) && m_idleMessages.count(id) == 0) m_answers.push_back(id);
  }
  std::string answer;
  for (uint32_t id : m_answers) answer += (answer.empty() ? "message " : ", ") + std::to_string(id);
  const size_t records = DoubleRecords();
  if (records > m_records) answer += std::string(answer.empty() ? "" : "; ") + "the double received a command";
  const bool changed = Differ(m_signature, Signature(), false);
  if (changed) answer += std::string(answer.empty() ? "" : "; ") + "the screen changed";
  const std::string reason = answer.empty() ? InertReason(m_screen, target.path) : std::string();
  // An answer that a reply brings may come later: an unexplained silence is
  // watched longer before it counts.
  if (answer.empty() && reason.empty() && InPhase() < kSilenceTimeout) return;
  ++m_next;
  m_answers.clear();
  if (!answer.empty()) {
    m_findings.push_back({m_screen, target.path, answer, false});
    // The screen may have gone: brought back before the next click.
    Next(changed || records > m_records ? EPhase::kRestore : EPhase::kSettle);
    return;
  }
  if (reason.empty()) {
    m_findings.push_back({m_screen, target.path, "nothing answered; under the pointer: " + TakersOf(target), true});
  } else {
    m_findings.push_back({m_screen, target.path, "inert: " + reason, false});
  }
  Next(EPhase::kSettle);
}

CClickCrawler::TSignature CClickCrawler::Signature() {
  TSignature signature;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr) signature["modules"] = std::to_string(boss->GetGameModulesManager()->GetGameModules().size());
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t w = 0; windows != nullptr && w < windows->GetWindowsCount(); ++w) {
    const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(windows->GetWindowAt(w));
    for (size_t s = 0; s < stages.size(); ++s) {
      const std::string at = "w" + std::to_string(w) + "/s" + std::to_string(s);
      VisitShown(*stages[s], at, [&](libvint::CDisplayObject& object, const std::string& path) {
        std::string state = object.IsSelected() ? "+" : "-";
        if (const auto* text = dynamic_cast<const libvint::CTextField*>(&object)) state += text->GetText().c_str();
        if (const auto* box = dynamic_cast<const libvint::CEditBoxStub*>(&object)) state += box->GetText().c_str();
        signature[path] = state;
        return true;
      });
    }
  }
  return signature;
}

bool CClickCrawler::Differ(const TSignature& a, const TSignature& b, bool shownOnly) const {
  auto left = a.begin();
  auto right = b.begin();
  while (left != a.end() || right != b.end()) {
    if (right == b.end() || (left != a.end() && left->first < right->first)) {
      if (m_volatile.count(left->first) == 0) return true;
      ++left;
    } else if (left == a.end() || right->first < left->first) {
      if (m_volatile.count(right->first) == 0) return true;
      ++right;
    } else {
      if (!shownOnly && left->second != right->second && m_volatile.count(left->first) == 0) return true;
      ++left;
      ++right;
    }
  }
  return false;
}

std::string CClickCrawler::FirstDifference(const TSignature& a, const TSignature& b) const {
  for (const auto& entry : b) {
    if (a.count(entry.first) == 0 && m_volatile.count(entry.first) == 0) return "shown: " + entry.first;
  }
  for (const auto& entry : a) {
    if (b.count(entry.first) == 0 && m_volatile.count(entry.first) == 0) return "gone: " + entry.first;
  }
  return "the row's step does not find it";
}

void CClickCrawler::NoteChangesBetween(const TSignature& a, const TSignature& b) {
  // Only the wait just before a click counts: the tail of an earlier
  // click's answer must not hide the next one's.
  m_volatile.clear();
  for (const auto& [path, state] : a) {
    const auto found = b.find(path);
    if (found == b.end() || found->second != state) m_volatile.insert(path);
  }
  for (const auto& entry : b) {
    if (a.count(entry.first) == 0) m_volatile.insert(entry.first);
  }
}

bool CClickCrawler::CloseWhatCameOver() {
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(m_window);
  const std::string window = WindowKey(m_window);
  // The topmost stage first: what came over lies there.
  for (size_t s = stages.size(); s > 0; --s) {
    libvint::CDisplayObject* closer = nullptr;
    VisitShown(*stages[s - 1], window + "/s" + std::to_string(s - 1),
               [&](libvint::CDisplayObject& object, const std::string& path) {
                 if (object.IsTouchable() && object.IsEnabled() && m_signature.count(path) == 0 &&
                     std::regex_search(std::string(object.GetName().c_str()), kCloses))
                   closer = &object;
                 return closer == nullptr;
               });
    platform::SPoint point;
    if (closer != nullptr && m_run.ScreenPointOfObject(stages[s - 1], closer, 0.5f, 0.5f, point)) {
      ClickAt(point);
      return true;
    }
  }
  return false;
}

void CClickCrawler::ClickAgain() {
  m_clickedAgain = true;
  if (m_next == 0) return;
  STarget target = m_targets[m_next - 1];
  if (target.tab && m_tabBefore >= 0) target.indexes.back() = m_tabBefore;
  libvint::IStage* stage = nullptr;
  libvint::CDisplayObject* object = Find(target, stage);
  platform::SPoint point;
  if (object != nullptr && m_run.ScreenPointOfObject(stage, object, 0.5f, 0.5f, point)) ClickAt(point);
}

void CClickCrawler::ClickAt(const platform::SPoint& point) {
  m_run.Click(point);
  // A round trip on the client's own connection: the click's events, sent
  // to it before this answer, then wait in its queue, and its next pass
  // hands them to the window before the crawl watches the window's frames.
  platform::Windows().PointerPosition();
}

std::string CClickCrawler::TakersOf(const STarget& target) {
  libvint::IStage* on = nullptr;
  libvint::CDisplayObject* object = Find(target, on);
  if (object == nullptr) return "nothing";
  on->GetStageObject().Lock();
  libvint::SRect bounds{};
  object->GetBounds(&on->GetStageObject(), bounds);
  on->GetStageObject().Unlock();
  const libvint::SSize size = on->GetStageObjectSize();
  if (size.width == 0 || size.height == 0) return "nothing";
  const float fx = (bounds.left + bounds.right) / 2.0f / size.width;
  const float fy = (bounds.top + bounds.bottom) / 2.0f / size.height;
  std::string takers;
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(m_window);
  for (size_t s = stages.size(); s > 0; --s) {
    libvint::IDisplayObject* hit = HitAt(*stages[s - 1], fx, fy);
    takers += "s" + std::to_string(s - 1) + " " + (hit == nullptr ? std::string("-") : hit->GetName().c_str()) +
              (s > 1 ? ", " : "");
  }
  return takers;
}

bool CClickCrawler::UnderSessionEnd(libvint::IStage& stage, libvint::CDisplayObject& object) {
  libvint::IDisplayObject& root = stage.GetStageObject();
  root.Lock();
  libvint::SRect bounds{};
  object.GetBounds(&root, bounds);
  const libvint::SPoint middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  const bool ends = EndsTheSessionAt(stage, middle);
  root.Unlock();
  return ends;
}

size_t CClickCrawler::DoubleRecords() {
  COperatorDouble& operatorDouble = m_run.Client().Double();
  return jsontest::ParseJson(operatorDouble.Received("kind=xmpp", 0, 0)).Count() +
         jsontest::ParseJson(operatorDouble.Received("kind=http", 0, 0)).Count();
}

libvint::CDisplayObject* CClickCrawler::Find(const STarget& target, libvint::IStage*& stage) {
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(m_window);
  if (target.stage >= stages.size()) return nullptr;
  stage = stages[target.stage];
  stage->GetStageObject().Lock();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  for (int32_t index : target.indexes) {
    object = object != nullptr && index < object->GetNumChildren() ? object->GetChildObjectAt(index) : nullptr;
  }
  stage->GetStageObject().Unlock();
  return object;
}

void CClickCrawler::Next(EPhase phase) {
  m_phase = phase;
  m_frames = 0;
  m_phaseStart = std::chrono::steady_clock::now();
  m_clickDrawn = false;
  m_stillness.Restart();
}
