#pragma once

// The court's identity of a bank or cash account (`DESCON`) in a money record: bank (3 digits),
// agency (4), account (12), check digit (1) and the account class.
//
//   Class '1', '2' (bank accounts): the account's bank, agency and account (without its last
//                   character), its last character as check digit; the bank must be a court code.
//   Class '3' (cash): 999, 9999, 999999999999, 9.
//   Class '4', '5' (kept by their ledger account): 888/8888 or 777/7777, the account's BALCO_TCE,
//                   check digit 8 or 7.
//   Any other class: as for 1 and 2, zero codes reported as not informed.
//
// A writer selects the account columns with PreparaSQL_ContaCorrente and passes them, row by row,
// to VerificaTipoContaCorrente, which logs what is wrong and gives the identity to write:
//
//   const QString sql = "SELECT D.EMPRESA, " + PreparaSQL_ContaCorrente(run, "H") +
//                       " H.FONGRUPO||H.FONCODIGO||H.VINGRUPO AS FONTERECURSO ... FROM ... DESCON H ...";
//   ...
//   const IdentidadeConta c = VerificaTipoContaCorrente(run, q.asString("TIPOCONTA"),
//       q.asString("EMPRESA"), q.asString("BANCO"), q.asString("AGENCIA"), q.asString("CONTACORRENTE"));
//   run.GravaRegistro(kReg10, {..., c.banco, c.agencia, c.contaCor, c.digVerif, ...});

#include <QString>

namespace karvo::generator {

class GenerationRun;

// What `VerificaTipoContaCorrente` gives for one account (the unit's `VarTipoConta`, `VarBanco`,
// `VarAgencia`, `VarContaCor`, `VarDigVerif`).
struct IdentidadeConta {
    QString tipoConta;  // the class as given
    QString banco;      // 3 digits
    QString agencia;    // 4 digits
    QString contaCor;   // 12 digits (classes 3, 4, 5: the account as the query gives it)
    QString digVerif;   // 1 character

    bool operator==(const IdentidadeConta&) const = default;
};

// `PreparaSQL_ContaCorrente`: the select-list items BANCO, AGENCIA, CONTACORRENTE and TipoConta
// of the DESCON alias `prefixo`, ending with a comma. With contaTce "S" (accounts reported by their
// court fields) the agency is Agencia_Xml and the account Conta_XML followed by DV_Conta_xml.
// `prefixo` is an alias of the caller's SQL (letters, digits, '_'); anything else throws
// std::invalid_argument. `sufixo` follows each column name (BANCOORIGEM ...), for a query that
// reads two accounts; it obeys the alias rule.
QString PreparaSQL_ContaCorrente(const QString& prefixo, const QString& contaTce,
                                 const QString& sufixo = QString());
// The same with the run's CADCLI.CONTATCE.
QString PreparaSQL_ContaCorrente(const GenerationRun& run, const QString& prefixo,
                                 const QString& sufixo = QString());

// `VerificaTipoContaCorrente`: validates one account (findings as errors of the open file, line
// Seq) and returns its court identity. An account without a class is logged and gets an empty
// identity: nothing of the previous account is carried into its record.
IdentidadeConta VerificaTipoContaCorrente(GenerationRun& run, const QString& tipoConta,
                                          const QString& codEmpresa, const QString& banco,
                                          const QString& agencia, const QString& conta);

// `ValidaBanco`: logs a bank whose code, as the files write it (codigosTce::codigoBanco), is not in
// the court's table of banking institutions. The message shows the bank as the account holds it.
void ValidaBanco(GenerationRun& run, const QString& banco, const QString& conta, const QString& empresa);

}  // namespace karvo::generator
