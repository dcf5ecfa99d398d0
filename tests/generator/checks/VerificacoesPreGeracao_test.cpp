// The pre-generation checks through the driver: the checks that stop a run at once (and leave the
// previous run's files alone), the logged checks of sources of funds and bank accounts, and the
// demo municipality passing every check.
#include "../QtPrinters.h"
#include "VerificacoesFixture.h"
#include "generator/validators/TabelasTce.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

TEST_F(VerificacoesTest, ConfiguracaoCorretaPassa) {
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly)), RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(achados(), QStringList());
    // ErrosGeral is checked apart from the logged rows because the two can differ: in
    // OrcamentoContraDisponivel a repeated finding is one row but counts as two errors.
    EXPECT_EQ(driver->lastRun()->ErrosGeral(), 0);
    // The planning run starts from the same fixture state as the monthly run above and must also
    // log nothing; the failure message joins every observer message so that a stop shows its
    // reason.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Planning)), RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(achados(), QStringList());
}

// --- checks that stop at once ------------------------------------------------------------

struct CasoParada {
    // nome labels every failure, since all cases run inside one test body and one loop.
    const char* nome;
    const char* quebra;    // breaks the municipality's configuration
    const char* conserta;  // puts it back for the next case
    // The month requested of entity 1; the two missing-send cases need a month after January,
    // because January does not look at the sending record.
    int mes;
    // The exact text the observer's last message must carry; its caption must be empty.
    QString mensagem;
};

