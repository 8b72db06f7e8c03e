#pragma once

#include <string>
#include <vector>

namespace platform::browser {

// The items of the page's context menu, offered to the context-menu handler
// before the menu shows; an emptied model shows no menu.
class CContextMenuModel {
 public:
  void AddItem(std::string label) { m_items.push_back(std::move(label)); }
  void Clear() { m_items.clear(); }
  size_t GetCount() const { return m_items.size(); }

 private:
  std::vector<std::string> m_items;
};

}  // namespace platform::browser
