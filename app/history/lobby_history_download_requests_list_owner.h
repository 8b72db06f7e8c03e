#pragma once

namespace libvint {
class IStage;
}

// What the export list needs of its tab: the stage whose lock guards the
// rows and through which it posts the tab's info text.
class ILobbyHistoryDownloadRequestsListOwner {
 public:
  virtual ~ILobbyHistoryDownloadRequestsListOwner() = default;
  virtual libvint::IStage* GetOwnerStage() = 0;
};
