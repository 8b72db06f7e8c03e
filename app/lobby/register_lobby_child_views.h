#pragma once

class CLobbySDIContainerChildViews;

// The container's child views built in the lobby itself: the identity view
// (type 13).
void TalmirRegisterLobbyChildViews(CLobbySDIContainerChildViews& views);
