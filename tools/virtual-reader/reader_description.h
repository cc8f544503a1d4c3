// What one virtual reader is and how it behaves: a reader's description in
// the text grammar's words (docs/reader-description.md), parsed there.
#ifndef TLX8_VIRTUAL_READER_DESCRIPTION_H
#define TLX8_VIRTUAL_READER_DESCRIPTION_H

#include "text_grammar/reader_description.h"

namespace tlx8_virtual {

using text_grammar::Behaviour;
using text_grammar::DescribeReader;
using text_grammar::kFrameNumberDigits;
using text_grammar::ParseReaderDescription;
using text_grammar::ReaderDescription;

}  // namespace tlx8_virtual

#endif
