/*
 * Derives the account identity CTB writes from a registry account and accumulates balances per
 * account, per account and source, and totals for the run and per source. The private finders keep
 * a hash from a key string to a position in a list kept in insertion order, and append an all-zero
 * row when the key is absent; callers then add into the returned reference. `atualizarMes` and
 * `atualizarAnterior` send an amount both to its source's totals and to the run totals. `contas`
 * and `totaisPorFonte` return sorted copies, so stored positions never move.
 */
#include "generator/treasury/SaldosCtb.h"

#include "shell/Funcoes.h"

#include <algorithm>

namespace karvo::generator::ctb {

using namespace funcoes;

QString ContaCtb::chave() const {
    // The '|' separators keep the parts apart in the key, which matters because `digVerif` can be
    // blank.
    return banco + u'|' + agencia + u'|' + conta + u'|' + digVerif + u'|' + tipoConta;
}

ContaCtb identidadeCtb(const ContaRegistro& r, const QString& contaTce) {
    ContaCtb id;
    // `tipoConta` is `StrZero` of the untrimmed class, while the class tests below compare the
    // trimmed value.
    id.tipoConta = StrZero(r.classe, 2);
    const QString classe = r.classe.trimmed();
    // Fills each part with one digit at its field width; for example '9' gives
    // 999/9999/999999999999/9.
    const auto fixa = [&id](QChar digit) {
        id.banco = QString(3, digit);
        id.agencia = QString(4, digit);
        id.conta = QString(12, digit);
        id.digVerif = QString(1, digit);
    };
    // Classes 3, 4 and 5 are tested before `contaTce`, so they get the fixed identity whatever
    // `contaTce` holds.
    if (classe == u"3") {
        fixa(u'9');
    } else if (classe == u"4") {
        fixa(u'8');
    } else if (classe == u"5") {
        fixa(u'7');
    } else if (contaTce == u"S") {
        id.banco = StrZero(r.banco.left(3), 3);
        id.agencia = StrZero(OnlyDigit(r.agenciaXml).left(4), 4);
        id.conta = StrZero(OnlyDigit_Carac(r.contaXml), 12);
        id.digVerif = OnlyDigit_Carac(r.dvContaXml).left(1);
    } else {
        id.banco = StrZero(r.banco.left(3), 3);
        id.agencia = StrZero(OnlyDigit(r.agencia).left(4), 4);
        const QString c = OnlyDigit_Carac(r.conta);
        const QString semBrancos = AllTrim(c);
        // Drops the last character of the trimmed account string and pads the rest to 12. The
        // check digit comes from the last character of the untrimmed string.
        id.conta = StrZero(semBrancos.left(semBrancos.size() - 1), 12);
        id.digVerif = Right(c, 1);
    }
    return id;
}

TipoSaldo tipoSaldo(const QString& tipoConta) {
    if (tipoConta == u"01")
        return TipoSaldo::Banco;
    if (tipoConta == u"02" || tipoConta == u"04" || tipoConta == u"05")
        return TipoSaldo::Vinculado;
    if (tipoConta == u"03")
        return TipoSaldo::Caixa;
    // `Nenhum` is ignored by `somaMes` and `somaAnterior`, but `totalFonte` still creates the
    // source row.
    return TipoSaldo::Nenhum;
}

void Totais::somaMes(TipoSaldo tipo, const Decimal& valor) {
    switch (tipo) {
        case TipoSaldo::Banco:
            mesBanco += valor;
            break;
        case TipoSaldo::Vinculado:
            mesVinculado += valor;
            break;
        case TipoSaldo::Caixa:
            mesCaixa += valor;
            break;
        case TipoSaldo::Nenhum:
            break;
    }
}

void Totais::somaAnterior(TipoSaldo tipo, const Decimal& valor) {
    switch (tipo) {
        case TipoSaldo::Banco:
            anteriorBanco += valor;
            break;
        case TipoSaldo::Vinculado:
            anteriorVinculado += valor;
            break;
        case TipoSaldo::Caixa:
            anteriorCaixa += valor;
            break;
        case TipoSaldo::Nenhum:
            break;
    }
}

// Positions in `m_indiceConta` stay valid because rows are only appended. A returned reference can
// go stale after a later insertion, because the list may reallocate.
SaldosCtb::LinhaConta& SaldosCtb::linhaConta(const ContaCtb& conta) {
    const QString chave = conta.chave();
    const auto it = m_indiceConta.constFind(chave);
    if (it != m_indiceConta.cend())
        return m_contas[it.value()];
    m_indiceConta.insert(chave, m_contas.size());
    m_contas.append(LinhaConta{conta, Saldos(), {}});
    return m_contas.last();
}

Saldos& SaldosCtb::conta(const ContaCtb& conta) {
    return linhaConta(conta).saldos;
}

Saldos& SaldosCtb::fonte(const ContaCtb& conta, const QString& codFonte) {
    LinhaConta& linha = linhaConta(conta);
    // Both the stored code and the key use the first six characters, so codes that share those
    // characters share one row.
    const QString fonte = codFonte.left(6);
    // The account key is part of the key, so the same source under two accounts gets separate
    // rows. The stored value is a position in that account's `fontes`.
    const QString chave = conta.chave() + u'|' + fonte;
    const auto it = m_indiceFonte.constFind(chave);
    if (it != m_indiceFonte.cend())
        return linha.fontes[it.value()].saldos;
    m_indiceFonte.insert(chave, linha.fontes.size());
    linha.fontes.append(LinhaFonte{fonte, Saldos()});
    return linha.fontes.last().saldos;
}

Totais& SaldosCtb::totalFonte(const QString& codFonte) {
    // Creating `m_totais` here is what lets `atualizarMes` and `atualizarAnterior` dereference it
    // right after calling this.
    if (!m_totais)
        m_totais = Totais();
    const QString fonte = codFonte.left(6);
    const auto it = m_indiceTotalFonte.constFind(fonte);
    if (it != m_indiceTotalFonte.cend())
        return m_totaisFonte[it.value()].second;
    m_indiceTotalFonte.insert(fonte, m_totaisFonte.size());
    m_totaisFonte.append({fonte, Totais()});
    return m_totaisFonte.last().second;
}

void SaldosCtb::atualizarMes(const QString& tipoConta, const QString& codFonte, const Decimal& valor) {
    const TipoSaldo tipo = tipoSaldo(tipoConta);
    totalFonte(codFonte).somaMes(tipo, valor);
    // Relies on `totalFonte` on the line above having set `m_totais`.
    m_totais->somaMes(tipo, valor);
}

void SaldosCtb::atualizarAnterior(const QString& tipoConta, const QString& codFonte, const Decimal& valor) {
    const TipoSaldo tipo = tipoSaldo(tipoConta);
    totalFonte(codFonte).somaAnterior(tipo, valor);
    m_totais->somaAnterior(tipo, valor);
}

QList<SaldosCtb::LinhaConta> SaldosCtb::contas() const {
    // Every part but the check digit has a fixed width, so ordering by the key string orders by
    // bank, then agency, then account; for example 001|… sorts before 999|….
    QList<LinhaConta> ordenadas = m_contas;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const LinhaConta& a, const LinhaConta& b) {
        return a.conta.chave() < b.conta.chave();
    });
    for (LinhaConta& linha : ordenadas)
        std::stable_sort(linha.fontes.begin(), linha.fontes.end(),
                         [](const LinhaFonte& a, const LinhaFonte& b) { return a.codFonte < b.codFonte; });
    return ordenadas;
}

QList<QPair<QString, Totais>> SaldosCtb::totaisPorFonte() const {
    // Sorts a copy by the six-character source code, leaving the index positions intact.
    QList<QPair<QString, Totais>> ordenados = m_totaisFonte;
    std::stable_sort(
        ordenados.begin(), ordenados.end(),
        [](const QPair<QString, Totais>& a, const QPair<QString, Totais>& b) { return a.first < b.first; });
    return ordenados;
}

}  // namespace karvo::generator::ctb
