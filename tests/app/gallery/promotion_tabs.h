#pragma once

class CGalleryScene;

// The promotions window opened from the bottom bar's menu, then a real click
// on the tab of the hub item `itemId`; false while it is on its way. Used in
// a gallery row's step on the main thread.
bool OpenPromotionTab(CGalleryScene& scene, const char* itemId);
