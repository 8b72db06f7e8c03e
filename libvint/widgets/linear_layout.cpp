#include "libvint/widgets/linear_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"
#include "libvint/display/create.h"
#include "libvint/display/gravity.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

constexpr int32_t kGravityHorizontalWithMark = 0x800007;
constexpr int32_t kDefaultHorizontalGravity = 0x800003;
constexpr int32_t kStateBits = static_cast<int32_t>(0xFF000000u);

// Sums of sizes and margins that cannot wrap.
int32_t Sum(int64_t value) { return TndClampToInteger<int32_t>(static_cast<double>(value)); }

int32_t Exactly(int32_t size) { return MeasureSpec::MakeMeasureSpec(std::max(size, 0), MeasureSpec::EXACTLY); }

// The size a measure spec allows: its size (flagged too small when it is below
// `size`) for AT_MOST, its size for EXACTLY, `size` otherwise.
int32_t ResolveWithState(int32_t size, int32_t spec) {
  const int32_t specSize = MeasureSpec::GetSize(spec);
  switch (MeasureSpec::GetMode(spec)) {
    case MeasureSpec::EXACTLY:
      return specSize;
    case MeasureSpec::AT_MOST:
      return specSize < size ? specSize | MEASURED_STATE_TOO_SMALL : size;
    default:
      return size;
  }
}

// A share of the space left over; a weight total used up (0) gives no share.
int32_t Share(int32_t delta, float weight, float remainingWeight) {
  return TndClampToInteger<int32_t>(static_cast<float>(delta) * weight / remainingWeight);
}

int32_t StateOfHeight(int32_t state) { return static_cast<int32_t>((static_cast<uint32_t>(state) & 0xFF00u) << 16); }

// A running length grown by `length` that keeps the longest run, so that
// negative margins never shorten it.
int32_t Longest(int32_t total, int64_t length) { return std::max(total, Sum(total + length)); }

// Takes the next weighted child's share of the space left over.
int32_t TakeShare(int32_t& delta, float& remainingWeight, float weight) {
  const int32_t share = Share(delta, weight, remainingWeight);
  remainingWeight -= weight;
  delta = Sum(static_cast<int64_t>(delta) - share);
  return share;
}

// The exact main-axis spec of a weighted child: its share alone when it
// asked for no length of its own in an exact line, else its length plus it.
int32_t WeightedMainSpec(bool ownLengthZeroInExactLine, int32_t measured, int32_t share) {
  return ownLengthZeroInExactLine ? Exactly(share) : Exactly(Sum(static_cast<int64_t>(measured) + share));
}

// Whether a child takes the line's cross size once that size is known.
bool MatchesLater(int32_t crossMode, int32_t layoutCross) {
  return crossMode != MeasureSpec::EXACTLY && layoutCross == kLayoutMatchParent;
}

// The largest extents across the line (measured size plus margins) that a
// measure pass finds: of all children, and apart from that of the children
// that take the line's cross size later (their margins only), with the
// weighted children's kept on their own until they are measured again.
struct SCrossExtents {
  int32_t largest = 0;
  int32_t alternative = 0;
  int32_t weighted = 0;
  bool allFillParent = true;

  // Takes one child in; `apartIfWeighted` keeps a weighted child's
  // alternative extent with the weighted ones. Returns its extent.
  int32_t Note(int32_t measured, int32_t margins, int32_t crossMode, int32_t layoutCross, bool apartIfWeighted) {
    const int32_t extent = Sum(static_cast<int64_t>(measured) + margins);
    largest = std::max(largest, extent);
    const int32_t alternativeExtent = MatchesLater(crossMode, layoutCross) ? margins : extent;
    if (apartIfWeighted) {
      weighted = std::max(weighted, alternativeExtent);
    } else {
      alternative = std::max(alternative, alternativeExtent);
    }
    allFillParent = allFillParent && layoutCross == kLayoutMatchParent;
    return extent;
  }

  // When no weighted child is measured again, their extents count as the others'.
  void MergeWeighted() { alternative = std::max(alternative, weighted); }

