// A delete the database refuses (the row is in use, another user holds it, the session is ended)
// leaves the row the user chose as the window's current row: the list's highlight, the edit fields
// and the tree show it, one box tells the refusal, and the next "Excluir", once the cause is gone,
// deletes exactly that row. The chosen row is never the list's first, so that a jump to the first
// row is seen. Every window whose delete goes through the register cycle, as one table.
#include "../../shell/ProgramaNoServidor.h"
#include "../ConfigFixture.h"
#include "config/accounts/UCadFonteConta.h"
#include "config/accounts/UCadLiqRestos.h"
#include "config/registers/UAltOrgUnid.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadExtra.h"
#include "config/registers/UCadPublicLic.h"
#include "config/registers/UCadTipoExtra.h"
#include "config/registers/UCadVinculo.h"
#include "config/registers/UFundos.h"
#include "forms/ArvoreVinculo.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Script.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <chrono>
#include <functional>
#include <memory>

using namespace karvo;
using namespace karvo::config;
using dataset::DataSet;
using karvo::ui::MessageBox;

namespace {

// How the test works one window, the same way whatever the window.
struct Manejo {
    std::unique_ptr<QWidget> janela;
    DataSet* tabela = nullptr;
    QStringList identidade;             // the fields of a row's identity, joined by '/'
    forms::TDataGrid* grade = nullptr;  // the list, or
    QTreeWidget* arvore = nullptr;      // the tree of the codes of application
    std::function<QString()> campos;    // what the edit fields show of the current row
    std::function<void()> exclui;       // "Excluir", its question answered yes

