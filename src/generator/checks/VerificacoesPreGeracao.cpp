// The checks that stop a run at once, the order of the logged checks, and the apportionment checks.
#include "generator/checks/VerificacoesPreGeracao.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/TabelasTce.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace karvo::generator {

// The counter is compared before and after the finding rather than raised outright, so the finding
// counts exactly once. For example, with ErrosGeral at 3, if achado leaves it at 3 this adds 1 to
// make 4; if achado already raised it to 4, nothing more is added.
void logContado(GenerationRun& run, GenerationRun::Gravidade gravidade, const QString& origem,
                const QString& campo, const QString& descricao, const QString& resolver) {
    const int antes = run.ErrosGeral();
    run.achado(gravidade, origem, campo, descricao, resolver, 0);
    if (run.ErrosGeral() == antes)
        run.addErrosGeral(1);
}

// Returns the message of the first check that fails, with an empty caption and no icon, or nullopt
// when all three pass. The three queries share one read-only transaction.
std::optional<RunMessage> VerificacoesPreGeracao::stopChecks(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    // The return value is discarded; the call is made only for its effect on the run.
    tabelasTce(run);  // a new run reads the court tables again
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);

    // 1. An entity without court organ code.
    if (!tx.scalar(QStringLiteral("select first 1 a.empresa from TabEmpresa a where a.codaudesp is null"))
             .isNull())
        return RunMessage{
            QString(),
            QStringLiteral("Existe entidade sem código configurado em Configurações. \nPor favor, "
                           "configure o código de órgão para cada entidade antes de gerar o "
                           "arquivo.\n\nProcesso Cancelado!"),
            MessageIcon::None};

    // 2. A revenue ficha without court rubric.
    if (!tx.scalar(QStringLiteral(
                       "select first 1 A.ficha from recdis a where (A.cod_ms is null or A.COD_MS = '') "
                       "and a.extra = 'N' "))
             .isNull())
        return RunMessage{
            QString(),
            QStringLiteral("Existe Conta de Receita sem referência para as Contas de Receita do TCE "
                           "\nnas Fichas de Receitas.\nPor favor, acesse o formulário CONFIG. "
                           "RECEITAS e configure o código de cada \nConta de Receita que ainda "
                           "esteja em branco.\n\nProcesso Cancelado!"),
            MessageIcon::None};

    // 3. The previous month's sending record (February to December).
    if (!ctx.mes.isEmpty() && ctx.mes > QStringLiteral("01")) {
        // The check runs only when the month string is greater than "01". For mes "03", mesNum() -
        // 1 binds 2 as the month looked up. When no entity is chosen, a null is bound, and
        // "empresa = NULL" matches no row in SQL, so envio is null and the run stops.
        const QVariant envio = tx.scalar(
            QStringLiteral(
                "select first 1 empresa from tce_envio where uf  = ( select est   from cadcli )    and "
                "ano = ( select mexer from cadcli )   and empresa = ?   and mes = ?"),
            {ctx.entidadeEscolhida ? QVariant(*ctx.entidadeEscolhida) : QVariant(), ctx.mesNum() - 1});
        // Having no row at all for the entity, state, year and previous month is what stops the
        // run.
        if (envio.isNull())
            return RunMessage{
                QString(),
                QStringLiteral("Não existe registro de controle do envio do mês anterior.\nAcesse no "
                               "KARVO > Cadastros > Controle de Envios e registre o mês anterior "
                               "enviado.\n\nProcesso Cancelado!"),
                MessageIcon::None};
    }
    // The transaction is committed only when none of the checks has returned.
    tx.commit();
    return std::nullopt;
}

// Returns nothing: each step only records findings, and the caller decides from the log whether to
// stop. The steps run in a fixed order. The fonte-natureza and budget steps depend on the
// ZOZAV_VALIDA_FONTE_REC table and are replaced by one counted error when it is absent.
void VerificacoesPreGeracao::logChecks(GenerationRun& run) {
    verificaCodigosFontes(run);
    if (tabelasTce(run).existeValidaFonteRec()) {
        verificaFonteNatureza(run);
        verificaOrcamentoDisponivel(run);
    } else {
        // logContado makes the missing table count as one error of the run, whatever severity the
        // log gives the finding.
        logContado(
            run, GenerationRun::Gravidade::Erro, QStringLiteral("FonteDeRecurso"),
            TabelasTce::kValidaFonteRec,
            QStringLiteral("Arquivo \"ZOZAV_VALIDA_FONTE_REC.XML\" não encontrado na pasta \"") +
                run.env().tableFolder,
            QStringLiteral("Efetue a atualização dos \"Arquivos Auxiliares do Meldra (PIRNO8)\" para a "
                           "versão 8.0.0.163 ou superior!"));
    }
    // The court XML fields of the accounts are checked only when contaTce is "S".
    if (run.ctx().contaTce == u"S")
        verificaCamposXmlContas(run);
    verificaClassificacaoContas(run);
}

