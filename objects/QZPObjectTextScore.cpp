/*
 * Turns a score label's "World", "Score Type" and "Amount" strings into a score record and the
 * formatted number picked from it.
 */
#include "objects/QZPObjectTextScore.h"

#include "engine/base/CLocale.h"
#include "services/QZPProgressTables.h"

namespace text_score {

namespace {

template <class T> T pick(const QZPScoreValue<T>& value, const std::string& amount)
{
    if (amount == "kScoreBest") return value.best;
    if (amount == "kScoreTotal") return value.total;
    // Any amount other than best or total, including an empty one, reads the session value.
    return value.session;
}

} // namespace

QZPScoreRecord& recordForWorld(const std::string& world)
{
    if (world == "kCurrentWorld") return currentScoreRecord();
    if (world == "kGlobal") return scoreRecordFor("");
    return scoreRecordFor(world);
}

std::string text(const QZPScoreRecord& record, const std::string& scoreType, const std::string& amount)
{
    // The value is cast to double for the varargs format, so a distance of 12.6 prints as "13".
    if (scoreType == "kScoreDistance") return engine::formatC("%.0f", static_cast<double>(pick(record.distance, amount)));
    if (scoreType == "kScorePoints") return engine::formatC("%d", pick(record.points, amount));
    return engine::formatC("%d", pick(record.coins, amount));
}

} // namespace text_score
