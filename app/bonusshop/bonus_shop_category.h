#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

// One accepted entry of the bonus shop's "supportedCategories": its position
// there, its type (1-8), its title and copies of its creation and show data.
// Built by the bonus shop view at every show; plain data.
struct SBonusShopCategory {
  int32_t index = 0;
  int32_t categoryType = 0;
  TTndString<char> titleLangId;
  CTndVariant viewCreationData;
  CTndVariant viewShowData;
};
