// Random all-in deals and what pokersolver, the independent evaluator, makes
// of them: the checks of the hand names, winners and all-in equities that the
// client shows from the dealer's messages.
//
//   node solver_deals.js deals COUNT SEED > deals.jsonl
//     one deal a line: {"variant": 0 | 1, "seats": 6, "players": [server seats],
//     "hero", "button", "holes": [[cards] per player], "board": [5 cards],
//     "allIn": the street (0 preflop .. 3 river) the players go all in}
//   node solver_deals.js solve < deals.jsonl > solved.jsonl
//     one line a deal: {"hero": [the hero's hand name per street],
//     "names": [each player's name at the river], "winners": [server seats],
//     "equity": [null or [percent per player] per street], "exact": [bool per street]}
//
// Hold'em deals go all in on every street, Omaha deals on the turn and the
// river only: pokersolver ranks an Omaha hand as 60 hands of five.
'use strict';

const readline = require('readline');
const { Hand } = require('pokersolver');

const RANKS = '23456789tjqka';
const DECK = [...RANKS].flatMap((rank) => [...'shdc'].map((suit) => rank + suit));
const BOARD_AT = [0, 3, 4, 5];
const EXACT_RUN_OUTS = 1000;
const SAMPLED_RUN_OUTS = 1000;
// Of COUNT deals: the Hold'em deals that go all in before the flop, on the
// flop and on the turn, then the Omaha deals on the turn; all others on the river.
const SHARE = { preflop: 8, flop: 15, turn: 600, omaha: 500, omahaTurn: 12 };

function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function shuffled(items, random) {
  const list = items.slice();
  for (let i = list.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [list[i], list[j]] = [list[j], list[i]];
  }
  return list;
}

function makeDeals(count, seed) {
  const random = generator(seed);
  const deals = [];
  for (let index = 0; index < count; index++) {
    const omaha = index >= count - SHARE.omaha;
    const holdem = index;
    let allIn = 3;
    if (omaha) allIn = index - (count - SHARE.omaha) < SHARE.omahaTurn ? 2 : 3;
    else if (holdem < SHARE.preflop) allIn = 0;
    else if (holdem < SHARE.preflop + SHARE.flop) allIn = 1;
    else if (holdem < SHARE.preflop + SHARE.flop + SHARE.turn) allIn = 2;
    const count_ = random() < 0.35 ? 3 : 2;
    const players = shuffled([0, 1, 2, 3, 4, 5], random).slice(0, count_).sort((a, b) => a - b);
    const cards = shuffled(DECK, random);
    const holeCount = omaha ? 4 : 2;
    deals.push({
      variant: omaha ? 1 : 0,
      seats: 6,
      players,
      hero: players[Math.floor(random() * players.length)],
      button: players[Math.floor(random() * players.length)],
      holes: players.map((_, p) => cards.slice(p * holeCount, (p + 1) * holeCount)),
      board: cards.slice(players.length * holeCount, players.length * holeCount + 5),
      allIn,
    });
  }
  return deals;
}

function solverCard(card) {
  return card[0].toUpperCase() + card[1];
}

function combinations(items, size) {
  if (size === 0) return [[]];
  const result = [];
  items.forEach((item, index) => {
    for (const rest of combinations(items.slice(index + 1), size - 1)) result.push([item, ...rest]);
  });
  return result;
}

function bestHand(variant, hole, board) {
  if (variant !== 1 || board.length < 3) return Hand.solve(hole.concat(board).map(solverCard));
  const hands = [];
  for (const two of combinations(hole, 2)) {
    for (const three of combinations(board, 3)) hands.push(Hand.solve(two.concat(three).map(solverCard)));
  }
  return Hand.winners(hands)[0];
}

// The table's wording of a solved hand, from its category and its cards in
// pokersolver's order (the ranks that name the hand come first).
const WORDS = ['deuce', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'jack', 'queen', 'king',
  'ace'];

