/*
 * For the balance annex chosen in the combo, lists each distinct source group and code used by
 * non-extra revenue (RECDIS) and expense (DESDIS) fichas. Each pair comes with its description and
 * the link stored for that annex in CADVINCULO_FR_BG_MS. Changing the combo calls AbreTabela,
 * which sets the link column's pick list from vinculos and reopens m_fonte with the annex bound to
 * both query parameters. BtnConfirmaClick deletes every stored link of the annex and inserts one
 * row for each listed pair in the TD transaction. It then commits or rolls back the whole
 * operation and reloads the grid.
 */
#include "config/codes/UConfigVinculo.h"

#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/ui/TrataErros.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using shell::ui::guarded;

namespace {

// These texts fill the combo, select the list in vinculos, and are stored as BALANCO.
const QString kAnexo13 = QStringLiteral("ANEXO 13");
const QString kAnexo14C = QStringLiteral("ANEXO 14C");

// Every source pair of the budget's revenue and expense fichas with the link stored for the annex.
const QString kFontes = QStringLiteral(
    "select distinct                   r.FonGrupo,                r.FonCodigo,               "
    "G.foncodigodesc,           c.vinculo             from recdis R             INNER JOIN FONCODIGO        "
    "   G ON G.FonCodigo = R.FonCodigo        LEFT JOIN CADVINCULO_FR_BG_MS C ON C.fongrupo  = r.FonGrupo  "
    "and                                       C.foncodigo = r.foncodigo and                               "
    "        C.Balanco   = ? where extra = 'N'                                           union             "
    "                                            select distinct                   d.FonGrupo,         "
    "       d.FonCodigo,               G.foncodigodesc,           c.vinculo             from desdis D      "
    "       INNER JOIN FONCODIGO          G ON G.FonCodigo = d.FonCodigo        LEFT JOIN "
    "CADVINCULO_FR_BG_MS "
    "C ON C.fongrupo  = d.FonGrupo  and                                       C.foncodigo = d.foncodigo and "
    "                                      C.Balanco   = ? where extra = 'N' order by 1,2");

// Background of the columns that cannot be edited.
const QColor kCreme(0xFF, 0xFB, 0xF0);
// Background of the VINCULO column, which marks the one editable column.
const QColor kVerdeClaro(0xC0, 0xDC, 0xC0);

}  // namespace

