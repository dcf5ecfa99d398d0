/*
 * A lookup dialog over one budget classification table, chosen by Tag, showing the rows of m_cds
 * in a grid. The dialog holds one current SqlCondition (m_comando); showing it and typing in
 * either field both go through abre, which reopens m_cds with a command and puts the cursor on the
 * first row. Typing a code builds per-column LIKE patterns from fixed slices of the masked text.
 * Typing a name builds a PESQUISA condition instead, and each field clears the other. setComando
 * must come before show, because an empty command leaves the list unopened. valor reads the grid's
 * current row.
 */
#include "reports/lookups/Localizadespesa.h"

#include "platform/dataset/DataSetModel.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

namespace {

// One slice of the typed code, tested against one column. inicio counts from 1 in the field's
// display text, mask separators included. tamanho -1 takes everything from inicio to the end.
struct Parte {
    const char* coluna;
    int inicio;   // 1-based position in the typed code
    int tamanho;  // -1: the rest
};

// One search kind: the table, its code slices (joined with AND) and the ORDER BY text appended
// verbatim after the conditions.
struct Tipo {
    const char* tabela;
    QList<Parte> partes;
    const char* ordem;
};

// Indexed by Tag - 1, so Tag 1 is TABPODER and Tag 13 is TABCATEC. For TABACAO, projativ reads
// positions 1 to 4 and acao reads 6 to 9, skipping the separator at 5.
const QList<Tipo>& tipos() {
    static const QList<Tipo> t{
        {"TABPODER", {{"poder", 1, -1}}, " order by poder"},
        {"TABORGAO", {{"poder", 1, 2}, {"orgao", 3, 2}}, " order by poder, orgao"},
        {"TABUNIDADE",
         {{"poder", 1, 2}, {"orgao", 3, 2}, {"unidade", 5, 2}},
         " order by poder, orgao, unidade"},
        {"TABFUNCAO", {{"funcao", 1, -1}}, " order by funcao"},
        {"TABSUBFUNCAO", {{"subfuncao", 1, -1}}, " order by subfuncao"},
        {"TABPROGRAMA", {{"programa", 1, -1}}, " order by programa"},
        {"TABPROJATIV", {{"projativ", 1, -1}}, " order by projativ"},
        {"TABACAO", {{"projativ", 1, 4}, {"acao", 6, 4}}, " order by projativ, acao"},
        {"TABCATEGORIA", {{"categoria", 1, -1}}, " order by categoria"},
        {"TABGRUPO", {{"grupo", 1, -1}}, " order by grupo"},
        {"TABMODALIDADE", {{"modalidade", 1, -1}}, " order by modalidade"},
        {"TABELEMENTO", {{"elemento", 1, -1}}, " order by elemento"},
        {"TABCATEC",
         {{"categoria", 1, 1},
          {"grupo", 3, 1},
          {"modalidade", 5, 2},
          {"elemento", 8, 2},
          {"desdobro", 11, 2}},
         " order by categoria, grupo, modalidade, elemento, desdobro"},
    };
    return t;
}

// The LIKE pattern of typed characters: a blank (an untyped position) matches any one character,
// every other character itself; anything may follow.
QString padrao(const QString& parte) {
    // An empty slice, as when the typed code is shorter than the slice's start, yields just "%"
    // and matches every row.
    QString p;
    for (const QChar c : parte)
        p += c == u' ' ? QStringLiteral("_") : shell::escapeLike(QString(c));
    return p + u'%';
}

}  // namespace

TFrmLocalizadespesa::TFrmLocalizadespesa(shell::TDM& dm, int tag, QWidget* owner)
    : QDialog(owner), Tag(tag), m_dm(dm) {
    setObjectName(QStringLiteral("FrmLocalizadespesa"));
    setWindowTitle(QStringLiteral("Localizar..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    editcodigo = new QLineEdit(this);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    // Unfilled positions display as '_' (the character after the semicolon); editcodigoKeyUp turns
    // them back into blanks.
    editcodigo->setInputMask(QStringLiteral("9999.99.99.99;_"));
    Editnome = new QLineEdit(this);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->verticalHeader()->hide();
    auto* model = new dataset::DataSetModel(&m_cds, this);
    model->setRowStyle(corLinhaGrade);
    gridpesquisa->setModel(model);
    btnok = new QPushButton(QStringLiteral("&Ok"), this);
    btncancel = new QPushButton(QStringLiteral("&Cancela"), this);
    BtnPrimeiro = new QPushButton(QStringLiteral("|<"), this);
    BtnAnterior = new QPushButton(QStringLiteral("<"), this);
    BtnProximo = new QPushButton(QStringLiteral(">"), this);
    BtnUltimo = new QPushButton(QStringLiteral(">|"), this);

    auto* busca = new QGridLayout;
    busca->addWidget(new QLabel(QStringLiteral("LOCALIZAR POR..."), this), 0, 0, 1, 3);
    busca->addWidget(new QLabel(QStringLiteral("Codigo"), this), 1, 0);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), this), 1, 2);
    busca->addWidget(editcodigo, 2, 0);
    busca->addWidget(new QLabel(QStringLiteral("OU"), this), 2, 1);
    busca->addWidget(Editnome, 2, 2);
    busca->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(gridpesquisa, 1);
    layout->addLayout(botoes);
    resize(560, 420);

    connect(editcodigo, &QLineEdit::textEdited, this, [this] { editcodigoKeyUp(); });
    connect(Editnome, &QLineEdit::textEdited, this, [this] { EditnomeKeyUp(); });
    // Enter in a field only moves focus to the grid; a further Enter there emits activated, which
    // accepts.
    connect(editcodigo, &QLineEdit::returnPressed, gridpesquisa, [this] { gridpesquisa->setFocus(); });
    connect(Editnome, &QLineEdit::returnPressed, gridpesquisa, [this] { gridpesquisa->setFocus(); });
    connect(gridpesquisa, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(gridpesquisa, &QTableView::activated, this, &QDialog::accept);
    connect(btnok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sorts by the data set field behind the clicked column and returns the cursor to the first
    // row. Columns with no field, or a closed data set, are ignored.
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, model](int coluna) {
        const int campo = model->fieldOfColumn(coluna);
        if (campo < 0 || !m_cds.isActive())
            return;
        m_cds.setSort(m_cds.field(campo).name);
        move(0);
    });
    connect(BtnPrimeiro, &QPushButton::clicked, this, [this] { move(0); });
    // Previous stops at row 0. Next and Last rely on move clamping; Last on an empty list asks for
    // row -1, which move drops through its empty check.
    connect(BtnAnterior, &QPushButton::clicked, this,
            [this] { move(std::max(0, gridpesquisa->currentIndex().row() - 1)); });
    connect(BtnProximo, &QPushButton::clicked, this,
            [this] { move(gridpesquisa->currentIndex().row() + 1); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { move(m_cds.recordCount() - 1); });
}