// Each case breaks one piece of configuration, plants files as a previous run would leave them,
// and expects Stopped with its exact message, the old log and key files unchanged byte for byte,
// and no BALANCETE folder in the output.
TEST_F(VerificacoesTest, ParadasComSuasMensagensDeixamOsArquivosAnteriores) {
    // The fourth case's break and repair are the same delete. The fifth case deletes entity 1's
    // sending records and puts back only February's, which a March run of entity 1 needs.
    const CasoParada casos[] = {
        {"entidade sem órgão", "UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 3",
         "UPDATE TABEMPRESA SET CODAUDESP = 3 WHERE EMPRESA = 3", 3,
         QStringLiteral(
             "Existe entidade sem código configurado em Configurações. \nPor favor, configure o código de "
             "órgão para cada entidade antes de gerar o arquivo.\n\nProcesso Cancelado!")},
        {"receita sem rubrica", "UPDATE RECDIS SET COD_MS = '' WHERE FICHA = 2",
         "UPDATE RECDIS SET COD_MS = '17210102' WHERE FICHA = 2", 3,
         QStringLiteral(
             "Existe Conta de Receita sem referência para as Contas de Receita do TCE \nnas Fichas de "
             "Receitas.\nPor favor, acesse o formulário CONFIG. RECEITAS e configure o código de cada "
             "\nConta de Receita que ainda esteja em branco.\n\nProcesso Cancelado!")},
        {"receita com rubrica nula", "UPDATE RECDIS SET COD_MS = NULL WHERE FICHA = 1",
         "UPDATE RECDIS SET COD_MS = '11120200' WHERE FICHA = 1", 3,
         QStringLiteral(
             "Existe Conta de Receita sem referência para as Contas de Receita do TCE \nnas Fichas de "
             "Receitas.\nPor favor, acesse o formulário CONFIG. RECEITAS e configure o código de cada "
             "\nConta de Receita que ainda esteja em branco.\n\nProcesso Cancelado!")},
        // February is the first month that looks for it: January was never registered.
        {"janeiro não enviado", "DELETE FROM TCE_ENVIO WHERE MES = 1", "DELETE FROM TCE_ENVIO WHERE MES = 1",
         2,
         QStringLiteral(
             "Não existe registro de controle do envio do mês anterior.\nAcesse no KARVO > Cadastros > "
             "Controle de Envios e registre o mês anterior enviado.\n\nProcesso Cancelado!")},
        {"mês anterior não enviado", "DELETE FROM TCE_ENVIO WHERE EMPRESA = 1",
         "INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO) VALUES ('MS', 1, 2014, 2, '2014-03-10')", 3,
         QStringLiteral(
             "Não existe registro de controle do envio do mês anterior.\nAcesse no KARVO > Cadastros > "
             "Controle de Envios e registre o mês anterior enviado.\n\nProcesso Cancelado!")},
    };
    // The log and key files sit in the program folder, where a run that completes would rewrite
    // them; a stop must leave them as they are.
    const QString logAntigo = QDir(pastas.programa()).filePath(QStringLiteral("LOG_ERROS.XML"));
    const QString chaveAntiga = QDir(pastas.programa()).filePath(QStringLiteral("CHAVE_LNC.XML"));
    for (const CasoParada& c : casos) {
        // The Latin-1 statement is followed by a COMMIT, like every script these tests run, before
        // the driver reads the database.
        db.run(QString::fromLatin1(c.quebra) + QStringLiteral(";\nCOMMIT;\n"));
        // The old files are written again on every pass, so each case checks its own copy and not
        // one that an earlier case left.
        grava(logAntigo, "<DATAPACKET>log da geração anterior</DATAPACKET>");
        grava(chaveAntiga, "<DATAPACKET>vínculos anteriores</DATAPACKET>");
        // A new observer and a new driver for each case keep messages and runs apart; the hooks
        // carry only the pre-generation checks.
        RecordingObserver obs;
        RunHooks hooks;
        hooks.checks = std::make_unique<VerificacoesPreGeracao>();
        Driver d(ambiente(db.connection(), pastas), obs, std::move(hooks));
        EXPECT_EQ(d.BtnConfirmaClick(pedido(pastas, RunKind::Monthly, 1, c.mes)).status,
                  RunOutcome::Status::Stopped)
            << c.nome;
        // ASSERT ends the whole test here, so last() below is never called on an empty message
        // list.
        ASSERT_FALSE(obs.messages.isEmpty()) << c.nome;
        EXPECT_EQ(obs.messages.last().text, c.mensagem) << c.nome;
        EXPECT_EQ(obs.messages.last().caption, QString()) << c.nome;
        EXPECT_EQ(conteudo(logAntigo), QByteArray("<DATAPACKET>log da geração anterior</DATAPACKET>"))
            << c.nome;
        EXPECT_EQ(conteudo(chaveAntiga), QByteArray("<DATAPACKET>vínculos anteriores</DATAPACKET>"))
            << c.nome;
        // The BALANCETE folder must not appear in the output folder after a stop.
        EXPECT_FALSE(QDir(pastas.saida()).exists(QStringLiteral("BALANCETE"))) << c.nome;
        // Repairing at the end of each pass means each case meets the fixture with only its own
        // break applied.
        db.run(QString::fromLatin1(c.conserta) + QStringLiteral(";\nCOMMIT;\n"));
    }
    // Each case was put back: the municipality passes again. An extra-budgetary revenue ficha needs
    // no court rubric.
    db.run(QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, COD_MS) "
        "VALUES (9, 1, '2188.01.00.00', 'S', '1', '00', '000', NULL);\nCOMMIT;\n"));
    // After every repair, plus an added extra-budgetary revenue ficha whose COD_MS is NULL, the
    // monthly run completes; a failure prints the last message.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly)), RunOutcome::Status::Completed)
        << ultimaMensagem().toStdString();
}

// January, and a planning run showing January, do not look at the sending record.
TEST_F(VerificacoesTest, JaneiroNaoProcuraOEnvioAnterior) {
    // With every sending record removed there is nothing to find, so the January runs below
    // complete only because January skips the lookup.
    db.run(QStringLiteral("DELETE FROM TCE_ENVIO;\nCOMMIT;\n"));
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 1, 1)), RunOutcome::Status::Completed)
        << ultimaMensagem().toStdString();
    EXPECT_EQ(executa(pedido(pastas, RunKind::Planning, 1, 1)), RunOutcome::Status::Completed)
        << ultimaMensagem().toStdString();
    // A planning run that shows a later month looks for the record of the entity the list shows.
    RunRequest planejamento = pedido(pastas, RunKind::Planning, 1, 3);
    // The entity is set on the request itself; with no sending records at all, month 3 must stop
    // with the missing-send message.
    planejamento.entidade = 1;
    EXPECT_EQ(executa(planejamento), RunOutcome::Status::Stopped);
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Não existe registro de controle do envio")))
        << ultimaMensagem().toStdString();
    // The record of the run's own entity is the one looked for.
    db.run(
        QStringLiteral("INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO) VALUES ('MS', 2, 2014, 2, "
                       "'2014-03-10');\nCOMMIT;\n"));
    // Only entity 2 now has a February record, so entity 2's monthly run completes while entity
    // 1's still stops: the lookup is keyed by the run's entity, not by any entity.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 2)), RunOutcome::Status::Completed);
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 1)), RunOutcome::Status::Stopped);
}