    QString daLinha(int linha) const {
        QStringList partes;
        for (const QString& c : identidade)
            partes << tabela->valueAt(linha, tabela->fieldIndex(c)).toString().trimmed();
        return partes.join(u'/');
    }
    QString atual() const {
        QStringList partes;
        for (const QString& c : identidade)
            partes << tabela->asString(c).trimmed();
        return partes.join(u'/');
    }
    // The row the list (or the tree) highlights.
    QString destacada() const {
        if (arvore) {
            const auto par = forms::parDoNo(arvore->currentItem());
            return par ? par->grupo + u'/' + par->codigo : QString();
        }
        const int linha = grade->currentIndex().row();
        return linha < 0 ? QString() : daLinha(linha);
    }
    // The user picks the row in the list (or the tree).
    void escolhe(const QString& id) {
        if (arvore) {
            for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
                const auto par = forms::parDoNo(*it);
                if (par && par->grupo + u'/' + par->codigo == id) {
                    arvore->setCurrentItem(*it);
                    return;
                }
            }
        } else {
            for (int linha = 0; linha < tabela->recordCount(); ++linha)
                if (daLinha(linha) == id) {
                    grade->setCurrentIndex(grade->model()->index(linha, 0));
                    return;
                }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
    }
};

// A window: its table, the fields of a row's identity, its list, what its edit fields show, and its
// "Excluir" with the answer that confirms the question.
Manejo manejo(std::unique_ptr<QWidget> janela, DataSet& tabela, QStringList identidade,
              forms::TDataGrid* grade, std::function<QString()> campos, QAbstractButton* excluir,
              QMessageBox::StandardButton sim = QMessageBox::Yes) {
    Manejo m;
    m.janela = std::move(janela);
    m.tabela = &tabela;
    m.identidade = std::move(identidade);
    m.grade = grade;
    m.campos = std::move(campos);
    m.exclui = [excluir, sim] {
        MessageBox::setNextAnswer(sim);
        excluir->click();
    };
    return m;
}

QString textoDe(QWidget& janela, const char* campo) {
    auto* edit = janela.findChild<QLineEdit*>(QString::fromLatin1(campo));
    return edit ? edit->text() : QStringLiteral("(no field %1)").arg(QString::fromLatin1(campo));
}

// A window of the shared register base.
template <class W>
std::function<Manejo(shell::TDM&)> daBase(QStringList identidade, const char* campo) {
    return [identidade, campo](shell::TDM& dm) {
        auto w = std::make_unique<W>(dm);
        W* j = w.get();
        return manejo(
            std::move(w), j->table(), identidade, j->DBGrid1, [j, campo] { return textoDe(*j, campo); },
            j->BtnExcluir);
    };
}

struct JanelaQueExclui {
    const char* nome;
    QString tabela;
    QString identidadeSql;    // a row's identity in SQL, as Manejo joins it
    QString linhas;           // rows of the test's own (repeatable: UPDATE OR INSERT)
    QString escolhida;        // the identity of the row the user deletes
    QString camposEscolhida;  // what the edit fields show of it
    QString colunasChave;     // the key's columns with their types, for a table that refers to the row
    QString chaveEscolhida;   // the chosen row's key values
    QString falha;            // the window's own failure, heading its box
    bool explica;             // a refusal is told by the database's reason instead
    std::function<Manejo(shell::TDM&)> abre;
};

const QString kErroAoExcluir = QStringLiteral("Erro ao Excluir o Registro!");

QList<JanelaQueExclui> janelasQueExcluem() {
    return {
        {"extras_invalidos", QStringLiteral("KARVO_MS_EXTRA"),
         QStringLiteral("EMPRESA || '/' || CATEGORIA || '/' || NUMERODE"),
         QStringLiteral("UPDATE OR INSERT INTO KARVO_MS_EXTRA VALUES (1, 1, 3001, 3000);"
                        "UPDATE OR INSERT INTO KARVO_MS_EXTRA VALUES (1, 1, 3002, 3100);"),
         QStringLiteral("1/1/3001"), QStringLiteral("3001"),
         QStringLiteral("EMPRESA INTEGER, CATEGORIA INTEGER, NUMERODE INTEGER"), QStringLiteral("1, 1, 3001"),
         kErroAoExcluir, false,
         daBase<TFrmCadExtra>(
             {QStringLiteral("EMPRESA"), QStringLiteral("CATEGORIA"), QStringLiteral("NUMERODE")},
             "DbNumeroDe")},
        {"liq_restos", QStringLiteral("ZOZAV_LIQRESTOS"),
         QStringLiteral("EMPRESA || '/' || NUMEMP || '/' || NUMOP || '/' || NUMLIQ"),
         QStringLiteral("UPDATE OR INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ) "
                        "VALUES (2, 14, 7700, 77001, '2013-12-11');"
                        "UPDATE OR INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ) "
                        "VALUES (1, 15, 7800, 78001, '2013-12-12');"),
         QStringLiteral("2/14/7700/77001"), QStringLiteral("77001"),
         QStringLiteral("EMPRESA INTEGER, NUMEMP INTEGER, NUMOP INTEGER, NUMLIQ INTEGER"),
         QStringLiteral("2, 14, 7700, 77001"), kErroAoExcluir, false,
         daBase<TFrmCadLiqRestos>({QStringLiteral("EMPRESA"), QStringLiteral("NUMEMP"),
                                   QStringLiteral("NUMOP"), QStringLiteral("NUMLIQ")},
                                  "DbNumLiq")},
        {"bancos_por_fonte", QStringLiteral("ZOZAV_DESCON_FR"),
         QStringLiteral("CONTA || '/' || FONTEREC || '/' || CODORGAO || '/' || CODUNID"),
         QStringLiteral("UPDATE OR INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID) "
                        "VALUES ('99999-1', '100000', '01', '01');"
                        "UPDATE OR INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID) "
                        "VALUES ('99999-2', '100000', '01', '01');"),
         QStringLiteral("99999-1/100000/01/01"), QStringLiteral("99999-1"),
         QStringLiteral("CONTA VARCHAR(12), FONTEREC CHAR(6), CODORGAO CHAR(2), CODUNID CHAR(2)"),
         QStringLiteral("'99999-1', '100000', '01', '01'"), kErroAoExcluir, false,
         daBase<TFrmCadFonteConta>({QStringLiteral("CONTA"), QStringLiteral("FONTEREC"),
                                    QStringLiteral("CODORGAO"), QStringLiteral("CODUNID")},
                                   "DbConta")},
        {"decreto_pregao", QStringLiteral("CADDECRETOPREGAO"),
         QStringLiteral("EMPRESA || '/' || TIPO || '/' || NUMERO"),
         QStringLiteral(
             "UPDATE OR INSERT INTO CADDECRETOPREGAO VALUES (1, 41, '1', '2014-04-01', '2014-04-02');"
             "UPDATE OR INSERT INTO CADDECRETOPREGAO VALUES (1, 42, '1', '2014-05-01', "
             "'2014-05-02');"),
         QStringLiteral("1/1/41"), QStringLiteral("41"),
         QStringLiteral("EMPRESA INTEGER, TIPO CHAR(1), NUMERO INTEGER"), QStringLiteral("1, '1', 41"),
         kErroAoExcluir, false,
         daBase<TFrmCadDecretoPregao>(
             {QStringLiteral("EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("NUMERO")}, "DbNumero")},
        {"alterar_orgao_unidade", QStringLiteral("ZOZAV_ALT_ORGAO"), QStringLiteral("ID"),
         QStringLiteral(
             "UPDATE OR INSERT INTO ZOZAV_ALT_ORGAO (ID, EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, "
             "UNID_DEST, DATA_INICIO, DATA_FIM, JUSTIFICATIVA) VALUES (901, 1, 3, 1, 4, 1, "
             "'2014-06-01', '2014-06-30', 'MUDANCA ESCOLHIDA');"
             "UPDATE OR INSERT INTO ZOZAV_ALT_ORGAO (ID, EMPRESA, ORGAO_ORI, UNID_ORI, ORGAO_DEST, "
             "UNID_DEST, DATA_INICIO, DATA_FIM, JUSTIFICATIVA) VALUES (902, 1, 4, 1, 3, 1, "
             "'2014-07-01', '2014-07-31', 'MUDANCA SEGUINTE');"),
         QStringLiteral("901"), QStringLiteral("MUDANCA ESCOLHIDA"), QStringLiteral("ID INTEGER"),
         QStringLiteral("901"), kErroAoExcluir, false,
         daBase<TFrmAltOrgUnid>({QStringLiteral("ID")}, "DBEdit16")},
        {"publicacoes_lic", QStringLiteral("PUBLICLIC"), QStringLiteral("NUMLIC || '/' || CODPUBL"),
         QStringLiteral("UPDATE OR INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, NOMPUBL) VALUES (901, 1, "
                        "'PUBLICACAO ESCOLHIDA');"
                        "UPDATE OR INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, NOMPUBL) VALUES (901, 2, "
                        "'PUBLICACAO SEGUINTE');"),
         QStringLiteral("901/1"), QStringLiteral("PUBLICACAO ESCOLHIDA"),
         QStringLiteral("NUMLIC INTEGER, CODPUBL INTEGER"), QStringLiteral("901, 1"), kErroAoExcluir, false,
         daBase<TFrmCadPublicLic>({QStringLiteral("NUMLIC"), QStringLiteral("CODPUBL")}, "DbNomPubl")},
        {"tipo_extra", QStringLiteral("TIPO_EXTRA"), QStringLiteral("CODIGO"),
         QStringLiteral("UPDATE OR INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, "
                        "DESCR_SUBTIPO, DESCR_DESDOBRA) VALUES (9901, 5, 990, 1, 'SUBTIPO ESCOLHIDO', "
                        "'DESDOBRAMENTO ESCOLHIDO');"
                        "UPDATE OR INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, "
                        "DESCR_SUBTIPO, DESCR_DESDOBRA) VALUES (9902, 5, 991, 1, 'SUBTIPO SEGUINTE', "
                        "'DESDOBRAMENTO SEGUINTE');"),
         QStringLiteral("9901"), QStringLiteral("DESDOBRAMENTO ESCOLHIDO"), QStringLiteral("CODIGO INTEGER"),
         QStringLiteral("9901"), QStringLiteral("Erro ao Excluir o Regitro!!!"), false,
         [](shell::TDM& dm) {
             auto w = std::make_unique<TFrmCadTipoExtra>(dm);
             TFrmCadTipoExtra* j = w.get();
             return manejo(
                 std::move(w), j->CdsSub(), {QStringLiteral("CODIGO")}, j->DBGrid,
                 [j] { return j->Descr_desdobra->text(); }, j->BtnExcluir);
         }},
        {"fundos", QStringLiteral("CADFUNDO"), QStringLiteral("FUNDO"),
         QStringLiteral("UPDATE OR INSERT INTO CADFUNDO VALUES ('50', 'FUNDO ESCOLHIDO', 'FE');"
                        "UPDATE OR INSERT INTO CADFUNDO VALUES ('51', 'FUNDO SEGUINTE', 'FS');"),
         QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("FUNDO VARCHAR(2)"),
         QStringLiteral("'50'"), QStringLiteral("Erro ao Excluir o Fundo!"), false,
         [](shell::TDM& dm) {
             auto w = std::make_unique<TFrmFundos>(dm);
             TFrmFundos* j = w.get();
             return manejo(
                 std::move(w), j->cdsFundos(), {QStringLiteral("FUNDO")}, j->DBGrid1,
                 [j] { return j->DBCODIGO->text(); }, j->BitBtn3);
         }},
        {"vinculos", QStringLiteral("VINCODIGO"), QStringLiteral("VINGRUPO || '/' || VINCODIGO"),
         QStringLiteral("UPDATE OR INSERT INTO VINGRUPO VALUES ('090', 'GRUPO DO TESTE');"
                        "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) "
                        "VALUES ('090', '001', 'CODIGO ANTERIOR', 'D', 'R');"
                        "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) "
                        "VALUES ('090', '002', 'CODIGO ESCOLHIDO', 'D', 'R');"
                        "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) "
                        "VALUES ('090', '003', 'CODIGO SEGUINTE', 'D', 'R');"),
         QStringLiteral("090/002"), QStringLiteral("090/002"),
         QStringLiteral("VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3)"), QStringLiteral("'090', '002'"),
         kErroAoExcluir, true,
         [](shell::TDM& dm) {
             auto w = std::make_unique<TFrmCadVinculo>(dm);
             TFrmCadVinculo* j = w.get();
             Manejo m = manejo(
                 std::move(w), j->cdsVinCod(), {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")},
                 nullptr, [j] { return j->DBEdit1->text() + u'/' + j->DBEdit2->text(); }, j->BtnExcluir(),
                 QMessageBox::Ok);
             m.arvore = j->TreeView1;
             return m;
         }},
        {"grupos_de_vinculo", QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPO"),
         QStringLiteral("UPDATE OR INSERT INTO VINGRUPO VALUES ('091', 'GRUPO ESCOLHIDO');"
                        "UPDATE OR INSERT INTO VINGRUPO VALUES ('092', 'GRUPO SEGUINTE');"),
         QStringLiteral("091"), QStringLiteral("091"), QStringLiteral("VINGRUPO VARCHAR(3)"),
         QStringLiteral("'091'"), kErroAoExcluir, true,
         [](shell::TDM& dm) {
             auto w = std::make_unique<TfrmcadVingrupo>(dm);
             TfrmcadVingrupo* j = w.get();
             return manejo(
                 std::move(w), j->cdsVinGru(), {QStringLiteral("VINGRUPO")}, j->DBGrid1,
                 [j] { return j->EdtGrupo->text(); }, j->BtnExcluir());
         }},
    };
}

// The boxes shown, but for the question before a delete and the word of a delete done.
QList<karvo::ui::Box> caixasDaRecusa(const MessageBox::Recorder& boxes) {
    QList<karvo::ui::Box> caixas;
    for (const auto& b : boxes.boxes())
        if (!(b.box.buttons & (QMessageBox::Yes | QMessageBox::Cancel)) &&
            b.box.caption != QStringLiteral("Informação"))
            caixas << b.box;
    return caixas;
}

const QString kFalhaDeConexao = QStringLiteral("\r\rFALHA DE CONEXÃO. TENTE NOVAMENTE!!");

// The key's column names.
QStringList nomesDaChave(const JanelaQueExclui& j) {
    QStringList nomes;
    for (const QString& coluna : j.colunasChave.split(u','))
        nomes << coluna.trimmed().section(u' ', 0, 0);
    return nomes;
}

// Another user changes the chosen row and holds it, not yet committed.
void seguraAEscolhida(db::Transaction& segura, const JanelaQueExclui& j) {
    const QString coluna = nomesDaChave(j).first();
    segura.execute(
        QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 = ?").arg(j.tabela, coluna, j.identidadeSql),
        {j.escolhida});
}

// The window stands on the chosen row: the table's current row, the highlight and the fields.
void confereEscolhida(const Manejo& m, const JanelaQueExclui& j) {
    EXPECT_EQ(m.atual().toStdString(), j.escolhida.toStdString()) << "the current row";
    EXPECT_EQ(m.destacada().toStdString(), j.escolhida.toStdString()) << "the highlighted row";
    EXPECT_EQ(m.campos().toStdString(), j.camposEscolhida.toStdString()) << "the edit fields";
}

// The rows of the register, as stored.
QString linhasGravadas(const std::function<QVariant(const QString&)>& le, const JanelaQueExclui& j) {
    return le(QStringLiteral("SELECT LIST(I, '|') FROM (SELECT %1 AS I FROM %2 ORDER BY 1)")
                  .arg(j.identidadeSql, j.tabela))
        .toString();
}

QString semAEscolhida(const QString& lista, const QString& escolhida) {
    QStringList linhas = lista.split(u'|');
    linhas.removeAll(escolhida);
    return linhas.join(u'|');
}

// Opens the window and picks the chosen row, which must not be the list's first.
void abreNaEscolhida(shell::TDM& dm, const JanelaQueExclui& j, Manejo& m) {
    m = j.abre(dm);
    m.janela->show();
    m.escolhe(j.escolhida);
    ASSERT_EQ(m.atual().toStdString(), j.escolhida.toStdString());
    ASSERT_GT(m.tabela->recNo(), 0) << "the chosen row is the list's first";
    confereEscolhida(m, j);
}

using Leitor = std::function<QVariant(const QString&)>;

// After the refusal: one box, the rows as they were and the window on the chosen row; then, the cause
// gone, the next "Excluir" deletes the chosen row and no other.
void confereARecusa(const Manejo& m, const JanelaQueExclui& j, MessageBox::Recorder& boxes,
                    const std::function<void(const karvo::ui::Box&)>& confereCaixa, const Leitor& le,
                    const QString& antes, const std::function<void()>& tiraACausa) {
    const QList<karvo::ui::Box> caixas = caixasDaRecusa(boxes);
    ASSERT_EQ(caixas.size(), 1) << boxes.texts().join(u'|').toStdString();
    confereCaixa(caixas.at(0));
    EXPECT_EQ(linhasGravadas(le, j).toStdString(), antes.toStdString());
    confereEscolhida(m, j);

    tiraACausa();
    boxes.clear();
    m.exclui();
    EXPECT_TRUE(caixasDaRecusa(boxes).isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(linhasGravadas(le, j).toStdString(), semAEscolhida(antes, j.escolhida).toStdString());
}

std::function<void(const karvo::ui::Box&)> comecaCom(const QString& inicio) {
    return [inicio](const karvo::ui::Box& caixa) {
        EXPECT_TRUE(caixa.text.startsWith(inicio))
            << caixa.text.toStdString() << "\nexpected to start with " << inicio.toStdString();
    };
}

enum class Causa { EmUso, OutroUsuario, SessaoEncerrada };

void recusaEExcluiDeNovo(const JanelaQueExclui& j, Causa causa) {
    test::Instalacao inst;
    inst.run(j.linhas);
    const Leitor le = [&inst](const QString& sql) { return inst.scalar(sql); };
    if (causa == Causa::EmUso)
        // A row of another table refers to the chosen one, as the accounting data do.
        inst.run(QStringLiteral("CREATE TABLE USO_DO_REGISTRO (%1);"
                                "ALTER TABLE USO_DO_REGISTRO ADD CONSTRAINT FK_USO_DO_REGISTRO "
                                "FOREIGN KEY (%2) REFERENCES %3 (%2);"
                                "INSERT INTO USO_DO_REGISTRO VALUES (%4);")
                     .arg(j.colunasChave, nomesDaChave(j).join(u','), j.tabela, j.chaveEscolhida));
    const QString antes = linhasGravadas(le, j);
    ASSERT_TRUE(antes.split(u'|').contains(j.escolhida)) << antes.toStdString();

    MessageBox::Recorder boxes;
    Manejo m;
    ASSERT_NO_FATAL_FAILURE(abreNaEscolhida(*inst.dm, j, m));
    db::Connection& conexao = inst.dm->Conexao();
    std::unique_ptr<db::Connection> outro;
    std::unique_ptr<db::Transaction> segura;
    if (causa != Causa::EmUso) {
        outro = inst.db().attachAnother();
        segura = std::make_unique<db::Transaction>(*outro);
        seguraAEscolhida(*segura, j);
    }
    if (causa == Causa::OutroUsuario)
        conexao.setLockWaitLimit(std::chrono::seconds(1));
    int passos = 0;
    if (causa == Causa::SessaoEncerrada) {
        QVariant id;
        {
            db::Transaction tx(conexao, db::Transaction::Mode::ReadOnly);
            id = tx.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            tx.commit();
        }
        // An administrator ends the session between two steps of the wait.
        conexao.setLockWaitHook([&inst, &passos, id] {
            if (passos++ == 0)
                inst.db().connection().execute(
                    QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
        });
    }
    boxes.clear();
    m.exclui();
    conexao.setLockWaitHook({});
    conexao.setLockWaitLimit(db::Connection::kDefaultLockWaitLimit);

    QString caixa = j.falha;
    if (causa == Causa::SessaoEncerrada)
        caixa += kFalhaDeConexao;
    else if (j.explica && causa == Causa::EmUso)
        caixa = QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro");
    else if (j.explica)
        caixa = QStringLiteral("Ocorreram Problemas e a operação foi cancelada!\r\rOutro usuário");
    confereARecusa(m, j, boxes, comecaCom(caixa), le, antes, [&] {
        if (segura)
            segura->rollback();
        if (causa == Causa::EmUso)
            inst.run(QStringLiteral("DELETE FROM USO_DO_REGISTRO;"));
    });
}

class ExclusaoRecusadaTest : public ::testing::Test {
  protected:
    void TearDown() override { MessageBox::clearNextAnswers(); }
};

TEST_F(ExclusaoRecusadaTest, TheChosenRowStaysCurrentAndTheNextDeleteRemovesOnlyIt) {
    const struct {
        const char* nome;
        Causa causa;
    } causas[] = {{"in use", Causa::EmUso},
                  {"held by another user", Causa::OutroUsuario},
                  {"session ended during the wait", Causa::SessaoEncerrada}};
    for (const JanelaQueExclui& j : janelasQueExcluem()) {
        for (const auto& c : causas) {
            SCOPED_TRACE(j.nome);
            SCOPED_TRACE(c.nome);
            recusaEExcluiDeNovo(j, c.causa);
        }
    }
}

// What the list shows: the texts of its cells, a line a row.
std::string textosDaGrade(const forms::TDataGrid& grade) {
    const QAbstractItemModel& modelo = *grade.model();
    QStringList linhas;
    for (int linha = 0; linha < modelo.rowCount(); ++linha) {
        QStringList celulas;
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
            celulas << modelo.index(linha, coluna).data().toString();
        linhas << celulas.join(u'|');
    }
    return linhas.join(u'\n').toStdString();
}

// While the delete waits on the row another user holds, the window repaints between the steps: the
// list shows its rows as before, the chosen row highlighted, and the edit fields on it, and the
// pointer shows the wait; after the box the pointer is the user's again. One window of each kind of
// list: a base register, Fundos (which reads its list again), the group register.
TEST_F(ExclusaoRecusadaTest, WhileTheDeleteWaitsTheListKeepsItsRowsAndThePointerShowsTheWait) {
    const QStringList umaDeCadaLista{QStringLiteral("extras_invalidos"), QStringLiteral("fundos"),
                                     QStringLiteral("grupos_de_vinculo")};
    int janelas = 0;
    for (const JanelaQueExclui& j : janelasQueExcluem()) {
        if (!umaDeCadaLista.contains(QString::fromLatin1(j.nome)))
            continue;
        SCOPED_TRACE(j.nome);
        ++janelas;
        test::Instalacao inst;
        inst.run(j.linhas);
        MessageBox::Recorder boxes;
        Manejo m;
        ASSERT_NO_FATAL_FAILURE(abreNaEscolhida(*inst.dm, j, m));
        ASSERT_TRUE(m.grade);
        const std::string antes = textosDaGrade(*m.grade);
        const int linha = m.grade->currentIndex().row();
        ASSERT_GT(linha, 0);
        ASSERT_LT(linha, m.grade->model()->rowCount());
        const QString campos = m.campos();

        const auto outro = inst.db().attachAnother();
        db::Transaction segura(*outro);
        seguraAEscolhida(segura, j);
        db::Connection& conexao = inst.dm->Conexao();
        int passos = 0;
        conexao.setLockWaitHook([&] {
            if (passos++ > 0)
                return;
            // The pending events run, as between the program's steps: the window repaints.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            EXPECT_EQ(textosDaGrade(*m.grade), antes);
            EXPECT_EQ(m.grade->currentIndex().row(), linha);
            EXPECT_EQ(m.campos().toStdString(), campos.toStdString());
            const QCursor* cursor = QGuiApplication::overrideCursor();
            EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor) << "the pointer does not show the wait";
            // The other user keeps the row: the wait gives up at the end of the next step.
            conexao.setLockWaitLimit(std::chrono::milliseconds(0));
        });
        boxes.clear();
        m.exclui();
        conexao.setLockWaitHook({});
        conexao.setLockWaitLimit(db::Connection::kDefaultLockWaitLimit);

        EXPECT_EQ(passos, 1);
        EXPECT_EQ(caixasDaRecusa(boxes).size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer still shows the wait";
        EXPECT_EQ(textosDaGrade(*m.grade), antes);
        confereEscolhida(m, j);
        segura.rollback();
    }
    EXPECT_EQ(janelas, umaDeCadaLista.size());
}

// The server stops before "Excluir", or restarts while the delete waits on the row another user
// holds: one box that says the connection failed, the window on the chosen row, and once the server
// is back the next "Excluir" deletes that row only. A server of the test's own, really stopped and
// started.
void recusadaNoServidor(test::ProgramaNoServidor& inst, shell::TDM& dm, const JanelaQueExclui& j,
                        bool reinicia) {
    {
        const auto c = inst.outraConexao();
        db::runScript(*c, j.linhas);
    }
    const Leitor le = [&inst](const QString& sql) {
        const auto c = inst.outraConexao();
        db::Transaction tx(*c, db::Transaction::Mode::ReadOnly);
        return tx.scalar(sql);
    };
    const QString antes = linhasGravadas(le, j);
    MessageBox::Recorder boxes;
    Manejo m;
    ASSERT_NO_FATAL_FAILURE(abreNaEscolhida(dm, j, m));
    std::unique_ptr<db::Connection> outro;
    std::unique_ptr<db::Transaction> segura;
    bool reiniciou = false;
    if (reinicia) {
        outro = inst.outraConexao();
        segura = std::make_unique<db::Transaction>(*outro);
        seguraAEscolhida(*segura, j);
        dm.Conexao().setLockWaitHook([&] {
            if (!reiniciou)
                reiniciou = inst.reinicia();
        });
    } else {
        inst.servidor().parar();
    }
    boxes.clear();
    m.exclui();
    dm.Conexao().setLockWaitHook({});
    // The restart ended the other user's attachment too.
    segura.reset();
    outro.reset();
    if (reinicia)
        EXPECT_TRUE(reiniciou) << inst.servidor().saida().toStdString();
    else
        ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    // A window that reads before it deletes (the codes of application ask whether a commitment uses
    // the code) meets the stopped server there: the handler's box, without the window's failure.
    const auto caixa = [](const karvo::ui::Box& c) {
        EXPECT_TRUE(c.text.contains(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")))
            << c.text.toStdString();
    };
    confereARecusa(m, j, boxes, caixa, le, antes, [] {});
}

TEST_F(ExclusaoRecusadaTest, OnAServerStoppedOrRestartedTheChosenRowStaysCurrent) {
    if (const QString motivo = test::semServidorProprio(); !motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    test::ProgramaNoServidor inst(12);
    test::copiaDemoParaOServidor(inst.arquivo());
    ASSERT_TRUE(inst.iniciar()) << inst.servidor().saida().toStdString();
    shell::ui::installApplicationIdentity();
    shell::TDM dm;
    dm.Open();
    for (const JanelaQueExclui& j : janelasQueExcluem()) {
        for (const bool reinicia : {false, true}) {
            SCOPED_TRACE(j.nome);
            SCOPED_TRACE(reinicia ? "the server restarted during the wait" : "the server stopped before");
            recusadaNoServidor(inst, dm, j, reinicia);
        }
    }
    dm.Close();
}

}  // namespace
