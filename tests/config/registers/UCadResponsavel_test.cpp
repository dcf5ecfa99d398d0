// The responsible persons register: the import from the entity table (all or nothing), the person's
// save and delete with their refusals reported, the checks of "&Ok", the CPF mask, the searchable
// list (a quote or a percent sign is searched as typed) and the navigation.
#include "config/registers/UCadResponsavel.h"
#include "../ConfigFixture.h"
#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/WindowSize.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Every officer of the entity table emptied, and no person registered.
const char* const kSemResponsaveis =
    "DELETE FROM RESPONSAVEIS; UPDATE TABEMPRESA SET NOME_CONT = NULL, NOME_TESOU = NULL, NOME_ORDENA = "
    "NULL, "
    "NOME_FINAN = NULL, NOME_AUTORID = NULL, NOME_GESTOR = NULL, END_GESTOR = NULL, FONE_GESTOR = NULL, "
    "CEP_GESTOR = NULL;";

class ResponsavelTest : public ::testing::Test {
  protected:
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    void abre() {
        w = std::make_unique<TFrmCadResponsavel>(*inst.dm);
        w->show();
    }
    int pessoas() { return inst.scalar("SELECT COUNT(*) FROM RESPONSAVEIS").toInt(); }
    // "EMPRESA|CODIGO|TIPO_RELAT|NOME|NUMERO|DDDFONE|FONE|CRC|UF_CRC|CEP" of every person, by code.
    QStringList linhas() {
        QStringList out;
        db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
        db::Statement s(inst.db().connection(),
                        "SELECT EMPRESA, CODIGO, TIPO_RELAT, NOME, NUMERO, DDDFONE, FONE, CRC, UF_CRC, CEP "
                        "FROM RESPONSAVEIS ORDER BY CODIGO");
        s.execute(tx);
        while (s.next()) {
            QStringList l;
            for (int i = 0; i < 10; ++i)
                l << s.value(i).toString();
            out << l.join(u'|');
        }
        tx.commit();
        return out;
    }
    void escolhePapel(const QString& papel) {
        const int i = w->ComboTipoRelat->findText(papel);
        w->ComboTipoRelat->setCurrentIndex(i);
        emit w->ComboTipoRelat->activated(i);
    }
    // Selects the list row of a code.
    void vaiParaCodigo(int codigo) {
        dataset::DataSet& l = w->cdsLista();
        for (int row = 0; row < l.recordCount(); ++row)
            if (l.valueAt(row, l.fieldIndex("CODIGO")).toInt() == codigo) {
                w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, 0));
                return;
            }
        FAIL() << "no code " << codigo;
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadResponsavel> w;
};

struct CasoImportacao {
    const char* nome;
    const char* sql;  // after kSemResponsaveis
    QStringList esperado;
};

