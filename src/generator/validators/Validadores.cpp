/*
 * Holds the court's code tables as function-local static sets built once from space-separated
 * literals, plus helpers that pad a raw value into the court's written form before a set lookup.
 * ValidarDetalhamentoFR chains the two steps: it pads to three digits, then looks the result up.
 * VerificaFonteRecurso and VerificaDotacao report findings through the GenerationRun. The first
 * checks only the emptiness and length of the trimmed code. The second queries the run's auxiliary
 * dataset 4 and warns when the commitment's CATEC_ANT2 is empty.
 */
#include "generator/validators/Validadores.h"

#include "generator/engine/GenerationRun.h"
#include "shell/Funcoes.h"

#include <QSet>
#include <QStringList>

namespace karvo::generator {
namespace codigosTce {
namespace {

// Splits on single spaces and skips empty parts, so a doubled space or a trailing blank between
// the concatenated literals adds no empty code. A code that appears twice is kept once by the set.
QSet<QString> setOf(const char* codes) {
    QSet<QString> set;
    for (const QString& code : QString::fromLatin1(codes).split(u' ', Qt::SkipEmptyParts))
        set.insert(code);
    return set;
}

// The court's table of banking institutions.
const QSet<QString>& bancos() {
    // Built on the first call and kept for the rest of the program; C++ runs this initialisation
    // only once, even with concurrent first calls. Lookups compare whole strings, so the caller
    // must pass the three-character form from codigoBanco.
    static const QSet<QString> codes = setOf(
        "001 003 004 011 012 013 014 015 019 021 024 025 029 033 036 037 040 041 044 045 047 060 062 "
        "063 064 065 066 069 070 072 074 075 076 077 078 079 080 081 082 083 084 085 086 087 088 089 "
        "090 091 092 093 094 095 096 097 098 099 100 101 102 103 104 105 107 108 111 112 113 114 117 "
        "118 119 122 184 204 208 212 213 214 217 218 222 224 225 229 230 233 237 241 243 246 248 249 "
        "250 254 263 265 266 300 318 320 341 366 370 376 389 394 399 409 412 422 453 456 464 473 477 "
        "479 487 488 492 494 495 505 600 604 610 611 612 613 623 626 630 633 634 637 638 641 643 652 "
        "653 654 655 707 719 735 739 740 741 743 745 746 747 748 749 751 752 753 755 756 757 901");
    return codes;
}

const QSet<QString>& especificacoes() {
    static const QSet<QString> codes = setOf(
        "00 01 02 03 04 05 10 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 50 51 70 71 "
        "80 81 82 88 89 90 91 92 93 94");
    return codes;
}

// The table includes "000", so an empty detail, which codigoDetalhamento pads to "000", passes the
// check.
const QSet<QString>& detalhamentos() {
    static const QSet<QString> codes = setOf(
        "002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 017 019 020 021 023 024 025 027 "
        "028 029 031 032 036 037 049 050 051 052 053 056 057 061 071 072 073 074 501 502 503 504 505 "
        "000");
    return codes;
}

}  // namespace

QString codigoBanco(const QString& banco) {
    // Only the first three characters reach the padding, so "0341" is cut to "034" before it is
    // padded.
    return funcoes::StrZero(banco.left(3), 3);
}

QString codigoDetalhamento(const QString& detalhamento) {
    return funcoes::StrZero(detalhamento, 3);
}

QString codigoEspecificacao(const QString& especificacao) {
    // Trimmed before padding so surrounding blanks do not count toward the two characters: " 3 "
    // becomes "03".
    return funcoes_tce::STRZERO(especificacao.trimmed(), 2);
}

bool bancoAceito(const QString& codigo) {
    return bancos().contains(codigo);
}

bool grupoFonteAceito(const QString& grupo) {
    // Trimmed so " 1" is accepted. Anything else, including "01", is rejected.
    const QString g = grupo.trimmed();
    return g == u"1" || g == u"2";
}

bool especificacaoFonteAceita(const QString& codigo) {
    return especificacoes().contains(codigo);
}

bool detalhamentoFonteAceito(const QString& codigo) {
    return detalhamentos().contains(codigo);
}

}  // namespace codigosTce

bool ValidarDetalhamentoFR(const QString& codigo) {
    // Pads before the lookup, so "1" is checked as "001" and "" as "000", which the table accepts.
    return codigosTce::detalhamentoFonteAceito(codigosTce::codigoDetalhamento(codigo));
}

void VerificaFonteRecurso(GenerationRun& run, const QString& codFonte, const QString& conta) {
    // Trimmed first, so a code made only of blanks is reported as empty rather than as short.
    const QString codigo = codFonte.trimmed();
    const QString campo = QStringLiteral("Códigos da Fonte de Recurso");
    const QString resolver = QStringLiteral("VORNIS > Conta Corrente > Manutenção > Fonte de Recurso ");
    // Empty and short codes get different messages but point to the same screen. Only the length
    // is checked: "12345" (5 characters) is an error, while "123456" passes whatever it contains.
    if (codigo.isEmpty())
        run.erro(campo,
                 QStringLiteral("O código da Fonte de Recurso não pode ser vazio. Conta: \"%1\" ").arg(conta),
                 resolver);
    else if (codigo.size() <= 5)
        run.erro(campo, QStringLiteral("O código da Fonte de Recurso é inválido. Conta: \"%1\" ").arg(conta),
                 resolver);
}

void VerificaDotacao(GenerationRun& run, const QVariant& numEmpenho, const QString& nroEmpenho) {
    // Auxiliary dataset 4 belongs to the run and is shared, so it is closed at the end. The entity
    // and the commitment number bind, in that order, to the query's two placeholders.
    dataset::DataSet& q = run.CdsAux(4);
    run.ExecutaSQL(
        QStringLiteral("SELECT   dp.nempg,   dp.pkemp,   dp.Ficha,   dp.datae,   dp.catec_ant,   "
                       "dp.catec_ant2 FROM   DESPES DP   INNER JOIN DESDIS C ON C.FICHA = DP.FICHA   "
                       "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE   EXTRACT(YEAR FROM "
                       "DP.DATAE) <= 2013   AND C.BALCO LIKE '3211%'   AND CAST(DP.VADEM AS "
                       "NUMERIC(14,2)) > 0   and c.EMPRESA = ?  and DP.nempg = ?"),
        {run.ctx().entidade(), numEmpenho}, q);
    // With no row returned, the field also reads empty, so the warning covers both a blank
    // classification and a commitment the query did not find.
    if (funcoes::Empty(q.asString(QStringLiteral("CATEC_ANT2"))))
        run.advertencia(
            QStringLiteral("Dotação de 2013"),
            QStringLiteral("Alguns Empenhos de 2013 podem ocorrer inconsistências devido a sua validade para "
                           "este periodo e será necessário parametriza-lo conforme foi declarado em 2012. "
                           "Marque a opção nesta tela \"Preservar dotação antiga\" e altere o parametro. "
                           "Empenho: \"%1\"")
                .arg(nroEmpenho),
            QStringLiteral("Este Sistema > Configurações > Categoria Economica "));
    // Closed so the next user of dataset 4 does not see this result.
    q.close();
}

}  // namespace karvo::generator
