#include "tndpokerlib/controls/repeated_object_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"

namespace tndpokerlib {

namespace {

bool IsIntegral(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
    case CTndVariant::TYPE_BOOL:
      return true;
    default:
      return false;
  }
}

// The gap that spreads as many copies as fit with the gap from edge to edge.
float Spread(float gap, int32_t extent, int32_t object) {
  if (gap <= 0.0f) return gap;
  const int32_t pitch = static_cast<int32_t>(gap) + object;
  if (pitch <= 0) return gap;
  const int32_t n = extent / pitch;
  return n > 1 ? static_cast<float>((extent - n * object) / (n - 1)) : gap;
}

}  // namespace

std::shared_ptr<libvint::CDisplayObject> CRepeatedObjectLayout::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CRepeatedObjectLayout>(&record);
}

void CRepeatedObjectLayout::SetColumns(int32_t columns) {
  if (columns == m_columns) return;
  m_columns = columns;
  RequestLayout();
  Invalidate(true);
}

void CRepeatedObjectLayout::SetRows(int32_t rows) {
  if (rows == m_rows) return;
  m_rows = rows;
  RequestLayout();
  Invalidate(true);
}

void CRepeatedObjectLayout::SetRepeatCount(int32_t count) {
  if (count < 0) count = 0;
  if (count == m_repeatCount) return;
  m_repeatCount = count;
  RequestLayout();
  Invalidate(true);
}

void CRepeatedObjectLayout::ReadDivider(const CTndVariant& value, SDivider& divider) {
  if (IsIntegral(value)) {
    divider = {kPixels, 0.0f, value.ToInt32()};
    return;
  }
  if (value.GetType() != CTndVariant::TYPE_STRING) return;
  const TTndString<char>& text = value.GetStringRef();
  const std::string plain(text.c_str());
  if (plain == "match_parent" || plain == "wrap_content") return;
  int32_t unit = kPixels;
  if (plain.find('%') != std::string::npos) {
    unit = kShare;
  } else if (plain.find("vw") != std::string::npos) {
    unit = kStageWidth;
  } else if (plain.find("vh") != std::string::npos) {
    unit = kStageHeight;
  }
  if (unit == kPixels) {
    divider = {kPixels, 0.0f, libvint::TndParseDimension(text)};
    return;
  }
  const float share = std::max(-100.0f, std::strtof(plain.c_str(), nullptr)) / 100.0f;
  divider = {unit, share, 0};
}

void CRepeatedObjectLayout::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("dividerSize", &value) && value->GetType() == CTndVariant::TYPE_VECTOR && value->Count() == 2) {
    ReadDivider(*value->GetVector()[0], m_dividers[0]);
    ReadDivider(*value->GetVector()[1], m_dividers[1]);
  }
  if (record.TryGet("justifyObjects", &value)) m_justify = value->ToBool();
  if (record.TryGet("objectDef", &value) && value->GetType() == CTndVariant::TYPE_MAP) {
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (creator) m_object = creator->CreateFromDefinition(*value);
    if (m_object && GetStage()) {
      m_object->SetParent(this);
      m_object->SetStage(dynamic_cast<libvint::CStage*>(GetStage()));
    }
  }
}

void CRepeatedObjectLayout::SetStage(libvint::CStage* stage) {
  CLayoutBase::SetStage(stage);
  if (!stage || !m_object) return;
  m_object->SetParent(this);
  m_object->SetStage(stage);
}

void CRepeatedObjectLayout::ResolveDividers() {
  libvint::IStage* stage = GetStage();
  if (!stage) return;
  const libvint::SSize reference = stage->GetReferenceSize();
  if (reference.width <= 0 || reference.height <= 0) return;
  for (SDivider& divider : m_dividers) {
    if (divider.unit != kStageWidth && divider.unit != kStageHeight) continue;
    const int32_t length = divider.unit == kStageWidth ? reference.width : reference.height;
    const int32_t pixels = static_cast<int32_t>(static_cast<float>(length) * divider.share);
    divider.pixels = pixels == 0 ? 1 : pixels;
  }
}

