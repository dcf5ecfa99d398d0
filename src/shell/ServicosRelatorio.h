#pragma once

// The data module's services for the printed reports: the report header of an entity (Cabecalho),
// the signature store of the data folder (CdsAssinatura over ASSINATURA_RELATORIO.XML) and the
// entity lists of an entity group. No widgets: the question of VerificaAssinatura is asked through
// a function the caller gives, and the preview (RBPrint) lives with the report windows
// (reports/common/RBPrint.h).
//
// One object serves a print from the annex chooser to the report window: the chooser filters the
// signature store on the entity, the report window fills the header and prints both.
//
// Entity and group codes typed by the user reach SQL only as bound parameters; a group code that is
// not a whole number is a group without entities.

#include "platform/dataset/DataSet.h"

#include <QList>
#include <QString>
#include <functional>

namespace karvo::shell {

class TDM;

// The entity code as the reports, the signature store and the filters use it: the digits of the
// typed text left-padded with "0" and cut to their last four (StrZero), read as a number and written
// back without leading zeros. "0012" -> "12", "12345" -> "2345", "" -> "0".
QString codigoEntidade(const QString& digitado);

// "ASSINATURA_RELATORIO.XML", in the data folder (CaminhoDB "D"); found without regard to letter case.
QString nomeArquivoAssinatura();

// The fields of the signature store, in file order: COD_EMPRESA (text 6), then for ESQUERDA, CENTRO
// and DIREITA: FAZ_ (boolean), NOME_ and CARGO_ (text 200), CPF_ (text 20); then TIPO_ESQUERDA,
// TIPO_CENTRO, TIPO_DIREITA (integers).
QList<dataset::FieldDef> camposAssinatura();

// The slots of a signature row, in print order, as the field suffixes write them.
const QStringList& posicoesAssinatura();  // "ESQUERDA", "CENTRO", "DIREITA"

class ServicosRelatorio {
  public:
    explicit ServicosRelatorio(TDM& dm);
    ServicosRelatorio(const ServicosRelatorio&) = delete;
    ServicosRelatorio& operator=(const ServicosRelatorio&) = delete;

    TDM& dm() const { return m_dm; }

    // ---- report header

    // The one-row header of the last entity asked for: NOME_ENTIDADE, ENDERECO_ENTIDADE,
    // CNPJ_ENTIDADE (texts of 255). Closed until the first Retorna_Entidade.
    dataset::DataSet& Cabecalho() { return m_cabecalho; }

    // Fills Cabecalho for an entity and reopens the data module's CdsCliente. An entity whose MNOME is
    // "T", and a code without an entity (0, the consolidated print), print the installation record's
    // CLNT1, ENDERE and CGC; any other entity its NOME, followed by "  (Cód. TCE - " + COD_TCE + ")"
    // when COD_TCE is not empty, ENDERECO and CGC. Database errors are not caught.
    void Retorna_Entidade(int entidade);
    // One text of the same choice, without the court-code suffix: campo "NOME", "ENDERECO" or "CNPJ"
    // (exactly so written); any other word gives an empty text.
    QString Retorna_Entidade2(const QString& campo, int entidade);

    // ---- signature store

    // The store: one row per entity (camposAssinatura). Kept open and, after VerificaAssinatura,
    // filtered on the entity checked, for the reports' signature block.
    dataset::DataSet& CdsAssinatura() { return m_assinatura; }
    // CaminhoDB("D") + the signature file (the existing file's own spelling when there is one).
    QString caminhoAssinatura() const;
    // Unfiltered and loaded from its file; a missing file is created empty first (an XML data
    // packet). Throws DataPacketError (with a Portuguese text) on a corrupt file, and ShellError when
    // the file lacks one of the store's fields; the file is then left as it is.
    void abrirAssinaturas();
    // Writes every row to the file (through QSaveFile). Throws DataPacketError.
    void salvarAssinaturas();

    // The question of VerificaAssinatura: caption and text; true when answered Yes.
    using Pergunta = std::function<bool(const QString& caption, const QString& text)>;
    // VerificaAssinatura: opens the store (abrirAssinaturas) and filters it on codigoEntidade(CodEMP).
    // With a row, true. Without one it asks whether to define the signatures now (caption
    // "Definir Assinaturas?"): false when answered Yes (the caller opens the signature window), true
    // otherwise (the report prints without signatures). The filter stays on.
    bool VerificaAssinatura(const QString& CodEMP, const Pergunta& perguntar);
    // The text of that question for an entity code already normalised.
    static QString perguntaAssinatura(const QString& entidade);

    // ---- entity groups

    // The entities of a group (TABEMPREL), in the order read; empty for a code that is not a whole
    // number or a group without entities.
    QList<int> EmpresasDoGrupo(const QString& grupo);
    // ACHA_GRUPO: "(" + the codes joined by "," + ") " ("(1,2,3) "); empty without entities. A text
    // to show and to compare; statements bind the codes of EmpresasDoGrupo instead.
    QString ACHA_GRUPO(const QString& grupo);
    // ACHA_GRUPO_XML: "( (campo = 1 )  OR (campo = 2 ) )"; empty without entities.
    QString ACHA_GRUPO_XML(const QString& campo, const QString& grupo);

  private:
    struct Cabecalho_ {
        QString nome, endereco, cnpj;
    };
    // The header texts of an entity; the court-code suffix only when asked.
    Cabecalho_ dadosEntidade(int entidade, bool sufixoTce);

    TDM& m_dm;
    dataset::DataSet m_cabecalho;
    dataset::DataSet m_assinatura;
};

}  // namespace karvo::shell
