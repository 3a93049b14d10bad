/*
 * Builds a complete WAV file in a string: a 44-byte header written little-endian byte by byte,
 * then all-zero samples.
 */
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A mono 16-bit PCM WAV of `milliseconds` of silence.
inline std::string silentWav(int milliseconds, int rate = 22050)
{
    // For example, 100 ms at 22050 Hz gives 2205 samples, 4410 data bytes, a RIFF size of 4446 and
    // a 4454-byte string.
    const uint32_t samples = static_cast<uint32_t>(rate) * static_cast<uint32_t>(milliseconds) / 1000;
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&wav](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

} // namespace testing_support
