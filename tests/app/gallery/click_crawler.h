#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
// object of the window (the innermost where they nest) gets a real XTest
// click at its middle, and the crawl watches for 15 frames whether
// something answered: a message posted to a window (the windows' own
// input and system messages, under 4096, aside) that an equally long wait
// without the click did not bring, a command or request reaching the
// operator double, or a change of the shown objects. After an answer it
// brings the screen back with the gallery row's own step before the next
// click. Controls that would move a scripted hand on or end the screen are
// clicked last, or not at all where `keepState` says the route goes on.
// Frame by frame on the main thread, inside the client run's step.
//   CClickCrawler crawler(run, "lobby@1280x800", window, false);
//   ... each frame: if (crawler.Step(reach)) report(crawler.Findings());
class CClickCrawler {
 public:
  CClickCrawler(CX11ClientRun& run, std::string screen, libvint::IWindow* window, bool keepState);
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
  };
  enum class EPhase { kCollect, kIdle, kWait, kRestore, kSettle, kDone };

  void Collect();
  void StartIdle();
  void ClickNext();
  void Judge();
  // The shown objects' names and states, to tell a change of screen.
  std::string Signature();
  size_t DoubleRecords();
  // Adds the controls under the object, the innermost where they nest; true
  // when it added one.
  bool CollectUnder(libvint::CDisplayObject& object, const STarget& at, std::vector<STarget>& last);
  libvint::CDisplayObject* Find(const STarget& target, libvint::IStage*& stage);
  void Next(EPhase phase);

  CX11ClientRun& m_run;
  std::string m_screen;
  libvint::IWindow* m_window;
  bool m_keepState;
  std::shared_ptr<CMessageLog> m_messages;
  EPhase m_phase = EPhase::kCollect;
  int32_t m_frames = 0;
  std::vector<STarget> m_targets;
  size_t m_next = 0;
  std::set<uint32_t> m_idleMessages;
  bool m_idleChanges = false;
  std::string m_signature;
  size_t m_records = 0;
  std::vector<SCrawlFinding> m_findings;
};
