// Texts and their columns in the register windows: every text edit stops where its column ends (the
// length the database reports, or the organ file's), a text that still reaches a save longer than its
// column is refused with nothing saved, a value a field cannot hold is named by the window's label, and
// the look-up of a longer account finds nothing instead of showing the engine's words.
#include "../ConfigFixture.h"
#include "config/accounts/UCadFonteConta.h"
#include "config/accounts/UCadLiqRestos.h"
#include "config/codes/UControleDocumento.h"
#include "config/registers/TipoOrgao.h"
#include "config/registers/UAltOrgUnid.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadExtra.h"
#include "config/registers/UCadPublicLic.h"
#include "config/registers/UCadResponsavel.h"
#include "config/registers/UCadTipoExtra.h"
#include "config/registers/UCadVinculo.h"
#include "config/registers/UEntidade.h"
#include "config/registers/UFundos.h"
#include "config/registers/UMunicipio.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::forms::TFrmCadastroBase;
using karvo::ui::MessageBox;

namespace {

// An edit of a window and the column it shows.
struct EditColuna {
    // The objectName that findChild looks up in the window.
    const char* edit;
    // A column name of the table or, when the table is empty, a field name of the organ file, for
    // example "Municipio".
    const char* coluna;
};

// One window under test: how to build it, where its widths come from, and which edits to check.
struct JanelaDeTexto {
    const char* nome;
    // Built from the shared TDM and returned as a QWidget, so windows of different types fit in
    // one list.
    std::function<std::unique_ptr<QWidget>(shell::TDM&)> cria;
    QString tabela;  // empty: the organ file of the data folder
    QList<EditColuna> edits;
    // What the user does before typing, when the window reads its row only then.
    std::function<void(QWidget&)> edita = {};
};

class ColunasDeTextoTest : public ::testing::Test {
  protected:
    void SetUp() override { inst.copiaTipoOrgaoDemo(); }
    // Clears queued MessageBox answers, so an answer left unused by one test cannot answer a
    // question in the next.
    void TearDown() override { MessageBox::clearNextAnswers(); }

    // The column's length as the database reports it.
    int largura(const QString& tabela, const QString& coluna) {
        // Reads the character length from Firebird's system tables, RDB$RELATION_FIELDS joined to
        // RDB$FIELDS. Names must match the stored upper-case names. No matching row gives a null
        // value, which toInt turns into 0, and callers reject that with ASSERT_GT.
        return inst
            .scalar(
                QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                               "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? "
                               "AND RF.RDB$FIELD_NAME = ?"),
                {tabela, coluna})
            .toInt();
    }
    // A field's width as the organ file declares it.
    int larguraNoArquivo(const QString& campo) {
        // Loads the organ file from the data folder and returns the size declared for the field.
        dataset::DataSet orgaos;
        orgaos.loadFromFile(caminhoTipoOrgao(inst.dados()));
        return orgaos.field(campo).size;
    }

    test::Instalacao inst;
    // Records every box shown while the test runs; texts() lists their texts in order.
    MessageBox::Recorder boxes;
};

