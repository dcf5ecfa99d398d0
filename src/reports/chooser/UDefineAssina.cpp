/*
 * Builds and runs a dialog that edits the three report signatures (left, centre, right) of one
 * entity; each slot has a show switch, an officer-type list and name, position and CPF edits. Each
 * show normalises VarCodEMP, labels the entity from TABEMPRESA and loads every slot from the
 * signature store. Picking a type in a slot's list either copies that officer's columns from the
 * entity's TABEMPRESA row or, for the empty type, reloads that slot from the store. Confirmar
 * writes all three slots into the entity's store row, adding the row when absent, and saves the
 * store. VarCodEMP must be set before the window is shown, since every read and write is keyed on
 * it.
 */
#include "reports/chooser/UDefineAssina.h"

#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/uAppException.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::reports {

namespace {

// The TABEMPRESA columns of each officer type (row of tiposAssinatura): name, position, CPF.
struct ColunasOficial {
    const char* nome;
    const char* cargo;
    const char* cpf;
};
// Row i holds the columns for tiposAssinatura() row i+1, because the empty row 0 has no officer;
// Retorna_Assinatura therefore indexes with tipo - 1 (CONTADOR, type 2, reads NOME_CONT,
// CARGO_CONTADOR, CPF_CONT).
const ColunasOficial kOficiais[] = {
    {"NOME_AUTORID", "CARGO_AUTORID", "CPF_AUTORID"}, {"NOME_CONT", "CARGO_CONTADOR", "CPF_CONT"},
    {"NOME_TESOU", "CARGO_TESOU", "CPF_TESOU"},       {"NOME_ORDENA", "CARGO_ORDENA", "CPF_ORDENA"},
    {"NOME_FINAN", "CARGO_FINAN", "CPF_FINAN"},
};

// Letters typed appear in capitals.
void maiusculas(QLineEdit* edit) {
    // textEdited fires only on user edits, so the setText below does not retrigger this handler;
    // the cursor is restored because setText moves it to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}

}  // namespace

const QStringList& TFDefineAssina::tiposAssinatura() {
    // The index of each entry is what BtnConfirmaClick stores as TIPO_ and what
    // AchaAssinaturaManual restores, so reordering this list changes the meaning of stored rows.
    static const QStringList tipos{QString(),
                                   QStringLiteral("AUTORIDADE"),
                                   QStringLiteral("CONTADOR"),
                                   QStringLiteral("TESOUREIRO"),
                                   QStringLiteral("AUTORIZADOR DE DESPESA"),
                                   QStringLiteral("SECRETÁRIO DE FINANÇAS")};
    return tipos;
}

TFDefineAssina::TFDefineAssina(shell::ServicosRelatorio& servicos, QWidget* owner)
    : QDialog(owner), m_servicos(servicos) {
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QStringLiteral("Definições de Assinaturas para os Relatórios"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    titulo->setFont(f);
    LabEMP = new QLabel(this);
    LabEMP->setObjectName(QStringLiteral("LabEMP"));

    const QString posicoes[] = {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")};
    const QString titulos[] = {QStringLiteral("Assinatura da Esquerda"),
                               QStringLiteral("Assinatura do Centro"),
                               QStringLiteral("Assinatura da Direita")};
    auto* paineis = new QHBoxLayout;
    // Slot i takes its store field suffix from shell::posicoesAssinatura() at the same index, so
    // that list must follow the order ESQ, CEN, DIR used here.
    for (int i = 0; i < 3; ++i) {
        m_slots[i].posicao = posicoes[i];
        m_slots[i].campo = shell::posicoesAssinatura().at(i);
        paineis->addWidget(criaSlot(m_slots[i], titulos[i]));
    }
    CheckESQ = m_slots[0].check;
    CheckCEN = m_slots[1].check;
    CheckDIR = m_slots[2].check;
    ComboTipoESQ = m_slots[0].tipo;
    ComboTipoCEN = m_slots[1].tipo;
    ComboTipoDIR = m_slots[2].tipo;
    EdtNomeESQ = m_slots[0].nome;
    EdtCargoESQ = m_slots[0].cargo;
    EdtCpfESQ = m_slots[0].cpf;
    EdtNomeCEN = m_slots[1].nome;
    EdtCargoCEN = m_slots[1].cargo;
    EdtCpfCEN = m_slots[1].cpf;
    EdtNomeDIR = m_slots[2].nome;
    EdtCargoDIR = m_slots[2].cargo;
    EdtCpfDIR = m_slots[2].cpf;

    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // Auto-default is off so that Enter in an edit presses neither Confirmar nor Fechar.
    BtnConfirma->setAutoDefault(false);
    BtnFechar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(LabEMP);
    layout->addLayout(paineis);
    layout->addLayout(botoes);
    // The dialog stays fixed at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QGroupBox* TFDefineAssina::criaSlot(Slot& s, const QString& titulo) {
    s.painel = new QGroupBox(titulo, this);
    s.check = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), s.painel);
    s.check->setObjectName(QStringLiteral("Check") + s.posicao);
    s.check->setChecked(true);
    s.tipo = new QComboBox(s.painel);
    s.tipo->setObjectName(QStringLiteral("ComboTipo") + s.posicao);
    s.tipo->addItems(tiposAssinatura());
    s.nome = new QLineEdit(s.painel);
    s.cargo = new QLineEdit(s.painel);
    s.cpf = new QLineEdit(s.painel);
    s.nome->setObjectName(QStringLiteral("EdtNome") + s.posicao);
    s.cargo->setObjectName(QStringLiteral("EdtCargo") + s.posicao);
    s.cpf->setObjectName(QStringLiteral("EdtCpf") + s.posicao);
    s.nome->setMaxLength(200);
    s.cargo->setMaxLength(200);
    // Name and position accept up to 200 characters, the CPF up to 20.
    s.cpf->setMaxLength(20);
    for (QLineEdit* e : {s.nome, s.cargo, s.cpf})
        maiusculas(e);
    auto* form = new QFormLayout(s.painel);
    form->addRow(s.check);
    form->addRow(QStringLiteral("Redefinir para:"), s.tipo);
    form->addRow(QStringLiteral("Nome:"), s.nome);
    form->addRow(QStringLiteral("Cargo:"), s.cargo);
    form->addRow(QStringLiteral("CPF:"), s.cpf);
    // Wide enough to read a full name or position (they hold up to 200 characters).
    for (QLineEdit* e : {s.nome, s.cargo})
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 46);
    s.painel->setMinimumWidth(280);
    // Only a choice of the user changes the slot (loading the stored row sets the list quietly).
    const QString posicao = s.posicao;
    // The position is copied into the lambda by value, so the handler depends only on that text
    // and the combo pointer, not on the Slot reference.
    connect(s.tipo, &QComboBox::activated, this,
            [this, posicao, combo = s.tipo] { Retorna_Assinatura(posicao, combo->currentText()); });
    return s.painel;
}

