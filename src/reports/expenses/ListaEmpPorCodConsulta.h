#pragma once

// The statement of the expense listing ("Lista de Despesa por Local/Func/Cat"), built from the
// window's choices without any widget: the window copies its controls into EscolhasListagem and the
// print runs what montaConsulta returns.
//
// Every value the user typed or ticked travels as a bound parameter. Codes that the database keeps as
// numbers (entity, supplier, payroll id, fund, source "Idu") must be whole numbers: anything else is
// refused with a Portuguese message before the database is asked. Prefix searches match the typed text
// literally ("%" and "_" are escaped); in the functional and category masks an empty position is the
// one wildcard "_".

#include "platform/core/UserMessage.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

namespace karvo::reports {

enum class EstagioDespesa { Empenhado = 0, Liquidado = 1, Pago = 2 };
enum class EscopoListagem { Consolidado = 0, Entidade = 1, Grupo = 2 };

// A choice the statement cannot be built from; the text is the box the user sees (caption "Atenção").
class EscolhaInvalida : public std::runtime_error, public UserMessage {
  public:
    explicit EscolhaInvalida(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString userText() const override { return m_text; }

  private:
    QString m_text;
};

struct EscolhasListagem {
    EstagioDespesa tipo = EstagioDespesa::Empenhado;
    QStringList ens;       // ticked of "FM", "FO", "EI", "EF"
    QStringList listaemp;  // ticked kinds of "Emp LC101"
    QStringList tpem;      // ticked commitment kinds
    QDate dataInicial;     // null: blank
    QDate dataFinal;
    QString local;      // "Local": the beginning of the unit code
    QString funcional;  // "Funcional" as displayed, "99.999.9999.9999.9999" (empty positions any character)
    QString categoria;  // "Categoria" as displayed, "9.9.99.99.99.99"
    QString fonInduso;  // "Idu:"
    QString fonGrupo;   // "Gru:"
    QString fonCodigo;  // "Cód:"
    QString vinGrupo;   // code of application, beginning of the group
    QString vinCodigo;  // beginning of the code
    QString fundo;
    QString fornecedorDe;
    QString fornecedorAte;
    QString idFolhaDe;
    QString idFolhaAte;
    QString contaDebito;  // beginning of the ledger account
    QString contaCredito;
    bool orc = true;  // "ORÇAMENTÁRIA"
    bool extra = false;
    bool restos = false;
    bool incorpa = false;  // "Mostrar apenas os Incorporáveis"
    EscopoListagem escopo = EscopoListagem::Consolidado;
    QString empresa;             // "Entidade"
    QList<int> empresasDoGrupo;  // "Grupo": the entities of the chosen group (empty: no condition)
};

struct ConsultaListagem {
    QString sql;
    QVariantList params;  // one per "?" of sql, in order
};

// The statement and its values. Throws EscolhaInvalida ("Empresa deve ser informada!", or a text
// that is not a whole number where one is needed).
ConsultaListagem montaConsulta(const EscolhasListagem& e);

// The pattern of a masked edit's text: digits at their positions, the mask's separators kept, any
// other position "_". mascara is the edit mask's picture ("99.999.9999.9999.9999"); empty when the
// text holds no digit.
QString padraoMascara(const QString& texto, const QString& mascara);

// The grouping levels of "Agrupar por": caption and the field of the listing it groups by.
struct NivelAgrupamento {
    QString caption;
    QString campo;
};
const QList<NivelAgrupamento>& niveisAgrupamento();
// The field of a level caption; empty for the empty entry or a caption not in the list.
QString RetornaNomeLogicoCampo(const QString& caption);
// The order of the rows for the chosen level captions: their fields joined by ";" followed by
// ";DT;NEMPG"; empty without any level.
QString ordemListagem(const QStringList& captions);

}  // namespace karvo::reports