// --- logged checks -----------------------------------------------------------------------

TEST_F(VerificacoesTest, CodigosDasFontesDeRecurso) {
    // One field is broken in each place. Execution ficha 1 gets source 1.1.1, budget ficha 1 gets
    // 3.1.1 and account CAIXA gets especificação 06. These give the four findings below: three bad
    // codes and the budget/execution divergence of ficha 1.
    db.run(QStringLiteral(
        "UPDATE DESDIS SET FONGRUPO = '1', FONCODIGO = '1', VINGRUPO = '1' WHERE FICHA = 1;\n"
        "UPDATE DESORC SET FONGRUPO = '3', FONCODIGO = '1', VINGRUPO = '1' WHERE FICHA = 1;\n"
        "UPDATE DESCON SET FONCODIGO = '06' WHERE CONTA = 'CAIXA';\n"
        // Not looked at: an extra-budgetary ficha, another entity's fichas (in the
        // budget as well), an account closed on the month's last day.
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, FONGRUPO, FONCODIGO, VINGRUPO) "
        "VALUES (6, 1, 'S', 501, '9', '99', '999');\n"
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO) "
        "VALUES (7, 2, 'N', '9', '99', '999');\n"
        "INSERT INTO DESORC (FICHA, EMPRESA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO) "
        "VALUES (7, 2, 1.00, '9', '99', '999');\n"
        "INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, CLASSPI, AGENCIA_XML, CONTA_XML, FONGRUPO, "
        "FONCODIGO, VINGRUPO, DATA_ENCERRA) "
        "VALUES ('6666-6', '7', 1, '1', '1', '6666', '9', '99', '999', '2014-03-31');\n"
        "COMMIT;\n"));
    // Any logged error turns the run into a stop whose last message is the fixture's kInvalidas.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly)), RunOutcome::Status::Stopped);
    EXPECT_EQ(ultimaMensagem(), kInvalidas);
    // The especificação "1" is written "01" and passes; the detail "1" is written "001" and does
    // not. A second finding of the same item has the same description: the log keeps the first.
    EXPECT_EQ(
        achados(),
        (QStringList{
            QStringLiteral(
                "ERRO|FonteDeRecurso| Fonte de Recurso: 1.06.000|Entidade/Conta Corrente - Conta: 1/2|Acesse "
                "VORNIS > Conta Corrente > Manutencao > Indique em Fonte de Recurso no campo CÓDIGO, uma "
                "ESPECIFICACÃO válida, conf. Subanexo V do KARVO-MS"),
            QStringLiteral("ERRO|FonteDeRecurso| Fonte de Recurso: 3.1.1|Entidade/Ficha de DESPESA no "
                           "Orçamento - Ficha: "
                           "1/1|Acesse Orcamento > Despesa > Orcamento da Despesa > Indique em Fonte de "
                           "Recurso no campo "
                           "GRUPO, um código válido, conf. Subanexo V do KARVO-MS"),
            QStringLiteral(
                "ERRO|FonteDeRecurso| Fonte de Recurso: 1.1.1|Entidade/Ficha de DESPESA no VORNIS - Ficha: "
                "1/1|Acesse VORNIS > Despesa > Fichas da Despesa > Manutencao de Ficha > Indique em Código "
                "de "
                "Aplicação no campo GRUPO, um DETALHAMENTO válido, conf. Subanexo V do KARVO-MS"),
            QStringLiteral(
                "ERRO|FonteDeRecurso|ORCAMENTO X DISPONIVEL|Divergência da Fonte de Recurso na Ficha de "
                "DESPESA : 1 Ent: 1|Efetue a manutenção da Fonte de Recurso na ficha, nos Módulos: Orçamento "
                "e VORNIS"),
        }));
    // Four errors, one for each logged row.
    EXPECT_EQ(driver->lastRun()->ErrosGeral(), 4);
}

