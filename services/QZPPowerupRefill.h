#pragma once

#include <cstdint>

// A refill that adds one unit of a power-up once its time has run.
struct QZPPowerupRefill {
    int64_t start = 0;        // seconds since the epoch
    int durationSeconds = 0;
    unsigned int powerupId = 0;
    int target = 0;           // refills go on up to this amount
};
