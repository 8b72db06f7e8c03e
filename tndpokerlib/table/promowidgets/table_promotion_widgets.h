#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the factory entries of the table promotion widgets built so far.
void TndRegisterTablePromotionWidgets(STndTableControlFactories& factories);

}  // namespace tndpokerlib