// In a planning run every entity is looked at, and the accounts' findings are warnings.
TEST_F(VerificacoesTest, FontesDasContasNoPlanejamentoSaoAdvertencias) {
    // Only account 3333-3 gets an invalid detail, so each run that looks at it logs exactly one
    // finding.
    db.run(QStringLiteral("UPDATE DESCON SET VINGRUPO = '999' WHERE CONTA = '3333-3';\nCOMMIT;\n"));
    // A warning does not stop the run: planning completes with the finding logged.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Planning)), RunOutcome::Status::Completed);
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral(
                  "ADVERTENCIA|FonteDeRecurso| Fonte de Recurso: 1.02.999|Entidade/Conta Corrente - "
                  "Conta: 3/4|Acesse VORNIS > Conta Corrente > Manutencao > Indique em Código de "
                  "Aplicação no campo GRUPO, um DETALHAMENTO válido, conf. Subanexo V do KARVO-MS")});
    // A monthly run of entity 1 does not see entity 3's account; one of entity 3 has it as an error.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 1)), RunOutcome::Status::Completed);
    // Entity 1's monthly run logs nothing, so 3333-3 is not among its accounts.
    EXPECT_EQ(achados(), QStringList());
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 3)), RunOutcome::Status::Stopped);
    // ASSERT keeps first() below from running on an empty list.
    ASSERT_EQ(achados().size(), 1);
    // For the account's own entity the same finding is an error, and the run stops.
    EXPECT_TRUE(achados().first().startsWith(QStringLiteral("ERRO|")));
}

// The source of each revenue ficha against the combinations the court allows for its nature.
TEST_F(VerificacoesTest, FonteCompativelComANatureza) {
    // All revenue fichas are replaced by fichas 11 to 22, each built to test one rule of the
    // nature/source table. The comment on the expected list below gives the outcome of each.
    db.run(
        QStringLiteral("DELETE FROM RECORC;\nDELETE FROM RECDIS;\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (11, 1, 'N', '911120200', '1', '00', '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (12, 1, 'N', '911120200', '1', '01', '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (13, 1, 'N', '17210102', '1', '00', '123');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (14, 1, 'N', '17210102', '1', '02', '010');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (15, 1, 'N', '17210102', '1', '2', '503');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (16, 1, 'N', '17210102', '1', '02', '020');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (17, 1, 'N', '11120200', '1', '00', '001');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (18, 1, 'N', '11120200', NULL, NULL, '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (19, 1, 'N', '17220101', '1', '00', '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (20, 1, 'N', '12345678', '1', '00', '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (21, 2, 'N', '12345678', '1', '00', '000');\n"
                       "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO) "
                       "VALUES (22, 1, 'S', '12345678', '1', '00', '000');\n"
                       "COMMIT;\n"));
    // RunAvulsa provides a run and a log over the fixture's connection, so the single check can be
    // called directly and its log read back.
    RunAvulsa r(db.connection(), pastas);
    VerificacoesPreGeracao::verificaFonteNatureza(r.run());
    QStringList fichas;
    // Every row must be a warning. The ficha number is the text after the first " / ", cut at the
    // next space: "Ficha de Receita: 1 / 16 Fonte..." gives "16".
    for (const LogRow& row : r.log().rows()) {
        EXPECT_EQ(row.status, GenerationLog::kAdvertencia);
        fichas << row.descricao.section(QStringLiteral(" / "), 1, 1).section(u' ', 0, 0);
    }
    // 11 allowed; 12 no combination for 1.01; 13 any detail (XXX); 14 its detail; 15 any detail
    // beginning with 5 (especificação "2" taken as 02); 18 group 0 and especificação 00 have no
    // combination; 19 a nature without combinations; 21 another entity; 22 not a budget ficha.
    EXPECT_EQ(fichas, (QStringList{QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("20")}));
    // Ficha 16's finding prints source 1.02.020 in quotes and the nature COD_MS 17210102 as
    // "1721.01.02".
    EXPECT_EQ(
        r.achados().first(),
        QStringLiteral(
            "ADVERTENCIA|Fonte de Recurso: \"1.02.020\" |Entidade/Ficha de Receita: 1 / 16 Fonte de "
            "Recurso não é compatível com a Natureza de Receita. De acordo com o SUBANEXO VI "
            "(NATUREZA DA RECEITA X FONTE/DESTINAÇÃO DE RECURSOS) do layout vigente, a Fonte de "
            "Recurso: \"1.02.020\"  não é compatível para ser utilizada nesta conta \"1721.01.02|(Neste "
            "Sistema) Acesse Configurações > Fonte de Recurso |0"));
    EXPECT_EQ(r.run().ErrosGeral(), 0);  // warnings only
}

