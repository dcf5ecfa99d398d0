// Checks 1 to 8 of the month analysis: suppliers, commitments, works, contracts, payment orders.
#include "generator/engine/AnaliseCnpjCpf.h"
#include "generator/engine/AnaliseSql.h"
#include "generator/engine/AnaliseVerificacoes.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator::analise {

namespace {

// Reads the named column of the current row and turns it into text through texto, so that every
// check below compares and concatenates column values the same way.
QString col(const db::Statement& row, const char* name) {
    return texto(row.value(QString::fromLatin1(name)));
}

}  // namespace

// Lists each supplier with at least one commitment dated in the requested month of the database's
// year (CADCLI.MEXER) for the chosen entity. The EXISTS subquery keeps a supplier with many
// commitments to a single row, ordered by supplier code.
QStringList verificaCnpjCpf(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              QStringLiteral("SELECT DESFOR.CODIF, DESFOR.NOME, DESFOR.INSMF, DESFOR.CODTIP FROM DESFOR "
                             "WHERE EXISTS (SELECT DESPES.CODIF FROM DESPES "
                             "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                             "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA "
                             "WHERE EXTRACT(MONTH FROM DESPES.DATAE) = ? "
                             "AND TABEMPRESA.EMPRESA = ? "
                             "AND EXTRACT(YEAR FROM DESPES.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "AND DESPES.CODIF = DESFOR.CODIF) "
                             "ORDER BY DESFOR.CODIF"),
              {p.mes, p.entidade}, [&](const db::Statement& row) {
                  // Type "01" is validated as a CNPJ and "02" as a CPF. Any other type, empty
                  // included, is reported without looking at the number at all: a supplier of type
                  // "03" with a well-formed number still gets "CPF/CNPJ inválido".
                  const QString tipo = col(row, "CODTIP");
                  const QString insmf = col(row, "INSMF");
                  QString ending;
                  if (tipo == QLatin1String("01")) {
                      if (!CNPJ(insmf))
                          ending = QStringLiteral(" com o CNPJ inválido");
                  } else if (tipo == QLatin1String("02")) {
                      if (!CPF(insmf))
                          ending = QStringLiteral(" com o CPF inválido");
                  } else {
                      ending = QStringLiteral(" com o CPF/CNPJ inválido");
                  }
                  // An ending left empty means the number passed its check, so the supplier adds
                  // no line.
                  if (!ending.isEmpty())
                      lines << QStringLiteral("Fornecedor: ") + seisDigitos(row.value(u"CODIF")) +
                                   QStringLiteral(" - ") + col(row, "NOME") + ending;
              });
    // An empty list means the check found nothing to report.
    return lines;
}

// Finds reinforcement commitments (REFORCO = 'S') with a nonzero value whose budget line belongs
// to the entity and whose date falls in the requested month. They are ordered by commitment number
// and then key.
QStringList verificaEmpenhosReforco(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral("SELECT DESPES.NEMPG, DESPES.TPEM, DESPES.DATAE, DESPES.FICHA, DESPES.VADEM "
                       "FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                       "WHERE DESPES.REFORCO = 'S' AND DESPES.VADEM <> 0 AND DESDIS.EMPRESA = ? "
                       "AND EXTRACT(MONTH FROM DESPES.DATAE) = ? "
                       "ORDER BY DESPES.NEMPG, DESPES.PKEMP"),
        {p.entidade, p.mes}, [&](const db::Statement& row) {
            // The two heading lines are added only before the first finding. A month without
            // reinforcements therefore returns an empty list, and three reinforcements return five
            // lines.
            if (lines.isEmpty())
                lines << QStringLiteral(
                             "Encontrados Empenhos de Reforço dentro do mês. Procedimento não permitido pelo "
                             "SAEPC (Sistema de Análise e Envio de Prestação de Contas)")
                      << QStringLiteral("Solução: Zerar o valor dos empenhos abaixo.");
            // The number goes through seisDigitos and the value through valorFormatado. Type, date
            // and budget line are printed as read.
            lines << QStringLiteral("Empenho: ") + seisDigitos(row.value(u"NEMPG")) + u'/' +
                         col(row, "TPEM") + QStringLiteral("   Data: ") + col(row, "DATAE") +
                         QStringLiteral("   Ficha: ") + col(row, "FICHA") + QStringLiteral("   Valor: ") +
                         valorFormatado(row.value(u"VADEM"));
        });
    return lines;
}

