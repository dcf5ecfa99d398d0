/*
 * A modal window that registers the officers of each entity in RESPONSAVEIS, whose key is the pair
 * EMPRESA and CODIGO. On show it copies the officers written in TabEmpresa into RESPONSAVEIS, but
 * only while that table is empty. It then fills a searchable list from RESPONSAVEIS. Two datasets
 * cooperate: m_lista feeds the grid and the navigation buttons, and m_resp holds the one person
 * bound to the edits through m_binder, reopened by key whenever a list row is chosen. m_ciclo runs
 * the insert, alter, save, cancel and delete cycle, and its estadoMudou signal switches every
 * widget between consultation and editing.
 */
#include "config/registers/UCadResponsavel.h"

#include "forms/Botoes.h"
#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "forms/ListaEntidades.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/AnaliseCnpjCpf.h"
#include "shell/BaseDados.h"
#include "shell/ErrorExplanations.h"
#include "shell/Funcoes.h"
#include "shell/ui/ULocEmpresa.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <utility>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Prefixes put before a failure's explanation by erro: the first for a refused save in BTNOkClick,
// the second for a refused delete in BitExcluirClick.
const QString kErroSalvar = QStringLiteral("ERRO ao Salvar o Registro: ");
const QString kErroExcluir = QStringLiteral("ERRO ao Excluir o Registro: ");

// Typing converted to capitals (or small letters).
class Caixa : public QValidator {
  public:
    // Used by texto with maiusculas true for most fields, and with false on the e-mail field.
    Caixa(bool maiusculas, QObject* parent) : QValidator(parent), m_maiusculas(maiusculas) {}
    // Rewrites the typed text in place and always answers Acceptable, so it never blocks typing
    // and only changes case: "joão" becomes "JOÃO" in an upper-case field.
    State validate(QString& input, int&) const override {
        input = m_maiusculas ? input.toUpper() : input.toLower();
        return Acceptable;
    }

  private:
    // Chooses toUpper when true and toLower when false.
    bool m_maiusculas;
};

// Cell style of DBGrid1, based only on the row and the selection: the selected row is orange;
// other rows alternate, beige for even rows (0, 2, …) and near-white for odd ones, all with black
// text.
forms::CellColors coresLista(const DataSet&, int row, int, bool selected) {
    if (selected)
        return {QColor(0xFF, 0xB6, 0x6C), Qt::black};
    return {row % 2 == 0 ? QColor(0xDA, 0xDA, 0xC5) : QColor(0xF9, 0xF9, 0xF7), Qt::black};
}

// The officer groups of TABEMPRESA, in the order they are imported.
struct Grupo {
    // Appended to each base column name of TabEmpresa to reach this group's columns, e.g. "NOME" +
    // "_CONT" gives NOME_CONT.
    const char* sufixo;
    // Written as the imported person's TIPO_RELAT; every value here is also an item of kPapeis, so
    // the combo shows it.
    const char* papel;
    // Full TabEmpresa column names of the mandate start, mandate end and post, read without the
    // suffix rule.
    const char* inicio;
    const char* fim;
    const char* cargo;
};
// Six groups; within one entity row, codes are handed out in this order, skipping groups without a
// name.
const Grupo kGrupos[] = {
    {"_CONT", "CONTADOR", "INIMANDATO_CONTADOR", "FIMMANDATO_CONTADOR", "CARGO_CONTADOR"},
    {"_TESOU", "TESOUREIRO", "INIMANDATO_TESOUREIRO", "FIMMANDATO_TESOUREIRO", "CARGO_TESOU"},
    {"_ORDENA", "ORDENADOR", "INIMANDATO_ORDENADOR", "FIMMANDATO_ORDENADOR", "CARGO_ORDENA"},
    {"_FINAN", "FINANÇAS", "INIMANDATO_FINANCAS", "FIMMANDATO_FINANCAS", "CARGO_FINAN"},
    {"_AUTORID", "AUTORIDADE", "INIMANDATO_AUTORIDADE", "FIMMANDATO_AUTORIDADE", "CARGO_AUTORID"},
    {"_GESTOR", "GESTOR", "INIMANDATO_GESTOR", "FIMMANDATO_GESTOR", "CARGO_GESTOR"}};

// Items of ComboTipoRelat, saved in TIPO_RELAT. They hold the six papel values of kGrupos plus two
// roles that only manual entry can give.
const QStringList kPapeis = {QStringLiteral("AUTORIDADE"),       QStringLiteral("CONTADOR"),
                             QStringLiteral("FINANÇAS"),         QStringLiteral("GESTOR"),
                             QStringLiteral("ORDENADOR"),        QStringLiteral("TESOUREIRO"),
                             QStringLiteral("CONTROLE INTERNO"), QStringLiteral("SETOR JURIDICO")};
// Items of ComboProvimento, saved in PROVIMENTO.
const QStringList kProvimentos = {QStringLiteral("CARGO EFETIVO"), QStringLiteral("CARGO COMISSÃO"),
                                  QStringLiteral("TERC. PESSOA FISICA"),
                                  QStringLiteral("TERC. PESSOA JURIDIC")};
// The 27 state codes offered by ComboUfCrc for UF_CRC.
const QStringList kUfs = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                          "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
// The columns the list can be searched by.
const QStringList kCamposPesquisa = {QStringLiteral("EMPRESA"), QStringLiteral("CODIGO"),
                                     QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("CARGO")};