// Finds a slot by its position text; an unknown position falls back to the left slot instead of
// failing.
TFDefineAssina::Slot& TFDefineAssina::slot(const QString& posicao) {
    for (Slot& s : m_slots) {
        if (s.posicao == posicao)
            return s;
    }
    return m_slots[0];
}

void TFDefineAssina::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The load runs on every show, so reopening the window rereads the entity label and the stored
    // signatures.
    shell::ui::guarded([this] { FormShow(); }, this);
}

void TFDefineAssina::FormShow() {
    VarCodEMP = shell::codigoEntidade(VarCodEMP);
    const QString linha = QStringLiteral(" Empresa: ") + VarCodEMP;
    // The label starts as consolidated and changes to the entity's name only when a TABEMPRESA row
    // is found; code "0" skips the query and keeps the consolidated label.
    LabEMP->setText(linha + QStringLiteral(" - Consolidado. "));
    if (VarCodEMP != QLatin1String("0")) {
        db::Connection& c = m_servicos.dm().Conexao();
        db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"));
        // toInt() gives 0 for text that is not a number, so such a code simply finds no row.
        s.execute(tr, {VarCodEMP.toInt()});
        if (s.next()) {
            LabEMP->setText(linha + QStringLiteral(" - ") + s.value(0).toString());
            s.close();
        }
        tr.commit();
    }
    // An empty position loads all three slots, including their type lists.
    AchaAssinaturaManual(QString());
}

