/*
 * Correlates each account of CONPLA_TCE with the court's account code and with the month it was
 * sent. The grid edits m_con directly. BtnPadraoClick fills CODIGO_TCE in the database from the
 * court's table file, matching by account prefix inside one transaction, then reloads. BtnOkClick
 * fills ENVIADO_TCE in the dataset only, for rows where it is blank; those values reach the
 * database when BtnConfirmaClick passes m_con to gravaCorrelacao. ObterParametro turns a court
 * account code into the prefix that the update matches on.
 */
#include "config/codes/UPcasp.h"

#include "forms/Botoes.h"
#include "forms/FormKeys.h"
#include "forms/GradeCorrelacao.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/Paths.h"
#include "shell/SqlFilters.h"
#include "shell/ui/TrataErros.h"
#include "shell/ui/uAppException.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// The columns of the account itself: read-only in the grid and shaded green.
const QStringList kLeitura{QStringLiteral("BALCO"), QStringLiteral("TIPO"), QStringLiteral("TITCO")};

// A Yes/No box whose default button is No, so pressing Enter alone declines.
bool pergunta(const QString& texto, QWidget* janela) {
    return MessageBox::show({QMessageBox::Question,
                             QString(),
                             texto,
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No,
                             {}},
                            janela) == QMessageBox::Yes;
}

}  // namespace

// Keeps only the digits. A result shorter than 9 characters is returned as is. Otherwise, trailing
// zeros in the first nine positions become spaces, scanning back from the ninth and stopping at
// the first non-zero, and the ends are trimmed. For example, 111110000 gives 11111, and 000000000
// gives an empty prefix.
QString TFrmPcasp::ObterParametro(const QString& balco) {
    QString texto = funcoes::OnlyDigit(balco).trimmed();
    if (texto.size() < 9)
        return texto;
    for (int i = 8; i >= 0 && texto[i] == u'0'; --i)
        texto[i] = u' ';
    return texto.trimmed();
}

