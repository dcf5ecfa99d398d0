#pragma once

// How AOP keeps a month's annulments until it writes them: staged by their keys (equal keys add
// up, the file is written in key order at the end), and the detail rows of a group of annulling
// orders read ahead by key.

#include "generator/budget/Empenhos.h"
#include "generator/budget/OrdensPagamento.h"
#include "generator/engine/RecordLayout.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/core/Decimal.h"
#include "platform/db/Statement.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace karvo::generator::aop {

// --- staging ---------------------------------------------------------------------------------
// A month can stage tens of thousands of annulments: keys and kept texts are packed in bytes.

// A staging key: its parts one after another in one byte array that orders as the list of the
// parts would (part by part, each as QString orders them: by UTF-16 unit, an ended part first).
class Chave {
  public:
    // A part as it is: each UTF-16 unit in UTF-8's byte pattern, which keeps the units' order and
    // gives a zero byte only for the unit 0, written 0x00 0xFF; then 0x00, which sorts before any
    // unit. No part begins with 0xFF, so a part ended by 0x00 also sorts before the same part
    // followed by a unit 0.
    Chave& texto(QStringView v) {
        for (const QChar c : v) {
            const char16_t u = c.unicode();
            if (u == 0)
                m_bytes.append('\0').append('\xFF');
            else if (u < 0x80)
                m_bytes.append(char(u));
            else if (u < 0x800)
                m_bytes.append(char(0xC0 | u >> 6)).append(char(0x80 | (u & 0x3F)));
            else
                m_bytes.append(char(0xE0 | u >> 12))
                    .append(char(0x80 | (u >> 6 & 0x3F)))
                    .append(char(0x80 | (u & 0x3F)));
        }
        m_bytes.append('\0');
        return *this;
    }
    // A number's part: the text trimmed and right-justified with '0' to 24 characters (a longer one
    // whole), so that it orders as the court's zero-padded number, whatever its length. The leading
    // '0's go as their count: after the same count, the rest decides; with fewer of them, the part
    // is less when what follows them is less than '0' (or nothing) and greater otherwise.
    Chave& numero(QStringView v) {
        const QStringView t = v.trimmed();
        qsizetype zeros = 0;
        while (zeros < t.size() && t[zeros] == u'0')
            ++zeros;
        const QStringView resto = t.sliced(zeros);
        const bool menor = resto.isEmpty() || resto.front().unicode() < u'0';
        m_bytes.append(menor ? '\1' : '\2');
        contagem(quint64(std::max<qsizetype>(24 - t.size(), 0) + zeros), !menor);
        return texto(resto);
    }
    // A copy no larger than its bytes, for a map's node.
    QByteArray bytes() const { return QByteArray(m_bytes.constData(), m_bytes.size()); }

  private:
    // A count that orders as its value (its length in bytes, then its bytes, most significant
    // first), or the other way round.
    void contagem(quint64 n, bool decrescente) {
        const int inverte = decrescente ? 0xFF : 0;
        int tamanho = 0;
        for (quint64 r = n; r != 0; r >>= 8)
            ++tamanho;
        m_bytes.append(char(tamanho ^ inverte));
        for (int i = tamanho - 1; i >= 0; --i)
            m_bytes.append(char(int(n >> (8 * i) & 0xFF) ^ inverte));
    }

    QByteArray m_bytes;
};

QString ordemData(const QDate& d);
// A date column's value; null is an invalid date, which the file writes blank as it would null.
QDate dataDe(const QVariant& v);

