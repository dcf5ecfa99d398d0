/*
 * Implements the supplier search dialog and the CNPJ/CPF check used to mark invalid numbers in its
 * grid. The constructor builds five upper-casing filter fields, radio groups for kind and block
 * state, a company-type combo, and two grids: suppliers from m_queryFor and activities from
 * m_atividades. btnprocuraClick turns every filled field and chosen filter into an ANDed WHERE
 * clause over DESFOR D, with typed text bound as parameters, then reopens both data sets. Each
 * change of the current supplier row runs mostraAtividades, which narrows m_atividades to that
 * supplier's CODIF. Enter in any field, or clicking a kind radio, runs the search.
 */
#include "reports/lookups/PesqFornec.h"

#include "platform/dataset/DataSetModel.h"
#include "platform/ui/MessageBox.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/BaseDados.h"
#include "shell/SqlFilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

namespace {

// Keeps only digit characters, so "123.456.789-09" gives "12345678909".
QString digitos(const QString& t) {
    QString d;
    for (QChar c : t) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

// The "CNPJ/CPF" cells: a number that is no valid CNPJ or CPF is drawn red and underlined.
class DocumentoDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // Both the normal and the highlighted text colour are set, so a marked number stays red while
    // its row is selected.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!cnpjCpfInvalido(index.data().toString()))
            return;
        option->font.setUnderline(true);
        option->palette.setColor(QPalette::Text, QColor(Qt::red));
        option->palette.setColor(QPalette::HighlightedText, QColor(Qt::red));
    }
};

}  // namespace

// Formatting is ignored; only the digit count picks the check. 14 or more digits are checked as a
// CNPJ, 11 or 12 as a CPF, and any other count is never marked.
bool cnpjCpfInvalido(const QString& documento) {
    const QString d = digitos(documento);
    if (d.size() > 13)
        return !funcoes::CNPJ(d);
    if (d.size() == 11 || d.size() == 12)
        return !funcoes::CPF(d);
    return false;
}

