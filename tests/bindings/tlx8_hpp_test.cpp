// The C++ interface (tlx8.hpp) and the result texts (tlx8_result_text.h),
// linked against the built library as a host is, on the simulated readers
// that the test's environment describes: CPP-1 and CPP-2 (product id 0x0009),
// or none at all for the NoReaders cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "tlx8.hpp"

namespace {

// The readers of these tests, unless the environment gives others (an empty
// value: none). Set before the first call reaches the simulated layer.
const bool kReadersDescribed = [] {
    // The last argument, 0, keeps a value the environment already has, which is how a run with an
    // empty value gets its NoReaders cases. The variable is initialised ahead of the TEST
    // registrations below it, so the readers are set before a test runs.
    return setenv("KORVO_HID_SIM_READERS", "CPP-1,First reader;CPP-2,Second reader,0009", 0) == 0;
}();

// The error code an operation leaves: cleared on success, ours otherwise.
std::error_code Expected(tlx8::result result) {
    // Two error codes are equal when both value and category match. Success is therefore the
    // default code, in the system category, and not a zero in the library's own.
    return result == tlx8::result::ok ? std::error_code() : make_error_code(result);
}

// --- Result texts ----------------------------------------------------------

struct ResultCase {
    int32_t code;
    const char* name;  // nullptr: no result code of the library
};

// The rows without a name try the gaps between the codes (3, 6, 9, 13) and negative values, where
// a lookup by index would go wrong first.
constexpr ResultCase kResultCases[] = {
    {-1, nullptr},
    {TLX8_OK, "TLX8_OK"},
    {TLX8_ERR_FAILED, "TLX8_ERR_FAILED"},
    {TLX8_ERR_NO_DEVICE, "TLX8_ERR_NO_DEVICE"},
    {3, nullptr},
    {TLX8_ERR_ACCESS_DENIED, "TLX8_ERR_ACCESS_DENIED"},
    {TLX8_ERR_INVALID_ARGUMENT, "TLX8_ERR_INVALID_ARGUMENT"},
    {6, nullptr},
    {TLX8_ERR_BUFFER_TOO_SMALL, "TLX8_ERR_BUFFER_TOO_SMALL"},
    {TLX8_ERR_TOO_MANY_OPEN, "TLX8_ERR_TOO_MANY_OPEN"},
    {9, nullptr},
    {TLX8_ERR_TIMEOUT, "TLX8_ERR_TIMEOUT"},
    {TLX8_ERR_WRITE_FAILED, "TLX8_ERR_WRITE_FAILED"},
    {TLX8_ERR_READ_FAILED, "TLX8_ERR_READ_FAILED"},
    {13, nullptr},
    {INT32_MIN, nullptr},
};

TEST(ResultText, NamesEveryCodeOfTheLibraryAndNoOther) {
    for (const ResultCase& c : kResultCases) {
        SCOPED_TRACE(c.code);
        if (c.name == nullptr) {
            EXPECT_EQ(tlx8_result_name(c.code), nullptr);
            // An unknown code has no name but still has a text, so a caller can print the text
            // without a null check.
            EXPECT_STREQ(tlx8_result_text(c.code), "unknown result code");
        } else {
            EXPECT_STREQ(tlx8_result_name(c.code), c.name);
            EXPECT_STRNE(tlx8_result_text(c.code), "unknown result code");
        }
    }
}

TEST(ResultText, EachCodeHasATextOfItsOwnOnOneLine) {
    std::set<std::string> texts;
    for (const ResultCase& c : kResultCases) {
        if (c.name == nullptr) continue;
        const std::string text = tlx8_result_text(c.code);
        EXPECT_FALSE(text.empty()) << c.name;
        EXPECT_EQ(text.find('\n'), std::string::npos) << c.name;
        // insert gives false in `second` when an earlier code had the same text.
        EXPECT_TRUE(texts.insert(text).second) << c.name << " shares its text: " << text;
    }
    // Ten rows of kResultCases have a name. A new result code needs a row there and a higher count
    // here.
    EXPECT_EQ(texts.size(), 10u);
}

// --- Error codes -----------------------------------------------------------

TEST(ErrorCode, CarriesTheResultCodeAndItsText) {
    // The enum converts to an error code by itself, which works because the library registers it
    // as an error code enum.
    const std::error_code ec = tlx8::result::timeout;
    EXPECT_EQ(ec.value(), TLX8_ERR_TIMEOUT);
    EXPECT_STREQ(ec.category().name(), "tlx8");
    EXPECT_EQ(ec.message(), tlx8_result_text(TLX8_ERR_TIMEOUT));
    // Categories are compared by address, so the library has to hand out one and the same object.
    EXPECT_EQ(&ec.category(), &tlx8::result_category());
    // This comparison goes through the category's mapping to the portable conditions, as the value
    // of TLX8_ERR_TIMEOUT is not that of errc::timed_out.
    EXPECT_TRUE(ec == std::errc::timed_out);
    EXPECT_FALSE(std::error_code(tlx8::result::failed) == std::errc::timed_out);
    EXPECT_TRUE(std::error_code(tlx8::result::no_device) == std::errc::no_such_device);
    EXPECT_FALSE(std::error_code(tlx8::result::ok));
}

TEST(ErrorCode, TheThrowingFormCarriesTheSameCode) {
    try {
        tlx8::find_reader("NO-SUCH-READER");
        FAIL() << "no exception";
    } catch (const tlx8::error& e) {
        EXPECT_EQ(e.code(), tlx8::result::no_device);
        // The message names the C function behind find_reader, so that a log shows which call
        // failed.
        EXPECT_NE(std::string(e.what()).find("tlx8GetIndex"), std::string::npos) << e.what();
    }
}

// --- Readers ---------------------------------------------------------------

TEST(ListReaders, GivesIndexSerialNumberAndProduct) {
    std::error_code ec;
    const std::vector<tlx8::reader_info> readers = tlx8::list_readers(ec);
    ASSERT_FALSE(ec) << ec.message();
    // An assertion that ends the test, because the lines below index the vector.
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[0].index, 0);
    EXPECT_EQ(readers[0].serial_number, "CPP-1");
    EXPECT_EQ(readers[0].product, "First reader");
    EXPECT_EQ(readers[1].index, 1);
    EXPECT_EQ(readers[1].serial_number, "CPP-2");
    EXPECT_EQ(readers[1].product, "Second reader");
}

