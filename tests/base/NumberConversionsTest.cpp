/*
 * Runs the number conversions against the reference vector files. Each row's input, or the double
 * rebuilt from its bit pattern, goes through Round, StrToInt or StrToInt64, FormatFloat,
 * FormatFixed, FloatToStr, the exponent forms or TryStrToFloat, and the result must equal the
 * recorded output text. Each test counts the rows it checked against a fixed total, so a file that
 * is cut short or renamed fails instead of passing with no rows. Two further tests cover
 * infinities, NaN, pattern sections, quoted text and long patterns.
 */
#include "base/ReferenceVectors.h"
#include "base/Errors.h"
#include "base/Conversions.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dz;
using namespace dz::test;

namespace {

char SeparatorOf(const std::string& group) {
    // Groups whose name ends in _comma use a comma as the decimal separator; all others use a
    // point.
    if (group.ends_with("_comma")) return ',';
    return '.';
}

// Text between the first pair of single quotes of a call ("FormatFloat('0.00', x)" -> 0.00).
std::string QuotedArgument(const std::string& call) {
    const size_t a = call.find('\'');
    const size_t b = call.find('\'', a + 1);
    // For "FormatFloat('0.00', x)" the quotes sit at 12 and 17, so this takes 4 characters from
    // 13: 0.00.
    return call.substr(a + 1, b - a - 1);
}

// A macro, so the SCOPED_TRACE object lives in the loop body that uses it; inside a helper
// function it would end at once.
#define VECTOR_TRACE(file, r)                                                                                \
    SCOPED_TRACE(std::string(file) + " line " + std::to_string((r).line) + ": " + (r).call + " [" +          \
                 (r).input + "]")

} // namespace

TEST(RtlNumbers, RoundMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("round_half_even.tsv")) {
        if (r.group != "round_half_even") continue;
        VECTOR_TRACE("round_half_even.tsv", r);
        const double x = BitsToDouble(r.bits);
        // A row that records an exception must record exactly this one, and Round must throw
        // EInvalidOp with the same message.
        if (StartsWith(r.output, "EXCEPTION")) {
            EXPECT_EQ(r.output, "EXCEPTION EInvalidOp: Invalid floating point operation");
            try {
                Round(x);
                ADD_FAILURE() << "no exception";
            } catch (const EInvalidOp& e) {
                EXPECT_STREQ(e.what(), "Invalid floating point operation");
            }
        } else {
            // The file records Round's result as decimal text, so it is compared through
            // std::to_string.
            EXPECT_EQ(std::to_string(Round(x)), r.output);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 205);
}

TEST(RtlNumbers, RoundRefusesNonFiniteAndRoundClampedNeverFails) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Round(inf), EInvalidOp);
    EXPECT_THROW(Round(nan), EInvalidOp);
    // The lowest int32 is written -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const struct {
        double x;
        int32_t want;
    } cases[] = {
        {nan, 0},
        {inf, 2147483647},
        {-inf, -2147483647 - 1},
        {1e300, 2147483647},
        {2147483647.5, 2147483647},
        {-2147483648.5, -2147483647 - 1},
        {2.5, 2},
        {-2.5, -2},
        {3.5, 4},
        {-0.5, 0},
        {0.49999999999999994, 0},
    };
    // RoundClamped saturates at the int32 limits, maps NaN to 0 and sends ties to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4. 0.49999999999999994, the largest double below 0.5, must
    // give 0, although adding 0.5 in double and flooring would give 1.
    for (const auto& c : cases) EXPECT_EQ(RoundClamped(c.x), c.want) << c.x;
}

TEST(RtlNumbers, StrToIntMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("strtoint_error.tsv")) {
        if (r.group != "strtoint_error" && r.group != "strtoint64_error") continue;
        VECTOR_TRACE("strtoint_error.tsv", r);
        const std::string s = Unescape(r.input);
        const std::string want = Unescape(r.output);
        const bool is64 = r.group == "strtoint64_error";
        std::string got;
        try {
            // Successes print as "ok" and the number, and exceptions as their class and message,
            // which is the format of the file's output column.
            got = "ok " + (is64 ? std::to_string(StrToInt64(s)) : std::to_string(StrToInt(s)));
        } catch (const EConvertError& e) {
            got = std::string("EXCEPTION EConvertError: ") + e.what();
        }
        // what() ends at a NUL inside the message.
        EXPECT_EQ(got, want.substr(0, want.find('\0')));
        if (!is64) {
            // v starts at a marker value; only the success flag is compared.
            int32_t v = 77;
            EXPECT_EQ(TryStrToInt(s, v), StartsWith(want, "ok ")) << s;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 156);
}

TEST(RtlNumbers, FormatFloatMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("formatfloat.tsv")) {
        VECTOR_TRACE("formatfloat.tsv", r);
        // The pattern is the quoted first argument of the recorded call.
        EXPECT_EQ(FormatFloat(QuotedArgument(r.call), BitsToDouble(r.bits), SeparatorOf(r.group)), r.output);
        ++checked;
    }
    EXPECT_EQ(checked, 4440);
}