int32_t CRepeatedObjectLayout::MeasureAxis(int32_t spec, int32_t minimum, int32_t requested,
                                           bool replaceWhenSmaller) const {
  const int32_t mode = libvint::MeasureSpec::GetMode(spec);
  const int32_t specSize = libvint::MeasureSpec::GetSize(spec);
  const int32_t size = std::max(specSize, minimum);
  int32_t result = size;
  if (mode == libvint::MeasureSpec::AT_MOST && specSize < size) {
    result = specSize | libvint::MEASURED_STATE_TOO_SMALL;
  } else if (mode == libvint::MeasureSpec::EXACTLY) {
    result = specSize;
  }
  if (requested <= 0) return result;
  if (!replaceWhenSmaller) return std::min(requested, size);
  if (requested < size || requested < result) return requested;
  return result;
}

void CRepeatedObjectLayout::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (m_object) MeasureChildWithMargins(*m_object, widthSpec, 0, heightSpec, 0);
  const libvint::CLayoutParams& params = *GetLayoutParams();
  SetMeasuredDimension(MeasureAxis(widthSpec, GetMinWidth(), params.m_layoutWidth, false),
                       MeasureAxis(heightSpec, GetMinHeight(), params.m_layoutHeight, true));
}

void CRepeatedObjectLayout::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t width = right - left;
  const int32_t height = bottom - top;
  m_positions.clear();
  if (m_object) {
    ResolveDividers();
    const int32_t w = m_object->GetMeasuredWidth();
    const int32_t h = m_object->GetMeasuredHeight();
    m_object->SetSizePoint({w, h});
    float gapX = static_cast<float>(m_dividers[0].pixels);
    float gapY = static_cast<float>(m_dividers[1].pixels);
    bool justify = m_justify;
    const bool oneRow = m_repeatCount >= 1;
    const int32_t columns = oneRow ? m_repeatCount : m_columns;
    const int32_t rows = oneRow ? 1 : m_rows;
    if (columns >= 2 || oneRow) {
      gapX = static_cast<float>(width) / static_cast<float>(columns) - static_cast<float>(w);
      justify = false;
    }
    if (rows >= 2) {
      gapY = static_cast<float>(height) / static_cast<float>(rows) - static_cast<float>(h);
    } else if (justify) {
      gapX = Spread(gapX, width, w);
      gapY = Spread(gapY, height, h);
    }
    // A step below one pixel would never leave the area: such an axis holds
    // its first copy only.
    const float stepX = static_cast<float>(w) + gapX;
    const float stepY = static_cast<float>(h) + gapY;
    const int32_t columnLimit = oneRow || columns >= 2 ? columns : 0;
    const int32_t rowLimit = oneRow || rows >= 2 ? rows : 0;
    float sumY = 0.0f;
    for (int32_t y = 0, made = 0; height > 0 && (made == 0 || (stepY >= 1.0f && y < height)); ++made) {
      if (rowLimit > 0 && made >= rowLimit) break;
      float sumX = 0.0f;
      for (int32_t x = 0, placed = 0; width > 0 && (placed == 0 || (stepX >= 1.0f && x < width)); ++placed) {
        if ((columnLimit > 0 && placed >= columnLimit) || m_positions.size() >= kMaxPositions) break;
        m_positions.push_back({x, y});
        sumX += stepX;
        x = static_cast<int32_t>(std::floor(sumX + 0.5f));
      }
      if (m_positions.size() >= kMaxPositions) break;
      sumY += stepY;
      y = static_cast<int32_t>(std::floor(sumY + 0.5f));
    }
  }
  ClearLayoutFlags();
  Invalidate(true);
}

void CRepeatedObjectLayout::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible() || parentAlpha == 0.0f || GetAlpha() == 0.0f || !m_object) return;
  const float alpha = GetAlpha() * parentAlpha;
  for (const libvint::SPoint& position : m_positions) {
    m_object->SetPositionPoint(position);
    RenderChild(m_object.get(), renderSupport, alpha);
  }
}

}  // namespace tndpokerlib