TEST(ListReaders, SelectsByProductId) {
    // CPP-2 alone is described with 0009. No reader has 0x0007, and the throwing form then gives
    // an empty list without an exception.
    const std::vector<tlx8::reader_info> readers = tlx8::list_readers(0x0009);
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers[0].serial_number, "CPP-2");
    EXPECT_TRUE(tlx8::list_readers(0x0007).empty());
}

TEST(NoReaders, ListIsEmptyWithoutAnError) {
    // Starts as a failure, so the check below proves that list_readers clears the code and does
    // not merely leave it alone.
    std::error_code ec = tlx8::result::failed;
    EXPECT_TRUE(tlx8::list_readers(ec).empty());
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_TRUE(tlx8::list_readers().empty());
}

TEST(NoReaders, OpeningBySerialNumberFindsNone) {
    std::error_code ec;
    const tlx8::reader reader = tlx8::reader::open_serial("CPP-1", ec);
    EXPECT_EQ(ec, tlx8::result::no_device);
    EXPECT_FALSE(reader);
}

// no_device means that the text was accepted and looked for; invalid_argument means that it was
// refused as a serial number. "cpp-1" shows that the case of letters counts.
TEST(FindReader, SerialNumbersAtTheLengthBound) {
    struct Case {
        std::string serial;
        tlx8::result expected;
        int32_t index;
    } const cases[] = {
        {"CPP-2", tlx8::result::ok, 1},
        {"CPP-1", tlx8::result::ok, 0},
        {"cpp-1", tlx8::result::no_device, -1},
        {"", tlx8::result::no_device, -1},
        {std::string(TLX8_TEXT_LIMIT - 1, 'S'), tlx8::result::no_device, -1},     // last accepted
        {std::string(TLX8_TEXT_LIMIT, 'S'), tlx8::result::invalid_argument, -1},  // first refused
        {std::string("CPP-1\0X", 7), tlx8::result::invalid_argument, -1},
    };
    for (const Case& c : cases) {
        // The size identifies the case better than the text, which can be very long or hold a zero
        // byte.
        SCOPED_TRACE(c.serial.size());
        std::error_code ec;
        EXPECT_EQ(tlx8::find_reader(c.serial, ec), c.index);
        EXPECT_EQ(ec, Expected(c.expected));
    }
}

TEST(ProductOf, ReadsTheProductBySerialNumber) {
    EXPECT_EQ(tlx8::product_of("CPP-2"), "Second reader");
    std::error_code ec;
    EXPECT_EQ(tlx8::product_of("CPP-3", ec), "");
    EXPECT_EQ(ec, tlx8::result::no_device);
}

// rfind with position 0 can match at the start alone, so 0 means that the line begins with this
// text. The version's digits are left open.
TEST(LibraryVersion, IsTheLibrarysLine) { EXPECT_EQ(tlx8::library_version().rfind("Korvo TLX-8 Lib ver - ", 0), 0u); }

// --- An open reader --------------------------------------------------------

TEST(Reader, IsMoveOnly) {
    // A copy would leave two objects owning one device, each closing it when destroyed.
    EXPECT_FALSE(std::is_copy_constructible_v<tlx8::reader>);
    EXPECT_FALSE(std::is_copy_assignable_v<tlx8::reader>);
    EXPECT_TRUE(std::is_nothrow_move_constructible_v<tlx8::reader>);
    EXPECT_TRUE(std::is_nothrow_move_assignable_v<tlx8::reader>);
}

