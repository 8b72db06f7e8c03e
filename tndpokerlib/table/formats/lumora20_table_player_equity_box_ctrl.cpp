#include "tndpokerlib/table/formats/lumora20_table_player_equity_box_ctrl.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/application.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kShortestChangeMs = 16;
constexpr int32_t kFallbackFrameRate = 30;

// Filled by the first configuration with colours, then only read; two
// tables configure their seats on two window threads.
struct SLeaderColors {
  std::mutex mutex;
  std::map<int32_t, uint32_t> colors;
};

SLeaderColors& LeaderColors() {
  static SLeaderColors colors;
  return colors;
}

bool ParseDecimal(const TTndString<char>& text, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end == nullptr || *end != '\0') return false;
  out = value;
  return true;
}

CTndVariant Clip(double value) {
  CTndVariant clip;
  clip.SetFloat(static_cast<float>(value));
  return clip;
}

int32_t FrameRate() {
  libvint::CApp* app = libvint::CApp::GetCurrent();
  return app != nullptr ? app->GetFrameRate() : kFallbackFrameRate;
}

}  // namespace

CLumora20TablePlayerEquityBoxCtrl::CLumora20TablePlayerEquityBoxCtrl(ITndPokerTable* table)
    : CTndPokerTablePlayerEquityBox(table) {}

CLumora20TablePlayerEquityBoxCtrl::~CLumora20TablePlayerEquityBoxCtrl() { ReleaseTween(); }

int64_t CLumora20TablePlayerEquityBoxCtrl::ReadChangeTime(const CTndVariant* value, int32_t frameRate,
                                                          int64_t current) {
  if (value == nullptr) return current;
  const int64_t frame = 1000 / (frameRate > 0 ? frameRate : kFallbackFrameRate);
  int64_t ms = 0;
  bool number = false;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    number = ParseDecimal(value->GetStringRef(), ms);
  } else if (value->IsNumber()) {
    const double read = value->ToDouble();
    number = std::isfinite(read) && read >= -1e12 && read <= 1e12;
    ms = number ? static_cast<int64_t>(read) : 0;
  }
  return number && ms >= kShortestChangeMs ? ms : frame;
}

uint32_t CLumora20TablePlayerEquityBoxCtrl::LeaderColor(int32_t key) {
  SLeaderColors& table = LeaderColors();
  const std::lock_guard lock(table.mutex);
  const auto found = table.colors.find(key);
  return (found == table.colors.end() ? kNoLeaderColor : found->second) | 0xFF000000u;
}

void CLumora20TablePlayerEquityBoxCtrl::ResetLeaderColorsForTests() {
  SLeaderColors& table = LeaderColors();
  const std::lock_guard lock(table.mutex);
  table.colors.clear();
}

void CLumora20TablePlayerEquityBoxCtrl::ApplyConfig(const CTndVariant& config) {
  CTndPokerTablePlayerEquityBox::ApplyConfig(config);
  m_changeMs = ReadChangeTime(TndRecord::MemberPointer(config, "timeTweenEquityChange"), FrameRate(), m_changeMs);
  const CTndVariant* colors = TndRecord::MemberPointer(config, "colors");
  if (colors == nullptr || colors->GetType() != CTndVariant::TYPE_MAP) return;
  SLeaderColors& table = LeaderColors();
  const std::lock_guard lock(table.mutex);
  if (!table.colors.empty()) return;
  for (const auto& [key, value] : colors->GetMap()) {
    int64_t number = 0;
    if (!ParseDecimal(key, number) || number < INT32_MIN || number > INT32_MAX) continue;
    uint32_t color = 0;
    // A colour that holds no number counts as 0 (black once made opaque).
    if (!TndViewReadColor(value.get(), color)) color = 0;
    table.colors[static_cast<int32_t>(number)] = color;
  }
}

void CLumora20TablePlayerEquityBoxCtrl::OnLayoutBuilt(SParts& parts, const CTndVariant* patterns) {
  auto* bar = dynamic_cast<SBarParts*>(&parts);
  if (bar == nullptr || !bar->root) return;
  const auto path = [&](const char* key) -> std::shared_ptr<libvint::CDisplayObject> {
    const CTndVariant* value = patterns != nullptr ? TndRecord::MemberPointer(*patterns, key) : nullptr;
    if (value == nullptr || value->GetType() != CTndVariant::TYPE_STRING || value->GetStringRef().empty()) {
      return nullptr;
    }
    return TndViewChildAt(bar->root, value->GetStringRef());
  };
  bar->clipGroup = path("progressClipGroup");
  bar->fill = path("progressFill");
}

