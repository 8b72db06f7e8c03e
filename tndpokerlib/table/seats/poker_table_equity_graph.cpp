#include "tndpokerlib/table/seats/poker_table_equity_graph.h"

#include <cmath>
#include <numbers>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr const char* kConfigRecord = "tableAllInEquityGraphConfig";
constexpr const char* kClipRight = "cliparearight";

using TndRecord::TextOf;

}  // namespace

CTndPokerTableEquityGraph::CTndPokerTableEquityGraph(ITndPokerTable* table) : m_table(table) {}

CTndPokerTableEquityGraph::~CTndPokerTableEquityGraph() {
  // The table may release the graph after its stages are gone; a living one
  // is kept for the scope, so that its window's juggler stays meanwhile.
  if (!m_segmentTween) return;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_segmentTween);
}

TTndString<char> CTndPokerTableEquityGraph::EquityText(float equity) {
  if (equity > 99.0f && equity < 99.999f) return ">99%";
  if (equity > 0.001f && equity < 1.0f) return "<1%";
  // Rounded halves away from zero first: printf alone rounds them to even.
  const double rounded = std::isfinite(equity) ? std::round(static_cast<double>(equity)) : 0.0;
  return TTndString<char>::Format("%.0f%%", rounded);
}

bool CTndPokerTableEquityGraph::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                       const CTndVariant& definitions) {
  if (!root || definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0 || root->GetName().empty() ||
      root->GetStage() == nullptr)
    return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, kConfigRecord);
  if (config == nullptr) return false;
  m_tweenDurationMs = TndViewReadInt(TndRecord::MemberPointer(*config, "tweenDuration"), 0);
  TndViewReadColor(TndRecord::MemberPointer(*config, "equityWinningColor"), m_winningColor);
  TndViewReadColor(TndRecord::MemberPointer(*config, "equityLosingColor"), m_losingColor);
  m_definitions = definitions;
  m_name = root->GetName();
  m_stage.Reset(root->GetStage());
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableEquityGraph::GetRootObject() {
  return m_build ? m_build->root : nullptr;
}

libvint::IJuggler* CTndPokerTableEquityGraph::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return TndViewJuggler(stage.get());
}

void CTndPokerTableEquityGraph::Build(libvint::IStage* stage) {
  if (stage == nullptr) return;
  auto& slot = m_builds[stage];
  if (!slot) slot = std::make_unique<SBuild>();
  SBuild& build = *slot;
  m_build = &build;
  if (build.root) return;
  const bool landscape = TndViewDeviceOrientation() == 2;
  std::shared_ptr<libvint::CDisplayObject> root = TndViewFindOnStageShared(stage, m_name);
  if (!root) return;
  const TTndString<char> definitionId = TextOf(TndRecord::MemberPointer(root->GetTag(), "configurationDefId"));
  const CTndVariant* layout =
      definitionId.empty()
          ? nullptr
          : TndRecord::MemberPointer(m_definitions, (definitionId + (landscape ? "Landscape" : "Portrait")).c_str());
  if (layout != nullptr && root->GetParent() != nullptr) {
    if (auto replacement = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(*layout)) {
      root->GetParent()->ReplaceChild(root.get(), replacement);
    }
  }
  const std::shared_ptr<libvint::CDisplayObject> elements = TndViewFindOnStageShared(stage, m_name + "Elements");
  const CTndVariant* config = TndRecord::MemberPointer(m_definitions, (m_name + "Config").c_str());
  const CTndVariant* own = config ? TndRecord::MemberPointer(*config, landscape ? "landscape" : "portrait") : nullptr;
  if (own != nullptr) {
    const CTndVariant* patterns = TndRecord::MemberPointer(*own, "childrenPatterns");
    if (patterns != nullptr && elements) {
      const TTndString<char> line = TextOf(TndRecord::MemberPointer(*patterns, "equityLine"));
      const TTndString<char> dot = TextOf(TndRecord::MemberPointer(*patterns, "equityDot"));
      const TTndString<char> text = TextOf(TndRecord::MemberPointer(*patterns, "equityText"));
      if (const CTndVariant* lines = TndRecord::MemberPointer(*patterns, "equityLineContainers");
          lines && lines->GetType() == CTndVariant::TYPE_VECTOR) {
        for (const TndVariantPtr& path : lines->GetVector()) {
          auto container = TndViewChildAt(elements, TextOf(path.get()));
          auto segment = std::dynamic_pointer_cast<libvint::CImage>(TndViewChildAt(container, line));
          if (container && segment) {
            build.containers.push_back(container);
            build.segments.push_back(segment);
          }
        }
      }
      if (const CTndVariant* points = TndRecord::MemberPointer(*patterns, "equityPointContainers");
          points && points->GetType() == CTndVariant::TYPE_VECTOR) {
        for (const TndVariantPtr& path : points->GetVector()) {
          auto container = TndViewChildAt(elements, TextOf(path.get()));
          auto image = std::dynamic_pointer_cast<libvint::CImage>(TndViewChildAt(container, dot));
          auto label = std::dynamic_pointer_cast<libvint::CTextField>(TndViewChildAt(container, text));
          if (image && label) build.points.push_back({image, label});
        }
      }
    }
    build.lineMaxHeight = TndViewReadFloat(TndRecord::MemberPointer(*own, "lineMaxHeight"), 0.0f) / 100.0f;
    build.lineMaxWidth = TndViewReadFloat(TndRecord::MemberPointer(*own, "lineMaxWidth"), 0.0f) / 100.0f;
    build.textOffset = TndViewReadFloat(TndRecord::MemberPointer(*own, "textVerticalOffsetPercent"), 0.0f);
  }
  build.root = TndViewFindOnStageShared(stage, m_name);
  // A new layout starts empty; the known streets are drawn on it next.
  ResetSegments();
}