TEST_F(ResponsavelTest, TheImportTakesEachNamedOfficerOfTheEntityTable) {
    const CasoImportacao casos[] = {
        {"two entities, accountant and treasurer each: codes 1 to 4 in entity order",
         "UPDATE TABEMPRESA SET NOME_CONT = 'CONTADOR ' || EMPRESA, NOME_TESOU = 'TESOUREIRO ' || EMPRESA;",
         {"1|1|CONTADOR|CONTADOR 1||||MS-012345|MS|", "1|2|TESOUREIRO|TESOUREIRO 1||||||",
          "2|3|CONTADOR|CONTADOR 2||||||", "2|4|TESOUREIRO|TESOUREIRO 2||||||"}},
        {"a name of blanks only is no officer",
         "UPDATE TABEMPRESA SET NOME_GESTOR = '   ', NOME_ORDENA = 'ORDENADOR' WHERE EMPRESA = 2;",
         {"2|1|ORDENADOR|ORDENADOR||||||"}},
        {"the groups in their order: accountant, treasurer, authoriser, finance, authority, manager",
         "UPDATE TABEMPRESA SET NOME_GESTOR = 'G', NOME_AUTORID = 'A', NOME_FINAN = 'F', NOME_ORDENA = 'O', "
         "NOME_TESOU = 'T', NOME_CONT = 'C' WHERE EMPRESA = 2;",
         {"2|1|CONTADOR|C||||||", "2|2|TESOUREIRO|T||||||", "2|3|ORDENADOR|O||||||", "2|4|FINANÇAS|F||||||",
          "2|5|AUTORIDADE|A||||||", "2|6|GESTOR|G||||||"}},
        {"the house number is the last four digits of the address; the DDD and the telephone from the "
         "telephone's digits; the CEP's digits",
         "UPDATE TABEMPRESA SET NOME_GESTOR = 'G', END_GESTOR = 'RUA 7 DE SETEMBRO, 1234', FONE_GESTOR = "
         "'(67) "
         "3333-4444', CEP_GESTOR = '79000-123' WHERE EMPRESA = 2;",
         {"2|1|GESTOR|G|1234|67|33334444|||79000123"}},
        {"fewer digits are kept as they are; a mobile number is cut to eight digits",
         "UPDATE TABEMPRESA SET NOME_GESTOR = 'G', END_GESTOR = 'RUA 12', FONE_GESTOR = '(67) 99876-5432' "
         "WHERE EMPRESA = 2;",
         {"2|1|GESTOR|G|12|67|99876543|||"}},
        {"an address without digits gives no number; no telephone gives no DDD",
         "UPDATE TABEMPRESA SET NOME_GESTOR = 'G', END_GESTOR = 'RUA DAS FLORES', FONE_GESTOR = NULL "
         "WHERE EMPRESA = 2;",
         {"2|1|GESTOR|G||||||"}},
    };
    for (const CasoImportacao& c : casos) {
        SCOPED_TRACE(c.nome);
        inst.run(kSemResponsaveis);
        inst.run(c.sql);
        const ImportacaoResponsaveis r = TFrmCadResponsavel::FazImportacaoTabEmpresa(*inst.dm);
        EXPECT_TRUE(r.feita);
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        EXPECT_EQ(r.pessoas, c.esperado.size());
        EXPECT_EQ(linhas(), c.esperado);
    }
}

TEST_F(ResponsavelTest, TheImportCopiesIdentityAddressAndMandate) {
    inst.run(kSemResponsaveis);
    inst.run(
        "UPDATE TABEMPRESA SET NOME_TESOU = 'MARIA', RG_TESOU = '123456', RG_EMISSOR_TESOU = 'SSP/MS', "
        "CPF_TESOU = '222.333.444-05', END_TESOU = 'AV. BRASIL, 50', BAIRRO_TESOU = 'CENTRO', "
        "CIDADE_TESOU = 'VALE DO SOL', UF_TESOU = 'MS', FILIACAO_TESOU = 'ANA', EMAIL_TESOU = 'm@x.br', "
        "CARGO_TESOU = 'TESOUREIRA', INIMANDATO_TESOUREIRO = '2013-01-01', FIMMANDATO_TESOUREIRO = "
        "'2016-12-31' WHERE EMPRESA = 1;");
    ASSERT_TRUE(TFrmCadResponsavel::FazImportacaoTabEmpresa(*inst.dm).feita);
    db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
    db::Statement s(inst.db().connection(),
                    "SELECT RG, ORGAO_EXP, CPF, ENDERECO, BAIRRO, MUNICIPIO, ESTADO, FILIACAO, EMAIL, CARGO, "
                    "DATA_INICIO, DATA_FIM, MATRICULA, COMPLEMENTO, ATIVO FROM RESPONSAVEIS");
    s.execute(tx);
    ASSERT_TRUE(s.next());
    QStringList v;
    for (int i = 0; i < 15; ++i)
        v << s.value(i).toString();
    EXPECT_EQ(v, (QStringList{"123456", "SSP/MS", "222.333.444-05", "AV. BRASIL, 50", "CENTRO", "VALE DO SOL",
                              "MS", "ANA", "m@x.br", "TESOUREIRA", "2013-01-01", "2016-12-31", "", "", ""}));
    EXPECT_FALSE(s.next());
    tx.commit();
}

TEST_F(ResponsavelTest, ATableWithPersonsIsNotImportedAgain) {
    const int antes = pessoas();
    ASSERT_GT(antes, 0);
    const ImportacaoResponsaveis r = TFrmCadResponsavel::FazImportacaoTabEmpresa(*inst.dm);
    EXPECT_FALSE(r.feita);
    EXPECT_EQ(pessoas(), antes);
}