TEST_F(VerificacoesTest, TabelaDeFontesPorNaturezaAusente) {
    // The table file is deleted from the tables folder; ASSERT makes sure it existed, so the run
    // really lacks it.
    ASSERT_TRUE(QFile::remove(QDir(pastas.tabelas()).filePath(QStringLiteral("ZOZAV_VALIDA_FONTE_REC.XML"))));
    // A missing table is an error, so the run stops. The finding names the file and the folder
    // path it was looked for in.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly)), RunOutcome::Status::Stopped);
    EXPECT_EQ(ultimaMensagem(), kInvalidas);
    EXPECT_EQ(achados(),
              QStringList{QStringLiteral("ERRO|FonteDeRecurso|ZOZAV_VALIDA_FONTE_REC.XML|Arquivo "
                                         "\"ZOZAV_VALIDA_FONTE_REC.XML\" não encontrado na pasta \"") +
                          pastas.tabelas() +
                          QStringLiteral(
                              "|Efetue a atualização dos \"Arquivos Auxiliares do Meldra (PIRNO8)\" para a "
                              "versão 8.0.0.163 ou superior!")});
    // The saved log holds the findings.
    EXPECT_TRUE(conteudo(QDir(pastas.programa()).filePath(QStringLiteral("LOG_ERROS.XML")))
                    .contains("ZOZAV_VALIDA_FONTE_REC.XML"));
}

// Budget fichas against execution fichas; a finding counts as an error even when the log
// already has it.
TEST_F(VerificacoesTest, OrcamentoContraDisponivel) {
    // Budget revenue ficha 2 gets detail 000, entity 3's budget expense ficha 3 is inserted twice,
    // and expense ficha 2's detail is NULL in both budget and execution. No finding is expected
    // for that NULL pair.
    db.run(
        QStringLiteral("UPDATE RECORC SET VINGRUPO = '000' WHERE FICHA = 2;\n"
                       "INSERT INTO DESORC (FICHA, EMPRESA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO) VALUES (3, "
                       "3, 1.00, '1', '00', '000');\n"
                       "INSERT INTO DESORC (FICHA, EMPRESA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO) VALUES (3, "
                       "3, 2.00, '1', '00', '000');\n"
                       "UPDATE DESDIS SET VINGRUPO = NULL WHERE FICHA = 2;\nUPDATE DESORC SET VINGRUPO = "
                       "NULL WHERE FICHA = 2;\n"
                       "COMMIT;\n"));
    RunAvulsa r(db.connection(), pastas);
    VerificacoesPreGeracao::verificaOrcamentoDisponivel(r.run());
    const QString resolver =
        QStringLiteral("Efetue a manutenção da Fonte de Recurso na ficha, nos Módulos: Orçamento e VORNIS|0");
    EXPECT_EQ(
        r.achados(),
        (QStringList{QStringLiteral("ERRO|ORCAMENTO X DISPONIVEL|Divergência da Fonte de Recurso na Ficha de "
                                    "DESPESA : 3 Ent: 3|") +
                         resolver,
                     QStringLiteral("ERRO|ORCAMENTO X DISPONIVEL|Divergência da Fonte de Recurso na Ficha de "
                                    "RECEITA : 2 Ent: 1|") +
                         resolver}));
    EXPECT_EQ(r.run().ErrosGeral(), 3);  // the repeated ficha 3 is one row and two errors
    // duplicates() counts the second finding for ficha 3, which the log folded into the first row.
    EXPECT_EQ(r.log().duplicates(), 1);
}

