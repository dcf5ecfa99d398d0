/*
 * Lists the budget's non-extra revenue fichas in a grid so the user can set, for each ficha, the
 * court's revenue rubric kept in RECDIS.COD_MS. On the first showing, FormShow reloads the rows.
 * Only when no ficha has a rubric yet, it fills each row's COD_MS from the court table, using
 * RETORNA_RECEITA and the cache that carregaTabelaTribunal builds. The event filter catches F3 and
 * Delete on the grid: F3 opens a pick list that writes into m_rows, and Delete empties the current
 * rubric. Edits stay in m_rows until BtnConfirmaClick passes them to the shared confirmation, and
 * closing rolls back the TD transaction.
 */
#include "config/codes/UConfigReceita.h"

#include "config/codes/RodapeConfirma.h"
#include "config/lookups/UPesqReceitasTCE.h"
#include "forms/Botoes.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Every dot is removed, so "4.1.1" and "411" give the same key.
QString semPontos(QString text) {
    text.remove(u'.');
    return text;
}

}  // namespace

TFrmConfigReceita::TFrmConfigReceita(shell::TDM& dm, QWidget* parent, QString tableFolder)
    : Janela(parent), m_dm(dm), m_tableFolder(std::move(tableFolder)) {
    setObjectName(QStringLiteral("FrmConfigReceita"));
    setWindowTitle(QStringLiteral("Configurar Rúbricas de Receita do Sistema"));
    if (m_tableFolder.isEmpty())
        m_tableFolder = shell::CaminhoDB(QStringLiteral("TD"));

    // FormShow sets the connection again before each reload.
    m_rows.setConnection(&dm.Conexao());
    // The revenue name is read with the rows, so it is fresh at every opening.
    m_rows.setCommandText(
        QStringLiteral("SELECT A.ficha, A.codre, A.cod_ms, \r\n(SELECT FIRST 1 R.NOMRE FROM RECTAB R WHERE "
                       "R.CODRE = A.CODRE) AS NOMRE \r\nFROM RECDIS A\r\nWHERE\r\nA.extra = 'N'"));
    // Changes are written back to RECDIS by FICHA, with COD_MS as the column written; CODRE and
    // NOMRE are only read.
    m_rows.setUpdateTable(
        {QStringLiteral("RECDIS"), {QStringLiteral("FICHA")}, {QStringLiteral("COD_MS")}, {}});

    DbgFichas = new forms::TDataGrid(&m_rows, this);
    DbgFichas->setObjectName(QStringLiteral("DbgFichas"));
    DbgFichas->setColumns(
        {{QStringLiteral("COD_MS"), QStringLiteral("Código Receita TCE")},
         {QStringLiteral("CODRE"), QStringLiteral("Código Receita Sistema")},
         {QStringLiteral("NOMRE"), QStringLiteral("Descrição da Conta de Receita no Sistema")},
         {QStringLiteral("FICHA"), QStringLiteral("Ficha de Receita Orçamento")}});
    // The filter lets F3 and Delete reach DbgFichasKeyDown before the grid handles them.
    DbgFichas->installEventFilter(this);
    const RodapeConfirma rodape =
        rodapeConfirma(this, QStringLiteral("F3 - Pesquisa uma Conta de Receita do TCE. / DELETE - Apaga o "
                                            "Código da Receita do TCE selecionada."));
    LblRodape = rodape.dica;
    BtnConfirma = rodape.confirma;
    BtnFechar = rodape.fechar;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgFichas, 1);
    layout->addLayout(rodape.linha);

    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmConfigReceita::~TFrmConfigReceita() {
    // The pick list writes into m_rows: it goes first.
    delete m_pesquisa.data();
}

// Builds a map from each dotless court code to its code as written in the table file. When two
// codes reduce to the same key, the first one read is kept.
void TFrmConfigReceita::carregaTabelaTribunal() {
    m_tribunal.clear();
    DataSet tabela;
    tabela.loadFromFile(QDir(m_tableFolder).filePath(TFrmPesqReceitasTCE::arquivo()));
    for (tabela.first(); !tabela.eof(); tabela.next()) {
        const QString codigo = tabela.asString(QStringLiteral("CODIGO")).trimmed();
        if (!m_tribunal.contains(semPontos(codigo)))
            m_tribunal.insert(semPontos(codigo), codigo);
    }
    m_tribunalLido = true;
}