TFrmpesqFor::TFrmpesqFor(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FrmpesqFor"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   PESQUISA FORNECEDOR"), this));
    auto* campos = new QGridLayout;
    // Each field is placed in column 1 of the grid row given, next to its label in column 0.
    auto edit = [this, campos](const QString& rotulo, int linha) {
        campos->addWidget(new QLabel(rotulo, this), linha, 0);
        auto* e = new QLineEdit(this);
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // Replacing the text moves the cursor to the end, so its position is saved and
            // restored. setText does not emit textEdited, so the upper-cased text does not
            // re-enter this handler.
            if (t != t.toUpper()) {
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });
        // Enter in any field moves focus to the search button and searches with all fields as they
        // stand.
        connect(e, &QLineEdit::returnPressed, this, [this] {
            BTNPROCURA->setFocus();
            btnprocuraClick();
        });
        campos->addWidget(e, linha, 1);
        return e;
    };
    ednome = edit(QStringLiteral("NOME - Digite o nome e pressione <ENTER>"), 0);
    ednome->setToolTip(QStringLiteral(
        "Digitando <PONTO E VIRGULA> e a palavra a ser pesquisada a pesquisa será em qualquer parte do nome. "
        "Exemplo:  ;POSTO ;SILVA        -> o sistema retornara todos os nomes que contenham a palavra POSTO "
        "e "
        "SILVA."));
    EDTCNPJ = edit(QStringLiteral("CNPJ/CPF e pressione <ENTER>"), 1);
    EDCODIGO = edit(QStringLiteral("CÓDIGO"), 2);
    EDFANT = edit(QStringLiteral("NOME FANTASIA"), 3);
    edDescAtiv = edit(QStringLiteral("DESCRIÇÃO DA ATIVIDADE "), 4);
    raiz->addLayout(campos);

    auto* filtros = new QHBoxLayout;
    auto* tipos = new QGroupBox(QStringLiteral(" Tipos: "), this);
    auto* lt = new QGridLayout(tipos);
    const char* const nomesTipo[] = {"Todos", "Apenas com Contrato", "Apenas com Convênio", "Apenas com CRC"};
    for (int i = 0; i < 4; ++i) {
        CheckTipo[i] = new QRadioButton(QString::fromUtf8(nomesTipo[i]), tipos);
        lt->addWidget(CheckTipo[i], i / 2, i % 2);
        connect(CheckTipo[i], &QRadioButton::clicked, this, [this] { CheckTipoClick(); });
    }
    filtros->addWidget(tipos);
    auto* bloq = new QGroupBox(QStringLiteral(" Filtro Bloqueio: "), this);
    auto* lb = new QVBoxLayout(bloq);
    const char* const nomesBloq[] = {"Não Bloqueados", "Bloqueados", "Ambos"};
    for (int i = 0; i < 3; ++i) {
        rgBloq[i] = new QRadioButton(QString::fromUtf8(nomesBloq[i]), bloq);
        lb->addWidget(rgBloq[i]);
    }
    // "Não Bloqueados" is the default, so the first search hides blocked suppliers.
    rgBloq[0]->setChecked(true);
    filtros->addWidget(bloq);
    auto* tipoEmpresa = new QVBoxLayout;
    tipoEmpresa->addWidget(new QLabel(QStringLiteral("TIPO EMPRESA"), this));
    cbTipoEmpresa = new QComboBox(this);
    cbTipoEmpresa->addItems({QStringLiteral("Todos"), QStringLiteral("MEI e ME e EPP"), QStringLiteral("MEI"),
                             QStringLiteral("ME"), QStringLiteral("EPP"), QStringLiteral("AUTONOMO"),
                             QStringLiteral("OUTRAS")});
    tipoEmpresa->addWidget(cbTipoEmpresa);
    filtros->addLayout(tipoEmpresa);
    BTNPROCURA = new QPushButton(QStringLiteral("&Pesquisar"), this);
    filtros->addWidget(BTNPROCURA);
    raiz->addLayout(filtros);

    auto* listas = new QHBoxLayout;
    auto* model = new dataset::DataSetModel(&m_queryFor, this);
    model->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                       {QStringLiteral("NOME"), QStringLiteral("Nome Fornecedor")},
                       {QStringLiteral("NOM_FANT"), QStringLiteral("Nome Fantasia")},
                       {QStringLiteral("INSMF"), QStringLiteral("CNPJ/CPF")},
                       {QStringLiteral("CEPCI"), QStringLiteral("Cidade")},
                       {QStringLiteral("ENDER"), QStringLiteral("Endereço")},
                       {QStringLiteral("TELEF"), QStringLiteral("Telefone")},
                       {QStringLiteral("OBSER"), QStringLiteral("OBSER")}});
    gridpesquisa = gradePesquisa(this, model, TituloGrade::OrdenaComMarca);
    // Column 3 is INSMF, the fourth entry of setColumns above.
    gridpesquisa->setItemDelegateForColumn(3, new DocumentoDelegate(gridpesquisa));
    listas->addWidget(gridpesquisa, 3);
    auto* atividades = new QGroupBox(QStringLiteral("Atividades do Fornecedor"), this);
    auto* la = new QVBoxLayout(atividades);
    auto* modelAtiv = new dataset::DataSetModel(&m_atividades, this);
    modelAtiv->setColumns({{QStringLiteral("DESCRATIV"), QStringLiteral("Descrição")}});
    DBGrid1 = gradePesquisa(atividades, modelAtiv, TituloGrade::Fixo);
    la->addWidget(DBGrid1);
    listas->addWidget(atividades, 1);
    raiz->addLayout(listas, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    raiz->addLayout(botoes);
    resize(900, 560);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(BTNPROCURA, &QPushButton::clicked, this, [this] { btnprocuraClick(); });
    connect(EDTCNPJ, &QLineEdit::editingFinished, this, [this] { EDTCNPJExit(); });
    // Keeps the activity list following the supplier under the cursor.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostraAtividades(); });
}

void TFrmpesqFor::CheckTipoClick() {
    btnprocuraClick();
}

