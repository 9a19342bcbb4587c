// The CP932 codec against a reference table made once by an independent codec
// (tests/data/cp932_make_table.py), and its handling of what CP932 cannot hold.
#include "stage/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace stage {
namespace {

std::string BytesFromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    }
    return bytes;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct TableEntry {
    std::string code;  // CP932 bytes
    char32_t character = 0;
};

std::vector<TableEntry> LoadTable() {
    std::ifstream file(std::string(TOVAR_TEST_DATA) + "/cp932_table.txt");
    std::vector<TableEntry> table;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string code;
        std::string character;
        fields >> code >> character;
        table.push_back(
            {BytesFromHex(code), static_cast<char32_t>(std::stoul(character, nullptr, 16))});
    }
    return table;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (const unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

TEST(Cp932Codec, DecodesEveryCodeOfTheReferenceTable) {
    const std::vector<TableEntry> table = LoadTable();
    // Every single byte but the 64 double-byte lead bytes, and about 7,700 double-byte codes
    // with the user-defined area: a short table means the data file is broken.
    ASSERT_GT(table.size(), 9000u);
    for (const TableEntry& entry : table) {
        EXPECT_EQ(Hex(DecodeCp932(entry.code)), Hex(Utf8(entry.character)))
            << "code " << Hex(entry.code);
    }
}

TEST(Cp932Codec, EncodingADecodedCodeGivesItBackUnlessItHasATwin) {
    const std::vector<TableEntry> table = LoadTable();
    std::map<char32_t, std::set<std::string>> codesOf;
    for (const TableEntry& entry : table) {
        codesOf[entry.character].insert(entry.code);
    }
    int twins = 0;
    for (const TableEntry& entry : table) {
        const auto encoded = EncodeCp932(DecodeCp932(entry.code));
        ASSERT_TRUE(encoded.ok()) << "code " << Hex(entry.code);
        const std::set<std::string>& codes = codesOf[entry.character];
        if (codes.size() == 1) {
            EXPECT_EQ(Hex(*encoded), Hex(entry.code));
        } else {
            ++twins;
            EXPECT_TRUE(codes.count(*encoded))
                << "code " << Hex(entry.code) << " came back as " << Hex(*encoded);
        }
    }
    // The NEC and IBM extensions hold several hundred duplicated characters.
    EXPECT_GT(twins, 300);
}

TEST(Cp932Codec, JapaneseTextRoundTrips) {
    const std::string text = "これはTovarinth用のファイルではありません。ｽﾃｰｼﾞ①髙";
    const auto bytes = EncodeCp932(text);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(Hex(bytes->substr(0, 4)), "82B182EA");  // こ れ
    EXPECT_EQ(DecodeCp932(*bytes), text);
}

TEST(Cp932Codec, EncoderRefusesWhatCp932CannotHold) {
    struct Case {
        std::string text;
        std::size_t offset;
    };
    const Case cases[] = {
        {"ok\xF0\x9F\x8E\xB5", 2},  // a musical note emoji
        {"abc\xC3\xA9", 3},         // é
        {"\xE2\x82\xAC", 0},        // euro sign
        {"ab\xFF", 2},              // not UTF-8 at all
        {"a\xE3\x81", 1},           // UTF-8 cut in the middle of a character
    };
    for (const Case& c : cases) {
        const auto encoded = EncodeCp932(c.text);
        ASSERT_FALSE(encoded.ok()) << c.text;
        EXPECT_EQ(encoded.error().offset, c.offset) << c.text;
        EXPECT_FALSE(IsCp932Encodable(c.text));
    }
    EXPECT_TRUE(IsCp932Encodable("Night Train ｱ 電車"));
    EXPECT_TRUE(IsCp932Encodable(""));
}

TEST(Cp932Codec, UndecodableBytesBecomeOneReplacementEach) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"A\x82", "A" + replacement},       // lead byte at the end
        {"\x82\x20Z", replacement + " Z"},  // bad second byte
        {"\x85\x40"
         "B",
         replacement + "@B"},  // unassigned code: only its first byte is lost
        {"\x82\xA0\x82", "\xE3\x81\x82" + replacement},  // good, then cut
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(DecodeCp932(c.bytes)), Hex(c.text)) << Hex(c.bytes);
    }
}