// Escapes the LIKE wildcards with a backslash, matching the ESCAPE clause built in
// FazSQLResponsavel. The backslash is doubled first so the escapes added next are not doubled
// again: "10%_A" becomes "10\%\_A".
QString escapaLike(const QString& texto) {
    QString s = texto;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s;
}

// Turns a null into an empty string, so the import writes '' rather than NULL. The mandate dates
// are passed without it and keep their nulls.
QVariant vazio(const QVariant& v) {
    return v.isNull() ? QVariant(QString()) : v;
}

}  // namespace

// ---------------------------------------------------------------- import

int TFrmCadResponsavel::AchaProxRegistro(shell::TDM& dm) {
    // A read-only transaction over the whole table, not one entity, so a code is unique across
    // entities. On an empty table Max gives a null, toInt gives 0, and the result is 1.
    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    const QVariant maior = tx.scalar(QStringLiteral("Select Max(Codigo) as Codigo from RESPONSAVEIS "));
    tx.commit();
    return maior.toInt() + 1;
}

// r stays as default-built when RESPONSAVEIS already has rows. pessoas counts the inserts, and
// feita is set only after the commit.
ImportacaoResponsaveis TFrmCadResponsavel::FazImportacaoTabEmpresa(shell::TDM& dm) {
    ImportacaoResponsaveis r;
    db::Connection& c = dm.Conexao();
    try {
        // One transaction: every officer is imported, or none.
        db::Transaction tx(c);
        // Imports only into an empty table: after any person is saved, manually or by this import,
        // later calls return at once.
        if (tx.scalar(QStringLiteral("Select COUNT(*) From Responsaveis  ")).toInt() > 0)
            return r;
        // The table is empty here, so the Max is null and codigo starts at 0. Each insert
        // pre-increments it, so the first person gets 1.
        int codigo = tx.scalar(QStringLiteral("Select Max(Codigo) as Codigo from RESPONSAVEIS ")).toInt();
        db::Statement entidades(c, QStringLiteral("Select * From TabEmpresa ORDER BY EMPRESA "));
        db::Statement grava(c, QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, "
                                              "CARGO, TIPO_RELAT, RG, ORGAO_EXP, "
                                              "CPF, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, "
                                              "ESTADO, CEP, DDDFONE, FONE, FILIACAO, "
                                              "DATA_INICIO, DATA_FIM, EMAIL, CRC, UF_CRC, ATIVO) VALUES (?, "
                                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // All entity rows are read into memory, and the cursor is closed before any insert runs.
        QList<QVariantMap> linhas;
        entidades.execute(tx);
        while (entidades.next())
            linhas << shell::rowValues(entidades);
        entidades.close();
        // Each group with a non-empty name becomes one person. If entity 1 names an accountant and
        // a manager and entity 2 only a treasurer, they get codes 1, 2 and 3.
        for (const QVariantMap& e : linhas) {
            for (const Grupo& g : kGrupos) {
                const QString x = QString::fromLatin1(g.sufixo);
                auto col = [&e](const QString& nome) { return e.value(nome); };
                const QString nome = col(QStringLiteral("NOME") + x).toString();
                if (funcoes::Empty(nome))
                    continue;
                // Only the digits of the address; the last four go to NUMERO. "RUA 7, 1234" gives
                // "71234", then "1234".
                const QString digitosEnd = funcoes::OnlyDigit(col(QStringLiteral("END") + x).toString());
                // The first two digits become DDDFONE and the next eight FONE: "(83) 3222-1111"
                // gives "83" and "32221111".
                const QString digitosFone = funcoes::OnlyDigit(col(QStringLiteral("FONE") + x).toString());
                // Only the accountant group gets CRC and UF_CRC, from CRC_CONT and UF_CRC_CONT;
                // other groups write empty strings there.
                const bool contador = x == QLatin1String("_CONT");
                // Values follow the column list of grava. MATRICULA, COMPLEMENTO and ATIVO are
                // written empty, and CARGO comes from the group's own cargo column.
                grava.execute(
                    tx,
                    {e.value(QStringLiteral("EMPRESA")), ++codigo, nome, QString(),
                     vazio(col(QString::fromLatin1(g.cargo))), QString::fromUtf8(g.papel),
                     vazio(col(QStringLiteral("RG") + x)), vazio(col(QStringLiteral("RG_EMISSOR") + x)),
                     vazio(col(QStringLiteral("CPF") + x)), vazio(col(QStringLiteral("END") + x)),
                     funcoes::Right(digitosEnd, 4), QString(), vazio(col(QStringLiteral("BAIRRO") + x)),
                     vazio(col(QStringLiteral("CIDADE") + x)), vazio(col(QStringLiteral("UF") + x)),
                     // The entity table writes the CEP with its hyphen; the person keeps its 8 digits.
                     funcoes::OnlyDigit(col(QStringLiteral("CEP") + x).toString()).left(8),
                     digitosFone.left(2), digitosFone.mid(2, 8), vazio(col(QStringLiteral("FILIACAO") + x)),
                     col(QString::fromLatin1(g.inicio)), col(QString::fromLatin1(g.fim)),
                     vazio(col(QStringLiteral("EMAIL") + x)),
                     contador ? vazio(col(QStringLiteral("CRC_CONT"))) : QVariant(QString()),
                     contador ? vazio(col(QStringLiteral("UF_CRC_CONT"))) : QVariant(QString()), QString()});
                ++r.pessoas;
            }
        }
        // feita turns true only after the commit succeeds, so a failure anywhere leaves it false.
        tx.commit();
        r.feita = true;
    } catch (...) {
        // A dropped connection is the application's to handle; any other refusal imports nobody.
        try {
            // Rethrows inside a nested try to sort the exception. A lost connection leaves this
            // function, while any other exception, from the database or not, is kept and described
            // in r.erro.
            throw;
        } catch (const db::Error& e) {
            if (e.isConnectionLost())
                throw;
        } catch (...) {
        }
        // Nothing was committed, so no person counts as imported.
        r.pessoas = 0;
        r.erro = shell::describeException(std::current_exception()).message;
    }
    return r;
}

// ---------------------------------------------------------------- window

TFrmCadResponsavel::TFrmCadResponsavel(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_binder(&m_resp), m_ciclo(dm, m_resp) {
    setObjectName(QStringLiteral("FrmCadResponsavel"));
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));
    // Fetches exactly one person by both key columns. The update table names the same pair as key,
    // so saves and deletes address EMPRESA and CODIGO.
    m_resp.setCommandText(
        QStringLiteral("SELECT * FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA AND CODIGO = :CODIGO"));
    m_resp.setUpdateTable(
        {QStringLiteral("RESPONSAVEIS"), {QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")}, {}, {}});

    // Makes a toolbar button with a caption, an object name and a standard icon.
    auto botao = [this](const QString& caption, const char* name, QStyle::StandardPixmap icon) {
        return forms::botaoBarra(this, caption, QString::fromLatin1(name), icon);
    };
    BitInserir = botao(QStringLiteral("&Inserir"), "BitInserir", QStyle::SP_FileIcon);
    BitAlterar = botao(QStringLiteral("&Alterar"), "BitAlterar", QStyle::SP_FileDialogDetailedView);
    BitExcluir = botao(QStringLiteral("&Excluir"), "BitExcluir", QStyle::SP_TrashIcon);
    BtnPrimeiro = botao(QStringLiteral("<<"), "BtnPrimeiro", QStyle::SP_MediaSkipBackward);
    BtnAnterior = botao(QStringLiteral("<"), "BtnAnterior", QStyle::SP_MediaSeekBackward);
    BtnProximo = botao(QStringLiteral(">"), "BtnProximo", QStyle::SP_MediaSeekForward);
    BtnUltimo = botao(QStringLiteral(">>"), "BtnUltimo", QStyle::SP_MediaSkipForward);
    BTNOk = botao(QStringLiteral("&Ok"), "BTNOk", QStyle::SP_DialogApplyButton);
    BTNCANCEL = botao(QStringLiteral("&Cancelar"), "BTNCANCEL", QStyle::SP_DialogCancelButton);
    BtnVoltar = botao(QStringLiteral("&Voltar"), "BtnVoltar", QStyle::SP_ArrowBack);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- Cadastro
    TabCadastro = new QWidget;
    // rotulo puts the caption at grid column 2*coluna and the field at the next column. The
    // default coluna 0, span 3 fills columns 1–3; a second field on the row uses coluna 2, span 1,
    // which gives caption column 4 and field column 5.
    auto* grade = new QGridLayout(TabCadastro);
    int linha = 0;
    // Captures linha by reference, so the ++linha between calls is what starts a new grid row.
    auto rotulo = [&](const QString& texto, QWidget* w, int coluna = 0, int span = 3) {
        auto* l = new QLabel(texto, TabCadastro);
        l->setBuddy(w);
        // A long caption wraps instead of widening the column of every caption.
        l->setWordWrap(texto.size() > 24);
        grade->addWidget(l, linha, coluna * 2);
        grade->addWidget(w, linha, coluna * 2 + 1, 1, span);
    };
    // CodResp is disabled in both modes: the code comes only from the dataset, which
    // BitInsirirClick fills for a new person.
    CodResp = new QLineEdit(TabCadastro);
    CodResp->setObjectName(QStringLiteral("CodResp"));
    CodResp->setMaximumWidth(90);
    m_binder.bind(CodResp, QStringLiteral("CODIGO"));
    rotulo(QStringLiteral("Código:"), CodResp);
    ++linha;

    // Entity code, picker button and entity name on one line. As focus proxy, the edit gets the
    // focus sent to this container by the caption's buddy.
    auto* entidade = new QWidget(TabCadastro);
    DBEdit17 = new QLineEdit(entidade);
    DBEdit17->setObjectName(QStringLiteral("DBEdit17"));
    DBEdit17->setMaximumWidth(90);
    forms::acceptDigitsOnly(DBEdit17);
    LocEmpresa = new QToolButton(entidade);
    LocEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    LocEmpresa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Tabbing skips the picker button; it is reached by mouse or by leaving an unknown code.
    LocEmpresa->setFocusPolicy(Qt::NoFocus);
    LABELEMPRESA = new QLabel(QStringLiteral("???"), entidade);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    auto* h = new QHBoxLayout(entidade);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(DBEdit17);
    h->addWidget(LocEmpresa);
    h->addWidget(LABELEMPRESA, 1);
    entidade->setFocusProxy(DBEdit17);
    m_binder.bind(DBEdit17, QStringLiteral("EMPRESA"));
    m_campos.insert(QStringLiteral("EMPRESA"), DBEdit17);
    rotulo(QStringLiteral("Entidade:"), entidade);
    ++linha;

    rotulo(QStringLiteral("Nome do Responsável:"), texto(QStringLiteral("NOME")));
    ++linha;
    rotulo(QStringLiteral("Nº da Matricula:"), texto(QStringLiteral("MATRICULA")));
    // Room for the mask of a CNPJ or CEI typed by mistake, which "&Ok" then refuses.
    QLineEdit* cpf = texto(QStringLiteral("CPF"));
    cpf->setMaxLength(18);
    rotulo(QStringLiteral("CPF:"), cpf, 2, 1);
    ++linha;
    QLineEdit* rg = texto(QStringLiteral("RG"));
    rg->setMaxLength(11);
    rotulo(QStringLiteral("RG:"), rg);
    rotulo(QStringLiteral("Órgão Exped.:"), texto(QStringLiteral("ORGAO_EXP")), 2, 1);
    ++linha;
    DataInicio = new forms::TDateEdit(TabCadastro);
    DataInicio->setObjectName(QStringLiteral("DataInicio"));
    DataFim = new forms::TDateEdit(TabCadastro);
    DataFim->setObjectName(QStringLiteral("DataFim"));
    // The date widgets get the same key-driven focus moves that texto gives to line edits.
    for (forms::TDateEdit* d : {DataInicio, DataFim})
        forms::moveFocusWithKeys(d->edit());
    m_binder.bind(DataInicio, QStringLiteral("DATA_INICIO"));
    m_binder.bind(DataFim, QStringLiteral("DATA_FIM"));
    rotulo(QStringLiteral("Inicio do Mandato:"), DataInicio);
    rotulo(QStringLiteral("Fim do Mandato:"), DataFim, 2, 1);
    ++linha;
    rotulo(QStringLiteral("Cargo do Responsável:"), texto(QStringLiteral("CARGO")));
    ++linha;

    // Combo items carry their own text as data. The combo starts with no selection, so a blank row
    // shows no role, and it joins m_dados so it follows the mode.
    auto lista = [this](const char* nome, const QStringList& itens, const char* field) {
        auto* combo = new QComboBox(TabCadastro);
        combo->setObjectName(QString::fromLatin1(nome));
        for (const QString& i : itens)
            combo->addItem(i, i);
        combo->setCurrentIndex(-1);
        m_binder.bind(combo, QString::fromLatin1(field));
        m_dados << combo;
        return combo;
    };
    Panel4 = new QWidget(TabCadastro);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    ComboTipoRelat = lista("ComboTipoRelat", kPapeis, "TIPO_RELAT");
    // Moved into Panel4; Panel4 is what goes into m_dados, and disabling it also disables the
    // combo inside.
    ComboTipoRelat->setParent(Panel4);
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    p4->addWidget(ComboTipoRelat);
    rotulo(QStringLiteral("Tipo de Cargo:"), Panel4);
    ++linha;
    rotulo(QStringLiteral("CRC/OAB"), texto(QStringLiteral("CRC")));
    ComboUfCrc = lista("ComboUfCrc", kUfs, "UF_CRC");
    rotulo(QStringLiteral("UF CRC/OAB"), ComboUfCrc, 2, 1);
    ++linha;
    Panel2 = new QWidget(TabCadastro);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ComboProvimento = lista("ComboProvimento", kProvimentos, "PROVIMENTO");
    ComboProvimento->setParent(Panel2);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(ComboProvimento);
    rotulo(QStringLiteral("Situação do Cargo:"), Panel2);
    ++linha;
    rotulo(QStringLiteral("Endereço:"), texto(QStringLiteral("ENDERECO")));
    rotulo(QStringLiteral("Numero:"), texto(QStringLiteral("NUMERO")), 2, 1);
    ++linha;
    rotulo(QStringLiteral("Complemento:"), texto(QStringLiteral("COMPLEMENTO")));
    rotulo(QStringLiteral("Bairro:"), texto(QStringLiteral("BAIRRO")), 2, 1);
    ++linha;
    // Cep, DDD, phone, e-mail and CNPJ are created with false, so they are not forced to capitals.
    rotulo(QStringLiteral("Cep:"), texto(QStringLiteral("CEP"), false));
    rotulo(QStringLiteral("Cidade:"), texto(QStringLiteral("MUNICIPIO")), 2, 1);
    ++linha;
    rotulo(QStringLiteral("Estado:"), texto(QStringLiteral("ESTADO")));
    // Two digits of area code and eight of number, shorter than their columns.
    QLineEdit* ddd = texto(QStringLiteral("DDDFONE"), false);
    ddd->setMaxLength(2);
    rotulo(QStringLiteral("DDD:"), ddd, 2, 1);
    ++linha;
    QLineEdit* fone = texto(QStringLiteral("FONE"), false);
    fone->setMaxLength(8);
    rotulo(QStringLiteral("Telefone:"), fone);
    QLineEdit* email = texto(QStringLiteral("EMAIL"), false);
    // The e-mail field is forced to small letters.
    email->setValidator(new Caixa(false, email));
    rotulo(QStringLiteral("E-Mail:"), email, 2, 1);
    ++linha;
    rotulo(QStringLiteral("Filiação:"), texto(QStringLiteral("FILIACAO")));
    ++linha;
    rotulo(QStringLiteral("Razão Social da Empresa Terceirizada (Cont. e S. Juridico):"),
           texto(QStringLiteral("RAZAO_EMPRESA_TERC")));
    ++linha;
    rotulo(QStringLiteral("CNPJ da Empresa Terceirizada: (Cont. Jur.)"),
           texto(QStringLiteral("CNPJ_EMPRESA_TERC"), false));
    // The stretch row below the last field keeps the fields packed at the top of the scroll area.
    grade->setRowStretch(linha + 1, 1);
    // Widgets not made by texto join m_dados here. CodResp is left out, so the modes never enable
    // it.
    m_dados << DBEdit17 << LocEmpresa << DataInicio << DataFim << Panel4 << Panel2;

    // ---- Visualizar
    TabVisualizar = new QWidget;
    auto* titulo = new QLabel(QStringLiteral("Visualizar Cadastros"), TabVisualizar);
    edPesquisar = new QLineEdit(TabVisualizar);
    edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
    edPesquisar->setPlaceholderText(QStringLiteral("Digite para Pesquisar"));
    BtnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), TabVisualizar);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setAutoDefault(false);
    CampoFILTRO = new QComboBox(TabVisualizar);
    CampoFILTRO->setObjectName(QStringLiteral("CampoFILTRO"));
    CampoFILTRO->addItems(kCamposPesquisa);
    CampoFILTRO->setCurrentText(QStringLiteral("NOME"));
    // Updated with the row count by FazSQLResponsavel after each query.
    pnMsg = new QLabel(QStringLiteral(".: 0 Registros encontrados."), TabVisualizar);
    pnMsg->setObjectName(QStringLiteral("pnMsg"));
    // The grid shows m_lista; its current row is what double-click, Alterar and Excluir load from
    // the list tab.
    DBGrid1 = new forms::TDataGrid(&m_lista, TabVisualizar);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setCellStyle(&coresLista);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(edPesquisar, 1);
    pesquisa->addWidget(BtnPesquisar);
    pesquisa->addWidget(new QLabel(QStringLiteral("Campo para Pesquisa:"), TabVisualizar));
    pesquisa->addWidget(CampoFILTRO);
    auto* vis = new QVBoxLayout(TabVisualizar);
    vis->addWidget(titulo);
    vis->addLayout(pesquisa);
    auto* status = new QHBoxLayout;
    status->addWidget(pnMsg);
    status->addStretch(1);
    status->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), TabVisualizar));
    vis->addLayout(status);
    vis->addWidget(DBGrid1, 1);

    // The long form scrolls inside its tab instead of forcing the window to its full height.
    auto* rolagem = new QScrollArea(PageControl);
    rolagem->setWidget(TabCadastro);
    rolagem->setWidgetResizable(true);
    PageControl->addTab(rolagem, QStringLiteral(" Cadastro "));
    PageControl->addTab(TabVisualizar, QStringLiteral(" Visualizar "));

    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BitInserir, BitAlterar, BitExcluir})
        topo->addWidget(b);
    topo->addStretch(1);
    auto* segunda = new QHBoxLayout;
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        segunda->addWidget(b);
    segunda->addStretch(1);
    for (QPushButton* b : {BTNOk, BTNCANCEL, BtnVoltar})
        segunda->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(segunda);
    layout->addWidget(PageControl, 1);
    // Opened at this size, grown by its owner up to the screen until every field is in view.
    resize(726, 540);

    // Each handler runs inside guarded with this window as the owner of any error shown.
    connect(BitInserir, &QPushButton::clicked, this,
            [this] { guarded([this] { BitInsirirClick(); }, this); });
    connect(BitAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BitAlterarClick(); }, this); });
    connect(BitExcluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BitExcluirClick(); }, this); });
    connect(BTNOk, &QPushButton::clicked, this, [this] { guarded([this] { BTNOkClick(); }, this); });
    connect(BTNCANCEL, &QPushButton::clicked, this, [this] { guarded([this] { BTNCANCELClick(); }, this); });
    // Closing goes through done, which abandons an edit in progress and closes both datasets.
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::close);
    // Each navigation button passes its own caption as the direction string that NavegaRegistros
    // compares.
    for (auto [b, d] : {std::pair{BtnPrimeiro, "<<"}, std::pair{BtnAnterior, "<"}, std::pair{BtnProximo, ">"},
                        std::pair{BtnUltimo, ">>"}}) {
        const QString direcao = QString::fromLatin1(d);
        connect(b, &QPushButton::clicked, this,
                [this, direcao] { guarded([this, direcao] { NavegaRegistros(direcao); }, this); });
    }
    connect(BtnPesquisar, &QPushButton::clicked, this,
            [this] { guarded([this] { FazSQLResponsavel(true); }, this); });
    // The list is searched again on every keystroke, not only on the button.
    connect(edPesquisar, &QLineEdit::textChanged, this,
            [this] { guarded([this] { FazSQLResponsavel(true); }, this); });
    // A double-click is ignored while a person is being inserted or altered, so the edited row
    // cannot be replaced.
    connect(DBGrid1, &forms::TDataGrid::rowDoubleClicked, this, [this] {
        if (!m_ciclo.emEdicao())
            guarded([this] { DBGrid1DblClick(); }, this);
    });
    // A click on either tab turns the search on through TabClick.
    connect(PageControl->tabBar(), &QTabBar::tabBarClicked, this, [this] { TabClick(); });
    // The entity check runs only while the edit is enabled, that is, in editing mode.
    forms::onExit(DBEdit17, [this] {
        if (DBEdit17->isEnabled())
            guarded([this] { DBEdit17Exit(); }, this);
    });
    // Leaving the CPF field applies the mask in DBEdit9Exit.
    forms::onExit(campo(QStringLiteral("CPF")), [this] { guarded([this] { DBEdit9Exit(); }, this); });
    connect(LocEmpresa, &QToolButton::clicked, this,
            [this] { guarded([this] { LocEmpresaClick(); }, this); });
    // Any state other than Consulta counts as editing and enables the data fields.
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this, [this](forms::CicloCadastro::Estado estado) {
        if (estado == forms::CicloCadastro::Estado::Consulta)
            modoConsulta();
        else
            modoEdicao();
    });
    // Starts in consultation so the widgets are in that mode before the window is shown.
    m_ciclo.consulta();
}

