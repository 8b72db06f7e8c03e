"""The operator double's side of the fast cash selector page.

Hooked into operatord.py through DEFAULT_PAYLOADS:

- "gettopstacklist" answers the top stacks of the fast cash games by game
  id: TOP_STACKS, the biggest stacks of the last hours of game 201 (the
  fast cash game of lobby_lists.py), in cents, biggest first. POST
  /control/payload can replace the reply like any other.
"""

# Game id (as text, the way the server keys it) -> stacks in cents.
TOP_STACKS = {"201": [52000, 31050, 18000]}

DEFAULT_PAYLOADS = {
    "gettopstacklist": {"topstacklist": TOP_STACKS},
}