// The annex name must match exactly, case included. The lines of ANEXO 14C carry their two-digit
// prefix as part of the text that is stored.
QStringList TFrmConfigVinculo::vinculos(const QString& balanco) {
    if (balanco == kAnexo13)
        return {QStringLiteral("ORDINÁRIA"),
                QStringLiteral("Recursos do Sistema Único de Saúde - SUS"),
                QStringLiteral("Recursos do Fundo Nacional de Assistência Social - FNAS"),
                QStringLiteral("Recursos do Fundo Nacional de Desenvolvimento da Educação - FNDE"),
                QStringLiteral("Contribuição de Intervenção no Domínio Econômico - CIDE"),
                QStringLiteral("Contribuição para Serviços de Iluminação Pública"),
                QStringLiteral("Regime Próprio de Previdência dos Servidores - RPPS"),
                QStringLiteral("Recursos do Estado para Programas de Saúde"),
                QStringLiteral("Recursos do FIS"),
                QStringLiteral("Recursos do FUNDERSUL"),
                QStringLiteral("FUNDEB"),
                QStringLiteral("Convênios da União Para Sistema Único de Saúde"),
                QStringLiteral("Convênios da União para Programas de Educação"),
                QStringLiteral("Convênios da União Para Programas de Assistência Social"),
                QStringLiteral("Convênios da União Para Para Programas de Combate à Fome"),
                QStringLiteral("Convênios da União Para Programas de Saneamento Básico"),
                QStringLiteral("Outros Convênios da União"),
                QStringLiteral("Convênios do Estado Para Sistema Único de Saúde"),
                QStringLiteral("Convênios do Estado para Programas de Educação"),
                QStringLiteral("Outros Convênios do Estado"),
                QStringLiteral("Outros Convênios"),
                QStringLiteral("Operações de Crédito - Finalidade Específica")};
    if (balanco == kAnexo14C)
        return {
            QStringLiteral("ORDINÁRIA"),
            QStringLiteral("11Receitas de Impostos e de Transferência de Impostos - Educação"),
            QStringLiteral("12Transferências do FUNDEB 60%"),
            QStringLiteral("13Transferências do FUNDEB 40%"),
            QStringLiteral(
                "14Transferência de Recursos do Fundo Nacional do Desenvolvimento da Educação - FNDE"),
            QStringLiteral("15Transferência de Convênios do União - Educação"),
            QStringLiteral("16Transferências de Convênios da Estado - Educação"),
            QStringLiteral("19Outros Recursos Destinados à Educação"),
            QStringLiteral("21Receitas de Impostos e de Transferência de Impostos - Saúde"),
            QStringLiteral("22Transferência de Recursos do Sistema Único de Saúde - SUS"),
            QStringLiteral("23Transferências de Convênios União - Saúde"),
            QStringLiteral("24Transferências de Convênios do Estado - Saúde"),
            QStringLiteral("29Outros Recursos Destinados à Saúde"),
            QStringLiteral("31Transferência de Recursos do Fundo Nacional de Assistência Social - FNAS"),
            QStringLiteral("32Transferências de Convênios - Assistência Social"),
            QStringLiteral("33Transferências de Convênios da União - Assistência Social"),
            QStringLiteral("34Transferências de Convênios do Estado - Assistência Social"),
            QStringLiteral("35Transferência de Recursos do Fundo de Investimentos Sociais"),
            QStringLiteral("39Outros Recursos Destinados à Assistência Social"),
            QStringLiteral("41Recursos destinados ao RPPS - Plano Previdenciário"),
            QStringLiteral("42Recursos destinados ao RPPS - Plano Financeiro"),
            QStringLiteral("60Recursos próprios dos consórcios"),
            QStringLiteral("70Recursos de Operações de Crédito"),
            QStringLiteral("71Recursos de Alienação de Bens/Ativos"),
            QStringLiteral("91Transferencias do Fundo de Desenvolvimento do Sist.Rodoviário MS - FUNDERSUL"),
            QStringLiteral("92Outros Convênios do Estado"),
            QStringLiteral("93Outros Convênios da União"),
            QStringLiteral("99Outras Destinações Vinculadas de Recursos")};
    // Any other text, including the empty text from balanco(), gets no list.
    return {};
}

