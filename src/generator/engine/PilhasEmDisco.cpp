/*
 * Keeps each pile as a list of closed pieces plus an open buffer: fecha puts a full buffer at the
 * end of one temporary file shared by every pile, or into m_naMemoria when the file cannot take
 * it, and records where it went. Reading replays the pieces in order and then the open buffer, so
 * records come back in the order they were put.
 */
#include "generator/engine/PilhasEmDisco.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace karvo::generator {

PilhasEmDisco::PilhasEmDisco(int pilhas) : m_pilhas(static_cast<size_t>(std::max(pilhas, 0))) {}

PilhasEmDisco::~PilhasEmDisco() = default;

void PilhasEmDisco::fecha(Pilha& p) {
    // The file is made on the first close only; if it fails to open, m_semArquivo stops any retry
    // and every later piece stays in memory.
    if (!m_arquivo && !m_semArquivo) {
        m_arquivo = std::make_unique<QTemporaryFile>();
        m_semArquivo = !m_arquivo->open();
    }
    // A failed seek or short write also sends this piece to memory, stored as its index in
    // m_naMemoria with size -1; m_tamanho grows only when the write succeeds.
    if (!m_semArquivo && m_arquivo->seek(m_tamanho) && m_arquivo->write(p.aberta) == p.aberta.size()) {
        p.pedacos.push_back({m_tamanho, p.aberta.size()});
        m_tamanho += p.aberta.size();
    } else {
        p.pedacos.push_back({qint64(m_naMemoria.size()), -1});
        m_naMemoria.push_back(p.aberta);
    }
    // The buffer stays for the pile's next records (one that went to memory is copied first).
    p.aberta.resize(0);
}

void PilhasEmDisco::le(int pilha, const std::function<void(const QByteArray&)>& pedaco) const {
    const Pilha& p = m_pilhas[static_cast<size_t>(pilha)];
    QByteArray bytes;
    for (const Pedaco& d : p.pedacos) {
        if (d.tamanho < 0) {
            pedaco(m_naMemoria[static_cast<size_t>(d.posicao)]);
            continue;
        }
        bytes.resize(d.tamanho);
        if (!m_arquivo->seek(d.posicao) || m_arquivo->read(bytes.data(), d.tamanho) != d.tamanho)
            throw std::runtime_error("não foi possível reler o arquivo temporário dos lançamentos");
        pedaco(bytes);
    }
    // The open buffer holds the newest records, so it comes last.
    if (!p.aberta.isEmpty())
        pedaco(p.aberta);
}

void PilhasEmDisco::leTudo(int pilha, QByteArray& bytes) const {
    const Pilha& p = m_pilhas[static_cast<size_t>(pilha)];
    qint64 total = p.aberta.size();
    for (const Pedaco& d : p.pedacos)
        total += d.tamanho < 0 ? m_naMemoria[static_cast<size_t>(d.posicao)].size() : d.tamanho;
    // A shared or too small array is replaced; otherwise resize keeps the room it already has.
    if (total > bytes.capacity() || !bytes.isDetached())
        bytes = QByteArray(total, Qt::Uninitialized);
    else
        bytes.resize(total);
    char* destino = bytes.data();
    for (size_t k = 0; k < p.pedacos.size(); ++k) {
        const Pedaco& d = p.pedacos[k];
        if (d.tamanho < 0) {
            const QByteArray& m = m_naMemoria[static_cast<size_t>(d.posicao)];
            std::memcpy(destino, m.constData(), size_t(m.size()));
            destino += m.size();
            continue;
        }
        // Pieces one after the other in the file are read at once.
        qint64 tamanho = d.tamanho;
        // All piles share one file, so a piece follows the one before it only when no other pile
        // closed in between; e.g. (0, 65536) and (65536, 70000) become one read of 135536 bytes.
        while (k + 1 < p.pedacos.size() && p.pedacos[k + 1].tamanho >= 0 &&
               p.pedacos[k + 1].posicao == d.posicao + tamanho)
            tamanho += p.pedacos[++k].tamanho;
        if (!m_arquivo->seek(d.posicao) || m_arquivo->read(destino, tamanho) != tamanho)
            throw std::runtime_error("não foi possível reler o arquivo temporário dos lançamentos");
        destino += tamanho;
    }
    std::memcpy(destino, p.aberta.constData(), size_t(p.aberta.size()));
}

void PilhasEmDisco::esquece(int pilha) {
    m_pilhas[static_cast<size_t>(pilha)] = Pilha();
}

}  // namespace karvo::generator
