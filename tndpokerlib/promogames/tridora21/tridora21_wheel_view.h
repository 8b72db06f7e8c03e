#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IAnimation;
class IStage;
class ITweenAnimation;
}  // namespace libvint

namespace tandu_tridora21 {

// An animated object of the wheel with what the game drives of it: its
// animation and tween, and its one child as an image or a text field.
struct STridora21AnimatedObject {
  libvint::CDisplayObject* object = nullptr;
  libvint::IAnimation* animation = nullptr;
  libvint::ITweenAnimation* tween = nullptr;
  libvint::CImage* image = nullptr;
  libvint::CTextField* text = nullptr;
};

// A null object gives an all-null record.
STridora21AnimatedObject TndResolveAnimatedObject(libvint::CDisplayObject* object);

// One sector of the wheel: its prize texts, its highlight, its edges, its
// running lights and its ticket.
struct STridora21Sector {
  libvint::CDisplayObject* object = nullptr;
  libvint::CDisplayObject* winContainer = nullptr;
  libvint::CDisplayObject* shadowText = nullptr;
  STridora21AnimatedObject highlight;
  STridora21AnimatedObject bigLine;
  STridora21AnimatedObject smallLine;
  STridora21AnimatedObject bottomEdge;
  STridora21AnimatedObject leftEdge;
  STridora21AnimatedObject rightEdge;
  STridora21AnimatedObject runningLight;
  STridora21AnimatedObject secondRunningLight;
  STridora21AnimatedObject ticket;
};

// The token wheel's display objects on one game stage, found by name the
// first time the stage is bound, and the win spiral, made from the
// definition and attached to a sector only while it shows. Owned by the
// token-wheel game, one per stage; its window's message thread, with the
// stage locked for every change.
class CTridora21WheelView {
 public:
  CTridora21WheelView();
  ~CTridora21WheelView();

  // False without the wheel group; `spiral` is the definition of the win
  // spiral (null: none).
  bool Bind(libvint::IStage* stage, const CTndVariant* spiral);
  bool IsBound() const { return m_group != nullptr; }

  libvint::CDisplayObject* GetGroup() const { return m_group; }
  int32_t GetSectorCount() const { return static_cast<int32_t>(m_sectors.size()); }
  // Null outside 0..count-1.
  STridora21Sector* GetSector(int32_t index);
  STridora21AnimatedObject& GetCenterCover() { return m_centerCover; }
  STridora21AnimatedObject& GetTicketText() { return m_ticketText; }
  libvint::CTextField* GetTicketBig() const { return m_ticketBig; }
  libvint::CTextField* GetTicketSmall() const { return m_ticketSmall; }
  const std::shared_ptr<libvint::CDisplayObject>& GetWinSpiral() const { return m_winSpiral; }
  std::vector<STridora21AnimatedObject>& GetSpiralSlices() { return m_slices; }

 private:
  void BindSectors(libvint::IStage* stage);
  void BindEdges(libvint::IStage* stage);

  libvint::CDisplayObject* m_group = nullptr;
  std::vector<STridora21Sector> m_sectors;
  STridora21AnimatedObject m_centerCover;
  STridora21AnimatedObject m_ticketText;
  libvint::CTextField* m_ticketBig = nullptr;
  libvint::CTextField* m_ticketSmall = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_winSpiral;
  std::vector<STridora21AnimatedObject> m_slices;
};

}  // namespace tandu_tridora21
