#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

class QWidget;

namespace karvo::shell {
class TDM;
}
namespace karvo::report {
class Report;
}

namespace karvo::reports {

class TFRelatorio;

// The store of user-made report layouts (table RB_RELATORIOS): the rows of one report are those of
// folder 0 with the owning window's and the report's component names, upper-cased. A row marked
// PADRAO "S" replaces the report's built-in layout at every print. LAYOUT holds the layout as the
// report engine writes it (platform/report/LayoutFile.h); rows of the former designer cannot be read
// and are reported as such.
class TdmRelatorios {
  public:
    explicit TdmRelatorios(shell::TDM& dm);
    ~TdmRelatorios();
    TdmRelatorios(const TdmRelatorios&) = delete;
    TdmRelatorios& operator=(const TdmRelatorios&) = delete;

    // The report's default layout from the store (if any) replaces its layout; then the footer lines
    // when the client record's DATAHORAREL is "S" (once). A default that cannot be read is explained
    // in a box (parent `form`) and the report keeps the layout it has.
    void CarregarLayoutPadrao(QWidget* form, const QString& nomeLayout, report::Report& relatorio);
    // Opens the manager modally on one report.
    void AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo, report::Report& relatorio,
                                report::Report& relOriginal, QWidget* parent = nullptr);
    QString GetBuildInfoDM() const;

    shell::TDM& DM() const { return m_dm; }
    // NROSCRIPT of table VERSAO as read by the last CarregarLayoutPadrao.
    const QString& nroScript() const { return m_nroScript; }

  private:
    shell::TDM& m_dm;
    QString m_nroScript;
    bool m_versaoLida = false;
};

// The global instance created at start-up (nullptr before / in tests that do not create one).
TdmRelatorios* dmRelatorios();
void setDmRelatorios(TdmRelatorios*);

// The start-up objects of the layout store: dmRelatorios and a hidden FRelatorio, both opening
// nothing; the globals point at them while this lives.
class ObjetosRelatorio {
  public:
    explicit ObjetosRelatorio(shell::TDM& dm);
    ~ObjetosRelatorio();
    ObjetosRelatorio(const ObjetosRelatorio&) = delete;
    ObjetosRelatorio& operator=(const ObjetosRelatorio&) = delete;

  private:
    std::unique_ptr<TdmRelatorios> m_dm;
    std::unique_ptr<TFRelatorio> m_janela;
};

// ---- helpers shared with the manager

// Loads stored layout bytes over a report, keeping its name and bindings. On failure the report is
// unchanged and *erro holds the user's explanation (a layout of the former designer, or bytes that
// are no layout).
bool carregaLayoutGuardado(report::Report& relatorio, const QByteArray& bytes, const QString& nome,
                           QString* erro);

// The family that stands for a dot-matrix printer font ("Roman 20cpi", "Roman 6cpi", "Draft 10cpi")
// on this system; other names are returned as they are.
QString familiaDaFonte(const QString& fonte);

// MODIFICADO: days since 30 December 1899, the time of day as the fraction.
double paraDiasDesde1899(const QDateTime& momento);
QDateTime deDiasDesde1899(double dias);

// The names of the two footer labels added when DATAHORAREL is "S".
inline constexpr const char* kRodapeSistema = "lblRodapeSistema";
inline constexpr const char* kRodapeDataHora = "lblRodapeDataHora";

}  // namespace karvo::reports
