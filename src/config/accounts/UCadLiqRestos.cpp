/*
 * Edits ZOZAV_LIQRESTOS, the carried-over liquidations keyed by entity, commitment, payment order
 * and liquidation, and imports them from last December's LQD1213.TXT. BtnImportarClick checks the
 * entity, reads and parses the whole file, and asks two questions before anything is written.
 * importaLiqRestos then runs in one transaction: for each line it finds the entity's commitment,
 * requires it to be processed and to have a payment order, skips liquidations already present,
 * inserts the new ones and copies the file's unit onto the commitment.
 */
#include "config/accounts/UCadLiqRestos.h"

#include "forms/FormKeys.h"
#include "forms/ListaEntidades.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"
#include "shell/BaseDados.h"
#include "shell/ui/uAppException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// No is the default button, so Enter declines.
bool pergunta(const QString& texto, QWidget* janela) {
    return MessageBox::show({QMessageBox::Question,
                             kAtencao,
                             texto,
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No,
                             {}},
                            janela) == QMessageBox::Yes;
}

void aviso(const QString& texto, QWidget* janela) {
    MessageBox::show({QMessageBox::Warning, kAtencao, texto, QMessageBox::Ok, QMessageBox::Ok, {}}, janela);
}

// Blanks around the number are ignored; empty text, other characters or a value beyond int give
// nothing.
std::optional<int> inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

// The deletion runs in the same transaction as the inserts, so a failure on any later line
// restores the deleted rows too. The five statements are prepared once and run again for each
// line.
ImportacaoLqd importaLiqRestos(db::Connection& conexao, int empresa, bool excluiAnteriores,
                               const QList<anterior::LinhaLqd>& linhas) {
    ImportacaoLqd feito;
    db::Transaction tx(conexao);
    if (excluiAnteriores)
        tx.execute(QStringLiteral("DELETE FROM ZOZAV_LIQRESTOS WHERE EMPRESA = ?"), {empresa});
    // Only commitments of the entity whose ficha lies between 8000 and 8999 are matched, by date
    // and number; FIRST 1 takes one row when several match.
    db::Statement empenho(conexao,
                          QStringLiteral("SELECT FIRST 1 P.PKEMP, D.RPROC, P.CODUNI_MS FROM DESPES P "
                                         "INNER JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EMPRESA = ? "
                                         "AND D.FICHA BETWEEN 8000 AND 8999 AND P.DATAE = ? "
                                         "AND P.NEMPG = ?"));
    db::Statement ordem(conexao, QStringLiteral("SELECT FIRST 1 ORDPG FROM RATEIO_PAGAMENTO WHERE PKEMP = ? "
                                                "AND ORDPG IS NOT NULL"));
    db::Statement existe(conexao, QStringLiteral("SELECT COUNT(*) FROM ZOZAV_LIQRESTOS WHERE EMPRESA = ? "
                                                 "AND NUMEMP = ? AND NUMOP = ? AND NUMLIQ = ?"));
    db::Statement insere(conexao,
                         QStringLiteral("INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, "
                                        "DATALIQ, VALORLIQ) VALUES (?, ?, ?, ?, ?, ?)"));
    db::Statement unidade(conexao, QStringLiteral("UPDATE DESPES SET CODUNI_MS = ? WHERE PKEMP = ?"));

    for (const anterior::LinhaLqd& l : linhas) {
        // A line adds nothing when no commitment matches, when its RPROC is not "S", when it has
        // no payment order, or when the same four-column row already exists.
        empenho.execute(tx, {empresa, l.dataEmpenho, l.numEmpenho});
        if (!empenho.next())
            continue;  // not a carried-over commitment of the entity
        const QVariant pkemp = empenho.value(0);
        const bool processado = empenho.value(1).toString().trimmed() == QLatin1String("S");
        const QVariant uniAtual = empenho.value(2);
        empenho.close();
        if (!processado)
            continue;
        ordem.execute(tx, {pkemp});
        if (!ordem.next())
            continue;
        const QVariant numOp = ordem.value(0);
        ordem.close();

        // COUNT(*) always returns one row, so the result of next() is not needed.
        existe.execute(tx, {empresa, l.numEmpenho, numOp, l.numLiquidacao});
        existe.next();
        const bool jaExiste = existe.value(0).toLongLong() > 0;
        existe.close();
        if (jaExiste)
            continue;
        insere.execute(tx, {empresa, l.numEmpenho, numOp, l.numLiquidacao, l.dataLiquidacao,
                            QVariant::fromValue(l.valor)});
        ++feito.inseridas;

        // A blank or non-numeric unit in the file leaves the commitment untouched. Example: "003"
        // reads as 3, and a commitment already at 3 is not updated, while one at NULL or 5 is.
        const std::optional<int> uniArquivo = inteiro(l.unidade);
        if (uniArquivo && (uniAtual.isNull() || uniAtual.toInt() != *uniArquivo)) {
            unidade.execute(tx, {*uniArquivo, pkemp});
            ++feito.unidades;
        }
    }
    // The counts are returned to the caller; this window does not show them.
    tx.commit();
    return feito;
}

