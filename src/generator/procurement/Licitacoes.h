#pragma once

// What the procurement files share: the award chain and the selection of the procurements
// homologated in the run's month, the columns several files compute alike, the item numbering
// (`FazAgrupamentoItens`), the entity's address, the first publication of a procurement and the
// supplier's certificates.
//
// A procurement is reported in the month of its homologation (`CADLIC.DTHOM`), whatever the dates
// of its other events. Every value reaches SQL as a bound parameter; the organ and unit are written
// from the run context.

#include "generator/engine/RecordLayout.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::generator {

class GenerationRun;

namespace licitacoes {

// FROM the final result of each item and supplier with its proposal of the last stage, its item,
// its bidding and its procurement (`CadPro_Final`, `CadPro_Proposta`, `CadProLic`, `CadLicitacao`,
// `CadLic`), ending with a blank.
const QString& cadeia();
// The conditions of a procurement homologated in the run's month, ending with a blank; its two
// markers are bound to homologadas(run).
const QString& filtroHomologadas();
QVariantList homologadas(const GenerationRun& run);
// The winning row of the final result.
const QString& vencedora();
// `CadLic.NumLic IN (...)`: the procurements with a winning row homologated in the month (two
// markers, bound to homologadas(run)).
const QString& numLicHomologadas();

// The shared columns, as SQL expressions.
const QString& exercicioLicitacao();      // 2000 + the year of `CadLicitacao.ProcLic`
const QString& nroProcessoLicitatorio();  // the process number's first six characters
const QString& nroLote();                 // characters 5 to 8 of the bundle code, "1" without one
// The item number: `CadProLic.Item_AG` when items are numbered by group, else `CadPro_Final.ItemP`.
QString nroItem(bool agrupamento);

// `FazAgrupamentoItens`: whether items are numbered by group (`PARAMCOPRAS` row 1, `AGRUPACAO` "1"
// or null). Without that row items keep their own numbers. Read once per file.
bool FazAgrupamentoItens(GenerationRun& run);

// The kind and number of a supplier's document: CPF ('02') 1, CNPJ ('01') 2, else 3 with the
// supplier's code; digits only.
struct Documento {
    QString tipo;
    QString numero;
};
Documento documento(const QVariant& codTip, const QVariant& insmf, const QVariant& codif);

// The run entity's address (`TABEMPRESA`), as the committee, opinion and adhesion records carry it.
struct Endereco {
    QString logradouro, bairro, cidade, uf, cep, fone, email;
};
Endereco enderecoEntidade(GenerationRun& run);

// The first publication of a procurement: the earliest publication date, then the lowest
// publication number; a row without date counts only when none has one.
struct Publicacao {
    QVariant data;
    QString veiculo;
};
Publicacao primeiraPublicacao(GenerationRun& run, const QVariant& numLic);
// The same as an SQL expression giving the date, for a main query over `CadLic`.
const QString& dataPrimeiraPublicacao();

// A supplier's certificates of the kinds the court asks for ('01' INSS, '02' FGTS, '03' CNDT,
// '04' CVM, '05' trade registration): of each kind the one with the lowest number.
struct Certidao {
    QString numero;
    QVariant emissao;
    QVariant validade;
};
struct Certidoes {
    Certidao inss, fgts, cndt, cvm, registro;
};
Certidoes certidoes(GenerationRun& run, const QVariant& codif);

// The text of a column, trimmed.
QString texto(const dataset::DataSet& q, const char* name);

// The key that the records of a procurement start with in ABL, HML and JGL: organ, unit, the
// procurement's year and its process number.
const Campos& chave();
// That key for the row of q (its EXERCICIOLICITACAO and NROPROCESSOLICITATORIO), formatted once.
BlocoFormatado formataChave(GenerationRun& run, const dataset::DataSet& q);

}  // namespace licitacoes
}  // namespace karvo::generator
