// Tracked units and lots.
