#pragma once

namespace tndpokerlib {

// Fills the detail factories with the detail pages and full views built so
// far, and gives the promotions view the pages of their item ids. Called
// once at start-up after RegisterPromotionViews, before any view is made.
void RegisterPromotionDetailPages();

}  // namespace tndpokerlib
