/*
 * The bidding search dialog. The constructor builds the filter fields, a grid over m_query and the
 * navigation buttons. BtnPesquisaClick first normalises the process number through
 * edtlicitacaoExit, then builds one SELECT over CADLICITACAO left-joined to CADLIC, adding one
 * condition and one bound value for each filled filter, and reopens m_query. kModalidades feeds
 * the modality combo box, the SQL CASE that names MODLIC, and both name/code lookups. FormShow
 * runs a first search when the dialog appears, and the navigation buttons move m_query and refresh
 * the status line.
 */
#include "config/lookups/PesqLicita.h"

#include "forms/FormKeys.h"
#include "forms/GradeCorrelacao.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace karvo::config {

using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// One modality: nome is the text shown in the combo box and the grid, codigo is the value stored
// in A.MODLIC.
struct Modalidade {
    const char* nome;
    const char* codigo;
};
// The order here is the order of the combo box items. The same table builds casoModalidade and
// answers nomeModalidade and codigoModalidade, so an entry added here shows up in all of them.
// Names are read as UTF-8 (they hold "Ã", "Ô") and codes as Latin-1.
const Modalidade kModalidades[] = {{"DISPENSA", "DI01"},
                                   {"MAT / SERV - CONVITE", "CCO2"},
                                   {"MAT / SERV - TOMADA", "TOM3"},
                                   {"MAT / SERV - CONCORRENCIA", "CON4"},
                                   {"OBRA DISPENSA", "DI02"},
                                   {"OBRA CONVITE", "CCO5"},
                                   {"OBRA TOMADA", "TOM6"},
                                   {"OBRA CONCORRENCIA", "CON7"},
                                   {"INEXIGIBILIDADE", "IN01"},
                                   {"LEILÃO", "LEIL"},
                                   {"CONCURSO", "CS01"},
                                   {"PREGÃO PRESENCIAL", "PP01"},
                                   {"PREGÃO ELETRÔNICO", "PE01"}};

// condicao is an SQL fragment appended to the WHERE clause as it stands, so it starts with AND,
// ends with a space and refers to B, the CADLIC alias.
struct Situacao {
    const char* nome;
    const char* condicao;
};
// "ABERTA" matches COMP '0' and '1', while kSituacao labels '0' as INICIADA. "ENCERRADA" also
// matches a null COMP through COALESCE, which includes biddings with no CADLIC row under the left
// join.
const Situacao kSituacoes[] = {{"ABERTA", "AND ((B.COMP = '0') OR (B.COMP = '1')) "},
                               {"CLASSIFICADA", "AND (B.COMP = '2') "},
                               {"ENCERRADA", "AND (COALESCE(B.COMP, '3') = '3') "},
                               {"ANULADA", "AND (B.COMP = '4') "},
                               {"DESERTA", "AND (B.COMP = '5') "},
                               {"FRACASSADA", "AND (B.COMP = '6') "},
                               {"REVOGADA", "AND (B.COMP = '7') "}};

// Produces "TRIM(CASE A.MODLIC WHEN 'DI01' THEN 'DISPENSA' ... ELSE '' END) AS MODALIDADE, ". The
// trailing comma is there because more select items follow. Only the table's literals go into this
// text.
QString casoModalidade() {
    QString s = QStringLiteral("TRIM(CASE A.MODLIC");
    for (const Modalidade& m : kModalidades)
        s += QStringLiteral(" WHEN '%1' THEN '%2'")
                 .arg(QString::fromLatin1(m.codigo), QString::fromUtf8(m.nome));
    return s + QStringLiteral(" ELSE '' END) AS MODALIDADE, ");
}

// The situation label of each COMP value. ELSE covers a null COMP (no CADLIC row) and any other
// value, labelling them ENCERRADA. The final space separates it from the FROM that follows.
const QString kSituacao = QStringLiteral(
    "TRIM(CASE B.COMP WHEN '0' THEN 'INICIADA' WHEN '1' THEN 'ABERTA' WHEN '2' THEN 'CLASSIFICADA' WHEN '3' "
    "THEN "
    "'ENCERRADA' WHEN '4' THEN 'ANULADA' WHEN '5' THEN 'DESERTA' WHEN '6' THEN 'FRACASSADA' WHEN '7' THEN "
    "'REVOGADA' ELSE 'ENCERRADA' END) AS SITUACAO ");

