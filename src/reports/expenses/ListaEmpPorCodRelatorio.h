#pragma once

// The report of the expense listing and its print: the built-in layout of RELATORIO (header with the
// entity, up to six group levels with their totals, one commitment, liquidation or payment per
// detail, "TOTAL GERAL"), how a print configures it for the chosen levels and options, the rows read
// through the statement of ListaEmpPorCodConsulta, and the handlers a stored layout may name.
//
// No widget: the window copies its controls into EscolhasListagem and OpcoesListagem and calls
// imprime(); boxes go through the message-box seam and the preview through RBPrint.

#include "platform/dataset/DataSet.h"
#include "platform/report/Report.h"
#include "reports/common/DataSetPipeline.h"
#include "reports/expenses/ListaEmpPorCodConsulta.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

struct OpcoesListagem {
    QStringList niveis;           // captions of "Agrupar por", level 1 first (empty entries allowed)
    bool discriminacao = false;   // "Exibir Discriminação"
    bool mostrarEmpenhos = true;  // "Mostrar Empenhos"
    QString grupoDescricao;       // the chosen group's description (LBLGRUPO)
    QString dataInicialTexto;     // the period as typed, for the title
    QString dataFinalTexto;
    QString titulo;       // "Título opcional para o Relatório"
    QString cpf;          // "CPF:" of an allowance, as stored
    QString grupoCodigo;  // "Grupo de Entidade" code, when the scope is "Grupo"
};

class ListagemDespesa {
  public:
    // nomeFormulario: the component name of the owning window, under which layouts are stored.
    ListagemDespesa(shell::ServicosRelatorio& servicos, const QString& nomeFormulario);
    ~ListagemDespesa();

    report::Report& RELATORIO() { return m_relatorio; }
    dataset::DataSet& Query1() { return m_query1; }

    // The print action: groups, stored default layout, options, entity filter, statement, rows,
    // preview. Boxes: "Empresa deve ser informada!" and the refusal of a non-number (caption
    // "Atenção"), "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !", "Não existem dados
    // para o periodo especificado". Returns true when the report was previewed.
    bool imprime(EscolhasListagem escolhas, const OpcoesListagem& opcoes, QWidget* form, QWidget* parent);
    // The rows of a print read without printing, for the previews of the layout manager and the
    // designer (the report reads its rows only when it prints): groups for the levels, the statement,
    // the header's entity. False, without a box, when the choices are refused or nothing is found.
    // fechaLinhas() lets the rows go.
    bool preparaLinhas(EscolhasListagem escolhas, const OpcoesListagem& opcoes, QWidget* parent);
    void fechaLinhas();

    // Steps of the print, also used by tests.
    // Configures the six groups for the level captions; returns the error text, empty when none.
    QString configuraGrupos(const QStringList& niveis);
    void aplicaOpcoes(EstagioDespesa tipo, EscopoListagem escopo, bool grupoFiltrou, const OpcoesListagem& o);

  private:
    void montaLayout();
    void abreQuery1(const ConsultaListagem& consulta, const QString& ordem);
    // Steps 4 to 8 of a print and the header: the rows open in Query1; false when there are none or
    // the choices are refused (saying so in a box when `avisa`).
    bool leLinhas(EscolhasListagem escolhas, const OpcoesListagem& opcoes, QWidget* parent, bool avisa);

    shell::ServicosRelatorio& m_servicos;
    QString m_nomeFormulario;
    report::Report m_relatorio;
    dataset::DataSet m_query1;
    DataSetPipeline m_ppDBPipeline1;
    dataset::DataSet m_cliente;
    std::unique_ptr<DataSetPipeline> m_dbpCliente;
    int m_entidadeCabecalho = 0;
};

}  // namespace karvo::reports
