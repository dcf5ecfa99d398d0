// The register windows keep the row the user works on: a saved row (new or changed) stays current, so
// the next "Alterar" changes that row in the database; "Cancelar" returns to the row the user was on;
// the name beside a code is always the current row's. Driven window by window as the user does.
#include "../ConfigFixture.h"
#include "config/accounts/UCadFonteConta.h"
#include "config/accounts/UCadLiqRestos.h"
#include "config/registers/UAltOrgUnid.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadExtra.h"
#include "config/registers/UCadPublicLic.h"
#include "config/registers/UCadTceEnvio.h"
#include "config/registers/UEntidade.h"
#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using dataset::DataSet;
using karvo::forms::TDateEdit;
using karvo::forms::TFrmCadastroBase;
using karvo::test::digitaNoCampo;
using karvo::ui::MessageBox;

namespace {

// A label beside a code and where its text comes from.
struct NomeAoLado {
    const char* label;  // object name of the label
    QString campo;      // the code's field in the row
    QString sql;        // the name of a code ('?'); a code without a name shows `semNome`
    // The expected label text when the code is null or the query returns null; {} means an empty
    // label.
    QString semNome;
};

const NomeAoLado kEntidade{"LbEmpresa", QStringLiteral("EMPRESA"),
                           QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                           QStringLiteral("???")};

// One register window on the shared base, with what a test types into it.
struct Cadastro {
    // Used as the SCOPED_TRACE text, so a failure names the window.
    const char* nome;
    std::function<std::unique_ptr<TFrmCadastroBase>(shell::TDM&)> cria;
    QString tabela;
    // A row's identity: the SQL expression and the same fields of the window's table, joined by '/'.
    QString identidadeSql;
    // Read from the window's table by identidade() and joined by '/', so the result compares
    // directly with identidadeSql's value, for example "2/3000".
    QStringList identidade;
    // Rows of the test's own, so that the rows worked on are never the first.
    QString linhas;
    // Types a new row into the edit panel, and the identity it gets.
    std::function<void(QWidget&)> preencheNovo;
    // Must differ from the identities of the seeded rows, or the checks could pass on the wrong
    // row.
    QString novo;
    // The control "Alterar" changes (a line edit or a date edit), its column as text, three typed
    // values and what the column holds after each.
    const char* campo;
    // Date columns are cast to text, so the database returns values such as "2013-12-01" to
    // compare with gravados.
    QString colunaSql;
    // digitados are typed with the control's own input format (ddMMyyyy for dates); gravados[i] is
    // what colunaSql returns after digitados[i] is saved. All the values are distinct, so comValor
    // counting 1 singles out one row.
    QStringList digitados, gravados;
    // The labels confereRegistro checks on every row change.
    QList<NomeAoLado> nomes;
};

// activated is emitted explicitly because setCurrentIndex does not emit it, and a failed lookup
// returns from this helper only.
void escolhe(QWidget& janela, const char* nome, int item) {
    auto* combo = janela.findChild<QComboBox*>(QString::fromLatin1(nome));
    ASSERT_NE(combo, nullptr) << nome;
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

class RegistroAtualTest : public ::testing::Test {
  protected:
    // Clears queued box answers that a test left unused, so they cannot answer the next test's
    // boxes.
    void TearDown() override { MessageBox::clearNextAnswers(); }

    // Each field is trimmed before joining: EMPRESA 2 and NUMERODE 3000 give "2/3000".
    static QString identidade(const DataSet& t, const QStringList& campos) {
        QStringList partes;
        for (const QString& c : campos)
            partes << t.asString(c).trimmed();
        return partes.join(u'/');
    }
    // Reads colunaSql of the row whose identity expression equals linha, as text.
    QString valor(const Cadastro& c, const QString& linha) {
        return test::texto(inst.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.colunaSql, c.tabela, c.identidadeSql),
            {linha}));
    }
    // Counts the rows holding the value; a count of 1 shows the change went to one row and did not
    // spread.
    int comValor(const Cadastro& c, const QString& gravado) {
        return inst
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.colunaSql),
                    {gravado})
            .toInt();
    }
    // The grid's row is the table's current row, and every label shows the current row's name.
    void confereRegistro(TFrmCadastroBase& w, const Cadastro& c) {
        EXPECT_EQ(w.DBGrid1->currentIndex().row(), w.table().recNo());
        for (const NomeAoLado& n : c.nomes) {
            auto* label = w.findChild<QLabel*>(QString::fromLatin1(n.label));
            ASSERT_NE(label, nullptr) << n.label;
            const QVariant codigo = w.table().value(n.campo);
            // A null code is not looked up; it expects semNome directly.
            const QVariant nome = codigo.isNull() ? QVariant() : inst.scalar(n.sql, {codigo});
            EXPECT_EQ(label->text(), nome.isNull() ? n.semNome : nome.toString()) << n.label;
        }
    }
    // Moving the grid must move the table's current row; the assertion stops the test if it does
    // not.
    void vaiPara(TFrmCadastroBase& w, int linha) {
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(linha, 0));
        ASSERT_EQ(w.table().recNo(), linha);
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
};

