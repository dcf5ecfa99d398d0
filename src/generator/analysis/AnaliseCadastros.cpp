// Checks 1 to 8 of the month analysis: suppliers, commitments, works, contracts, payment orders.
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "platform/db/Statement.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/Funcoes.h"

namespace karvo::generator::analise {

// Only suppliers of commitments dated in month p.mes of the exercise CADCLI.MEXER and belonging to
// entity p.entidade are checked. The CTE turns the month into its first day, so month 3 of 2014
// gives 2014-03-01. The range then runs from that day up to, but not including, 2014-04-01.
// DISTINCT keeps each supplier to one row, however many commitments it has that month.
QStringList verificaCnpjCpf(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              // The suppliers of the month's commitments: the month (of the exercise) read once
              // through the commitments' date index, not once per supplier.
              QStringLiteral("WITH M AS (SELECT DATEADD((CAST(? AS INTEGER) - 1) MONTH TO "
                             "CAST(CADCLI.MEXER || '-01-01' AS DATE)) AS INICIO FROM CADCLI) "
                             "SELECT DESFOR.* FROM DESFOR INNER JOIN (SELECT DISTINCT DESPES.CODIF FROM M "
                             "INNER JOIN DESPES ON DESPES.DATAE >= M.INICIO "
                             "AND DESPES.DATAE < DATEADD(1 MONTH TO M.INICIO) "
                             "inner join desdis on DESDIS.ficha = despes.ficha "
                             "inner join TABEMPRESA on tabempresa.empresa = desdis.empresa "
                             "WHERE tabempresa.empresa = ?) X ON X.CODIF = DESFOR.CODIF "
                             "ORDER BY DESFOR.CODIF"),
              {p.mes, p.entidade}, [&](const db::Statement& row) {
                  const QString tipo = col(row, "CODTIP");
                  const QString insmf = col(row, "INSMF");
                  QString ending;
                  // The type code decides the test. "01" is checked with funcoes::CNPJ and "02"
                  // with funcoes::CPF. Any other code, including an empty one, is reported without
                  // looking at INSMF at all.
                  if (tipo == QLatin1String("01")) {
                      if (!funcoes::CNPJ(insmf))
                          ending = QStringLiteral(" com o CNPJ inválido");
                  } else if (tipo == QLatin1String("02")) {
                      if (!funcoes::CPF(insmf))
                          ending = QStringLiteral(" com o CPF inválido");
                  } else {
                      ending = QStringLiteral(" com o CPF/CNPJ inválido");
                  }
                  // A supplier that passes leaves `ending` empty and adds no line, so there is at
                  // most one line per supplier.
                  if (!ending.isEmpty())
                      lines << QStringLiteral("Fornecedor: ") + seisDigitos(row.value(u"CODIF")) +
                                   QStringLiteral(" - ") + col(row, "NOME") + ending;
              });
    return lines;
}

// Lists the entity's reinforcement commitments (REFORCO = 'S') with a nonzero VADEM whose date
// falls in month p.mes of any year. The parameters are passed as entity, month, then meses.params,
// which is the order of the placeholders in the SQL; changing one order without the other would
// bind the wrong values.
QStringList verificaEmpenhosReforco(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // The month of any year, as the month's dates of each year too, which the date index reads.
    const MesDeCadaAno meses = mesEmCadaAno(tx, QStringLiteral("DESPES"), QStringLiteral("DATAE"),
                                            QStringLiteral("DESPES.DATAE"), p.mes);
    cadaLinha(
        tx,
        QStringLiteral("SELECT despes.* FROM   DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                       "WHERE despes.reforco = 'S' AND DESPES.vadem <> 0 AND DESDIS.EMPRESA= ? "
                       "AND extract(month from DESPES.DATAE) = ? AND (") +
            meses.condicao + QStringLiteral(") ORDER BY DESPES.NEMPG, DESPES.PKEMP"),
        QVariantList{p.entidade, p.mes} + meses.params, [&](const db::Statement& row) {
            // The two explanation lines go in only before the first finding. A month with no
            // reinforcement commitments therefore returns an empty list, and analisarMes drops the
            // check.
            if (lines.isEmpty())
                lines << QStringLiteral(
                             "Encontrados Empenhos de Reforço dentro do mês. Procedimento não permitido pelo "
                             "SAEPC (Sistema de Análise e Envio de Prestação de Contas)")
                      << QStringLiteral("Solução: Zerar o valor dos empenhos abaixo.");
            lines << QStringLiteral("Empenho: ") + seisDigitos(row.value(u"NEMPG")) + u'/' +
                         col(row, "TPEM") + QStringLiteral("   Data: ") + col(row, "DATAE") +
                         QStringLiteral("   Ficha: ") + col(row, "FICHA") + QStringLiteral("   Valor: ") +
                         valorFormatado(row.value(u"VADEM"));
        });
    return lines;
}

