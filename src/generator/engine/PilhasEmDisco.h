#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace karvo::generator {

// Records put aside in numbered piles and read back pile by pile, each in the order put: a month's
// rows read once in the base's order and taken later by day or by key field. Each pile gathers in
// a small buffer that goes on to one temporary file when full, so that the month never sits in
// memory; without a temporary file the pieces stay in memory.
//
//   PilhasEmDisco dias(31);
//   QByteArray& b = dias.pilha(dia); b.append(...); dias.guardou(dia);  // one whole record
//   dias.le(dia, [](const QByteArray& pedaco) { ... });  // whole records only
class PilhasEmDisco {
  public:
    explicit PilhasEmDisco(int pilhas);
    ~PilhasEmDisco();
    PilhasEmDisco(const PilhasEmDisco&) = delete;
    PilhasEmDisco& operator=(const PilhasEmDisco&) = delete;

    // The pile's open buffer, to append one record to; then guardou().
    QByteArray& pilha(int pilha) { return m_pilhas[static_cast<size_t>(pilha)].aberta; }
    void guardou(int pilha) {
        Pilha& p = m_pilhas[static_cast<size_t>(pilha)];
        ++p.registros;
        if (p.aberta.size() >= kPedaco)
            fecha(p);
    }
    // The records put in the pile.
    qsizetype registros(int pilha) const { return m_pilhas[static_cast<size_t>(pilha)].registros; }
    // The pile's records, a piece at a time (each piece whole records), in the order put.
    void le(int pilha, const std::function<void(const QByteArray&)>& pedaco) const;
    // The pile's records all in `bytes`, read straight into it (its room is kept for the next
    // pile: a day after another needs no new allocation).
    void leTudo(int pilha, QByteArray& bytes) const;
    // Forgets the pile.
    void esquece(int pilha);

    static constexpr qsizetype kPedaco = 64 * 1024;

  private:
    struct Pedaco {
        qint64 posicao;  // in the file, or in m_naMemoria when `tamanho` is negative
        qint64 tamanho;
    };
    struct Pilha {
        QByteArray aberta;
        std::vector<Pedaco> pedacos;
        qsizetype registros = 0;
    };
    void fecha(Pilha& p);

    std::vector<Pilha> m_pilhas;
    std::unique_ptr<QTemporaryFile> m_arquivo;
    bool m_semArquivo = false;
    qint64 m_tamanho = 0;
    std::vector<QByteArray> m_naMemoria;
};

}  // namespace karvo::generator