bool CTndPokerTableEquityGraph::Show(bool show) {
  if (show == m_shown) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return false;
  if (show) {
    Build(lock.Stage());
    RefreshAll();
    CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr;
    const int32_t street = state ? state->GetStreet() : 0;
    // 5 is "no street yet"; after the river counts as the river.
    m_streetReached = street >= 1 && street <= 4 ? std::min(street, 3) : 0;
  } else {
    m_streetReached = 0;
    ResetSegments();
    m_equities = nullptr;
  }
  if (m_build && m_build->root) m_build->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTableEquityGraph::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (libvint::IJuggler* juggler = Juggler(); juggler != nullptr && m_segmentTween) juggler->Remove(m_segmentTween);
  ResetSegments();
  if (m_build && m_build->root) m_build->root->SetVisible(false);
}

void CTndPokerTableEquityGraph::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  Build(stage);
  RefreshAll();
}

int32_t CTndPokerTableEquityGraph::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr || !m_shown) return -1;
  int32_t street = 0;
  if (id == VRM_TNDPOKERLIB_TABLE_FLOP_DEALT) street = 1;
  if (id == VRM_TNDPOKERLIB_TABLE_TURN_DEALT) street = 2;
  if (id == VRM_TNDPOKERLIB_TABLE_RIVER_DEALT) street = 3;
  if (street > m_streetReached) {
    m_streetReached = street;
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return -1;
    AdvanceStreet();
  } else if (id == VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED && data.ToBool()) {
    Show(false);
  } else if (id == VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED && m_table != nullptr &&
             !m_table->GetSettingsCache().IsShowAllInEquity()) {
    Show(false);
  }
  return -1;
}

void CTndPokerTableEquityGraph::Resume() {
  if (m_build == nullptr || m_streetReached <= 0) return;
  if (static_cast<int32_t>(m_build->segments.size()) < m_streetReached) return;
  libvint::CDisplayObject* container = m_build->containers[static_cast<size_t>(m_streetReached - 1)].get();
  if (container != nullptr && !container->IsVisible()) AdvanceStreet();
}

const STndPokerSeatEquity* CTndPokerTableEquityGraph::Entry(int32_t street) const {
  if (m_equities == nullptr) return nullptr;
  const auto found = m_equities->find(street);
  return found == m_equities->end() ? nullptr : &found->second;
}

uint32_t CTndPokerTableEquityGraph::ColorOf(const STndPokerSeatEquity& entry) const {
  return entry.flag == 1 ? m_winningColor : m_losingColor;
}

libvint::CImage* CTndPokerTableEquityGraph::GetSegment(int32_t index) const {
  if (m_build == nullptr || index < 0 || index >= static_cast<int32_t>(m_build->segments.size())) return nullptr;
  return m_build->segments[static_cast<size_t>(index)].get();
}

libvint::CDisplayObject* CTndPokerTableEquityGraph::GetSegmentContainer(int32_t index) const {
  if (m_build == nullptr || index < 0 || index >= static_cast<int32_t>(m_build->containers.size())) return nullptr;
  return m_build->containers[static_cast<size_t>(index)].get();
}

libvint::CImage* CTndPokerTableEquityGraph::GetDot(int32_t street) const {
  if (m_build == nullptr || street < 0 || street >= static_cast<int32_t>(m_build->points.size())) return nullptr;
  return m_build->points[static_cast<size_t>(street)].dot.get();
}

