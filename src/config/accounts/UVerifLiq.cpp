/*
 * Resets the liquidation and payment dates in VIEWLIQ to the earliest dates found in the matching
 * DESSUB rows, and provides a dialog that runs this reset. corrigeDatasLiquidacao lists the
 * liquidations, then for each one runs two prepared lookups and, where the dates differ, two
 * prepared updates, all inside one transaction that is committed at the end. The dialog checks the
 * entity, asks for confirmation, calls corrigeDatasLiquidacao and appends the returned log lines
 * to MemoLog.
 */
#include "config/accounts/UVerifLiq.h"

#include "forms/FormKeys.h"
#include "forms/GradeCorrelacao.h"
#include "forms/ListaEntidades.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// The text is trimmed first. A blank value, any non-digit or a number beyond int range all give
// nothing. For example, " 12 " gives 12.
std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The first date of the liquidation's DESSUB rows in the order given (nulls come first, as the
// database sorts them), or nothing when there is no row or the first has no date.
QDate primeiraData(db::Statement& consulta, db::Transaction& tx, const QVariant& pkemp,
                   const QVariant& numsub) {
    // The two parameters fill PKEMP and NUMLIQ, so a VIEWLIQ NUMSUB is matched against DESSUB's
    // NUMLIQ.
    consulta.execute(tx, {pkemp, numsub});
    QDate data;
    if (consulta.next()) {
        const QVariant v = consulta.value(0);
        // A null date leaves the QDate invalid, and the caller treats that as "no change".
        if (!v.isNull())
            data = v.toDate();
        consulta.close();
    }
    return data;
}

}  // namespace

