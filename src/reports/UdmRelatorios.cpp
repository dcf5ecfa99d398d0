/*
 * Keeps the start-up instance of the layout-store module behind a settable global pointer, and
 * reads a report's stored default layout inside a read-only transaction, loading it into the
 * report only when the stored value is not empty.
 */
#include "reports/UdmRelatorios.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/LayoutFile.h"
#include "shell/BaseDados.h"

#include <QCoreApplication>
#include <QDialog>

namespace karvo::reports {

namespace {
// Stays null until setDmRelatorios is called; dmRelatorios hands back whatever was last set, null
// included.
TdmRelatorios* g_dmRelatorios = nullptr;
}

TdmRelatorios* dmRelatorios() {
    return g_dmRelatorios;
}

void setDmRelatorios(TdmRelatorios* instancia) {
    g_dmRelatorios = instancia;
}

TdmRelatorios::TdmRelatorios(shell::TDM& dm) : m_dm(dm) {}

void TdmRelatorios::CarregarLayoutPadrao(QWidget*, const QString& nomeLayout, report::Report& relatorio) {
    db::Connection& c = m_dm.Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("SELECT LAYOUT FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO = ? "
                                      "AND COMPONENTE = ? AND PADRAO = 'S'"));
    // Both keys are compared in upper case, so the window name and the report's component name
    // match whatever case they arrive in; only the first matching row is read.
    s.execute(tr, {nomeLayout.toUpper(), relatorio.name.toUpper()});
    QByteArray layout;
    if (s.next()) {
        layout = s.value(0).toByteArray();
        s.close();
    }
    tr.commit();
    // With no matching row or an empty stored layout, the report keeps the layout it was built
    // with.
    if (!layout.isEmpty())
        report::loadLayoutInto(relatorio, layout);
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString&, const QString&, report::Report&, report::Report&,
                                           QWidget* parent) {
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("GALM 8.0"));
    d.exec();
}

QString TdmRelatorios::GetBuildInfoDM() const {
    return QCoreApplication::applicationVersion();
}

}  // namespace karvo::reports