// Returns true to let generation go on and false to stop it. Check 9 finds the entity's first
// payment order of the period with COMP = 'S' that has no RATEIO_PAGAMENTO row; the left join plus
// "RP.ID IS NULL" selects exactly those orders. Check 10 runs only if check 9 finds nothing, or if
// the user's answer is neither 0 nor 1.
bool VerificacoesPreGeracao::apportionment(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);

    // 9. Payments of the month without apportionment.
    const QVariant ordem = tx.scalar(
        QStringLiteral(
            "SELECT FIRST 1  ORDPAG.ORDPG FROM   ORDPAG   LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG = "
            "ORDPAG.ORDPG WHERE   RP.ID IS NULL   AND ORDPAG.COMP = 'S'   AND ORDPAG.DTPAG >= ?   AND "
            "ORDPAG.DTPAG <= ?   AND ORDPAG.EMPRESA = ?"),
        {ctx.dataIni, ctx.dataFim, ctx.entidade()});
    if (!ordem.isNull()) {
        const int answer = run.observer().choose(
            {caption(),
             QStringLiteral(
                 "Foram encontrados alguns pagamentos sem especificação do empenho!\nEntre no módulo "
                 "VORNIS, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio "
                 "dos cheques p/ empenhos\"!"),
             MessageIcon::Information},
            botoes());
        // Answer 1 also gets a warning naming the order number that was found.
        if (answer == 1)
            run.observer().message({QStringLiteral("Atenção"),
                                    QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível "
                                                   "problema com a ORDEM DE PAGAMENTO N.") +
                                        ordem.toString() + QStringLiteral("!"),
                                    MessageIcon::Warning});
        // Answers 0 and 1 both stop the run; any other answer falls through to check 10.
        if (answer == 0 || answer == 1)
            return false;
    }

    // 10. Apportionments that differ from the payments of the same commitment and instalment.
    const QString pagos = QStringLiteral(
        "  (SELECT     SUM(A.VAPAG)    FROM      DESSUB A    WHERE      A.PKEMP = B.PKEMP      AND A.NUMSUB "
        "= "
        "B.NUMSUB      AND A.DTPAG >= ?      AND A.DTPAG <= ? ) ");
    // For each group of commitment, number, entity, instalment and order sequence, this compares
    // the month's apportioned sum with the sum paid in DESSUB for the same PKEMP and NUMSUB in the
    // month, rounded to 2 decimals. For example, an apportionment of 150.00 against 120.00 paid
    // yields a row with DIF 30.00. The pagos subquery appears three times, and each copy carries
    // two date placeholders.
    db::Statement q(run.db(),
                    QStringLiteral("SELECT   B.PKEMP,  B.nempg,   B.EMPRESA,   B.NUMSUB,   B.ordpgseq,   "
                                   "SUM(B.VALOR) as RATEIO,") +
                        pagos + QStringLiteral(" as DESSUB,   SUM(B.VALOR) -  ") + pagos +
                        QStringLiteral(" as DIF FROM   RATEIO_PAGAMENTO B WHERE   B.DTLAN >= ?   AND "
                                       "B.DTLAN <= ?   AND ITEM <> '99999'   AND B.EMPRESA = ?  GROUP "
                                       "BY 1, 2, 3, 4, 5   HAVING CAST(SUM(B.VALOR) AS NUMERIC(14,2)) <> "
                                       "CAST(") +
                        pagos + QStringLiteral(" as NUMERIC(14,2)) "));
    // The placeholders in order are: dates for DESSUB, dates for DIF, dates for the DTLAN filter,
    // the entity, then dates for the HAVING copy of pagos.
    q.execute(tx, {ctx.dataIni, ctx.dataFim, ctx.dataIni, ctx.dataFim, ctx.dataIni, ctx.dataFim,
                   ctx.entidade(), ctx.dataIni, ctx.dataFim});
    // When no apportionment differs, generation goes on.
    if (!q.next()) {
        tx.commit();
        return true;
    }
    // The query's lower-case aliases, such as nempg, are read under upper-case names, because
    // unquoted SQL identifiers fold to upper case.
    const auto col = [&q](const char* name) {
        return q.value(q.columnIndex(QString::fromLatin1(name))).toString();
    };
    // Only the first differing row is described to the user.
    const QString texto =
        QStringLiteral(
            "Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\nEntre no módulo "
            "VORNIS, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos "
            "cheques p/ empenhos\"!\n\nEntidade: ") +
        col("EMPRESA") + QStringLiteral("\nEmpenho: ") + col("NEMPG") + QStringLiteral("\nNº. Parcela: ") +
        col("NUMSUB") + QStringLiteral("\nNº. Ordem Pagto.: ") + col("ORDPGSEQ") +
        QStringLiteral(
            "\n\nObs.: Caso não dê certo, utilize tambem no VORNIS o Menu \"Relatorios > 1.Boletim "
            "Caixa > 1.Analisar Inconsistências\" para verificar possiveis diferenças nos pagamentos.");
    // The query and transaction are finished before the dialog, so neither stays open while the
    // user answers.
    q.close();
    tx.commit();
    const int answer = run.observer().choose({caption(), texto, MessageIcon::Information}, botoes());
    if (answer == 1)
        run.observer().message(
            {QStringLiteral("Atenção"),
             QStringLiteral("Se o Rateio já foi efetuado, então verifique um possível problema "
                            "com o Pagamento do Empenho citado."),
             MessageIcon::Warning});
    // Mirrors check 9: answers 0 and 1 stop the run, and any other answer continues.
    return answer != 0 && answer != 1;
}

}  // namespace karvo::generator
