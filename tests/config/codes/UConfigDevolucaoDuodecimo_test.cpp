// The refund links of transfers between entities: the refund list, the two pick lists with their
// filters and tests, DEL, and the save in one transaction with the accounting lock date lifted and
// put back inside it.
#include "config/codes/UConfigDevolucaoDuodecimo.h"
#include "../ConfigFixture.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

const QString kCauda = QStringLiteral(
    "\rRelacionamento não permitido devido à inconsistência no Arquivo AEX do KARVO: \r\"Movimentação "
    "Financeira "
    "para esta Anulação não encontrada na Movimentação Financeira da Extra-orçamentária original.\"\r");

class DevolucaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.db().runFixture("config/devolucoes.sql");
        w = std::make_unique<TFrmConfigDevolucaoDuodecimo>(*inst.dm);
        w->show();
        boxes.clear();
    }
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    void vaiPara(int refund) {
        ASSERT_TRUE(w->CdsTransfEntidade().locate(QStringLiteral("TRANSFENTIDADE"), {refund}));
    }
    void tecla(QWidget* alvo, int key) { QTest::keyClick(alvo, Qt::Key(key)); }
    QStringList ids(TFrmPesqMovimentoExtra* p) {
        QStringList l;
        dataset::DataSet& d = p->movimentos();
        for (d.first(); !d.eof(); d.next())
            l << d.asString(QStringLiteral("ID"));
        return l;
    }
    // Moves the pick list to the movement with this ID and presses ENTER.
    void escolhe(TFrmPesqMovimentoExtra* p, int id) {
        ASSERT_TRUE(p->movimentos().locate(QStringLiteral("ID"), {id}));
        p->DbgMovimentos->showCurrentRow();
        tecla(p->DbgMovimentos, Qt::Key_Return);
    }
    QVariant gravado(const char* campo, int refund) {
        return inst.scalar(QStringLiteral("SELECT %1 FROM TRANSFENTIDADE WHERE TRANSFENTIDADE = ?")
                               .arg(QString::fromLatin1(campo)),
                           {refund});
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmConfigDevolucaoDuodecimo> w;
};

TEST_F(DevolucaoTest, ListsTheRefundsOnly) {
    EXPECT_EQ(w->windowTitle(), "Configurar Devolução de Duodécimo");
    dataset::DataSet& d = w->CdsTransfEntidade();
    EXPECT_EQ(d.recordCount(), inst.scalar("SELECT COUNT(*) FROM TRANSFENTIDADE WHERE VALOR < 0").toInt());
    EXPECT_TRUE(d.locate(QStringLiteral("TRANSFENTIDADE"), {93401}));
    EXPECT_TRUE(d.locate(QStringLiteral("TRANSFENTIDADE"), {93402}));
    EXPECT_FALSE(d.locate(QStringLiteral("TRANSFENTIDADE"), {93400}));
    const QAbstractItemModel* m = w->DbgFichas->model();
    ASSERT_EQ(m->columnCount(), 11);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Id.Devolução");
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), "Id.Ent.Origem(F3)");
    EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), "Id.Ent.Destino(F4)");
}

TEST_F(DevolucaoTest, TransferPickListFiltersTestsAndLinks) {
    vaiPara(93401);
    tecla(w->DbgFichas, Qt::Key_F3);
    auto* p = qobject_cast<TFrmPesqTransfDuodecimo*>(w->pesquisa());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->PnTitulo->text(), "Selecione a Transferência Realizada");
    // The entity's payments of the refund's ficha up to its date, latest first; not the one after it
    // nor the carried-over ficha's.
    EXPECT_EQ(ids(p), (QStringList{"93403", "93402", "93401"}));

    // The rule's address is read from GALM.INI with the other addresses.
    inst.folder().useDatabase(inst.db(), QStringLiteral("2014"),
                              {QStringLiteral("Site_Regra_Devolucao=https://regra.example/aex")});
    escolhe(p, 93402);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0), "Valor Transferido: 900,00 é menor que Valor Devolvido: -1.000,00" +
                                       kCauda + "\rMais informações: https://regra.example/aex");
    EXPECT_TRUE(p->isVisible());
    // Without the key (or with it empty) the line is left out.
    inst.folder().useDatabase(inst.db(), QStringLiteral("2014"), {QStringLiteral("Site_Regra_Devolucao=")});
    boxes.clear();
    escolhe(p, 93403);
    EXPECT_EQ(boxes.texts(),
              QStringList{"Conta Bancária da Transferência: 67890-1 é diferente que da Devolução: "
                          "12345-6" +
                          kCauda});
    EXPECT_TRUE(w->CdsTransfEntidade().isNull(QStringLiteral("IDEXTRAANULADO_MS")));

    boxes.clear();
    escolhe(p, 93401);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w->CdsTransfEntidade().asInt(QStringLiteral("IDEXTRAANULADO_MS")), 93401);
    // Not saved before "Confirmar".
    EXPECT_TRUE(gravado("IDEXTRAANULADO_MS", 93401).isNull());
}