TEST_F(ResponsavelTest, ARefusedPersonImportsNobodyAndTheNextOpeningImportsThemAll) {
    inst.run("DELETE FROM RESPONSAVEIS;");
    inst.db().runFixture("config/responsaveis_recusa_terceiro.sql");
    abre();
    // The demo's city hall has an accountant, a treasurer and an authority: the authority is the third.
    EXPECT_EQ(pessoas(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(
        QStringLiteral("Os responsáveis da tabela de entidades não foram importados:\r")));
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("Responsável recusado pelo teste")));
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 0 Registros encontrados."));
    w->close();

    inst.run("DROP TRIGGER TI_RESPONSAVEIS_RECUSA;");
    boxes.clear();
    abre();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(),
              (QStringList{"1|1|CONTADOR|PEDRO ALVES||||MS-012345|MS|", "1|2|TESOUREIRO|MARIA DE SOUZA||||||",
                           "1|3|AUTORIDADE|JOÃO DA SILVA||||||", "2|4|AUTORIDADE|ANA PEREIRA||||||"}));
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 4 Registros encontrados."));
}

// On a 1366x768 screen the register opens with both columns of its fields in view (CPF, Órgão
// Exped., Fim do Mandato, Bairro, Cidade and E-Mail were behind scroll bars).
TEST_F(ResponsavelTest, OpensWholeOnA1366x768Screen) {
    abre();
    const QRect tela(0, 0, 1366, 768);
    w->resize(shell::ui::sizeShowingEveryControl(w.get(), tela));
    QCoreApplication::processEvents();
    EXPECT_LE(w->width(), tela.width());
    EXPECT_LE(w->height(), tela.height());
    auto* rolagem = qobject_cast<QScrollArea*>(w->PageControl->widget(0));
    ASSERT_NE(rolagem, nullptr);
    EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(rolagem->verticalScrollBar()->isVisible());
    const auto noVisor = [&](QWidget* c, const char* nome) {
        ASSERT_NE(c, nullptr) << nome;
        const QRect r(c->mapTo(rolagem->viewport(), QPoint(0, 0)), c->size());
        EXPECT_TRUE(rolagem->viewport()->rect().contains(r)) << nome;
    };
    for (const char* nome : {"CPF", "ORGAO_EXP", "BAIRRO", "MUNICIPIO", "EMAIL", "CNPJ_EMPRESA_TERC"})
        noVisor(w->campo(QString::fromLatin1(nome)), nome);
    noVisor(w->DataFim, "DataFim");
}

TEST_F(ResponsavelTest, OpensInBrowseModeWithTheList) {
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Responsáveis"));
    EXPECT_EQ(w->PageControl->currentIndex(), 0);
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->BitInserir->isEnabled());
    EXPECT_TRUE(w->BtnVoltar->isEnabled());
    EXPECT_FALSE(w->BTNOk->isEnabled());
    EXPECT_FALSE(w->BTNCANCEL->isEnabled());
    EXPECT_FALSE(w->campo("NOME")->isEnabled());
    EXPECT_FALSE(w->edPesquisar->isEnabled());
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(pessoas()));
    // A click on a tab opens the search on the name.
    w->TabClick();
    EXPECT_TRUE(w->edPesquisar->isEnabled());
    EXPECT_EQ(w->CampoFILTRO->currentText(), QStringLiteral("NOME"));
}

TEST_F(ResponsavelTest, InserirNumbersOverTheWholeTableAndOkSaves) {
    abre();
    const int proximo = inst.scalar("SELECT MAX(CODIGO) FROM RESPONSAVEIS").toInt() + 1;
    w->BitInsirirClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->CodResp->text(), QString::number(proximo));
    EXPECT_FALSE(w->CodResp->isEnabled());
    EXPECT_TRUE(w->BTNOk->isEnabled());
    QTest::keyClicks(w->DBEdit17, QStringLiteral("2"));
    w->DBEdit17Exit();
    EXPECT_EQ(w->LABELEMPRESA->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));
    QTest::keyClicks(w->campo("NOME"), QStringLiteral("carla mendes"));
    EXPECT_EQ(w->campo("NOME")->text(), QStringLiteral("CARLA MENDES"));
    QTest::keyClicks(w->campo("EMAIL"), QStringLiteral("Carla@Camara.MS"));
    EXPECT_EQ(w->campo("EMAIL")->text(), QStringLiteral("carla@camara.ms"));
    escolhePapel(QStringLiteral("CONTROLE INTERNO"));
    w->BTNOkClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(
        inst.scalar("SELECT NOME || '|' || TIPO_RELAT || '|' || EMAIL FROM RESPONSAVEIS WHERE EMPRESA = 2 "
                    "AND CODIGO = ?",
                    {proximo})
            .toString(),
        QStringLiteral("CARLA MENDES|CONTROLE INTERNO|carla@camara.ms"));
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(pessoas()));
}

