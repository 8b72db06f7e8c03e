#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/ipoker_promotion_game_data_logic_provider.h"

namespace tndpokerlib {

// How an input value becomes a request parameter: its text (empty for any
// other kind), a 32-bit integer as CTndVariant::ToInt32 reads it, or a copy
// of the value whatever its kind.
enum class ETndPromoParamReading { TEXT, INT32, COPY };

// One parameter of a request: taken from `inputKey`, stored as `paramsKey`.
// A required key the input lacks refuses the whole request; an optional one
// leaves the parameter out.
struct STndPromoParamRule {
  const char* inputKey;
  const char* paramsKey;
  ETndPromoParamReading reading;
  bool required;
};

// One operation of a game's sender; an operation without an action name is
// one the game does not have and sends nothing.
struct STndPromoActionRule {
  const char* action = nullptr;
  std::vector<STndPromoParamRule> params;
};

// The wire form of one game's requests, operation by operation.
struct STndPromoSenderRules {
  STndPromoActionRule login;
  STndPromoActionRule play;
  STndPromoActionRule cashout;
  STndPromoActionRule setRestoreState;
  STndPromoActionRule finishGame;
};

// The request sender every promotion game shares: each game's class hands it
// the table of its requests, so the wire format lives in this one place. A
// request {"action", "params"} goes to the promotion-game component of the
// login token ("promogamejid", the key itself when the token names none) over
// the master connection of the process's XMPP connection manager, looked up
// at each call. Nothing is retried or logged, the input is never changed.
// Owned by its game module; the module's window thread (the manager's
// connection and token are read as snapshots under its lock).
//   tandu_penalty::CTndPenaltyDataLogicProviderPromoXmpp sender;
//   sender.Login(input);   // {"promogameId": "penalty"}
class CTndPromoGameRequestSender : public ITndPokerPromotionGameDataLogicProvider {
 public:
  // `rules` outlives the sender (each game keeps its table static).
  explicit CTndPromoGameRequestSender(const STndPromoSenderRules& rules) : m_rules(rules) {}

  bool Login(CTndVariant& input) override { return Send(m_rules.login, input); }
  bool Play(CTndVariant& input) override { return Send(m_rules.play, input); }
  bool Cashout(CTndVariant& input) override { return Send(m_rules.cashout, input); }
  bool SetRestoreState(CTndVariant& input) override { return Send(m_rules.setRestoreState, input); }
  bool FinishGame(CTndVariant& input) override { return Send(m_rules.finishGame, input); }
  // {"promogameId", "action": {"action": name, ...}}: the inner command's
  // other members go into the params over "gameId". False when the inner
  // command is no record or names no action.
  bool Debug(CTndVariant& command) override;

  // The params of the rule from the input; false when the input is no record
  // or lacks a required key.
  static bool BuildParams(const STndPromoActionRule& rule, const CTndVariant& input, CTndObject& params);
  // The common road of every request: false without a connection manager,
  // while it shuts down, without a master connection, without a valid login
  // token, or when the connection queues nothing.
  static bool SendRequest(const TTndString<char>& action, const CTndObject& params);

 private:
  static bool Send(const STndPromoActionRule& rule, const CTndVariant& input);

  const STndPromoSenderRules& m_rules;
};

}  // namespace tndpokerlib
