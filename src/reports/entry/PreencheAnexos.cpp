/*
 * Fills annexes VII, VIII and XXXII from liquidation data for one month of the exercise year, for
 * one entity or every entity. MontaDadosAnexos validates the month, year and entity, and prepares
 * one statement per field group. It computes every entity's values before writing and counts the
 * stored rows with typed values it would replace, asking confirmaSubstituicao about them. It then
 * edits or appends one row per entity and commits through confirmChanges. Any exception rolls back
 * the transaction and cancels the dataset's pending changes.
 */
#include "reports/entry/PreencheAnexos.h"

#include "platform/core/Decimal.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ErrorExplanations.h"

#include <QDate>
#include <vector>

namespace karvo::reports {

namespace {

struct Area {
    const char* palavra;  // the area word; its first two letters are the field prefix
    const char* filtroPatronal;
    const char* filtroServidores;
};

// The areas in the order they are filled. Employees' contributions are read from the extra-budgetary
// records; those of the other insured from ledger account 218810102.
const Area kAreas[] = {
    {"EDUCACAO",
     " AND DESDIS.FUNCAO CONTAINING '12' AND ((UPPER(DESDIS.TIPO) CONTAINING 'EI') OR "
     "(UPPER(DESDIS.TIPO) CONTAINING 'EF')) ",
     " AND ((UPPER(DESDIS.TIPO) CONTAINING 'EI') OR (UPPER(DESDIS.TIPO) CONTAINING 'EF')) "},
    {"SAUDE", " AND DESDIS.FUNCAO CONTAINING '10' AND (UPPER(DESDIS.TIPO) CONTAINING 'SD') ",
     " AND (UPPER(DESDIS.TIPO) CONTAINING 'SD') "},
    {"FUNDEB", " AND DESDIS.FUNCAO CONTAINING '12' AND (UPPER(DESDIS.TIPO) CONTAINING 'FM') ",
     " AND (UPPER(DESDIS.TIPO) CONTAINING 'FM') "},
    {"DEMAIS", " AND ((NOT DESDIS.FUNCAO CONTAINING '10') AND (NOT DESDIS.FUNCAO CONTAINING '12')) ", " "},
};

struct CampoXXXII {
    const char* campo;
    const char* filtro;
};

// Each entry is one field of annex XXXII together with the CATEC filter its sum uses.
const CampoXXXII kCamposXXXII[] = {
    {"VL_PROV", " AND (DP.CATEC LIKE '%3.1.90.01%' OR DP.CATEC LIKE '%3.1.90.03%') "},
    {"VL_OUTR", " AND (DP.CATEC LIKE '%3.1.90.05%') "},
    {"VL_DADM",
     " AND (DP.CATEC LIKE '3%' OR DP.CATEC LIKE '4%') AND (NOT (DP.CATEC LIKE '%3.1.90.01%' OR "
     "DP.CATEC LIKE '%3.1.90.03%' OR DP.CATEC LIKE '%3.1.90.05%')) "},
    {"VL_DAPL", " AND (DP.CATEC LIKE '%9.9.99.99%') "},
};

// The liquidations of one entity, area and kind between two dates (both bound), joined to their
// commitment and budget record.
QString liquidacoes(const QString& filtroArea, const QString& segundoFiltro) {
    // The three placeholders take the entity, the first date and the last date, in that order;
    // both filters are appended as raw SQL text.
    return QStringLiteral(
               "FROM VIEWLIQ V "
               "INNER JOIN DESPES ON DESPES.PKEMP = V.PKEMP "
               "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
               "WHERE DESDIS.EMPRESA = ? AND V.DATAE >= ? AND V.DATAE <= ? ") +
           filtroArea + segundoFiltro;
}

// One area and kind of annex VII or VIII. Parameters: entity, previous month, its year (the stored
// row); entity, first and last day of the previous month; entity, first and last day of the month.
// A sum of payments that is absent counts as zero, so an unpaid month still shows what is owed.
QString instrucaoPrevidencia(const QString& tabela, const QString& colunaAnterior, const QString& filtroArea,
                             const QString& segundoFiltro) {
    const QString origem = liquidacoes(filtroArea, segundoFiltro);
    // origem appears twice, inside the VALORANTES subquery and as the outer FROM, so the statement
    // has nine placeholders, bound in the order given above.
    return QStringLiteral("SELECT COALESCE((SELECT T.") + colunaAnterior + QStringLiteral(" FROM ") + tabela +
           QStringLiteral(
               " T WHERE T.ENTIDADE = ? AND T.MES = ? AND T.ANO = ?), 0) AS VALORMESANTES, "
               "COALESCE((SELECT COALESCE(SUM(V.VADEM), 0) - COALESCE(SUM(V.VAPAG), 0) ") +
           origem +
           QStringLiteral(
               "), 0) AS VALORANTES, "
               "COALESCE(SUM(V.VADEM), 0) AS VALORLIQUI, "
               "COALESCE(SUM(V.VAPAG), 0) AS VALORPAGOS, "
               "COALESCE(SUM(V.VADEM), 0) - COALESCE(SUM(V.VAPAG), 0) AS VALORPAGAR ") +
           origem;
}

// A null becomes zero with two decimals, a Decimal is kept, and any other value goes through
// toLongLong.
Decimal decimal(const db::Statement& st, const char* coluna) {
    const QVariant v = st.value(QString::fromLatin1(coluna));
    if (v.isNull())
        return Decimal(0, 2);
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::fromInt(v.toLongLong());
}

// Builds a result that carries only a message, joining entity, month and reason after a carriage
// return.
ResultadoPreenchimento falha(const QString& entidade, const QString& mes, const QString& motivo) {
    ResultadoPreenchimento r;
    r.mensagem = QStringLiteral("O Preenchimento Automático da Entidade/Periodo: ") + entidade + u'/' + mes +
                 QStringLiteral(" não foi gravado.\r") + motivo;
    return r;
}

}  // namespace

QString mensagemPreenchimento(const QString& entidade, const QString& mes) {
    return QStringLiteral("Preenchimento Automático da Entidade/Periodo: ") + entidade + u'/' + mes +
           QStringLiteral(" Efetuado com Sucesso!");
}

ResultadoPreenchimento MontaDadosAnexos(shell::TDM& dm, dataset::DataSet& tabela, AnexoDigitado anexo,
                                        const QString& entidade, const QString& mes,
                                        const std::function<bool(int)>& confirmaSubstituicao) {
    // Only VII, VIII and XXXII are filled; any other annex returns a failure before the database
    // is touched.
    const bool previdencia = anexo == AnexoDigitado::VII || anexo == AnexoDigitado::VIII;
    if (!previdencia && anexo != AnexoDigitado::XXXII)
        return falha(entidade, mes, QStringLiteral("Este anexo não tem preenchimento automático."));

    // The working values: month, exercise year, the month's bounds and the previous month's.
    bool mesOk = false;
    // " 3 " parses as 3; 0, 13 or text that is not a number fails.
    const int numeroMes = mes.trimmed().toInt(&mesOk);
    if (!mesOk || numeroMes < 1 || numeroMes > 12)
        return falha(entidade, mes, QStringLiteral("Informe um mês de 1 a 12."));
    bool anoOk = false;
    const int ano = dm.Cliente().MEXER.trimmed().toInt(&anoOk);
    if (!anoOk)
        return falha(entidade, mes,
                     QStringLiteral("O exercício da base de dados (CADCLI) não está informado."));
    int codigoEntidade = 0;
    // An empty entity means every entity of TABEMPRESA. Otherwise the text must be numeric; an
    // unknown code only shows as an empty list below.
    const bool todas = entidade.trimmed().isEmpty();
    if (!todas) {
        bool ok = false;
        codigoEntidade = entidade.trimmed().toInt(&ok);
        if (!ok)
            return falha(entidade, mes, QStringLiteral("Informe o código numérico da entidade."));
    }
    // Month 1 of year Y gives the bounds of January Y and the previous month "12" of Y-1, so
    // January reads December's stored row.
    const QString MM = QStringLiteral("%1").arg(numeroMes, 2, 10, QLatin1Char('0'));
    const QString anoTexto = QString::number(ano);
    const QDate primeiro(ano, numeroMes, 1);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    const QDate primeiroAnterior = primeiro.addMonths(-1);
    const QDate ultimoAnterior = primeiro.addDays(-1);
    const QString mesAnterior = QStringLiteral("%1").arg(primeiroAnterior.month(), 2, 10, QLatin1Char('0'));
    const QString anoAnterior = QString::number(primeiroAnterior.year());

    ResultadoPreenchimento r;
    try {
        // The dataset is opened so that locate can search the stored rows, and every read runs in
        // the TD transaction, started here when none is active.
        if (!tabela.isActive())
            tabela.open();
        if (!dm.InTransaction(dm.TD))
            dm.StartTransaction(dm.TD);
        db::Transaction& tx = dm.Transaction(dm.TD);
        db::Connection& conexao = dm.Conexao();

        // When the list is empty, nothing is computed or written, and the run goes on to the
        // commit and the success message.
        std::vector<int> entidades;
        {
            db::Statement lista(conexao,
                                todas ? QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA")
                                      : QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"));
            lista.execute(tx, todas ? QVariantList{} : QVariantList{codigoEntidade});
            while (lista.next())
                entidades.push_back(lista.value(0).toInt());
        }

        // The statements, prepared once for the run.
        struct Grupo {
            QString prefixo;
            int primeiroCampo;  // 1 (employer) or 5 (employees)
            db::Statement instrucao;
        };
        std::vector<Grupo> grupos;
        // For VII and VIII, each of the four areas gives two statements. The employer statement
        // fills fields 1 to 4 and is filtered by the element code. The employees' statement fills
        // fields 5 to 8 and reads extra-budgetary records, with DEMAIS also limited to account
        // 218810102. EDUCACAO gives the prefix "ED_", so its fields are ED_VALOR1 to ED_VALOR8.
        if (previdencia) {
            const QString t = tabelaAnexo(anexo);
            const QString elemento =
                anexo == AnexoDigitado::VII ? QStringLiteral("3.1.91.13") : QStringLiteral("3.1.90.13");
            for (const Area& a : kAreas) {
                const QString prefixo = QString::fromLatin1(a.palavra).left(2) + u'_';
                const bool demais = QLatin1StringView(a.palavra) == QLatin1StringView("DEMAIS");
                grupos.push_back(
                    {prefixo, 1,
                     db::Statement(conexao,
                                   instrucaoPrevidencia(t, prefixo + QStringLiteral("VALOR1"),
                                                        QString::fromLatin1(a.filtroPatronal),
                                                        QStringLiteral(" AND COALESCE(DESPES.CATEC, "
                                                                       "DESPES.CATEC_ANT) CONTAINING '") +
                                                            elemento + QStringLiteral("' ")))});
                grupos.push_back(
                    {prefixo, 5,
                     db::Statement(conexao, instrucaoPrevidencia(
                                                t, prefixo + QStringLiteral("VALOR5"),
                                                QString::fromLatin1(a.filtroServidores),
                                                demais ? QStringLiteral(" AND DESDIS.BALCO_TCE = "
                                                                        "'218810102' AND DESDIS.EXTRA = 'S' ")
                                                       : QStringLiteral(" AND DESDIS.EXTRA = 'S' ")))});
            }
        } else {
            // For XXXII, each field has one statement summing VADEM over the month, and the field
            // name is the group's prefix.
            for (const CampoXXXII& c : kCamposXXXII) {
                grupos.push_back(
                    {QString::fromLatin1(c.campo), 0,
                     db::Statement(conexao, QStringLiteral("SELECT COALESCE(SUM(V.VADEM), 0) AS VALOR "
                                                           "FROM VIEWLIQ V "
                                                           "INNER JOIN DESPES DP ON DP.PKEMP = V.PKEMP "
                                                           "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
                                                           "WHERE DD.EMPRESA = ? AND V.DATAE >= ? AND "
                                                           "V.DATAE <= ? ") +
                                                QString::fromLatin1(c.filtro))});
            }
        }

        // The values of every entity first: nothing is written before the user agreed.
        struct Calculo {
            int entidade;
            QList<QPair<QString, Decimal>> valores;
            bool vazio = true;  // the month's source gave nothing: every value zero
        };
        std::vector<Calculo> calculos;
        for (const int e : entidades) {
            // vazio starts true and stays true only while every value is zero.
            Calculo c{e, {}};
            for (Grupo& g : grupos) {
                if (!previdencia) {
                    // Each statement is executed, read once and closed per entity, so it can be
                    // reused for the next entity.
                    g.instrucao.execute(tx, {e, primeiro, ultimo});
                    g.instrucao.next();
                    c.valores.append(qMakePair(g.prefixo, decimal(g.instrucao, "VALOR")));
                    g.instrucao.close();
                    continue;
                }
                g.instrucao.execute(tx, {e, mesAnterior, anoAnterior, e, primeiroAnterior, ultimoAnterior, e,
                                         primeiro, ultimo});
                g.instrucao.next();
                // When the previous month's liquidated minus paid amount is zero, the stored row's
                // value for the previous month is used instead. The fourth value adds the month's
                // outstanding amount to it: VALORANTES 0, stored 100 and VALORPAGAR 30 give 100
                // and 130.
                const Decimal antes = decimal(g.instrucao, "VALORANTES");
                const Decimal anterior = antes.isZero() ? decimal(g.instrucao, "VALORMESANTES") : antes;
                const Decimal valores[] = {anterior, decimal(g.instrucao, "VALORLIQUI"),
                                           decimal(g.instrucao, "VALORPAGOS"),
                                           anterior + decimal(g.instrucao, "VALORPAGAR")};
                g.instrucao.close();
                for (int i = 0; i < 4; ++i)
                    c.valores.append(
                        qMakePair(g.prefixo + QStringLiteral("VALOR") + QString::number(g.primeiroCampo + i),
                                  valores[i]));
            }
            for (const auto& [campo, valor] : c.valores)
                c.vazio = c.vazio && valor.isZero();
            calculos.push_back(std::move(c));
        }

        // A stored row holds typed values when any of its amounts is not zero. Zeros never replace
        // them (the month's source has nothing), and other values replace them only when the user says so.
        auto temValores = [&tabela](const Calculo& c) {
            for (const auto& [campo, valor] : c.valores) {
                const QVariant v = tabela.value(campo);
                if (!v.isNull() && !tabela.asDecimal(campo).isZero())
                    return true;
            }
            return false;
        };
        std::vector<const Calculo*> gravar;
        int substituidas = 0;
        for (const Calculo& c : calculos) {
            // A row with typed values and an all-zero result is kept and counted in mantidas. A
            // row with typed values and any nonzero result is replaced, and it counts toward the
            // confirmation. New rows are written without asking.
            const bool existe = tabela.locate(QStringLiteral("ENTIDADE;MES;ANO"), {c.entidade, MM, anoTexto});
            const bool digitada = existe && temValores(c);
            if (digitada && c.vazio) {
                ++r.mantidas;
                continue;
            }
            if (digitada)
                ++substituidas;
            gravar.push_back(&c);
        }
        // Without a callback, replacements go ahead unasked. A refusal rolls back before anything
        // was posted.
        if (substituidas > 0 && confirmaSubstituicao && !confirmaSubstituicao(substituidas)) {
            dm.Rollback(dm.TD);
            r.cancelado = true;
            r.mensagem = QStringLiteral("Preenchimento Automático cancelado: nenhum valor foi alterado.");
            return r;
        }

        // Each row is located again because temValores' loop moved the cursor; a found row is
        // edited and a missing one appended.
        for (const Calculo* c : gravar) {
            if (tabela.locate(QStringLiteral("ENTIDADE;MES;ANO"), {c->entidade, MM, anoTexto}))
                tabela.edit();
            else {
                tabela.append();
                // The database numbers the new row.
                tabela.setValue(QStringLiteral("CODIGO"), 0);
            }
            tabela.setValue(QStringLiteral("ENTIDADE"), c->entidade);
            tabela.setValue(QStringLiteral("MES"), MM);
            tabela.setValue(QStringLiteral("ANO"), anoTexto);
            for (const auto& [campo, valor] : c->valores)
                tabela.setValue(campo, valor);
            tabela.post();
            ++r.linhas;
        }

        // The posts stay pending in the dataset until confirmChanges writes them; if it does not
        // commit, they are dropped and its reason is reported.
        const shell::ConfirmResult gravou = shell::confirmChanges(dm, shell::pendingChangesOf(tabela));
        if (!gravou.committed) {
            tabela.cancelUpdates();
            return falha(entidade, mes, gravou.motivo());
        }
    } catch (...) {
        // The dataset's current edit and its pending updates are both cancelled, so no
        // half-written row stays behind.
        dm.Rollback(dm.TD);
        if (tabela.isActive()) {
            tabela.cancel();
            tabela.cancelUpdates();
        }
        return falha(entidade, mes, shell::describeException(std::current_exception()).message);
    }
    r.sucesso = true;
    // Kept rows with nothing written give the no-movement message; kept rows with some written add
    // the kept count to the success text; otherwise the plain success text is used.
    if (r.mantidas > 0 && r.linhas == 0)
        r.mensagem = QStringLiteral("Não há movimento da Entidade/Periodo: ") + entidade + u'/' + mes +
                     QStringLiteral(" para o Preenchimento Automático; os valores digitados foram mantidos.");
    else if (r.mantidas > 0)
        r.mensagem =
            mensagemPreenchimento(entidade, mes) +
            QStringLiteral("\rSem movimento no período, %1 linha(s) com valores digitados foram mantidas.")
                .arg(r.mantidas);
    else
        r.mensagem = mensagemPreenchimento(entidade, mes);
    return r;
}

}  // namespace karvo::reports
