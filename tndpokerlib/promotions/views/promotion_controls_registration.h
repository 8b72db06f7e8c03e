#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the tables' entries of the shared promotion controls (the loyalty
// badge). Called at start-up before any table opens.
void TndRegisterPromotionControls(STndTableControlFactories& factories);

}  // namespace tndpokerlib
