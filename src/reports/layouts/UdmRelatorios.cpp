/*
 * Fetches a report's stored default layout at print time and opens the layout manager for it.
 * CarregarLayoutPadrao reads the default row of RB_RELATORIOS and loads it through
 * carregaLayoutGuardado. It then writes or removes the two named footer labels according to the
 * client's DATAHORAREL. AbrirGerenciadorLayout hands the report to a modal TFRelatorio, together
 * with an in-memory copy of its current layout when a file name is given. ObjetosRelatorio sets
 * the global store pointer and the store's own destructor clears it; two free functions convert
 * date-times to and from a count of days.
 */
#include "reports/layouts/UdmRelatorios.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasurer.h"
#include "platform/ui/MessageBox.h"
#include "reports/layouts/URelatorio.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/ui/FrmFundo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace karvo::reports {

namespace {

TdmRelatorios* g_dmRelatorios = nullptr;

const QDate kDia0(1899, 12, 30);

// The former designer wrote its templates as Delphi component streams, binary or as text.
bool layoutDoDesignerAnterior(const QByteArray& bytes) {
    return bytes.startsWith("TPF0") || bytes.trimmed().startsWith("object ");
}

// Returns the first element of the band with that name cast to a Label, or null when no element
// has the name or the named element is not a Label.
report::Label* rotuloRodape(report::Band& banda, const QString& nome) {
    for (const auto& e : banda.elements()) {
        if (e->name == nome)
            return dynamic_cast<report::Label*>(e.get());
    }
    return nullptr;
}

// Used when footers are off, so labels left by an earlier print with the setting on do not stay on
// a report object that is printed again.
void removeRodape(report::Report& relatorio) {
    report::Band& banda = relatorio.pageFooter();
    for (const char* nome : {kRodapeSistema, kRodapeDataHora}) {
        if (report::Element* e = rotuloRodape(banda, QString::fromLatin1(nome)))
            banda.removeElement(e);
    }
}

// One footer line: found by its name and rewritten, so that repeated prints never add a second one.
void poeRodape(report::Band& banda, const QString& nome, const QString& texto, double pontos, double topo) {
    report::Label* l = rotuloRodape(banda, nome);
    if (!l)
        l = banda.add<report::Label>(nome, QRectF());
    l->text = texto;
    l->font.family = familiaDaFonte(QStringLiteral("Roman 20cpi"));
    l->font.pointSize = pontos;
    l->wrap = report::WrapMode::None;
    const double largura = report::TextMeasurer::widthMm(texto, l->font) + 0.5;
    const double altura = report::TextMeasurer::lineHeightMm(l->font);
    l->rect = QRectF(20.0, topo, largura, altura);
    l->visible = true;
}

}  // namespace

TdmRelatorios* dmRelatorios() {
    return g_dmRelatorios;
}

void setDmRelatorios(TdmRelatorios* dm) {
    g_dmRelatorios = dm;
}

TdmRelatorios::TdmRelatorios(shell::TDM& dm) : m_dm(dm) {}

TdmRelatorios::~TdmRelatorios() {
    if (g_dmRelatorios == this)
        g_dmRelatorios = nullptr;
}

QString TdmRelatorios::GetBuildInfoDM() const {
    return shell::GetBuildInfo();
}

