// The checks a record's layout must pass before it builds, tried on small
// layouts that break each one, and the clearing a layout drives.
#include "record_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace marten {
namespace {

// The fields cover bytes 0-3, 4-5, 6-8 and 9 with nothing left over. Only two of c's three bytes
// are filled, and d is never filled, which the clearing test relies on.
constexpr RecordLayout kWhole{10, std::array{FilledField("a", 0, 4, ' '), FilledField("b", 4, 2, '0'),
                                             PartlyFilledField("c", 6, 3, '0', 2), KeptField("d", 9, 1)}};
static_assert(kWhole.IsOrderedWithoutOverlap());
static_assert(kWhole.Tiles());
static_assert(kWhole.IsContiguous("a", "c"));
static_assert(kWhole["c"].offset == 6);

// Field a takes bytes 0 to 4 and b starts at 4, so one byte belongs to both.
constexpr RecordLayout kOverlap{10, std::array{FilledField("a", 0, 5, ' '), FilledField("b", 4, 6, ' ')}};
static_assert(!kOverlap.IsOrderedWithoutOverlap());

// These two cover the record exactly; only the order in which they are listed breaks the rule.
constexpr RecordLayout kOutOfOrder{10, std::array{FilledField("b", 5, 5, ' '), FilledField("a", 0, 5, ' ')}};
static_assert(!kOutOfOrder.IsOrderedWithoutOverlap());

// Field b would end at 5 + 6 = 11 in a record of 10 bytes.
constexpr RecordLayout kPastTheEnd{10, std::array{FilledField("a", 0, 5, ' '), FilledField("b", 5, 6, ' ')}};
static_assert(!kPastTheEnd.IsOrderedWithoutOverlap());

// The places are fine but the name repeats, and fields are looked up by name.
constexpr RecordLayout kTwice{10, std::array{FilledField("a", 0, 5, ' '), FilledField("a", 5, 5, ' ')}};
static_assert(!kTwice.IsOrderedWithoutOverlap());

// Six bytes of fill do not fit a field of five.
constexpr RecordLayout kOverFilled{10, std::array{PartlyFilledField("a", 0, 5, ' ', 6)}};
static_assert(!kOverFilled.IsOrderedWithoutOverlap());

// Byte 4 is in no field. The order check allows such a gap; IsContiguous and Tiles do not.
constexpr RecordLayout kGap{10, std::array{FilledField("a", 0, 4, ' '), FilledField("b", 5, 5, ' ')}};
static_assert(kGap.IsOrderedWithoutOverlap());
static_assert(!kGap.IsContiguous("a", "b"));
static_assert(!kGap.Tiles());

constexpr RecordLayout kShort{10, std::array{FilledField("a", 0, 4, ' '), FilledField("b", 4, 5, ' ')}};
static_assert(kShort.IsContiguous("a", "b"));
static_assert(!kShort.Tiles());   // the last byte is in no field

TEST(RecordLayout, ClearingWritesEachFieldsFillAndLeavesTheRestAlone) {
    std::string record(10, 'x');
    kWhole.Clear(record.data());
    // Blanks go to bytes 0-3 and zeros to 4-7; the third byte of c and the kept d still hold their
    // x.
    EXPECT_EQ(record, "    0000xx");
    std::string gapped(10, 'x');
    kGap.Clear(gapped.data());
    EXPECT_EQ(gapped, "    x     ");
}

TEST(RecordLayout, BytesAreTheFieldsPlace) {
    char record[10] = {};
    std::span<char> c = kWhole.Bytes(record, kWhole.IndexOf("c"));
    EXPECT_EQ(c.data(), record + 6);
    EXPECT_EQ(c.size(), 3u);
}

}  // namespace
}  // namespace marten