CLumora20TablePlayerEquityBoxCtrl::SBarParts* CLumora20TablePlayerEquityBoxCtrl::Bar() const {
  return dynamic_cast<SBarParts*>(m_current);
}

std::shared_ptr<libvint::CDisplayObject> CLumora20TablePlayerEquityBoxCtrl::GetClipGroup() const {
  SBarParts* bar = Bar();
  return bar != nullptr ? bar->clipGroup : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CLumora20TablePlayerEquityBoxCtrl::GetFill() const {
  SBarParts* bar = Bar();
  return bar != nullptr ? bar->fill : nullptr;
}

libvint::IJuggler* CLumora20TablePlayerEquityBoxCtrl::Juggler() const {
  return m_juggler != nullptr ? m_juggler : TndViewJuggler(m_stage);
}

void CLumora20TablePlayerEquityBoxCtrl::FinishTween() {
  if (m_tween) m_tween->Finish();
}

void CLumora20TablePlayerEquityBoxCtrl::ReleaseTween() {
  if (!m_tween) return;
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
  m_tween.reset();
}

void CLumora20TablePlayerEquityBoxCtrl::Refresh() {
  if (m_state == nullptr) return;
  if (m_streetRefresh) {
    const CTndPokerDataTableState* model = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
    const int32_t street = model != nullptr ? model->GetStreet() : 0;
    m_boardStep = street == 4 ? 3 : (street >= 0 && street <= 3 ? street : 0);
    m_streetRefresh = false;
  }
  const STndPokerSeatEquity* record = m_state->GetStreetRecord(m_boardStep);
  SBarParts* bar = Bar();
  if (record == nullptr || bar == nullptr || !bar->clipGroup || !std::isfinite(record->value)) return;
  const uint32_t color = LeaderColor(record->flag);
  FinishTween();
  const float equity = record->value;
  const double target = std::min(std::max(1.0 - static_cast<double>(equity) / 100.0, 0.0), 1.0);
  libvint::IJuggler* juggler = Juggler();
  if (m_lastEquity >= 0.0f && m_lastEquity != equity && juggler != nullptr) {
    if (!m_tween) {
      m_tween = std::make_shared<libvint::CTween>(bar->clipGroup, m_changeMs, "linear");
    } else {
      juggler->Remove(m_tween);
      m_tween->Reset(bar->clipGroup, m_changeMs, "linear");
    }
    m_tween->Animate("clipAreaRight", Clip(target));
    std::weak_ptr<libvint::CDisplayObject> fill = bar->fill;
    // The end comes on the render thread: the colour changes under the fill's stage lock.
    m_tween->SetOnComplete(
        [fill, color](const CTndVariant&) {
          const std::shared_ptr<libvint::CDisplayObject> object = fill.lock();
          if (!object) return;
          const CTndStageLock lock(object->GetStage());
          object->SetColor(color);
        },
        CTndVariant());
    juggler->Add(m_tween);
  } else {
    bar->clipGroup->SetProperty("clipAreaRight", Clip(target));
    if (bar->fill) bar->fill->SetColor(color);
  }
  m_lastEquity = equity;
}

bool CLumora20TablePlayerEquityBoxCtrl::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  CTndPokerTablePlayerEquityBox::Show(show);
  if (show) return true;
  ReleaseTween();
  m_lastEquity = -1.0f;
  if (SBarParts* bar = Bar(); bar != nullptr && bar->clipGroup) {
    bar->clipGroup->SetProperty("clipAreaRight", Clip(0.0));
  }
  return true;
}

void CLumora20TablePlayerEquityBoxCtrl::SetOrientation(int32_t orientation, int32_t extra) {
  const CTndStageLock lock(m_stage);
  CTndPokerTablePlayerEquityBox::SetOrientation(orientation, extra);
  FinishTween();
}

}  // namespace tndpokerlib
