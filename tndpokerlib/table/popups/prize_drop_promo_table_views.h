#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What the table asks of the prize-drop animation of the table promotion
// widgets: the definition it binds with, and playing its animation for a
// prize tier (false when unbound or already playing). The widgets'
// subsystem provides the class through the table's control factories.
class ITndPrizeDropPromoTableAnimation : public ITndAppCommonUIView {
 public:
  ~ITndPrizeDropPromoTableAnimation() override = default;
  virtual void SetDefinitionName(const TTndString<char>& name) = 0;
  virtual bool Play(int32_t tier) = 0;
};

// What the table asks of the prize-drop win popup: its definition, and the
// prize text and tier kept for the next Show.
class ITndPrizeDropPromoTableWinPopup : public ITndAppCommonUIView {
 public:
  ~ITndPrizeDropPromoTableWinPopup() override = default;
  virtual void SetDefinitionName(const TTndString<char>& name) = 0;
  virtual void SetPrize(const TTndString<char>& prize, int32_t tier) = 0;
};

}  // namespace tndpokerlib