TEST(RtlNumbers, FormatFixedMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("format_fixed.tsv")) {
        if (!StartsWith(r.group, "format_fixed")) continue; // the integer groups have no counterpart
        VECTOR_TRACE("format_fixed.tsv", r);
        // '%0:W.Pf', '%W.Pf', '%Wf' (no precision: 2 decimals)
        std::string format = QuotedArgument(r.call).substr(1);
        format.pop_back();
        if (const size_t colon = format.find(':'); colon != std::string::npos) format = format.substr(colon + 1);
        const size_t dot = format.find('.');
        // A format that starts with the dot ('%.3f' gives .3) or is empty has no width; otherwise
        // the digits before the dot, or the whole text when there is no dot, give it.
        const int width = dot == 0 || format.empty() ? 0 : std::stoi(format.substr(0, dot));
        const int decimals = dot == std::string::npos ? 2 : std::stoi(format.substr(dot + 1));
        std::string got = FormatFixed(BitsToDouble(r.bits), decimals, SeparatorOf(r.group));
        // FormatFixed takes no width, so the test pads on the left with blanks: 3.14 in width 8
        // gets four blanks.
        if (static_cast<int>(got.size()) < width) got.insert(0, static_cast<size_t>(width) - got.size(), ' ');
        EXPECT_EQ(got, r.output);
        ++checked;
    }
    EXPECT_EQ(checked, 4070);
}

TEST(RtlNumbers, FloatToStrMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("floattostr_general.tsv")) {
        VECTOR_TRACE("floattostr_general.tsv", r);
        const double x = BitsToDouble(r.bits);
        const char sep = SeparatorOf(r.group);
        // Single rows are narrowed to float before formatting, so the single-precision formatter
        // sees a float.
        if (r.call == "FloatToStr(x: Single)")
            EXPECT_EQ(FloatToStrSingle(static_cast<float>(x), sep), r.output);
        else
            EXPECT_EQ(FloatToStr(x, sep), r.output);
        ++checked;
    }
    EXPECT_EQ(checked, 860);
}

TEST(RtlNumbers, ExponentFormsMatchReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("floattostr_exp.tsv")) {
        VECTOR_TRACE("floattostr_exp.tsv", r);
        const double x = BitsToDouble(r.bits);
        // Rows for other calls are skipped without being counted.
        if (r.call == "Str(x:22, s)")
            EXPECT_EQ(StrExp22(x), r.output);
        else if (r.call == "FloatToStrF(x, ffExponent, 15, 3)" || r.call == "Format('%.15e', [x])")
            EXPECT_EQ(FloatToStrExp15(x, SeparatorOf(r.group)), r.output);
        else
            continue;
        ++checked;
    }
    EXPECT_EQ(checked, 3 * 2 * 185);
}

TEST(RtlNumbers, TryStrToFloatMatchesReferenceVectors) {
    int checked = 0;
    for (const VectorRow& r : LoadVectors("strtofloat_try.tsv")) {
        if (!StartsWith(r.group, "strtofloat_try")) continue;
        VECTOR_TRACE("strtofloat_try.tsv", r);
        double v = 12345;
        // v starts at a marker value; on a recorded failure only the result flag is checked.
        const bool ok = TryStrToFloat(Unescape(r.input), v, SeparatorOf(r.group));
        if (r.output == "fail") {
            EXPECT_FALSE(ok);
        } else {
            ASSERT_TRUE(ok);
            // The expected bits are the 16 hex digits after the last [ of the output cell;
            // comparing bits tells 0.0 from -0.0 and catches a value off by its last bit.
            const size_t b = r.output.rfind('[');
            EXPECT_EQ(DoubleBits(v), ParseBits(r.output.substr(b + 1, 16))) << v;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 220);
}

// Texts the vectors leave out: infinities, sections and literal text in patterns.
TEST(RtlNumbers, NonFiniteValuesAndPatternExtras) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    // Non-finite values print as Inf, -Inf and Nan instead of failing.
    EXPECT_EQ(FloatToStr(inf, '.'), "Inf");
    EXPECT_EQ(FloatToStr(-inf, '.'), "-Inf");
    EXPECT_EQ(FloatToStr(nan, '.'), "Nan");
    EXPECT_EQ(StrExp22(-inf).size(), 22u);
    EXPECT_EQ(FormatFixed(inf, 2, '.'), "Inf");
    EXPECT_EQ(FormatFloat("0.000", nan, ','), "Nan");
    // Quoted text in a pattern is copied literally: 2.25 to one decimal with a comma separator
    // gives 2,3 followed by m.
    EXPECT_EQ(FormatFloat("0.0 \"m\"", 2.25, ','), "2,3 m");
    // Semicolons split the pattern into sections: the second formats negatives, here in brackets
    // without a sign, and the third is used for zero.
    EXPECT_EQ(FormatFloat("0.0;(0.0);\"zero\"", -2.25, '.'), "(2.3)");
    EXPECT_EQ(FormatFloat("0.0;(0.0);\"zero\"", 0.0, '.'), "zero");
    EXPECT_EQ(FormatFloat("", 0.1, '.'), "0.1");
    EXPECT_EQ(FormatFloat("0.##", 2.5, ','), "2,5");
    EXPECT_EQ(FormatFloat("#.#E-0", 12345.0, '.'), "1.2E4");
}

TEST(RtlNumbers, LongPatternsKeepEveryPlaceholder) {
    const std::string zeros(60, '0');
    // Sixty placeholder zeros are all kept: past the digits the double carries, the output is
    // padded with zeros, not cut short.
    EXPECT_EQ(FormatFloat("0." + zeros + "E+00", 1.5, '.'), "1.5" + std::string(59, '0') + "E+00");
    // 0.1 shows 17 digits after the point, 0.10000000000000001, then 43 zeros make up the 60
    // places.
    EXPECT_EQ(FormatFloat("0." + zeros, 0.1, '.'), "0.10000000000000001" + std::string(43, '0'));
    // Twelve in sixty integer places gives 58 leading zeros and then the two digits.
    EXPECT_EQ(FormatFloat(zeros, 12.0, '.'), std::string(58, '0') + "12");
}