// Lists commitments of element '51' tied to a work whose executing unit (CADOBRA.CODLO) differs
// from the unit of the commitment's ficha (DESDIS.CODLO).
QStringList verificaUnidadeObra(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // The range's condition is appended after the month and year tests. Its dates follow p.mes and
    // p.entidade in the parameter list, matching the placeholders in that order.
    const FaixaDeDatas faixa = faixaDoMes(p, QStringLiteral("A.DATAE"));
    cadaLinha(
        tx,
        QStringLiteral("SELECT A.NEMPG, A.TPEM, B.codlo AS CODLOOBRA, C.codlo AS CODLODESDIS FROM DESPES A "
                       "INNER JOIN CADOBRA B ON B.numero = A.codobra "
                       "INNER JOIN DESDIS C ON C.ficha = A.FICHA "
                       "INNER JOIN TABEMPRESA ON tabempresa.empresa = c.empresa "
                       "WHERE A.ELEMENTO = '51' AND A.CODOBRA IS NOT NULL AND C.CODLO <> B.CODLO "
                       "AND EXTRACT(MONTH FROM A.DATAE) = ? "
                       "AND tabempresa.empresa = ? "
                       "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)") +
            faixa.condicao + QStringLiteral(" ORDER BY 1 "),
        QVariantList{p.mes, p.entidade} + faixa.datas, [&](const db::Statement& row) {
            // ORDER BY 1 sorts by NEMPG. A commitment whose ficha yields more than one joined row
            // is listed once per row.
            lines << QStringLiteral("Empenho: ") + seisDigitos(row.value(u"NEMPG")) + u'/' +
                         col(row, "TPEM") + QStringLiteral(" - Unid.Executora da Obra (") +
                         col(row, "CODLOOBRA") +
                         QStringLiteral(") diferente da Unid.Executora do Empenho (") +
                         col(row, "CODLODESDIS") + u')';
        });
    return lines;
}

// Checks every work of the entity, not only the month's. Each field that is missing or malformed
// adds its own line, so one work can give up to eight lines.
QStringList verificaCadastroObras(db::Transaction& tx, const Parametros& p) {
    static const QString invalido = QStringLiteral(
        " inválido, efetue a correção de acordo com o Layout do KARVO GGMMSSSS(Campo Numérico - GG: Graus, "
        "MM: Minutos, SSSS: Segundos)");
    static const QString naoInformado = QStringLiteral(" não informado");
    // A coordinate needs eight digits, whatever else it holds.
    const auto poucosDigitos = [](const QString& value) {
        // Only the first eight characters returned by funcoes::OnlyDigit are kept and then
        // trimmed. A result of seven characters such as "1234567" is flagged. Anything longer than
        // eight passes, because only its first eight characters are counted.
        return funcoes::OnlyDigit(value).left(8).trimmed().size() < 8;
    };
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral("SELECT C.SITUACAO,SUBSTRING(c.codlo FROM 3 FOR 2) as CodUnidade, "
                       "c.unidade AS UnidadeMedida, c.quant as Quantidade, c.ano AS ANOOBRA, "
                       "c.sequencial AS CODOBRA, c.descricao AS ESPECIFICACAO, c.lat_inicial as Latitude, "
                       "c.long_inicial as Longitude, c.localizacao as Localizacao FROM cadobra c "
                       "INNER JOIN TabEmpresa t ON T.empresa = C.empresa WHERE t.empresa = ? "
                       "ORDER BY c.ano, c.sequencial"),
        {p.entidade}, [&](const db::Statement& row) {
            const QString obra =
                QStringLiteral("Obra: ") + seisDigitos(row.value(u"CODOBRA")) + u'/' + col(row, "ANOOBRA");
            const auto add = [&](const QString& campo, const QString& ending) {
                lines << obra + QStringLiteral(" com o campo \"") + campo + u'"' + ending;
            };
            if (col(row, "SITUACAO").isEmpty())
                add(QStringLiteral("Situação"), naoInformado);
            if (col(row, "CODUNIDADE").isEmpty())
                add(QStringLiteral("Unidade Executora"), naoInformado);
            if (col(row, "ESPECIFICACAO").isEmpty())
                add(QStringLiteral("Descrição da Obra"), naoInformado);
            if (col(row, "LOCALIZACAO").isEmpty())
                add(QStringLiteral("Localização da Obra"), naoInformado);
            // The format test runs only on a non-empty value. Each coordinate therefore gets at
            // most one line: either "not informed" or "invalid", never both.
            const QString latitude = col(row, "LATITUDE");
            if (latitude.isEmpty())
                add(QStringLiteral("Latitude Inicial"), naoInformado);
            else if (poucosDigitos(latitude))
                add(QStringLiteral("Latitude Inicial"), invalido);
            const QString longitude = col(row, "LONGITUDE");
            if (longitude.isEmpty())
                add(QStringLiteral("Longitude Inicial"), naoInformado);
            else if (poucosDigitos(longitude))
                add(QStringLiteral("Longitude Inicial"), invalido);
            if (col(row, "UNIDADEMEDIDA").isEmpty())
                add(QStringLiteral("Unidade de Medida"), naoInformado);
            if (col(row, "QUANTIDADE").isEmpty())
                add(QStringLiteral("Quantidade"), naoInformado);
        });
    return lines;
}