// Runs when the CNPJ/CPF field loses focus or Enter is pressed. An empty field is left as it is.
// An invalid number raises a message but is still formatted.
void TFrmpesqFor::EDTCNPJExit() {
    const QString d = digitos(EDTCNPJ->text());
    if (d.isEmpty())
        return;
    QString formatado;
    // Fewer than 14 digits are formatted as a CPF, 3.3.3-2: "12345678909" becomes
    // "123.456.789-09". 14 or more are formatted as a CNPJ, 2.3.3/4-2; digits past the 14th are
    // dropped.
    if (d.size() < 14) {
        if (!funcoes::CPF(d))
            ui::MessageBox::critical(QStringLiteral("Atenção"), QStringLiteral("CPF Inválido !!!"), this);
        formatado = d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    } else {
        if (!funcoes::CNPJ(d))
            ui::MessageBox::critical(QStringLiteral("Atenção"), QStringLiteral("CNPJ Inválido !!!"), this);
        formatado =
            d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    }
    EDTCNPJ->setText(formatado);
}

void TFrmpesqFor::btnprocuraClick() {
    QStringList condicoes;
    QVariantList params;
    // Empty conditions add neither text nor parameters, so the placeholders stay aligned with
    // params.
    auto add = [&](const shell::SqlCondition& c) {
        if (!c.isEmpty()) {
            condicoes << c.sql;
            params << c.params;
        }
    };
    if (const QString t = ednome->text().trimmed(); !t.isEmpty())
        add(shell::PESQUISA(QStringLiteral("D.NOME"), t));
    // Matches INSMF exactly as typed (formatting included) or AUDESP_NUMERO beginning with the
    // typed digits. Each bound value is cast to a varchar of its own length.
    if (const QString t = EDTCNPJ->text().trimmed(); !t.isEmpty()) {
        const QString prefixo = shell::escapeLike(digitos(t)) + u'%';
        condicoes << QStringLiteral(
                         "(D.insmf=cast(? as varchar(%1)) OR D.AUDESP_NUMERO LIKE cast(? as varchar(%2)) "
                         "ESCAPE '\\')")
                         .arg(t.size())
                         .arg(prefixo.size());
        params << t << prefixo;
    }
    if (const QString t = EDCODIGO->text().trimmed(); !t.isEmpty()) {
        bool ok = false;
        const int codigo = t.toInt(&ok);
        // A non-numeric code aborts the whole search with a warning, leaving the previous results
        // on screen.
        if (!ok) {
            ui::MessageBox::warning(
                QStringLiteral("Atenção"),
                QStringLiteral("Informe apenas números em \"CÓDIGO\" (foi digitado \"%1\").").arg(t), this);
            return;
        }
        condicoes << QStringLiteral("D.CODIF=?");
        params << codigo;
    }
    if (const QString t = EDFANT->text().trimmed(); !t.isEmpty())
        add(shell::PESQUISA(QStringLiteral("D.NOM_FANT"), t));
    if (CheckTipo[1]->isChecked())
        condicoes << QStringLiteral(
            " (EXISTS (SELECT FIRST 1 CONTRATOS.CODIF FROM CONTRATOS WHERE CONTRATOS.CODIF = D.CODIF))");
    else if (CheckTipo[2]->isChecked())
        condicoes << QStringLiteral(
            "(EXISTS (SELECT FIRST 1 CADCONV.CODIF FROM CADCONV WHERE CADCONV.CODIF = D.CODIF) OR EXISTS "
            "(SELECT "
            "FIRST 1 CADCONV.CODIF_CONC FROM CADCONV WHERE CADCONV.CODIF_CONC = D.CODIF))");
    else if (CheckTipo[3]->isChecked())
        condicoes << QStringLiteral(
            "(EXISTS (SELECT FIRST 1 CODIF FROM DESFORCRC FC WHERE FC.CODIF = D.CODIF))");
    QString juncoes;
    // The activity tables are joined only when filtering by activity. A supplier with several
    // matching activities would repeat, which the DISTINCT in the select collapses.
    if (const QString t = edDescAtiv->text().trimmed(); !t.isEmpty()) {
        add(shell::PESQUISA(QStringLiteral("UPPER(DA.DESCRICAO)"), t));
        juncoes = QStringLiteral(
            " LEFT JOIN DESFOR_ATIVIDADES DAS ON DAS.CODIF = D.CODIF LEFT JOIN DESFOR_ATIV DA ON "
            "DA.CODATIV = DAS.CODATIV ");
    }
    const QStringList tipos[] = {{},
                                 {QStringLiteral("MEI"), QStringLiteral("ME"), QStringLiteral("EPP")},
                                 {QStringLiteral("MEI")},
                                 {QStringLiteral("ME")},
                                 {QStringLiteral("EPP")},
                                 {QStringLiteral("AUTONOMO")}};
    // The combo index picks the list from tipos: 1 is MEI, ME or EPP; 2 to 5 are single types; 6
    // ("OUTRAS") excludes all four named types. These literals come from the fixed list, never
    // from typed text.
    const int te = cbTipoEmpresa->currentIndex();
    if (te >= 1 && te <= 5) {
        QStringList ou;
        for (const QString& t : tipos[te])
            ou << QStringLiteral("D.TIPO_EMPRESA = '") + t + u'\'';
        condicoes << u'(' + ou.join(QStringLiteral(" OR ")) + u')';
    } else if (te == 6) {
        condicoes << QStringLiteral(
            "(D.TIPO_EMPRESA <> 'MEI' and D.TIPO_EMPRESA <> 'ME' and D.TIPO_EMPRESA <> 'EPP' "
            "and D.TIPO_EMPRESA <> 'AUTONOMO')");
    }
    // COALESCE counts a NULL BLOQ_OPCAO as not blocked. "Ambos" adds no condition.
    if (rgBloq[0]->isChecked())
        condicoes << QStringLiteral(" (COALESCE(D.BLOQ_OPCAO, 'S') <> 'B') ");
    else if (rgBloq[1]->isChecked())
        condicoes << QStringLiteral(" (D.BLOQ_OPCAO = 'B') ");
    // OBSER is cut to its first 1024 characters as a varchar, so the grid gets a plain string
    // column.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT D.CODIF, D.NOME, D.INSMF, D.ENDER, D.COMPL, D.CEPCI, D.UF, D.CEP, D.NOM_FANT, "
            "D.EMAIL, D.TELEF, CAST(SUBSTRING(D.OBSER FROM 1 FOR 1024) AS VARCHAR(1024)) AS \"OBSER\" FROM "
            "DESFOR D ") +
        juncoes +
        (condicoes.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")));

    // The activities with their descriptions, then the suppliers.
    m_atividades.close();
    // All activities are reloaded on each search, and mostraAtividades then narrows them to one
    // supplier.
    m_atividades.setConnection(&m_dm.Conexao());
    m_atividades.setCommandText(
        QStringLiteral("SELECT A.CODIF, A.CODATIV, T.DESCRICAO AS DESCRATIV FROM "
                       "DESFOR_ATIVIDADES A LEFT JOIN DESFOR_ATIV T ON T.CODATIV = A.CODATIV"));
    m_atividades.open();
    m_queryFor.close();
    m_queryFor.setConnection(&m_dm.Conexao());
    m_queryFor.setCommandText(sql);
    m_queryFor.setParams(params);
    m_queryFor.open();
    // Selecting row 0 gives codif and the activity list a supplier straight away.
    if (m_queryFor.recordCount() > 0)
        gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(0, 0));
    // Called explicitly because an empty result signals no row change, and the activity list must
    // still be narrowed.
    mostraAtividades();
    gridpesquisa->setFocus();
}

void TFrmpesqFor::mostraAtividades() {
    if (!m_atividades.isActive())
        return;
    const QVariant c = codif();
    // A null code, meaning no supplier row, is replaced by -1 as the filter value.
    m_atividades.setParentFilter(QStringLiteral("CODIF"), {c.isNull() ? QVariant(-1) : c});
}

QVariant TFrmpesqFor::codif() const {
    if (!m_queryFor.isActive() || m_queryFor.recordCount() == 0)
        return QVariant();
    const QModelIndex i = gridpesquisa->currentIndex();
    // Without a current index, the first row's CODIF is returned.
    return m_queryFor.valueAt(i.isValid() ? i.row() : 0, m_queryFor.fieldIndex(QStringLiteral("CODIF")));
}

}  // namespace karvo::reports
