#include "tndpokerlib/promogames/tridora21/tridora21_wheel_view.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"

namespace tandu_tridora21 {
namespace {

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

libvint::CDisplayObject* FindUnder(libvint::IStage* stage, const char* name, libvint::CDisplayObject* root) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(name, root));
}

}  // namespace

STridora21AnimatedObject TndResolveAnimatedObject(libvint::CDisplayObject* object) {
  STridora21AnimatedObject record;
  if (!object) return record;
  record.object = object;
  record.animation = static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation));
  record.tween = static_cast<libvint::ITweenAnimation*>(object->QueryKind(libvint::kQueryKindTweenAnimation));
  if (record.tween && object->GetNumChildren() == 1) {
    libvint::CDisplayObject* child = object->GetChildObjectAt(0);
    record.image = dynamic_cast<libvint::CImage*>(child);
    record.text = dynamic_cast<libvint::CTextField*>(child);
  }
  return record;
}

CTridora21WheelView::CTridora21WheelView() = default;

CTridora21WheelView::~CTridora21WheelView() {
  if (m_winSpiral) m_winSpiral->RemoveFromParent();
}

bool CTridora21WheelView::Bind(libvint::IStage* stage, const CTndVariant* spiral) {
  if (m_group) return true;
  if (!stage) return false;
  m_group = Find(stage, "tz21WheelGroup");
  if (!m_group) return false;
  m_centerCover = TndResolveAnimatedObject(Find(stage, "tz21WheelCenterCoverChangeAni"));
  m_ticketText = TndResolveAnimatedObject(Find(stage, "tz21WinTicketTextAppearingAni"));
  m_ticketBig = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("tz21TextTicketBig"));
  m_ticketSmall = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("tz21TextTicketSmall"));
  BindSectors(stage);
  BindEdges(stage);
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (spiral && TndRecord::IsMap(*spiral) && boss) {
    m_winSpiral = boss->GetDisplayObjectsCreator()->CreateFromDefinition(*spiral);
  }
  if (m_winSpiral) {
    for (int32_t n = 0; n < m_winSpiral->GetNumChildren(); ++n) {
      m_slices.push_back(TndResolveAnimatedObject(m_winSpiral->GetChildObjectAt(n)));
    }
  }
  return true;
}

STridora21Sector* CTridora21WheelView::GetSector(int32_t index) {
  if (index < 0 || index >= GetSectorCount()) return nullptr;
  return &m_sectors[static_cast<size_t>(index)];
}

void CTridora21WheelView::BindSectors(libvint::IStage* stage) {
  for (int32_t n = 0;; ++n) {
    libvint::CDisplayObject* object = Find(stage, TTndString<char>::Format("tz21WheelSector%d", n));
    if (!object) return;
    STridora21Sector sector;
    sector.object = object;
    sector.winContainer = FindUnder(stage, "tz21WheelSectorWinAniContainer", object);
    sector.shadowText = FindUnder(stage, "tz21WheelSectorShadowTextImage", object);
    sector.highlight = TndResolveAnimatedObject(FindUnder(stage, "tz21WheelSectorHighlightAni", object));
    sector.bigLine = TndResolveAnimatedObject(FindUnder(stage, "tz21WheelSectorAniTextBigLine", object));
    sector.smallLine = TndResolveAnimatedObject(FindUnder(stage, "tz21WheelSectorAniTextSmallLine", object));
    m_sectors.push_back(sector);
  }
}

// Each list is read by index until its first missing name, and only for the
// sectors the wheel has.
void CTridora21WheelView::BindEdges(libvint::IStage* stage) {
  struct SList {
    const char* format;
    STridora21AnimatedObject STridora21Sector::*part;
  };
  static constexpr SList kLists[] = {
      {"tz21SectorBottomEdgeHighlightAni%d", &STridora21Sector::bottomEdge},
      {"tz21SectorLeftEdgeHighlightAni%d", &STridora21Sector::leftEdge},
      {"tz21SectorRightEdgeHighlightAni%d", &STridora21Sector::rightEdge},
      {"tz21SectorBottomEdgeRunningLightAni%d", &STridora21Sector::runningLight},
      {"tz21SectorBottomEdgeRunningLight2Ani%d", &STridora21Sector::secondRunningLight},
      {"tz21TicketAppearing%d", &STridora21Sector::ticket},
  };
  for (const SList& list : kLists) {
    for (size_t n = 0; n < m_sectors.size(); ++n) {
      libvint::CDisplayObject* object = Find(stage, TTndString<char>::Format(list.format, static_cast<int32_t>(n)));
      if (!object) break;
      m_sectors[n].*list.part = TndResolveAnimatedObject(object);
    }
  }
}

}  // namespace tandu_tridora21
