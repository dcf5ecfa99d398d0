#pragma once

// A row's values packed into bytes, to lie beside the engine's spools (TextSpool, PilhasEmDisco)
// until the file's turn for them, and read back in the same order. Numbers and plain records go as
// they lie in memory; bytes and texts after their length, in the width the writer chooses (a
// writer's own format stays as it is on disk); a text is encoded straight into the row, with no
// string made for it.
//
//   QByteArray linha;
//   Empacota(linha).numero(ficha).texto<quint16>(utf8, nome).textoAoFim(utf8, descricao);
//   Desempacota d(linha);
//   const qint64 ficha = d.numero<qint64>();
//   const QString nome = QString::fromUtf8(d.bytes<quint16>());
//   const QString descricao = QString::fromUtf8(d.resto());

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace karvo::generator {

// Appends to a row (the bytes given, which keep what they held).
class Empacota {
  public:
    explicit Empacota(QByteArray& linha) : m_b(linha) {}

    // A number, or any record copied as it lies in memory.
    template <class T>
    Empacota& numero(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_b.append(reinterpret_cast<const char*>(&v), qsizetype(sizeof v));
        return *this;
    }
    // Bytes as they are, with no length before them.
    Empacota& bruto(QByteArrayView v) {
        m_b.append(v.data(), v.size());
        return *this;
    }
    // Bytes after their length, written as an L.
    template <class L>
    Empacota& bytes(QByteArrayView v) {
        numero(L(v.size()));
        return bruto(v);
    }
    // A text in UTF-8 after its length in bytes, written as an L.
    template <class L>
    Empacota& texto(QStringEncoder& utf8, QStringView t) {
        const qsizetype inicio = m_b.size();
        constexpr qsizetype kTamanho = sizeof(L);
        m_b.resize(inicio + kTamanho + utf8.requiredSpace(t.size()));
        char* const texto = m_b.data() + inicio + kTamanho;
        const qsizetype n = utf8.appendToBuffer(texto, t) - texto;
        const L tamanho = L(n);
        std::memcpy(m_b.data() + inicio, &tamanho, sizeof tamanho);
        m_b.resize(inicio + kTamanho + n);
        return *this;
    }
    // A text in UTF-8 with no length: the row's last value, read back with Desempacota::resto().
    Empacota& textoAoFim(QStringEncoder& utf8, QStringView t) {
        const qsizetype inicio = m_b.size();
        m_b.resize(inicio + utf8.requiredSpace(t.size()));
        m_b.resize(utf8.appendToBuffer(m_b.data() + inicio, t) - m_b.constData());
        return *this;
    }

  private:
    QByteArray& m_b;
};

// Reads a row back, value by value, in the order it was packed. Never reads past its end: a number
// cut short reads as zero, bytes cut short as those that are there.
class Desempacota {
  public:
    explicit Desempacota(QByteArrayView linha) : m_p(linha.data()), m_fim(linha.data() + linha.size()) {}

    template <class T>
    T numero() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (m_fim - m_p >= qsizetype(sizeof v)) {
            std::memcpy(&v, m_p, sizeof v);
            m_p += sizeof v;
        } else {
            m_p = m_fim;
        }
        return v;
    }
    // The next `n` bytes as they are (fewer at the row's end).
    QByteArrayView bruto(qsizetype n) {
        const QByteArrayView v(m_p, std::clamp<qsizetype>(n, 0, m_fim - m_p));
        m_p += v.size();
        return v;
    }
    // Bytes after their length, written as an L.
    template <class L>
    QByteArrayView bytes() {
        return bruto(qsizetype(numero<L>()));
    }
    // What is left of the row.
    QByteArrayView resto() { return bruto(m_fim - m_p); }

    // Whether the whole row was read.
    bool fim() const { return m_p >= m_fim; }
    // Where the reading is, from the row's start.
    const char* onde() const { return m_p; }

  private:
    const char* m_p;
    const char* m_fim;
};

}  // namespace karvo::generator