// The rows are keyed by entity, commitment, payment order and liquidation, the same four columns
// that importaLiqRestos checks before it inserts.
TFrmCadLiqRestos::TFrmCadLiqRestos(shell::TDM& dm, QWidget* parent)
    : TFrmCadastroTabelaPropria(
          dm, QStringLiteral("Configuração de Liquidação de Restos a Pagar Processados"), parent) {
    setObjectName(QStringLiteral("FrmCadLiqRestos"));
    linhas().setCommandText(QStringLiteral("SELECT * FROM ZOZAV_LIQRESTOS"));
    linhas().setUpdateTable({QStringLiteral("ZOZAV_LIQRESTOS"),
                             {QStringLiteral("EMPRESA"), QStringLiteral("NUMEMP"), QStringLiteral("NUMOP"),
                              QStringLiteral("NUMLIQ")},
                             {},
                             {}});
    addEntityField(QStringLiteral("Entidade"), QStringLiteral("EMPRESA"),
                   QStringLiteral("Campo Empresa Obrigatório!"));
    DbNumEmp = addTextField(QStringLiteral("Número do Empenho"), QStringLiteral("NUMEMP"),
                            QStringLiteral("Campo Empenho Obrigatório!"), QStringLiteral("DbNumEmp"), true);
    DbNumOp = addTextField(QStringLiteral("Número da OP"), QStringLiteral("NUMOP"),
                           QStringLiteral("Campo OP Obrigatório!"), QStringLiteral("DbNumOp"), true);
    DbNumLiq =
        addTextField(QStringLiteral("Número da Liquidação"), QStringLiteral("NUMLIQ"),
                     QStringLiteral("Campo Liquidação Obrigatório!"), QStringLiteral("DbNumLiq"), true);
    DbDataLiq =
        addDateField(QStringLiteral("Data da Liquidação"), QStringLiteral("DATALIQ"),
                     QStringLiteral("Campo Data de Liquidação Obrigatório!"), QStringLiteral("DbDataLiq"));
    DbValorLiq = addTextField(QStringLiteral("Valor da Liquidação"), QStringLiteral("VALORLIQ"), {},
                              QStringLiteral("DbValorLiq"));
    DbDotacaoOriginal = addTextField(QStringLiteral("Dotação Original"), QStringLiteral("DOTACAO_ORIGINAL"),
                                     {}, QStringLiteral("DbDotacaoOriginal"));
    DbValorOriginal = addTextField(QStringLiteral("Valor Original"), QStringLiteral("VALOR_ORIGINAL"), {},
                                   QStringLiteral("DbValorOriginal"));
    DbValorBaixa = addTextField(QStringLiteral("Valor da Baixa"), QStringLiteral("VALOR_BAIXA"), {},
                                QStringLiteral("DbValorBaixa"));

    EdImporta = new QLineEdit(this);
    EdImporta->setObjectName(QStringLiteral("EdImporta"));
    EdEmpresa = new QLineEdit(this);
    EdEmpresa->setObjectName(QStringLiteral("EdEmpresa"));
    EdEmpresa->setMaximumWidth(80);
    forms::acceptDigitsOnly(EdEmpresa);
    BtnImportar = new QPushButton(QStringLiteral("Importar"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(
        new QLabel(QStringLiteral("Arquivo de Liquidações de Restos a Pagar do Execicio Anterior"), this));
    rodape->addWidget(EdImporta, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    rodape->addWidget(EdEmpresa);
    rodape->addWidget(BtnImportar);
    static_cast<QVBoxLayout*>(layout())->addLayout(rodape);
    // Kept by the mode switches: what was typed stays for the next import.
    karvo::ui::setDataAware(EdImporta);
    karvo::ui::setDataAware(EdEmpresa);

    connect(BtnImportar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnImportarClick(); }, this); });
    // The import works from the list (browse mode) and keeps what was typed into it.
    connect(&ciclo(), &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado e) {
        mostraImportacao(e == forms::CicloCadastro::Estado::Consulta);
    });
}