  // The cross size the children ask for, with the padding, at least `minimum`.
  int32_t Wanted(int32_t crossMode, int64_t padding, int32_t minimum) const {
    const int32_t extent = !allFillParent && crossMode != MeasureSpec::EXACTLY ? alternative : largest;
    return std::max(Sum(extent + padding), minimum);
  }
};

// A column's later passes: the child's width into the cross extents, its
// height with its margins into the running length.
inline void NoteWidthAndHeight(SCrossExtents& cross, int32_t& total, const CDisplayObject& child, int32_t widthMode) {
  const CLayoutParams& lp = *child.GetLayoutParams();
  cross.Note(child.GetMeasuredWidth(), Sum(static_cast<int64_t>(lp.m_leftMargin) + lp.m_rightMargin), widthMode,
             lp.m_layoutWidth, false);
  total = Longest(total, static_cast<int64_t>(child.GetMeasuredHeight()) + lp.m_topMargin + lp.m_bottomMargin);
}

// Sets the child's pivots from its layout fractions of its measured width
// and height and moves its place by them; a NaN fraction counts as given.
inline void ApplyPivots(CDisplayObject& child, const CLayoutParams& lp, int32_t width, int32_t height, int64_t& left,
                        int64_t& top) {
  if (lp.m_pivotX != 0.0f) {
    const int32_t pivotX = TndClampToInteger<int32_t>(static_cast<float>(width) * lp.m_pivotX);
    child.SetPivotX(pivotX);
    left += pivotX;
  }
  if (lp.m_pivotY != 0.0f) {
    const int32_t pivotY = TndClampToInteger<int32_t>(static_cast<float>(height) * lp.m_pivotY);
    child.SetPivotY(pivotY);
    top += pivotY;
  }
}

inline void PlaceChild(CDisplayObject& child, int64_t left, int64_t top, int32_t width, int32_t height) {
  const int32_t x = Sum(left);
  const int32_t y = Sum(top);
  child.Layout(x, y, Sum(static_cast<int64_t>(x) + width), Sum(static_cast<int64_t>(y) + height));
}

// Where the children's run starts along the line for the line's gravity:
// `room` is the line's length less the children's.
int64_t RunOffset(int32_t axisGravity, int32_t centre, int32_t far, int64_t room) {
  if (axisGravity == centre) return room / 2;
  if (axisGravity == far) return room;
  return 0;
}

}  // namespace

std::shared_ptr<CLinearLayout> CLinearLayout::Create() { return TndCreate<CLinearLayout>(); }

std::shared_ptr<CDisplayObject> CLinearLayout::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CLinearLayout>(&record);
}

CLinearLayout::CLinearLayout() = default;

void CLinearLayout::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("orientation", &value) && value->GetType() == CTndVariant::TYPE_STRING) {
    if (value->GetStringRef() == "horizontal") SetOrientation(kHorizontal);
    if (value->GetStringRef() == "vertical") SetOrientation(kVertical);
  }
  if (record.TryGet("gravity", &value) && value->GetType() == CTndVariant::TYPE_STRING) {
    SetGravity(TndParseGravity(value->GetStringRef()));
  }
  if (record.TryGet("weightSum", &value)) {
    const float weightSum = value->ToFloat();
    SetWeightSum(weightSum > 0.0f ? weightSum : 0.0f);
  }
  if (record.TryGet("baselineAligned", &value) && value->GetType() == CTndVariant::TYPE_BOOL) {
    m_baselineAligned = value->ToBool();
  }
  if (record.TryGet("baselineAlignedChildIndex", &value)) m_baselineAlignedChildIndex = value->ToInt32();
  if (record.TryGet("measureWithLargestChild", &value) && value->GetType() == CTndVariant::TYPE_BOOL) {
    m_useLargestChild = value->ToBool();
  }
  if (!IsLayoutRequested()) RequestLayout();
}

void* CLinearLayout::QueryKind(int32_t kind) {
  if (kind == kQueryKindLinearLayout) return static_cast<ILinearLayout*>(this);
  if (kind == kQueryKindDisplayObject || kind == kQueryKindQuad) return static_cast<CDisplayObject*>(this);
  return nullptr;
}

