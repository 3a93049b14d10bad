#pragma once
// Paying with the coins total of the global score record (the record with
// the empty key), the way every shop button and the character selector pay.

namespace CoinPurse {

// The global coins total.
int total();
// When the total covers the price: takes the price truncated to an integer,
// lowers the session coins to the new total when they were above it, and
// answers true. Otherwise changes nothing and answers false.
bool pay(double price);

} // namespace CoinPurse
