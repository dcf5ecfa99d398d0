/*
 * Converts between Windows-1252 bytes and QString, with SSE2 paths when the build targets SSE2.
 * Decoding widens every byte to a UTF-16 unit, then replaces the defined bytes 0x80..0x9F with the
 * characters from kHigh. Encoding narrows blocks that are ASCII or 0xA0..0xFF directly and maps
 * everything else through byteFor, writing '?' for characters the code page lacks. canEncode and
 * firstUnencodable apply the same byteFor rule, so a string they accept encodes with no '?'
 * substitution.
 */
#include "Cp1252.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace karvo::cp1252 {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (kept as the C1 control).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte for c, or -1. The kHigh scan runs only for characters outside the pass-through
// ranges: a character found at kHigh[i] gives 0x80 + i.
int byteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0)
        return c;  // an undefined byte read in is written back unchanged
    return -1;
}

char byteOrQuestion(char16_t c) {
    const int b = byteFor(c);
    // A character with no byte, including each half of a surrogate pair, becomes '?'. The output
    // stays one byte per UTF-16 unit, so lengths match.
    return static_cast<char>(b < 0 ? '?' : b);
}

#ifdef __SSE2__
// Whether each of eight characters is its own byte: ASCII or 0xA0..0xFF.
inline bool sameByte8(__m128i v) {
    // Saturating subtraction: a lane minus 0x7F is zero only when it is at most 0x7F. The second
    // test subtracts 0xA0 with wrap-around, so 0xA0..0xFF land on 0..0x5F and saturate to zero.
    // For example, 0x00E9 gives 0x49, which becomes 0, while 0x0085 wraps to 0xFFE5 and stays
    // nonzero.
    const __m128i ascii = _mm_subs_epu16(v, _mm_set1_epi16(0x7F));
    const __m128i latin = _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0xA0)), _mm_set1_epi16(0x5F));
    const __m128i zero = _mm_setzero_si128();
    const __m128i same = _mm_or_si128(_mm_cmpeq_epi16(ascii, zero), _mm_cmpeq_epi16(latin, zero));
    // All 16 mask bits must be set, meaning every one of the eight 16-bit lanes passed either
    // test.
    return _mm_movemask_epi8(same) == 0xFFFF;
}
#endif

// Whether any byte is in 0x80..0x9F, where Windows-1252 and Latin-1 part.
bool hasHighControl(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i base = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i span = _mm_set1_epi8(0x1F);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        // Subtracting 0x80 maps 0x80..0x9F to 0..0x1F. Bytes below 0x80 wrap to 0x80 and above. A
        // saturating subtraction of 0x1F then yields zero only for the wanted range.
        const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), base);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, span), zero)) != 0)
            return true;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] >= 0x80 && p[i] <= 0x9F)
            return true;
    }
    return false;
}

}  // namespace

QString decode(QByteArrayView bytes) {
    // Without a byte of 0x80..0x9F the text is Latin-1, which Qt widens in bulk.
    if (!bytes.isEmpty() && !hasHighControl(bytes))
        return QString::fromLatin1(bytes);
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // The five undefined bytes keep their C1 code, so byteFor writes them back unchanged.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        dst[i] = QChar(c);
    }
    return out;
}

void decodeInto(QByteArrayView bytes, QString& out) {
    const qsizetype n = bytes.size();
    // Resizes out to exactly n units and reuses its buffer, so a caller decoding many lines can
    // keep one string.
    out.resize(n);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Interleaving with zero bytes widens each byte into a 16-bit unit, low byte first as x86
        // stores it.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i)
        dst[i] = src[i];
    // Only text containing bytes 0x80..0x9F pays for the second pass, which rewrites just those
    // positions.
    if (!hasHighControl(bytes))
        return;
    for (i = 0; i < n; ++i) {
        if (src[i] >= 0x80 && src[i] <= 0x9F && kHigh[src[i] - 0x80] != 0)
            dst[i] = kHigh[src[i] - 0x80];
    }
}

void encodeInto(QStringView text, QByteArray& out) {
    // One byte per UTF-16 unit, so out always ends with the same length as text.
    out.resize(text.size());
    char* dst = out.data();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Court lines are nearly all ASCII or Latin-1: sixteen, then eight characters at a time while
    // they are.
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        // The first block containing any other character leaves this loop. The eight-wide loop
        // below then resumes at the same i.
        if (!sameByte8(a) || !sameByte8(b))
            break;
        // Every lane is at most 0xFF here, so the saturating pack copies the values exactly.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(a, b));
    }
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (sameByte8(v)) {
            // Only the low 8 bytes of the packed result are stored.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, v));
            continue;
        }
        // A mixed block is converted one unit at a time, and the loop then continues with the next
        // block.
        for (qsizetype k = i; k < i + 8; ++k)
            dst[k] = byteOrQuestion(src[k]);
    }
#endif
    for (; i < n; ++i)
        dst[i] = byteOrQuestion(src[i]);
}

QByteArray encode(QStringView text) {
    QByteArray out;
    encodeInto(text, out);
    return out;
}

bool canEncode(QStringView text) {
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Skips the blocks that need no lookup. From the first block with another character onward,
    // every unit goes through byteFor.
    while (i + 8 <= n && sameByte8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))))
        i += 8;
#endif
    for (; i < n; ++i) {
        if (byteFor(src[i]) < 0)
            return false;
    }
    return true;
}

std::optional<QString> firstUnencodable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFor(text[i].unicode()) >= 0)
            continue;
        // When the failing unit opens a surrogate pair, the whole pair is returned, so the caller
        // gets a complete character. A lone surrogate is returned by itself.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1).toString();
    }
    return std::nullopt;
}

}  // namespace karvo::cp1252