void CLinearLayout::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (m_orientation == kVertical) {
    MeasureVertical(widthSpec, heightSpec);
  } else {
    MeasureHorizontal(widthSpec, heightSpec);
  }
}

void CLinearLayout::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (m_orientation == kVertical) {
    LayoutVertical(left, top, right, bottom);
  } else {
    LayoutHorizontal(left, top, right, bottom);
  }
  ClearLayoutFlags();
  Invalidate(true);
}

void CLinearLayout::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  RequestLayout();
}

void CLinearLayout::SetGravity(int32_t gravity) {
  if (gravity == GetGravity()) return;
  int32_t completed = gravity;
  if ((completed & kGravityHorizontalWithMark) == 0) completed |= kDefaultHorizontalGravity;
  if ((completed & kGravityVerticalMask) == 0) completed |= kGravityTop;
  CDisplayObject::SetGravity(completed);
  RequestLayout();
}

void CLinearLayout::SetWeightSum(float weightSum) {
  // A NaN always differs, and is stored as 0.
  if (weightSum == m_weightSum) return;
  m_weightSum = weightSum > 0.0f ? weightSum : 0.0f;
}

CDisplayObject* CLinearLayout::VisibleChildAt(int32_t index) const {
  const std::shared_ptr<IDisplayObject> child = GetChildAt(index);
  if (!child || !child->IsVisible()) return nullptr;
  // The child list owns the child; the pointer stays valid for the pass.
  return static_cast<CDisplayObject*>(child.get());
}