TEST(Reader, ExchangesAFrameWithEachWriteForm) {
    tlx8::reader reader = tlx8::reader::open_serial("CPP-2");
    ASSERT_TRUE(reader);
    // The simulated reader echoes the report, and read() has to return just these 5 bytes of it.
    // The 0x03 is next to last, as in the full-size frame of WriteSizesAtTheReportBound.
    const uint8_t request[] = {0x02, 0x41, 0x42, 0x03, 0x5A};
    const std::vector<uint8_t> expected(request, request + sizeof request);

    reader.write(request, sizeof request, 1000);
    // Each echo is read before the next write, so each comparison belongs to the write form just
    // above it.
    EXPECT_EQ(reader.read(1000), expected);
    reader.write(std::basic_string_view<uint8_t>(request, sizeof request), 1000);
    EXPECT_EQ(reader.read(1000), expected);
    reader.write(expected, 1000);
    EXPECT_EQ(reader.read(1000), expected);
}

TEST(Reader, WriteSizesAtTheReportBound) {
    tlx8::reader reader = tlx8::reader::open(0);
    std::vector<uint8_t> data(TLX8_REPORT_SIZE, 0x41);
    data[TLX8_REPORT_SIZE - 2] = 0x03;  // the frame is the whole report
    struct Case {
        std::size_t size;
        tlx8::result expected;
    } const cases[] = {{0, tlx8::result::ok},
                       {TLX8_REPORT_SIZE, tlx8::result::ok},
                       {TLX8_REPORT_SIZE + 1, tlx8::result::invalid_argument}};
    // The last case passes TLX8_REPORT_SIZE + 1 bytes, so the vector needs that many even though
    // the write is refused.
    data.push_back(0x41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::error_code ec;
        reader.write(data.data(), c.size, 1000, ec);
        EXPECT_EQ(ec, Expected(c.expected));
        // A refused write has no echo to compare.
        if (ec) continue;
        // The echo of the report: a report of zeros has an empty frame.
        const std::vector<uint8_t> frame = reader.read(1000, ec);
        EXPECT_FALSE(ec) << ec.message();
        // The first `size` bytes are expected back: none for size 0, the whole report for
        // TLX8_REPORT_SIZE.
        EXPECT_EQ(frame, std::vector<uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.size)));
    }
}

TEST(Reader, ReadWithNothingToReadTimesOut) {
    const tlx8::reader reader = tlx8::reader::open(1);
    std::error_code ec;
    // Nothing was written to this reader, so there is no echo and the short wait runs out.
    EXPECT_TRUE(reader.read(20, ec).empty());
    EXPECT_EQ(ec, tlx8::result::timeout);
    EXPECT_THROW(reader.read(20), tlx8::error);
}

TEST(Reader, ClosesItselfWhenDestroyed) {
    // Kept outside the block as a plain number, so that the C function can be asked about the
    // device after its owner is gone.
    uint32_t device = 0;
    {
        const tlx8::reader reader = tlx8::reader::open(0);
        ASSERT_TRUE(reader);
        device = reader.device();
    }
    // TLX8_ERR_NO_DEVICE proves that the destructor had closed it; TLX8_OK would mean that this
    // call did.
    EXPECT_EQ(tlx8Close(device), TLX8_ERR_NO_DEVICE);
}

TEST(Reader, MovedFromIsEmptyAndTheOtherOwnsTheDevice) {
    tlx8::reader first = tlx8::reader::open_serial("CPP-1");
    // Taken before the move, since `first` no longer holds the device afterwards.
    const uint32_t device = first.device();
    tlx8::reader second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from state is the point
    ASSERT_TRUE(second);
    EXPECT_EQ(second.device(), device);

    std::error_code ec;
    // An empty reader reports no_device through `ec` for writes and reads alike.
    first.write(nullptr, 0, 1000, ec);
    EXPECT_EQ(ec, tlx8::result::no_device);
    first.read(10, ec);
    EXPECT_EQ(ec, tlx8::result::no_device);

    // Assigning over an open reader closes the one it held.
    tlx8::reader third = tlx8::reader::open_serial("CPP-2");
    const uint32_t other = third.device();
    third = std::move(second);
    // The device that `third` held is gone, while the one moved in keeps its handle and stays open
    // until close().
    EXPECT_EQ(tlx8Close(other), TLX8_ERR_NO_DEVICE);
    EXPECT_EQ(third.device(), device);
    third.close();
    EXPECT_FALSE(third);
    EXPECT_EQ(tlx8Close(device), TLX8_ERR_NO_DEVICE);
    // Closing a second time is an error in `ec`, not a crash or an exception.
    third.close(ec);
    EXPECT_EQ(ec, tlx8::result::no_device);
}

TEST(Reader, OpenRefusesAnIndexPastTheLast) {
    std::error_code ec;
    // The temporary reader closes itself at the end of this statement. With two readers, index 1
    // is the last one and 2 the first refused.
    EXPECT_TRUE(tlx8::reader::open(1, ec));
    EXPECT_FALSE(ec);
    EXPECT_FALSE(tlx8::reader::open(2, ec));
    EXPECT_EQ(ec, tlx8::result::no_device);
    EXPECT_FALSE(tlx8::reader::open(-1, ec));
    EXPECT_EQ(ec, tlx8::result::no_device);
}

}  // namespace
