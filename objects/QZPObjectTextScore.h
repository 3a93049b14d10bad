#pragma once
// What a score label shows: which record its "World" names and the number
// its "Score Type" and "Amount" pick from it, as text.

#include <string>

struct QZPScoreRecord;

namespace text_score {

// "kCurrentWorld": the current world's record; "kGlobal": the global one;
// any other name: that world's record (made empty when new).
QZPScoreRecord& recordForWorld(const std::string& world);

// Distance in fixed notation without decimals (rounded), points and coins as
// integers; "kScoreBest" the best, "kScoreTotal" the total, anything else
// the session amount; a type other than distance or points shows the coins.
std::string text(const QZPScoreRecord& record, const std::string& scoreType, const std::string& amount);

} // namespace text_score