void CLinearLayout::MeasureVertical(int32_t widthSpec, int32_t heightSpec) {
  const int32_t count = GetNumChildren();
  const int32_t widthMode = MeasureSpec::GetMode(widthSpec);
  const int32_t heightMode = MeasureSpec::GetMode(heightSpec);
  int32_t total = 0;
  SCrossExtents cross;
  int32_t childState = 0;
  float totalWeight = 0.0f;
  bool matchWidth = false;
  bool skippedMeasure = false;
  int32_t largestChildHeight = std::numeric_limits<int32_t>::min();
  int32_t rememberedHeight = 0;
  float rememberedWeight = 0.0f;

  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    CLayoutParams& lp = *child->GetLayoutParams();
    totalWeight += lp.m_weight;
    const int32_t verticalMargins = Sum(static_cast<int64_t>(lp.m_topMargin) + lp.m_bottomMargin);
    if (heightMode == MeasureSpec::EXACTLY && lp.m_layoutHeight == 0 && lp.m_weight > 0) {
      total = Longest(total, verticalMargins);
      skippedMeasure = true;
    } else {
      const bool wrapsForNow = lp.m_layoutHeight == 0 && lp.m_weight > 0;
      if (wrapsForNow) lp.m_layoutHeight = kLayoutWrapContent;
      MeasureChildWithMargins(*child, widthSpec, 0, heightSpec, totalWeight == 0 ? total : 0);
      if (wrapsForNow) lp.m_layoutHeight = 0;
      const int32_t childHeight = child->GetMeasuredHeight();
      total = Longest(total, static_cast<int64_t>(childHeight) + verticalMargins);
      if (m_useLargestChild) {
        largestChildHeight = std::max(childHeight, largestChildHeight);
      } else if (heightMode == MeasureSpec::UNSPECIFIED && childHeight > 0 && lp.m_layoutHeight == 0 &&
                 lp.m_weight > 0) {
        rememberedHeight = childHeight;
        rememberedWeight = lp.m_weight;
      }
    }
    if (MatchesLater(widthMode, lp.m_layoutWidth)) matchWidth = true;
    cross.Note(child->GetMeasuredWidth(), Sum(static_cast<int64_t>(lp.m_leftMargin) + lp.m_rightMargin), widthMode,
               lp.m_layoutWidth, lp.m_weight > 0);
    childState |= child->GetMeasuredState();
  }

  if (m_useLargestChild && (heightMode == MeasureSpec::AT_MOST || heightMode == MeasureSpec::UNSPECIFIED)) {
    total = 0;
    for (int32_t i = 0; i < count; ++i) {
      CDisplayObject* child = VisibleChildAt(i);
      if (!child) continue;
      const CLayoutParams& lp = *child->GetLayoutParams();
      total = Longest(total, static_cast<int64_t>(largestChildHeight) + lp.m_topMargin + lp.m_bottomMargin);
    }
  }

  total = Sum(static_cast<int64_t>(total) + GetPaddingTop() + GetPaddingBottom());
  m_totalLength = total;
  int32_t measuredHeight = ResolveWithState(std::max(total, GetMinHeight()), heightSpec);
  int32_t delta = Sum(static_cast<int64_t>(measuredHeight & MEASURED_SIZE_MASK) - total);

  if (skippedMeasure || (delta != 0 && totalWeight > 0.0f)) {
    float remainingWeight = m_weightSum > 0.0f ? m_weightSum : totalWeight;
    total = 0;
    const SSize viewport = GetViewportSize();
    for (int32_t i = 0; i < count; ++i) {
      CDisplayObject* child = VisibleChildAt(i);
      if (!child) continue;
      const CLayoutParams& lp = *child->GetLayoutParams();
      if (lp.m_weight > 0) {
        const int32_t share = TakeShare(delta, remainingWeight, lp.m_weight);
        const int32_t childWidthSpec = GetChildMeasureSpec(
            widthSpec,
            Sum(static_cast<int64_t>(GetPaddingLeft()) + GetPaddingRight() + lp.m_leftMargin + lp.m_rightMargin),
            lp.m_layoutWidth, lp.m_widthFraction, viewport);
        child->Measure(childWidthSpec, WeightedMainSpec(lp.m_layoutHeight == 0 && heightMode == MeasureSpec::EXACTLY,
                                                        child->GetMeasuredHeight(), share));
        childState |= child->GetMeasuredState();
      }
      NoteWidthAndHeight(cross, total, *child, widthMode);
    }
    total = Sum(static_cast<int64_t>(total) + GetPaddingTop() + GetPaddingBottom());
    m_totalLength = total;
  } else {
    cross.MergeWeighted();
    if (m_useLargestChild && heightMode != MeasureSpec::EXACTLY) {
      for (int32_t i = 0; i < count; ++i) {
        CDisplayObject* child = VisibleChildAt(i);
        if (!child || !(child->GetLayoutParams()->m_weight > 0)) continue;
        child->Measure(Exactly(child->GetMeasuredWidth()), Exactly(largestChildHeight));
      }
    } else if (m_weightSum > 0.0f && heightMode == MeasureSpec::UNSPECIFIED && rememberedHeight > 0) {
      // An unbounded column is made as long as the remembered child's share
      // needs to equal that child's own height.
      const double full = std::floor(rememberedHeight / (rememberedWeight / m_weightSum) + 0.5);
      total = 0;
      for (int32_t i = 0; i < count; ++i) {
        CDisplayObject* child = VisibleChildAt(i);
        if (!child) continue;
        const CLayoutParams& lp = *child->GetLayoutParams();
        if (lp.m_weight > 0) {
          const double height = std::floor(lp.m_weight / m_weightSum * TndClampToInteger<int32_t>(full) + 0.5);
          child->Measure(Exactly(child->GetMeasuredWidth()), Exactly(TndClampToInteger<int32_t>(height)));
        }
        NoteWidthAndHeight(cross, total, *child, widthMode);
      }
      measuredHeight = total;
      m_totalLength = total;
    }
  }

  const int32_t width =
      cross.Wanted(widthMode, static_cast<int64_t>(GetPaddingLeft()) + GetPaddingRight(), GetMinWidth());
  SetMeasuredDimension(ResolveWithState(width, widthSpec) | (childState & kStateBits), measuredHeight);
  if (matchWidth) ForceUniformWidth(count, heightSpec);
}