TEST_F(DevolucaoTest, ReceiptPickListTestsTheDestinationAccount) {
    vaiPara(93401);
    tecla(w->DbgFichas, Qt::Key_F4);
    auto* p = qobject_cast<TFrmPesqArrecExtra*>(w->pesquisa());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Pesquisar Receitas Extras Realizadas");
    EXPECT_EQ(ids(p), (QStringList{"93402", "93401"}));
    escolhe(p, 93402);
    EXPECT_EQ(boxes.texts(), QStringList{"Conta Bancária da Arrecadação: 12345-6 é diferente que do Estorno: "
                                         "54321-0" +
                                         kCauda});
    boxes.clear();
    // A double click picks as ENTER does.
    ASSERT_TRUE(p->movimentos().locate(QStringLiteral("ID"), {93401}));
    p->DbgMovimentos->showCurrentRow();
    emit p->DbgMovimentos->rowDoubleClicked();
    EXPECT_EQ(w->CdsTransfEntidade().asInt(QStringLiteral("IDEXTRAANULADO_MS2")), 93401);
    // ESC closes a list.
    tecla(w->DbgFichas, Qt::Key_F4);
    ASSERT_NE(w->pesquisa(), nullptr);
    tecla(w->pesquisa(), Qt::Key_Escape);
    EXPECT_FALSE(w->pesquisa()->isVisible());
}

TEST_F(DevolucaoTest, ARefundWithoutOriginEntityListsEveryEntitysPayments) {
    vaiPara(93402);
    tecla(w->DbgFichas, Qt::Key_F3);
    const QStringList l = ids(w->pesquisa());
    EXPECT_FALSE(l.contains("93405"));  // the carried-over ficha never
    EXPECT_TRUE(l.contains("93401"));
    EXPECT_FALSE(l.contains("93404"));  // after the refund's date
}

TEST_F(DevolucaoTest, ConfirmarSavesTheLinksAndKeepsTheLockDate) {
    vaiPara(93401);
    tecla(w->DbgFichas, Qt::Key_F3);
    escolhe(w->pesquisa(), 93401);
    tecla(w->DbgFichas, Qt::Key_F4);
    escolhe(w->pesquisa(), 93401);
    // DEL clears a refund's links; a refund without any stays as it is.
    vaiPara(93402);
    tecla(w->DbgFichas, Qt::Key_Delete);
    EXPECT_TRUE(w->CdsTransfEntidade().isNull(QStringLiteral("IDEXTRAANULADO_MS")));
    boxes.clear();
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(gravado("IDEXTRAANULADO_MS", 93401).toInt(), 93401);
    EXPECT_EQ(gravado("IDEXTRAANULADO_MS2", 93401).toInt(), 93401);
    EXPECT_TRUE(gravado("IDEXTRAANULADO_MS", 93402).isNull());
    EXPECT_EQ(gravado("HISTO", 93401).toString(), QStringLiteral("DEVOLUÇÃO DO DUODÉCIMO DE MAIO"));
    EXPECT_EQ(inst.scalar("SELECT TRAVA FROM CADCLI").toDate(), QDate(2014, 4, 30));

    // Nothing pending: still a success, the lock untouched.
    boxes.clear();
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(inst.scalar("SELECT TRAVA FROM CADCLI").toDate(), QDate(2014, 4, 30));
}

TEST_F(DevolucaoTest, ARefusedLinkLeavesTheDatabaseAsItWas) {
    inst.db().runFixture("config/devolucao_recusa.sql");
    vaiPara(93402);
    tecla(w->DbgFichas, Qt::Key_Delete);
    vaiPara(93401);
    tecla(w->DbgFichas, Qt::Key_F3);
    escolhe(w->pesquisa(), 93401);
    boxes.clear();
    EXPECT_FALSE(w->BtnConfirmaClick());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Erro ao Gravar o Registro!");
    EXPECT_TRUE(boxes.texts().join(u'|').contains("Devolução bloqueada pelo teste"))
        << boxes.texts().join(u'|').toStdString();
    // Neither the link written before the refusal nor the lock date changed; the links stay to try again.
    EXPECT_EQ(gravado("IDEXTRAANULADO_MS", 93402).toInt(), 93401);
    EXPECT_TRUE(gravado("IDEXTRAANULADO_MS", 93401).isNull());
    EXPECT_EQ(inst.scalar("SELECT TRAVA FROM CADCLI").toDate(), QDate(2014, 4, 30));
    EXPECT_EQ(w->CdsTransfEntidade().changeCount(), 2);
}

}  // namespace
