#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {

class IDisplayObject;

// Text alignment flags of TndParseTextAlign.
constexpr int32_t kTextAlignLeft = 0x2;
constexpr int32_t kTextAlignTop = 0x4;
constexpr int32_t kTextAlignHCenter = 0x8;
constexpr int32_t kTextAlignRight = 0x10;
constexpr int32_t kTextAlignBottom = 0x20;
constexpr int32_t kTextAlignVCenter = 0x40;
constexpr int32_t kTextAlignHJustify = 0x1000;

// The descendant reached by following the zero-based child indices of a
// "/"-separated path such as "0/2/1"; each part is read as a decimal number
// (text without digits as 0). Empty for a null root, an empty path or an
// index that is negative or not below the child count. With the stage locked.
std::shared_ptr<IDisplayObject> TndGetChildByIndexPath(const IDisplayObject* root, const TTndString<char>& path);
// The same walk along a list of indices; empty for an empty list.
std::shared_ptr<IDisplayObject> TndGetChildByIndices(const IDisplayObject* root, const std::vector<int64_t>& indices);

// Packed ARGB from an integer (an alpha byte of 0 reads as opaque) or an
// array [r, g, b] (opaque) or [a, r, g, b], components clamped to 0..255;
// 0 for anything else.
uint32_t TndParseColor(const CTndVariant& value);
// Pixels of a dimension text: a number with "dp" or "dip" is scaled by the
// display's dots per inch over 72, one with "px" or no suffix is pixels,
// truncated toward zero and clamped to 32 bits; 0 without a leading number.
// Numbers are read in the "C" locale.
int32_t TndParseDimension(const TTndString<char>& text);
// The same with a given dots per inch.
int32_t TndParseDimension(const TTndString<char>& text, int32_t dpi);
// The OR of the "|"-joined words "left", "top", "hcenter", "right",
// "bottom", "vcenter", "hjustify"; 0 when none matches.
int32_t TndParseTextAlign(const TTndString<char>& text);
// Compared case-insensitively: "fitxy" 0, "fitstart" 1, "fitcenter" 2,
// "fitend" 3, "center" 4, "centercrop" 5, "startcrop" 6, "endcrop" 7,
// "centerinside" 8; any other text 2.
int32_t TndParseScaleType(const TTndString<char>& text);
// A layout width or height: a number is pixels (truncated); a text is
// "match_parent" (-1), "wrap_content" (-2), a number followed by "%" (-3),
// "vw" (-4) or "vh" (-5) with the number / 100 as fraction, or a dimension
// (TndParseDimension) in pixels. False, changing nothing, for any other
// value or a pixel size outside 0..16777215.
bool TndParseLayoutValue(const CTndVariant& value, int32_t& size, float& fraction);

}  // namespace libvint