void CLinearLayout::MeasureHorizontal(int32_t widthSpec, int32_t heightSpec) {
  const int32_t count = GetNumChildren();
  const int32_t widthMode = MeasureSpec::GetMode(widthSpec);
  const int32_t heightMode = MeasureSpec::GetMode(heightSpec);
  const bool exactly = widthMode == MeasureSpec::EXACTLY;
  // An exact row adds plainly, so that negative margins shorten it; any
  // other keeps the longest run.
  const auto grow = [exactly](int32_t total, int64_t length) {
    return exactly ? Sum(total + length) : Longest(total, length);
  };
  ResetBaselines();
  int32_t total = 0;
  SCrossExtents cross;
  int32_t childState = 0;
  float totalWeight = 0.0f;
  bool matchHeight = false;
  bool skippedMeasure = false;
  int32_t largestChildWidth = std::numeric_limits<int32_t>::min();

  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    CLayoutParams& lp = *child->GetLayoutParams();
    totalWeight += lp.m_weight;
    const int64_t horizontalMargins = static_cast<int64_t>(lp.m_leftMargin) + lp.m_rightMargin;
    if (exactly && lp.m_layoutWidth == 0 && lp.m_weight > 0) {
      total = Sum(total + horizontalMargins);
      if (m_baselineAligned) {
        child->Measure(MeasureSpec::MakeMeasureSpec(0, MeasureSpec::UNSPECIFIED),
                       MeasureSpec::MakeMeasureSpec(0, MeasureSpec::UNSPECIFIED));
      } else {
        skippedMeasure = true;
      }
    } else {
      const bool wrapsForNow = lp.m_layoutWidth == 0 && lp.m_weight > 0;
      if (wrapsForNow) lp.m_layoutWidth = kLayoutWrapContent;
      MeasureChildWithMargins(*child, widthSpec, totalWeight == 0 ? total : 0, heightSpec, 0);
      if (wrapsForNow) lp.m_layoutWidth = 0;
      const int32_t childWidth = child->GetMeasuredWidth();
      total = grow(total, childWidth + horizontalMargins);
      if (m_useLargestChild) largestChildWidth = std::max(childWidth, largestChildWidth);
    }
    if (MatchesLater(heightMode, lp.m_layoutHeight)) matchHeight = true;
    const int32_t extent =
        cross.Note(child->GetMeasuredHeight(), Sum(static_cast<int64_t>(lp.m_topMargin) + lp.m_bottomMargin),
                   heightMode, lp.m_layoutHeight, lp.m_weight > 0);
    childState |= child->GetMeasuredState();
    NoteBaseline(*child, extent);
  }
  cross.largest = std::max(cross.largest, LargestBaselineExtent());

  if (m_useLargestChild && (widthMode == MeasureSpec::AT_MOST || widthMode == MeasureSpec::UNSPECIFIED)) {
    total = 0;
    for (int32_t i = 0; i < count; ++i) {
      CDisplayObject* child = VisibleChildAt(i);
      if (!child) continue;
      const CLayoutParams& lp = *child->GetLayoutParams();
      total = grow(total, static_cast<int64_t>(largestChildWidth) + lp.m_leftMargin + lp.m_rightMargin);
    }
  }

  total = Sum(static_cast<int64_t>(total) + GetPaddingLeft() + GetPaddingRight());
  m_totalLength = total;
  const int32_t measuredWidth = ResolveWithState(std::max(total, GetMinWidth()), widthSpec);
  int32_t delta = Sum(static_cast<int64_t>(measuredWidth & MEASURED_SIZE_MASK) - total);

  if (skippedMeasure || (delta != 0 && totalWeight > 0.0f)) {
    float remainingWeight = m_weightSum > 0.0f ? m_weightSum : totalWeight;
    ResetBaselines();
    cross.largest = -1;
    total = 0;
    const SSize viewport = GetViewportSize();
    for (int32_t i = 0; i < count; ++i) {
      CDisplayObject* child = VisibleChildAt(i);
      if (!child) continue;
      const CLayoutParams& lp = *child->GetLayoutParams();
      if (lp.m_weight > 0) {
        const int32_t share = TakeShare(delta, remainingWeight, lp.m_weight);
        const int32_t childHeightSpec = GetChildMeasureSpec(
            heightSpec,
            Sum(static_cast<int64_t>(GetPaddingTop()) + GetPaddingBottom() + lp.m_topMargin + lp.m_bottomMargin),
            lp.m_layoutHeight, lp.m_heightFraction, viewport);
        child->Measure(WeightedMainSpec(lp.m_layoutWidth == 0 && exactly, child->GetMeasuredWidth(), share),
                       childHeightSpec);
        childState |= child->GetMeasuredState() & kStateBits;
      }
      total = grow(total, static_cast<int64_t>(child->GetMeasuredWidth()) + lp.m_leftMargin + lp.m_rightMargin);
      const int32_t extent =
          cross.Note(child->GetMeasuredHeight(), Sum(static_cast<int64_t>(lp.m_topMargin) + lp.m_bottomMargin),
                     heightMode, lp.m_layoutHeight, false);
      NoteBaseline(*child, extent);
    }
    total = Sum(static_cast<int64_t>(total) + GetPaddingLeft() + GetPaddingRight());
    m_totalLength = total;
    cross.largest = std::max(cross.largest, LargestBaselineExtent());
  } else {
    cross.MergeWeighted();
    if (m_useLargestChild && !exactly) {
      for (int32_t i = 0; i < count; ++i) {
        CDisplayObject* child = VisibleChildAt(i);
        if (!child || !(child->GetLayoutParams()->m_weight > 0)) continue;
        child->Measure(Exactly(largestChildWidth), Exactly(child->GetMeasuredHeight()));
      }
    }
  }

  const int32_t height =
      cross.Wanted(heightMode, static_cast<int64_t>(GetPaddingTop()) + GetPaddingBottom(), GetMinHeight());
  SetMeasuredDimension(measuredWidth | (childState & kStateBits),
                       ResolveWithState(height, heightSpec) | StateOfHeight(childState));
  if (matchHeight) ForceUniformHeight(count, widthSpec);
}

