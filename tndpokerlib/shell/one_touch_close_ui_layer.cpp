#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

#include <algorithm>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

void CTndOneTouchCloseUILayer::SetActiveItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item,
                                             const ITndOneTouchCloseLayerUIItem* closingItem) {
  std::shared_ptr<ITndOneTouchCloseLayerUIItem> previous;
  {
    const std::lock_guard lock(m_mutex);
    previous = m_current.lock();
    // A late closing report from a popup another has replaced leaves that
    // one active.
    if (!item && closingItem != nullptr && previous && previous.get() != closingItem) return;
    m_current = item;
  }
  if (previous && previous != item && previous.get() != closingItem) previous->CloseByOutsideTouch();
}

std::shared_ptr<ITndOneTouchCloseLayerUIItem> CTndOneTouchCloseUILayer::GetActiveItem() const {
  const std::lock_guard lock(m_mutex);
  return m_current.lock();
}

bool CTndOneTouchCloseUILayer::AddItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item) {
  if (!item) return false;
  {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [](const auto& held) { return held.expired(); });
    m_items.push_back(item);
  }
  SetActiveItem(item);
  return true;
}

void CTndOneTouchCloseUILayer::RemoveItem(const ITndOneTouchCloseLayerUIItem* item) {
  const std::lock_guard lock(m_mutex);
  std::erase_if(m_items, [&](const auto& held) {
    const auto alive = held.lock();
    return !alive || alive.get() == item;
  });
  if (m_current.lock().get() == item) m_current.reset();
}

void CTndOneTouchCloseUILayer::Clear() {
  const std::lock_guard lock(m_mutex);
  m_items.clear();
  m_current.reset();
}

int32_t CTndOneTouchCloseUILayer::OnTouchMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != kPressMessage || sender == nullptr) return 1;
  const std::shared_ptr<ITndOneTouchCloseLayerUIItem> current = GetActiveItem();
  if (!current || current->ContainsObject(sender)) return 1;
  CloseIfCurrent(current);
  return 1;
}

bool CTndOneTouchCloseUILayer::CloseActiveItem() {
  const std::shared_ptr<ITndOneTouchCloseLayerUIItem> current = GetActiveItem();
  if (!current) return false;
  // A view its own button closed stays current: Esc then belongs to what shows.
  auto* view = dynamic_cast<ITndAppCommonUIView*>(current.get());
  if (view != nullptr && !view->IsShown()) {
    const std::lock_guard lock(m_mutex);
    if (m_current.lock() == current) m_current.reset();
    return false;
  }
  return CloseIfCurrent(current);
}

bool CTndOneTouchCloseUILayer::CloseIfCurrent(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item) {
  {
    const std::lock_guard lock(m_mutex);
    // Another press or a new item got there first.
    if (m_current.lock() != item) return false;
    m_current.reset();
  }
  item->CloseByOutsideTouch();
  return true;
}

}  // namespace tndpokerlib
