#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/layout_params.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/idata_observer.h"
#include "tndpokerlib/controls/ipromo_view_tab_control_data_provider.h"

namespace controlstest {

// Tabs and arrows as plain quads filling the strip's height; each tab view
// records the data index it shows last in its name.
class CTabsProvider final : public tndpokerlib::IPromoViewTabControlDataProvider {
 public:
  explicit CTabsProvider(int32_t count) : m_count(count) {}

  void RegisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override {
    m_observers.push_back(observer);
  }
  void UnregisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
  }
  int32_t GetCount() override { return m_count; }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t index, bool selected,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override {
    std::shared_ptr<libvint::CDisplayObject> view = reuse;
    if (!view) {
      view = Quad();
      ++m_made;
    }
    view->SetName(("tab" + std::to_string(index)).c_str());
    view->SetColor(selected ? 0xFFFFFFFF : 0xFF606060);
    return view;
  }
  std::shared_ptr<libvint::CDisplayObject> GetPageArrowView(bool next) override {
    auto arrow = Quad();
    arrow->SetName(next ? "next" : "previous");
    arrow->SetColor(0xFF0000FF);
    return arrow;
  }
  void NotifyDataSetChanged() override {
    for (const auto& observer : m_observers) observer->OnChanged();
  }

  int32_t m_count;
  int32_t m_made = 0;
  std::vector<std::shared_ptr<libvint::IDataObserver>> m_observers;

 private:
  static std::shared_ptr<libvint::CDisplayObject> Quad() {
    auto quad = std::make_shared<libvint::CQuad>();
    quad->GetLayoutParams()->m_layoutHeight = libvint::kLayoutMatchParent;
    return quad;
  }
};

}  // namespace controlstest
