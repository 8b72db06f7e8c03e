#pragma once

class CLobbySDIContainerChildViews;

// Gives the lobby's container the game selector pages built so far: view
// type 3, the sit-and-go page, and 4, the tournament page. Called once by the
// program's start-up.
void RegisterGameSelectorPages(CLobbySDIContainerChildViews& views);