void CLinearLayout::LayoutVertical(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t childRight = Sum(static_cast<int64_t>(right) - left - GetPaddingRight());
  const int32_t childSpace = Sum(static_cast<int64_t>(childRight) - GetPaddingLeft());
  const int32_t gravity = GetGravity();
  int64_t childTop = GetPaddingTop() + RunOffset(gravity & kGravityVerticalMask, kGravityCenterVertical, kGravityBottom,
                                                 static_cast<int64_t>(bottom) - top - m_totalLength);
  const int32_t count = GetNumChildren();
  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    const CLayoutParams& lp = *child->GetLayoutParams();
    const int32_t width = child->GetMeasuredWidth();
    const int32_t height = child->GetMeasuredHeight();
    const int32_t childGravity = lp.m_gravity < 0 ? gravity : lp.m_gravity;
    int64_t childLeft = 0;
    switch (childGravity & kGravityHorizontalMask) {
      case kGravityCenterHorizontal:
        childLeft =
            GetPaddingLeft() + (static_cast<int64_t>(childSpace) - width) / 2 + lp.m_leftMargin - lp.m_rightMargin;
        break;
      case kGravityRight:
        childLeft = static_cast<int64_t>(childRight) - width - lp.m_rightMargin;
        break;
      default:
        childLeft = static_cast<int64_t>(GetPaddingLeft()) + lp.m_leftMargin;
        break;
    }
    childTop += lp.m_topMargin;
    // The pivot stays in the running top, so it moves every later child down too.
    ApplyPivots(*child, lp, width, height, childLeft, childTop);
    PlaceChild(*child, childLeft, childTop, width, height);
    childTop += static_cast<int64_t>(height) + lp.m_bottomMargin;
  }
}

