/*
 * Turns a rate text into numbers and those numbers into time on the line. Parse splits the text at
 * the first colon and gives each half to its own parser, which throws when characters are left
 * over. A parsed rate is at least 1 bit a second, which SendTime relies on when it divides.
 */
#include "handheld/link/SLinkRate.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// The most a line may carry: far beyond any link a handheld has.
constexpr std::uint64_t kMaxBitsPerSecond = 10'000'000'000;
constexpr double kMaxDelayMs = 60'000;

// The suffix only sets a factor, so decimals work with it: "57.6k" gives 57600. A lower-case m is
// no suffix and is refused as a leftover character.
std::uint64_t ParseBitsPerSecond(const std::string& text) {
    std::uint64_t factor = 1;
    std::string digits = text;
    if (!digits.empty() && (digits.back() == 'k' || digits.back() == 'K')) {
        factor = 1000;
        digits.pop_back();
    } else if (!digits.empty() && digits.back() == 'M') {
        factor = 1'000'000;
        digits.pop_back();
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, hence the check that it reached the
    // end. Writing !(value > 0) also refuses NaN, which value <= 0 would let through.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !(value > 0) || value * static_cast<double>(factor) > kMaxBitsPerSecond) {
        throw std::invalid_argument("not a line rate in bits a second (such as 115200 or 5M): " +
                                    text);
    }
    const auto bits = static_cast<std::uint64_t>(std::llround(value * static_cast<double>(factor)));
    // A rate such as 0.4 passes the check above but rounds to 0.
    if (bits == 0) {
        throw std::invalid_argument("a line rate below 1 bit a second: " + text);
    }
    return bits;
}

std::chrono::microseconds ParseDelay(const std::string& text) {
    double ms = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || ms < 0 ||
        ms > kMaxDelayMs) {
        throw std::invalid_argument("not a one-way delay in milliseconds (0 to 60000): " + text);
    }
    return std::chrono::microseconds(std::llround(ms * 1000));
}

} // namespace

SLinkRate SLinkRate::Parse(const std::string& text, unsigned bitsPerByte) {
    SLinkRate rate;
    rate.m_bitsPerByte = bitsPerByte;
    // Without a colon substr takes the whole text and the delay stays 0; "5M:2" gives 5000000
    // bit/s and 2000 microseconds. A colon with nothing after it is refused.
    const std::size_t colon = text.find(':');
    rate.m_bitsPerSecond = ParseBitsPerSecond(text.substr(0, colon));
    if (colon != std::string::npos) {
        rate.m_oneWayDelay = ParseDelay(text.substr(colon + 1));
    }
    return rate;
}

std::chrono::nanoseconds SLinkRate::SendTime(std::uint64_t count) const {
    // In whole nanoseconds, rounded up: a byte is there only once its last bit is. The product
    // stays far inside 64 bits for any count a connection carries in one piece.
    const std::uint64_t bits = count * m_bitsPerByte;
    const std::uint64_t whole = bits / m_bitsPerSecond;
    // Taking whole seconds off first keeps the next product in range: the rest is below the rate,
    // so at the parser's highest rate it stays under 10^19, which fits 64 unsigned bits. One
    // 10-bit byte at 115200 bit/s takes 86805.6 ns, returned as 86806.
    const std::uint64_t rest = bits % m_bitsPerSecond;
    return std::chrono::seconds(whole) +
           std::chrono::nanoseconds((rest * 1'000'000'000 + m_bitsPerSecond - 1) / m_bitsPerSecond);
}

double SLinkRate::BytesPerSecond() const {
    return static_cast<double>(m_bitsPerSecond) / m_bitsPerByte;
}

std::string SLinkRate::Text() const {
    char text[96];
    std::snprintf(text, sizeof text, "%llu bit/s (%u bits a byte), %g ms each way",
                  static_cast<unsigned long long>(m_bitsPerSecond), m_bitsPerByte,
                  static_cast<double>(m_oneWayDelay.count()) / 1000);
    return text;
}