// A text searched as typed inside LIKE: its wildcards and the escape character are escaped.
QString escapaLike(const QString& texto) {
    // The backslash must be doubled first; otherwise the backslashes added before "%" and "_"
    // would be doubled too. Example: "10%_a" becomes "10\%\_a", matching ESCAPE '\' in the search.
    QString s = texto;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s;
}

// edtlicitacao's input mask shows "_" for each unfilled position, so "12____/__" becomes "12    /
// " before it is tested or split.
QString semBrancos(QString texto) {
    return texto.replace(u'_', u' ');
}

}  // namespace

// Linear search over kModalidades; returns an empty string for an unknown code.
QString nomeModalidade(const QString& codigo) {
    for (const Modalidade& m : kModalidades)
        if (codigo == QLatin1String(m.codigo))
            return QString::fromUtf8(m.nome);
    return {};
}

// The trailing empty combo item matches no name, so it returns "" and the search adds no modality
// filter.
QString codigoModalidade(const QString& nome) {
    for (const Modalidade& m : kModalidades)
        if (nome == QString::fromUtf8(m.nome))
            return QString::fromLatin1(m.codigo);
    return {};
}

std::optional<QString> normalizaProcesso(const QString& texto, const QString& mexer) {
    // The blanks check is done on the text with "_" turned into spaces, but the untouched text is
    // returned, so an untouched mask is kept as it is.
    const QString t = semBrancos(texto);
    if (t.trimmed().isEmpty() || funcoes::AllTrim(t) == QLatin1String("/"))
        return texto;
    // Example with mexer "2024": "12    /  " gives numero "12" and no typed year, so the year is
    // mexer.mid(2, 2) = "24" and the result is "000012/24". "      /24" has no digits in its
    // number part and yields nothing.
    const QString numero = funcoes::OnlyDigit(t.left(6));
    if (numero.isEmpty())
        return std::nullopt;
    const QString anoDigitado = funcoes::OnlyDigit(t.mid(7, 2));
    // A one-digit year is padded: "5" becomes "05".
    const QString ano = anoDigitado.isEmpty() ? mexer.mid(2, 2) : funcoes::IntZero(anoDigitado.toInt(), 2);
    return funcoes::IntZero(numero.toLongLong(), 6) + QStringLiteral("/") + ano;
}