TFrmCadResponsavel::~TFrmCadResponsavel() = default;

// Makes a line edit named "Db" plus the column, forced to capitals unless maiusculas is false. It
// binds the edit to its column and registers it in m_campos, under the column name, and in
// m_dados.
QLineEdit* TFrmCadResponsavel::texto(const QString& field, bool maiusculas) {
    auto* e = new QLineEdit(TabCadastro);
    e->setObjectName(QStringLiteral("Db") + field);
    if (maiusculas)
        e->setValidator(new Caixa(true, e));
    forms::moveFocusWithKeys(e);
    m_binder.bind(e, field);
    m_campos.insert(field, e);
    m_dados << e;
    return e;
}

// Cleanup runs inside guarded, so a failure in it is reported and the dialog still closes.
// abandona drops an unsaved insert or alteration first.
void TFrmCadResponsavel::done(int result) {
    guarded(
        [this] {
            m_ciclo.abandona();
            m_resp.close();
            m_lista.close();
        },
        this);
    QDialog::done(result);
}

void TFrmCadResponsavel::erro(const QString& prefixo, const QString& mensagem) {
    MessageBox::show({QMessageBox::Critical,
                      QStringLiteral("Atenção"),
                      prefixo + mensagem,
                      QMessageBox::Ok,
                      QMessageBox::Ok,
                      {}},
                     this);
}

