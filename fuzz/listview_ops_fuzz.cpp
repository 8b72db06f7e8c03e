#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/pager_strip.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "libvint/widgets/wheel_view.h"

// Input: a list kind byte, then operations of three bytes each (operation,
// 16-bit argument) on a list over a provider whose rows the operations
// change: counts, sizes (zero included), view types -2..3, empty views and
// disabled rows. After every operation and the layout pass that follows it
// (the stage lays out every frame), the first position lies within the items
// and the list holds no more views than items.
namespace {

class CFuzzRows : public libvint::CTndListDataProviderBase {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(m_sizes.size()); }
  int32_t GetItemId(int32_t position) override { return position ^ m_idSalt; }
  // Salted ids are not positions: the list searches them.
  int32_t FindItemIdPosition(int32_t) override { return kPositionUnknown; }
  bool AreAllItemsEnabled() override { return m_disabledEvery == 0; }
  bool IsEnabled(int32_t position) override { return m_disabledEvery == 0 || position % m_disabledEvery != 0; }
  int32_t GetViewTypeCount() override { return 3; }
  int32_t GetItemViewType(int32_t position) override {
    return position >= 0 && position < GetCount() ? m_types[static_cast<size_t>(position)] : 0;
  }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override {
    if (position < 0 || position >= GetCount()) return nullptr;
    if (m_emptyEvery != 0 && position % m_emptyEvery == 0) return nullptr;
    std::shared_ptr<libvint::CDisplayObject> view =
        convertView ? convertView : std::make_shared<libvint::CDisplayObject>();
    const int32_t size = m_sizes[static_cast<size_t>(position)];
    view->GetLayoutParams()->m_layoutWidth = size;
    view->GetLayoutParams()->m_layoutHeight = size;
    view->SetMinSize(0, 0);
    return view;
  }

  void Resize(int32_t count, int32_t seed) {
    m_sizes.resize(static_cast<size_t>(count));
    m_types.resize(static_cast<size_t>(count));
    for (int32_t row = 0; row < count; ++row) {
      const int32_t mix = (row * 131 + seed) & 0xFFFF;
      m_sizes[static_cast<size_t>(row)] = (mix % 7 == 0) ? 0 : 1 + mix % 90;
      m_types[static_cast<size_t>(row)] = mix % 6 - 2;
    }
  }

  std::vector<int32_t> m_sizes;
  std::vector<int32_t> m_types;
  int32_t m_idSalt = 0;
  int32_t m_disabledEvery = 0;
  int32_t m_emptyEvery = 0;
};

CTndVariant Record(const char* key, int32_t value) {
  CTndVariant record;
  record.SetKey(key, value);
  record.SetKey("xstage", value & 0x1FF);
  record.SetKey("ystage", (value >> 7) & 0x1FF);
  return record;
}

void Check(const libvint::CListView& list) {
  const int32_t count = list.GetCount();
  const int32_t first = list.GetFirstShownPosition();
  if (first < 0 || (count > 0 && first >= count) || (count == 0 && list.GetNumChildren() > 0)) std::abort();
  if (list.GetNumChildren() > count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(800, 600);
  stage->Lock();
  std::shared_ptr<libvint::CListView> list;
  switch (data[0] % 4) {
    case 0:
      list = libvint::CWheelView::Create();
      break;
    case 1:
      list = libvint::CPagerStrip::Create();
      break;
    case 2:
      list = libvint::CListView::Create();
      list->SetOrientation(0);
      break;
    default:
      list = libvint::CListView::Create();
      break;
  }
  stage->AddChild(list);
  auto rows = std::make_shared<CFuzzRows>();
  rows->Resize(data[0] / 4 * 8, data[0]);
  list->SetDataProvider(rows);
  const auto layout = [&] {
    list->ForceLayout();
    list->Measure(libvint::MeasureSpec::MakeMeasureSpec(300, libvint::MeasureSpec::EXACTLY),
                  libvint::MeasureSpec::MakeMeasureSpec(200, libvint::MeasureSpec::EXACTLY));
    list->Layout(0, 0, 300, 200);
  };
  layout();
  for (size_t at = 1; at + 3 <= size; at += 3) {
    const int32_t argument = static_cast<int16_t>(data[at + 1] | (data[at + 2] << 8));
    switch (data[at] % 16) {
      case 0:
        list->ScrollItemsBy(argument, (argument & 1) != 0, true);
        break;
      case 1:
        list->OnMouseWheel(Record("delta", argument % 50));
        break;
      case 2:
        list->OnKeyDown(Record("key", 0x21 + std::abs(argument) % 8));
        break;
      case 3:
        list->SetSelection(argument);
        break;
      case 4:
        list->ShowPositionAtTop(argument, argument % 100);
        break;
      case 5:
        rows->Resize(std::abs(argument) % 3000, argument);
        rows->NotifyDataSetChanged();
        break;
      case 6:
        rows->m_idSalt = argument;
        rows->NotifyDataSetChanged();
        break;
      case 7:
        list->OnTouchBegin(Record("x", argument));
        break;
      case 8:
        list->OnTouchMove(Record("x", argument));
        break;
      case 9:
        list->OnTouchEnd(Record("x", argument));
        break;
      case 10:
        list->OnTouchCancel(Record("x", argument));
        break;
      case 11:
        stage->AdvanceTime(16);
        break;
      case 12:
        rows->m_disabledEvery = std::abs(argument) % 5;
        break;
      case 13:
        rows->m_emptyEvery = std::abs(argument) % 9;
        break;
      case 14:
        rows->NotifyDataSetInvalidated();
        break;
      default:
        break;
    }
    layout();
    Check(*list);
  }
  stage->RemoveChildren(0, -1);
  stage->Unlock();
  return 0;
}