TFrmPesqLicita::TFrmPesqLicita(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesqLicita"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    auto* faixa = forms::faixaTitulo(QStringLiteral(" Pesquisa de Licitações (Integrada / Avulsa)"), this);

    edtlicitacao = new QLineEdit(this);
    edtlicitacao->setObjectName(QStringLiteral("edtlicitacao"));
    // In this mask "0" allows a digit without requiring one, and "_" is the blank character that
    // semBrancos later turns into spaces.
    edtlicitacao->setInputMask(QStringLiteral("000000/00;_"));
    edAno = new QLineEdit(this);
    edAno->setObjectName(QStringLiteral("edAno"));
    editempresa = new QLineEdit(this);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    forms::acceptDigitsOnly(editempresa);
    cboModalidade = new QComboBox(this);
    cboModalidade->setObjectName(QStringLiteral("cboModalidade"));
    for (const Modalidade& m : kModalidades)
        cboModalidade->addItem(QString::fromUtf8(m.nome));
    // The trailing empty item, selected by default, means "no filter". The situation combo box
    // repeats this below.
    cboModalidade->addItem(QString());
    cboModalidade->setCurrentIndex(cboModalidade->count() - 1);
    edModalidade = new QLineEdit(this);
    edModalidade->setObjectName(QStringLiteral("edModalidade"));
    cboSituacao = new QComboBox(this);
    cboSituacao->setObjectName(QStringLiteral("cboSituacao"));
    for (const Situacao& s : kSituacoes)
        cboSituacao->addItem(QString::fromLatin1(s.nome));
    cboSituacao->addItem(QString());
    cboSituacao->setCurrentIndex(cboSituacao->count() - 1);
    edProcAdm = new QLineEdit(this);
    edProcAdm->setObjectName(QStringLiteral("edProcAdm"));
    edDesc = new QLineEdit(this);
    edDesc->setObjectName(QStringLiteral("edDesc"));
    BtnPesquisa = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisa->setObjectName(QStringLiteral("BtnPesquisa"));
    BtnPesquisa->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(edtlicitacao), static_cast<QWidget*>(edAno),
                       static_cast<QWidget*>(editempresa), static_cast<QWidget*>(edModalidade),
                       static_cast<QWidget*>(edProcAdm), static_cast<QWidget*>(edDesc)})
        forms::moveFocusWithKeys(w);
    // The combo boxes get the dialog's eventFilter, so Enter on them moves to the next field.
    cboModalidade->installEventFilter(this);
    cboSituacao->installEventFilter(this);

    auto* filtros = new QGridLayout;
    auto rotulo = [this, filtros](int linha, int coluna, const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        filtros->addWidget(l, linha, coluna);
        filtros->addWidget(campo, linha + 1, coluna);
    };
    rotulo(0, 0, QStringLiteral("Proc. Licitatório"), edtlicitacao);
    rotulo(0, 1, QStringLiteral("Ano"), edAno);
    rotulo(0, 2, QStringLiteral("UG"), editempresa);
    rotulo(0, 3, QStringLiteral("Modalidade"), cboModalidade);
    rotulo(2, 0, QStringLiteral("Nº Modalidade"), edModalidade);
    rotulo(2, 1, QStringLiteral("Situação"), cboSituacao);
    rotulo(2, 2, QStringLiteral("Proc. Adm. Integrado"), edProcAdm);
    rotulo(2, 3, QStringLiteral("Objeto"), edDesc);
    filtros->addWidget(BtnPesquisa, 3, 4);

    // The grid shows the rows of m_query, so each search's result appears here and its current row
    // is the chosen bidding.
    Grade = new forms::TGALMDBGridConsulta(&m_query, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setRadioButton(true);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setColumns({{QStringLiteral("PROCLIC"), QStringLiteral("Proc. Licitatório")},
                       {QStringLiteral("EMPRESA"), QStringLiteral("UG")},
                       {QStringLiteral("MODALIDADE"), QStringLiteral("Modalidade")},
                       {QStringLiteral("LICITACAO"), QStringLiteral("Nº")},
                       {QStringLiteral("OBS"), QStringLiteral("Objeto")},
                       {QStringLiteral("PROCESSO"), QStringLiteral("Proc. Adm. Integrado")},
                       {QStringLiteral("NUMLIC_INTEG"), QStringLiteral("Proc. Lic. Integrado")},
                       {QStringLiteral("SITUACAO"), QStringLiteral("Situação")}});
    // Colour by the SITUACAO column: black for INICIADA, ABERTA and CLASSIFICADA, navy for
    // ENCERRADA, red for any other value.
    Grade->setCorDoTexto([](const dataset::DataSet& t, int row) {
        const QString s = t.valueAt(row, t.fieldIndex(QStringLiteral("SITUACAO"))).toString().trimmed();
        if (s == QLatin1String("INICIADA") || s == QLatin1String("ABERTA") ||
            s == QLatin1String("CLASSIFICADA"))
            return QColor(Qt::black);
        if (s == QLatin1String("ENCERRADA"))
            return QColor(0, 0, 0x80);
        return QColor(Qt::red);
    });
    // Filtered so that Enter in the grid confirms the dialog instead of moving focus.
    Grade->installEventFilter(this);

    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    BtnPrimeiro = botao(QStringLiteral("<<"), "BtnPrimeiro");
    BtnAnterior = botao(QStringLiteral("<"), "BtnAnterior");
    BtnProximo = botao(QStringLiteral(">"), "BtnProximo");
    BtnUltimo = botao(QStringLiteral(">>"), "BtnUltimo");
    BtnConfirmar = botao(QStringLiteral("&Confirmar"), "BtnConfirmar");
    BtnCancelar = botao(QStringLiteral("Cancela&r"), "BtnCancelar");
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);

    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(BtnConfirmar);
    barra->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faixa);
    layout->addLayout(filtros);
    layout->addWidget(Grade, 1);
    layout->addLayout(barra);
    layout->addWidget(StatusBar);
    resize(940, 560);

    // Leaving the process field normalises it or warns, with the same wrapping as the search
    // button.
    forms::onExit(edtlicitacao, [this] { guarded([this] { edtlicitacaoExit(); }, this); });
    connect(BtnPesquisa, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnPesquisaClick(); }, this); });
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts with the clicked row current.
    connect(Grade, &forms::TDataGrid::rowDoubleClicked, this, &QDialog::accept);
    connect(Grade, &forms::TDataGrid::rowChanged, this, [this] { mostraPosicao(); });
    // anda takes a pointer to a DataSet step (first, prior, next, last). It does nothing while
    // m_query is closed; after the step it scrolls the grid to the current row and updates the
    // status line.
    auto anda = [this](void (dataset::DataSet::*passo)()) {
        if (!m_query.isActive())
            return;
        (m_query.*passo)();
        Grade->showCurrentRow();
        mostraPosicao();
    };
    connect(BtnPrimeiro, &QPushButton::clicked, this, [anda] { anda(&dataset::DataSet::first); });
    connect(BtnAnterior, &QPushButton::clicked, this, [anda] { anda(&dataset::DataSet::prior); });
    connect(BtnProximo, &QPushButton::clicked, this, [anda] { anda(&dataset::DataSet::next); });
    connect(BtnUltimo, &QPushButton::clicked, this, [anda] { anda(&dataset::DataSet::last); });
}

