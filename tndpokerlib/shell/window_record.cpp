#include "tndpokerlib/shell/window_record.h"

#include <cstdint>

#include "foundation/record_members.h"
#include "libvint/core/window.h"

namespace tndpokerlib {
namespace {

// A (width, height) list of numbers or numeric texts, both above 0.
bool ReadSize(const CTndVariant& list, int32_t& width, int32_t& height) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || list.Count() < 2) return false;
  const auto& values = list.GetVector();
  if (!values[0] || !values[1]) return false;
  width = values[0]->ToInt32();
  height = values[1]->ToInt32();
  return width > 0 && height > 0;
}

}  // namespace

bool TndApplyWindowRecord(libvint::IWindow* window, const CTndVariant& record) {
  if (window == nullptr || !TndRecord::IsMap(record)) return false;
  bool sized = false;
  int32_t width = 0;
  int32_t height = 0;
  // The limit first, so that the size is never refused for being below an older one.
  if (ReadSize(TndRecord::Member(record, "min_size"), width, height)) {
    window->SetMinClientSize(width, height);
    sized = true;
  }
  if (ReadSize(TndRecord::Member(record, "size"), width, height)) sized = window->SetClientSize(width, height) || sized;
  return sized;
}

}  // namespace tndpokerlib