void TdmRelatorios::CarregarLayoutPadrao(QWidget* form, const QString& nomeLayout,
                                         report::Report& relatorio) {
    dataset::DataSet q;
    // NROSCRIPT is read once per store object, but m_versaoLida stays false while VERSAO has no
    // row, so an empty table is queried again at the next print.
    if (!m_versaoLida) {
        q.setConnection(&m_dm.Conexao());
        q.setCommandText(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
        q.open();
        if (!q.isEmpty()) {
            m_nroScript = q.asString(QStringLiteral("NROSCRIPT"));
            m_versaoLida = true;
        }
        q.close();
    }

    // The dataset is reused after close. When several rows are marked PADRAO 'S', only the first
    // row is read, so ORDER BY CODIGO makes the lowest CODIGO win.
    q.setConnection(&m_dm.Conexao());
    q.setCommandText(
        QStringLiteral("SELECT NOME, LAYOUT FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO = :FORM "
                       "AND COMPONENTE = :REPORT AND PADRAO = 'S' ORDER BY CODIGO"));
    q.setParam(QStringLiteral("FORM"), nomeLayout.toUpper());
    q.setParam(QStringLiteral("REPORT"), relatorio.name.toUpper());
    q.open();
    if (!q.isEmpty()) {
        QString erro;
        if (!carregaLayoutGuardado(relatorio, q.value(QStringLiteral("LAYOUT")).toByteArray(),
                                   q.asString(QStringLiteral("NOME")), &erro)) {
            ui::MessageBox::warning(
                QStringLiteral("Atenção"),
                erro + QStringLiteral("\rO relatório será impresso com o layout original."), form);
        }
    }
    q.close();

    if (m_dm.Cliente().DATAHORAREL != QLatin1String("S")) {
        removeRodape(relatorio);
        return;
    }
    report::Band& rodape = relatorio.pageFooter();
    // The band is raised to at least 10 so both lines, placed at tops 3 and 6, fit; a taller band
    // is left as it is.
    rodape.height = qMax(rodape.height, 10.0);
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
    poeRodape(rodape, QString::fromLatin1(kRodapeSistema),
              QStringLiteral("Dranotek S/C Ltda. Software - (") + programa + QStringLiteral(" - ") +
                  GetBuildInfoDM() + QStringLiteral(" - ") + m_nroScript + QStringLiteral(")"),
              8.0, 3.0);
    const QDateTime agora = QDateTime::currentDateTime();
    poeRodape(rodape, QString::fromLatin1(kRodapeDataHora),
              agora.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                  agora.toString(QStringLiteral("hh:mm")),
              7.0, 6.0);
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo,
                                           report::Report& relatorio, report::Report& relOriginal,
                                           QWidget* parent) {
    auto janela = std::make_unique<TFRelatorio>(m_dm, parent);
    janela->Formulario = formulario.toUpper();
    janela->Arquivo = arquivo;
    janela->Relatorio = &relatorio;
    janela->Rel_Original = &relOriginal;
    // With a file name the built-in layout is kept apart, as it is now, in memory rather than in a
    // scratch file.
    std::unique_ptr<report::Report> original;
    if (!arquivo.isEmpty()) {
        original = report::cloneLayout(relatorio);
        original->name = relatorio.name;
        janela->Rel_Original = original.get();
    }
    // The window goes to FormBackShowModal as a QDialog; the explicit reset destroys it before
    // `original`, which its Rel_Original may point at.
    std::unique_ptr<QDialog> frm(janela.release());
    shell::ui::FormBackShowModal(frm);
    frm.reset();
}

bool carregaLayoutGuardado(report::Report& relatorio, const QByteArray& bytes, const QString& nome,
                           QString* erro) {
    // The name is saved and put back after the load, so a stored layout never renames the report
    // and later lookups by relatorio.name still match its rows.
    const QString nomeRelatorio = relatorio.name;
    try {
        report::loadLayoutInto(relatorio, bytes);
    } catch (const report::LayoutError& e) {
        if (erro) {
            if (layoutDoDesignerAnterior(bytes))
                *erro = QStringLiteral(
                            "O layout \"%1\" foi feito no gerador de relatórios anterior e não "
                            "pode ser aberto por este programa.\rCrie um novo layout com "
                            "\"Incluir\" e exclua este.")
                            .arg(nome);
            else
                *erro = QStringLiteral("O layout \"%1\" não pode ser lido: %2").arg(nome, e.message());
        }
        return false;
    }
    relatorio.name = nomeRelatorio;
    return true;
}

QString familiaDaFonte(const QString& fonte) {
    const QString f = fonte.trimmed();
    // The prefix match ignores case but the "cpi" ending does not: "ROMAN 10cpi" maps to DejaVu
    // Serif, while "Roman 10CPI" comes back unchanged. Unmatched names are returned untrimmed.
    if (f.startsWith(QLatin1String("Roman "), Qt::CaseInsensitive) && f.endsWith(QLatin1String("cpi")))
        return QStringLiteral("DejaVu Serif");
    if (f.startsWith(QLatin1String("Draft "), Qt::CaseInsensitive) && f.endsWith(QLatin1String("cpi")))
        return QStringLiteral("DejaVu Sans Mono");
    return fonte;
}

double paraDiasDesde1899(const QDateTime& momento) {
    // Whole days from kDia0 plus the milliseconds of the day over 86,400,000: 2 January 1900 at
    // 06:00 gives 3 + 0.25 = 3.25. Only the date and time fields are used, not the time zone.
    return double(kDia0.daysTo(momento.date())) + double(momento.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime deDiasDesde1899(double dias) {
    // floor keeps the fraction positive for negative counts: -0.5 gives day -1 and fraction 0.5,
    // which is 29 December 1899 at 12:00, matching what paraDiasDesde1899 yields for that moment.
    const double inteiro = std::floor(dias);
    const qint64 ms = qRound64((dias - inteiro) * 86400000.0);
    return QDateTime(kDia0.addDays(qint64(inteiro)), QTime(0, 0)).addMSecs(ms);
}

ObjetosRelatorio::ObjetosRelatorio(shell::TDM& dm)
    : m_dm(std::make_unique<TdmRelatorios>(dm)), m_janela(std::make_unique<TFRelatorio>(dm)) {
    setDmRelatorios(m_dm.get());
    m_janela->hide();
}

// The window goes first, then the store, whose destructor clears the global pointer only if it
// still points at it.
ObjetosRelatorio::~ObjetosRelatorio() {
    m_janela.reset();
    m_dm.reset();
}

}  // namespace karvo::reports