TFrmPesqLicita::~TFrmPesqLicita() {
    m_query.close();
}

void TFrmPesqLicita::keyPressEvent(QKeyEvent* event) {
    // Enter moves between the filters (or confirms in the grid): never the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Enter in the grid accepts only when the query is open and a record is current (recNo() >= 0). On
// the other watched widgets it moves focus. Either way the key is consumed, so it never reaches
// the dialog.
bool TFrmPesqLicita::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Grade) {
                if (m_query.isActive() && m_query.recNo() >= 0)
                    accept();
            } else {
                focusNextChild();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// MEXER is read once and cached. An empty value is read again on each call, since emptiness is
// what triggers the read. normalizaProcesso uses its third and fourth characters as the default
// year.
QString TFrmPesqLicita::mexer() {
    if (m_mexer.isEmpty())
        m_mexer = m_dm.Cliente().MEXER.trimmed();
    return m_mexer;
}

// Called from primeiraExibicao. With every filter at its default, the first list holds every
// CADLICITACAO row with a non-null NLICITACAO.
void TFrmPesqLicita::FormShow() {
    BtnPesquisaClick();
}

bool TFrmPesqLicita::edtlicitacaoExit() {
    // displayText keeps the mask's "_" blanks, which normalizaProcesso expects.
    const auto normal = normalizaProcesso(edtlicitacao->displayText(), mexer());
    if (!normal) {
        MessageBox::warning(QStringLiteral("Atenção"),
                            QStringLiteral("Número do Processo Licitatório inválido: informe o número do "
                                           "processo antes do ano."),
                            this);
        edtlicitacao->setFocus();
        return false;
    }
    // setText runs only when the normalised text differs from what is shown.
    if (*normal != edtlicitacao->displayText())
        edtlicitacao->setText(*normal);
    return true;
}

// recNo is zero-based, hence the +1: the first of 20 rows shows " Registro 1 de 20".
void TFrmPesqLicita::mostraPosicao() {
    if (!m_query.isActive())
        return;
    StatusBar->setText(QStringLiteral(" Registro ") + QString::number(m_query.recNo() + 1) +
                       QStringLiteral(" de ") + QString::number(m_query.recordCount()));
}

void TFrmPesqLicita::BtnPesquisaClick() {
    const QString modalidade = codigoModalidade(cboModalidade->currentText());
    // Must run before the process filter below, which reads the text as this call rewrote it. A
    // refusal stops the search and keeps the previous result.
    if (!edtlicitacaoExit())
        return;
    // ANO and NUMERO come first so that ORDER BY 1, 2 sorts by the year, then the number, both as
    // text.
    QString sql =
        QStringLiteral(
            "SELECT SUBSTRING(A.PROCLIC FROM 8 FOR 2) AS ANO, SUBSTRING(A.PROCLIC FROM 1 FOR 6) AS NUMERO, "
            "A.NLICITACAO, A.EMPRESA, A.PROCLIC, A.MODLIC, A.LICITACAO, ") +
        casoModalidade() +
        QStringLiteral(
            "A.NUMLIC, B.PROCESSO, B.EMPRESA AS EMPRESALIC, B.PROCLIC AS NUMLIC_INTEG, "
            "CAST(SUBSTRING(A.OBS FROM 1 FOR 50) AS VARCHAR(50)) AS OBS, ") +
        kSituacao +
        QStringLiteral(
            "FROM CADLICITACAO A LEFT JOIN CADLIC B ON B.NUMLIC = A.NUMLIC WHERE (A.NLICITACAO IS "
            "NOT NULL) ");
    QVariantList valores;
    const QString processo = semBrancos(edtlicitacao->displayText());
    // Same "nothing typed" test as normalizaProcesso: an empty mask or a bare "/" adds no process
    // filter.
    if (!processo.trimmed().isEmpty() && funcoes::AllTrim(processo) != QLatin1String("/")) {
        sql += QStringLiteral(" AND A.PROCLIC = ? ");
        valores << processo.trimmed();
    }
    if (!edAno->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND SUBSTRING(A.PROCLIC FROM 8 FOR 2) = ? ");
        // Compared with characters 8 and 9 of PROCLIC, taking the third and fourth characters
        // typed: "2024" gives "24".
        valores << edAno->text().trimmed().mid(2, 2);
    }
    if (!modalidade.isEmpty()) {
        sql += QStringLiteral(" AND A.MODLIC = ? ");
        valores << modalidade;
    }
    if (!edModalidade->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND A.LICITACAO = ? ");
        valores << edModalidade->text().trimmed();
    }
    if (!editempresa->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND A.EMPRESA = ? ");
        // editempresa accepts only digits and is bound as a number.
        valores << editempresa->text().trimmed().toLongLong();
    }
    if (!edProcAdm->text().trimmed().isEmpty()) {
        // Compared with CADLIC's column, so only biddings with an integrated record can match this
        // filter.
        sql += QStringLiteral(" AND B.PROCESSO = ? ");
        valores << edProcAdm->text();
    }
    if (!edDesc->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND A.OBS LIKE ? ESCAPE '\\' ");
        // Wrapped in "%" for a substring match, with the typed wildcards escaped so they match
        // literally.
        valores << QStringLiteral("%") + escapaLike(edDesc->text().trimmed()) + QStringLiteral("%");
    }
    // Appends the fragment of the situation whose name is selected. The empty item matches none
    // and adds nothing.
    for (const Situacao& s : kSituacoes)
        if (cboSituacao->currentText() == QLatin1String(s.nome))
            sql += QString::fromLatin1(s.condicao);
    sql += QStringLiteral(" ORDER BY 1, 2");

    // The query is closed before its connection, command and parameters are replaced. The values
    // are bound in the order their "?" were appended above.
    m_query.close();
    m_query.setConnection(&m_dm.Conexao());
    m_query.setCommandText(sql);
    m_query.clearParams();
    m_query.setParams(valores);
    m_query.open();
    // Moves to the first row, shows it and gives the grid focus, so Enter confirms it at once.
    m_query.first();
    Grade->showCurrentRow();
    mostraPosicao();
    Grade->setFocus();
}

}  // namespace karvo::config
