// Checks 9, 10, 13 and 14 of the month analysis: extra-budgetary fichas, carried-over commitments,
// sources of funds of the budget and the journal closing.
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator::analise {

// Lists the entity's extra-budgetary fichas whose BALCO does not start with 3211 and that lack a
// type, subtype or subtype breakdown. The left join keeps fichas whose COD_TIPOEXTRA matches no
// TIPO_EXTRA row, with all three codes null. Each missing code adds its own line.
QStringList verificaFichasExtra(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              QStringLiteral("SELECT E.EXTRA, TE.CODTIPO, TE.CODSUBTIPO, TE.CODDESDSUBTIPO FROM EXTRA E "
                             "left join TIPO_EXTRA TE ON TE.CODIGO = E.COD_TIPOEXTRA "
                             "WHERE E.BALCO NOT LIKE '3211%' AND E.EMPRESA = ? ORDER BY E.EXTRA"),
              {p.entidade}, [&](const db::Statement& row) {
                  const QString ficha = QStringLiteral("Ficha Extra: ") + col(row, "EXTRA");
                  if (funcoes::Empty(col(row, "CODTIPO")))
                      lines << ficha + QStringLiteral(" sem informação do Tipo.");
                  if (funcoes::Empty(col(row, "CODSUBTIPO")))
                      lines << ficha + QStringLiteral(" sem informação do SubTipo.");
                  if (funcoes::Empty(col(row, "CODDESDSUBTIPO")))
                      lines << ficha + QStringLiteral(" sem informação do Desdobramento do SubTipo.");
              });
    // The blank line and the instruction are appended only after at least one finding, so a clean
    // check stays empty and is dropped by analisarMes.
    if (!lines.isEmpty())
        lines << QStringLiteral(" ")
              << QStringLiteral(
                     "==> Para Corrigir (Neste Sistema) abra Menu Configurações - Tipo Ficha Extra - Procure "
                     "os "
                     "campos que estiverem faltando informação na coluna Tipo, SubTipo e Desdobramento do "
                     "Subtipo");
    return lines;
}

// Checks the carried-over commitments, meaning those whose ficha's BALCO starts with 3211, of
// every year. It tests minimum trimmed lengths of their previous-year fields: 6 for CODLO_ANT, 21
// for CFPRO_ANT and 12 for CATEC_ANT. For example, a CODLO_ANT of "02010" (five characters) is
// reported as invalid.
QStringList verificaRestosPagar(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // Every commitment is read (the base has no index on its ficha): the ficha joined as "+ 0" makes
    // the base hash the few carried-over fichas once instead of looking each commitment's ficha up.
    cadaLinha(tx,
              QStringLiteral("SELECT A.* FROM DESPES A INNER JOIN DESDIS B ON B.FICHA + 0 = A.FICHA "
                             "WHERE B.BALCO LIKE '3211%' AND B.EMPRESA = ? ORDER BY A.NEMPG, A.PKEMP"),
              {p.entidade}, [&](const db::Statement& row) {
                  const QString empenho =
                      QStringLiteral("Empenho: ") + col(row, "NEMPG") + u'/' + col(row, "ANO_RESTO");
                  if (col(row, "CODLO_ANT").trimmed().size() < 6)
                      lines << empenho + QStringLiteral(" com Unidade Executora inválida.");
                  if (col(row, "CFPRO_ANT").trimmed().size() < 21)
                      lines << empenho + QStringLiteral(" com Funcional inválida.");
                  if (col(row, "CATEC_ANT").trimmed().size() < 12)
                      lines << empenho + QStringLiteral(" com Categoria Econômica inválida.");
              });
    if (!lines.isEmpty())
        lines << QStringLiteral(
            "==> Para Corrigir abra o VORNIS - Empenho - Quadro do Dados do Resto a Pagar - Campos Local, "
            "Funcional e Natureza");
    return lines;
}

// Lists the entity's budget fichas in DESORC that have no DESDIS row of the same entity with the
// same FONINDUSO, FONGRUPO and FONCODIGO. For example, budget ficha 10 with source 1/2/3 is listed
// when its DESDIS row holds 1/2/4. The entity is passed twice, once for each placeholder.
QStringList verificaFonteRecurso(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral(
            "SELECT DesOrc.Ficha, DesOrc.FonIndUso, DesOrc.FonGrupo, DesOrc.FonCodigo FROM DesOrc   "
            "WHERE DesOrc.Empresa = ? AND DesOrc.Ficha NOT IN "
            "(SELECT DesDis.Ficha FROM DesDis WHERE DesDis.Ficha = DesOrc.Ficha "
            "AND DesDis.FonIndUso = DesOrc.FonIndUso AND DesDis.FonGrupo = DesOrc.FonGrupo "
            "AND DesDis.FonCodigo = DesOrc.FonCodigo AND DesDis.Empresa = ?) "
            "ORDER BY DesOrc.Ficha"),
        {p.entidade, p.entidade}, [&](const db::Statement& row) {
            if (lines.isEmpty())
                lines
                    << QStringLiteral(
                           "Atenção! Existe Despesa com a configuração da Fonte de Recurso divergente com o "
                           "orçamento.")
                    << QStringLiteral(
                           "Corrigir em VORNIS > Despesa > Fichas da Despesa > Manutenção de Ficha.");
            // The three source codes are joined with no separator between them.
            lines << QStringLiteral("Ficha: ") + col(row, "FICHA") + QStringLiteral(" - ") +
                         col(row, "FONINDUSO") + col(row, "FONGRUPO") + col(row, "FONCODIGO");
        });
    return lines;
}

// The check passes as soon as ConDia_Tce has any row for the entity, since FIRST 1 stops at the
// first one. Otherwise it returns its single warning line.
QStringList verificaFechamento(db::Transaction& tx, const Parametros& p) {
    bool fechou = false;
    cadaLinha(tx, QStringLiteral("SELECT FIRST 1 Sequencia FROM ConDia_Tce  WHERE UG = ?"), {p.entidade},
              [&](const db::Statement&) { fechou = true; });
    if (fechou)
        return {};
    return {
        QStringLiteral("Atenção! Não foi realizado nenhum fechamento mensal nesta Entidade. Acione em VORNIS "
                       "> Diário / Razão")};
}

}  // namespace karvo::generator::analise
