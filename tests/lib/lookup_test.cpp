/*
 * Tests the search for a reader by serial number and the exports built on it: index, description,
 * port and device type. The search asks the HID layer for the serial number at index 0, 1, 2 and
 * so on until one matches or a query is refused, and that refusal becomes the result. The tests
 * therefore check which indexes were queried as well as what came back. They also fix the order of
 * argument checks and search, and what each output holds after a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canary.h"
#include "fake_hid.h"
#include "lookup.h"
#include "tlx8.h"

using fake_hid::Op;

namespace {

class Lookup : public ::testing::Test {
protected:
    void SetUp() override { Attach({"A1", "B2", "C3"}); }

    // Replaces the script and clears the recorded calls. Product texts are derived from the serial
    // numbers, so "Product of B2" shows which reader a description came from.
    static void Attach(const std::vector<std::string>& serials) {
        fake_hid::Script script;
        script.serialNumbers = serials;
        for (const std::string& serial : serials) script.products.push_back("Product of " + serial);
        fake_hid::Reset(script);
    }

    // The indexes of the serial-number queries made so far, each checked
    // for the selection and capacity that the walk must use.
    static std::vector<int32_t> QueriedIndexes() {
        std::vector<int32_t> indexes;
        for (const fake_hid::Call& call : fake_hid::Calls()) {
            // Other calls, such as the product query that follows a successful search, are not
            // part of the walk.
            if (call.op != Op::SerialNumber) continue;
            EXPECT_EQ(call.familyId, 0x23E7);
            EXPECT_EQ(call.modelId, 0);
            EXPECT_EQ(call.capacity, 126u);
            indexes.push_back(call.index);
        }
        return indexes;
    }
};

TEST_F(Lookup, WalksInIndexOrderUntilTheSerialNumberMatches) {
    // Starts at -1, which no search returns, so the test can tell a stored index from an untouched
    // one.
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex("C3", &index), TLX8_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(Lookup, UnknownSerialNumberWalksOnePastTheLastAndTranslatesThatRefusal) {
    // A timeout in place of the usual no-device status proves that the result comes from the
    // refusal at index 3 and is not a fixed code.
    fake_hid::CurrentScript().pastEndStatus = KORVO_HID_TIMEOUT;
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex("ZZ", &index), TLX8_ERR_TIMEOUT);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(Lookup, MatchRules) {
    struct Case {
        std::vector<std::string> attached;
        std::string searched;
        int32_t result;
        int32_t index;
    };
    // This is the longest serial number the search accepts. The HID text has 126 bytes including
    // its terminator, so at most 125 characters come back and the two can never be equal.
    const std::string longest(126, 'L');
    const Case cases[] = {
        {{"A1", "D4", "D4"}, "D4", TLX8_OK, 1},       // the lower index wins
        {{"A1", "B2"}, "b2", TLX8_ERR_NO_DEVICE, 0},  // case-sensitive
        {{"A1", "B2"}, "", TLX8_ERR_NO_DEVICE, 0},    // empty only matches empty
        {{"A1", "", "C3"}, "", TLX8_OK, 1},
        {{"B", "B2"}, "B2", TLX8_OK, 1},  // no prefix matches
        {{"B2"}, "B", TLX8_ERR_NO_DEVICE, 0},
        {{longest.substr(0, 125)}, longest, TLX8_ERR_NO_DEVICE, 0},  // 126 characters never fit the HID text
        {{}, "A1", TLX8_ERR_NO_DEVICE, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own readers, and its failed searches must replace the -1 with 0.
        Attach(c.attached);
        int32_t index = -1;
        EXPECT_EQ(tlx8GetIndex(c.searched.c_str(), &index), c.result) << "searching '" << c.searched << "'";
        EXPECT_EQ(index, c.index) << "searching '" << c.searched << "'";
    }
}

TEST_F(Lookup, NoDeviceQueriesIndexZeroOnly) {
    Attach({});
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex("A1", &index), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(index, 0);
    // An empty system is recognized by the refusal at index 0.
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0}));
}

TEST_F(Lookup, HidFailureEndsTheWalkBeforeTheMatch) {
    // The failure sits at index 1, ahead of the match at 2, so the walk must stop there and not
    // skip to the next reader.
    fake_hid::CurrentScript().textStatus[1] = KORVO_HID_INVALID_ARGUMENT;
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex("C3", &index), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0, 1}));
}

TEST_F(Lookup, RefusedArgumentsMakeNoHidCallAndLeaveTheIndexAlone) {
    // One character more than the longest accepted serial number.
    const std::string tooLong(127, 'A');
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex(tooLong.c_str(), &index), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(tlx8GetIndex(nullptr, &index), TLX8_ERR_INVALID_ARGUMENT);
    // Refused arguments leave the caller's value alone, whereas a search that ran and failed
    // stores 0.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(tlx8GetIndex("A1", nullptr), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

TEST_F(Lookup, UnterminatedHidTextsNeverMatchAndAreNotReadPast) {
    // Every query fills the whole 126-byte scratch with 'X' and no terminator.
    fake_hid::CurrentScript().unterminatedTexts = true;
    // Equal to the raw scratch bytes, so a comparison that ignored the absent terminator would
    // report a match.
    const std::string allX(126, 'X');
    int32_t index = -1;
    EXPECT_EQ(tlx8GetIndex(allX.c_str(), &index), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(index, 0);
    // Three readers plus the refusal at index 3 make four queries.
    EXPECT_EQ(QueriedIndexes().size(), 4u);
}

TEST_F(Lookup, WalkStopsAtTheLastIndexInsteadOfOverflowing) {
    // A HID layer that accepts every index would otherwise walk on for ever.
    Attach(std::vector<std::string>(10, "other"));
    int32_t index = -1;
    // The last argument is the highest index to try, and it is included: 3 gives the four queries
    // 0 to 3 although ten readers are attached.
    EXPECT_EQ(tlx8::FindIndexBySerialNumber("A1", index, 3), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0, 1, 2, 3}));

    Attach({"x", "x", "x", "A1"});
    // A match at the limit itself still counts, so the limit must be checked after the comparison.
    EXPECT_EQ(tlx8::FindIndexBySerialNumber("A1", index, 3), TLX8_OK);
    EXPECT_EQ(index, 3);
}

TEST_F(Lookup, DescriptionBySerialNumberReadsTheFoundIndexWithModelZero) {
    CanaryBuffer<127> text("");
    EXPECT_EQ(tlx8GetDescriptionBySerialNumber("B2", text.data()), TLX8_OK);
    EXPECT_EQ(text.text(), "Product of B2");
    // The product query comes last, after the walk has found index 1.
    const fake_hid::Call& product = fake_hid::Calls().back();
    EXPECT_EQ(product.op, Op::Product);
    EXPECT_EQ(product.index, 1);
    EXPECT_EQ(product.familyId, 0x23E7);
    EXPECT_EQ(product.modelId, 0);
    EXPECT_EQ(product.capacity, 126u);
}

TEST_F(Lookup, DescriptionBySerialNumberLeavesTextAloneWhenNotFound) {
    CanaryBuffer<127> text("");
    EXPECT_EQ(tlx8GetDescriptionBySerialNumber("ZZ", text.data()), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(tlx8GetDescriptionBySerialNumber(nullptr, text.data()), TLX8_ERR_INVALID_ARGUMENT);
    // Offset 0 holds the terminator the buffer started with, so the canaries begin at 1.
    EXPECT_TRUE(text.untouchedFrom(1));
    for (const fake_hid::Call& call : fake_hid::Calls()) EXPECT_NE(call.op, Op::Product);
}

TEST_F(Lookup, DescriptionBySerialNumberChecksTheBufferAfterTheSearch) {
    // No terminator anywhere, so the buffer is refused, but only once the search has found C3 at
    // index 2. An unknown serial number would therefore be reported ahead of a bad buffer.
    CanaryBuffer<127> unterminated;
    EXPECT_EQ(tlx8GetDescriptionBySerialNumber("C3", unterminated.data()), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(unterminated.untouchedFrom(0));
    EXPECT_EQ(QueriedIndexes(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(fake_hid::Calls().back().op, Op::SerialNumber);
}

TEST_F(Lookup, PortTextIsWrittenOnEveryPath) {
    struct Case {
        const char* serial;
        int32_t result;
        const char* port;
    };
    const std::string tooLong(127, 'A');
    const Case cases[] = {
        {"A1", TLX8_OK, "USB-HID"},
        {"ZZ", TLX8_ERR_NO_DEVICE, "?"},
        {tooLong.c_str(), TLX8_ERR_INVALID_ARGUMENT, "?"},
        {nullptr, TLX8_ERR_INVALID_ARGUMENT, "?"},
    };
    for (const Case& c : cases) {
        // Starts without a terminator, which the port call accepts. It may change only the text
        // and its terminator: "USB-HID" leaves offset 8 onward untouched, and "?" offset 2 onward.
        CanaryBuffer<12> port;
        EXPECT_EQ(tlx8GetPort(c.serial, port.data()), c.result);
        EXPECT_EQ(port.text(), c.port);
        EXPECT_TRUE(port.untouchedFrom(std::string(c.port).size() + 1));
    }
}

TEST_F(Lookup, NullPortTextIsRefusedBeforeTheSearch) {
    // The null check comes before the search here, while the description call checks its buffer
    // afterwards.
    EXPECT_EQ(tlx8GetPort("A1", nullptr), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

TEST_F(Lookup, DeviceTypeIsStoredOnEveryPath) {
    struct Case {
        const char* serial;
        int32_t result;
        int32_t type;
    };
    const std::string tooLong(127, 'A');
    // A refused serial number stores 0 too, unlike GetIndex, which leaves its output alone in that
    // case.
    for (const Case& c : {Case{"C3", TLX8_OK, 3}, Case{"ZZ", TLX8_ERR_NO_DEVICE, 0},
                          Case{tooLong.c_str(), TLX8_ERR_INVALID_ARGUMENT, 0}}) {
        int32_t type = -1;
        EXPECT_EQ(tlx8GetDeviceType(c.serial, &type), c.result);
        EXPECT_EQ(type, c.type);
    }
    // Drops the calls made by the loop, which would otherwise fail the check that a null output
    // causes none.
    fake_hid::Reset();
    EXPECT_EQ(tlx8GetDeviceType("A1", nullptr), TLX8_ERR_INVALID_ARGUMENT);
    EXPECT_TRUE(fake_hid::Calls().empty());
}

}  // namespace