void TFDefineAssina::AchaAssinaturaManual(const QString& posicao) {
    m_servicos.abrirAssinaturas();
    dataset::DataSet& store = m_servicos.CdsAssinatura();
    // locate positions the store on the entity's row; without a row, each slot is reset to shown,
    // with empty edits and type 0.
    const bool achou = store.locate(QStringLiteral("COD_EMPRESA"), {VarCodEMP});
    for (Slot& s : m_slots) {
        // When a position is given, only that slot is refreshed, and its type list keeps the
        // user's choice.
        if (!posicao.isEmpty() && s.posicao != posicao)
            continue;
        if (achou) {
            s.check->setChecked(store.asBool(QStringLiteral("FAZ_") + s.campo));
            s.nome->setText(store.asString(QStringLiteral("NOME_") + s.campo));
            s.cargo->setText(store.asString(QStringLiteral("CARGO_") + s.campo));
            s.cpf->setText(store.asString(QStringLiteral("CPF_") + s.campo));
        } else {
            s.check->setChecked(true);
            s.nome->clear();
            s.cargo->clear();
            s.cpf->clear();
        }
        if (posicao.isEmpty()) {
            const int tipo = achou ? store.asInt(QStringLiteral("TIPO_") + s.campo) : 0;
            // A stored type outside the list's range (for example 7 against six rows) falls back
            // to 0, the empty type.
            s.tipo->setCurrentIndex(tipo >= 0 && tipo < s.tipo->count() ? tipo : 0);
        }
    }
}

void TFDefineAssina::Retorna_Assinatura(const QString& posicao, const QString& Cargo) {
    // indexOf gives -1 for unknown text and 0 for the empty row; in both cases the slot reloads
    // from the store instead of reading officers.
    const int tipo = static_cast<int>(tiposAssinatura().indexOf(Cargo));
    if (tipo <= 0) {
        AchaAssinaturaManual(posicao);
        return;
    }
    const ColunasOficial& col = kOficiais[tipo - 1];
    QVariantMap linha;
    {
        db::Connection& c = m_servicos.dm().Conexao();
        db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
        // SELECT * because the columns needed depend on the chosen type; the row is kept as a map
        // keyed by column name and read through the kOficiais names.
        db::Statement s(c, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"));
        s.execute(tr, {VarCodEMP.toInt()});
        if (s.next()) {
            linha = shell::rowValues(s);
            s.close();
        }
        tr.commit();
    }
    // With no TABEMPRESA row for the entity, the slot goes back to its stored values rather than
    // being cleared.
    if (linha.isEmpty()) {
        AchaAssinaturaManual(posicao);
        return;
    }
    Slot& s = slot(posicao);
    s.nome->setText(linha.value(QString::fromLatin1(col.nome)).toString());
    s.cargo->setText(linha.value(QString::fromLatin1(col.cargo)).toString());
    s.cpf->setText(linha.value(QString::fromLatin1(col.cpf)).toString());
}

void TFDefineAssina::BtnConfirmaClick() {
    const bool salvo = shell::ui::guarded(
        [this] {
            m_servicos.abrirAssinaturas();
            dataset::DataSet& store = m_servicos.CdsAssinatura();
            // The existing row is edited or a new one is appended, so the store keeps a single row
            // per entity.
            if (store.locate(QStringLiteral("COD_EMPRESA"), {VarCodEMP}))
                store.edit();
            else
                store.append();
            store.setValue(QStringLiteral("COD_EMPRESA"), VarCodEMP);
            for (const Slot& s : m_slots) {
                store.setValue(QStringLiteral("FAZ_") + s.campo, s.check->isChecked());
                store.setValue(QStringLiteral("NOME_") + s.campo, s.nome->text());
                store.setValue(QStringLiteral("CARGO_") + s.campo, s.cargo->text());
                store.setValue(QStringLiteral("CPF_") + s.campo, s.cpf->text());
                // The list index is stored, not the text; on load, AchaAssinaturaManual maps it
                // back through the same list.
                store.setValue(QStringLiteral("TIPO_") + s.campo, s.tipo->currentIndex());
            }
            // The row is posted and the change log merged before salvarAssinaturas writes the
            // store.
            store.post();
            store.mergeChangeLog();
            m_servicos.salvarAssinaturas();
        },
        this);
    // The success message appears only when guarded returns true for the whole block.
    if (salvo)
        ui::MessageBox::showMessage(QStringLiteral("Salvo com Sucesso!"), this);
}

}  // namespace karvo::reports
