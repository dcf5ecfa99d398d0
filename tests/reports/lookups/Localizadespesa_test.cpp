// The budget classification pick list driven on the offscreen platform: code search position by
// position for units (kind 3) and economic categories (kind 13), the name search with several
// words and with a quote, a kind outside the table, the pick by double click and by OK.
#include "../ReportsTestSupport.h"

#include "reports/lookups/Localizadespesa.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

class Localiza : public ReportsTest {
  protected:
    // The base suite setup runs first, so `database` is ready before the classification script is
    // loaded into it; the fixture is loaded once for the whole suite.
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/classificacao.sql"));
    }

    // Reads the form's dataset rather than the grid, so it gives the rows left after the latest
    // filter, in record order, with every value as text; no records give an empty list.
    static QStringList coluna(TFrmLocalizadespesa& f, const QString& campo) {
        QStringList out;
        dataset::DataSet& cds = f.cdsLocaliza();
        for (int i = 0; i < cds.recordCount(); ++i)
            out << cds.valueAt(i, cds.fieldIndex(campo)).toString();
        return out;
    }

    // Typing key by key, instead of setText, fires the form's key handlers after each character,
    // so the list is filtered as a user would see it.
    static void digita(QLineEdit* campo, const QString& texto) {
        campo->clear();
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }
};

TEST_F(Localiza, UnitsByCodeAndByName) {
    TFrmLocalizadespesa f(*dm, 3);
    // Six digit positions with "_" as the blank, which is why a cleared code later displays as
    // "______".
    f.setMascaraCodigo(QStringLiteral("999999;_"));
    f.setComando(QStringLiteral("SELECT * FROM TABUNIDADE ORDER BY PODER,ORGAO,UNIDADE"));
    f.show();
    const QStringList todas{"0101001", "0102001", "0201001", "0201002",
                            "0305001", "0401001", "0401002", "0402001"};
    EXPECT_EQ(coluna(f, QStringLiteral("CODLO")), todas);

    const struct {
        const char* codigo;
        QStringList codlo;
    } codigos[] = {
        {"02", {"0201001", "0201002"}},  // every unit of the power 02
        {"0201", {"0201001", "0201002"}},
        {"020102", {"0201002"}},
        {"99", {}},
    };
    for (const auto& c : codigos) {
        SCOPED_TRACE(c.codigo);
        // The name is set beforehand so the check below shows that typing a code empties the name
        // field.
        f.Editnome->setText(QStringLiteral("x"));
        digita(f.editcodigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(coluna(f, QStringLiteral("CODLO")), c.codlo);
        EXPECT_TRUE(f.Editnome->text().isEmpty());
    }
    // Every position untyped: the whole table.
    f.editcodigo->clear();
    f.editcodigoKeyUp();
    EXPECT_EQ(coluna(f, QStringLiteral("CODLO")), todas);

    const struct {
        const char* nome;
        QStringList codlo;
    } nomes[] = {
        {"saude;basica", {"0401001"}},  // begins with SAUDE and contains BASICA
        {"saude", {"0401001", "0401002"}},
        {"fundo d'", {"0305001"}},  // a quote is a character like any other
        {"%", {}},                  // so is a wildcard
    };
    for (const auto& n : nomes) {
        SCOPED_TRACE(n.nome);
        // The inverse of the code loop: typing a name must clear the code field, leaving only the
        // blanks of the mask.
        f.editcodigo->setText(QStringLiteral("01"));
        digita(f.Editnome, QString::fromUtf8(n.nome));
        EXPECT_EQ(coluna(f, QStringLiteral("CODLO")), n.codlo);
        EXPECT_EQ(f.editcodigo->displayText(), QStringLiteral("______"));
    }

    // The pick: a double click on the second row accepts it.
    f.Editnome->clear();
    f.EditnomeKeyUp();
    // Row 1 of the full list is "0102001". The single click makes it current before the double
    // click accepts it.
    const QRect r = f.gridpesquisa->visualRect(f.gridpesquisa->model()->index(1, 0));
    QTest::mouseClick(f.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.gridpesquisa->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.valor(QStringLiteral("CODLO")).toString(), QStringLiteral("0102001"));
}

TEST_F(Localiza, EconomicCategoriesByTheirParts) {
    TFrmLocalizadespesa f(*dm, 13);
    f.setMascaraCodigo(QStringLiteral("9.9.99.99.99;_"));
    f.setComando(QStringLiteral("SELECT * FROM TABCATEC ORDER BY CATEC"));
    f.show();
    const struct {
        const char* codigo;
        QStringList catec;
    } casos[] = {
        {"3", {"3.1.90.11.00", "3.3.90.30.00", "3.3.90.39.00"}},
        {"33", {"3.3.90.30.00", "3.3.90.39.00"}},
        {"339039", {"3.3.90.39.00"}},
        {"44905200", {"4.4.90.52.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        digita(f.editcodigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(coluna(f, QStringLiteral("CATEC")), c.catec);
    }
    // After the loop the list holds only "4.4.90.52.00", so OK accepts that row and its NOME.
    QTest::mouseClick(f.btnok, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.valor(QStringLiteral("NOME")).toString(), QStringLiteral("EQUIPAMENTOS"));
}

TEST_F(Localiza, KindOutsideTheTableKeepsTheList) {
    // Kind 14 has no entry in the table, so typing a code or a name leaves the parameterised list
    // unchanged.
    TFrmLocalizadespesa f(*dm, 14);
    f.setComando(QStringLiteral("SELECT * FROM TABCATEC WHERE CATEGORIA = ? ORDER BY CATEC"),
                 {QStringLiteral("4")});
    f.show();
    EXPECT_EQ(coluna(f, QStringLiteral("CATEC")), QStringList{"4.4.90.52.00"});
    digita(f.editcodigo, QStringLiteral("3"));
    EXPECT_EQ(coluna(f, QStringLiteral("CATEC")), QStringList{"4.4.90.52.00"});
    digita(f.Editnome, QStringLiteral("MAT"));
    EXPECT_EQ(coluna(f, QStringLiteral("CATEC")), QStringList{"4.4.90.52.00"});
    // Cancel closes the dialog as Rejected without picking a row.
    QTest::mouseClick(f.btncancel, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

}  // namespace