QString TFrmConfigReceita::RETORNA_RECEITA(const QString& codre) {
    if (!m_tribunalLido)
        carregaTabelaTribunal();
    // The code without its last group; dots do not count, so a table written without them matches too.
    const QString chave = semPontos(codre.trimmed().left(qMax<qsizetype>(0, codre.trimmed().size() - 3)));
    return m_tribunal.value(chave);
}

void TFrmConfigReceita::FormShow() {
    // The rows are read from the database at every showing, so edits that were never confirmed do
    // not come back.
    m_rows.setConnection(&m_dm.Conexao());
    m_rows.close();
    m_rows.open();
    m_rows.first();
    DbgFichas->showCurrentRow();

    DataSet& aux = m_dm.CdsAux4();
    aux.close();
    // The shared auxiliary set is cleared of parameters so earlier ones do not apply to this
    // query, which has none.
    aux.clearParams();
    aux.setCommandText(QStringLiteral("SELECT CODRE FROM RECDIS WHERE COD_MS <> '' AND COD_MS IS NOT NULL "));
    aux.open();
    // If any ficha already has a rubric, nothing is proposed, and the saved mapping is shown as it
    // stands.
    const bool iniciado = !aux.isEmpty();
    aux.close();
    if (iniciado)
        return;

    // First use: propose every ficha's rubric; nothing reaches the database before "Confirmar".
    m_tribunalLido = false;
    for (m_rows.first(); !m_rows.eof(); m_rows.next()) {
        const QString rubrica = RETORNA_RECEITA(m_rows.asString(QStringLiteral("CODRE")));
        m_rows.edit();
        // The stored rubric has no dots. When no rubric is found, COD_MS is left empty.
        m_rows.setValue(QStringLiteral("COD_MS"), semPontos(rubrica));
        m_rows.post();
    }
    m_rows.first();
    DbgFichas->showCurrentRow();
}

void TFrmConfigReceita::DbgFichasKeyDown(int key) {
    if (key == Qt::Key_F3) {
        // Only one pick list exists at a time. The QPointer is null once that list has closed, so
        // the delete does nothing then.
        delete m_pesquisa.data();
        m_pesquisa = new TFrmPesqReceitasTCE(m_rows, m_tableFolder, this);
        m_pesquisa->show();
        return;
    }
    if (key == Qt::Key_Delete) {
        // Nothing is edited when the set is closed, when there is no current row, or when the
        // rubric is already empty, so no pending change is created for nothing.
        if (!m_rows.isActive() || m_rows.recNo() < 0 ||
            funcoes::Empty(m_rows.asString(QStringLiteral("COD_MS"))))
            return;
        m_rows.edit();
        m_rows.setValue(QStringLiteral("COD_MS"), QString());
        m_rows.post();
    }
}

bool TFrmConfigReceita::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DbgFichas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F3 || key == Qt::Key_Delete) {
            guarded([this, key] { DbgFichasKeyDown(key); }, this);
            // F3 and Delete are consumed here; every other key goes on to the grid.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmConfigReceita::BtnConfirmaClick() {
    const shell::ConfirmResult r = shell::ui::Confirmar(m_dm, shell::pendingChangesOf(m_rows), this);
    if (!r.committed)
        return;  // reported; the changes stay for another attempt
    MessageBox::show({QMessageBox::Information,
                      QString(),
                      QStringLiteral("Salvo com sucesso!"),
                      QMessageBox::Ok,
                      QMessageBox::Ok,
                      {}},
                     this);
}

void TFrmConfigReceita::BtnFecharClick() {
    // Rolling back TD discards whatever the confirmation did not commit.
    m_dm.Rollback(m_dm.TD);
    forms::fechaJanela(this);
}

}  // namespace karvo::config
