/*
 * Chooses the next level section for a travelled distance. sectionsForDistance filters the list,
 * and pick draws at random from the fitting sections not cooling down, falling back to cooling
 * ones, then restarts the chosen section's cooldown. tickCooldowns counts all running cooldowns
 * down by one.
 */
#include "screens/field/SectionPicker.h"

#include "engine/base/Random.h"
#include "model/catalogue/QZModelLevelSection.h"

namespace SectionPicker {

std::vector<int> sectionsForDistance(const std::vector<QZModelLevelSection*>& sections, float d, bool avoidCooling)
{
    std::vector<int> fitting;
    for (size_t i = 0; i < sections.size(); ++i) {
        const QZModelLevelSection* section = sections[i];
        if (!section || section->isInitSection() || section->isMuted()) continue;
        const float start = section->startDistance();
        const float end = section->endDistance();
        // With start 0 and end 500, a distance of 499 fits and 500 does not. An end of -1 is open
        // from the start onward. A solo section fits at any distance.
        const bool fits = (start <= d && d < end) || (start <= d && end < 0) || section->isSolo();
        if (!fits) continue;
        if (avoidCooling && section->cooldown() > 0) continue;
        fitting.push_back(static_cast<int>(i));
    }
    return fitting;
}

QZModelLevelSection* pick(const std::vector<QZModelLevelSection*>& sections, float d)
{
    if (sections.empty()) return nullptr;
    std::vector<int> candidates = sectionsForDistance(sections, d, true);
    if (candidates.empty()) candidates = sectionsForDistance(sections, d, false);
    if (candidates.empty()) return nullptr;
    // The random draw indexes the candidates, and the candidate is an index into the original
    // list.
    QZModelLevelSection* section = sections[candidates[engine::Random::next() % candidates.size()]];
    // The picked section is passed over by the first filter for its playCooldown ticks.
    section->setCooldown(section->playCooldown());
    return section;
}

void tickCooldowns(const std::vector<QZModelLevelSection*>& sections)
{
    for (QZModelLevelSection* section : sections) {
        if (section && section->cooldown() > 0) section->setCooldown(section->cooldown() - 1);
    }
}

} // namespace SectionPicker
