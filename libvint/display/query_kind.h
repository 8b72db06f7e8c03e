#pragma once

#include <cstdint>

namespace libvint {

// The interface kinds CDisplayObject::QueryKind answers. 1 and 2 give the
// object itself; each type answers the kinds of the interfaces it has.
constexpr int32_t kQueryKindDisplayObject = 1;
constexpr int32_t kQueryKindQuad = 2;
constexpr int32_t kQueryKindImage = 3;
constexpr int32_t kQueryKindButton = 4;
constexpr int32_t kQueryKindTextField = 5;
constexpr int32_t kQueryKindAnimation = 6;
constexpr int32_t kQueryKindTweenAnimation = 7;
constexpr int32_t kQueryKindReelAnimation = 8;
constexpr int32_t kQueryKindLinearLayout = 9;
constexpr int32_t kQueryKindFrameLayout = 10;
constexpr int32_t kQueryKindListView = 12;
constexpr int32_t kQueryKindProgressBar = 13;
constexpr int32_t kQueryKindScrollBar = 14;
constexpr int32_t kQueryKindEditBox = 15;
constexpr int32_t kQueryKindPageControl = 17;
constexpr int32_t kQueryKindPageSwitch = 21;

}  // namespace libvint
