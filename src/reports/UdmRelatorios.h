#pragma once

// The layout store's data module: loads a report's default layout and opens the layout manager.

#include "platform/report/Report.h"

#include <QString>

class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

class TdmRelatorios {
  public:
    explicit TdmRelatorios(shell::TDM& dm);

    // Loads the default layout stored for the report of the window named nomeLayout, if any.
    void CarregarLayoutPadrao(QWidget* form, const QString& nomeLayout, report::Report& relatorio);
    // Opens the layout manager for one report.
    void AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo, report::Report& relatorio,
                                report::Report& relOriginal, QWidget* parent = nullptr);
    QString GetBuildInfoDM() const;

  private:
    shell::TDM& m_dm;
};

// The instance created at start-up; nullptr when none.
TdmRelatorios* dmRelatorios();
void setDmRelatorios(TdmRelatorios* instancia);

}  // namespace karvo::reports
