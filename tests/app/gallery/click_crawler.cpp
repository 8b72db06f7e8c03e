// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "tests/app/gallery/click_crawler.h"

#include <mutex>
#include <regex>

#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/json_variant.h"

namespace {

constexpr int32_t kWatchFrames = 15;
constexpr int32_t kRestoreFrames = 450;
constexpr int32_t kSettleFrames = 30;
constexpr size_t kMostTargets = 60;
constexpr float kInvisibleAlpha = 0.05f;
// The windows' input and system messages: every click brings them.
constexpr uint32_t kFirstEngineMessage = 4096;

// Controls that end the run or the session: never clicked.
const std::regex kNeverClicked("(quit|logout|logoff)", std::regex::icase);
// Controls that move a scripted hand on, buy in or close the screen: last,
// and not at all on a screen its route goes on from.
const std::regex kEndsTheScreen("(leave|exit|close|fold|call|check|bet|raise|allin|buyin|play|register|confirm|sitout)",
                                std::regex::icase);

std::string NameOf(const libvint::CDisplayObject& object, int32_t index) {
  const std::string name = object.GetName().c_str();
  return name.empty() ? "#" + std::to_string(index) : name;
}

libvint::IEngineWindows* EngineWindows() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetWindowsManager();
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

CClickCrawler::CClickCrawler(CX11ClientRun& run, std::string screen, libvint::IWindow* window, bool keepState)
    : m_run(run),
      m_screen(std::move(screen)),
      m_window(window),
      m_keepState(keepState),
      m_messages(std::make_shared<CMessageLog>()) {}

CClickCrawler::~CClickCrawler() {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t i = 0; windows != nullptr && i < windows->GetWindowsCount(); ++i) {
    if (libvint::IWindow* window = windows->GetWindowAt(i)) window->RemoveMessageCallback(m_messages);
  }
}

bool CClickCrawler::Step(const std::function<bool(int32_t waited)>& reach) {
  ++m_frames;
  switch (m_phase) {
    case EPhase::kCollect:
      Collect();
      StartIdle();
      return false;
    case EPhase::kIdle:
      if (m_frames < kWatchFrames) return false;
      m_idleMessages = m_messages->Take();
      m_idleChanges = Signature() != m_signature;
      ClickNext();
      return m_phase == EPhase::kDone;
    case EPhase::kWait:
      if (m_frames < kWatchFrames) return false;
      Judge();
      return false;
    case EPhase::kRestore:
      if (reach(m_frames)) {
        Next(EPhase::kSettle);
        return false;
      }
      if (m_frames < kRestoreFrames) return false;
      for (size_t i = m_next; i < m_targets.size(); ++i) {
        m_findings.push_back({m_screen, m_targets[i].path, "not clicked: the screen did not come back", false});
      }
      Next(EPhase::kDone);
      return true;
    case EPhase::kSettle:
      if (m_frames >= kSettleFrames) StartIdle();
      return false;
    case EPhase::kDone:
      return true;
  }
  return true;
}

void CClickCrawler::Collect() {
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t i = 0; windows != nullptr && i < windows->GetWindowsCount(); ++i) {
    if (libvint::IWindow* window = windows->GetWindowAt(i)) window->AddMessageCallback(m_messages);
  }
  const std::vector<libvint::IStage*> stages = CGalleryScene::StagesOf(m_window);
  std::vector<STarget> last;
  for (size_t i = 0; i < stages.size(); ++i) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&stages[i]->GetStageObject());
    if (root == nullptr) continue;
    root->Lock();
    STarget at;
    at.path = "s" + std::to_string(i);
    at.stage = i;
    CollectUnder(*root, at, last);
    root->Unlock();
  }
  m_targets.insert(m_targets.end(), last.begin(), last.end());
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
    if (child == nullptr || !child->IsVisible() || child->GetAlpha() < kInvisibleAlpha) continue;
    STarget inner = at;
    inner.path += "/" + NameOf(*child, i);
    inner.indexes.push_back(i);
    if (CollectUnder(*child, inner, last)) {
      added = true;
      continue;
    }
    if (!child->IsTouchable()) continue;
    added = true;
    const std::string name = child->GetName().c_str();
    if (!child->IsEnabled()) {
      m_findings.push_back({m_screen, inner.path, "inert: disabled in this state", false});
    } else if (std::regex_search(name, kNeverClicked)) {
      m_findings.push_back({m_screen, inner.path, "not clicked: ends the session", false});
    } else if (std::regex_search(name, kEndsTheScreen)) {
      if (m_keepState) {
        m_findings.push_back({m_screen, inner.path, "not clicked: the route goes on from this state", false});
      } else {
        last.push_back(inner);
      }
    } else {
      m_targets.push_back(inner);
    }
  }
  return added;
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
    m_signature = Signature();
    m_records = DoubleRecords();
    m_run.Click(point);
    Next(EPhase::kWait);
    return;
  }
  Next(EPhase::kDone);
}

void CClickCrawler::Judge() {
  const STarget& target = m_targets[m_next++];
  std::string answer;
  for (uint32_t id : m_messages->Take()) {
    if (id >= kFirstEngineMessage && m_idleMessages.count(id) == 0)
      answer += (answer.empty() ? "message " : ", ") + std::to_string(id);
  }
  const size_t records = DoubleRecords();
  if (records > m_records) answer += std::string(answer.empty() ? "" : "; ") + "the double received a command";
  const bool changed = Signature() != m_signature;
  if (changed && !m_idleChanges) answer += std::string(answer.empty() ? "" : "; ") + "the screen changed";
  if (answer.empty()) {
    m_findings.push_back({m_screen, target.path, "nothing answered", true});
    StartIdle();
    return;
  }
  m_findings.push_back({m_screen, target.path, answer, false});
  // The screen may have gone: brought back before the next click.
  Next(changed || records > m_records ? EPhase::kRestore : EPhase::kSettle);
}

std::string CClickCrawler::Signature() {
  std::string signature;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr) signature += std::to_string(boss->GetGameModulesManager()->GetGameModules().size()) + ";";
  libvint::IEngineWindows* windows = EngineWindows();
  for (uint64_t w = 0; windows != nullptr && w < windows->GetWindowsCount(); ++w) {
    for (libvint::IStage* stage : CGalleryScene::StagesOf(windows->GetWindowAt(w))) {
      auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
      if (root == nullptr) continue;
      root->Lock();
      std::vector<libvint::CDisplayObject*> pending{root};
      while (!pending.empty()) {
        libvint::CDisplayObject* object = pending.back();
        pending.pop_back();
        if (!object->IsVisible() || object->GetAlpha() < kInvisibleAlpha) continue;
        signature += object->GetName().c_str();
        signature += object->IsSelected() ? "+" : ",";
        for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
          if (libvint::CDisplayObject* child = object->GetChildObjectAt(i)) pending.push_back(child);
        }
      }
      root->Unlock();
    }
  }
  return signature;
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
}
