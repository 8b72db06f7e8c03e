#pragma once

class CLobbySDIContainerChildViews;

// The lobby container's settings view (type 12). Called once at start-up;
// the cash tables make their popup themselves.
void RegisterSettingsViews(CLobbySDIContainerChildViews& views);
