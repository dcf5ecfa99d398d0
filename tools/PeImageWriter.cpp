#include "PeImageWriter.h"

#include <QList>
#include <QString>
#include <QtEndian>

namespace karvo::tools {

namespace {

constexpr quint32 kFileAlignment = 0x200;
constexpr quint32 kSectionAlignment = 0x1000;
constexpr quint32 kResourceRva = 0x1000;

quint32 alignUp(quint32 value, quint32 alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

class Writer {
  public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    void u8(quint8 v) { m_out.append(static_cast<char>(v)); }
    void u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }
    void u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void bytes(const QByteArray& b) { m_out.append(b); }
    void padTo(qsizetype size) {
        if (m_out.size() < size)
            m_out.append(QByteArray(size - m_out.size(), '\0'));
    }
    void utf16z(const QString& s) {
        for (QChar c : s)
            u16(c.unicode());
        u16(0);
    }

  private:
    QByteArray& m_out;
};

// One block of a version resource: wLength, wValueLength, wType, the key, then the value and the
// children, each aligned to 32 bits.
QByteArray versionBlock(const QString& key, quint16 type, const QByteArray& value, quint16 valueLength,
                        const QList<QByteArray>& children = {}) {
    QByteArray out;
    Writer w(out);
    w.u16(0);
    w.u16(valueLength);
    w.u16(type);
    w.utf16z(key);
    w.padTo((out.size() + 3) & ~3);
    w.bytes(value);
    for (const QByteArray& child : children) {
        w.padTo((out.size() + 3) & ~3);
        w.bytes(child);
    }
    qToLittleEndian(static_cast<quint16>(out.size()), out.data());
    return out;
}

QByteArray utf16z(const QString& s) {
    QByteArray out;
    Writer(out).utf16z(s);
    return out;
}

// VS_VERSIONINFO: VS_FIXEDFILEINFO, a string table with the file version and the translation.
QByteArray versionInfo(const std::array<quint16, 4>& v) {
    QByteArray fixed;
    Writer w(fixed);
    const quint32 ms = (static_cast<quint32>(v[0]) << 16) | v[1];
    const quint32 ls = (static_cast<quint32>(v[2]) << 16) | v[3];
    w.u32(0xFEEF04BD);  // signature
    w.u32(0x00010000);  // structure version
    w.u32(ms);          // file version
    w.u32(ls);
    w.u32(ms);  // product version
    w.u32(ls);
    w.u32(0x3F);     // flags mask
    w.u32(0);        // flags
    w.u32(0x40004);  // VOS_NT_WINDOWS32
    w.u32(1);        // VFT_APP
    w.u32(0);        // subtype
    w.u32(0);        // date
    w.u32(0);

    const QString text = QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
    const QByteArray fileVersion =
        versionBlock(QStringLiteral("FileVersion"), 1, utf16z(text), static_cast<quint16>(text.size() + 1));
    const QByteArray table = versionBlock(QStringLiteral("041604B0"), 1, {}, 0, {fileVersion});
    const QByteArray strings = versionBlock(QStringLiteral("StringFileInfo"), 1, {}, 0, {table});
    QByteArray translation;
    Writer t(translation);
    t.u16(0x0416);  // pt-BR
    t.u16(1200);    // Unicode
    const QByteArray var = versionBlock(QStringLiteral("Translation"), 0, translation, 4);
    const QByteArray vars = versionBlock(QStringLiteral("VarFileInfo"), 1, {}, 0, {var});
    return versionBlock(QStringLiteral("VS_VERSION_INFO"), 0, fixed, 52, {strings, vars});
}

// A resource section with one resource of the given type, name 1, language pt-BR.
QByteArray resourceSection(quint32 type, const QByteArray& data) {
    QByteArray out;
    Writer w(out);
    auto directory = [&](quint32 id, quint32 target) {
        w.u32(0);  // characteristics
        w.u32(0);  // time stamp
        w.u16(0);  // major version
        w.u16(0);  // minor version
        w.u16(0);  // named entries
        w.u16(1);  // id entries
        w.u32(id);
        w.u32(target);
    };
    directory(type, 0x80000000u | 0x18);
    directory(1, 0x80000000u | 0x30);
    directory(0x0416, 0x48);
    w.u32(kResourceRva + 0x58);  // data RVA
    w.u32(static_cast<quint32>(data.size()));
    w.u32(0);  // code page
    w.u32(0);
    w.bytes(data);
    return out;
}

}  // namespace

QByteArray makePeImage(const std::optional<std::array<quint16, 4>>& version) {
    const QByteArray rsrc =
        version ? resourceSection(16, versionInfo(*version))
                : resourceSection(24, QByteArrayLiteral("<?xml version=\"1.0\"?><assembly "
                                                        "xmlns=\"urn:schemas-microsoft-com:asm.v1\" "
                                                        "manifestVersion=\"1.0\"/>"));
    const quint32 rawSize = alignUp(static_cast<quint32>(rsrc.size()), kFileAlignment);

    QByteArray out;
    Writer w(out);
    // DOS header: only the signature and the offset of the PE header matter.
    w.bytes("MZ");
    w.padTo(0x3C);
    w.u32(0x40);
    // PE signature and COFF header.
    w.bytes(QByteArray("PE\0\0", 4));
    w.u16(0x014C);  // i386
    w.u16(1);       // sections
    w.u32(0);       // time stamp
    w.u32(0);       // symbol table
    w.u32(0);       // symbols
    w.u16(224);     // optional header size
    w.u16(0x0102);  // executable, 32-bit
    // Optional header (PE32).
    w.u16(0x10B);
    w.u8(1);
    w.u8(0);
    w.u32(0);        // code size
    w.u32(rawSize);  // initialised data
    w.u32(0);        // uninitialised data
    w.u32(0);        // entry point
    w.u32(0);        // base of code
    w.u32(kResourceRva);
    w.u32(0x400000);  // image base
    w.u32(kSectionAlignment);
    w.u32(kFileAlignment);
    w.u16(4);  // OS version
    w.u16(0);
    w.u16(0);  // image version
    w.u16(0);
    w.u16(4);  // subsystem version
    w.u16(0);
    w.u32(0);                                                                             // Win32 version
    w.u32(kResourceRva + alignUp(static_cast<quint32>(rsrc.size()), kSectionAlignment));  // image size
    w.u32(kFileAlignment);                                                                // headers size
    w.u32(0);                                                                             // checksum
    w.u16(2);                                                                             // GUI subsystem
    w.u16(0);
    w.u32(0x100000);  // stack reserve
    w.u32(0x1000);
    w.u32(0x100000);  // heap reserve
    w.u32(0x1000);
    w.u32(0);   // loader flags
    w.u32(16);  // data directories
    for (int i = 0; i < 16; ++i) {
        w.u32(i == 2 ? kResourceRva : 0);
        w.u32(i == 2 ? static_cast<quint32>(rsrc.size()) : 0);
    }
    // Section table.
    w.bytes(QByteArray(".rsrc\0\0\0", 8));
    w.u32(static_cast<quint32>(rsrc.size()));
    w.u32(kResourceRva);
    w.u32(rawSize);
    w.u32(kFileAlignment);
    w.u32(0);
    w.u32(0);
    w.u16(0);
    w.u16(0);
    w.u32(0x40000040);  // initialised data, readable
    w.padTo(kFileAlignment);
    w.bytes(rsrc);
    w.padTo(kFileAlignment + rawSize);
    return out;
}

}  // namespace karvo::tools
