/*
 * Copies the bytes and overwrites unprintable ones in place, so the length stays the same.
 */
#include "text_grammar/printable_text.h"

namespace text_grammar {

std::string PrintableText(std::string_view bytes, char replacement) {
    std::string text(bytes);
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = replacement;
    }
    return text;
}

}  // namespace text_grammar
