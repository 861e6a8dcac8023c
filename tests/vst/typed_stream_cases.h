// The typed stream format, as cases that every stream carrying it must pass.
// The host-stream adapter and the runtime's file stream run the same table
// through a small harness, so the two can never drift apart.
#pragma once

#include "kwtypedcodec.h"
#include "string_ext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kwtest {

using CodecBytes = std::vector<uint8_t>;

// One stream under test. reset() makes a fresh stream (machine order and
// widths) holding the given bytes, positioned at their start; writes after
// reads go on at the current position.
class TypedStreamHarness
{
public:
    virtual ~TypedStreamHarness() = default;
    virtual void reset(const CodecBytes& initial) = 0;
    // A good header sets the byte orders and widths for the typed reads and writes that follow. A
    // refused one returns false and leaves the earlier format in force.
    virtual bool readSizeofHeader() = 0;
    // Writes the format in force, which after a header has been read is that header's format and
    // not the machine's.
    virtual bool writeSizeofHeader() = 0;
    // The type is a KwTypedCodec code, and data holds count values at their machine width. The
    // cases give rawSize a value only for kRaw, where count * rawSize bytes move; elsewhere they
    // pass 0.
    virtual bool read(void* data, int type, int count, size_t rawSize) = 0;
    virtual bool write(const void* data, int type, int count, size_t rawSize) = 0;
    virtual bool readString(string_ext<char>& text) = 0;
    // Reads a stored string and compares it with the expected text. The MatchRead case fixes which
    // lengths are accepted and where the position ends up.
    virtual bool matchRead(const string_ext<char>& expected) = 0;
    virtual bool writeString(const string_ext<char>& text, bool withLength) = 0;
    virtual bool writeInit(char c, int count) = 0;
    virtual CodecBytes contents() = 0;
    virtual int64_t position() = 0;
};