// Only a duplicate key gets its own text, built from the key pair now in m_resp; any other failure
// shows the failure's own message.
QString TFrmCadResponsavel::motivoDaFalha(const forms::CicloCadastro::Falha& falha) const {
    if (!falha.chaveRepetida())
        return falha.mensagem();
    const QString codigo = m_resp.asString(QStringLiteral("CODIGO"));
    const QString empresa = m_resp.asString(QStringLiteral("EMPRESA"));
    // A new person's code is the next free one when "Inserir" was clicked: another user took it since.
    if (m_ciclo.estado() == forms::CicloCadastro::Estado::Inclusao)
        return QStringLiteral(
                   "O código %1 já é de outro responsável da entidade %2, incluído por outro usuário "
                   "enquanto este era digitado. Cancele e use \"Inserir\" de novo para receber um novo "
                   "código.")
            .arg(codigo, empresa);
    // When altering, the duplicate comes from moving the person to an entity that already has this
    // code.
    return QStringLiteral(
               "A entidade %2 já tem um responsável de código %1. Escolha outra entidade ou cancele a "
               "alteração.")
        .arg(codigo, empresa);
}

// Fields are locked, navigation and the record buttons are on, and Ok/Cancel are off. The search
// is cleared and turned off with no column chosen; clearing a non-empty search fires textChanged,
// which reloads the list unfiltered.
void TFrmCadResponsavel::modoConsulta() {
    for (QWidget* w : m_dados)
        w->setEnabled(false);
    CodResp->setEnabled(false);
    for (QPushButton* b :
         {BitInserir, BitAlterar, BitExcluir, BtnVoltar, BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setEnabled(true);
    BTNOk->setEnabled(false);
    BTNCANCEL->setEnabled(false);
    DBGrid1->setEnabled(true);
    // The search waits for a click on a tab.
    edPesquisar->clear();
    edPesquisar->setEnabled(false);
    CampoFILTRO->setEnabled(false);
    CampoFILTRO->setCurrentIndex(-1);
    m_binder.setAutoEdit(false);
    m_binder.refresh();
}

// The reverse of modoConsulta: fields open, every record and navigation button and the grid
// locked, only Ok and Cancel available.
void TFrmCadResponsavel::modoEdicao() {
    for (QWidget* w : m_dados)
        w->setEnabled(true);
    CodResp->setEnabled(false);
    for (QPushButton* b :
         {BitInserir, BitAlterar, BitExcluir, BtnVoltar, BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setEnabled(false);
    BTNOk->setEnabled(true);
    BTNCANCEL->setEnabled(true);
    DBGrid1->setEnabled(false);
    m_binder.setAutoEdit(true);
    m_binder.refresh();
}

// Turns the search back on with NOME as the column, because modoConsulta left the column
// unselected.
void TFrmCadResponsavel::TabClick() {
    edPesquisar->setEnabled(true);
    CampoFILTRO->setEnabled(true);
    CampoFILTRO->setCurrentText(QStringLiteral("NOME"));
}

// The import runs before the list is filled, so imported people appear in it. A failed import only
// warns, and the window still opens.
void TFrmCadResponsavel::FormShow() {
    PageControl->setCurrentIndex(0);
    const ImportacaoResponsaveis importacao = FazImportacaoTabEmpresa(m_dm);
    if (!importacao.erro.isEmpty())
        MessageBox::show({QMessageBox::Warning,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Os responsáveis da tabela de entidades não foram importados:\r") +
                              importacao.erro +
                              QStringLiteral("\rNada foi gravado; a importação será feita de "
                                             "novo na próxima abertura."),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
    m_lista.setConnection(&m_dm.Conexao());
    m_resp.setConnection(&m_dm.Conexao());
    FazSQLResponsavel(false);
    m_ciclo.consulta();
}

// Filters only when asked to, with non-empty text and a column from kCamposPesquisa. A combo at
// index -1 has empty text, so it gives the whole table.
void TFrmCadResponsavel::FazSQLResponsavel(bool filtro) {
    const QString texto = edPesquisar->text();
    const QString campoPesquisa = CampoFILTRO->currentText();
    const bool filtra = filtro && !funcoes::Empty(texto) && kCamposPesquisa.contains(campoPesquisa);
    // The column comes from the fixed list; the text travels as a bound value, searched as typed.
    const QString condicao =
        filtra
            ? QStringLiteral(" WHERE upper(CAST(%1 AS VARCHAR(60))) LIKE ? ESCAPE '\\' ").arg(campoPesquisa)
            : QStringLiteral(" ");
    m_lista.close();
    m_lista.setConnection(&m_dm.Conexao());
    // Ordered by entity, then code, so navigation walks each entity's people in code order.
    m_lista.setCommandText(QStringLiteral("SELECT   EMPRESA, CODIGO, CPF, NOME, TIPO_RELAT as CARGO FROM "
                                          "RESPONSAVEIS ") +
                           condicao + QStringLiteral("ORDER BY 1,2,3,4,5 "));
    m_lista.clearParams();
    if (filtra)
        m_lista.setParams({QStringLiteral("%") + escapaLike(texto.toUpper()) + QStringLiteral("%")});
    m_lista.open();
    // The first row becomes current and the grid scrolls to it.
    m_lista.first();
    DBGrid1->showCurrentRow();
    pnMsg->setText(QStringLiteral(".: ") + QString::number(m_lista.recordCount()) +
                   QStringLiteral(" Registros encontrados."));
}

// Reopens m_resp on one key pair and refreshes the bound fields. BitInsirirClick passes 0 and 0 to
// get the dataset ready for a new row.
void TFrmCadResponsavel::abrePessoa(const QVariant& empresa, const QVariant& codigo) {
    m_resp.close();
    m_resp.setConnection(&m_dm.Conexao());
    m_resp.setParam(QStringLiteral("EMPRESA"), empresa);
    m_resp.setParam(QStringLiteral("CODIGO"), codigo);
    m_resp.open();
    m_resp.first();
    m_binder.refresh();
}

// True only when m_resp is open and positioned on a row.
bool TFrmCadResponsavel::pessoaCarregada() const {
    return m_resp.isActive() && m_resp.recNo() >= 0;
}

// Does nothing when the list is closed or has no current row.
void TFrmCadResponsavel::carregaLinhaDaLista() {
    if (!m_lista.isActive() || m_lista.recNo() < 0)
        return;
    abrePessoa(m_lista.value(QStringLiteral("EMPRESA")), m_lista.value(QStringLiteral("CODIGO")));
}

void TFrmCadResponsavel::mostraNomeEntidade() {
    const auto nome =
        funcoes::Empty(DBEdit17->text()) ? std::nullopt : forms::nomeEntidade(m_dm, DBEdit17->text());
    LABELEMPRESA->setText(nome.value_or(QString()));
}

void TFrmCadResponsavel::DBGrid1DblClick() {
    if (!m_lista.isActive() || m_lista.recNo() < 0)
        return;
    carregaLinhaDaLista();
    PageControl->setCurrentIndex(0);
    mostraNomeEntidade();
}

// The code is taken before the insert starts and written into the new row, so the form shows it at
// once. If another user saves that code first, the save fails with the duplicate message from
// motivoDaFalha.
void TFrmCadResponsavel::BitInsirirClick() {
    PageControl->setCurrentIndex(0);
    abrePessoa(0, 0);
    const int codigo = AchaProxRegistro(m_dm);
    m_ciclo.incluir();
    m_resp.setValue(QStringLiteral("CODIGO"), codigo);
    m_binder.refresh();
    LABELEMPRESA->setText(QStringLiteral("???"));
    DBEdit17->setFocus();
}

// From the list tab the chosen row is loaded first; with no person loaded nothing happens.
void TFrmCadResponsavel::BitAlterarClick() {
    if (PageControl->currentIndex() == 1)
        DBGrid1DblClick();
    if (!pessoaCarregada())
        return;
    mostraNomeEntidade();
    m_ciclo.alterar();
    m_binder.refresh();
    campo(QStringLiteral("NOME"))->setFocus();
}

// An entity is required. A CPF is optional, but when typed its digits must pass the CPF check, so
// a masked CNPJ or CEI is refused here. A role is required.
void TFrmCadResponsavel::BTNOkClick() {
    if (funcoes::Empty(DBEdit17->text())) {
        MessageBox::showMessage(QStringLiteral("Código da Empresa do Responsável precisa ser Informado!"),
                                this);
        DBEdit17->setFocus();
        return;
    }
    QLineEdit* cpf = campo(QStringLiteral("CPF"));
    if (!funcoes::Empty(cpf->text()) && !funcoes::CPF(funcoes::OnlyDigit(cpf->text()))) {
        MessageBox::showMessage(QStringLiteral("CPF do Responsável Inválido!"), this);
        cpf->setFocus();
        return;
    }
    if (funcoes::Empty(ComboTipoRelat->currentText())) {
        MessageBox::showMessage(QStringLiteral("Tipo de Cargo necessário informar!"), this);
        ComboTipoRelat->setFocus();
        return;
    }
    // On failure the message is shown and the person stays in editing mode; on success the list is
    // reloaded unfiltered.
    const bool gravado = m_ciclo.gravaEdicao(m_binder, {}, [this](const forms::CicloCadastro::Falha& falha) {
        erro(kErroSalvar, motivoDaFalha(falha));
    });
    if (!gravado)
        return;
    FazSQLResponsavel(false);
    // The saved person stays the list's row: "Alterar" on the list opens that person.
    if (m_lista.locate(QStringLiteral("EMPRESA;CODIGO"),
                       {m_resp.value(QStringLiteral("EMPRESA")), m_resp.value(QStringLiteral("CODIGO"))}))
        DBGrid1->showCurrentRow();
}

// Cancelling drops the edit through the cycle and blanks the entity name.
void TFrmCadResponsavel::BTNCANCELClick() {
    m_ciclo.cancelar();
    LABELEMPRESA->clear();
}

// From the list tab the chosen row is loaded first. With no person loaded, the window only goes
// back to consultation and reloads the list.
void TFrmCadResponsavel::BitExcluirClick() {
    if (PageControl->currentIndex() == 1)
        DBGrid1DblClick();
    if (pessoaCarregada()) {
        // Refused: the person is still in the table and stays shown.
        const bool excluido = m_ciclo.excluir([this](const forms::CicloCadastro::Falha& falha) {
            // The fields are refreshed only when the refusal did not come from an exception.
            if (!falha.excecao)
                m_binder.refresh();
            erro(kErroExcluir, falha.mensagem());
        });
        if (!excluido)
            return;
        LABELEMPRESA->clear();
        MessageBox::showMessage(QStringLiteral("Responsável excluido com Sucesso!"), this);
    }
    // Back to consultation, with the list reloaded so the deleted person leaves it.
    m_ciclo.consulta();
    FazSQLResponsavel(false);
}

// Reopens the list if needed and places its cursor on the loaded person by CODIGO alone, which is
// enough because codes come from the table-wide maximum. It then moves the cursor and loads that
// row.
void TFrmCadResponsavel::NavegaRegistros(const QString& direcao) {
    try {
        if (!m_lista.isActive())
            FazSQLResponsavel(false);
        if (pessoaCarregada())
            m_lista.locate(QStringLiteral("CODIGO"), {m_resp.value(QStringLiteral("CODIGO"))});
        if (direcao == QLatin1String("<<"))
            m_lista.first();
        else if (direcao == QLatin1String("<"))
            m_lista.prior();
        else if (direcao == QLatin1String(">"))
            m_lista.next();
        else
            m_lista.last();
        DBGrid1->showCurrentRow();
        carregaLinhaDaLista();
        mostraNomeEntidade();
        // Loading another person always ends in consultation mode.
        m_ciclo.consulta();
    } catch (const db::Error& e) {
        // A lost connection goes to the caller; any other database error becomes a message box.
        if (e.isConnectionLost())
            throw;
        MessageBox::critical(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), this);
    }
}

// A known entity code shows its name; an unknown one opens the picker.
void TFrmCadResponsavel::DBEdit17Exit() {
    if (funcoes::Empty(DBEdit17->text()))
        return;
    if (const auto nome = forms::nomeEntidade(m_dm, DBEdit17->text()))
        LABELEMPRESA->setText(*nome);
    else
        LocEmpresaClick();
}

// The picked code is written into the edit and then committed to the binder so m_resp receives it.
// Focus returns to the edit only while it is enabled.
void TFrmCadResponsavel::LocEmpresaClick() {
    shell::ui::TFrmLocEmpresa pick(m_dm, this);
    if (pick.exec() == QDialog::Accepted) {
        DBEdit17->setText(QString::number(pick.EMPRESA()));
        LABELEMPRESA->setText(pick.NOME());
        m_binder.commitControl(DBEdit17);
    }
    if (DBEdit17->isEnabled())
        DBEdit17->setFocus();
}

// Skipped when the field is empty or locked. The binder is committed only when masking changed the
// text.
void TFrmCadResponsavel::DBEdit9Exit() {
    QLineEdit* cpf = campo(QStringLiteral("CPF"));
    if (funcoes::Empty(cpf->text()) || !cpf->isEnabled())
        return;
    const QString mascarado = funcoes::MascaraCnpjCpfCei(cpf->text());
    if (mascarado != cpf->text()) {
        cpf->setText(mascarado);
        m_binder.commitControl(cpf);
    }
}

}  // namespace karvo::config