// Texts kept until the file is written, in one byte array: each as its length and its UTF-8 (half
// the UTF-16 of the rows' Latin text), or its UTF-16 when UTF-8 would not give it back unit for
// unit (a lone surrogate; a leading byte-order mark, which the decoding drops).
class Textos {
  public:
    Textos() = default;
    Textos(std::initializer_list<QString> textos) {
        for (const QString& t : textos)
            acrescenta(t);
        m_bytes.squeeze();
    }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    QStringList lista() const {
        QStringList out;
        qsizetype i = 0;
        while (i < m_bytes.size()) {
            quint64 cabeca = 0;
            for (int desloca = 0;; desloca += 7) {
                const auto b = quint8(m_bytes[i++]);
                cabeca |= quint64(b & 0x7F) << desloca;
                if ((b & 0x80) == 0)
                    break;
            }
            const auto tamanho = qsizetype(cabeca >> 1);
            const char* bytes = m_bytes.constData() + i;
            if ((cabeca & 1) != 0) {
                QString t(tamanho / 2, Qt::Uninitialized);
                std::memcpy(t.data(), bytes, size_t(tamanho));
                out << t;
            } else {
                out << QString::fromUtf8(bytes, tamanho);
            }
            i += tamanho;
        }
        return out;
    }

  private:
    void acrescenta(const QString& t) {
        QByteArray bytes = t.toUtf8();
        const bool utf16 = QString::fromUtf8(bytes) != t;
        if (utf16)
            bytes = QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
        quint64 cabeca = quint64(bytes.size()) << 1 | (utf16 ? 1 : 0);
        do {
            const auto b = char(cabeca & 0x7F);
            cabeca >>= 7;
            m_bytes.append(cabeca != 0 ? char(b | 0x80) : b);
        } while (cabeca != 0);
        m_bytes.append(bytes);
    }

    QByteArray m_bytes;
};

struct Movimento {  // records 12 and 13
    Textos conta;   // unit, bank, agency, account, class, document number; then the document's type
    QString fonte;
    Decimal valorDocumento, anulado;
    QDate emissao;
};
struct Liquidacao {  // record 11 (unwritten when it stands for an order row without liquidation)
    bool escrita = true;
    QString numero;  // as the file writes it
    QDate data;
    Decimal anulado;
    std::map<QByteArray, Movimento> movimentos;
    std::map<QString, Decimal> retencoes;  // by type
};
struct Anulacao {  // record 10
    // The first row's: the classification (one copy shared by the annulments of equal ones), the
    // commitment, order and annulment numbers and the annulment's date.
    Valores classificacao;
    Textos numeros;
    QDate dataAnulacao;
    // The last row's: order type, inscription, creditor's name, type and CPF/CNPJ, the order's own
    // text and extra-budgetary number; the issue date and the order's value.
    Textos ordem;
    QDate emissao;
    Decimal valorOp;
    Decimal anulado;
    std::map<QByteArray, Liquidacao> liquidacoes;

    QString nroOp() const { return numeros.lista().at(1); }
};
struct Staging {
    std::map<QByteArray, Anulacao> anulacoes;
    std::map<QByteArray, Valores> classificacoes;  // one copy of each
};

// The record-10 row of a key, created empty the first time.
Anulacao& anulacao(Staging& staging, const Valores& classificacao, const QString& nroEmpenho,
                   const QString& nroOp, const QDate& data, const QString& numero);

Liquidacao& liquidacao(Anulacao& a, const QString& numeroInteiro, const QString& numero, const QDate& data);
// The row an order row without liquidation hangs its movements and retentions under: its own,
// never written. Its empty key sorts before any liquidation's.
Liquidacao& semLiquidacao(Anulacao& a);

// The account with its check digit as one number: a bank account's as the validator gives them
// (the same as the payment-order file), a cash or ledger-kept account as it is.
QString contaComDigito(const IdentidadeConta& id);

