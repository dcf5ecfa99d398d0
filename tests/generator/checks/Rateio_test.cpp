// The apportionment of the month's payments, asked in the dialog "DIARIO TCE": nothing asked when
// every payment is apportioned, the answers to a payment without apportionment and to an
// apportionment that differs from the payments, and the run stopped through the driver.
#include "../QtPrinters.h"
#include "VerificacoesFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Derives from VerificacoesTest, so each test starts from a freshly loaded municipality and may
// insert its own rows; the check is called directly on a RunAvulsa instead of through the driver.
class RateioTest : public VerificacoesTest {
  protected:
    // Builds a new RunAvulsa on each call, so every call starts with an empty message list and
    // log, with the context of March 2014 and entity 1. The answers are queued for the dialogs,
    // and the result of apportionment is returned: true lets the run go on, false stops it.
    bool verifica(QList<int> respostas) {
        // Replacing the previous run discards its messages, which is why mensagens() after a
        // second verifica holds only that call's dialogs.
        avulsa = std::make_unique<RunAvulsa>(db.connection(), pastas);
        avulsa->observer.answers = std::move(respostas);
        VerificacoesPreGeracao checks;
        return checks.apportionment(avulsa->run());
    }
    // Each dialog as "caption|text". It must follow a verifica call, since avulsa stays null until
    // then.
    QStringList mensagens() const {
        QStringList texts;
        for (const RunMessage& m : avulsa->observer.messages)
            texts << m.caption + u'|' + m.text;
        return texts;
    }
    std::unique_ptr<RunAvulsa> avulsa;
};

