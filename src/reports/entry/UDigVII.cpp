/*
 * Builds the windows for annexes VII and VIII. Each area gets one tab holding a Patronal group and
 * a Servidores group of four amount edits each. The edits are bound to fields named by the area
 * prefix plus VALOR1 to VALOR8. A grid shows entity, month, year and all 32 amounts. Both windows
 * add the month, the entity with its name and the automatic filling, which stays usable in edit
 * mode. They differ only in annex, title and, for VII, the window buttons.
 */
#include "reports/entry/UDigVII.h"

#include "forms/DataGrid.h"
#include "forms/FormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace karvo::reports {

namespace {

// prefixo starts each field name, aba is the tab text, and sufixoGrade ends each grid title. For
// example, ED_ with i = 0 gives field ED_VALOR1 and grid title "Saldo Ant. Patronal (Edu)".
struct Area {
    const char* prefixo;
    const char* aba;
    const char* sufixoGrade;
};

const Area kAreas[] = {{"ED_", "Educação", " (Edu)"},
                       {"SA_", "Saúde", " (Sau)"},
                       {"FU_", "Fundeb 60%", " (Fun)"},
                       {"DE_", "Demais Segurados", " (Dem)"}};

// Indexed by i from 0 to 7, the same index that names VALOR(i+1). The first four entries are the
// employer group and the last four the employees group.
const char* const kRotulos[] = {"Saldo Anterior não Transferido",
                                "Liquidado no Mês",
                                "Transferido no Mês",
                                "Saldo Devedor p/Mês seguinte",
                                "Saldo Anterior não Recolhido",
                                "Retido no Mês",
                                "Recolhido no Mês",
                                "Saldo Devedor p/Mês seguinte"};

// Runs parallel to kRotulos, with shorter texts for the grid column titles.
const char* const kTitulosGrade[] = {"Saldo Ant. Patronal", "Liquidado Patronal",  "Pago Patronal",
                                     "Saldo Dev. Patronal", "Saldo Ant. Servidor", "Liquidado Servidor",
                                     "Pago Servidor",       "Saldo Dev. Servidor"};

}  // namespace

TFrmDigPrevidencia::TFrmDigPrevidencia(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo,
                                       QWidget* parent)
    : TFrmDigAnexo(dados, anexo, titulo, parent) {
    addMes();
    addEntidade(true);
    addPreenchimento(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QList<dataset::DataSetModel::Column> colunas{{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                                                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                                                 {QStringLiteral("ANO"), QStringLiteral("Ano")}};
    for (const Area& a : kAreas) {
        auto* aba = new QWidget(PageControl1);
        auto* linha = new QHBoxLayout(aba);
        // Group 0 takes i from 0 to 3 (VALOR1 to VALOR4); group 1 takes i from 4 to 7 (VALOR5 to
        // VALOR8).
        for (int grupo = 0; grupo < 2; ++grupo) {
            auto* caixa =
                new QGroupBox(grupo == 0 ? QStringLiteral("Patronal") : QStringLiteral("Servidores"), aba);
            auto* campos = new QFormLayout(caixa);
            for (int i = grupo * 4; i < grupo * 4 + 4; ++i) {
                const QString campo =
                    QString::fromLatin1(a.prefixo) + QStringLiteral("VALOR") + QString::number(i + 1);
                // These edits are built directly rather than through addValor. They carry no
                // valorAnexo mark, so validaRegistro does not warn about negative amounts typed
                // here.
                auto* edit = new QLineEdit(caixa);
                edit->setObjectName(campo);
                edit->setAlignment(Qt::AlignRight);
                forms::moveFocusWithKeys(edit);
                binder().bind(edit, campo);
                binder().setAmount(edit);
                campos->addRow(QString::fromUtf8(kRotulos[i]), edit);
            }
            linha->addWidget(caixa);
        }
        PageControl1->addTab(aba, QString::fromUtf8(a.aba));
    }
    // The grid columns follow tab order, with all eight amounts of one area before the next area
    // begins.
    for (const Area& a : kAreas) {
        for (int i = 0; i < 8; ++i)
            colunas.append({QString::fromLatin1(a.prefixo) + QStringLiteral("VALOR") + QString::number(i + 1),
                            QString::fromUtf8(kTitulosGrade[i]) + QString::fromLatin1(a.sufixoGrade)});
    }
    addControl(QString(), PageControl1);
    setGridColumns(colunas);
    // The base constructor turned sorting on title click off; only these two windows turn it back
    // on.
    DBGrid1->setSortOnTitleClick(true);
}

// Searches only inside the tabs, by object name, which equals the field name. A name that matches
// no edit gives null.
QLineEdit* TFrmDigPrevidencia::valor(const QString& campo) const {
    return PageControl1->findChild<QLineEdit*>(campo);
}

TFrmDigVII::TFrmDigVII(DadosAnexos& dados, QWidget* parent)
    : TFrmDigPrevidencia(dados, AnexoDigitado::VII, QStringLiteral("Digitação do Anexo VII - RPPS"), parent) {
    // The only one of the ten with the minimise and maximise buttons.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

TFrmDigVIII::TFrmDigVIII(DadosAnexos& dados, QWidget* parent)
    : TFrmDigPrevidencia(dados, AnexoDigitado::VIII, QStringLiteral("Digitação do Anexo VIII - RGPS INSS"),
                         parent) {}

}  // namespace karvo::reports