// Only stores the command; FormActivate opens it when the dialog is shown.
void TFrmLocalizadespesa::setComando(const QString& sql, const QVariantList& parametros) {
    m_comando = {sql, parametros};
}

void TFrmLocalizadespesa::setMascaraCodigo(const QString& mascara) {
    editcodigo->setInputMask(mascara);
}

void TFrmLocalizadespesa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFrmLocalizadespesa::FormActivate() {
    abre(m_comando);
}

// An empty command leaves the current list untouched. Otherwise the command replaces m_comando, so
// a later show reopens the last search rather than the caller's first command.
void TFrmLocalizadespesa::abre(const shell::SqlCondition& comando) {
    if (comando.sql.isEmpty())
        return;
    m_comando = comando;
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(comando.sql);
    m_cds.setParams(comando.params);
    m_cds.open();
    move(0);
}

void TFrmLocalizadespesa::move(int linha) {
    if (!m_cds.isActive() || m_cds.recordCount() == 0)
        return;
    // With 5 rows, 7 becomes 4 and -1 becomes 0.
    linha = std::clamp(linha, 0, m_cds.recordCount() - 1);
    gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(linha, 0));
}

QVariant TFrmLocalizadespesa::valor(const QString& campo) const {
    if (!m_cds.isActive() || m_cds.recordCount() == 0)
        return QVariant();
    const QModelIndex i = gridpesquisa->currentIndex();
    // Without a current index, the first row is read.
    return m_cds.valueAt(i.isValid() ? i.row() : 0, m_cds.fieldIndex(campo));
}

shell::SqlCondition TFrmLocalizadespesa::comandoCodigo(const QString& codigo) const {
    // For a Tag outside 1 to 13 the stored command is returned, so typing only reopens the current
    // list.
    if (Tag < 1 || Tag > tipos().size())
        return m_comando;
    const Tipo& t = tipos().at(Tag - 1);
    shell::SqlCondition c;
    QStringList condicoes;
    for (const Parte& p : t.partes) {
        // With Tag 2 and code "01 3", poder takes "01" and orgao takes " 3". The blank in " 3"
        // becomes "_" in orgao's pattern.
        const QString parte = p.tamanho < 0 ? codigo.mid(p.inicio - 1) : codigo.mid(p.inicio - 1, p.tamanho);
        const QString valor = padrao(parte);
        // Each pattern is bound as a parameter and cast to a varchar as long as the pattern (at
        // least 1), with backslash as the LIKE escape.
        condicoes << QString::fromLatin1(p.coluna) +
                         QStringLiteral(" like cast(? as varchar(%1)) escape '\\'")
                             .arg(std::max<qsizetype>(1, valor.size()));
        c.params << valor;
    }
    c.sql = QStringLiteral("select * from ") + QString::fromLatin1(t.tabela) + QStringLiteral(" where ") +
            condicoes.join(QStringLiteral(" and ")) + QString::fromLatin1(t.ordem);
    return c;
}

shell::SqlCondition TFrmLocalizadespesa::comandoNome(const QString& nome) const {
    if (Tag < 1 || Tag > tipos().size())
        return m_comando;
    const Tipo& t = tipos().at(Tag - 1);
    // The name is upper-cased and trimmed before PESQUISA builds the condition and its parameters;
    // the kind supplies only the table and the order.
    shell::SqlCondition c = shell::PESQUISA(QStringLiteral("NOME"), nome.toUpper().trimmed());
    c.sql = QStringLiteral("select * from ") + QString::fromLatin1(t.tabela) + QStringLiteral(" where ") +
            c.sql + QString::fromLatin1(t.ordem);
    return c;
}

void TFrmLocalizadespesa::editcodigoKeyUp() {
    // An untyped position of the mask reads as a blank: it matches anything.
    QString codigo = editcodigo->displayText();
    codigo.replace(u'_', u' ');
    // Clearing the name keeps a single search active. clear() does not emit textEdited, so no
    // second search starts.
    Editnome->clear();
    abre(comandoCodigo(codigo));
}

void TFrmLocalizadespesa::EditnomeKeyUp() {
    // The code field is cleared for the same reason, and the name search reads the plain text of
    // the name field.
    editcodigo->clear();
    abre(comandoNome(Editnome->text()));
}

}  // namespace karvo::reports
