#pragma once

class CGalleryScene;

// The promotions window opened from the bottom bar's menu, then a real click
// on the tab of the hub item `itemId`; false while it is on its way. Used in
// a gallery row's step on the main thread.
bool OpenPromotionTab(CGalleryScene& scene, const char* itemId);

// True once the promotions window shows the tab of `itemId` with `title` in
// its header (an item without a title shows an empty header).
bool PromotionTabShown(CGalleryScene& scene, const char* itemId, const char* title);
