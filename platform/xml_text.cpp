#include "xml_text.h"

void put_xml_text(std::FILE* to, const char* bytes, std::size_t n, bool quotes)
{
    for (std::size_t i = 0; i < n; ++i) {
        switch (bytes[i]) {
        case '&':
            std::fputs("&amp;", to);
            break;
        case '<':
            std::fputs("&lt;", to);
            break;
        case '>':
            std::fputs("&gt;", to);
            break;
        case '"':
            if (quotes) {
                std::fputs("&quot;", to);
                break;
            }
            std::fputc('"', to);
            break;
        default:
            std::fputc(bytes[i], to);
            break;
        }
    }
}
