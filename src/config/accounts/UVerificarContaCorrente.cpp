/*
 * Compares the bank accounts in CTB1213.txt with an entity's DESCON accounts, per source of funds,
 * and shows the two side by side in one grid. comparaContas pairs file lines with database
 * accounts into LinhaComparacao rows. BtnVerificarClick reads the file and loads the accounts in a
 * read-only transaction. It builds each account's identity with identidadeCtb, then refills the
 * in-memory dataset m_temp. m_temp's fifteen columns come from kColunas: the file side comes
 * first, then the database side in mirrored order. FormShow must run before BtnVerificarClick,
 * because it fills and enables the entity combo.
 */
#include "config/accounts/UVerificarContaCorrente.h"

#include "forms/GradeCorrelacao.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using dataset::FieldDef;
using dataset::FieldType;
using karvo::ui::FileDialog;
using karvo::ui::MessageBox;
using shell::ui::guarded;

// Every file line becomes a row, in file order. Each account then claims the first file row that
// no account has claimed yet and that has equal bank, agency, account, check digit, account type
// and source. If there is no such row, the account is added at the end with the file side empty.
// For example, two identical file lines and one matching account give one paired row and one
// file-only row. No row ever carries two accounts.
QList<LinhaComparacao> comparaContas(const QList<anterior::LinhaCtb>& arquivo,
                                     const QList<ContaComparada>& contas) {
    QList<LinhaComparacao> linhas;
    for (const anterior::LinhaCtb& l : arquivo) {
        LinhaComparacao c;
        c.temArquivo = true;
        c.banco1 = l.banco;
        c.agencia1 = l.agencia;
        c.conta1 = l.conta;
        c.dv1 = l.digVerif;
        c.tipo1 = l.tipoConta;
        c.fr1 = l.fonte;
        c.saldoFinal = l.saldoFinal;
        linhas.append(c);
    }
    for (const ContaComparada& conta : contas) {
        LinhaComparacao* alvo = nullptr;
        for (LinhaComparacao& c : linhas)
            if (c.temArquivo && !c.temBanco && c.banco1 == conta.id.banco && c.agencia1 == conta.id.agencia &&
                c.conta1 == conta.id.conta && c.dv1.trimmed() == conta.id.digVerif &&
                c.tipo1 == conta.id.tipoConta && c.fr1 == conta.fonte) {
                alvo = &c;
                break;
            }
        if (!alvo) {
            linhas.append(LinhaComparacao());
            alvo = &linhas.last();
        }
        alvo->temBanco = true;
        alvo->banco2 = conta.id.banco;
        alvo->agencia2 = conta.id.agencia;
        alvo->conta2 = conta.id.conta;
        alvo->dv2 = conta.id.digVerif;
        alvo->tipo2 = conta.id.tipoConta;
        alvo->fr2 = conta.fonte;
        alvo->saldoInicial = conta.saldoInicial;
        alvo->conta = conta.conta;
    }
    return linhas;
}

namespace {

// Indexes 0 to 6 are the file side, ending with SALDOFINAL. Indexes 7 to 14 are the database side,
// starting with SALDOINICIAL; the cell style below relies on this split.
const char* const kColunas[] = {"BANCO1", "AGENCIA1",       "CONTACORRENTE1", "DV1",    "TIPOCONTA1",
                                "FR1",    "SALDOFINAL",     "SALDOINICIAL",   "FR2",    "TIPOCONTA2",
                                "DV2",    "CONTACORRENTE2", "AGENCIA2",       "BANCO2", "CONTA"};

QList<FieldDef> camposComparacao() {
    // A width of 0 marks the two balance columns, which become decimals with 18 digits and scale
    // 2. Every other entry is the size of a fixed-width text field. The array has the same fifteen
    // entries as kColunas, which the loop bound assumes.
    const int larguras[] = {3, 4, 12, 1, 2, 6, 0, 0, 6, 2, 1, 12, 4, 3, 12};
    QList<FieldDef> campos;
    for (int i = 0; i < 15; ++i) {
        FieldDef f;
        f.name = QString::fromLatin1(kColunas[i]);
        if (larguras[i] == 0) {
            f.type = FieldType::Decimal;
            f.size = 18;
            f.scale = 2;
        } else {
            f.type = FieldType::FixedString;
            f.size = larguras[i];
        }
        campos.append(f);
    }
    return campos;
}

}  // namespace