// Commitments of element '51' tied to a work, where the work's executing unit (CADOBRA.CODLO)
// differs from that of the commitment's budget line (DESDIS.CODLO). Only commitments dated in the
// month and the database's year are checked.
QStringList verificaUnidadeObra(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral("SELECT A.NEMPG, A.TPEM, B.CODLO AS CODLOOBRA, C.CODLO AS CODLODESDIS FROM DESPES A "
                       "INNER JOIN CADOBRA B ON B.NUMERO = A.CODOBRA "
                       "INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
                       "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = C.EMPRESA "
                       "WHERE A.ELEMENTO = '51' AND A.CODOBRA IS NOT NULL AND C.CODLO <> B.CODLO "
                       "AND EXTRACT(MONTH FROM A.DATAE) = ? "
                       "AND TABEMPRESA.EMPRESA = ? "
                       "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
                       "ORDER BY 1, 2"),
        {p.mes, p.entidade}, [&](const db::Statement& row) {
            lines << QStringLiteral("Empenho: ") + seisDigitos(row.value(u"NEMPG")) + u'/' +
                         col(row, "TPEM") + QStringLiteral(" - Unid.Executora da Obra (") +
                         col(row, "CODLOOBRA") +
                         QStringLiteral(") diferente da Unid.Executora do Empenho (") +
                         col(row, "CODLODESDIS") + u')';
        });
    return lines;
}

// Checks every work registered for the entity, whatever the month. A work adds one line per
// missing or invalid field, so a single work can produce several lines.
QStringList verificaCadastroObras(db::Transaction& tx, const Parametros& p) {
    static const QString invalido = QStringLiteral(
        " inválido, efetue a correção de acordo com o Layout do KARVO GGMMSSSS(Campo Numérico - GG: Graus, "
        "MM: Minutos, SSSS: Segundos)");
    static const QString naoInformado = QStringLiteral(" não informado");
    // A coordinate needs eight digits, whatever else it holds.
    const auto poucosDigitos = [](const QString& value) {
        // Non-digits are dropped before counting, and only the first eight digits are kept. So
        // "12°34'5678" passes with eight digits, "1234567" fails, and extra digits beyond eight
        // are never reported.
        return funcoes::OnlyDigit(value).left(8).trimmed().size() < 8;
    };
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral("SELECT C.SITUACAO, SUBSTRING(C.CODLO FROM 3 FOR 2) AS CODUNIDADE, "
                       "C.UNIDADE AS UNIDADEMEDIDA, C.QUANT AS QUANTIDADE, C.ANO AS ANOOBRA, "
                       "C.SEQUENCIAL AS CODOBRA, C.DESCRICAO AS ESPECIFICACAO, C.LAT_INICIAL AS LATITUDE, "
                       "C.LONG_INICIAL AS LONGITUDE, C.LOCALIZACAO AS LOCALIZACAO FROM CADOBRA C "
                       "INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA WHERE T.EMPRESA = ? "
                       "ORDER BY C.ANO, C.SEQUENCIAL"),
        {p.entidade}, [&](const db::Statement& row) {
            const QString obra =
                QStringLiteral("Obra: ") + seisDigitos(row.value(u"CODOBRA")) + u'/' + col(row, "ANOOBRA");
            // Each finding starts with the work's sequence number and year and names the field in
            // double quotes.
            const auto add = [&](const QString& campo, const QString& ending) {
                lines << obra + QStringLiteral(" com o campo \"") + campo + u'"' + ending;
            };
            // The fields are checked in a fixed order, so a work's lines always follow the order
            // Situação, unit, description, location, coordinates, measure, quantity.
            if (col(row, "SITUACAO").isEmpty())
                add(QStringLiteral("Situação"), naoInformado);
            if (col(row, "CODUNIDADE").isEmpty())
                add(QStringLiteral("Unidade Executora"), naoInformado);
            if (col(row, "ESPECIFICACAO").isEmpty())
                add(QStringLiteral("Descrição da Obra"), naoInformado);
            if (col(row, "LOCALIZACAO").isEmpty())
                add(QStringLiteral("Localização da Obra"), naoInformado);
            // An empty coordinate is reported only as not informed. Only a filled-in coordinate
            // goes on to the digit check, so each coordinate yields at most one line.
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

// Compares every commitment of the entity, in any month, with the contract it names. The inner
// join on CONTRATOS leaves out commitments without a matching contract. The commitment number is
// printed as read, without seisDigitos.
QStringList verificaFornecedorContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              QStringLiteral("SELECT A.NEMPG, A.CONTRATO, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMP, C.EMPRESA, "
                             "A.CODIF AS FORN_EMPENHO, D.CODIF AS FORN_CONTRATO FROM DESPES A "
                             "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                             "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
                             "INNER JOIN CONTRATOS D ON D.CODIGO = A.CONTRATO "
                             "WHERE A.CODIF <> D.CODIF AND C.EMPRESA = ? "
                             "ORDER BY A.NEMPG, A.PKEMP"),
              {p.entidade}, [&](const db::Statement& row) {
                  lines << QStringLiteral("Empenho: ") + col(row, "NEMPG") + QStringLiteral(" - Contrato: ") +
                               col(row, "CONTRATO") + QStringLiteral(" fornecedor do empenho (") +
                               col(row, "FORN_EMPENHO") +
                               QStringLiteral(") diferente do fornecedor do contrato (") +
                               col(row, "FORN_CONTRATO") + QStringLiteral(").");
              });
    return lines;
}

