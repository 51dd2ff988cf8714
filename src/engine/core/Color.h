/*
 * Holds colours in two forms, floats for arithmetic and bytes for storage, which convert into each
 * other implicitly. Arithmetic on Color leaves values unclamped, and clamping waits until the
 * conversion to Color32. FromHex fills four bytes and returns through the Color32 to Color
 * conversion, so hex texts and pixels scale alike.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Mathf.h"

namespace engine {

// Color32 names Color in its conversion operator before Color is defined; the operator's body
// follows further down, where the type is complete.
struct Color;

// A colour as four bytes (0..255), the form of image pixels and hex texts.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // Each byte over 255.
    constexpr operator Color() const;

    // Compares bytes exactly, unlike Color, whose equality has a tolerance.
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// A colour with float channels 0..1 (values outside are kept; conversions to bytes clamp them).
// Color{r, g, b} is opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Green is 235/255 and blue 4/255, so this is not the pure {1, 1, 0}.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Each channel clamped to 0..1, times 255, rounded half to even.
    operator Color32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

    // Alpha takes part like the other channels: adding two opaque colours gives alpha 2, which
    // stays until a conversion to bytes clamps it.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel by channel (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha too, so half of an opaque colour is also half transparent.
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }

    // Equal when the channels are within about 1e-5 of each other.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        const Color d = x - y;
        // The tolerance applies to the squared distance over all four channels together: four
        // differences of 8e-6 sum to 2.56e-10 and count as unequal. A NaN channel makes a colour
        // unequal even to itself. Closeness does not carry over from pair to pair, so this does
        // not suit lookup keys.
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: from 0 to 1 with t = 1.5 a channel becomes 1.5.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nothing for any other text.
    static std::optional<Color> FromHex(std::string_view text);

private:
    // Clamping comes first so that the rounded value fits a byte: 0.5 gives 127.5 and then 128,
    // and 1.7 gives 255.
    static uint8_t ToByte(float channel) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
};

// 255 maps to exactly 1, and converting back restores the same byte.
constexpr Color32::operator Color() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

inline std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255 so that the seven-character form comes out opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        const size_t index = (i - 1) / 2;
        // Characters 1 and 2 fill byte 0, 3 and 4 byte 1, and so on. The first digit of a pair
        // overwrites the byte, which also clears the preset alpha; the second is merged in. In
        // "#FF8000" the 8 sets green to 128 and the 0 after it adds nothing.
        bytes[index] = static_cast<uint8_t>((i % 2 == 1) ? digit << 4 : bytes[index] | digit);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace engine