TFrmVerificarContaCorrente::TFrmVerificarContaCorrente(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmVerificarContaCorrente"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // The dataset is created once here and emptied on each run.
    m_temp.createDataSet(camposComparacao());

    auto* titulo =
        forms::faixaTitulo(QStringLiteral("Verificar Conta Corrente enviada ao KARVO com o GALM"), this);
    ComboTipoENT = new QComboBox(this);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(380);
    ComboTipoENT->setEnabled(false);
    edtLocal = new QLineEdit(this);
    edtLocal->setObjectName(QStringLiteral("edtLocal"));
    edtLocal->setReadOnly(true);
    BtnLocal = new QToolButton(this);
    BtnLocal->setObjectName(QStringLiteral("BtnLocal"));
    BtnLocal->setText(QStringLiteral("..."));
    BtnVerificar = new QPushButton(QStringLiteral("Verificar"), this);
    BtnVerificar->setObjectName(QStringLiteral("BtnVerificar"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    DBGrid1 = new forms::TDataGrid(&m_temp, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<dataset::DataSetModel::Column> colunas;
    for (const char* c : kColunas)
        colunas.append({QString::fromLatin1(c), QString::fromLatin1(c)});
    DBGrid1->setColumns(colunas);
    DBGrid1->setSortOnTitleClick(true);
    const forms::TDataGrid::CellStyle padrao = forms::TDataGrid::standardStyle();
    // The database's side in pale green.
    DBGrid1->setCellStyle([padrao](const DataSet& t, int row, int column, bool selected) {
        // Index 7 (SALDOINICIAL) onward is painted pale green even when selected. The other
        // columns keep the standard style.
        if (column >= 7)
            return forms::CellColors{QColor(192, 220, 192), Qt::black};
        return padrao(t, row, column, selected);
    });

    auto* legenda = new QLabel(
        QStringLiteral(
            "Esta verificação tem como referência analisar os saldos das contas bancárias enviadas ao "
            "KARVO em Dezembro do Exercício Anterior, e comparar com o Saldo Inicial implantado em Janeiro "
            "no GALM.\nPOR FONTE DE RECURSO."),
        this);
    legenda->setWordWrap(true);
    auto* txt = new QLabel(QStringLiteral("Informações do TXT"), this);
    txt->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    auto* galm = new QLabel(QStringLiteral("Informações do GALM"), this);
    galm->setStyleSheet(QStringLiteral("QLabel { background: rgb(192, 220, 192); }"));

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    linha1->addWidget(ComboTipoENT, 1);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(new QLabel(QStringLiteral("Local do arquivo:"), this));
    linha2->addWidget(edtLocal, 1);
    linha2->addWidget(BtnLocal);
    linha2->addWidget(new QLabel(QStringLiteral("CTB1213.txt"), this));
    linha2->addWidget(BtnVerificar);
    linha2->addWidget(BtnFechar);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(txt);
    rodape->addWidget(galm);
    rodape->addWidget(legenda, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(linha1);
    layout->addLayout(linha2);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(rodape);
    resize(1000, 600);

    connect(BtnLocal, &QToolButton::clicked, this, [this] { guarded([this] { BtnLocalClick(); }, this); });
    connect(BtnVerificar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnVerificarClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmVerificarContaCorrente::~TFrmVerificarContaCorrente() {
    // The grid is deleted before m_temp is destroyed, so it never refers to a dataset that no
    // longer exists.
    delete DBGrid1;
}

void TFrmVerificarContaCorrente::FormShow() {
    forms::preencheEntidades(ComboTipoENT, m_dm);
    // The combo stays disabled until this runs. Before then, BtnVerificarClick finds no entity and
    // stops.
    ComboTipoENT->setEnabled(true);
}

void TFrmVerificarContaCorrente::BtnLocalClick() {
    const QString pasta = FileDialog::getExistingDirectory(
        this, QStringLiteral("Local do arquivo CTB1213.txt"), edtLocal->text());
    if (!pasta.isEmpty())
        edtLocal->setText(QDir::toNativeSeparators(pasta + u'/'));
}

void TFrmVerificarContaCorrente::BtnVerificarClick() {
    const std::optional<int> empresa = forms::entidadeEscolhida(ComboTipoENT);
    if (!empresa) {
        MessageBox::warning(QStringLiteral("Atenção"),
                            QStringLiteral("Entidade não foi informado! Verifique!"), this);
        return;
    }
    // The same trimmed CONTATCE is passed to identidadeCtb for every account.
    const QString contaTce = m_dm.Cliente().CONTATCE.trimmed();

    QList<anterior::LinhaCtb> arquivo;
    const std::optional<anterior::Arquivo> lido =
        anterior::leArquivo(edtLocal->text().trimmed(), QStringLiteral("CTB1213.txt"));
    // A missing file does not stop the check. arquivo stays empty, so every grid row shows only
    // the database side.
    if (!lido) {
        MessageBox::showMessage(
            QStringLiteral("Atenção! No Local Indicado, Não Achou o Arquivo CTB1213.txt !\rTecle OK "
                           "para continuar a verificação!"),
            this);
    } else {
        QStringList erros;
        arquivo = anterior::linhasCtb(lido->linhas, &erros);
        // Unverified lines are reported, and the comparison continues with the lines that
        // linhasCtb did return.
        if (!erros.isEmpty())
            MessageBox::warning(QStringLiteral("Atenção"),
                                QStringLiteral("Linhas do arquivo não verificadas:\r") + erros.join(u'\r'),
                                this);
    }

    QList<ContaComparada> contas;
    {
        // The transaction only reads. It is committed as soon as the query has run, and the loop
        // that follows only reads from rows.
        db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
        const generator::analise::Linhas rows(
            tx,
            QStringLiteral(
                "SELECT A.CONTA, A.CLASSPI, A.BANCO, A.AGENCIA, A.AGENCIA_XML, A.CONTA_XML, A.DV_CONTA_XML, "
                "A.FONGRUPO || A.FONCODIGO || A.VINGRUPO AS CODFONTERECURSO, A.SALDOINICIAL "
                "FROM DESCON A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA WHERE B.EMPRESA = ? "
                "ORDER BY A.CONTA"),
            {*empresa});
        tx.commit();
        for (int i = 0; i < rows.count(); ++i) {
            const auto v = [&](const char* c) { return rows.value(i, QString::fromLatin1(c)); };
            generator::ctb::ContaRegistro r{v("CLASSPI").toString(),     v("BANCO").toString(),
                                            v("AGENCIA").toString(),     v("AGENCIA_XML").toString(),
                                            v("CONTA").toString(),       v("CONTA_XML").toString(),
                                            v("DV_CONTA_XML").toString()};
            const QVariant saldo = v("SALDOINICIAL");
            contas.append({v("CONTA").toString(), v("CODFONTERECURSO").toString(),
                           saldo.isNull() ? Decimal() : saldo.value<Decimal>(),
                           generator::ctb::identidadeCtb(r, contaTce)});
        }
    }

    // Emptying first makes each run replace the grid's contents instead of adding to them.
    m_temp.emptyDataSet();
    for (const LinhaComparacao& c : comparaContas(arquivo, contas)) {
        m_temp.append();
        // Each side is written only when the row has it, so an unmatched row leaves the other
        // side's cells blank.
        if (c.temArquivo) {
            m_temp.setValue(QStringLiteral("BANCO1"), c.banco1);
            m_temp.setValue(QStringLiteral("AGENCIA1"), c.agencia1);
            m_temp.setValue(QStringLiteral("CONTACORRENTE1"), c.conta1);
            m_temp.setValue(QStringLiteral("DV1"), c.dv1);
            m_temp.setValue(QStringLiteral("TIPOCONTA1"), c.tipo1);
            m_temp.setValue(QStringLiteral("FR1"), c.fr1);
            m_temp.setValue(QStringLiteral("SALDOFINAL"), c.saldoFinal);
        }
        if (c.temBanco) {
            m_temp.setValue(QStringLiteral("SALDOINICIAL"), c.saldoInicial);
            m_temp.setValue(QStringLiteral("FR2"), c.fr2);
            m_temp.setValue(QStringLiteral("TIPOCONTA2"), c.tipo2);
            m_temp.setValue(QStringLiteral("DV2"), c.dv2);
            m_temp.setValue(QStringLiteral("CONTACORRENTE2"), c.conta2);
            m_temp.setValue(QStringLiteral("AGENCIA2"), c.agencia2);
            m_temp.setValue(QStringLiteral("BANCO2"), c.banco2);
            m_temp.setValue(QStringLiteral("CONTA"), c.conta);
        }
        m_temp.post();
    }
    // The grid is moved back to the first row after it has been refilled.
    m_temp.first();
    DBGrid1->showCurrentRow();
}

}  // namespace karvo::config
