#pragma once
// The rules that end a run wherever the truck or its load gets to: the edge
// of each world's ground (inside the bank round it) and of a level that
// gives bounds of its own, and cargo lying anywhere off the truck. Built
// after the interface, whose in-run display they hide, and the levels.
struct BuildContext;

class RunLimits {
public:
    static void build(BuildContext& b);
};