// Order 77 is in March, for entity 1 and marked 'S', and is fully apportioned: item '1' (100)
// equals the DESSUB payment (100), and item '99999' (5) is not counted. Orders 78 (April), 79
// (entity 2) and 80 ('N') fall outside what the check reads.
TEST_F(RateioTest, SemPendenciasNaoPergunta) {
    db.run(QStringLiteral(
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (77, 7, 1, '2014-03-12', "
        "100, 'S');\n"
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (1, 77, 7, 500, 1, 50, 1, '2014-03-12', 100, '1');\n"
        // The item '99999' is not part of the apportionment compared with the payment.
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (2, 77, 7, 500, 1, 50, 1, '2014-03-12', 5, '99999');\n"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (500, 1, '2014-03-12', 100);\n"
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (78, 8, 1, '2014-04-01', "
        "10, 'S');\n"
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (79, 9, 2, '2014-03-05', "
        "10, 'S');\n"
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (80, 10, 1, '2014-03-05', "
        "10, 'N');\n"
        "COMMIT;\n"));
    // No answers are queued, so this passes only if no dialog is shown at all.
    EXPECT_TRUE(verifica({}));
    EXPECT_TRUE(avulsa->observer.messages.isEmpty());
}

// Order 77 has no RATEIO_PAGAMENTO row, which triggers the dialog for a payment without
// apportionment.
TEST_F(RateioTest, PagamentoSemRateio) {
    db.run(
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (77, 7, 1, "
                       "'2014-03-12', 100, 'S');\n"
                       "COMMIT;\n"));
    const QString dialogo = QStringLiteral(
        "DIARIO TCE|Foram encontrados alguns pagamentos sem especificação do empenho!\nEntre no módulo "
        "VORNIS, no menu "
        "\"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\"!");
    // With answer 0 the check fails after the first dialog only, shown with the Information icon.
    EXPECT_FALSE(verifica({0}));  // "Vou efetuar!"
    EXPECT_EQ(mensagens(), QStringList{dialogo});
    EXPECT_EQ(avulsa->observer.messages.first().icon, MessageIcon::Information);
    // Answer 1 adds a second "Atenção" dialog naming the order by ORDPG (77), not ORDPGSEQ (7).
    EXPECT_FALSE(verifica({1}));  // "Já efetuei!"
    EXPECT_EQ(mensagens(),
              (QStringList{dialogo, QStringLiteral("Atenção|Se o Rateio já foi efetuado. Então verifique um "
                                                   "possível problema com a ORDEM DE PAGAMENTO N.77!")}));
    // Closing the dialog (-1) lets the check pass although the pending payment remains.
    EXPECT_TRUE(verifica({-1}));  // closed: the run goes on
}

// Items '1' and '2' add up to 60 + 40.01 = 100.01 against the DESSUB payment of 100, a difference
// of 0.01; item '99999' (5) stays out of the sum. No ORDPAG row is inserted, so only the mismatch
// dialog appears. It shows Empenho 50 (NEMPG), Parcela 2 (NUMSUB) and Ordem 7 (ORDPGSEQ).
TEST_F(RateioTest, RateioDiferenteDoPagamento) {
    db.run(QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (1, 77, 7, 500, 2, 50, 1, '2014-03-12', 60, '1');\n"
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (2, 77, 7, 500, 2, 50, 1, '2014-03-12', 40.01, '2');\n"
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (3, 77, 7, 500, 2, 50, 1, '2014-03-12', 5, '99999');\n"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (500, 2, '2014-03-12', 100);\n"
        "COMMIT;\n"));
    EXPECT_FALSE(verifica({1}));
    EXPECT_EQ(
        mensagens(),
        (QStringList{
            QStringLiteral(
                "DIARIO TCE|Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\n"
                "Entre no módulo VORNIS, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
                "\"6-Efetuar Rateio dos cheques p/ empenhos\"!\n\nEntidade: 1\nEmpenho: 50\nNº. "
                "Parcela: 2\nNº. Ordem Pagto.: 7\n\nObs.: Caso não dê certo, utilize tambem no VORNIS o "
                "Menu \"Relatorios > 1.Boletim Caixa > 1.Analisar Inconsistências\" para verificar "
                "possiveis diferenças nos pagamentos."),
            QStringLiteral("Atenção|Se o Rateio já foi efetuado, então verifique um possível problema "
                           "com o Pagamento do Empenho citado.")}));
    EXPECT_TRUE(verifica({-1}));
}

// The month's first and last day belong to it, the days just outside do not: a payment without
// apportionment (check 9), an apportionment (its date) and the payment it is compared with (check 10).
// Another entity's rows and payments not to be apportioned are left alone.
TEST_F(RateioTest, DiasDoMesNosSeusLimites) {
    // %1 is the entity, %2 the apportionment's DTLAN and %3 the DESSUB payment date. The
    // apportioned 100 never matches the paid 90, so a mismatch is reported whenever both dates
    // fall in March for entity 1.
    const QString rateio = QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, DTLAN, VALOR, "
        "ITEM) "
        "VALUES (1, 77, 7, 600, 1, 60, %1, '%2', 100, '1');\n"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VAPAG) VALUES (600, 1, '%3', 90);\n");
    // %1 is the entity, %2 DTPAG and %3 COMP. In the cases, ordem.arg(1) fills %1 first, and the
    // two-argument arg then fills %2 and %3.
    const QString ordem = QStringLiteral(
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (81, 11, %1, '%2', 10, "
        "'%3');\n");
    // pergunta is 0 when no dialog is expected, 9 for the payment-without-apportionment dialog,
    // and 10 for the mismatch dialog.
    const struct {
        const char* nome;
        QString linhas;
        int pergunta;
    } casos[] = {
        {"ordem no primeiro dia", ordem.arg(1).arg(QStringLiteral("2014-03-01"), QStringLiteral("S")), 9},
        {"ordem no último dia", ordem.arg(1).arg(QStringLiteral("2014-03-31"), QStringLiteral("S")), 9},
        {"ordem na véspera do mês", ordem.arg(1).arg(QStringLiteral("2014-02-28"), QStringLiteral("S")), 0},
        {"ordem no dia seguinte ao mês", ordem.arg(1).arg(QStringLiteral("2014-04-01"), QStringLiteral("S")),
         0},
        {"ordem de outra entidade", ordem.arg(2).arg(QStringLiteral("2014-03-31"), QStringLiteral("S")), 0},
        {"ordem sem rateio a fazer", ordem.arg(1).arg(QStringLiteral("2014-03-01"), QStringLiteral("N")), 0},
        {"rateio no primeiro dia",
         rateio.arg(1).arg(QStringLiteral("2014-03-01"), QStringLiteral("2014-03-12")), 10},
        {"rateio no último dia",
         rateio.arg(1).arg(QStringLiteral("2014-03-31"), QStringLiteral("2014-03-12")), 10},
        {"rateio na véspera do mês",
         rateio.arg(1).arg(QStringLiteral("2014-02-28"), QStringLiteral("2014-03-12")), 0},
        {"rateio no dia seguinte ao mês",
         rateio.arg(1).arg(QStringLiteral("2014-04-01"), QStringLiteral("2014-03-12")), 0},
        {"rateio de outra entidade",
         rateio.arg(2).arg(QStringLiteral("2014-03-12"), QStringLiteral("2014-03-12")), 0},
        // The payment of the month that the apportionment is compared with; one outside the month is
        // no payment of it (nothing to compare).
        {"pagamento no primeiro dia",
         rateio.arg(1).arg(QStringLiteral("2014-03-12"), QStringLiteral("2014-03-01")), 10},
        {"pagamento no último dia",
         rateio.arg(1).arg(QStringLiteral("2014-03-12"), QStringLiteral("2014-03-31")), 10},
        {"pagamento na véspera do mês",
         rateio.arg(1).arg(QStringLiteral("2014-03-12"), QStringLiteral("2014-02-28")), 0},
        {"pagamento no dia seguinte ao mês",
         rateio.arg(1).arg(QStringLiteral("2014-03-12"), QStringLiteral("2014-04-01")), 0},
    };
    // All cases share one database; the rows are deleted at the end of each iteration so that no
    // case sees another's rows.
    for (const auto& c : casos) {
        db.run(c.linhas + QStringLiteral("COMMIT;\n"));
        // Answer 0 ("Vou efetuar!") makes any dialog fail the check, so the check passes exactly
        // when no dialog is expected.
        EXPECT_EQ(verifica({0}), c.pergunta == 0) << c.nome;
        const QStringList textos = mensagens();
        if (c.pergunta == 0) {
            EXPECT_TRUE(textos.isEmpty()) << c.nome << ": " << textos.join(u'|').toStdString();
        } else {
            // ASSERT returns from the whole test, so the remaining cases are skipped when the
            // dialog count is wrong.
            ASSERT_EQ(textos.size(), 1) << c.nome;
            // For case 10 the prefix runs up to the Empenho line, which checks that the entity is
            // 1 and the commitment is 60, the NEMPG of the template.
            EXPECT_TRUE(textos.first().startsWith(
                c.pergunta == 9
                    ? QStringLiteral("DIARIO TCE|Foram encontrados alguns pagamentos sem especificação")
                    : QStringLiteral(
                          "DIARIO TCE|Foram encontrados alguns Empenhos com problemas no rateio de "
                          "pagamento!\nEntre no módulo VORNIS, no menu \"Conta Corrente\" - "
                          "\"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ "
                          "empenhos\"!\n\nEntidade: 1\nEmpenho: 60\n")))
                << c.nome << ": " << textos.first().toStdString();
        }
        // Clears all three tables so that the next case starts with no pending payment and no
        // apportionment.
        db.run(QStringLiteral(
            "DELETE FROM ORDPAG;\nDELETE FROM RATEIO_PAGAMENTO;\nDELETE FROM DESSUB;\nCOMMIT;\n"));
    }
}

// Through the driver: "Vou efetuar!" stops the run after the folder was made.
TEST_F(VerificacoesTest, DialogoDoRateioParaAGeracao) {
    // Uses the driver fixture directly, with its own observer and driver. The same unapportioned
    // order 77 forces the dialog during BtnConfirmaClick.
    db.run(
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DTPAG, VALOR, COMP) VALUES (77, 7, 1, "
                       "'2014-03-12', 100, 'S');\n"
                       "COMMIT;\n"));
    // Answer 0 to the "DIARIO TCE" dialog, the only one expected before the stop.
    observer.answers = {0};
    // pedido ticks only the IDE file and sets March, entity 1, organ 02 and unit 05.
    EXPECT_EQ(executa(pedido(pastas, RunKind::Monthly)), RunOutcome::Status::Stopped);
    // The stop shows nothing after the rateio dialog, so it is the last message.
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("DIARIO TCE"));
    // The BALANCETE folder exists, so it is made before the checks run, but IDE.TXT is absent
    // because no file is written once the run stops.
    EXPECT_TRUE(QDir(pastas.saida()).exists(QStringLiteral("BALANCETE")));
    EXPECT_FALSE(QFile::exists(pastas.saida() + QStringLiteral("/BALANCETE/IDE.TXT")));
}

}  // namespace
