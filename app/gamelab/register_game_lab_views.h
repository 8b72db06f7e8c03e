#pragma once

class CLobbySDIContainerChildViews;

// Gives the lobby's container its loyalty profile view (type 6) and its
// game-lab view (type 7). Called once at
// start-up, before the lobby starts.
void RegisterGameLabViews(CLobbySDIContainerChildViews& views);