TFrmCadLiqRestos::~TFrmCadLiqRestos() {
    // The controls go before the table they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Enabled only in Consulta, the list state; while a row is being edited the import cannot start.
void TFrmCadLiqRestos::mostraImportacao(bool consulta) {
    for (QLineEdit* e : {EdImporta, EdEmpresa})
        e->setEnabled(consulta);
    BtnImportar->setEnabled(consulta);
}

// The entity is checked before the file. Any line that cannot be parsed stops the import before
// the first question. Declining the first question writes nothing; declining the second keeps the
// entity's earlier rows, and importaLiqRestos skips the ones it would repeat.
void TFrmCadLiqRestos::BtnImportarClick() {
    const std::optional<int> empresa = inteiro(EdEmpresa->text());
    if (!empresa) {
        aviso(QStringLiteral("Entidade não foi informado! Verifique!"), this);
        return;
    }
    if (!forms::nomeEntidade(dm(), QString::number(*empresa))) {
        aviso(QStringLiteral("Entidade não cadastrada! Verifique!"), this);
        return;
    }
    // The whole file is read before anything is asked or written.
    const std::optional<anterior::Arquivo> arquivo =
        anterior::leArquivo(EdImporta->text().trimmed(), QStringLiteral("LQD1213.TXT"));
    if (!arquivo) {
        aviso(QStringLiteral("Arquivo não foi encontrado! Verifique!"), this);
        return;
    }
    QString erro;
    const QList<anterior::LinhaLqd> linhas = anterior::linhasLqd(arquivo->linhas, &erro);
    if (!erro.isEmpty()) {
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + erro, this);
        return;
    }
    if (!pergunta(QStringLiteral("Confirma Importação dos Dados ?"), this))
        return;
    // The answer is passed as excluiAnteriores to importaLiqRestos; Yes there deletes all of the
    // entity's rows before the lines are inserted.
    const bool exclui =
        pergunta(QStringLiteral("Deseja Excluir Dados Anteriores da Entidade indicada ?"), this);
    try {
        importaLiqRestos(dm().Conexao(), *empresa, exclui, linhas);
    } catch (const db::Error& e) {
        if (e.isConnectionLost())
            throw;
        // Nothing of the import stays: one transaction.
        aviso(QStringLiteral("Erro ao fazer a Importação. \rErro: ") + e.text(), this);
        return;
    }
    MessageBox::showMessage(QStringLiteral("Processo Terminado!"), this);
    // The list is read again so that the inserted rows and any deleted ones show.
    releTabela();
}

}  // namespace karvo::config
