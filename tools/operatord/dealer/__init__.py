"""The operator double's dealer: cash tables, sit-and-gos and a tournament that play real
games from the table protocol's messages, with bots at the other seats.

cards.py and ranking.py are the deck and the hand ranking, game.py one hand's
rules (blinds, betting rounds, pots, showdown) without any messaging,
bots.py the bots' play, messages.py the table protocol's bodies made from a
hand, history.py the stored hand records the replayer reads, table.py one
table's conversation with the client on a thread of its own, sng.py the
sit-and-go, mtt.py the multi-table tournament, hooks.py what operatord.py
calls.
"""
