#pragma once

// Where the bundled demo's level stands (tools/qzgen/qzlib/demo.py): it is
// laid out with the ground's top at 64 and lifted by kDemoLift when written,
// so that the ground shows in a 21:9 window under the demo's fixed width.
// Tests that place things on the demo's ground or read heights off it take
// them from here.
namespace testing_support {

constexpr float kDemoLift = 48.0f;
// The ground tiles reach from 0 up to this height.
constexpr float kDemoGroundTop = 64.0f + kDemoLift;
// A character standing on that ground has its position 38 above it.
constexpr float kDemoStandingY = kDemoGroundTop + 38.0f;

} // namespace testing_support
