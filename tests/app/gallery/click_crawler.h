#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/screen_geometry.h"
#include "tests/app/gallery/window_stillness.h"

class CX11ClientRun;

namespace libvint {
class CDisplayObject;
class IStage;
class IWindow;
}  // namespace libvint

// What one click of the crawl found: the screen, the object's path (as the
// layout check names paths) and what answered, or why it was not clicked.
struct SCrawlFinding {
  std::string screen;
  std::string path;
  std::string answer;
  // Nothing answered the click.
  bool silent = false;
};

// The click crawler of one gallery screen: every shown, enabled, touchable
// object of the window (the innermost where they nest; each item of a pager
// strip and the first row of a list) gets a real XTest click at its middle,
// and once the window has drawn the frames that took the click the crawl
// looks whether something answered: a message posted to a window (the
// windows' own input and system messages, under 4096, aside) that as many
// frames without the click did not bring, a command or request reaching the
// operator double, or a change of the shown objects, their selection or
// their texts (those that changed while nothing was clicked aside). A click
// that nothing answered is watched a while longer, as a reply may lag, and
// is then silent unless the table of inert controls gives its reason. After
// an answer it brings the screen back with the gallery row's own step,
// closing what came over it once the window came to rest (a newly shown
// close or cancel control or a question's no, else the same click again;
// what closes only on a press outside it is left to the next click), and
// waits for the window to come to rest before the next click. Wall-clock
// guards only catch a screen that never comes back or never rests. A click
// that would reach a control ending
// the session (by its name or its label, its own or one lying over it) is
// not made. Controls that would move a scripted hand on or end the screen
// are clicked last, or not at all where `keepState` says the route goes on.
// With `under` named, only the controls inside the shown object of that
// name are clicked. Frame by frame on the main thread, inside the client
// run's step.
//   CClickCrawler crawler(run, "lobby@1280x800", window, false, "");
//   ... each frame: if (crawler.Step(reach)) report(crawler.Findings());
class CClickCrawler {
 public:
  CClickCrawler(CX11ClientRun& run, std::string screen, libvint::IWindow* window, bool keepState, std::string under);
  ~CClickCrawler();

  // One frame of the crawl; true once it is over. `reach` brings the screen
  // back (clicking as needed, given the frames it has tried) and answers
  // true when it shows.
  bool Step(const std::function<bool(int32_t waited)>& reach);
  const std::vector<SCrawlFinding>& Findings() const { return m_findings; }

 private:
  class CMessageLog;
  // A control to click: its path for the report, and the stage and child
  // indexes that find it again.
  struct STarget {
    std::string path;
    size_t stage = 0;
    std::vector<int32_t> indexes;
    // An item of a pager strip: a tab of its own.
    bool tab = false;
    // Inside a page switch.
    bool onPage = false;
  };
  enum class EPhase { kCollect, kIdle, kWait, kRestore, kSettle, kDone };
  // Each shown object of the windows by its path: its selection and text.
  using TSignature = std::map<std::string, std::string>;

  // Whether the engine still has the window.
  static bool IsOpen(const libvint::IWindow* window);
  void Collect();
  bool Restore(const std::function<bool(int32_t waited)>& reach);
  // Clicks what may close what came over the screen; false when nothing is
  // left to try.
  bool TryToClose();
  void StartIdle();
  void ClickNext();
  void Judge();
  TSignature Signature();
  // Whether the states differ, or only the shown objects when `shownOnly`,
  // leaving aside the objects that change by themselves.
  bool Differ(const TSignature& a, const TSignature& b, bool shownOnly) const;
  // The first object shown in one and not the other, for the report.
  std::string FirstDifference(const TSignature& a, const TSignature& b) const;
  void NoteChangesBetween(const TSignature& a, const TSignature& b);
  // Clicks what came over the screen since the crawl began; false when
  // nothing was found to click.
  bool CloseWhatCameOver();
  // Clicks the latest target again, or the tab that was selected before it.
  void ClickAgain();
  void ClickAt(const platform::SPoint& point);
  // What takes the pointer at the target's middle on each stage, topmost first.
  std::string TakersOf(const STarget& target);
  // Whether the click at the object's middle would reach a control that
  // ends the session, the object's own or one lying over it.
  bool UnderSessionEnd(libvint::IStage& stage, libvint::CDisplayObject& object);
  size_t DoubleRecords();
  // Adds the controls under the object, the innermost where they nest; true
  // when it added one.
  bool CollectUnder(libvint::CDisplayObject& object, const STarget& at, std::vector<STarget>& last);
  // Finds the shown objects named `under` below the object and adds their
  // controls; true when it found one.
  bool CollectNamed(libvint::CDisplayObject& object, const STarget& at, std::vector<STarget>& last);
  // A list's items, or the finding that it shows none.
  void CollectItems(libvint::CDisplayObject& list, const STarget& at, std::vector<STarget>& last);
  void AddTarget(const std::string& name, const STarget& target, std::vector<STarget>& last);
  libvint::CDisplayObject* Find(const STarget& target, libvint::IStage*& stage);
  void Next(EPhase phase);
  std::chrono::steady_clock::duration InPhase() const { return std::chrono::steady_clock::now() - m_phaseStart; }

  CX11ClientRun& m_run;
  std::string m_screen;
  libvint::IWindow* m_window;
  bool m_keepState;
  std::string m_under;
  std::shared_ptr<CMessageLog> m_messages;
  CWindowStillness m_stillness;
  EPhase m_phase = EPhase::kCollect;
  // Frames in the phase, for the row's step's clicks a second apart.
  int32_t m_frames = 0;
  std::chrono::steady_clock::time_point m_phaseStart = std::chrono::steady_clock::now();
  // The window has drawn the frames that took the latest click.
  bool m_clickDrawn = false;
  std::vector<STarget> m_targets;
  size_t m_next = 0;
  std::set<uint32_t> m_idleMessages;
  // What the clicked control's window answered so far.
  std::vector<uint32_t> m_answers;
  // The objects whose state changed in the wait before the latest click.
  std::set<std::string> m_volatile;
  // The screen before the latest click.
  TSignature m_signature;
  // The latest click was made again to close what it opened.
  bool m_clickedAgain = false;
  // A try to close what the latest click opened was made, on this screen.
  bool m_closeTried = false;
  TSignature m_beforeCloseTry;
  // The strip's tab that was selected before the latest click on another
  // of its tabs, which brings its page back; -1 when there is none.
  int32_t m_tabBefore = -1;
  size_t m_records = 0;
  std::vector<SCrawlFinding> m_findings;
};