TEST_F(ColunasDeTextoTest, EveryTextEditStopsWhereItsColumnEnds) {
    const QList<JanelaDeTexto> janelas{
        {"entidades",
         [](shell::TDM& dm) { return std::make_unique<TFrmEntidade>(dm); },
         QStringLiteral("TABEMPRESA"),
         {{"DbNome", "NOME"},
          {"DbCnpj", "CGC"},
          {"DbEndereco", "ENDERECO"},
          {"DbBairro", "BAIRRO"},
          {"DbCep", "CEP"},
          {"DbFone", "FONE"},
          {"DbFax", "FAX"},
          {"DbCodTce", "COD_TCE"}}},
        {"fundos",
         [](shell::TDM& dm) { return std::make_unique<TFrmFundos>(dm); },
         QStringLiteral("CADFUNDO"),
         {{"DBCODIGO", "FUNDO"}, {"DBNOME", "NOMEFUNDO"}, {"DBNOMEREDUZIDO", "NOMEABREVIADO"}}},
        {"bancos_por_fonte",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadFonteConta>(dm); },
         QStringLiteral("ZOZAV_DESCON_FR"),
         {{"DbConta", "CONTA"},
          {"DbFonteRec", "FONTEREC"},
          {"DbCodOrgao", "CODORGAO"},
          {"DbCodUnid", "CODUNID"},
          {"DbFrTransf1", "FRTRANSF1"},
          {"DbOrgTransf1", "ORGTRANSF1"},
          {"DbUniTransf1", "UNITRANSF1"},
          {"DbFrTransf2", "FRTRANSF2"},
          {"DbOrgTransf2", "ORGTRANSF2"},
          {"DbUniTransf2", "UNITRANSF2"}}},
        {"liq_restos",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadLiqRestos>(dm); },
         QStringLiteral("ZOZAV_LIQRESTOS"),
         {{"DbDotacaoOriginal", "DOTACAO_ORIGINAL"}}},
        {"alterar_orgao_unidade",
         [](shell::TDM& dm) { return std::make_unique<TFrmAltOrgUnid>(dm); },
         QStringLiteral("ZOZAV_ALT_ORGAO"),
         {{"DBEdit16", "JUSTIFICATIVA"}}},
        {"publicacoes_lic",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadPublicLic>(dm); },
         QStringLiteral("PUBLICLIC"),
         {{"DbNumero", "NROPUBL"}, {"DbNomPubl", "NOMPUBL"}}},
        {"tipo_extra",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadTipoExtra>(dm); },
         QStringLiteral("TIPO_EXTRA"),
         {{"Descr_subTipo", "DESCR_SUBTIPO"}, {"Descr_desdobra", "DESCR_DESDOBRA"}}},
        {"responsaveis",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadResponsavel>(dm); },
         QStringLiteral("RESPONSAVEIS"),
         {{"DbNOME", "NOME"},
          {"DbMATRICULA", "MATRICULA"},
          {"DbORGAO_EXP", "ORGAO_EXP"},
          {"DbCARGO", "CARGO"},
          {"DbCRC", "CRC"},
          {"DbENDERECO", "ENDERECO"},
          {"DbNUMERO", "NUMERO"},
          {"DbCOMPLEMENTO", "COMPLEMENTO"},
          {"DbBAIRRO", "BAIRRO"},
          {"DbCEP", "CEP"},
          {"DbMUNICIPIO", "MUNICIPIO"},
          {"DbESTADO", "ESTADO"},
          {"DbEMAIL", "EMAIL"},
          {"DbFILIACAO", "FILIACAO"},
          {"DbRAZAO_EMPRESA_TERC", "RAZAO_EMPRESA_TERC"},
          {"DbCNPJ_EMPRESA_TERC", "CNPJ_EMPRESA_TERC"}},
         [](QWidget& w) { static_cast<TFrmCadResponsavel&>(w).BitInsirirClick(); }},
        {"vinculos",
         [](shell::TDM& dm) { return std::make_unique<TFrmCadVinculo>(dm); },
         QStringLiteral("VINCODIGO"),
         {{"DBEdit1", "VINGRUPO"},
          {"DBEdit2", "VINCODIGO"},
          {"DBEdit3", "VINCODIGONOME"},
          {"EdtVinculoTce", "VINCODIGO_TCE"},
          {"EdtDetalhamento", "DETALHAMENTO"}}},
        {"grupos_de_vinculos",
         [](shell::TDM& dm) { return std::make_unique<TfrmcadVingrupo>(dm); },
         QStringLiteral("VINGRUPO"),
         {{"EdtGrupo", "VINGRUPO"}, {"EdtNome", "VINGRUPONOME"}}},
        {"municipio_orgaos",
         [](shell::TDM& dm) { return std::make_unique<TFrmMunicipio>(dm); },
         {},
         {{"EdMunicipio", "Municipio"}, {"EdOrgao", "Orgao"}}},
    };
    for (const JanelaDeTexto& j : janelas) {
        SCOPED_TRACE(j.nome);
        // Each window is shown before its edits are checked.
        std::unique_ptr<QWidget> w = j.cria(*inst.dm);
        w->show();
        if (j.edita)
            j.edita(*w);
        // Guards against an entry with no edits, which would pass without checking anything.
        ASSERT_FALSE(j.edits.isEmpty());
        for (const EditColuna& e : j.edits) {
            SCOPED_TRACE(e.edit);
            auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(e.edit));
            ASSERT_NE(edit, nullptr);
            const QString coluna = QString::fromLatin1(e.coluna);
            // An empty tabela selects the organ file as the source of the width; any other value
            // queries that database table.
            const int n = j.tabela.isEmpty() ? larguraNoArquivo(coluna) : largura(j.tabela, coluna);
            ASSERT_GT(n, 0);
            // The edit must stop exactly at the column width, neither shorter nor longer.
            EXPECT_EQ(edit->maxLength(), n);
            // A longer text pasted in keeps only what the column holds.
            edit->clear();
            // QLineEdit truncates inserted text to maxLength: for a column of 60, the 80 sevens
            // inserted leave 60.
            edit->insert(QString(n + 20, u'7'));
            EXPECT_EQ(edit->text().size(), n);
        }
    }
}