TEST_F(ResponsavelTest, OkChecksEntityCpfAndRoleInThisOrder) {
    abre();
    const int antes = pessoas();
    w->BitInsirirClick();
    w->BTNOkClick();
    QTest::keyClicks(w->DBEdit17, QStringLiteral("1"));
    QTest::keyClicks(w->campo("CPF"), QStringLiteral("111.444.777-36"));
    w->BTNOkClick();
    w->campo("CPF")->clear();
    QTest::keyClicks(w->campo("CPF"), QStringLiteral("11144477735"));
    w->BTNOkClick();
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Código da Empresa do Responsável precisa ser Informado!",
                           "CPF do Responsável Inválido!", "Tipo de Cargo necessário informar!"}));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(pessoas(), antes);
    // A blank CPF passes.
    boxes.clear();
    w->campo("CPF")->clear();
    escolhePapel(QStringLiteral("GESTOR"));
    w->BTNOkClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(pessoas(), antes + 1);
}

TEST_F(ResponsavelTest, LeavingTheCpfShowsItsMask) {
    abre();
    w->BitInsirirClick();
    struct Caso {
        QString digitado, mostrado;
    };
    for (const Caso& c : {Caso{"11144477735", "111.444.777-35"}, Caso{"11222333000181", "11.222.333/0001-81"},
                          Caso{"123456789012", "12.345.67890-12"}, Caso{"1234", "1234"}}) {
        w->campo("CPF")->clear();
        QTest::keyClicks(w->campo("CPF"), c.digitado);
        w->DBEdit9Exit();
        EXPECT_EQ(w->campo("CPF")->text(), c.mostrado);
    }
    // Only a CPF fits the column; the others are refused by "&Ok" as no CPF.
    w->campo("CPF")->clear();
    QTest::keyClicks(w->campo("CPF"), QStringLiteral("11144477735"));
    w->DBEdit9Exit();
    EXPECT_EQ(w->CdsResponsavel().asString("CPF"), QStringLiteral("111.444.777-35"));
}

TEST_F(ResponsavelTest, CancelarAfterInserirLeavesNoRow) {
    abre();
    const int antes = pessoas();
    w->BitInsirirClick();
    QTest::keyClicks(w->campo("NOME"), QStringLiteral("NINGUÉM"));
    w->BTNCANCELClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(pessoas(), antes);
    EXPECT_TRUE(w->LABELEMPRESA->text().isEmpty());
}

TEST_F(ResponsavelTest, AlterarAndExcluirActOnTheListRow) {
    abre();
    w->PageControl->setCurrentIndex(1);
    vaiParaCodigo(2);
    w->BitAlterarClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->PageControl->currentIndex(), 0);
    EXPECT_EQ(w->LABELEMPRESA->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    w->campo("NOME")->clear();
    QTest::keyClicks(w->campo("NOME"), QStringLiteral("PEDRO ALVES JUNIOR"));
    w->BTNOkClick();
    EXPECT_EQ(inst.scalar("SELECT NOME FROM RESPONSAVEIS WHERE CODIGO = 2").toString(),
              QStringLiteral("PEDRO ALVES JUNIOR"));

    // Excluir asks nothing.
    const int antes = pessoas();
    w->PageControl->setCurrentIndex(1);
    vaiParaCodigo(1);
    w->BitExcluirClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Responsável excluido com Sucesso!"});
    EXPECT_EQ(pessoas(), antes - 1);
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM RESPONSAVEIS WHERE CODIGO = 1").toInt(), 0);
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(antes - 1));
}