// The scrambled form decides where a character ends before it looks any pair up: a lead byte
// always takes the next byte, so the count of characters is fixed by the lead bytes alone.
TEST(Cp932Codec, PairedDecodingTakesTheByteAfterEveryLeadByte) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Z\x81\x2DZ\xA0ZB", "Z" + replacement + "Z" + replacement + "B"},  // bad second bytes
        {"\x82\xA0\x88\x9F", "\xE3\x81\x82\xE4\xBA\x9C"},                   // two good pairs
        {"\x85\x40"
         "B",
         replacement + "B"},                              // unassigned code: one character, not two
        {"\xFD\x41\xFE\xFF", replacement + replacement},  // lead bytes CP932 reads alone
        {"\xE0\x0D\x0A", replacement + "\n"},             // a line end is no shield
        {"\x80\xA1\xDF", "\xC2\x80\xEF\xBD\xA1\xEF\xBE\x9F"},  // single bytes as plain
        {"A\x82", "A" + replacement},  // lead byte at the very end stands alone
        {"\xA0", "\xEF\xA3\xB0"},      // and keeps its single-byte reading
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(DecodeCp932Pairs(c.bytes)), Hex(c.text)) << Hex(c.bytes);
    }
}

// Every one- and two-byte text, alone and between ASCII neighbours: a text decodes as its parts
// do, so that no run of plain letters, separators or chart characters changes how the bytes
// around it are read.
TEST(Cp932Codec, EveryShortTextDecodesAsItsPartsInAnyContext) {
    for (int a = 0; a < 256; ++a) {
        const std::string first(1, static_cast<char>(a));
        const std::string alone = DecodeCp932(first);
        ASSERT_EQ(DecodeCp932("Z-" + first + ",X"), "Z-" + alone + ",X") << Hex(first);
        for (int b = 0; b < 256; ++b) {
            const std::string pair = first + static_cast<char>(b);
            const std::string decoded = DecodeCp932(pair);
            // Behind a short run and behind a run longer than a machine word, at an odd place.
            for (const std::string before : {"ZX", "ZX-ZX-ZX-ZX-ZX-Z,"}) {
                ASSERT_EQ(Hex(DecodeCp932(before + pair + "\r\n0123456789")),
                          Hex(before + decoded + "\r\n0123456789"))
                    << Hex(pair);
            }
        }
    }
}

// The paired decoding of any text is the decoding of each of its units alone: a lead byte with
// the byte after it when that is exactly one character, else one replacement; every other byte
// as the plain decoding reads it.
std::string DecodedUnitByUnit(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        const bool pair = bytes.size() >= 2 && ((lead >= 0x81 && lead <= 0xA0) || lead >= 0xE0);
        const std::string unit(bytes.substr(0, pair ? 2 : 1));
        bytes.remove_prefix(unit.size());
        const std::string decoded = DecodeCp932(unit);
        const auto characters = std::count_if(decoded.begin(), decoded.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        out += !pair || characters == 1 ? decoded : "\xEF\xBF\xBD";
    }
    return out;
}

TEST(Cp932Codec, PairedDecodingOfEveryShortTextIsItsUnitsDecodedAlone) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(Hex(DecodeCp932Pairs(pair)), Hex(DecodedUnitByUnit(pair))) << Hex(pair);
            // The same behind an ASCII run, a lone lead byte, and a good pair.
            for (const std::string before :
                 {"ZX-", "\x81", "\x82\xA0", "\xA0", "ZX-ZX-ZX-ZX-ZX-Z,\x81"}) {
                const std::string text = before + pair + "\x82";
                ASSERT_EQ(Hex(DecodeCp932Pairs(text)), Hex(DecodedUnitByUnit(text))) << Hex(text);
            }
        }
    }
}

}  // namespace
}  // namespace stage