TFrmConfigVinculo::TFrmConfigVinculo(shell::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmConfigVinculo"));
    setWindowTitle(QStringLiteral("TCE - MS"));

    auto* titulo =
        forms::faixaTitulo(QStringLiteral("Parametrizar Informação do Balanço com a Fonte de Recurso"), this);
    ComboTipoBalanco = new QComboBox(this);
    ComboTipoBalanco->setObjectName(QStringLiteral("ComboTipoBalanco"));
    ComboTipoBalanco->addItems({kAnexo13, kAnexo14C});
    // No annex on opening: the grid stays empty until the user picks one.
    ComboTipoBalanco->setCurrentIndex(-1);

    Dbxml = new forms::TDataGrid(&m_fonte, this);
    Dbxml->setObjectName(QStringLiteral("Dbxml"));
    Dbxml->setColumns({{QStringLiteral("FONGRUPO"), QStringLiteral("Grupo")},
                       {QStringLiteral("FONCODIGO"), QStringLiteral("Código")},
                       {QStringLiteral("FONCODIGODESC"), QStringLiteral("Descrição")},
                       {QStringLiteral("VINCULO"), QStringLiteral("Vínculo com o Balanço Geral")}});
    // Group, code and description are excluded from editing, so only VINCULO can be changed.
    Dbxml->setEditable(
        true, {QStringLiteral("FONGRUPO"), QStringLiteral("FONCODIGO"), QStringLiteral("FONCODIGODESC")});
    // Selected cells keep the standard colours. Other cells are coloured by the field behind their
    // column, and the field name is compared without regard to case.
    Dbxml->setCellStyle([this](const DataSet&, int row, int column, bool selected) {
        forms::CellColors c = forms::TDataGrid::standardColors(row, selected);
        if (!selected)
            c.background =
                Dbxml->fieldOfColumn(column).compare(QLatin1String("VINCULO"), Qt::CaseInsensitive) == 0
                    ? kVerdeClaro
                    : kCreme;
        return c;
    });

    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Gravar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Tipo de Balanço"), this));
    escolha->addWidget(ComboTipoBalanco);
    escolha->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(escolha);
    layout->addWidget(Dbxml, 1);
    layout->addLayout(botoes);
    resize(900, 560);

    // The connection is made after the index is set to -1, so the constructor does not load
    // anything.
    connect(ComboTipoBalanco, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { ComboTipoBalancoChange(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmConfigVinculo::~TFrmConfigVinculo() = default;

QString TFrmConfigVinculo::balanco() const {
    // With no item chosen, the result is empty, and AbreTabela and BtnConfirmaClick both treat
    // that as no annex.
    return ComboTipoBalanco->currentIndex() < 0 ? QString() : ComboTipoBalanco->currentText();
}

void TFrmConfigVinculo::ComboTipoBalancoChange() {
    AbreTabela();
}

void TFrmConfigVinculo::AbreTabela() {
    const QString anexo = balanco();
    // An empty first item lets a link be taken away.
    QStringList lista = vinculos(anexo);
    if (!lista.isEmpty())
        lista.prepend(QString());
    // The pick list is replaced before the early return, so it always belongs to the current
    // annex, or is empty when there is none.
    Dbxml->setPickList(QStringLiteral("VINCULO"), lista, 12);
    // Closing first leaves the grid empty when no annex is chosen.
    m_fonte.close();
    if (anexo.isEmpty())
        return;
    m_fonte.setConnection(&m_dm.Conexao());
    m_fonte.setCommandText(kFontes);
    // Both placeholders stand for the annex: one in the revenue half of the union and one in the
    // expense half.
    m_fonte.setParams({anexo, anexo});
    m_fonte.open();
    m_fonte.first();
    Dbxml->resizeColumnsToContents();
    Dbxml->showCurrentRow();
}

void TFrmConfigVinculo::BtnConfirmaClick() {
    const QString anexo = balanco();
    // Nothing is saved without an annex or an open list.
    if (anexo.isEmpty() || !m_fonte.isActive())
        return;
    if (m_fonte.state() != DataSet::State::Browse)
        m_fonte.post();
    if (!m_dm.InTransaction(m_dm.TD))
        m_dm.StartTransaction(m_dm.TD);
    // The annex's links are replaced as a whole: a refused row leaves them all as they were.
    try {
        db::Transaction& tx = m_dm.Transaction(m_dm.TD);
        db::Connection& conexao = tx.connection();
        // Delete and insert run in one transaction. If any insert fails, the rollback also brings
        // back the deleted links.
        tx.execute(QStringLiteral("DELETE FROM CADVINCULO_FR_BG_MS WHERE BALANCO = ? "), {anexo});
        db::Statement insere(conexao, QStringLiteral("INSERT INTO CADVINCULO_FR_BG_MS ( BALANCO, FONGRUPO, "
                                                     "FONCODIGO, VINCULO ) VALUES ( ?, ?, ?, ?)"));
        // Rows are read by index through valueAt, so the cursor is not moved while saving.
        for (int row = 0; row < m_fonte.recordCount(); ++row) {
            const auto valor = [&](const char* campo) {
                return m_fonte.valueAt(row, m_fonte.fieldIndex(QString::fromLatin1(campo)));
            };
            // A null link becomes an empty string, so every listed pair gets a row whether it is
            // linked or not.
            insere.execute(tx, {anexo, valor("FONGRUPO"), valor("FONCODIGO"), valor("VINCULO").toString()});
        }
        m_dm.Commit(m_dm.TD);
    } catch (const db::Error& e) {
        // Any database error undoes the whole replacement before it is reported.
        m_dm.Rollback(m_dm.TD);
        // A lost connection goes to the application-wide handler. All other errors get the normal
        // error treatment.
        if (e.isConnectionLost())
            shell::ui::AppException(std::current_exception(), this);
        else
            shell::ui::Tratar_Erro(e, this);
        return;
    }
    BtnFechar->setEnabled(true);
    forms::avisaSalvo(this);
    // The list is reloaded so the grid shows the links as they are now stored.
    AbreTabela();
}

void TFrmConfigVinculo::BtnFecharClick() {
    close();
}

}  // namespace karvo::config