// One account loses its agency field (NULL) and another its account number (two spaces). They
// belong to entities 2 and 1, so each monthly run meets at most one of them.
TEST_F(VerificacoesTest, CamposDoTceDasContas) {
    db.run(
        QStringLiteral("UPDATE DESCON SET AGENCIA_XML = NULL WHERE CONTA = '2222-2';\n"
                       "UPDATE DESCON SET CONTA_XML = '  ' WHERE CONTA = '1111-1';\nCOMMIT;\n"));
    const QString resolver = QStringLiteral("Complete a informação em VORNIS > Conta Corrente > Manutenção");
    const QString agencia2 =
        QStringLiteral("|CTB|Conta Corrente|Agência_XML é Obrigatória em Conta Reduzida: 2222-2 / Ent: 2|") +
        resolver;
    const QString conta1 =
        QStringLiteral(
            "|CTB|Conta Corrente|Número da Conta_XML é Obrigatória em Conta Reduzida: 1111-1 / Ent: 1|") +
        resolver;

    // Planning: the other entities' accounts, as warnings that still stop the run; the planning
    // entity's own account is not looked at.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Planning)), RunOutcome::Status::Stopped);
    EXPECT_EQ(ultimaMensagem(), kInvalidas);
    // Only entity 2's missing agency is reported, as a warning; the run still stops with
    // kInvalidas.
    EXPECT_EQ(achados(), QStringList{QStringLiteral("ADVERTENCIA") + agencia2});
    // Monthly: the run entity's accounts, as errors.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 2)), RunOutcome::Status::Stopped);
    EXPECT_EQ(achados(), QStringList{QStringLiteral("ERRO") + agencia2});
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 1)), RunOutcome::Status::Stopped);
    // A CONTA_XML of only spaces counts as missing, just as NULL does for the agency.
    EXPECT_EQ(achados(), QStringList{QStringLiteral("ERRO") + conta1});
    // Entity 3's accounts have both fields, so its run completes.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 3)), RunOutcome::Status::Completed);
    // Without court fields nothing of this is asked.
    db.run(QStringLiteral("UPDATE CADCLI SET CONTATCE = 'N';\nCOMMIT;\n"));
    // With CONTATCE set to 'N' in CADCLI, the same broken account of entity 2 no longer stops the
    // run.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 2)), RunOutcome::Status::Completed);
}

TEST_F(VerificacoesTest, ClassificacaoDasContas) {
    // CAIXA loses its classification and 3333-3 gets '6', which is not reported. Three added
    // accounts of entity 1 have CLASSPI '9' or '0' and closing dates around March. '0' counts as
    // undefined: 5555-5 is reported, while 7777-7, with the same value, is skipped as closed.
    db.run(QStringLiteral(
        "UPDATE DESCON SET CLASSPI = NULL WHERE CONTA = 'CAIXA';\n"
        "UPDATE DESCON SET CLASSPI = '6' WHERE CONTA = '3333-3';\n"
        "INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, CLASSPI, FONGRUPO, FONCODIGO, VINGRUPO, DATA_ENCERRA) "
        "VALUES ('4444-4', '5', 1, '9', '1', '00', '000', '2014-02-28');\n"
        "INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, CLASSPI, AGENCIA_XML, CONTA_XML, FONGRUPO, FONCODIGO, "
        "VINGRUPO, "
        "DATA_ENCERRA) VALUES ('5555-5', '6', 1, '0', '1', '1', '1', '00', '000', '2014-03-31');\n"
        "INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, CLASSPI, AGENCIA_XML, CONTA_XML, FONGRUPO, FONCODIGO, "
        "VINGRUPO, DATA_ENCERRA) VALUES ('7777-7', '8', 1, '0', '1', '1', '1', '00', '000', '2014-03-30');\n"
        "COMMIT;\n"));
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly, 1)), RunOutcome::Status::Stopped);
    // Open accounts only: 4444-4 closed in February, 7777-7 the day before the month's last day;
    // 5555-5 closes on the month's last day.
    const QString resolver = QStringLiteral("|Complete a informação em VORNIS > Conta Corrente > Manutenção");
    // The findings are sorted because their order is not under test; sorting puts 5555-5 before
    // CAIXA.
    QStringList got = achados();
    got.sort();
    EXPECT_EQ(
        got, (QStringList{
                 QStringLiteral("ERRO|CTB|Conta Corrente|Classificação da Conta Corrente para o KARVO-MS não "
                                "definida na conta: 5555-5 / Ent: 1") +
                     resolver,
                 QStringLiteral("ERRO|CTB|Conta Corrente|Classificação da Conta Corrente para o KARVO-MS não "
                                "definida na conta: CAIXA / Ent: 1") +
                     resolver}));
    // A planning run looks at the accounts that are not closed at all.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Planning)), RunOutcome::Status::Stopped);
    // Planning skips 5555-5 as well, since it has a closing date; only CAIXA remains.
    EXPECT_EQ(achados(), QStringList{QStringLiteral("ERRO|CTB|Conta Corrente|Classificação da Conta Corrente "
                                                    "para o KARVO-MS não definida na conta: CAIXA / Ent: 1") +
                                     resolver});
}