// After "&Ok" the list stands on the person just saved (changed or new), not on the first one: the
// next "&Alterar" on the " Visualizar " tab opens that person and changes only that person.
TEST_F(ResponsavelTest, ThePersonSavedStaysTheListsRow) {
    abre();
    const QString primeiro = inst.scalar("SELECT NOME FROM RESPONSAVEIS WHERE CODIGO = 1").toString();
    ASSERT_FALSE(primeiro.isEmpty());
    const auto nomeDe = [&](int codigo) {
        return inst.scalar("SELECT NOME FROM RESPONSAVEIS WHERE CODIGO = ?", {codigo}).toString();
    };
    const auto renomeia = [&](const QString& nome) {
        w->campo("NOME")->clear();
        QTest::keyClicks(w->campo("NOME"), nome);
        w->BTNOkClick();
        ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_FALSE(w->emEdicao());
    };
    struct Caso {
        const char* nome;
        std::function<int()> grava;  // saves a person, its code
    };
    const Caso casos[] = {
        {"alterado",
         [&] {
             w->PageControl->setCurrentIndex(1);
             vaiParaCodigo(6);
             w->BitAlterarClick();
             renomeia(QStringLiteral("RAQUEL MOREIRA SANTOS"));
             return 6;
         }},
        {"novo",
         [&] {
             const int codigo = inst.scalar("SELECT MAX(CODIGO) FROM RESPONSAVEIS").toInt() + 1;
             w->BitInsirirClick();
             QTest::keyClicks(w->DBEdit17, QStringLiteral("2"));
             escolhePapel(QStringLiteral("GESTOR"));
             renomeia(QStringLiteral("CARLA MENDES"));
             return codigo;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.clear();
        const int codigo = c.grava();
        const QString gravado = nomeDe(codigo);
        ASSERT_FALSE(gravado.isEmpty());
        EXPECT_EQ(w->cdsLista().asInt("CODIGO"), codigo);
        EXPECT_EQ(w->DBGrid1->currentIndex().row(), w->cdsLista().recNo());

        w->PageControl->setCurrentIndex(1);
        w->BitAlterarClick();
        ASSERT_TRUE(w->emEdicao());
        EXPECT_EQ(w->CdsResponsavel().asInt("CODIGO"), codigo);
        EXPECT_EQ(w->campo("NOME")->text(), gravado);
        renomeia(gravado + QStringLiteral(" II"));
        EXPECT_EQ(nomeDe(codigo), gravado + QStringLiteral(" II"));
        EXPECT_EQ(w->cdsLista().asInt("CODIGO"), codigo);
        EXPECT_EQ(nomeDe(1), primeiro);
    }
}

TEST_F(ResponsavelTest, ARefusedSaveOrDeleteIsReportedAndKept) {
    inst.db().runFixture("config/responsavel_bloqueado.sql");
    abre();
    w->PageControl->setCurrentIndex(1);
    vaiParaCodigo(2);
    w->BitAlterarClick();
    w->campo("NOME")->clear();
    QTest::keyClicks(w->campo("NOME"), QStringLiteral("OUTRO NOME"));
    w->BTNOkClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("ERRO ao Salvar o Registro: ")));
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("Responsável bloqueado pelo teste")));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
    // The edit stays for another attempt.
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->campo("NOME")->text(), QStringLiteral("OUTRO NOME"));
    EXPECT_EQ(inst.scalar("SELECT NOME FROM RESPONSAVEIS WHERE CODIGO = 2").toString(),
              QStringLiteral("PEDRO ALVES"));
    w->BTNCANCELClick();

    boxes.clear();
    const int antes = pessoas();
    w->PageControl->setCurrentIndex(1);
    vaiParaCodigo(2);
    w->BitExcluirClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(QStringLiteral("ERRO ao Excluir o Registro: ")));
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("Responsável bloqueado pelo teste")));
    EXPECT_EQ(pessoas(), antes);
    // The person is still the one shown.
    EXPECT_EQ(w->CdsResponsavel().asInt("CODIGO"), 2);
    EXPECT_EQ(w->campo("NOME")->text(), QStringLiteral("PEDRO ALVES"));
}

