#pragma once

// "Acompanhamento Orçamentário": the situation of every expense budget record (ficha, EXTRA 'N') on
// a chosen date (initial allocation, additions and reductions, the resulting allocation, reserves
// not yet committed, commitments, the balance left, liquidations and payments), by budget unit
// (each on a page of its own, with "TOTAL DA UNIDADE") and by project or activity. The user chooses
// the date, an optional unit and the scope (consolidated, one entity or a group) in the window,
// which stays open after a print. Of the chooser it takes only the signature switches and the date
// line.
//
// The header names the entity of the chosen scope (the installation for consolidated and group
// prints, the group's name beside it). Every typed code and the date reach the database bound, and
// every amount is exact.

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/balances/BuscaEscopo.h"
#include "reports/balances/PipelinesCabecalho.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/ExecutaModal.h"
#include "shell/SqlFilters.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace karvo::forms {
class TDateEdit;
}
namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class EscopoEntidade;

// The figures of one ficha on the reference date; an absent sum is empty (it prints as an empty
// cell) and counts as zero in the computed ones.
struct FichaAcompanhamento {
    int ficha = 0;
    Decimal dotac{0, 2};
    std::optional<Decimal> alterMais, alterMenos, reserva, reservaEmp, empenho, empenhoRD, liquidado, pago;
    Decimal saldoDot() const;    // DOTAC + ALTERMAIS + ALTERMENOS
    Decimal totReserva() const;  // RESERVA - RESERVAEMP + EMPENHORD
    Decimal saldo() const;       // SALDODOT - TOTRESERVA - EMPENHO
};

class TFrmAcompOrc : public QDialog {
    Q_OBJECT
  public:
    TFrmAcompOrc(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                 QWidget* owner = nullptr);
    ~TFrmAcompOrc() override;

    // The chooser's row: creates the window over the context, shows it modally, frees it.
    static void abre(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                     QWidget* owner, const ExecutaModal& modal);

    // Pick lists are shown through this (tests answer them); exec() by default.
    void setModalRunner(ExecutaModal modal) { m_modal = std::move(modal); }

    forms::TDateEdit* Dataref = nullptr;
    QLineEdit* Editlocal = nullptr;
    QToolButton* btnpesqsubuni = nullptr;
    QRadioButton* REntidade[3] = {};  // "Consolidado", "Entidade", "Grupo"
    QWidget* PAINELEMPRESA = nullptr;
    QLineEdit* Editempresa = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QWidget* PAINELGRUPO = nullptr;
    QLineEdit* Edgrupo = nullptr;
    QToolButton* spGrupo = nullptr;
    QLabel* LBLGRUPO = nullptr;
    EscopoEntidade* m_escopo = nullptr;  // owns the controls above
    QPushButton* BtnImprimir = nullptr;
    QPushButton* btncancel = nullptr;

    int REntidadeItemIndex() const;
    void setREntidadeItemIndex(int item);

    void editempresaExit();
    void edgrupoExit();
    void SpeedButton4Click();
    void spGrupoClick();
    void btnpesqsubuniClick();
    // The print.
    void BtnImprimirClick();

    // The condition of a typed unit code (trimmed, bound): " AND DESDIS.CODLO = ?"; none when empty.
    static shell::SqlCondition filtroUnidade(const QString& unidade);

    report::Report& relatorio() { return m_relatorio; }
    // The fichas of the last print, in print order, and the entity its header named.
    const QList<FichaAcompanhamento>& fichas() const { return m_fichas; }
    int entidadeCabecalho() const { return m_entidadeCabecalho; }

  private:
    void montaTela();
    void montaLayout();
    int executaModal(QDialog& d) { return m_modal ? m_modal(d) : d.exec(); }
    // FICHA -> sum of one statement on the date.
    QHash<int, Decimal> somas(const QString& sql, const QDate& referencia);

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    ExecutaModal m_modal;
    bool m_saindo = false;
    std::unique_ptr<BuscaEscopo> m_busca;  // the scope box's pick lists

    report::Report m_relatorio;
    report::RowsPipeline m_dbpFichas;
    PipelinesCabecalho m_cabecalho;
    QList<FichaAcompanhamento> m_fichas;
    int m_entidadeCabecalho = 0;
};

}  // namespace karvo::reports
