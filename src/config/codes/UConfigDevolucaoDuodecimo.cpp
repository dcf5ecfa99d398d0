/*
 * Lists refunds of transfers between entities and lets the user link each one to the movements it
 * cancels, through two non-modal pick lists that share one class. Each pick list reads the refund
 * that is current in the window's dataset, through CdsTransfEntidade, whenever it is shown. It
 * queries candidate movements narrowed by that refund's entity, expense ficha and date, and on
 * ENTER or a double click writes the chosen movement's ID into one of the refund's two link
 * columns. Those edits stay pending in the window's dataset until Confirmar applies them in a
 * single database transaction.
 */
#include "config/codes/UConfigDevolucaoDuodecimo.h"

#include "config/codes/RodapeConfirma.h"
#include "forms/Botoes.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/GalmIni.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QCoreApplication>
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

// Builds the bold title strip with a blue gradient used at the top of both windows.
QLabel* titulo(const QString& texto, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QStringLiteral("PnTitulo"));
    l->setMinimumHeight(36);
    l->setIndent(12);
    l->setWordWrap(true);  // within the main window's work area
    l->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 13pt; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4f7a, stop:1 #7fa7c9); }"));
    return l;
}

// Used only to put the chosen and refunded values into the refusal message of Transferir.
QString valor(const Decimal& v) {
    return v.format(2, u',', u'.');
}

// Both pick-list queries alias their columns to these five names (the receipt query renames NLANC
// to ID and VAREC to VALOR), so one column list serves both sides.
const QList<dataset::DataSetModel::Column> kColunasMovimento{
    {QStringLiteral("ID"), QStringLiteral("Id.Transferência")},
    {QStringLiteral("CONTA"), QStringLiteral("Conta Banc.")},
    {QStringLiteral("VALOR"), QStringLiteral("Valor Transferência")},
    {QStringLiteral("DTLAN"), QStringLiteral("Data Transferência")},
    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Ficha")}};

}  // namespace

// ---------------------------------------------------------------- pick lists

TFrmPesqMovimentoExtra::TFrmPesqMovimentoExtra(Lado lado, shell::TDM& dm,
                                               TFrmConfigDevolucaoDuodecimo& config)
    : QDialog(&config), m_lado(lado), m_dm(dm), m_config(config) {
    // The side is fixed at construction and picks the object name and title here, and the query
    // and link column in FormShow and Transferir.
    const bool transf = lado == Lado::Transferencia;
    setObjectName(transf ? QStringLiteral("FrmPesqTransfDuodecimo") : QStringLiteral("FrmPesqArrecExtra"));
    setWindowTitle(transf ? QStringLiteral("Pesquisar Transferências Realizadas")
                          : QStringLiteral("Pesquisar Receitas Extras Realizadas"));
    // Parented to the configuration window but non-modal, so the refunds grid stays usable while
    // the list is open.
    setModal(false);
    PnTitulo = titulo(transf ? QStringLiteral("Selecione a Transferência Realizada")
                             : QStringLiteral("Selecione a Receita Extra Realizada"),
                      this);
    // The grid is bound to the dialog's own dataset, separate from the window's refunds.
    DbgMovimentos = new forms::TDataGrid(&m_rows, this);
    DbgMovimentos->setObjectName(QStringLiteral("DbgMovimentos"));
    DbgMovimentos->setColumns(kColunasMovimento);
    // The filter lets eventFilter see ENTER on the grid before the grid handles it.
    DbgMovimentos->installEventFilter(this);
    LblRodape = new QLabel(
        QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."), this);
    LblRodape->setObjectName(QStringLiteral("LblRodape"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addWidget(DbgMovimentos, 1);
    layout->addWidget(LblRodape);
    resize(720, 420);
    // Transferir's result is ignored here; on a refusal it has already shown the reason and left
    // the dialog open.
    connect(DbgMovimentos, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { Transferir(); }, this); });
}

// Qt calls showEvent on every show, so the list is reloaded each time and follows whichever refund
// is current at that moment.
void TFrmPesqMovimentoExtra::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] { FormShow(); }, this);
}

