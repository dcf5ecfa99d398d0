/*
 * Reads the fixed file version out of the version resource of a Windows PE image and formats it
 * for the shell. The byte reader first checks the MZ and PE signatures. It then finds the resource
 * data directory in the optional header and builds a section table to turn relative virtual
 * addresses into file offsets. Finally it descends the resource tree by type, name and language
 * with findEntry to reach the VS_VERSIONINFO block. Every read goes through Bytes, which answers
 * nothing past the end, so a truncated or inconsistent header ends in nullopt rather than a bad
 * read.
 */
#include "shell/FileVersion.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#ifndef KARVO_VERSION
#define KARVO_VERSION "0.0.0.0"
#endif

namespace karvo::shell {

namespace {

// The resource type of version resources, matched by id at the first level of the resource tree;
// the signature below is the one a VS_FIXEDFILEINFO block starts with.
constexpr quint32 kRtVersion = 16;
constexpr quint32 kFixedFileInfoSignature = 0xFEEF04BD;
// Larger files are refused before readAll loads them whole into memory.
constexpr qint64 kMaxImageSize = 512LL * 1024 * 1024;

// Little-endian reads that refuse to go past the end.
class Bytes {
  public:
    explicit Bytes(const QByteArray& data) : m_data(data) {}
    // Compares size against the bytes left after offset instead of adding offset + size, so huge
    // offsets cannot wrap: with 100 bytes, has(98, 4) checks 4 <= 2 and fails.
    bool has(quint64 offset, quint64 size) const {
        return offset <= static_cast<quint64>(m_data.size()) &&
               size <= static_cast<quint64>(m_data.size()) - offset;
    }
    std::optional<quint16> u16(quint64 offset) const {
        if (!has(offset, 2))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + offset;
        return static_cast<quint16>(p[0] | (p[1] << 8));
    }
    std::optional<quint32> u32(quint64 offset) const {
        if (!has(offset, 4))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + offset;
        return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) |
               (static_cast<quint32>(p[2]) << 16) | (static_cast<quint32>(p[3]) << 24);
    }

  private:
    // A reference, not a copy: the QByteArray must outlive the Bytes reading it, as image does in
    // readPeFileVersion.
    const QByteArray& m_data;
};

struct Section {
    quint32 virtualAddress = 0;
    quint32 virtualSize = 0;
    quint32 rawSize = 0;
    quint32 rawPointer = 0;
};

// The file offset of a relative virtual address, through the section that holds it.
std::optional<quint64> rvaToOffset(const std::vector<Section>& sections, quint32 rva) {
    for (const Section& s : sections) {
        // An RVA inside either the virtual or the raw extent counts as in the section; the >= test
        // before the subtraction keeps rva - virtualAddress from wrapping.
        const quint32 span = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
            const quint32 delta = rva - s.virtualAddress;
            if (delta >= s.rawSize)
                return std::nullopt;  // in the section's uninitialised tail
            // Section at 0x2000 with raw data at file offset 0x600: RVA 0x2010 maps to offset
            // 0x610.
            return static_cast<quint64>(s.rawPointer) + delta;
        }
    }
    return std::nullopt;
}

// The entry of a resource directory with the given id, or the first entry when id is empty.
// Returns the entry's OffsetToData field (high bit: sub-directory).
std::optional<quint32> findEntry(const Bytes& b, quint64 rsrcBase, quint64 dirOffset,
                                 std::optional<quint32> id) {
    // Directory header: named-entry count at +12, id-entry count at +14; 8-byte entries (name or
    // id, then target) follow at +16, offsets relative to the resource section's start.
    const auto named = b.u16(rsrcBase + dirOffset + 12);
    const auto ids = b.u16(rsrcBase + dirOffset + 14);
    if (!named || !ids)
        return std::nullopt;
    const quint32 count = static_cast<quint32>(*named) + *ids;
    for (quint32 i = 0; i < count; ++i) {
        const quint64 entry = rsrcBase + dirOffset + 16 + static_cast<quint64>(i) * 8;
        const auto name = b.u32(entry);
        const auto target = b.u32(entry + 4);
        if (!name || !target)
            return std::nullopt;
        // With an id, entries whose name field has the high bit set (named entries) never match;
        // without an id the first entry, named or not, is taken.
        if (!id || (!(*name & 0x80000000u) && *name == *id))
            return *target;
    }
    return std::nullopt;
}

}  // namespace

