/*
 * Checks the text form of a virtual reader, a serial number followed by comma-separated fields, in
 * both directions. Accepted texts go through the Parsed helper and are compared field by field,
 * with values at the edge of each tested limit. Refused texts form a table that drives one
 * parameterized test, each row pairing a text with a fragment of the expected error. The last test
 * feeds DescribeReader's output back into the parser and expects the same reader.
 */
#include "reader_description.h"

#include <gtest/gtest.h>

#include <string>

namespace tlx8_virtual {
namespace {

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so can't stand in a
// function that returns one. After a failed parse the caller still gets a description and goes on
// comparing it.
ReaderDescription Parsed(const std::string& text) {
    ReaderDescription description;
    std::string error;
    EXPECT_TRUE(ParseReaderDescription(text, description, error)) << text << ": " << error;
    return description;
}

TEST(ReaderDescription, SerialAloneIsALoopbackReaderOfTheVendor) {
    const ReaderDescription description = Parsed("VR-0001");
    EXPECT_EQ(description.serialNumber, "VR-0001");
    EXPECT_EQ(description.vendorId, 0x23E7);
    EXPECT_EQ(description.productId, 0x0008);
    EXPECT_EQ(description.behaviour, Behaviour::Loopback);
    EXPECT_FALSE(description.product.empty());
}

TEST(ReaderDescription, EveryField) {
    // The product holds an '=' of its own, so a field is split at its first '=' only. Ids are hex
    // with or without 0x: vid=1234 is 0x1234, not decimal 1234. The interval is decimal.
    const ReaderDescription description =
        Parsed("VR-2,product=Korvo TLX-8 = B,pid=0x0009,vid=1234,card=02 43 03 00,every=250");
    EXPECT_EQ(description.product, "Korvo TLX-8 = B");
    EXPECT_EQ(description.productId, 0x0009);
    EXPECT_EQ(description.vendorId, 0x1234);
    EXPECT_EQ(description.behaviour, Behaviour::Card);
    EXPECT_EQ(description.bytes, (std::vector<uint8_t>{0x02, 0x43, 0x03, 0x00}));
    EXPECT_EQ(description.intervalMs, 250u);

    EXPECT_EQ(Parsed("S,silent").behaviour, Behaviour::Silent);
    EXPECT_EQ(Parsed("S,loopback").behaviour, Behaviour::Loopback);
    const ReaderDescription reply = Parsed("S,reply=024F4B0300");
    EXPECT_EQ(reply.behaviour, Behaviour::Reply);
    // Hex pairs need no spaces between them: ten digits make five bytes.
    EXPECT_EQ(reply.bytes.size(), 5u);
    EXPECT_EQ(Parsed("S,product=").product, "") << "a reader may have no product text";
}

// Each value here is the last one accepted; the refusal table below holds the neighbours just
// outside, such as 64 characters of serial number or 128 of product. Hex limits count bytes, not
// digits: 128 digits are the 64 bytes of a full report.
TEST(ReaderDescription, LimitsOnBothSides) {
    EXPECT_EQ(Parsed(std::string(63, 'S')).serialNumber.size(), 63u);
    EXPECT_EQ(Parsed("S,product=" + std::string(127, 'P')).product.size(), 127u);
    EXPECT_EQ(Parsed("S,reply=" + std::string(128, 'A')).bytes.size(), 64u);
    EXPECT_EQ(Parsed("S,pid=ffff").productId, 0xFFFF);
    EXPECT_EQ(Parsed("S,pid=0").productId, 0);
    EXPECT_EQ(Parsed("S,card=01,every=1").intervalMs, 1u);
    // 86400000 ms is 24 hours; one more is refused.
    EXPECT_EQ(Parsed("S,card=01,every=86400000").intervalMs, 86400000u);
    // A numbered frame's number takes 8 of the 64 bytes.
    EXPECT_TRUE(Parsed("S,card=" + std::string(112, 'A') + ",numbered").numbered);
    EXPECT_FALSE(Parsed("S,card=01").numbered);
}

// One row of the refusal table: `text` is parsed and `saying` must occur somewhere in the error.
struct Refusal {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits, as GoogleTest requires of parameter names.
    const char* name;
    // A std::string, since the rows for lengths build their text at run time.
    std::string text;
    const char* saying;
};

// Shown by its name in the test's name, not as bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ReaderDescriptionRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReaderDescriptionRefusal, OneLineThatNamesTheFault) {
    ReaderDescription description;
    // A marker that shows whether a failed parse writes to its output. Rows such as "S,silent,"
    // fail only after a valid serial number was read, so the parser may not store fields as it
    // goes.
    description.serialNumber = "untouched";
    std::string error;
    EXPECT_FALSE(ParseReaderDescription(GetParam().text, description, error));
    EXPECT_NE(error.find(GetParam().saying), std::string::npos) << error;
    // The error has to stay a single line, whatever the refused text holds.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(description.serialNumber, "untouched");
}

// Length rows sit one past the limit: 130 hex digits are 65 bytes, and 114 digits with numbered
// are 57 bytes, which with the 8 of the number would need 65. pid=10000 is hex, thus 0x10000, the
// first value that no longer fits 16 bits. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderDescriptionRefusal,
    ::testing::Values(
        Refusal{"Empty", "", "serial number first"}, Refusal{"NoSerial", ",silent", "serial number first"},
        Refusal{"SerialTooLong", std::string(64, 'S'), "at most 63"},
        Refusal{"SerialWithSpace", "VR 1", "other than space"},
        Refusal{"ProductTooLong", "S,product=" + std::string(128, 'P'), "at most 127"},
        Refusal{"ProductNotAscii", "S,product=caf\xc3\xa9", "printable ASCII"},
        Refusal{"UnknownField", "S,colour=red", "unknown 'colour'"}, Refusal{"EmptyField", "S,,silent", "empty field"},
        Refusal{"TrailingComma", "S,silent,", "empty field"},
        Refusal{"FieldTwice", "S,pid=1,pid=2", "'pid' given twice"},
        Refusal{"TwoBehaviours", "S,silent,reply=01", "give one of"},
        Refusal{"FlagWithValue", "S,silent=yes", "takes no value"}, Refusal{"ValueMissing", "S,reply", "needs a value"},
        Refusal{"ReplyNotHex", "S,reply=0G", "not hex"}, Refusal{"ReplyEmpty", "S,reply=", "no bytes"},
        Refusal{"ReplyTooLong", "S,reply=" + std::string(130, 'A'), "65 bytes given"},
        Refusal{"PidTooLarge", "S,pid=10000", "not a 16-bit id"}, Refusal{"PidNotHex", "S,pid=00g8", "not a 16-bit id"},
        Refusal{"IntervalZero", "S,card=01,every=0", "not a number of milliseconds"},
        Refusal{"IntervalTooLong", "S,card=01,every=86400001", "not a number of milliseconds"},
        Refusal{"IntervalNotNumber", "S,card=01,every=soon", "not a number of milliseconds"},
        Refusal{"IntervalWithoutCard", "S,every=100", "every= goes with card= only"},
        Refusal{"NumberedWithoutCard", "S,reply=01,numbered", "numbered goes with card= of at most 56 bytes only"},
        Refusal{"NumberedCardTooLong", "S,card=" + std::string(114, 'A') + ",numbered", "at most 56 bytes"},
        Refusal{"NumberedWithValue", "S,card=01,numbered=yes", "takes no value"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(ReaderDescription, DescriptionReadsBackAsTheSameReader) {
    // The texts cover each behaviour, and both numbered and plain cards. The comparison is between
    // parsed readers, not texts, so DescribeReader is free to write the same reader in another
    // form. A new field of ReaderDescription needs a comparison here, or its loss on the way would
    // go unnoticed.
    for (const char* text : {"VR-1", "VR-2,product=B,pid=0009,vid=1234,silent", "VR-3,reply=02 4F 4B 03 00",
                             "VR-4,card=02 43 03 00,every=250", "VR-5,card=02 03 00,every=1,numbered"}) {
        const ReaderDescription description = Parsed(text);
        const ReaderDescription again = Parsed(DescribeReader(description));
        EXPECT_EQ(again.serialNumber, description.serialNumber) << text;
        EXPECT_EQ(again.product, description.product) << text;
        EXPECT_EQ(again.vendorId, description.vendorId) << text;
        EXPECT_EQ(again.productId, description.productId) << text;
        EXPECT_EQ(again.behaviour, description.behaviour) << text;
        EXPECT_EQ(again.bytes, description.bytes) << text;
        EXPECT_EQ(again.intervalMs, description.intervalMs) << text;
        EXPECT_EQ(again.numbered, description.numbered) << text;
    }
}

}  // namespace
}  // namespace tlx8_virtual
