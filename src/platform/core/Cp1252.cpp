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
    return static_cast<char>(b < 0 ? '?' : b);
}

}  // namespace

QString decode(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            c = kHigh[b - 0x80];
        dst[i] = QChar(c);
    }
    return out;
}

void encodeInto(QStringView text, QByteArray& out) {
    out.resize(text.size());
    char* dst = out.data();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Court lines are nearly all ASCII: eight characters at a time while they are.
    const __m128i alto = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, alto), _mm_setzero_si128())) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, v));
            continue;
        }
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
    for (QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

std::optional<QString> firstUnencodable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFor(text[i].unicode()) >= 0)
            continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1).toString();
    }
    return std::nullopt;
}

}  // namespace karvo::cp1252