std::optional<VersionNumbers> readPeFileVersion(const QByteArray& image) {
    const Bytes b(image);
    // At least 64 bytes so the PE header offset at 0x3C can be read.
    if (image.size() < 64 || image.at(0) != 'M' || image.at(1) != 'Z')
        return std::nullopt;
    const auto peOffset = b.u32(0x3C);
    // 24 bytes: the 4-byte signature plus the 20-byte COFF header, whose section count sits at +2
    // and optional-header size at +16.
    if (!peOffset || !b.has(*peOffset, 24) || image.mid(*peOffset, 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    const quint64 coff = static_cast<quint64>(*peOffset) + 4;
    const auto sectionCount = b.u16(coff + 2);
    const auto optionalSize = b.u16(coff + 16);
    if (!sectionCount || !optionalSize)
        return std::nullopt;
    const quint64 opt = coff + 20;
    const auto magic = b.u16(opt);
    if (!magic)
        return std::nullopt;
    quint64 dirCountAt = 0;
    // The optional header's magic tells PE32 from PE32+; their wider fields put the data-directory
    // count at different offsets.
    if (*magic == 0x10B)
        dirCountAt = opt + 92;  // PE32
    else if (*magic == 0x20B)
        dirCountAt = opt + 108;  // PE32+
    else
        return std::nullopt;
    const auto dirCount = b.u32(dirCountAt);
    // Three 8-byte directories (RVA, size) must exist and the third, resources, must lie inside
    // the declared optional header: for PE32 that is opt + 120 <= opt + optionalSize.
    if (!dirCount || *dirCount < 3 || dirCountAt + 4 + 3 * 8 > opt + *optionalSize)
        return std::nullopt;
    const auto rsrcRva = b.u32(dirCountAt + 4 + 2 * 8);  // data directory 2: resources
    const auto rsrcSize = b.u32(dirCountAt + 4 + 2 * 8 + 4);
    // A zero RVA or size means the image carries no resources.
    if (!rsrcRva || !rsrcSize || *rsrcRva == 0 || *rsrcSize == 0)
        return std::nullopt;

    std::vector<Section> sections;
    // The section table follows the optional header in 40-byte entries; one unreadable entry fails
    // the whole read.
    const quint64 table = opt + *optionalSize;
    for (quint32 i = 0; i < *sectionCount; ++i) {
        const quint64 at = table + static_cast<quint64>(i) * 40;
        const auto vsize = b.u32(at + 8);
        const auto vaddr = b.u32(at + 12);
        const auto rawSize = b.u32(at + 16);
        const auto rawPtr = b.u32(at + 20);
        if (!vsize || !vaddr || !rawSize || !rawPtr)
            return std::nullopt;
        sections.push_back({*vaddr, *vsize, *rawSize, *rawPtr});
    }
    const auto rsrcOffset = rvaToOffset(sections, *rsrcRva);
    if (!rsrcOffset)
        return std::nullopt;

    // Type RT_VERSION, then the first name, then the first language.
    auto level1 = findEntry(b, *rsrcOffset, 0, kRtVersion);
    // High bit set marks a sub-directory: the type and name levels must be directories, the
    // language level a leaf pointing at a data entry; the mask strips the flag to get the offset.
    if (!level1 || !(*level1 & 0x80000000u))
        return std::nullopt;
    auto level2 = findEntry(b, *rsrcOffset, *level1 & 0x7FFFFFFFu, std::nullopt);
    if (!level2 || !(*level2 & 0x80000000u))
        return std::nullopt;
    auto level3 = findEntry(b, *rsrcOffset, *level2 & 0x7FFFFFFFu, std::nullopt);
    if (!level3 || (*level3 & 0x80000000u))
        return std::nullopt;
    // The data entry holds the RVA and size of the version block, mapped through the sections
    // again and required to lie wholly inside the bytes.
    const quint64 dataEntry = *rsrcOffset + *level3;
    const auto dataRva = b.u32(dataEntry);
    const auto dataSize = b.u32(dataEntry + 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    const auto data = rvaToOffset(sections, *dataRva);
    if (!data || !b.has(*data, *dataSize))
        return std::nullopt;

    // VS_VERSIONINFO: wLength, wValueLength, wType, L"VS_VERSION_INFO", padding, VS_FIXEDFILEINFO.
    const auto length = b.u16(*data);
    const auto valueLength = b.u16(*data + 2);
    // wValueLength must be at least 52 bytes, the size of VS_FIXEDFILEINFO.
    if (!length || !valueLength || *length > *dataSize || *valueLength < 52)
        return std::nullopt;
    static const QString key = QStringLiteral("VS_VERSION_INFO");
    // The key is compared as UTF-16 from offset 6, its terminating zero included (the loop runs to
    // key.size()).
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const auto c = b.u16(*data + 6 + 2 * i);
        if (!c || *c != (i < key.size() ? key.at(i).unicode() : 0))
            return std::nullopt;
    }
    const quint64 keyEnd = 6 + 2 * (key.size() + 1);
    // keyEnd is 6 + 2 * 16 = 38, rounded up to a 4-byte boundary: the fixed info starts at 40
    // bytes into the block.
    const quint64 fixed = *data + ((keyEnd + 3) & ~quint64(3));
    if (fixed + 52 > *data + *length)
        return std::nullopt;
    const auto signature = b.u32(fixed);
    // dwFileVersionMS holds major (high word) and minor; LS holds release and build: MS 0x00080000
    // and LS 0x0000009D give 8.0.0.157.
    const auto ms = b.u32(fixed + 8);
    const auto ls = b.u32(fixed + 12);
    if (!signature || *signature != kFixedFileInfoSignature || !ms || !ls)
        return std::nullopt;
    return VersionNumbers{static_cast<quint16>(*ms >> 16), static_cast<quint16>(*ms & 0xFFFF),
                          static_cast<quint16>(*ls >> 16), static_cast<quint16>(*ls & 0xFFFF)};
}

std::optional<VersionNumbers> readPeFileVersion(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxImageSize)
        return std::nullopt;
    return readPeFileVersion(f.readAll());
}

QString GetFileVersion(const QString& fileName) {
    const auto v = readPeFileVersion(fileName);
    if (!v)
        return QStringLiteral("0");
    return QString::number((*v)[0]) + QString::number((*v)[1]) + QString::number((*v)[2]) +
           QString::number((*v)[3]);
}

QString GetBuildInfo() {
    QStringList parts = QString::fromLatin1(KARVO_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

}  // namespace karvo::shell