// --- the demo ----------------------------------------------------------------------------

TEST(DemoVerificacoes, MunicipioDemonstracaoPassa) {
    // The demo database and its folders replace the fixture; the driver gets the standard hooks,
    // not only the checks.
    karvo::test::TestDatabase base({QStringLiteral("db/demo")});
    Pastas pastas(QStringLiteral("db/demo/MELDRA"), QStringLiteral("db/demo/data"));
    // Both run kinds get the same assertions, each with its own observer and driver.
    for (const RunKind kind : {RunKind::Monthly, RunKind::Planning}) {
        RecordingObserver obs;
        RunHooks hooks = RunHooks::standard();
        Driver d(ambiente(base.connection(), pastas), obs, std::move(hooks));
        RunRequest r = pedido(pastas, kind);
        EXPECT_EQ(d.BtnConfirmaClick(r).status, RunOutcome::Status::Completed)
            << obs.messageTexts().join(u'|').toStdString();
        // A completed demo run may still log rows for other files; only rows of type
        // FonteDeRecurso or CTB fail the test.
        for (const LogRow& row : d.log().rows())
            EXPECT_TRUE(row.tipoArquivo != u"FonteDeRecurso" && row.tipoArquivo != u"CTB")
                << row.arquivo.toStdString() << ": " << row.descricao.toStdString();
        // The court tables the writers look codes up in answer for the demo's own codes.
        GenerationLog log;
        RunEnvironment env = ambiente(base.connection(), pastas);
        GenerationRun run(env, obs, d.hooks(), log);
        run.context().codMunic = QStringLiteral("12");
        TabelasTce& t = tabelasTce(run);
        for (const char* f : {"01", "04", "10", "12"})
            EXPECT_TRUE(t.Valida_Campos_Arquivos(QString::fromLatin1(f), QStringLiteral("FC"))) << f;
        for (const char* sf : {"031", "122", "301", "361"})
            EXPECT_TRUE(t.Valida_Campos_Arquivos(QString::fromLatin1(sf), QStringLiteral("SF"))) << sf;
        for (const char* fr : {"00", "01", "02"})
            EXPECT_TRUE(t.Valida_Campos_Arquivos(QString::fromLatin1(fr), QStringLiteral("F"))) << fr;
        EXPECT_TRUE(t.rubricaReceita(QStringLiteral("11120200")));
        EXPECT_TRUE(t.rubricaReceita(QStringLiteral("17210102")));
        // BuscaOrgao's result is not checked; these calls pass only if they log nothing, which
        // log.isEmpty() below verifies.
        t.BuscaOrgao(run, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        t.BuscaOrgao(run, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"));
        EXPECT_TRUE(log.isEmpty());
    }
}

}  // namespace