template <class Row>
void movimento(Liquidacao& l, const QString& unidade, const Row& r, const IdentidadeConta& id,
               const QString& nrDocumento, const Decimal& valor, const Decimal& valorDocumento,
               const QDate& emissao) {
    const QString documento = ordens::numeroDocumento(nrDocumento);
    const QString conta = contaComDigito(id);
    Chave chave;
    chave.numero(unidade)
        .numero(id.banco)
        .numero(id.agencia)
        .numero(conta)
        .numero(id.tipoConta)
        .texto(documento);
    Movimento& m = l.movimentos[chave.bytes()];
    if (m.conta.isEmpty()) {
        m.conta = {unidade, id.banco, id.agencia, conta, id.tipoConta, documento, r.texto("TIPODOCUMENTO")};
        m.valorDocumento = valorDocumento;
    }
    m.emissao = emissao;
    m.anulado += valor;
    m.fonte = r.texto("FONTERECURSO");
}

// --- rows read ahead ---------------------------------------------------------------------------
// The annulling orders are read in groups: each of their detail queries runs once for a group, for
// all its orders (their keys in an IN list), and its rows wait here, by key, until each order of
// the group is staged in turn.

// A row read ahead, read by column name as the cursor's own row is (empenhos::Linha).
class Registro {
  public:
    Registro(const db::Statement& colunas, const QVariant* valores)
        : m_colunas(&colunas), m_valores(valores) {}
    QVariant valor(const char* name) const {
        const int i = empenhos::coluna(*m_colunas, name);
        return i < 0 ? m_colunas->value(QString::fromLatin1(name)) : m_valores[i];
    }
    QString texto(const char* name) const { return valor(name).toString().trimmed(); }
    Decimal decimal(const char* name) const { return empenhos::decimalDe(valor(name)); }

  private:
    const db::Statement* m_colunas;
    const QVariant* m_valores;
};

// A key of the rows read ahead: an order and a commitment number (0 where the query has none).
using ChaveLote = std::pair<qint64, qint64>;

// The rows of one query for a group of orders, in the query's order, by key.
class Tabela {
  public:
    // Reads every row (each shown to `cadaLinha` when given); the key is the integer columns `chave`
    // and `empenho` (when given): rows with a null key are left out, as no order's "=" would take them.
    void le(db::Statement& q, const char* chave, const char* empenho = nullptr,
            const std::function<void(const Registro&)>& cadaLinha = {}) {
        m_colunas = &q;
        m_valores.clear();
        m_indice.clear();
        m_largura = 0;
        while (q.next()) {
            if (m_largura == 0)
                m_largura = q.columnCount();
            const qsizetype linha = qsizetype(m_valores.size()) / m_largura;
            for (int i = 0; i < m_largura; ++i)
                m_valores.push_back(q.value(i));
            const Registro r = registro(linha);
            if (cadaLinha)
                cadaLinha(r);
            const QVariant k = r.valor(chave);
            const QVariant n = empenho ? r.valor(empenho) : QVariant(0);
            if (k.isNull() || n.isNull())
                continue;
            m_indice[{k.toLongLong(), n.toLongLong()}].append(linha);
        }
        q.close();
    }
    QList<Registro> linhas(const ChaveLote& chave) const {
        QList<Registro> out;
        const auto it = m_indice.constFind(chave);
        if (it != m_indice.cend())
            for (const qsizetype linha : *it)
                out.append(registro(linha));
        return out;
    }

  private:
    Registro registro(qsizetype linha) const {
        return Registro(*m_colunas, m_valores.data() + linha * m_largura);
    }

    const db::Statement* m_colunas = nullptr;
    int m_largura = 0;
    std::vector<QVariant> m_valores;
    QHash<ChaveLote, QList<qsizetype>> m_indice;
};

// Orders per group: each key list of a group's queries is this long (padded with its last key), so
// that each query is prepared once.
constexpr int kLote = 16;

// The key list of a group: its orders' numbers, padded to kLote with the last one.
QVariantList chaves(const QList<QVariant>& ordens);

// An order and a commitment number as a key; none when the number is null (no "=" takes it).
std::optional<ChaveLote> chave(const QVariant& ordem, const QVariant& nroEmpenho);

}  // namespace karvo::generator::aop
