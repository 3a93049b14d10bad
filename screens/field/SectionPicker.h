#pragma once
// Which level section the game field adds next: the sections that fit the
// travelled distance, picked at random while avoiding those played recently
// (their cooldown counts level resets).

#include <vector>

class QZModelLevelSection;

namespace SectionPicker {

// Indexes into `sections` of those that fit distance `d`: not an init
// section, not muted, and start <= d < end (an end below 0 is open) or solo.
// With `avoidCooling`, sections whose cooldown is above 0 are left out.
std::vector<int> sectionsForDistance(const std::vector<QZModelLevelSection*>& sections, float d, bool avoidCooling);

// A fitting section, preferring those not cooling down; its cooldown starts
// again. Null when none fits.
QZModelLevelSection* pick(const std::vector<QZModelLevelSection*>& sections, float d);

// Counts every running cooldown down by one (a level reset).
void tickCooldowns(const std::vector<QZModelLevelSection*>& sections);

} // namespace SectionPicker