// Compares the supplier of each of the entity's contract commitments, of every year, with the
// supplier of the contract it names. Each commitment whose CODIF differs is reported.
QStringList verificaFornecedorContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // The contracts lead the join (d.codigo || ''), so that the base reads their commitments through
    // the commitments' contract index instead of every commitment of every year.
    cadaLinha(tx,
              QStringLiteral("select a.nempg, a.contrato, extract(year from a.datae) as ano_emp, c.empresa, "
                             "a.codif as forn_empenho, d.codif as forn_contrato from despes a "
                             "inner join desdis b on b.ficha = a.ficha "
                             "inner join tabempresa c on c.empresa = b.empresa "
                             "inner join contratos d on d.codigo || '' = a.contrato "
                             "where a.codif <> d.codif and c.empresa = ? "
                             "order by a.nempg, a.pkemp"),
              {p.entidade}, [&](const db::Statement& row) {
                  // One line per mismatched commitment, ordered by commitment number and then by
                  // key. A contract appears as often as it has mismatched commitments.
                  lines << QStringLiteral("Empenho: ") + col(row, "NEMPG") + QStringLiteral(" - Contrato: ") +
                               col(row, "CONTRATO") + QStringLiteral(" fornecedor do empenho (") +
                               col(row, "FORN_EMPENHO") +
                               QStringLiteral(") diferente do fornecedor do contrato (") +
                               col(row, "FORN_CONTRATO") + QStringLiteral(").");
              });
    return lines;
}

// Lists the entity's contracts whose start date VIGENI is after their end date VIGENF. In SQL, a
// contract missing either date fails the comparison and is not listed.
QStringList verificaVigenciaContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              QStringLiteral("select a.* from contratos a inner join tabempresa b on b.empresa = a.empresa "
                             "where a.vigeni > a.vigenf and b.empresa = ? order by a.codigo"),
              {p.entidade}, [&](const db::Statement& row) {
                  lines << QStringLiteral("Contrato: ") + col(row, "CODIGO") +
                               QStringLiteral(" com a Data Inicial maior que a Data Final da Vigência.");
              });
    return lines;
}

// A contract is reached through the month's commitments of the exercise that name it. It is
// reported when its publication year is later than CADCLI.MEXER. It is listed once for each such
// commitment, hence the ordering by code and then commitment key.
QStringList verificaPublicacaoContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    const FaixaDeDatas faixa = faixaDoMes(p, QStringLiteral("c.datae"));
    cadaLinha(tx,
              QStringLiteral("select a.* from contratos a inner join tabempresa b on b.empresa = a.empresa "
                             "inner join despes c on c.contrato = a.codigo "
                             "where extract(year from a.dtpubl) > (select cadcli.mexer from cadcli)  "
                             "and b.empresa = ? "
                             "and extract(month from c.datae) = ? "
                             "and extract(year from c.datae) = (select cadcli.mexer from cadcli)") +
                  faixa.condicao + QStringLiteral(" order by a.codigo, c.pkemp"),
              QVariantList{p.entidade, p.mes} + faixa.datas, [&](const db::Statement& row) {
                  lines << QStringLiteral("Contrato: ") + col(row, "CODIGO") +
                               QStringLiteral(" com a Data de Publicação (") + col(row, "DTPUBL") +
                               QStringLiteral(") maior que o exercício atual.");
              });
    return lines;
}

QStringList verificaHistoricoOP(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // An order is listed once per liquidation it pays. The month of any year is also asked as the
    // month's dates of each year, and the orders lead the join (a.ordpg + 0), so that the base reads
    // the month's orders through the date index and their liquidations by order, not every link;
    // the entity's fichas are hashed once (d.ficha + 0).
    const MesDeCadaAno meses =
        mesEmCadaAno(tx, QStringLiteral("ORDPAG"), QStringLiteral("DTPAG"), QStringLiteral("a.dtpag"), p.mes);
    // The parameters are ordered month, meses.params, entity, matching where their placeholders
    // sit: the month test, the condition from mesEmCadaAno, then the entity test.
    cadaLinha(tx,
              QStringLiteral(
                  "select a.* from ordpag a inner join subord b on b.ordpg = a.ordpg + 0 "
                  "inner join despes c on c.pkemp = b.pkemp inner join desdis d on d.ficha + 0 = c.ficha "
                  "where extract(month from a.dtpag) = ? and (") +
                  meses.condicao +
                  QStringLiteral(") and d.empresa = ? "
                                 "order by a.ordpgseq, a.ordpg, b.pkemp, b.numsub"),
              QVariantList{p.mes} + meses.params + QVariantList{p.entidade}, [&](const db::Statement& row) {
                  // The history is trimmed first, so an order whose PRODU holds only spaces also
                  // counts as empty.
                  if (col(row, "PRODU").trimmed().isEmpty())
                      lines << QStringLiteral("Ordem de Pagamento: ") + col(row, "ORDPGSEQ") +
                                   QStringLiteral(" com o campo Histórico vazio.");
              });
    return lines;
}

}  // namespace karvo::generator::analise
