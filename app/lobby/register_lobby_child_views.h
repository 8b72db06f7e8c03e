#pragma once

class CLobbySDIContainerChildViews;

// The container's child views built in the lobby itself: the identity view
// (type 13) and the promotion-package overlay (type 16).
void TalmirRegisterLobbyChildViews(CLobbySDIContainerChildViews& views);