QStringList corrigeDatasLiquidacao(db::Connection& conexao, int empresa, std::optional<int> empenho) {
    QStringList log;
    db::Transaction tx(conexao);
    // A row is dropped only when its DESDIS has neither RPROC nor EXTRA equal to 'N'. A NULL in
    // both columns also drops it.
    QString sql = QStringLiteral(
        "SELECT VIEWLIQ.PKEMP, DESPES.NEMPG, VIEWLIQ.NUMSUB, VIEWLIQ.DATAE, VIEWLIQ.DTPAG FROM VIEWLIQ "
        "INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
        "WHERE DESDIS.EMPRESA = ? AND ((DESDIS.RPROC = 'N') OR (DESDIS.EXTRA = 'N'))");
    QVariantList params{empresa};
    // The commitment filter adds its placeholder and its value in the same order, after the
    // entity.
    if (empenho) {
        sql += QStringLiteral(" AND DESPES.NEMPG = ?");
        params.append(*empenho);
    }
    sql += QStringLiteral(" ORDER BY VIEWLIQ.PKEMP, VIEWLIQ.NUMSUB");
    const generator::analise::Linhas liquidacoes(tx, sql, params);
    // FIRST 1 with DATAE as the last sort key returns the smallest date for that liquidation. For
    // example, DESSUB rows dated the 5th and the 2nd of the same month give the 2nd.
    db::Statement dataLiq(conexao,
                          QStringLiteral("SELECT FIRST 1 DATAE FROM DESSUB WHERE PKEMP = ? AND NUMLIQ = ? "
                                         "ORDER BY PKEMP, NUMLIQ, DATAE"));
    db::Statement dataPag(conexao,
                          QStringLiteral("SELECT FIRST 1 DTPAG FROM DESSUB WHERE PKEMP = ? AND NUMLIQ = ? "
                                         "ORDER BY PKEMP, NUMLIQ, DTPAG"));
    db::Statement poeDataLiq(conexao,
                             QStringLiteral("UPDATE VIEWLIQ SET DATAE = ? WHERE PKEMP = ? AND NUMSUB = ?"));
    db::Statement poeDataPag(conexao,
                             QStringLiteral("UPDATE VIEWLIQ SET DTPAG = ? WHERE PKEMP = ? AND NUMSUB = ?"));
    for (int i = 0; i < liquidacoes.count(); ++i) {
        const QVariant pkemp = liquidacoes.value(i, QStringLiteral("PKEMP"));
        const QVariant numsub = liquidacoes.value(i, QStringLiteral("NUMSUB"));
        const QString nempg = liquidacoes.value(i, QStringLiteral("NEMPG")).toString();
        const QDate liq = primeiraData(dataLiq, tx, pkemp, numsub);
        // The update runs and the line is logged only when a DESSUB date exists and differs from
        // VIEWLIQ's. A liquidation that is already right adds nothing to the log.
        if (liq.isValid() && liq != liquidacoes.value(i, QStringLiteral("DATAE")).toDate()) {
            poeDataLiq.execute(tx, {liq, pkemp, numsub});
            // With NEMPG 57, the line reads "Empenho: 57 - Dat.Liq: " followed by the date as
            // dd/MM/yyyy.
            log.append(QStringLiteral("Empenho: ") + nempg + QStringLiteral(" - Dat.Liq: ") +
                       liq.toString(QStringLiteral("dd/MM/yyyy")));
        }
        const QDate pag = primeiraData(dataPag, tx, pkemp, numsub);
        if (pag.isValid() && pag != liquidacoes.value(i, QStringLiteral("DTPAG")).toDate()) {
            poeDataPag.execute(tx, {pag, pkemp, numsub});
            log.append(QStringLiteral("Empenho: ") + nempg + QStringLiteral(" - Dat.Pag: ") +
                       pag.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    // Nothing is committed until every liquidation has been handled. An exception before this
    // point leaves the transaction uncommitted.
    tx.commit();
    return log;
}

TFrmVerifLiq::TFrmVerifLiq(shell::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmVerifLiq"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    auto* titulo = forms::faixaTitulo(QStringLiteral("Verificação de Datas de Liquidação"), this);
    EdEmpresa = new QLineEdit(this);
    EdEmpresa->setObjectName(QStringLiteral("EdEmpresa"));
    EdEmpresa->setMaximumWidth(80);
    // Both fields accept digits only. A blank field is still possible, and inteiro maps it to
    // nothing.
    forms::acceptDigitsOnly(EdEmpresa);
    LbEmpresa = new QLabel(this);
    LbEmpresa->setObjectName(QStringLiteral("LbEmpresa"));
    EdEmpenho = new QLineEdit(this);
    EdEmpenho->setObjectName(QStringLiteral("EdEmpenho"));
    EdEmpenho->setMaximumWidth(120);
    forms::acceptDigitsOnly(EdEmpenho);
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    BtnProcessar = new QPushButton(QStringLiteral("Processar"), this);
    BtnProcessar->setObjectName(QStringLiteral("BtnProcessar"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Empresa"), this), 0, 0);
    campos->addWidget(EdEmpresa, 0, 1);
    campos->addWidget(LbEmpresa, 0, 2);
    campos->addWidget(new QLabel(QStringLiteral("Empenho:"), this), 1, 0);
    campos->addWidget(EdEmpenho, 1, 1);
    campos->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnProcessar);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("Log de Processamento"), this));
    layout->addWidget(MemoLog, 1);
    layout->addLayout(botoes);
    resize(640, 480);

    // The entity's name is looked up when focus leaves the field.
    forms::onExit(EdEmpresa, [this] { guarded([this] { EdEmpresaExit(); }, this); });
    connect(BtnProcessar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnProcessarClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmVerifLiq::EdEmpresaExit() {
    // A blank field keeps the previous name. An unknown entity clears the label through value_or.
    if (EdEmpresa->text().trimmed().isEmpty())
        return;
    LbEmpresa->setText(forms::nomeEntidade(m_dm, EdEmpresa->text().trimmed()).value_or(QString()));
}

void TFrmVerifLiq::BtnProcessarClick() {
    // The entity first: a confirmation of a run that cannot start asks for nothing.
    const std::optional<int> empresa = inteiro(EdEmpresa->text());
    if (!empresa) {
        MessageBox::warning(QStringLiteral("Atenção"), QStringLiteral("Campo Empresa Obrigatório!"), this);
        EdEmpresa->setFocus();
        return;
    }
    // No is the default button, so pressing Enter does not start the run.
    if (MessageBox::show({QMessageBox::Question,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Confirma Processamento dos Dados ?"),
                          QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No,
                          {}},
                         this) != QMessageBox::Yes)
        return;
    // A blank commitment field means every commitment of the entity is processed.
    const std::optional<int> empenho = inteiro(EdEmpenho->text());
    QStringList log;
    try {
        log = corrigeDatasLiquidacao(m_dm.Conexao(), *empresa, empenho);
    } catch (const db::Error& e) {
        if (e.isConnectionLost())
            throw;
        // One transaction: no date was changed.
        shell::ConfirmResult falha;
        falha.erros = 1;
        falha.error = e;
        shell::ui::AvisaFalhaAoGravar(falha, nullptr, this);
        return;
    }
    // MemoLog is never cleared, so the log lines of successive runs pile up. A failed run adds
    // none.
    for (const QString& l : log)
        MemoLog->appendPlainText(l);
    MessageBox::showMessage(QStringLiteral("Processo Terminado!"), this);
}

}  // namespace karvo::config