// A text pasted into a grid cell longer than its column: the save is refused, naming the column as
// the grid titles it, nothing is written and the text stays for a correction, which then saves.
TEST_F(ColunasDeTextoTest, ALongerTextPastedIntoAGridIsRefusedAndTheRowStays) {
    TFrmControleDocumento w(*inst.dm);
    w.show();
    // Index 0 of the entity type, the document type whose text is empty, and month index 4;
    // btnBuscarClick then loads the list these select.
    w.ComboTipoEnt->setCurrentIndex(0);
    w.ComboTipoDoc->setCurrentIndex(w.ComboTipoDoc->findText(QString()));
    w.ComboMes->setCurrentIndex(4);  // May
    w.btnBuscarClick();
    dataset::DataSet& lista = w.CdsLiq();
    // Reads SERIEDOC straight from the database. COALESCE makes a null read as an empty string, so
    // the before and after values compare as strings.
    const auto serie = [&] {
        return inst.scalar("SELECT COALESCE(SERIEDOC, '') FROM DESSUB WHERE PKEMP = 5002 AND NUMSUB = 3")
            .toString();
    };
    const QString antes = serie();
    const int n = largura(QStringLiteral("DESSUB"), QStringLiteral("SERIEDOC"));
    ASSERT_GT(n, 0);
    // recNo of the located row is used as the model row of the grid below.
    ASSERT_TRUE(lista.locate("PKEMP;NUMSUB", {5002, 3}));
    QAbstractItemModel* m = w.Grade->model();
    // Scans the grid for the column bound to SERIEDOC, leaving -1 when none is found.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (w.Grade->fieldOfColumn(c) == QLatin1String("SERIEDOC"))
            coluna = c;
    ASSERT_GE(coluna, 0);
    // The refusal must name the column by this header text, not by the field name.
    const QString titulo = m->headerData(coluna, Qt::Horizontal).toString();
    const QString longa = QString(n + 4, u'S');
    // Writing through the model bypasses any editor limit, so the list now holds n + 4 characters.
    ASSERT_TRUE(m->setData(m->index(lista.recNo(), coluna), longa, Qt::EditRole));
    boxes.clear();
    w.BtnConfirma->click();
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    // For a column of 10, the expected text is "… aceita até 10 caracteres, e o texto informado
    // tem 14."
    EXPECT_TRUE(boxes.texts().at(0).contains(
        QStringLiteral("O campo \"%1\" aceita até %2 caracteres, e o texto informado tem %3.")
            .arg(titulo)
            .arg(n)
            .arg(n + 4)))
        << boxes.texts().at(0).toStdString();
    // Nothing was written and no transaction is left open on TD; the long text stays in the list
    // for the user to correct.
    EXPECT_EQ(serie(), antes);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    ASSERT_TRUE(lista.locate("PKEMP;NUMSUB", {5002, 3}));
    EXPECT_EQ(lista.asString("SERIEDOC"), longa);

    // Corrected, it saves.
    ASSERT_TRUE(m->setData(m->index(lista.recNo(), coluna), QStringLiteral("C"), Qt::EditRole));
    boxes.clear();
    w.BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Registro Gravado com Sucesso!!!"});
    EXPECT_EQ(serie(), QStringLiteral("C"));
}

