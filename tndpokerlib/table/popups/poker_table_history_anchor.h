#pragma once

#include <memory>

namespace libvint {
class IDisplayObject;
}

namespace tndpokerlib {

// What a seat view offers the seat action-history popup: the object beside
// which the popup opens. Seat views that have one implement it next to
// ITndPokerTablePlayerContainer; the popup asks for it by dynamic_cast and
// stays where its definition put it without one. Game stage, locked.
class ITndPokerTableHistoryAnchor {
 public:
  virtual ~ITndPokerTableHistoryAnchor() = default;
  // Null while the view has no anchor.
  virtual std::shared_ptr<libvint::IDisplayObject> GetHistoryAnchor() = 0;
};

}  // namespace tndpokerlib