// Starts from the side's base query and appends one bound parameter per refund field that is
// present, then orders the result.
void TFrmPesqMovimentoExtra::FormShow() {
    DataSet& d = m_config.CdsTransfEntidade();
    const bool transf = m_lado == Lado::Transferencia;
    QString sql =
        transf ? QStringLiteral(
                     "SELECT RP.ID, RP.CONTA, RP.VALOR, RP.DTLAN, C.DESCRICAO FROM RATEIO_PAGAMENTO RP "
                     "INNER JOIN DESPES DP ON DP.PKEMP = RP.PKEMP "
                     "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
                     "INNER JOIN TABEMPRESA E ON E.EMPRESA = DD.EMPRESA "
                     "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
                     "WHERE DD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND RP.VALOR > 0")
               : QStringLiteral(
                     "SELECT REC.NLANC AS ID, REC.CONTA, REC.VAREC AS VALOR, CAST(REC.DTLAN AS DATE) "
                     "AS DTLAN, C.DESCRICAO FROM RECEIT REC "
                     "LEFT JOIN RECDIS RD ON REC.FICHA = RD.FICHA "
                     "LEFT JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
                     "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
                     "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA "
                     "WHERE RD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND REC.VAREC > 0");
    QVariantList params;
    // Without a current refund, none of the narrowing conditions is added and every movement the
    // base query allows is listed.
    if (d.isActive() && d.recNo() >= 0) {
        // The transfer side is narrowed by the refund's origin entity, the receipt side by its
        // destination entity.
        const QVariant entidade =
            d.value(transf ? QStringLiteral("ENTIDADEORIGEM") : QStringLiteral("ENTIDADEDESTINO"));
        // A null field adds no condition, rather than binding a null that an SQL equality would
        // never match.
        if (!entidade.isNull()) {
            sql += transf ? QStringLiteral(" AND E.EMPRESA = ?") : QStringLiteral(" AND RD.EMPRESA = ?");
            params.append(entidade);
        }
        const QVariant ficha = d.value(QStringLiteral("FICHADESPESA"));
        if (!ficha.isNull()) {
            sql += transf ? QStringLiteral(" AND DP.FICHA = ?") : QStringLiteral(" AND RD.FICHA = ?");
            params.append(ficha);
        }
        // The refund's date is an upper bound, so only movements dated on or before it are
        // offered.
        const QVariant ate = d.value(QStringLiteral("DTLAN"));
        if (!ate.isNull()) {
            sql += transf ? QStringLiteral(" AND RP.DTLAN <= ?") : QStringLiteral(" AND REC.DTLAN <= ?");
            params.append(ate);
        }
    }
    // Newest first, so that after first() the most recent candidate is the current row.
    sql += transf ? QStringLiteral(" ORDER BY RP.DTLAN DESC") : QStringLiteral(" ORDER BY REC.DTLAN DESC");
    // Closed and reconfigured before opening, so each show runs the freshly built query with its
    // own parameters.
    m_rows.close();
    m_rows.setConnection(&m_dm.Conexao());
    m_rows.setCommandText(sql);
    m_rows.setParams(params);
    m_rows.open();
    m_rows.first();
    DbgMovimentos->showCurrentRow();
}