// A number too long for its field, typed over a saved row, is named as the window labels it, and
// nothing is saved.
TEST_F(ColunasDeTextoTest, AValueTheFieldCannotHoldIsNamedByItsLabel) {
    // The factory returns TFrmCadastroBase so every window can be driven through BtnAlterarClick,
    // emEdicao, BtnConfirma and BtnFecharClick. rotulo is the label the refusal must quote.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<TFrmCadastroBase>(shell::TDM&)> cria;
        QString tabela, coluna;
        const char* edit;
        QString rotulo;
    };
    // Inserts a row for each window to edit, since each case asserts a non-empty table before
    // BtnAlterarClick.
    inst.run(
        "INSERT INTO KARVO_MS_EXTRA VALUES (2, 1, 500, 1012);"
        "INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ) VALUES (2, 14, 7700, 77001, "
        "'2013-12-11');"
        "INSERT INTO CADDECRETOPREGAO VALUES (2, 5, '1', '2014-01-02', '2014-01-03');"
        "INSERT INTO ZOZAV_ALT_ORGAO (EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, UNID_DEST, DATA_INICIO, "
        "DATA_FIM) VALUES (1, 3, 1, 4, 1, '2014-01-01', '2014-01-31');");
    const QList<Caso> casos{
        {"extras_invalidos", [](shell::TDM& dm) { return std::make_unique<TFrmCadExtra>(dm); },
         QStringLiteral("KARVO_MS_EXTRA"), QStringLiteral("NUMERODE"), "DbNumeroDe",
         QStringLiteral("Número Extra De..")},
        {"liq_restos", [](shell::TDM& dm) { return std::make_unique<TFrmCadLiqRestos>(dm); },
         QStringLiteral("ZOZAV_LIQRESTOS"), QStringLiteral("NUMEMP"), "DbNumEmp",
         QStringLiteral("Número do Empenho")},
        {"decreto_pregao", [](shell::TDM& dm) { return std::make_unique<TFrmCadDecretoPregao>(dm); },
         QStringLiteral("CADDECRETOPREGAO"), QStringLiteral("NUMERO"), "DbNumero",
         QStringLiteral("Número do Decreto Municipal")},
        {"alterar_orgao_unidade", [](shell::TDM& dm) { return std::make_unique<TFrmAltOrgUnid>(dm); },
         QStringLiteral("ZOZAV_ALT_ORGAO"), QStringLiteral("ORGAO_ORI"), "DBEdit3",
         QStringLiteral("Orgão Origem")},
    };
    // The same 30 nines are typed into every case's field.
    const QString digitos(30, u'9');
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Lists the column's stored values in order, one snapshot before the save and one after,
        // to show the refused save changed nothing.
        const QString gravados = QStringLiteral("SELECT LIST(%1, '|') FROM (SELECT %1 FROM %2 ORDER BY 1)")
                                     .arg(c.coluna, c.tabela);
        const QVariant antes = inst.scalar(gravados);
        std::unique_ptr<TFrmCadastroBase> w = c.cria(*inst.dm);
        w->show();
        ASSERT_GT(w->table().recordCount(), 0);
        // Edit mode must be on before typing, or the typed digits would not reach a save.
        w->BtnAlterarClick();
        ASSERT_TRUE(w->emEdicao());
        test::digitaNoCampo(*w, c.edit, digitos);
        boxes.clear();
        w->BtnConfirma->click();
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.texts().at(0).contains(
            QStringLiteral("Valor inválido para o campo \"%1\": \"%2\".").arg(c.rotulo, digitos)))
            << boxes.texts().at(0).toStdString();
        // After the refusal the window stays in edit mode, holding the typed value for correction.
        EXPECT_TRUE(w->emEdicao());
        EXPECT_EQ(inst.scalar(gravados), antes);
        // Closes the window before the next case opens another.
        w->BtnFecharClick();
    }
}

// The account look-up of "Implantação de Bancos por Fonte" with an account longer than the column:
// the edit keeps what the column holds, and even a longer text finds no account without a word from
// the engine.
TEST_F(ColunasDeTextoTest, TheLookUpOfALongerAccountFindsNothingWithoutTheEnginesWords) {
    inst.run(
        "INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL) "
        "VALUES ('12345-6', '100000', '01', '01', 10.00);");
    TFrmCadFonteConta w(*inst.dm);
    w.show();
    // The width of DESCON.CONTA. The text typed below must exceed it for the look-up to be tested
    // with a longer account.
    const int n = largura(QStringLiteral("DESCON"), QStringLiteral("CONTA"));
    ASSERT_GT(n, 0);
    const QString longa = QStringLiteral("23456-7-ABCDEFGH");
    ASSERT_GT(longa.size(), n);
    w.BtnIncluirClick();
    boxes.clear();
    // keyClicks types one character at a time, so the edit stops at its maxLength and keeps only
    // the prefix.
    QTest::keyClicks(w.DbConta, longa);
    EXPECT_EQ(w.DbConta->text(), longa.left(w.DbConta->maxLength()));
    // The look-up on leaving the field must raise no box.
    w.DbContaExit();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Raising the limit to 32767 lets the full 16 characters reach the look-up, which must still
    // find nothing, show no box and leave the label as it was.
    w.DbConta->setMaxLength(32767);
    w.DbConta->setText(longa);
    const QString mostrado = w.LbConta->text();
    w.DbContaExit();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.LbConta->text(), mostrado);
    w.BtnFecharClick();
}

}  // namespace
