#include "utf8_text.h"

namespace
{

bool continuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

} // namespace

std::size_t utf8_sequence_length(unsigned char b)
{
    return b < 0x80                 ? 1
           : b >= 0xC2 && b <= 0xDF ? 2
           : b >= 0xE0 && b <= 0xEF ? 3
           : b >= 0xF0 && b <= 0xF4 ? 4
                                    : 0;
}

utf8_step utf8_at(const char* bytes, std::size_t n)
{
    const auto byte          = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(0);
    utf8_step s;
    const std::size_t length = utf8_sequence_length(lead);
    if (length == 0) {
        s.fault = continuation(lead) ? utf8_fault::continuation : utf8_fault::never;
        return s;
    }
    // The continuation bytes present, as far as the sequence goes.
    std::size_t present = 1;
    while (present < length && present < n && continuation(byte(present)))
        ++present;
    if (present < length) {
        s.size  = present;
        s.fault = utf8_fault::incomplete;
        return s;
    }
    s.size = length;
    // The second byte's range that is left after the lead byte: the rest is
    // an overlong form, a surrogate or a value past U+10FFFF.
    if (length > 1) {
        const unsigned char second = byte(1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90))
            s.fault = utf8_fault::overlong;
        else if (lead == 0xED && second > 0x9F)
            s.fault = utf8_fault::surrogate;
        else if (lead == 0xF4 && second > 0x8F)
            s.fault = utf8_fault::too_large;
        if (s.fault != utf8_fault::none) return s;
    }
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (byte(k) & 0x3Fu);
    s.code = code;
    return s;
}

utf8_scan scan_utf8(const char* bytes, std::size_t n)
{
    utf8_scan scan;
    std::size_t i = 0;
    while (i < n) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) { // the common case, a byte at a time
            ++i;
            ++scan.characters;
            continue;
        }
        scan.ascii        = false;
        const utf8_step s = utf8_at(bytes + i, n - i);
        if (s.fault != utf8_fault::none) {
            scan.fault_at = i;
            scan.fault    = s;
            return scan;
        }
        i += s.size;
        ++scan.characters;
    }
    scan.fault_at = n;
    return scan;
}

std::size_t utf8_character_start(const char* bytes, std::size_t at)
{
    for (std::size_t k = 1; k <= 3 && k <= at; ++k) {
        const auto b = static_cast<unsigned char>(bytes[at - k]);
        if (continuation(b)) continue;
        return utf8_sequence_length(b) > k ? at - k : at;
    }
    return at;
}