// A code another person of the entity already has is told in Portuguese, not in the engine's words:
// a new person's code taken by another user meanwhile, or a person moved to an entity that has its code.
TEST_F(ResponsavelTest, ACodeAlreadyUsedInTheEntityIsToldInPortuguese) {
    abre();
    w->BitInsirirClick();
    const QString proximo = w->CodResp->text();
    inst.run(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, TIPO_RELAT) VALUES (2, %1, "
                            "'OUTRO USUARIO', 'GESTOR');")
                 .arg(proximo));
    QTest::keyClicks(w->DBEdit17, QStringLiteral("2"));
    w->DBEdit17Exit();
    QTest::keyClicks(w->campo("NOME"), QStringLiteral("CARLA MENDES"));
    escolhePapel(QStringLiteral("CONTROLE INTERNO"));
    w->BTNOkClick();
    EXPECT_EQ(
        boxes.texts(),
        QStringList{QStringLiteral("ERRO ao Salvar o Registro: O código %1 já é de outro responsável da "
                                   "entidade 2, incluído por outro usuário enquanto este era digitado. "
                                   "Cancele e use \"Inserir\" de novo para receber um novo código.")
                        .arg(proximo)});
    EXPECT_TRUE(w->emEdicao());
    w->BTNCANCELClick();

    boxes.clear();
    inst.run(
        "INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, TIPO_RELAT) VALUES (2, 2, 'XAVIER', 'GESTOR');");
    w->FazSQLResponsavel(false);
    w->PageControl->setCurrentIndex(1);
    vaiParaCodigo(2);  // entity 1's, listed first
    w->BitAlterarClick();
    ASSERT_EQ(w->CdsResponsavel().asInt("EMPRESA"), 1);
    w->DBEdit17->clear();
    QTest::keyClicks(w->DBEdit17, QStringLiteral("2"));
    w->DBEdit17Exit();
    w->BTNOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERRO ao Salvar o Registro: A entidade 2 já tem um "
                                                        "responsável de código 2. Escolha outra entidade ou "
                                                        "cancele a alteração.")});
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(inst.scalar("SELECT EMPRESA FROM RESPONSAVEIS WHERE NOME = 'PEDRO ALVES'").toInt(), 1);
}

TEST_F(ResponsavelTest, TheSearchTakesQuotesAndPercentSignsAsTyped) {
    inst.run(
        "UPDATE RESPONSAVEIS SET NOME = 'JOANA D''ARC' WHERE CODIGO = 1;"
        "UPDATE RESPONSAVEIS SET NOME = 'PEDRO 100% ALVES' WHERE CODIGO = 2;");
    abre();
    w->TabClick();
    const int daCamara = inst.scalar("SELECT COUNT(*) FROM RESPONSAVEIS WHERE EMPRESA = 2").toInt();
    struct Caso {
        QString campo, texto;
        int achados;
    };
    for (const Caso& c : {Caso{"NOME", "d'arc", 1}, Caso{"NOME", "'", 1}, Caso{"NOME", "%", 1},
                          Caso{"NOME", "0%", 1}, Caso{"NOME", "_", 0}, Caso{"NOME", "alves", 1},
                          Caso{"CPF", "'%", 0}, Caso{"EMPRESA", "2", daCamara}, Caso{"CARGO", "'", 0}}) {
        SCOPED_TRACE((c.campo + u' ' + c.texto).toStdString());
        w->CampoFILTRO->setCurrentText(c.campo);
        w->edPesquisar->setText(c.texto);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(w->cdsLista().recordCount(), c.achados);
        EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.achados));
    }
}

TEST_F(ResponsavelTest, TheNavigationButtonsWalkTheList) {
    abre();
    const int total = pessoas();
    ASSERT_GE(total, 2);
    w->NavegaRegistros(QStringLiteral(">>"));
    const int ultimo = w->CdsResponsavel().asInt("CODIGO");
    EXPECT_EQ(ultimo, inst.scalar("SELECT MAX(CODIGO) FROM RESPONSAVEIS").toInt());
    w->NavegaRegistros(QStringLiteral("<"));
    EXPECT_NE(w->CdsResponsavel().asInt("CODIGO"), ultimo);
    w->NavegaRegistros(QStringLiteral("<<"));
    EXPECT_EQ(w->CdsResponsavel().asInt("CODIGO"),
              inst.scalar("SELECT MIN(CODIGO) FROM RESPONSAVEIS").toInt());
    EXPECT_EQ(w->LABELEMPRESA->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    w->NavegaRegistros(QStringLiteral(">"));
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

}  // namespace