function word(card) {
  return WORDS[RANKS.indexOf(card.value.toLowerCase())];
}

function plural(card) {
  return word(card) === 'six' ? 'sixes' : word(card) + 's';
}

function tableName(hand) {
  const c = hand.cards;
  switch (hand.name) {
    case 'Royal Flush': return 'Royal flush';
    case 'Straight Flush':
      return word(c[0]) === 'ace' ? 'Royal flush' : `Straight flush, ${word(c[0])} high`;
    case 'Four of a Kind': return `Four of a kind, ${plural(c[0])}`;
    case 'Full House': return `Full house, ${plural(c[0])} full of ${plural(c[3])}`;
    case 'Flush': return `Flush, ${word(c[0])} high`;
    case 'Straight': return `Straight, ${word(c[0])} high`;
    case 'Three of a Kind': return `Three of a kind, ${plural(c[0])}`;
    case 'Two Pair': return `Two pair, ${plural(c[0])} and ${plural(c[2])}`;
    case 'Pair': return `Pair of ${plural(c[0])}`;
    default: return `High card, ${word(c[0])}`;
  }
}

function choose(n, k) {
  let result = 1;
  for (let i = 0; i < k; i++) result = (result * (n - i)) / (i + 1);
  return result;
}

// Each player's share of the run-outs, ties split, in percent; exact when
// the run-outs are few enough to enumerate, else sampled.
function equity(deal, boardLength, random) {
  const board = deal.board.slice(0, boardLength);
  const known = new Set(board.concat(...deal.holes));
  const rest = DECK.filter((card) => !known.has(card));
  const missing = 5 - boardLength;
  const exact = choose(rest.length, missing) <= EXACT_RUN_OUTS;
  const runOuts = exact ? combinations(rest, missing)
    : Array.from({ length: SAMPLED_RUN_OUTS }, () => shuffled(rest, random).slice(0, missing));
  const shares = deal.holes.map(() => 0);
  for (const drawn of runOuts) {
    const full = board.concat(drawn);
    const hands = deal.holes.map((hole) => bestHand(deal.variant, hole, full));
    const winners = Hand.winners(hands);
    hands.forEach((hand, p) => {
      if (winners.includes(hand)) shares[p] += 1 / winners.length;
    });
  }
  return { exact, values: shares.map((share) => (100 * share) / runOuts.length) };
}

function solve(deal, random) {
  const heroHole = deal.holes[deal.players.indexOf(deal.hero)];
  const river = deal.holes.map((hole) => bestHand(deal.variant, hole, deal.board));
  const winners = Hand.winners(river);
  const result = {
    hero: BOARD_AT.map((length) => tableName(bestHand(deal.variant, heroHole, deal.board.slice(0, length)))),
    names: river.map(tableName),
    winners: deal.players.filter((_, p) => winners.includes(river[p])),
    equity: [null, null, null, null],
    exact: [false, false, false, false],
  };
  // A river all-in shows no equity: the cards are all out.
  if (deal.allIn === 3) return result;
  for (let street = deal.allIn; street < 4; street++) {
    const { exact, values } = equity(deal, BOARD_AT[street], random);
    result.equity[street] = values;
    result.exact[street] = exact;
  }
  return result;
}

const [mode, countText, seedText] = process.argv.slice(2);
if (mode === 'deals') {
  for (const deal of makeDeals(Number(countText), Number(seedText))) process.stdout.write(JSON.stringify(deal) + '\n');
} else if (mode === 'solve') {
  const random = generator(97);
  const lines = readline.createInterface({ input: process.stdin });
  lines.on('line', (line) => {
    if (line.trim()) process.stdout.write(JSON.stringify(solve(JSON.parse(line), random)) + '\n');
  });
} else {
  process.stderr.write('usage: solver_deals.js deals COUNT SEED | solve\n');
  process.exit(2);
}
