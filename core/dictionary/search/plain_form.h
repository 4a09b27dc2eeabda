#pragma once

// The plain form of a character as the emoticon finder compares it: full-width forms as their
// ASCII ones, no-break spaces as a space. Shared by the finder and the context it reads.
namespace grymka {

// The plain form of a full-width character or a no-break space; any other unit stays.
inline char16_t plainForm(char16_t unit) {
    if (unit >= 0xFF01 && unit <= 0xFF5E) {  // full-width ASCII
        return static_cast<char16_t>(unit - 0xFF01 + 0x21);
    }
    switch (unit) {
        case 0x00A0:  // no-break space
        case 0x2007:  // figure space
        case 0x202F:  // narrow no-break space
        case 0x3000:  // ideographic space
            return u' ';
        case 0xFF5F:
            return 0x2985;  // white parentheses
        case 0xFF60:
            return 0x2986;
        case 0xFFE0:
            return 0x00A2;  // ¢
        case 0xFFE1:
            return 0x00A3;  // £
        case 0xFFE2:
            return 0x00AC;  // ¬
        case 0xFFE3:
            return 0x00AF;  // ¯, the shrug's arms
        case 0xFFE4:
            return 0x00A6;  // ¦
        case 0xFFE5:
            return 0x00A5;  // ¥
        case 0xFFE6:
            return 0x20A9;  // ₩
        default:
            return unit;
    }
}

}  // namespace grymka