// Checks value first, then account, and shows only the first reason found; a passing movement is
// linked and the dialog closes.
bool TFrmPesqMovimentoExtra::Transferir() {
    DataSet& d = m_config.CdsTransfEntidade();
    // Returns false without any message when either list has no current row.
    if (!m_rows.isActive() || m_rows.recNo() < 0 || !d.isActive() || d.recNo() < 0)
        return false;
    const bool transf = m_lado == Lado::Transferencia;
    const Decimal escolhido = m_rows.asDecimal(QStringLiteral("VALOR"));
    const Decimal devolvido = d.asDecimal(QStringLiteral("VALOR"));
    const QString contaEscolhida = m_rows.asString(QStringLiteral("CONTA")).trimmed();
    const QString contaDevolucao =
        d.asString(transf ? QStringLiteral("CONTAORIGEM") : QStringLiteral("CONTADESTINO")).trimmed();
    QString motivo;
    // Absolute values are compared because refunds are the TRANSFENTIDADE rows with VALOR below
    // zero, while candidates have VALOR above zero. Example: a refund of -500 against a movement
    // of 300 is refused, since 300 < 500; a movement of 500 goes on to the account check.
    if (escolhido.abs() < devolvido.abs())
        motivo = (transf ? QStringLiteral("Valor Transferido: ") : QStringLiteral("Valor Arrecadado: ")) +
                 valor(escolhido) +
                 (transf ? QStringLiteral(" é menor que Valor Devolvido: ")
                         : QStringLiteral(" é menor que Valor Estornado: ")) +
                 valor(devolvido);
    else if (contaEscolhida != contaDevolucao)
        motivo = transf ? QStringLiteral("Conta Bancária da Transferência: ") + contaEscolhida +
                              QStringLiteral(" é diferente que da Devolução: ") + contaDevolucao
                        : QStringLiteral("Conta Bancária da Arrecadação: ") + contaEscolhida +
                              QStringLiteral(" é diferente que do Estorno: ") + contaDevolucao;
    if (!motivo.isEmpty()) {
        QString texto =
            motivo + QStringLiteral(
                         "\rRelacionamento não permitido devido à inconsistência no Arquivo AEX do "
                         "KARVO: \r\"Movimentação Financeira para esta Anulação não encontrada na "
                         "Movimentação Financeira da Extra-orçamentária original.\"\r");
        // The configured Site_Regra_Devolucao text is appended only when it is not blank after
        // trimming.
        const QString regra = shell::GalmIni::load().Site_Regra_Devolucao.trimmed();
        if (!regra.isEmpty())
            texto += QStringLiteral("\rMais informações: ") + regra;
        MessageBox::showMessage(texto, this);
        // Returning false keeps the dialog open so another movement can be chosen.
        return false;
    }
    // Writes into the window's dataset only; the database is changed when the window's Confirmar
    // applies m_rows.
    d.edit();
    d.setValue(transf ? QStringLiteral("IDEXTRAANULADO_MS") : QStringLiteral("IDEXTRAANULADO_MS2"),
               m_rows.value(QStringLiteral("ID")));
    d.post();
    // Refreshes the refunds grid so the new link is visible at once.
    m_config.DbgFichas->showCurrentRow();
    close();
    return true;
}

// ESC closes the dialog from any of its widgets; other keys keep QDialog's handling.
void TFrmPesqMovimentoExtra::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPesqMovimentoExtra::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DbgMovimentos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Transferir(); }, this);
            // Consumed, so that neither the grid nor the dialog also acts on this ENTER.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- configuration window