libvint::CTextField* CTndPokerTableEquityGraph::GetText(int32_t street) const {
  if (m_build == nullptr || street < 0 || street >= static_cast<int32_t>(m_build->points.size())) return nullptr;
  return m_build->points[static_cast<size_t>(street)].text.get();
}

void CTndPokerTableEquityGraph::ShowStreet(int32_t street) {
  const STndPokerSeatEquity* entry = Entry(street);
  libvint::CImage* dot = GetDot(street);
  libvint::CTextField* text = GetText(street);
  if (entry == nullptr || dot == nullptr || text == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  dot->SetVisible(true);
  text->SetVisible(true);
  text->SetText(EquityText(entry->value));
  const float y = std::isfinite(entry->value) ? entry->value / 100.0f - 0.5f : -0.5f;
  TndViewSetBottomMargin(*dot, y);
  TndViewSetBottomMargin(*text, y >= 0.0f ? y - m_build->textOffset : y + m_build->textOffset);
}

void CTndPokerTableEquityGraph::DrawSegment(int32_t street) {
  const STndPokerSeatEquity* end = Entry(street);
  const STndPokerSeatEquity* start = Entry(street - 1);
  libvint::CImage* segment = GetSegment(street - 1);
  libvint::CDisplayObject* container = GetSegmentContainer(street - 1);
  if (end == nullptr || start == nullptr || segment == nullptr || container == nullptr) return;
  const double w = m_build->lineMaxWidth;
  const double h = (static_cast<double>(end->value) - start->value) * m_build->lineMaxHeight / 100.0;
  // atan2 keeps a width of 0 from dividing by zero: the segment stands upright.
  const double degrees = std::isfinite(h) ? -std::atan2(h, w) * 180.0 / std::numbers::pi : 0.0;
  segment->SetRotation(static_cast<float>(degrees));
  TndViewSetBottomMargin(*segment, start->value / 100.0f - 0.5f);
  TndViewSetWidthFraction(*segment, std::isfinite(h) ? static_cast<float>(std::sqrt(w * w + h * h)) : 0.0f);
  segment->RequestLayout();
  const uint32_t from = ColorOf(*start);
  const uint32_t to = ColorOf(*end);
  const bool gradient = (start->flag == 1) != (end->flag == 1);
  segment->SetVertexColorBytes(0, gradient ? from : to);
  segment->SetVertexColorBytes(2, gradient ? from : to);
  segment->SetVertexColorBytes(1, to);
  segment->SetVertexColorBytes(3, to);
  container->SetVisible(true);
}

void CTndPokerTableEquityGraph::AdvanceStreet() {
  const int32_t street = m_streetReached;
  if (street <= 0 || m_equities == nullptr) return;
  if (Entry(street - 1) == nullptr) {
    ShowStreet(street);
    return;
  }
  libvint::CDisplayObject* container = GetSegmentContainer(street - 1);
  if ((container != nullptr && container->IsVisible()) || Entry(street) == nullptr) return;
  DrawSegment(street);
  libvint::IJuggler* juggler = Juggler();
  if (container == nullptr || juggler == nullptr) {
    ShowStreet(street);
    return;
  }
  if (m_segmentTween) juggler->Remove(m_segmentTween);
  m_segmentTween = std::make_shared<libvint::CTween>(container->GetSharedPtr(), m_tweenDurationMs, "linear");
  m_segmentTween->Animate(kClipRight, CTndVariant().SetFloat(0.0f));
  // The end comes on the render thread: the graph may be gone by then.
  std::weak_ptr<CTndPokerTableEquityGraph> weak = weak_from_this();
  m_segmentTween->SetOnComplete(
      [weak, street](const CTndVariant&) {
        if (const std::shared_ptr<CTndPokerTableEquityGraph> self = weak.lock()) self->ShowStreet(street);
      },
      CTndVariant());
  juggler->Add(m_segmentTween);
}

void CTndPokerTableEquityGraph::ResetSegments() {
  if (m_build == nullptr) return;
  for (const auto& container : m_build->containers) {
    container->SetProperty(kClipRight, CTndVariant().SetFloat(1.0f));
    container->SetVisible(false);
  }
  for (const SPoint& point : m_build->points) {
    point.dot->SetVisible(false);
    point.text->SetVisible(false);
  }
}

void CTndPokerTableEquityGraph::RefreshAll() {
  if (m_equities != nullptr) {
    bool first = true;
    for (const auto& [street, entry] : *m_equities) {
      ShowStreet(street);
      if (!first) DrawSegment(street);
      first = false;
    }
  }
  if (m_build && m_build->root) m_build->root->SetVisible(m_shown);
}

}  // namespace tndpokerlib
