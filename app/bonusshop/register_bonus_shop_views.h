#pragma once

class CLobbySDIContainerChildViews;

// Gives the lobby's container its bonus shop (view type 8). Called once at
// start-up, before the lobby starts.
void RegisterBonusShopViews(CLobbySDIContainerChildViews& views);
