#pragma once

// The check of the source-of-funds codes of the expense fichas, bank accounts and revenue fichas,
// and the write-back of the user's corrections. No window here: TFrmConfigFonteRecurso shows the
// findings and the pick lists fill in the corrections.
//
//   dataset::DataSet achados;
//   const QString aviso = fonterecurso::valida(conexao, pastaTabelas, achados);  // findings table
//   ... the user replaces "X", "XX", "XXX" ...
//   if (const auto falha = fonterecurso::gravaCorrecoes(conexao, achados)) show(*falha);

#include "generator/validators/TabelasTce.h"

#include <QList>
#include <QString>
#include <optional>

namespace karvo::db {
class Connection;
}
namespace karvo::dataset {
class DataSet;
}

namespace karvo::config::fonterecurso {

inline const QString kDespesa = QStringLiteral("DESPESA");
inline const QString kBanco = QStringLiteral("BANCO");
inline const QString kReceita = QStringLiteral("RECEITA");
// The findings file of the data folder.
inline const QString kArquivoAchados = QStringLiteral("ERROS_FONTERECURSO.XML");
inline const QString kMensagemRubrica =
    QStringLiteral("Rúbrica inválida para consistência. Verifique em Configurações > Config.Receita");

// A stored source-of-funds code as read (values as stored, never padded).
struct Leitura {
    QString tipo;
    QString categoria;  // CATEC of an expense ficha, empty for a bank account
    int empresa = 0;
    QString ficha;  // the ficha number, or the account code of a bank account
    QString grupo, especificacao, detalhamento, subdetalhamento;
};

// One finding (a row of the findings table).
struct Achado {
    Leitura lida;
    QString categoria;  // as shown: CATEC, or the rubric key of a revenue ficha
    bool erroGrupo = false, erroEspecif = false, erroDetalhe = false, erroCatec = false;
    QString erro;
    QString criterioGru, criterioEsp, criterioDet;  // quoted lists ("'1','2'") of a revenue ficha
};

// Expense ficha or bank account: each part against the court's fixed lists.
std::optional<Achado> validaDespesa(const Leitura& lida);
// Revenue ficha of the rubric key `chave`: `combinacoes` null when the court table lacks the key.
// A group or code within the group that is not a number fails that part (and what depends on it).
std::optional<Achado> validaReceita(const Leitura& lida, const QString& chave,
                                    const QList<generator::CombinacaoFonte>* combinacoes);

// The values of a criterion list ("'001', '002'" -> {"001", "002"}), each to be bound on its own.
QStringList itensCriterio(const QString& criterio);
// Whether a detail-group criterion restricts the groups: not empty and no pattern ("XXX", "5XX").
bool criterioRestringe(const QString& criterio);
// " IN (?, ?)" with one parameter per item.
QString emLista(int itens);

// Defines the findings table (empty, open).
void criaTabela(dataset::DataSet& achados);
void acrescenta(dataset::DataSet& achados, const Achado& achado);

// Reads every code and fills `achados` (ordered by Tipo, Categoria, Empresa, Ficha). The revenue
// check needs ZOZAV_VALIDA_FONTE_REC.XML in `pastaTabelas`; without it the answer is the message to
// show (empty otherwise) and only the expense and bank findings are there.
QString valida(db::Connection& conexao, const QString& pastaTabelas, dataset::DataSet& achados);

// The list text of a finding's corrected parts ("FONGRUPO = ?, VINGRUPO = ?, VINCODIGO = ?") and
// its values; empty when nothing was corrected.
struct Atribuicoes {
    QStringList colunas;
    QVariantList valores;
};
Atribuicoes atribuicoes(const dataset::DataSet& achados);

// Writes every finding's corrections in one transaction, a new detail group getting its code "000"
// first. On a refusal all of it is rolled back and the answer is the message to show; the findings
// stay as they are (the corrections pending). A dropped connection is thrown.
std::optional<QString> gravaCorrecoes(db::Connection& conexao, dataset::DataSet& achados);

}  // namespace karvo::config::fonterecurso