TFrmPcasp::TFrmPcasp(shell::TDM& dm, QWidget* parent, QString tableFolder)
    : Janela(parent), m_dm(dm), m_tableFolder(std::move(tableFolder)) {
    setObjectName(QStringLiteral("FrmPcasp"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    m_con.setCommandText(QStringLiteral(
        "SELECT          BalCo,        Tipo,         TitCo,        Codigo_Tce,   Enviado_Tce FROM "
        "         CONPLA_TCE    ORDER BY 1    "));
    // Writes only the court code and the sent month, keyed by the account number, so the read-only
    // columns never reach the database.
    m_con.setUpdateTable({QStringLiteral("CONPLA_TCE"),
                          {QStringLiteral("BALCO")},
                          {QStringLiteral("CODIGO_TCE"), QStringLiteral("ENVIADO_TCE")},
                          {}});

    auto* titulo = forms::faixaTitulo(QStringLiteral("Correlação do PCASP - Subanexo XX"), this);
    Dbxml = new forms::TDataGrid(&m_con, this);
    Dbxml->setObjectName(QStringLiteral("Dbxml"));
    Dbxml->setEditable(true, kLeitura);
    // The account's own columns are not typed in: light green.
    Dbxml->setCellStyle([this](const DataSet&, int row, int column, bool selected) {
        forms::CellColors c = forms::TDataGrid::standardColors(row, selected);
        if (!selected && kLeitura.contains(Dbxml->fieldOfColumn(column).toUpper()))
            c.background = QColor(0xC0, 0xDC, 0xC0);
        return c;
    });

    auto* rodape = new QLabel(
        QStringLiteral("Esta correlação tem como referencia o erro da validação do site \"PCT00022 - A conta "
                       "contábil XXXX deve referenciar uma conta analítica do PCASP\".") +
            QStringLiteral(" Para efetuar a correlação automática, Certifique do Arquivo PLANO_CONTAS_MS.XML "
                           "atualizado no MELDRA e escolha a opção Padrão."),
        this);
    rodape->setObjectName(QStringLiteral("LbRodape"));
    rodape->setWordWrap(true);
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setValue(0);
    BtnPadrao = forms::botaoBarra(this, QStringLiteral("Padrão CódigoTCE"), QStringLiteral("BtnPadrao"),
                                  QStyle::SP_BrowserReload);
    EdtMes = new QLineEdit(this);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    EdtMes->setMaxLength(2);
    EdtMes->setMaximumWidth(40);
    BtnOk =
        forms::botaoBarra(this, QStringLiteral("OK"), QStringLiteral("BtnOk"), QStyle::SP_DialogApplyButton);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Gravar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* mes = new QHBoxLayout;
    mes->addWidget(BtnPadrao);
    mes->addWidget(Progresso, 1);
    mes->addWidget(new QLabel(QStringLiteral("Completar Mês Enviado_TCE: "), this));
    mes->addWidget(EdtMes);
    mes->addWidget(BtnOk);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rodape, 1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(mes);
    layout->addWidget(Dbxml, 1);
    layout->addLayout(botoes);
    resize(980, 600);

    connect(BtnPadrao, &QPushButton::clicked, this, [this] { guarded([this] { BtnPadraoClick(); }, this); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmPcasp::~TFrmPcasp() = default;

void TFrmPcasp::FormShow() {
    AbreTabela();
}

void TFrmPcasp::AbreTabela() {
    m_con.close();
    m_con.setConnection(&m_dm.Conexao());
    m_con.open();
    m_con.first();
    Dbxml->showCurrentRow();
}

void TFrmPcasp::BtnPadraoClick() {
    if (!pergunta(QStringLiteral("Configuração Inicial da Correlação com o Plano de Contas do Tribunal MS "
                                 "!\rConfirma início de configuração padrão ?"),
                  this))
        return;
    // An empty tableFolder falls back to the TD folder of the database paths.
    const QString pasta = m_tableFolder.isEmpty() ? shell::CaminhoDB(QStringLiteral("TD")) : m_tableFolder;
    DataSet plano;
    try {
        plano.loadFromFile(QDir(pasta).filePath(arquivoPlano()));
    } catch (const dataset::DataPacketError& e) {
        // Names the file: the court's table is missing or unreadable, nothing was written.
        MessageBox::warning(QStringLiteral("Atenção"),
                            e.text() + QStringLiteral("\r\rA correlação padrão não foi feita."), this);
        return;
    }
    plano.setSort(QStringLiteral("BALCO"));

    // One transaction: the court's codes go in together or not at all. A court row later in code
    // order (a longer prefix) overrides the code of the accounts it covers.
    db::Connection& conexao = m_dm.Conexao();
    db::Transaction tx(conexao);
    db::Statement atualiza(
        conexao, QStringLiteral("UPDATE CONPLA_TCE SET CODIGO_TCE = ? WHERE BALCO LIKE ? ESCAPE '\\'"));
    // The range never collapses to 0..0 when the table is empty, which a QProgressBar would show
    // as a busy indicator.
    Progresso->setRange(0, qMax(1, plano.recordCount()));
    Progresso->setValue(0);
    int feitos = 0;
    try {
        for (plano.first(); !plano.eof(); plano.next()) {
            // For example, court account 111110000 becomes prefix 11111, so the LIKE below matches
            // every local account starting with 11111.
            const QString prefixo = ObterParametro(plano.asString(QStringLiteral("BALCO")));
            // A court row without an account code would cover every account.
            if (!prefixo.isEmpty())
                atualiza.execute(tx, {funcoes::OnlyDigit(plano.asString(QStringLiteral("BALCO_TCE"))),
                                      shell::escapeLike(prefixo) + u'%'});
            Progresso->setValue(++feitos);
            // Lets the bar repaint during a long table, since the loop runs on the UI thread.
            QCoreApplication::processEvents();
        }
        // Commits only after every row. Any db::Error, whether on a row or on the commit itself,
        // lands in the catch and rolls all of it back.
        tx.commit();
    } catch (const db::Error& e) {
        tx.rollback();
        Progresso->setValue(0);
        // A lost connection goes to the application's general handler; any other database error
        // gets the usual error box.
        if (e.isConnectionLost())
            shell::ui::AppException(std::current_exception(), this);
        else
            shell::ui::Tratar_Erro(e, this);
        return;
    }
    // Reread so that the grid shows the codes just written.
    AbreTabela();
    MessageBox::showMessage(QStringLiteral("Processo Finalizado !"), this);
}

void TFrmPcasp::BtnOkClick() {
    // An empty field does nothing, and shows no message.
    if (EdtMes->text().isEmpty())
        return;
    const QString mes = funcoes::StrZero(EdtMes->text(), 2);
    EdtMes->setText(mes);
    // Compared as two-character text, so only "01" to "12" pass. The StrZero result is written
    // back to the field first, so a rejected value stays visible.
    if (mes < QLatin1String("01") || mes > QLatin1String("12"))
        return;
    if (!pergunta(
            QStringLiteral("Configuração do Mês de Inclusão do Plano de Contas para o TCE !\rProcessamento "
                           "apenas para registros com o campo Enviado_Tce em branco!\rConfirma início da "
                           "configuração do Mês indicado ?"),
            this))
        return;
    // Only rows with a blank ENVIADO_TCE get the month; rows already filled keep theirs. These
    // edits are posted to the dataset only, which is why the closing message asks for Gravar.
    for (m_con.first(); !m_con.eof(); m_con.next()) {
        if (!funcoes::Empty(m_con.asString(QStringLiteral("ENVIADO_TCE"))))
            continue;
        m_con.edit();
        m_con.setValue(QStringLiteral("ENVIADO_TCE"), mes);
        m_con.post();
    }
    // Returns the cursor to the top after the loop has left it at the end.
    m_con.first();
    Dbxml->showCurrentRow();
    MessageBox::showMessage(QStringLiteral("Processo Finalizado !\rApós Conferência Confirme Gravar !"),
                            this);
}

void TFrmPcasp::BtnConfirmaClick() {
    // A refused save returns without reloading, so the edited rows stay in the grid.
    if (!forms::gravaCorrelacao(m_dm, m_con, this))
        return;
    BtnFechar->setEnabled(true);
    AbreTabela();
}

void TFrmPcasp::BtnFecharClick() {
    close();
}

}  // namespace karvo::config
