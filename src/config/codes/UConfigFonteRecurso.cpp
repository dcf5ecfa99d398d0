/*
 * Checks the funding sources configured for each category and shows the findings in an in-memory
 * table that is also kept in a file in the data folder. FormShow deletes the previous findings
 * file, refills the table through fr::valida, saves it and reapplies the category search. F2, F3
 * and F4 open searches that correct the current finding's group, specification or detail within
 * the table, and the grid colours flagged cells by whether they are still uncorrected. Confirmar
 * writes every correction through fr::gravaCorrecoes and then reruns the whole check.
 */
#include "config/codes/UConfigFonteRecurso.h"

#include "config/codes/RodapeConfirma.h"
#include "config/codes/UPesqFonteRecurso.h"
#include "config/codes/ValidaFonteRecurso.h"
#include "forms/Botoes.h"
#include "platform/dataset/Criterion.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Paths.h"
#include "shell/ui/uAppException.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;
namespace fr = fonterecurso;

namespace {

// Red marks an error still uncorrected; green marks a flagged part that has since been given a
// value.
const QColor kVermelho(0xFF, 0x00, 0x00);
const QColor kVerde(0xC0, 0xDC, 0xC0);

}  // namespace

TFrmConfigFonteRecurso::TFrmConfigFonteRecurso(shell::TDM& dm, QWidget* parent, QString tableFolder,
                                               QString dataFolder)
    : Janela(parent), m_dm(dm), m_tableFolder(std::move(tableFolder)), m_dataFolder(std::move(dataFolder)) {
    setObjectName(QStringLiteral("FrmConfigFonteRecurso"));
    setWindowTitle(QStringLiteral("Configurar Fonte de Recurso"));
    // Empty folder arguments fall back to the TD and D paths from CaminhoDB.
    if (m_tableFolder.isEmpty())
        m_tableFolder = shell::CaminhoDB(QStringLiteral("TD"));
    if (m_dataFolder.isEmpty())
        m_dataFolder = shell::CaminhoDB(QStringLiteral("D"));
    // The findings table is created before the grid is bound to it.
    fr::criaTabela(m_achados);

    LblTitulo = new QLabel(QStringLiteral("Listagem de Fontes de Recurso inválidas para a Categoria"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setStyleSheet(QStringLiteral("QLabel { font: bold 12pt; }"));
    LblTitulo->setWordWrap(true);  // within the main window's work area
    CampoPesq = new QLineEdit(this);
    CampoPesq->setObjectName(QStringLiteral("CampoPesq"));
    CampoPesq->setPlaceholderText(QStringLiteral("< Digite aqui para Pesquisar por Categoria >"));
    CampoPesq->setToolTip(CampoPesq->placeholderText());
    DbgFichas = new forms::TDataGrid(&m_achados, this);
    DbgFichas->setObjectName(QStringLiteral("DbgFichas"));
    DbgFichas->installEventFilter(this);
    // Categoria turns red when Erro_Catec is set; each source part turns red or green only when
    // its own error flag is set; every other cell keeps the standard colours.
    DbgFichas->setCellStyle([this](const DataSet& t, int row, int column, bool selected) {
        const forms::CellColors padrao = forms::TDataGrid::standardColors(row, selected);
        const QString campo = DbgFichas->fieldOfColumn(column);
        const auto valor = [&](const QString& f) { return t.valueAt(row, t.fieldIndex(f)); };
        if (campo.compare(QStringLiteral("Categoria"), Qt::CaseInsensitive) == 0 &&
            valor("Erro_Catec").toBool())
            return forms::CellColors{kVermelho, Qt::black};
        // Each entry pairs a source column with its error flag and with the placeholder it holds
        // until corrected.
        struct Parte {
            const char* campo;
            const char* flag;
            const char* marca;
        };
        for (const Parte p :
             {Parte{"FonteGrupo", "Erro_Grupo", "X"}, Parte{"FonteEspecificacao", "Erro_Especif", "XX"},
              Parte{"FonteDetalhamento", "Erro_Detalhe", "XXX"}}) {
            if (campo.compare(QLatin1String(p.campo), Qt::CaseInsensitive) != 0 ||
                !valor(QLatin1String(p.flag)).toBool())
                continue;
            // Example: with Erro_Grupo set, a FonteGrupo still holding "X" is red; once F2 has
            // written a code into it, the cell is green.
            return forms::CellColors{
                valor(QLatin1String(p.campo)).toString() == QLatin1String(p.marca) ? kVermelho : kVerde,
                Qt::black};
        }
        return padrao;
    });
    LblLegenda = new QLabel(QStringLiteral("Campos com Erro"), this);
    LblLegenda->setObjectName(QStringLiteral("LblLegenda"));
    LblLegenda->setStyleSheet(QStringLiteral("QLabel { background: #FF0000; color: black; padding: 2px; }"));
    const RodapeConfirma barra = rodapeConfirma(
        this,
        QStringLiteral(
            "Para a configuração das Fontes de Recursos, seguir a PORTARIA TC/MS Nº 69/2013 SUBANEXO VI"));
    LblRodape = barra.dica;
    BtnConfirma = barra.confirma;
    BtnFechar = barra.fechar;

    auto* topo = new QHBoxLayout;
    topo->addWidget(LblTitulo, 1);
    topo->addWidget(CampoPesq, 1);
    QHBoxLayout* rodape = barra.linha;
    rodape->insertWidget(0, LblLegenda);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DbgFichas, 1);
    layout->addLayout(rodape);

    connect(CampoPesq, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Forces upper case and keeps the cursor where it was; setText does not emit textEdited,
        // so this does not run again.
        if (texto != texto.toUpper()) {
            const int pos = CampoPesq->cursorPosition();
            CampoPesq->setText(texto.toUpper());
            CampoPesq->setCursorPosition(pos);
        }
        guarded([this] { CampoPesqChange(); }, this);
    });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmConfigFonteRecurso::~TFrmConfigFonteRecurso() {
    // The pending corrections stay in the findings file until the next check.
    try {
        salvaAchados();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a window going away cannot tell anything more
    }
}

// The findings file sits in the data folder under fr::kArquivoAchados.
QString TFrmConfigFonteRecurso::arquivoAchados() const {
    return QDir(m_dataFolder).filePath(fr::kArquivoAchados);
}

bool TFrmConfigFonteRecurso::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DbgFichas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
            guarded([this, key] { DbgFichasKeyDown(key); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing before the table is open, and creates the data folder if needed before writing.
void TFrmConfigFonteRecurso::salvaAchados() {
    if (!m_achados.isActive())
        return;
    QDir().mkpath(m_dataFolder);
    m_achados.saveToFile(arquivoAchados());
}

void TFrmConfigFonteRecurso::FormShow() {
    const QString arquivo = arquivoAchados();
    // The previous findings file is removed before each check; a failed removal is reported, but
    // the check still runs.
    if (QFile::exists(arquivo)) {
        QFile f(arquivo);
        if (!f.remove())
            MessageBox::showMessage(
                QStringLiteral("Erro ao apagar arquivo de trabalho: ERROS_FONTERECURSO.XML\rErro: ") +
                    f.errorString(),
                this);
    }
    // The search text is kept and the filter cleared so the check works on the whole table; the
    // search is reapplied afterwards only when the text is not blank.
    const QString filtro = CampoPesq->text();
    m_achados.clearFilter();
    const QString aviso = fr::valida(m_dm.Conexao(), m_tableFolder, m_achados);
    // Saved before the search is reapplied.
    salvaAchados();
    if (!filtro.trimmed().isEmpty())
        CampoPesqChange();
    m_achados.first();
    DbgFichas->showCurrentRow();
    // The check's warning is shown after the grid has been refreshed.
    if (!aviso.isEmpty())
        MessageBox::showMessage(aviso, this);
}

void TFrmConfigFonteRecurso::CampoPesqChange() {
    const QString texto = CampoPesq->text().trimmed();
    if (texto.isEmpty()) {
        m_achados.clearFilter();
    } else {
        // The typed text is matched literally ("%" and "_" are no wildcards).
        m_achados.clearFilter();
        // Collects each distinct category that contains the typed text, ignoring case, then
        // filters on that list. Example: typing "ED" over the categories EDUCACAO, SAUDE and
        // EDUCACAO keeps only EDUCACAO.
        QVariantList categorias;
        QSet<QString> vistas;
        const int campo = m_achados.fieldIndex(QStringLiteral("Categoria"));
        for (int row = 0; row < m_achados.recordCount(); ++row) {
            const QString c = m_achados.valueAt(row, campo).toString();
            if (!vistas.contains(c) && c.contains(CampoPesq->text(), Qt::CaseInsensitive)) {
                vistas.insert(c);
                categorias << c;
            }
        }
        // When no category matches, the negated default criterion is set instead of an IN list
        // with no values.
        m_achados.setFilter(categorias.isEmpty()
                                ? !dataset::Criterion()
                                : dataset::Criterion::in(QStringLiteral("Categoria"), categorias));
    }
    m_achados.first();
    DbgFichas->showCurrentRow();
}

// Writes one value into the current finding only.
void TFrmConfigFonteRecurso::corrige(const QString& campo, const QString& valor) {
    m_achados.edit();
    m_achados.setValue(campo, valor);
    m_achados.post();
}

void TFrmConfigFonteRecurso::DbgFichasKeyDown(int key) {
    // Keys are ignored while the table is closed or empty.
    if (!m_achados.isActive() || m_achados.isEmpty())
        return;
    if (key == Qt::Key_F2 || key == Qt::Key_F3) {
        const bool grupo = key == Qt::Key_F2;
        const QString campo = grupo ? QStringLiteral("FonteGrupo") : QStringLiteral("FonteEspecificacao");
        // F2 works only while FonteGrupo still holds "X", and F3 only while FonteEspecificacao
        // holds "XX"; otherwise the key does nothing.
        if (m_achados.asString(campo) != (grupo ? u"X" : u"XX"))
            return;
        // A modal search whose type depends on the key and whose criterion comes from the
        // finding's CriterioGru or CriterioEsp column.
        TFrmPesqFonteRecurso pesquisa(m_dm, this);
        pesquisa.vsTipoPesquisa = grupo ? QStringLiteral("FONGRUPO") : QStringLiteral("FONCODIGO");
        pesquisa.vsCriterio =
            m_achados.asString(grupo ? QStringLiteral("CriterioGru") : QStringLiteral("CriterioEsp"));
        // A cancelled search or an empty code leaves the finding unchanged.
        if (pesquisa.exec() == QDialog::Accepted && !pesquisa.codigo().isEmpty())
            corrige(campo, pesquisa.codigo());
    } else if (key == Qt::Key_F4) {
        if (m_achados.asString(QStringLiteral("FonteDetalhamento")) != u"XXX")
            return;
        TFrmPesqVinculo pesquisa(m_dm, this);
        pesquisa.vsCriterio = m_achados.asString(QStringLiteral("CriterioDet"));
        // The detail and the sub-detail are written together from the chosen link.
        if (pesquisa.exec() == QDialog::Accepted && !pesquisa.vingrupo().isEmpty()) {
            m_achados.edit();
            m_achados.setValue(QStringLiteral("FonteDetalhamento"), pesquisa.vingrupo());
            m_achados.setValue(QStringLiteral("FonteSubDetalhamento"), pesquisa.vincodigo());
            m_achados.post();
        }
    }
    // Repaints the grid so the cell colours follow the correction.
    DbgFichas->viewport()->update();
}

void TFrmConfigFonteRecurso::BtnConfirmaClick() {
    // Every finding's corrections, also of those the search box hides.
    m_achados.clearFilter();
    const std::optional<QString> falha = fr::gravaCorrecoes(m_dm.Conexao(), m_achados);
    // On failure, the search is reapplied and the findings are saved so that the corrections
    // survive; the message comes from gravaCorrecoes.
    if (falha) {
        CampoPesqChange();
        salvaAchados();
        MessageBox::showMessage(*falha, this);
        return;
    }
    MessageBox::showMessage(QStringLiteral("Atualização Efetuada!"), this);
    // After a successful save, the full check runs again, which deletes the findings file and
    // rebuilds the list.
    FormShow();
}

void TFrmConfigFonteRecurso::BtnFecharClick() {
    forms::fechaJanela(this);
}

}  // namespace karvo::config
