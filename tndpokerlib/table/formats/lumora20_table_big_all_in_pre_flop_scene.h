#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_all_in_pre_flop_scene.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CLumora20CashGameTableLibBase;
class CTndPokerAvatar;
class CTndPokerSoundsManager;

// The fast cash table's staged versus sequence for a pre-flop all-in hand,
// on the table's additional stage: the table dims, a logo comes in, each
// participating seat copy is highlighted in turn, the dim opens halfway and
// glows run around the participants while the hand plays out on the
// scene's copies of the seats, pots, board and hand strength; at the hand's
// end the glows come to rest (a winner variant for seats that won chips),
// the dim closes and the table's own views come back. Every step follows an
// animation's completion (4096). Owned by its table (shared), which shows it
// and feeds it the hand's steps; runs on the table window's message thread,
// scene objects under the scene's stage lock, the table's own views under
// its game stage's lock, never both at once from here.
class CLumora20TableBigAllInPreFlopScene : public ILumora20TableBigAllInPreFlopScene {
 public:
  explicit CLumora20TableBigAllInPreFlopScene(CLumora20CashGameTableLibBase& table);
  ~CLumora20TableBigAllInPreFlopScene() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CenterObjectsOnStage() override;
  std::vector<int32_t> GetParticipants() override { return m_participants; }
  void StopGlows() override;
  void PlayDimFullOut() override;
  void OnTableStep() override {}

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // State the tests read.
  int32_t GetHighlightStep() const { return m_highlightStep; }
  libvint::CDisplayObject* FindSceneObject(const char* suffix) const;
  libvint::CDisplayObject* GetGlowChild(int32_t list, int32_t seat, int32_t child) const;

 protected:
  // An object with its play control (query kind 6).
  struct SAnimated {
    std::shared_ptr<libvint::CDisplayObject> object;
    libvint::IAnimation* animation = nullptr;
  };
  // A seat's glow: its container and the container's animated children.
  struct SGlowRecord {
    std::shared_ptr<libvint::CDisplayObject> container;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> children;
    std::vector<libvint::IAnimation*> animations;
  };
  struct SCentred {
    std::shared_ptr<libvint::CDisplayObject> object;
    int32_t x = 0;
    int32_t y = 0;
  };
  // The five named animations, in the order of the saved states.
  enum ENamed { kDimIn, kDimHalfOut, kDimFullOut, kLogoIn, kLogoOut, kNamedCount };
  // The three glow lists.
  enum EGlowList { kGlows, kGlowsStopping, kWinnerGlowsStopping, kGlowListCount };
  struct SAllInSceneObjects {
    std::shared_ptr<libvint::CDisplayObject> root;
    SAnimated named[kNamedCount];
    std::vector<SAnimated> quickHighlights;
    std::vector<SGlowRecord> glows[kGlowListCount];
    std::vector<SCentred> centred;
  };
  struct SAnimationState {
    bool visible = false;
    bool playing = false;
    int32_t frame = 0;
    int32_t stopFrame = -1;
    int32_t repeatCount = 0;
  };

  virtual void BindSceneObjects(libvint::IStage* stage, int32_t orientation);
  virtual void StartScene(bool restore);
  virtual void StopSceneAnimations(bool suspend);
  // Under the table's game-stage lock.
  virtual void RestoreTableViews();

 private:
  void HideAll(SAllInSceneObjects& objects);
  void PlaySound(const TTndString<char>& sound);
  void PostOnStage(uint32_t id);
  // Under the table's game-stage lock: the participants' real seats hidden.
  void HideParticipantSeats();
  void PlaceSeatDecorations(int32_t index, bool restore);
  std::shared_ptr<CTndPokerAvatar> AvatarOf(int32_t index) const;
  // At the centre of the seat copy's avatar as laid out now: a copy shown
  // with the scene has its place only after the stage's next layout pass, so
  // each decoration is placed again as it starts.
  void PlaceAtAvatar(int32_t index, libvint::CDisplayObject& object) const;
  // What a completion leaves to do outside the scene's stage lock.
  enum EFollowUp { kNothing, kHideTableBoard, kFinish };
  int32_t OnAnimationComplete(libvint::IDisplayObject* sender);
  // Under the scene's stage lock.
  int32_t Advance(libvint::IDisplayObject* sender, EFollowUp& followUp);
  void HideTableBoard();
  void StartHighlight(int32_t step, const TTndString<char>& sound);
  void StartVersus();
  void StartGlowStopping(int32_t seat, int32_t child);
  bool HasWinnings(int32_t seat) const;
  // Under the scene's stage lock. False when no glow is left to come to
  // rest: the dim then closes at once.
  bool RestGlows();
  void CloseDim();
  // The hand's end asked for before the glows ran: taken as they start.
  void TakeHeldEnds();

  CLumora20CashGameTableLibBase& m_table;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_viewName;
  const CTndVariant* m_config = nullptr;
  // The definitions the configuration points into, kept with the scene.
  CTndVariant m_definitions;
  TTndString<char> m_soundFeature;
  TTndString<char> m_soundHighlight1;
  TTndString<char> m_soundHighlight2;
  TTndString<char> m_soundRoundBegins;
  TTndString<char> m_soundRoundFinished;
  TTndString<char> m_soundSignDown;
  TTndString<char> m_soundSignUp;
  std::vector<int32_t> m_glowStopFrames;
  std::map<libvint::IStage*, std::unique_ptr<SAllInSceneObjects>> m_objects;
  SAllInSceneObjects* m_current = nullptr;
  std::vector<int32_t> m_participants;
  int32_t m_highlightStep = -1;
  // The glows have started: the versus part is on. The table's "finished"
  // and table update may come before it (a hand's messages arriving
  // together): they are held until then, so the versus is seen.
  bool m_versus = false;
  bool m_restHeld = false;
  bool m_closeHeld = false;
  // The glows come to rest: their end closes a held dim.
  bool m_resting = false;
  CTndPokerSoundsManager* m_sounds = nullptr;
  SAnimationState m_savedNamed[kNamedCount];
  std::vector<SAnimationState> m_savedHighlights;
  std::vector<bool> m_savedGlowContainers[kGlowListCount];
  std::vector<std::vector<SAnimationState>> m_savedGlows[kGlowListCount];
};

}  // namespace tndpokerlib