TFrmConfigDevolucaoDuodecimo::TFrmConfigDevolucaoDuodecimo(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmConfigDevolucaoDuodecimo"));
    setWindowTitle(QStringLiteral("Configurar Devolução de Duodécimo"));
    // Only refunds are loaded: TRANSFENTIDADE rows with a negative VALOR.
    m_rows.setCommandText(QStringLiteral(
        "SELECT TRANSFENTIDADE, ENTIDADEORIGEM, CONTAORIGEM, ENTIDADEDESTINO, CONTADESTINO, HISTO, "
        "DTLAN, FICHADESPESA, VALOR, IDEXTRAANULADO_MS, IDEXTRAANULADO_MS2 FROM TRANSFENTIDADE "
        "WHERE VALOR < 0"));
    // Only the links are written, by the refund's key.
    m_rows.setUpdateTable({QStringLiteral("TRANSFENTIDADE"),
                           {QStringLiteral("TRANSFENTIDADE")},
                           {QStringLiteral("IDEXTRAANULADO_MS"), QStringLiteral("IDEXTRAANULADO_MS2")},
                           {}});

    PnTitulo =
        titulo(QStringLiteral("Configurar Devolução de Duodécimo com a Transferência Realizada "), this);
    DbgFichas = new forms::TDataGrid(&m_rows, this);
    DbgFichas->setObjectName(QStringLiteral("DbgFichas"));
    DbgFichas->setColumns({{QStringLiteral("TRANSFENTIDADE"), QStringLiteral("Id.Devolução")},
                           {QStringLiteral("ENTIDADEORIGEM"), QStringLiteral("Ent.Origem")},
                           {QStringLiteral("CONTAORIGEM"), QStringLiteral("Conta Origem")},
                           {QStringLiteral("ENTIDADEDESTINO"), QStringLiteral("Ent.Destino")},
                           {QStringLiteral("CONTADESTINO"), QStringLiteral("Conta Destino")},
                           {QStringLiteral("HISTO"), QStringLiteral("Histórico Devolução")},
                           {QStringLiteral("DTLAN"), QStringLiteral("Data Devolução")},
                           {QStringLiteral("FICHADESPESA"), QStringLiteral("Ficha")},
                           {QStringLiteral("VALOR"), QStringLiteral("Valor Devolução")},
                           {QStringLiteral("IDEXTRAANULADO_MS"), QStringLiteral("Id.Ent.Origem(F3)")},
                           {QStringLiteral("IDEXTRAANULADO_MS2"), QStringLiteral("Id.Ent.Destino(F4)")}});
    // Clicking a column title sorts the grid by that column.
    DbgFichas->setSortOnTitleClick(true);
    // Routes F3, F4 and DEL on the grid to DbgFichasKeyDown through eventFilter.
    DbgFichas->installEventFilter(this);
    const RodapeConfirma rodape =
        rodapeConfirma(this, QStringLiteral("F3/F4 - Pesquisa transferência realizada / DELETE - Apaga a "
                                            "identificação da transferência selecionada."));
    LblRodape = rodape.dica;
    BtnConfirma = rodape.confirma;
    BtnFechar = rodape.fechar;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addWidget(DbgFichas, 1);
    layout->addLayout(rodape.linha);

    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmConfigDevolucaoDuodecimo::~TFrmConfigDevolucaoDuodecimo() {
    // The pick lists write into m_rows: they go first.
    for (auto* p : findChildren<TFrmPesqMovimentoExtra*>(QString(), Qt::FindDirectChildrenOnly))
        delete p;
}

// Runs on the first show and reopens the refunds from the connection, leaving the first refund
// current.
void TFrmConfigDevolucaoDuodecimo::FormShow() {
    m_rows.close();
    m_rows.setConnection(&m_dm.Conexao());
    m_rows.open();
    m_rows.first();
    DbgFichas->showCurrentRow();
}

// F3 or F4 replaces any open pick list with a new one for the chosen side; DEL clears both links
// of the current refund.
void TFrmConfigDevolucaoDuodecimo::DbgFichasKeyDown(int key) {
    if (key == Qt::Key_F3 || key == Qt::Key_F4) {
        // Deleting through the QPointer frees the previous list, if it still exists, so at most
        // one pick list is open at a time.
        delete m_pesquisa.data();
        if (key == Qt::Key_F3)
            m_pesquisa = new TFrmPesqTransfDuodecimo(m_dm, *this);
        else
            m_pesquisa = new TFrmPesqArrecExtra(m_dm, *this);
        // show() returns at once; the link is written later by the list's own Transferir.
        m_pesquisa->show();
        return;
    }
    if (key == Qt::Key_Delete) {
        if (!m_rows.isActive() || m_rows.recNo() < 0)
            return;
        // A refund with neither link set is left untouched, so no pending change is recorded for
        // it.
        if (m_rows.isNull(QStringLiteral("IDEXTRAANULADO_MS")) &&
            m_rows.isNull(QStringLiteral("IDEXTRAANULADO_MS2")))
            return;
        // Both links are cleared together, even when only one of them was set.
        m_rows.edit();
        m_rows.setValue(QStringLiteral("IDEXTRAANULADO_MS"), QVariant());
        m_rows.setValue(QStringLiteral("IDEXTRAANULADO_MS2"), QVariant());
        m_rows.post();
        DbgFichas->showCurrentRow();
    }
}

bool TFrmConfigDevolucaoDuodecimo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DbgFichas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_Delete) {
            guarded([this, key] { DbgFichasKeyDown(key); }, this);
            // Consumed, so the grid does not also handle these keys.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFrmConfigDevolucaoDuodecimo::BtnConfirmaClick() {
    // Posts an edit still in progress so that it is counted by changeCount and applied below.
    if (m_rows.state() != DataSet::State::Browse)
        m_rows.post();
    shell::ConfirmResult falha;
    bool aplicado = false;
    try {
        // The accounting lock date is lifted only inside this transaction, its row locked so that
        // nobody changes it meanwhile, and put back before the commit: other users never see it
        // lifted, and a failure leaves it as it was.
        db::Transaction tx(m_dm.Conexao());
        // Reads CADCLI's lock date with a row lock held for the rest of the transaction.
        const generator::analise::Linhas trava(tx, QStringLiteral("SELECT TRAVA FROM CADCLI WITH LOCK"));
        // Counts as locked only when a row exists and its TRAVA is not null; otherwise nothing is
        // cleared or restored.
        const bool travado = !trava.isEmpty() && !trava.value(0, QStringLiteral("TRAVA")).isNull();
        if (travado)
            tx.execute(QStringLiteral("UPDATE CADCLI SET TRAVA = NULL"));
        // With no pending change, the transaction only clears and restores the lock date.
        if (m_rows.changeCount() > 0) {
            const dataset::ApplyResult r = m_rows.applyUpdates(tx);
            // Set before checking the result, so that the catch block knows the change log has to
            // be reverted.
            aplicado = true;
            // Any refused row rolls back the whole transaction, and revertApply puts the change
            // log back so the user can retry.
            if (r.failed > 0) {
                tx.rollback();
                m_rows.revertApply();
                falha.erros = r.failed;
                falha.refused = r.failures;
                shell::ui::AvisaFalhaAoGravar(falha, nullptr, this);
                return false;
            }
        }
        // Puts back the exact value read above before the commit.
        if (travado)
            tx.execute(QStringLiteral("UPDATE CADCLI SET TRAVA = ?"),
                       {trava.value(0, QStringLiteral("TRAVA"))});
        tx.commit();
    } catch (const db::Error& e) {
        // The change log is reverted only if applyUpdates had already run when the error was
        // thrown.
        if (aplicado)
            m_rows.revertApply();
        falha.erros = 1;
        falha.error = e;
        shell::ui::AvisaFalhaAoGravar(falha, nullptr, this);
        return false;
    }
    // After the commit, the applied changes are merged so they are no longer pending.
    m_rows.mergeChangeLog();
    MessageBox::show({QMessageBox::Information,
                      QString(),
                      QStringLiteral("Salvo com sucesso!"),
                      QMessageBox::Ok,
                      QMessageBox::Ok,
                      {}},
                     this);
    return true;
}

// Rolls back m_dm's TD and then closes the window through fechaJanela.
void TFrmConfigDevolucaoDuodecimo::BtnFecharClick() {
    m_dm.Rollback(m_dm.TD);
    forms::fechaJanela(this);
}

}  // namespace karvo::config
