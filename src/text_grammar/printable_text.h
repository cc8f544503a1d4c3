// Text shown in one-line messages: every byte that is not printable ASCII
// replaced, so that a message stays one line whatever it quotes.
#ifndef KORVO_TEXT_GRAMMAR_PRINTABLE_TEXT_H
#define KORVO_TEXT_GRAMMAR_PRINTABLE_TEXT_H

#include <string>
#include <string_view>

namespace text_grammar {

// The bytes as text, every byte that is not printable ASCII as `replacement`.
std::string PrintableText(std::string_view bytes, char replacement);

}  // namespace text_grammar

#endif
