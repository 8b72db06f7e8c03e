#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

class CTndVariant;

namespace libvint {
class IDisplayObject;
}

namespace tndpokerlib {

// A press on the module's window (message 513, sent by the touched object)
// outside the current popup closes that popup; making another popup current
// closes the one before. Owned by its game module, which hands it every
// message that has a sender. Items are held weakly: one its owner released
// is skipped. Any thread; the item is closed outside the layer's lock.
//   layer.SetCurrentItem(popup);   // popup: shared
//   ITndOneTouchCloseLayerUIItem
class CTndOneTouchCloseUILayer {
 public:
  static constexpr uint32_t kPressMessage = 513;

  // Makes `item` current (null: none) and closes the one before unless it is
  // `item` or `closingItem` (an item already closing itself).
  void SetActiveItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item,
                     const ITndOneTouchCloseLayerUIItem* closingItem = nullptr);
  void SetCurrentItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item) { SetActiveItem(item); }
  std::shared_ptr<ITndOneTouchCloseLayerUIItem> GetActiveItem() const;

  // Items known to the layer besides the current one; registering makes it
  // current. False for a null item.
  bool AddItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item);
  // Forgets the item (not closed); it stops being current.
  void RemoveItem(const ITndOneTouchCloseLayerUIItem* item);
  void Clear();

  // A press outside the current item closes it, which then stops being
  // current. Never consumes the message: answers 1.
  int32_t OnTouchMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
    return OnTouchMessage(sender, id, data);
  }
  // Closes the current item as an outside press does (Esc); false when
  // there was none, or when it is a view already hidden (it stops being
  // current).
  bool CloseActiveItem();

 private:
  // Closes the item unless another one became current meanwhile.
  bool CloseIfCurrent(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item);

  mutable std::mutex m_mutex;
  std::weak_ptr<ITndOneTouchCloseLayerUIItem> m_current;
  std::vector<std::weak_ptr<ITndOneTouchCloseLayerUIItem>> m_items;
};

}  // namespace tndpokerlib