void CLinearLayout::LayoutHorizontal(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t childBottom = Sum(static_cast<int64_t>(bottom) - top - GetPaddingBottom());
  const int32_t childSpace = Sum(static_cast<int64_t>(childBottom) - GetPaddingTop());
  const int32_t gravity = GetGravity();
  int64_t childLeft = GetPaddingLeft() + RunOffset(gravity & kGravityHorizontalWithMark, kGravityCenterHorizontal,
                                                   kGravityRight, static_cast<int64_t>(right) - left - m_totalLength);
  const int32_t count = GetNumChildren();
  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    const CLayoutParams& lp = *child->GetLayoutParams();
    const int32_t width = child->GetMeasuredWidth();
    const int32_t height = child->GetMeasuredHeight();
    const int32_t childGravity = lp.m_gravity < 0 ? gravity : lp.m_gravity;
    const int32_t baseline = m_baselineAligned && lp.m_layoutHeight != kLayoutMatchParent ? child->GetBaseline() : -1;
    int64_t childTop = 0;
    switch (childGravity & kGravityVerticalMask) {
      case kGravityCenterVertical:
        childTop =
            GetPaddingTop() + (static_cast<int64_t>(childSpace) - height) / 2 + lp.m_topMargin - lp.m_bottomMargin;
        break;
      case kGravityTop:
        childTop = static_cast<int64_t>(GetPaddingTop()) + lp.m_topMargin;
        if (baseline != -1) childTop += m_maxAscent[1] - baseline;
        break;
      case kGravityBottom:
        childTop = static_cast<int64_t>(childBottom) - height - lp.m_bottomMargin;
        if (baseline != -1) childTop += (height - baseline) - m_maxDescent[2];
        break;
      default:
        childTop = GetPaddingTop();
        break;
    }
    childLeft += lp.m_leftMargin;
    // The pivot stays in the running left, so it moves every later child right too.
    ApplyPivots(*child, lp, width, height, childLeft, childTop);
    PlaceChild(*child, childLeft, childTop, width, height);
    childLeft += static_cast<int64_t>(width) + lp.m_rightMargin;
  }
}

void CLinearLayout::ResetBaselines() {
  m_maxAscent.fill(-1);
  m_maxDescent.fill(-1);
}

void CLinearLayout::NoteBaseline(CDisplayObject& child, int32_t crossExtent) {
  if (!m_baselineAligned) return;
  const int32_t baseline = child.GetBaseline();
  if (baseline == -1) return;
  const int32_t childGravity = child.GetLayoutParams()->m_gravity;
  const int32_t gravity = childGravity < 0 ? GetGravity() : childGravity;
  const size_t index = static_cast<size_t>((gravity & kGravityVerticalMask) >> 5) & 3u;
  m_maxAscent[index] = std::max(m_maxAscent[index], baseline);
  m_maxDescent[index] = std::max(m_maxDescent[index], Sum(static_cast<int64_t>(crossExtent) - baseline));
}

int32_t CLinearLayout::LargestBaselineExtent() const {
  const int32_t ascent = *std::max_element(m_maxAscent.begin(), m_maxAscent.end());
  if (ascent == -1) return 0;
  const int32_t descent = *std::max_element(m_maxDescent.begin(), m_maxDescent.end());
  return Sum(static_cast<int64_t>(ascent) + descent);
}

void CLinearLayout::ForceUniformWidth(int32_t count, int32_t heightSpec) {
  const int32_t uniformSpec = Exactly(GetMeasuredWidth());
  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    CLayoutParams& lp = *child->GetLayoutParams();
    if (lp.m_layoutWidth != kLayoutMatchParent) continue;
    // The height it has now is kept through this measure.
    const int32_t layoutHeight = lp.m_layoutHeight;
    lp.m_layoutHeight = child->GetMeasuredHeight();
    MeasureChildWithMargins(*child, uniformSpec, 0, heightSpec, 0);
    lp.m_layoutHeight = layoutHeight;
  }
}

void CLinearLayout::ForceUniformHeight(int32_t count, int32_t widthSpec) {
  const int32_t uniformSpec = Exactly(GetMeasuredHeight());
  for (int32_t i = 0; i < count; ++i) {
    CDisplayObject* child = VisibleChildAt(i);
    if (!child) continue;
    CLayoutParams& lp = *child->GetLayoutParams();
    if (lp.m_layoutHeight != kLayoutMatchParent) continue;
    const int32_t layoutWidth = lp.m_layoutWidth;
    lp.m_layoutWidth = child->GetMeasuredWidth();
    MeasureChildWithMargins(*child, widthSpec, 0, uniformSpec, 0);
    lp.m_layoutWidth = layoutWidth;
  }
}

}  // namespace libvint
