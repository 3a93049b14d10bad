/*
 * Reads and spends the global record's coin total; a refused payment leaves the record untouched,
 * e.g. a total of 5 refuses a price of 5.5.
 */
#include "screens/buttons/CoinPurse.h"

#include "engine/base/CLocale.h"
#include "services/QZPProgressTables.h"

namespace CoinPurse {

int total()
{
    return scoreRecordFor("").coins.total;
}

bool pay(double price)
{
    QZPScoreValue<int>& coins = scoreRecordFor("").coins;
    if (static_cast<double>(coins.total) < price) return false;
    coins.total -= engine::saturatingInt(price);
    if (coins.session > coins.total) coins.session = coins.total;
    return true;
}

} // namespace CoinPurse
