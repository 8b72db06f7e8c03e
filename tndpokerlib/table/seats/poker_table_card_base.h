#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/tween_animation_limited.h"
#include "libvint/core/point.h"

namespace libvint {
class CEventListener;
class CImage;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSoundsManager;
class ITndPokerTable;

// One playing card of a seat's hand: four stacked images (shadow, face,
// back, highlight) that the card's own key-frame animation moves, scales and
// flips about y. SetCard is the owner's one entry point; the owner hands it
// five tween definitions (deal, deal face down, fold, clear, reveal), which
// read "dealer_x", "table_x", "card_revealed_x" and "card_dealt_scale" from
// the card so that one definition serves every seat. A definition is loaded
// only when the animation state changes. A card that ends at once still
// posts 4096 from itself and dispatches "animation_stop" once. Owned by its
// seat view (shared); changed on the table window's message thread, the
// animation advanced by the stage's timer objects on the render thread.
// Tag keys: "brand", "face", "back", "highlight", "shadow" (image records)
// and "highlight_card_offset".
class CTndPokerTableCardBase : public libvint::CTweenAnimationLimited {
 public:
  enum EAnimationState : int32_t { kNoAnimation = 0, kDeal = 1, kFold = 2, kClear = 3, kReveal = 4 };
  static constexpr int32_t kPropertyCardX = 18;
  static constexpr int32_t kPropertyZ = 44;

  CTndPokerTableCardBase();
  ~CTndPokerTableCardBase() override;

  void SetCard(const TTndString<char>& faceId, const libvint::SPoint& dealerPoint, bool faceDown, bool fold,
               bool animate);
  void SetDeck(const TTndString<char>& deck);
  void Reset();
  void Clear(bool fold, bool animate);
  void SetTable(ITndPokerTable* table) { m_table = table; }
  // Not owned; they point into the owner's configuration, which outlives the card.
  void SetAnimations(const CTndVariant* deal, const CTndVariant* dealFaceDown, const CTndVariant* fold,
                     const CTndVariant* clear, const CTndVariant* reveal);
  void SetTablePosition(int32_t x, int32_t y) { m_tableX = x, m_tableY = y; }
  void SetRevealedPosition(int32_t x, int32_t y) { m_revealedX = x, m_revealedY = y; }
  void SetDealtScale(float scale) { m_dealtScale = scale; }

  virtual void SetCardX(int32_t x);
  virtual void SetCardY(int32_t y);
  virtual void SetCardZ(int32_t lift);
  virtual void SetCardScale(float scale);
  virtual void SetCardScaleX(float scale);
  virtual void SetCardScaleY(float scale);
  virtual void SetCardRotation(float degrees);
  virtual void SetCameraFromX(float) {}
  virtual void SetCameraFromY(float) {}
  virtual void SetCameraFromZ(float) {}
  virtual void SetCameraToX(float) {}
  virtual void SetCameraToY(float) {}
  virtual void SetCameraToZ(float) {}
  virtual void SetCameraRotX(float) {}
  virtual void SetCameraRotY(float) {}
  virtual void SetCameraRotZ(float) {}
  virtual void SetHighlighted(bool on);
  virtual void SetBrand(const TTndString<char>& brand);
  virtual void SetHeroCard(bool hero) { m_heroCard = hero; }
  virtual bool IsDealtFaceDown() const { return m_dealtFaceDown && !m_turnedUp; }
  virtual bool WasTurnedUp() const { return m_dealtFaceDown && m_turnedUp; }
  virtual void Deal(bool faceDown, bool animate);
  virtual void Reveal(bool animate);
  virtual void SetFlipRotation(float degrees);
  virtual void SetDealerPosition(const libvint::SPoint& point);
  virtual void OnFaceTouchEnd(libvint::IEvent* event);

  void LoadDefinition(const CTndVariant& record) override;
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void SetTouchable(bool touchable) override;
  void OnAddedToParent() override;
  int32_t GetPropertyId(const char* name) override;
  bool GetPropertyValue(int32_t id, libvint::CDisplayObject* target, CTndVariant& value) override;
  bool SetPropertyValue(int32_t id, libvint::CDisplayObject* target, const CTndVariant& value) override;
  // The card is the only target of its tracks.
  void Rewind() override;
  void Evaluate(int32_t previousTime) override;

  const TTndString<char>& GetFaceId() const { return m_faceId; }
  const TTndString<char>& GetDeckName() const { return m_deckName; }
  int32_t GetAnimationState() const { return m_animationState; }
  bool IsPlaced() const { return m_placed; }
  float GetFlipRotation() const { return m_flipRotation; }
  libvint::CImage& GetShadowImage() const { return *m_shadow; }
  libvint::CImage& GetFaceImage() const { return *m_face; }
  libvint::CImage& GetBackImage() const { return *m_back; }
  libvint::CImage& GetHighlightImage() const { return *m_highlight; }

 protected:
  // Loads the definition into the animation when the state changes.
  void LoadAnimation(const CTndVariant* animation, EAnimationState state);
  bool AnimationsAllowed(bool consultSkip) const;
  void PlayFromStart();
  // The end state at once, announced as an animation end.
  void EndAtOnce();
  void ReportEnded();
  void ApplyFaceTexture();
  void ApplyBackTexture();
  static bool HasTweens(const CTndVariant* animation);

  ITndPokerTable* m_table = nullptr;
  const CTndVariant* m_dealAnimation = nullptr;
  const CTndVariant* m_dealFaceDownAnimation = nullptr;
  const CTndVariant* m_foldAnimation = nullptr;
  const CTndVariant* m_clearAnimation = nullptr;
  const CTndVariant* m_revealAnimation = nullptr;
  int32_t m_animationState = kNoAnimation;
  bool m_heroCard = false;
  bool m_placed = false;
  bool m_dealtFaceDown = false;
  bool m_turnedUp = false;
  int32_t m_cardY = 0;
  int32_t m_lift = 0;

 private:
  bool ReadProperty(int32_t id, CTndVariant& value) const;
  bool WriteProperty(int32_t id, const CTndVariant& value);

  std::shared_ptr<libvint::CImage> m_shadow;
  std::shared_ptr<libvint::CImage> m_face;
  std::shared_ptr<libvint::CImage> m_back;
  std::shared_ptr<libvint::CImage> m_highlight;
  TTndString<char> m_faceId = "none";
  TTndString<char> m_deckName = "normal";
  TTndString<char> m_brand;
  int32_t m_tableX = 0;
  int32_t m_tableY = 0;
  int32_t m_dealerX = 0;
  int32_t m_dealerY = 0;
  int32_t m_revealedX = 0;
  int32_t m_revealedY = 0;
  float m_dealtScale = 1.0f;
  int32_t m_highlightOffset = 0;
  float m_flipRotation = 0.0f;
  float m_perspective = 0.0f;
  bool m_imagesAdded = false;
  CTndPokerSoundsManager* m_sounds = nullptr;
  std::shared_ptr<libvint::CEventListener> m_touchListener;
};

}  // namespace tndpokerlib