TEST_F(RegistroAtualTest, TheSavedRowStaysCurrentAndCancelarReturnsToTheRowTheUserWasOn) {
    inst.copiaTipoOrgaoDemo();
    const QList<Cadastro> cadastros{
        {"extras_invalidos",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadExtra>(dm); },
         QStringLiteral("KARVO_MS_EXTRA"),
         QStringLiteral("EMPRESA || '/' || NUMERODE"),
         {QStringLiteral("EMPRESA"), QStringLiteral("NUMERODE")},
         QStringLiteral("INSERT INTO KARVO_MS_EXTRA VALUES (2, 1, 500, 1012);"
                        "INSERT INTO KARVO_MS_EXTRA VALUES (1, 1, 1200, 1014);"),
         [](QWidget& w) {
             // Entity 2 and number 3000 make the identity "2/3000".
             digitaNoCampo(w, "DbEmpresa", QStringLiteral("2"));
             digitaNoCampo(w, "DbNumeroDe", QStringLiteral("3000"));
             digitaNoCampo(w, "DbNumeroPara", QStringLiteral("2900"));
         },
         QStringLiteral("2/3000"),
         "DbNumeroPara",
         QStringLiteral("NUMEROPARA"),
         {QStringLiteral("2901"), QStringLiteral("2902"), QStringLiteral("2903")},
         {QStringLiteral("2901"), QStringLiteral("2902"), QStringLiteral("2903")},
         {kEntidade}},
        {"liq_restos",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadLiqRestos>(dm); },
         QStringLiteral("ZOZAV_LIQRESTOS"),
         QStringLiteral("EMPRESA || '/' || NUMEMP || '/' || NUMOP || '/' || NUMLIQ"),
         {QStringLiteral("EMPRESA"), QStringLiteral("NUMEMP"), QStringLiteral("NUMOP"),
          QStringLiteral("NUMLIQ")},
         QStringLiteral(
             "INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ, DOTACAO_ORIGINAL) "
             "VALUES (2, 14, 7700, 77001, '2013-12-11', 'CAMARA');"
             "INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ, DOTACAO_ORIGINAL) "
             "VALUES (1, 15, 7800, 78001, '2013-12-12', 'PREFEITURA');"),
         [](QWidget& w) {
             digitaNoCampo(w, "DbEmpresa", QStringLiteral("2"));
             digitaNoCampo(w, "DbNumEmp", QStringLiteral("16"));
             digitaNoCampo(w, "DbNumOp", QStringLiteral("7900"));
             digitaNoCampo(w, "DbNumLiq", QStringLiteral("79001"));
             // Typed as ddMMyyyy; it reads back as "2013-12-13".
             digitaNoCampo(w, "DbDataLiq", QStringLiteral("13122013"));
         },
         QStringLiteral("2/16/7900/79001"),
         "DbDataLiq",
         QStringLiteral("CAST(DATALIQ AS VARCHAR(10))"),
         {QStringLiteral("01122013"), QStringLiteral("02122013"), QStringLiteral("03122013")},
         {QStringLiteral("2013-12-01"), QStringLiteral("2013-12-02"), QStringLiteral("2013-12-03")},
         {kEntidade}},
        {"bancos_por_fonte",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadFonteConta>(dm); },
         QStringLiteral("ZOZAV_DESCON_FR"),
         QStringLiteral("CONTA || '/' || FONTEREC || '/' || CODORGAO || '/' || CODUNID"),
         {QStringLiteral("CONTA"), QStringLiteral("FONTEREC"), QStringLiteral("CODORGAO"),
          QStringLiteral("CODUNID")},
         QStringLiteral("INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL) "
                        "VALUES ('12345-6', '100000', '01', '01', 10.00);"
                        "INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL) "
                        "VALUES ('54321-0', '100000', '02', '01', 20.00);"),
         [](QWidget& w) {
             // Same account as a seeded row but another FONTEREC, so the identity is new.
             digitaNoCampo(w, "DbConta", QStringLiteral("54321-0"));
             digitaNoCampo(w, "DbFonteRec", QStringLiteral("102000"));
             digitaNoCampo(w, "DbCodOrgao", QStringLiteral("02"));
             digitaNoCampo(w, "DbCodUnid", QStringLiteral("01"));
         },
         QStringLiteral("54321-0/102000/02/01"),
         "DbFrTransf2",
         QStringLiteral("FRTRANSF2"),
         {QStringLiteral("111111"), QStringLiteral("222222"), QStringLiteral("333333")},
         {QStringLiteral("111111"), QStringLiteral("222222"), QStringLiteral("333333")},
         {{"LbConta",
           QStringLiteral("CONTA"),
           QStringLiteral("SELECT CONTAC FROM DESCON WHERE CONTA = ?"),
           {}}}},
        {"decreto_pregao",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadDecretoPregao>(dm); },
         QStringLiteral("CADDECRETOPREGAO"),
         QStringLiteral("EMPRESA || '/' || TIPO || '/' || NUMERO"),
         {QStringLiteral("EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("NUMERO")},
         QStringLiteral("INSERT INTO CADDECRETOPREGAO VALUES (2, 5, '1', '2014-01-02', '2014-01-03');"
                        "INSERT INTO CADDECRETOPREGAO VALUES (1, 30, '1', '2014-02-02', '2014-02-03');"),
         [](QWidget& w) {
             digitaNoCampo(w, "DbEmpresa", QStringLiteral("2"));
             digitaNoCampo(w, "DbNumero", QStringLiteral("40"));
             // Type item 1 becomes TIPO 2, which gives the identity "2/2/40".
             escolhe(w, "DbTipo", 1);
             digitaNoCampo(w, "DbDataEmissao", QStringLiteral("10042014"));
             digitaNoCampo(w, "DbDataPublicacao", QStringLiteral("11042014"));
         },
         QStringLiteral("2/2/40"),
         "DbDataPublicacao",
         QStringLiteral("CAST(DATAPUBLICACAO AS VARCHAR(10))"),
         {QStringLiteral("20052014"), QStringLiteral("21052014"), QStringLiteral("22052014")},
         {QStringLiteral("2014-05-20"), QStringLiteral("2014-05-21"), QStringLiteral("2014-05-22")},
         {kEntidade}},
        {"alterar_orgao_unidade",
         [](shell::TDM& dm) { return std::make_unique<TFrmAltOrgUnid>(dm); },
         QStringLiteral("ZOZAV_ALT_ORGAO"),
         QStringLiteral("JUSTIFICATIVA"),
         {QStringLiteral("JUSTIFICATIVA")},
         QStringLiteral("INSERT INTO ZOZAV_ALT_ORGAO (EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, UNID_DEST, "
                        "DATA_INICIO, DATA_FIM, JUSTIFICATIVA) VALUES (1, 3, 1, 4, 1, '2014-01-01', "
                        "'2014-01-31', 'SAUDE PARA EDUCACAO');"),
         [](QWidget& w) {
             // DBEdit16 receives the justification, which alone makes up this table's identity, so
             // "NOVA MUDANCA" must be unique.
             digitaNoCampo(w, "DBEdit2", QStringLiteral("1"));
             digitaNoCampo(w, "DBEdit3", QStringLiteral("4"));
             digitaNoCampo(w, "DBEdit4", QStringLiteral("1"));
             digitaNoCampo(w, "DBEdit6", QStringLiteral("2"));
             digitaNoCampo(w, "DBEdit14", QStringLiteral("1"));
             digitaNoCampo(w, "EvDBDateEdit1", QStringLiteral("01062014"));
             digitaNoCampo(w, "EvDBDateEdit2", QStringLiteral("30062014"));
             digitaNoCampo(w, "DBEdit16", QStringLiteral("NOVA MUDANCA"));
         },
         QStringLiteral("NOVA MUDANCA"),
         "DBEdit14",
         QStringLiteral("UNID_DEST"),
         {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
         {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
         {{"LABELEMPRESA", kEntidade.campo, kEntidade.sql, kEntidade.semNome}}},
        {"publicacoes_lic",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadPublicLic>(dm); },
         QStringLiteral("PUBLICLIC"),
         QStringLiteral("NUMLIC || '/' || CODPUBL"),
         {QStringLiteral("NUMLIC"), QStringLiteral("CODPUBL")},
         // A supplier on the second row only: the first row has none.
         QStringLiteral("UPDATE PUBLICLIC SET CODIF = 3 WHERE NUMLIC = 15 AND CODPUBL = 2;"),
         [](QWidget& w) {
             // CODPUBL is not typed here, yet the saved row is expected to have the identity
             // "301/2".
             digitaNoCampo(w, "DbNumLic", QStringLiteral("301"));
             digitaNoCampo(w, "DbCodif", QStringLiteral("1"));
             digitaNoCampo(w, "DbNumero", QStringLiteral("1300"));
             escolhe(w, "DbTipoPubl", 4);
         },
         QStringLiteral("301/2"),
         "DbNomPubl",
         QStringLiteral("NOMPUBL"),
         {QStringLiteral("PRIMEIRA"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")},
         {QStringLiteral("PRIMEIRA"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")},
         {{"LbCodif", QStringLiteral("CODIF"), QStringLiteral("SELECT NOME FROM DESFOR WHERE CODIF = ?"),
           QStringLiteral("???")}}},
    };
    for (const Cadastro& c : cadastros) {
        SCOPED_TRACE(c.nome);
        // Adds each window's own rows so that the first, second and last rows are distinct rows.
        inst.run(c.linhas);
        std::unique_ptr<TFrmCadastroBase> w = c.cria(*inst.dm);
        w->show();
        DataSet& t = w->table();
        // At least three rows are needed: the first shows on opening, the second is changed and
        // the last is used for cancel.
        ASSERT_GE(t.recordCount(), 3);
        // Reads the identity of whatever row is current at the moment of the call.
        const auto atual = [&] { return identidade(t, c.identidade); };
        // Drops the boxes shown while opening, so the later checks see only the boxes of these
        // actions.
        boxes.clear();

        // Opening shows the first row's names.
        ASSERT_EQ(t.recNo(), 0);
        confereRegistro(*w, c);

        // "Incluir" then "Cancelar" on the last row: back on the last row.
        vaiPara(*w, t.recordCount() - 1);
        const QString ultima = atual();
        w->BtnIncluirClick();
        c.preencheNovo(*w);
        // During an edit, BtnFecharClick acts as "Cancelar" and discards the typed new row.
        w->BtnFecharClick();
        EXPECT_FALSE(w->emEdicao());
        EXPECT_EQ(atual(), ultima);
        confereRegistro(*w, c);

        // A new row saved is the current row; "Alterar" changes that row.
        w->BtnIncluirClick();
        c.preencheNovo(*w);
        w->BtnConfirmaClick();
        ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_FALSE(w->emEdicao());
        EXPECT_EQ(atual(), c.novo);
        confereRegistro(*w, c);
        // The change is made right after the save, so it must land on the new row and not on the
        // row that was current before "Incluir".
        w->BtnAlterarClick();
        digitaNoCampo(*w, c.campo, c.digitados[0]);
        w->BtnConfirmaClick();
        EXPECT_FALSE(w->emEdicao());
        EXPECT_EQ(atual(), c.novo);
        EXPECT_EQ(valor(c, c.novo), c.gravados[0]);
        EXPECT_EQ(comValor(c, c.gravados[0]), 1);

        // The second row: "Alterar" then "Cancelar" stays on it and changes nothing; two changes in a
        // row both reach it.
        vaiPara(*w, 1);
        const QString segunda = atual();
        // The second row must not be the new row, or the changes to it would not be told apart
        // from those to the new row.
        ASSERT_NE(segunda, c.novo);
        const QString antes = valor(c, segunda);
        confereRegistro(*w, c);
        w->BtnAlterarClick();
        digitaNoCampo(*w, c.campo, c.digitados[1]);
        // Cancels the typed digitados[1]; the loop below types and saves that same value.
        w->BtnFecharClick();
        EXPECT_EQ(atual(), segunda);
        EXPECT_EQ(valor(c, segunda), antes);
        confereRegistro(*w, c);
        // Two saves in succession: each must reach the second row and replace the value before it.
        for (int i : {1, 2}) {
            w->BtnAlterarClick();
            digitaNoCampo(*w, c.campo, c.digitados[i]);
            w->BtnConfirmaClick();
            EXPECT_FALSE(w->emEdicao());
            EXPECT_EQ(atual(), segunda);
            EXPECT_EQ(valor(c, segunda), c.gravados[i]);
            EXPECT_EQ(comValor(c, c.gravados[i]), 1);
            confereRegistro(*w, c);
        }
        // The new row keeps its first change, so nothing typed on the second row leaked into it.
        EXPECT_EQ(valor(c, c.novo), c.gravados[0]);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

// The sendings: the list stands on the sending just saved (new or changed), so "&Alterar" opens that
// one; after "&Cancelar" the list is where the user left it.
TEST_F(RegistroAtualTest, TheSendingSavedStaysTheListsRow) {
    // Adds March and April to the fixture's January and February sendings, giving the four rows
    // asserted below.
    inst.run(
        QStringLiteral("INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO, VERSAO) VALUES ('MS', 1, "
                       "2014, 3, '2014-04-10', "
                       "'8.0.1.0');"
                       "INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO, VERSAO) VALUES ('MS', 1, "
                       "2014, 4, '2014-05-10', "
                       "'8.0.1.0');"));
    TFrmCadTceEnvio w(*inst.dm);
    w.show();
    w.ComboTipoENT->setCurrentIndex(0);  // entity 1
    // The change handler is called directly, since setCurrentIndex does not fire it.
    w.ComboTipoENTChange();
    DataSet& lista = w.cdsLista();
    ASSERT_EQ(lista.recordCount(), 4);
    const auto mesDaLista = [&] { return lista.asInt(QStringLiteral("MES")); };
    const auto data = [&](int mes) {
        return inst
            .scalar(QStringLiteral("SELECT DTENVIO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = ?"), {mes})
            .toDate();
    };
    // A failure here returns from the lambda only, so the test goes on from the row that is
    // current.
    const auto escolheMes = [&](int mes) {
        for (int linha = 0; linha < lista.recordCount(); ++linha)
            if (lista.valueAt(linha, lista.fieldIndex(QStringLiteral("MES"))).toInt() == mes) {
                w.Grade->setCurrentIndex(w.Grade->model()->index(linha, 0));
                return;
            }
        FAIL() << "no month " << mes;
    };
    const auto alteraData = [&](const QString& digitada) {
        w.BtnAlterarClick();
        ASSERT_TRUE(w.emEdicao());
        // Cleared first because keyClicks appends to the text already in the edit.
        w.DbDtEnvio->edit()->clear();
        QTest::keyClicks(w.DbDtEnvio->edit(), digitada);
    };
    boxes.clear();

    // Month 3 changed twice: both changes reach month 3.
    escolheMes(3);
    alteraData(QStringLiteral("20042014"));
    w.BtnOkClick();
    ASSERT_FALSE(w.emEdicao());
    EXPECT_EQ(mesDaLista(), 3);
    // The grid's highlighted row must follow the list's current row after a save.
    EXPECT_EQ(w.Grade->currentIndex().row(), lista.recNo());
    alteraData(QStringLiteral("21042014"));
    w.BtnOkClick();
    EXPECT_EQ(mesDaLista(), 3);
    // "21042014" saved as 21 April 2014; January keeps 10 February, so no other month changed.
    EXPECT_EQ(data(3), QDate(2014, 4, 21));
    EXPECT_EQ(data(1), QDate(2014, 2, 10));

    // A new month saved is the list's row; "&Alterar" changes it.
    w.BtnInserirClick();
    QTest::keyClicks(w.DbMes, QStringLiteral("5"));
    QTest::keyClicks(w.DbDtEnvio->edit(), QStringLiteral("10062014"));
    // After the insert the list stands on month 5, so the next "&Alterar" changes May.
    w.BtnOkClick();
    ASSERT_FALSE(w.emEdicao());
    EXPECT_EQ(mesDaLista(), 5);
    alteraData(QStringLiteral("11062014"));
    w.BtnOkClick();
    EXPECT_EQ(data(5), QDate(2014, 6, 11));
    EXPECT_EQ(data(1), QDate(2014, 2, 10));

    // "&Cancelar" leaves the list on month 2; the next change is month 2's.
    escolheMes(2);
    alteraData(QStringLiteral("01012015"));
    // Cancelling a change must leave the list on month 2 and its date at 10 March.
    w.BtnCancelClick();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(mesDaLista(), 2);
    EXPECT_EQ(data(2), QDate(2014, 3, 10));
    alteraData(QStringLiteral("12032014"));
    w.BtnOkClick();
    EXPECT_EQ(data(2), QDate(2014, 3, 12));
    EXPECT_EQ(data(1), QDate(2014, 2, 10));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A month already recorded is explained in Portuguese, naming the month; the edit stays to be corrected.
TEST_F(RegistroAtualTest, ASendingOfAMonthAlreadyRecordedIsExplained) {
    TFrmCadTceEnvio w(*inst.dm);
    w.show();
    w.ComboTipoENT->setCurrentIndex(0);
    w.ComboTipoENTChange();
    boxes.clear();
    w.BtnInserirClick();
    QTest::keyClicks(w.DbMes, QStringLiteral("2"));
    QTest::keyClicks(w.DbDtEnvio->edit(), QStringLiteral("15032014"));
    // February is already in the fixture, so this save is refused with one box and the edit stays
    // open.
    w.BtnOkClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(
        boxes.texts().at(0),
        QStringLiteral("ERRO ao Salvar o Registro: O envio do mês 02/2014 desta entidade já está registrado. "
                       "Para mudar a sua data de envio, escolha-o na lista e use \"Alterar\"."));
    EXPECT_TRUE(w.emEdicao());

    // Corrected to another month, it is saved.
    boxes.clear();
    // Only the month is corrected; the date typed before, 15 March 2014, stays in the edit and is
    // saved with month 3.
    w.DbMes->clear();
    QTest::keyClicks(w.DbMes, QStringLiteral("3"));
    w.BtnOkClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(
        inst.scalar(QStringLiteral("SELECT DTENVIO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = 3")).toDate(),
        QDate(2014, 3, 15));
    // February's existing sending keeps its date: the refused save wrote nothing.
    EXPECT_EQ(
        inst.scalar(QStringLiteral("SELECT DTENVIO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = 2")).toDate(),
        QDate(2014, 3, 10));
}

// The entities: the entity changed stays current, and "Cancelar" returns to it.
TEST_F(RegistroAtualTest, TheEntityChangedStaysCurrent) {
    inst.copiaTipoOrgaoDemo();
    TFrmEntidade w(*inst.dm);
    w.show();
    DataSet& e = inst.dm->CdsEntidade();
    ASSERT_EQ(e.recordCount(), 2);
    const auto fone = [&](int empresa) {
        return inst.scalar(QStringLiteral("SELECT FONE FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa})
            .toString();
    };
    boxes.clear();
    // Row 1 of the grid is entity 2, as the next assertion checks.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 0));
    ASSERT_EQ(e.asInt(QStringLiteral("EMPRESA")), 2);

    w.BtnAlterarClick();
    w.DbFone->clear();
    QTest::keyClicks(w.DbFone, QStringLiteral("(67) 1111-1111"));
    // A cancelled change must keep entity 2 current and its name in the panel.
    w.BtnFecharClick();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(e.asInt(QStringLiteral("EMPRESA")), 2);
    EXPECT_EQ(w.DBGrid1->currentIndex().row(), e.recNo());
    EXPECT_EQ(w.DbNome->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));

    // Two saves in succession: each must land on entity 2.
    for (const QString& numero : {QStringLiteral("(67) 2222-2222"), QStringLiteral("(67) 3333-3333")}) {
        w.BtnAlterarClick();
        w.DbFone->clear();
        QTest::keyClicks(w.DbFone, numero);
        w.BtnConfirmaClick();
        EXPECT_FALSE(w.emEdicao());
        EXPECT_EQ(e.asInt(QStringLiteral("EMPRESA")), 2);
        EXPECT_EQ(fone(2), numero);
    }
    // Entity 1's phone is untouched by every change.
    EXPECT_EQ(fone(1), QStringLiteral("(67) 3000-0000"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The court file writes the consolidation number with two digits: anything else is refused, naming
// the field as the window shows it.
TEST_F(RegistroAtualTest, TheConsolidationNumberTakesUpToTwoDigits) {
    inst.copiaTipoOrgaoDemo();
    // Stores a value the window refuses, so the first case checks that a bad stored value is
    // refused even when nothing is typed.
    inst.run(QStringLiteral("UPDATE TABEMPRESA SET COD_TCE = 'T1' WHERE EMPRESA = 2;"));
    TFrmEntidade w(*inst.dm);
    w.show();
    const QString recusa = QStringLiteral(
        "O campo \"Nº de Consolidação\" deve ter somente números, com até dois dígitos (de 00 a 99).");
    struct Caso {
        const char* nome;
        QString digitado;  // empty: the stored value as it is
        bool aceito;
        QVariant gravado;
    };
    // The cases run in order on entity 2: two refusals leave "T1" stored, then "51" is saved and
    // "7" replaces it.
    const Caso casos[] = {
        {"letra_ja_gravada", {}, false, QStringLiteral("T1")},
        {"tres_digitos", QStringLiteral("123"), false, QStringLiteral("T1")},
        {"dois_digitos", QStringLiteral("51"), true, QStringLiteral("51")},
        {"um_digito", QStringLiteral("7"), true, QStringLiteral("7")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 0));
        w.BtnAlterarClick();
        if (!c.digitado.isEmpty()) {
            w.DbCodTce->clear();
            QTest::keyClicks(w.DbCodTce, c.digitado);
        }
        // Cleared after "Alterar", so only the boxes from the confirm are counted.
        boxes.clear();
        w.BtnConfirmaClick();
        if (c.aceito) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_FALSE(w.emEdicao());
        } else {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().at(0), recusa);
            EXPECT_TRUE(w.emEdicao());
            EXPECT_EQ(w.focusWidget(), w.DbCodTce);
            // Cancels the refused edit, so the next case opens a change from browsing.
            w.BtnFecharClick();
        }
        EXPECT_EQ(inst.scalar(QStringLiteral("SELECT COD_TCE FROM TABEMPRESA WHERE EMPRESA = 2")), c.gravado);
    }
    // A letter cannot be typed at all.
    w.BtnAlterarClick();
    w.DbCodTce->clear();
    QTest::keyClicks(w.DbCodTce, QStringLiteral("A5"));
    // The letter is dropped as it is typed and only the digit remains.
    EXPECT_EQ(w.DbCodTce->text(), QStringLiteral("5"));
    w.BtnFecharClick();
}

}  // namespace