// Taking the first argument by value leaves the caller's vector alone, so calls can be nested and
// a shared header can be used again.
inline CodecBytes cat(CodecBytes a, const CodecBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies the value's bytes in machine order, so T must be trivially copyable. T also sets the
// size: bytesOf(1.0f) gives 4 bytes and bytesOf(1.0) gives 8, which is why the rows spell out
// types such as int64_t.
template <class T>
CodecBytes bytesOf(T value)
{
    CodecBytes b(sizeof(T));
    std::memcpy(b.data(), &value, sizeof(T));
    return b;
}

// A string as the stream holds it: int32 length + 1, the text, a NUL.
inline CodecBytes stringBytes(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    CodecBytes b(4 + n);
    // The length counts the NUL, so "abc" stores 4 and takes 8 bytes in all. It is in machine
    // order, so these bytes suit only streams whose int flag leaves that order alone.
    const int32_t length = static_cast<int32_t>(n);
    std::memcpy(b.data(), &length, 4);
    std::memcpy(b.data() + 4, text, n);
    return b;
}

inline CodecBytes int32Bytes(int32_t v) { return bytesOf(v); }
inline CodecBytes int64Bytes(int64_t v) { return bytesOf(v); }

// A 16-byte header with the machine widths, changed where asked.
inline CodecBytes header(uint8_t intFlag, uint8_t floatFlag, std::vector<std::pair<int, uint8_t>> widths = {})
{
    // Two lead bytes, the int flag and the float flag come before the twelve widths, so the width
    // with index i sits at offset 4 + i.
    CodecBytes h = {0xFF, 0x01, intFlag, floatFlag};
    h.insert(h.end(), KwTypedCodec::kNativeWidths, KwTypedCodec::kNativeWidths + 12);
    // Each pair is a width index and a size in bytes. {5, 2} puts 2 at offset 9, making an int two
    // bytes wide in the stream. The index must stay within 0 to 11, and a later pair for the same
    // index wins.
    for (auto& w : widths)
        h[4 + static_cast<size_t>(w.first)] = w.second;
    return h;
}

// The older 13-byte header: two flags and eleven widths.
inline CodecBytes oldHeader(uint8_t intFlag, uint8_t floatFlag)
{
    // There are no lead bytes, and the twelfth width, the one for the signed word, is left out. A
    // reader must supply it; the cases expect 4.
    CodecBytes h = {intFlag, floatFlag};
    h.insert(h.end(), KwTypedCodec::kNativeWidths, KwTypedCodec::kNativeWidths + 11);
    return h;
}

// A value as the stream holds it and as memory holds it, under a header.
// The start of a structured stream, up to and including the completion flag.
inline CodecBytes structuredStart(const char* magic, const char* name, int32_t version, int32_t complete)
{
    // The sizeof header follows the magic string, so that first length is read before a header has
    // set a format. The flags are 0 to match the machine-order integers that the helpers append.
    CodecBytes b = cat(stringBytes(magic), header(0, 0));
    b = cat(b, stringBytes(name));
    b = cat(b, int32Bytes(version));
    return cat(b, int32Bytes(complete));
}

// One value in both forms. Rows are run as reads and as writes, so a row must convert exactly in
// both directions; a value that loses bits in the narrower form cannot be listed here.
struct ConversionRow {
    const char* name;
    // Either header form, 16 or 13 bytes; it is placed directly in front of the stream bytes.
    CodecBytes header;
    int type;
    CodecBytes stream;
    // Its size must be the machine size of the type, because the read case sizes its buffer from
    // it.
    CodecBytes memory;
};

inline std::vector<ConversionRow> conversionRows()
{
    using K = KwTypedCodec;
    const CodecBytes native = header(0, 0);
    // 1.0 as an x86 extended value: eight mantissa bytes with the top bit set, the exponent
    // 0x3FFF, then six bytes of padding. The swap covers all 16 bytes, so in the reversed form the
    // padding comes first.
    const CodecBytes ldOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0};
    CodecBytes ldOneReversed(ldOne.rbegin(), ldOne.rend());
    // Byte order applies to the stream width, and resizing then keeps the low bytes or extends at
    // the top. With {5, 2}, FE FF is 0xFFFE, which becomes -2 as kInt by sign extension but 65534
    // as kUnsignedInt by zero extension. In the "double in 4 bytes" row the top byte 0xBF has its
    // high bit set, so the upper four bytes fill with 0xFF.
    return {
        {"int32 native", native, K::kInt, {0x05, 0, 0, 0}, bytesOf<int32_t>(5)},
        {"double native", native, K::kDouble, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, bytesOf(1.0)},
        {"int32 big-endian", header(1, 0), K::kInt, {0, 0, 0, 0x05}, bytesOf<int32_t>(5)},
        {"uint16 big-endian", header(1, 0), K::kUnsignedShort, {0x12, 0x34}, bytesOf<uint16_t>(0x1234)},
        {"long big-endian", header(1, 0), K::kLong, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, bytesOf<int64_t>(-2)},
        {"int flag leaves float", header(1, 0), K::kFloat, {0, 0, 0x80, 0x3F}, bytesOf(1.0f)},
        {"double big-endian", header(0, 1), K::kDouble, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, bytesOf(1.0)},
        {"float flag leaves int", header(0, 1), K::kUnsignedInt, {0x64, 0, 0, 0}, bytesOf<uint32_t>(100)},
        {"long double big-endian", header(0, 1), K::kLongDouble, ldOneReversed, ldOne},
        {"int32 in 2 bytes, negative", header(0, 0, {{5, 2}}), K::kInt, {0xFE, 0xFF}, bytesOf<int32_t>(-2)},
        {"uint32 in 2 bytes", header(0, 0, {{6, 2}}), K::kUnsignedInt, {0xFE, 0xFF}, bytesOf<uint32_t>(65534)},
        {"int32 in 2 bytes, big-endian", header(1, 0, {{5, 2}}), K::kInt, {0xFF, 0xFE}, bytesOf<int32_t>(-2)},
        {"int32 in 8 bytes", header(0, 0, {{5, 8}}), K::kInt, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, bytesOf<int32_t>(-2)},
        {"int32 in 8 bytes, big-endian", header(1, 0, {{5, 8}}), K::kInt, {0, 0, 0, 0, 0, 0, 0x01, 0x02}, bytesOf<int32_t>(0x0102)},
        {"short in 4 bytes", header(0, 0, {{1, 4}}), K::kShort, {0x34, 0x12, 0, 0}, bytesOf<int16_t>(0x1234)},
        {"unsigned char in 2 bytes", header(0, 0, {{0, 2}}), K::kUnsignedChar, {0xFF, 0x00}, bytesOf<uint8_t>(0xFF)},
        {"long long in 4 bytes", header(0, 0, {{10, 4}}), K::kLongLong, {0xFF, 0xFF, 0xFF, 0x7F}, bytesOf<int64_t>(0x7FFFFFFF)},
        {"long long in 16 bytes", header(0, 0, {{10, 16}}), K::kLongLong,
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, bytesOf<int64_t>(-2)},
        {"unsigned long in 4 bytes", header(0, 0, {{4, 4}}), K::kUnsignedLong, {0xFF, 0xFF, 0xFF, 0xFF}, bytesOf<uint64_t>(0xFFFFFFFFu)},
        {"float in 8 bytes", header(0, 0, {{7, 8}}), K::kFloat, {0, 0, 0x80, 0x3F, 0, 0, 0, 0}, bytesOf(1.0f)},
        // Floating-point values count as signed when widened.
        {"double in 4 bytes", header(0, 0, {{8, 4}}), K::kDouble, {0, 0, 0xF0, 0xBF},
         {0, 0, 0xF0, 0xBF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"signed word after old header", oldHeader(0, 0), K::kSignedWord, {0xFE, 0xFF, 0xFF, 0xFF}, bytesOf<int64_t>(-2)},
        {"signed word after old big-endian header", oldHeader(1, 0), K::kSignedWord, {0x00, 0x00, 0x01, 0x00}, bytesOf<int64_t>(256)},
        {"int32 after old header", oldHeader(0, 0), K::kInt, {0x07, 0, 0, 0}, bytesOf<int32_t>(7)},
    };
}

struct CodecCase {
    const char* name;
    // The body must return void because ASSERT macros leave it with a plain return. A failed
    // ASSERT therefore ends the whole case, including the remaining rows of a table loop.
    std::function<void(TypedStreamHarness&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CodecCase. Test listings then show the case name instead of a dump of the object's bytes.
inline void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case resets the harness before using it, so the cases can run in any order and on a shared
// harness.
inline std::vector<CodecCase> codecCases()
{
    using K = KwTypedCodec;
    std::vector<CodecCase> cases;

    cases.push_back({"ConversionTableReads", [](TypedStreamHarness& s) {
        for (const ConversionRow& row : conversionRows()) {
            s.reset(cat(row.header, row.stream));
            ASSERT_TRUE(s.readSizeofHeader()) << row.name;
            // The 0xAA fill exposes bytes that the read fails to set. With a zeroed buffer, a
            // missing zero extension in "uint32 in 2 bytes" would go unnoticed.
            CodecBytes got(row.memory.size(), 0xAA);
            EXPECT_TRUE(s.read(got.data(), row.type, 1, 0)) << row.name;
            EXPECT_EQ(got, row.memory) << row.name;
        }
    }});

    cases.push_back({"ConversionTableWrites", [](TypedStreamHarness& s) {
        for (const ConversionRow& row : conversionRows()) {
            s.reset(row.header);
            // Reading the header selects the format for the write and also moves the position past
            // it, so the value lands right behind the header.
            ASSERT_TRUE(s.readSizeofHeader()) << row.name;
            EXPECT_TRUE(s.write(row.memory.data(), row.type, 1, 0)) << row.name;
            EXPECT_EQ(s.contents(), cat(row.header, row.stream)) << row.name;
        }
    }});

    cases.push_back({"ConvertedArrays", [](TypedStreamHarness& s) {
        // Three values, each converted: int32 in 2 big-endian bytes.
        const CodecBytes h = header(1, 0, {{5, 2}});
        s.reset(cat(h, {0x00, 0x01, 0xFF, 0xFF, 0x7F, 0xFF}));
        // The six bytes split into 0x0001, 0xFFFF and 0x7FFF, which sign-extend to 1, -1 and
        // 32767. The stream advances by 2 bytes per value while memory advances by 4.
        ASSERT_TRUE(s.readSizeofHeader());
        int32_t v[3] = {};
        EXPECT_TRUE(s.read(v, K::kInt, 3, 0));
        EXPECT_EQ(v[0], 1);
        EXPECT_EQ(v[1], -1);
        EXPECT_EQ(v[2], 32767);
        // Swapped arrays longer than one internal chunk.
        std::vector<uint32_t> many(3000);
        // The multiplier spreads varied bits over all four bytes, so wrongly ordered or misplaced
        // elements show up. The cast keeps the low 32 bits.
        for (size_t i = 0; i < many.size(); ++i)
            many[i] = static_cast<uint32_t>(i * 2654435761u);
        s.reset(header(1, 0));
        ASSERT_TRUE(s.readSizeofHeader());
        EXPECT_TRUE(s.write(many.data(), K::kUnsignedInt, static_cast<int>(many.size()), 0));
        CodecBytes all = s.contents();
        ASSERT_EQ(all.size(), 16 + 4 * many.size());
        // The round trip below would also pass if neither direction swapped, so one byte is
        // checked directly. Element 5 starts at 16 + 20 = 36, and its low byte must come last, at
        // 39.
        EXPECT_EQ(all[16 + 4 * 5 + 3], static_cast<uint8_t>(many[5]));
        s.reset(all);
        ASSERT_TRUE(s.readSizeofHeader());
        std::vector<uint32_t> back(many.size());
        EXPECT_TRUE(s.read(back.data(), K::kUnsignedInt, static_cast<int>(back.size()), 0));
        EXPECT_EQ(back, many);
    }});

    cases.push_back({"SizeofHeaderOfANewStream", [](TypedStreamHarness& s) {
        s.reset({});
        EXPECT_TRUE(s.writeSizeofHeader());
        // The widths are spelled out here because the helper headers copy kNativeWidths and would
        // silently follow a change to that table.
        EXPECT_EQ(s.contents(), CodecBytes({0xFF, 0x01, 0x00, 0x00, 0x01, 0x02, 0x02, 0x08, 0x08, 0x04, 0x04, 0x04,
                                            0x08, 0x10, 0x08, 0x08}));
        // A header read back is written out again unchanged, old form included.
        for (const CodecBytes& h : {header(1, 1, {{5, 2}, {11, 3}}), oldHeader(1, 0)}) {
            s.reset(h);
            ASSERT_TRUE(s.readSizeofHeader());
            EXPECT_TRUE(s.writeSizeofHeader());
            // An old header comes back in the 16-byte form. Its missing signed word width is
            // written as 4, not as the machine's 8.
            CodecBytes expected = h.size() == 16 ? h : header(1, 0, {{11, 4}});
            EXPECT_EQ(s.contents(), cat(h, expected));
        }
    }});

    cases.push_back({"FlagBytesOtherThanOneAreLittleEndian", [](TypedStreamHarness& s) {
        s.reset(cat(header(2, 0xFF), {0x05, 0, 0, 0}));
        // Only the flag value 1 selects big-endian. The flag 2 still gives 5 here, and the float
        // flag 0xFF does not make the header invalid.
        ASSERT_TRUE(s.readSizeofHeader());
        int32_t v = 0;
        EXPECT_TRUE(s.read(&v, K::kInt, 1, 0));
        EXPECT_EQ(v, 5);
    }});

    cases.push_back({"HeadersOutsideTheFormatAreRefused", [](TypedStreamHarness& s) {
        // The first three have a width outside 1 to 16; the conversion table shows that 16 itself
        // is accepted.
        const CodecBytes bad[] = {
            header(1, 0, {{5, 0}}),
            header(1, 0, {{9, 17}}),
            header(1, 0, {{0, 0xFF}}),
            {0xFF, 0x01, 0x01},  // cut short
            {0x01, 0x00, 0x01},  // old form cut short
            {},
        };
        for (const CodecBytes& h : bad) {
            s.reset(h);
            EXPECT_FALSE(s.readSizeofHeader());
        }
        // A refusal keeps the format of an earlier good header.
        s.reset(cat(cat(header(1, 0), header(0, 0, {{5, 0}})), {0, 0, 0, 0x05}));
        ASSERT_TRUE(s.readSizeofHeader());
        // The refused header is still consumed, so the next read starts at offset 32. There 00 00
        // 00 05 gives 5 only if the big-endian format of the first header survives.
        EXPECT_FALSE(s.readSizeofHeader());
        int32_t v = 0;
        EXPECT_TRUE(s.read(&v, K::kInt, 1, 0));
        EXPECT_EQ(v, 5);
    }});

    cases.push_back({"ArgumentsThatMoveNothing", [](TypedStreamHarness& s) {
        s.reset({1, 2, 3, 4, 5, 6, 7, 8});
        int32_t v = 0;
        EXPECT_FALSE(s.read(nullptr, K::kInt, 1, 0));
        EXPECT_EQ(s.position(), 0);
        EXPECT_FALSE(s.read(&v, 15, 1, 0));
        EXPECT_FALSE(s.read(&v, -1, 1, 0));
        // A count of zero or less is a success that moves nothing, unlike a null pointer or an
        // unknown type code, which fails.
        EXPECT_TRUE(s.read(&v, K::kInt, 0, 0));
        EXPECT_TRUE(s.read(&v, K::kInt, -3, 0));
        EXPECT_EQ(s.position(), 0);
        EXPECT_EQ(v, 0);
        s.reset({});
        EXPECT_FALSE(s.write(nullptr, K::kInt, 1, 0));
        EXPECT_FALSE(s.write(&v, 15, 1, 0));
        // With a count of 0 the source is not touched, so passing a 4-byte int as kDouble is
        // harmless.
        EXPECT_TRUE(s.write(&v, K::kDouble, 0, 0));
        EXPECT_TRUE(s.contents().empty());
    }});

    cases.push_back({"BytesAndRawMoveUnchanged", [](TypedStreamHarness& s) {
        // Whatever the header says, characters, bytes and raw data stay.
        s.reset(header(1, 1, {{0, 4}}));
        ASSERT_TRUE(s.readSizeofHeader());
        const char text[3] = {'a', 'b', 'c'};
        const uint8_t raw[6] = {1, 2, 3, 4, 5, 6};
        EXPECT_TRUE(s.write(text, K::kChar, 3, 0));
        EXPECT_TRUE(s.write(raw, K::kByte, 1, 0));
        // Raw size is count times rawSize, here 2 * 3 = 6 bytes, even though both order flags are
        // set.
        EXPECT_TRUE(s.write(raw, K::kRaw, 2, 3));
        EXPECT_EQ(s.contents(), cat(header(1, 1, {{0, 4}}), {'a', 'b', 'c', 1, 1, 2, 3, 4, 5, 6}));
        s.reset({9, 8, 7, 6, 5});
        uint8_t back[5] = {};
        EXPECT_TRUE(s.read(back, K::kRaw, 2, 2));
        EXPECT_EQ(back[3], 6);
        EXPECT_FALSE(s.read(back, K::kRaw, 1, 2));  // only one byte left
    }});

    cases.push_back({"ShortReadsFailAndLeaveTheValue", [](TypedStreamHarness& s) {
        s.reset({0x01, 0x02});
        int32_t v = 77;
        EXPECT_FALSE(s.read(&v, K::kInt, 1, 0));
        EXPECT_EQ(v, 77);
        s.reset({0, 0, 0, 0, 0, 0, 0xF0});
        double d = 3.5;
        EXPECT_FALSE(s.read(&d, K::kDouble, 1, 0));
        EXPECT_EQ(d, 3.5);
        // A converted value that is not all there.
        s.reset(cat(header(0, 0, {{5, 8}}), {1, 2, 3}));
        // The header makes an int eight bytes wide in the stream, so three bytes are too few and
        // the target must stay at 77.
        ASSERT_TRUE(s.readSizeofHeader());
        v = 77;
        EXPECT_FALSE(s.read(&v, K::kInt, 1, 0));
        EXPECT_EQ(v, 77);
        // Two whole values and a broken third: the call fails.
        s.reset({1, 0, 0, 0, 2, 0, 0, 0, 3});
        int32_t three[3] = {};
        // Only the failure is fixed here; what the array holds afterwards is left open.
        EXPECT_FALSE(s.read(three, K::kInt, 3, 0));
    }});

    cases.push_back({"StringWrites", [](TypedStreamHarness& s) {
        s.reset({});
        EXPECT_TRUE(s.writeString("abc", true));
        EXPECT_EQ(s.contents(), CodecBytes({0x04, 0, 0, 0, 'a', 'b', 'c', 0}));
        s.reset({});
        EXPECT_TRUE(s.writeString("abc", false));
        // Without the length the closing NUL is still written.
        EXPECT_EQ(s.contents(), CodecBytes({'a', 'b', 'c', 0}));
        s.reset({});
        EXPECT_TRUE(s.writeString("", true));
        EXPECT_EQ(s.contents(), CodecBytes({0x01, 0, 0, 0, 0}));
        // The length follows the stream's int format.
        s.reset(header(1, 0));
        // The length goes out as a typed int, so under this header 3 becomes 00 00 00 03 while the
        // text bytes keep their order.
        ASSERT_TRUE(s.readSizeofHeader());
        EXPECT_TRUE(s.writeString("ab", true));
        EXPECT_EQ(s.contents(), cat(header(1, 0), {0, 0, 0, 0x03, 'a', 'b', 0}));
    }});

    cases.push_back({"StringReads", [](TypedStreamHarness& s) {
        string_ext<char> text;
        s.reset({0x04, 0, 0, 0, 'a', 'b', 'c', 0});
        EXPECT_TRUE(s.readString(text));
        EXPECT_EQ(text, "abc");
        // Cut at the first NUL; all bytes when there is none.
        s.reset({0x05, 0, 0, 0, 'a', 0, 'c', 'd', 0});
        EXPECT_TRUE(s.readString(text));
        EXPECT_EQ(text, "a");
        s.reset({0x02, 0, 0, 0, 'x', 'y'});
        EXPECT_TRUE(s.readString(text));
        EXPECT_EQ(text, "xy");
        // The position is the 4 length bytes plus the 2 counted bytes, so a string without a NUL
        // does not make the read run on.
        EXPECT_EQ(s.position(), 6);
    }});

    cases.push_back({"BadStringLengthsAreRefused", [](TypedStreamHarness& s) {
        const CodecBytes bad[] = {
            {0x00, 0, 0, 0},                    // no room for the NUL
            {0xFF, 0xFF, 0xFF, 0xFF},           // negative
            {0xFF, 0xFF, 0xFF, 0x7F, 'a'},      // 2 GB promised, one byte there
            {0x01, 0x00, 0x00, 0x02, 'a'},      // beyond the string bound
            {0x09, 0, 0, 0, 'a', 'b', 'c'},     // cut short
            {0x04, 0},                          // length cut short
        };
        for (const CodecBytes& b : bad) {
            s.reset(b);
            // The text starts out non-empty so that a read which clears or partly fills it before
            // failing is caught.
            string_ext<char> text("kept");
            EXPECT_FALSE(s.readString(text));
            EXPECT_EQ(text, "kept");
        }
    }});

    cases.push_back({"MatchRead", [](TypedStreamHarness& s) {
        const string_ext<char> abc("abc");
        s.reset({0x04, 0, 0, 0, 'a', 'b', 'c', 0});
        EXPECT_TRUE(s.matchRead(abc));
        EXPECT_EQ(s.position(), 8);
        // The doubled length: only the text up to the NUL counts.
        s.reset({0x08, 0, 0, 0, 'a', 'b', 'c', 0, 'q', 'r', 's', 't'});
        // The stored length of "abc" is 4, and 8 is accepted as its double. All eight bytes are
        // consumed, which puts the position at 12 although the comparison ends at the NUL.
        EXPECT_TRUE(s.matchRead(abc));
        EXPECT_EQ(s.position(), 12);
        // Other lengths are refused after the four bytes of the length.
        s.reset({0x05, 0, 0, 0, 'a', 'b', 'c', 0, 0});
        EXPECT_FALSE(s.matchRead(abc));
        EXPECT_EQ(s.position(), 4);
        s.reset({0x04, 0, 0, 0, 'a', 'b', 'd', 0});
        EXPECT_FALSE(s.matchRead(abc));
        s.reset({0x04, 0, 0, 0, 'a', 'b'});
        EXPECT_FALSE(s.matchRead(abc));
        s.reset({0x04, 0});
        EXPECT_FALSE(s.matchRead(abc));
        s.reset({0x04, 0, 0, 0, 'a', 'b', 'c', 'd'});
        // The length fits, but the fourth byte is 'd' where the NUL should be, so the text is not
        // "abc".
        EXPECT_FALSE(s.matchRead(abc));
    }});

    cases.push_back({"WriteInit", [](TypedStreamHarness& s) {
        s.reset({});
        EXPECT_TRUE(s.writeInit('z', 2500));
        CodecBytes all = s.contents();
        ASSERT_EQ(all.size(), 2500u);
        EXPECT_EQ(std::count(all.begin(), all.end(), 'z'), 2500);
        s.reset({});
        // As with typed writes, a count of zero or less succeeds and writes nothing.
        EXPECT_TRUE(s.writeInit('z', 0));
        EXPECT_TRUE(s.writeInit('z', -5));
        EXPECT_TRUE(s.contents().empty());
    }});

    return cases;
}

} // namespace kwtest
