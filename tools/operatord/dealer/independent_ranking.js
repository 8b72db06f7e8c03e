// Ranks deals with pokersolver, the independent evaluator the dealer's own
// ranking is checked against. Reads one JSON deal per line on standard input,
// {"variant": 0 | 1, "board": ["ah", ...], "holes": [["kd", "qc"], ...]},
// and writes one line per deal: {"categories": [0-8 per hand], "winners": [indexes]}.
// Omaha hands take exactly two hole cards and three of the board.
'use strict';

const readline = require('readline');
const { Hand } = require('pokersolver');

const CATEGORIES = {
  'High Card': 0, 'Pair': 1, 'Two Pair': 2, 'Three of a Kind': 3, 'Straight': 4, 'Flush': 5,
  'Full House': 6, 'Four of a Kind': 7, 'Straight Flush': 8, 'Royal Flush': 8,
};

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
  if (variant !== 1) return Hand.solve(hole.concat(board).map(solverCard));
  const hands = [];
  for (const two of combinations(hole, 2)) {
    for (const three of combinations(board, 3)) hands.push(Hand.solve(two.concat(three).map(solverCard)));
  }
  return Hand.winners(hands)[0];
}

const lines = readline.createInterface({ input: process.stdin });
lines.on('line', (line) => {
  if (!line.trim()) return;
  const deal = JSON.parse(line);
  const hands = deal.holes.map((hole) => bestHand(deal.variant, hole, deal.board));
  const winners = Hand.winners(hands);
  process.stdout.write(JSON.stringify({
    categories: hands.map((hand) => CATEGORIES[hand.name]),
    winners: hands.map((hand, index) => (winners.includes(hand) ? index : -1)).filter((index) => index >= 0),
  }) + '\n');
});