// Lists the entity's contracts whose term starts after it ends. In SQL a comparison with a missing
// date is not true, so contracts lacking either date are not listed here.
QStringList verificaVigenciaContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(
        tx,
        QStringLiteral("SELECT A.CODIGO FROM CONTRATOS A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                       "WHERE A.VIGENI > A.VIGENF AND B.EMPRESA = ? ORDER BY A.CODIGO"),
        {p.entidade}, [&](const db::Statement& row) {
            lines << QStringLiteral("Contrato: ") + col(row, "CODIGO") +
                         QStringLiteral(" com a Data Inicial maior que a Data Final da Vigência.");
        });
    return lines;
}

// A contract is checked only when a commitment of the requested month and year points to it. Its
// publication year is then compared with the database's year. Because of the join with DESPES, a
// contract is listed once for each such commitment.
QStringList verificaPublicacaoContrato(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    cadaLinha(tx,
              QStringLiteral("SELECT A.CODIGO, A.DTPUBL FROM CONTRATOS A "
                             "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                             "INNER JOIN DESPES C ON C.CONTRATO = A.CODIGO "
                             "WHERE EXTRACT(YEAR FROM A.DTPUBL) > (SELECT CADCLI.MEXER FROM CADCLI) "
                             "AND B.EMPRESA = ? "
                             "AND EXTRACT(MONTH FROM C.DATAE) = ? "
                             "AND EXTRACT(YEAR FROM C.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "ORDER BY A.CODIGO, C.PKEMP"),
              {p.entidade, p.mes}, [&](const db::Statement& row) {
                  lines << QStringLiteral("Contrato: ") + col(row, "CODIGO") +
                               QStringLiteral(" com a Data de Publicação (") + col(row, "DTPUBL") +
                               QStringLiteral(") maior que o exercício atual.");
              });
    return lines;
}

// Reaches the entity through the paid liquidation, its commitment and the commitment's budget
// line. Only the payment date's month is matched.
QStringList verificaHistoricoOP(db::Transaction& tx, const Parametros& p) {
    QStringList lines;
    // An order is listed once per liquidation it pays.
    cadaLinha(tx,
              QStringLiteral("SELECT A.ORDPGSEQ, A.PRODU FROM ORDPAG A "
                             "INNER JOIN SUBORD B ON B.ORDPG = A.ORDPG "
                             "INNER JOIN DESPES C ON C.PKEMP = B.PKEMP "
                             "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                             "WHERE EXTRACT(MONTH FROM A.DTPAG) = ? AND D.EMPRESA = ? "
                             "ORDER BY A.ORDPGSEQ, A.ORDPG, B.PKEMP, B.NUMSUB"),
              {p.mes, p.entidade}, [&](const db::Statement& row) {
                  // Trimming makes a history of only spaces count as empty.
                  if (col(row, "PRODU").trimmed().isEmpty())
                      lines << QStringLiteral("Ordem de Pagamento: ") + col(row, "ORDPGSEQ") +
                                   QStringLiteral(" com o campo Histórico vazio.");
              });
    return lines;
}

}  // namespace karvo::generator::analise
