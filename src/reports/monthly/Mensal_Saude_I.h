#pragma once

// The constitutional minimum applications of the chooser's "Balancetes Mensais", from the stored
// procedures SAUDE_MS, ENSINO_MS and FUNDEF_MS over the month's first and last day: one group per
// procedure group (its NGRUPO and DADOS), a line per CODIGO, NOME and ATUAL. The procedures take only
// the dates: the reports cover the whole database, so they print the consolidated header whatever
// entity or vínculo the chooser holds.
//
// Also the pieces every analysis of this family lays out alike (namespace analise).

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/DataSetPipeline.h"
#include "reports/monthly/FamiliaMensal.h"

#include <QDate>
#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

namespace analise {
// Letter portrait, margins 6.35 mm, body width 203.2 mm.
inline constexpr double kLarguraCarta = 203.2;
// A4 portrait, margins 6.35 mm.
inline constexpr double kLarguraA4 = 197.3;
void paginaCarta(report::Report& r);
void paginaA4(report::Report& r);
// The page header's title (ppTitulo<s>), entity name (ppNomeEntidade<s>), period (Periodo<s>) and
// group name (TipoRelatorio<s>); returns the height they take.
double cabecalho(report::Band& band, const QString& titulo, double largura, const QString& sufixo = {});
// The footer's print date (ppDataRodape<s>) and page (ppPagina<s>).
void rodape(report::Band& band, double largura, const QString& sufixo = {});
// The date line (ppDataAssinatura<s>) and the three signature regions at y; returns the bottom.
double assinaturas(report::Band& band, double y, double largura, const QString& sufixo = {});
// "MÊS/ANO: MARÇO DE 2014".
QString linhaPeriodo(const ContextoImpressao& c, const QString& ano);
// The start of an analysis layout: its name (titulo), Letter or A4 page, the rows as its data (blank
// when there are none) and the page header ppHeaderBand1 with the lines of cabecalho; returns their
// height.
double iniciaLayout(report::Report& r, const QString& titulo, report::DataPipeline& linhas, bool a4);
// Its end: the footer of rodape (ppFooterBand1) and the summary band (ppSummaryBand1), returned.
report::Band& fechaLayout(report::Report& r, double largura);

// The common steps before a print: the header record of `empresa` (0: consolidated), the signature
// regions, the footer date, the date line, the period line and the group name, for the bands of
// suffix `sufixo`; binds the header and signature pipelines.
class Moldura {
  public:
    Moldura(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto);
    ~Moldura();
    void prepara(report::Report& r, int empresa, const QString& grupo,
                 const QStringList& sufixos = {QString()});
    // prepara for the chooser's scope (a group prints its name); returns the month of the print:
    // mes, or the chooser's month when mes is 0.
    PeriodoMes preparaMes(report::Report& r, int mes);

  private:
    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    std::unique_ptr<DataSetPipeline> m_cabecalho;
    std::unique_ptr<DataSetPipeline> m_assinatura;
};
}  // namespace analise

// The three applications share the layout; each names its procedure and title.
class AplicacaoMinima {
  public:
    AplicacaoMinima(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    virtual ~AplicacaoMinima();
    AplicacaoMinima(const AplicacaoMinima&) = delete;
    AplicacaoMinima& operator=(const AplicacaoMinima&) = delete;

    // The month, 1 to 12.
    int Tag = 0;
    // The print action: prints, then closes its data.
    void SpeedButton1Click();

    virtual QString titulo() const = 0;
    report::Report& Relatorio() { return m_relatorio; }
    // The rows of the last print: GRUPO, NGRUPO, DADOS, CODIGO, NOME, ATUAL.
    const report::RowsPipeline& linhas() const { return m_linhas; }
    // The dates the procedure got.
    QDate inicio() const { return m_inicio; }
    QDate fim() const { return m_fim; }

  protected:
    virtual QString procedimento() const = 0;
    // FUNDEB: the column titles "VALOR R$" / "Liquidada" and the "%" beside the percentage line.
    virtual bool colunasFundeb() const { return false; }
    void montaLayout();
    shell::ServicosRelatorio& servicos() const { return m_servicos; }

  private:
    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_relatorio;
    report::RowsPipeline m_linhas;
    analise::Moldura m_moldura;
    QDate m_inicio;
    QDate m_fim;
};

// "TCE MS - APLICAÇÃO NA SAÚDE - E.C. 29" (SAUDE_MS).
class TFrmMen_Saude_I : public AplicacaoMinima {
  public:
    TFrmMen_Saude_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;

  protected:
    QString procedimento() const override { return QStringLiteral("SAUDE_MS"); }
};

}  // namespace karvo::reports
