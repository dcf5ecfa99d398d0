#pragma once

// The court's code tables of the table-definition folder (`CaminhoDB` "TD") and the organ-type
// file of the data folder, as the writers and the checks look codes up in them.
//
// Each file is read at its first use in a run and kept for the rest of the run, its codes in a
// hash index; the next run reads it again. File names are matched without regard to letter case.
// A table that a lookup needs and that is missing or unreadable throws RunError (it ends the
// run); ZOZAV_VALIDA_FONTE_REC.XML is tested for existence by the checks instead.
//
// A writer reaches the run's tables through tabelasTce(run):
//   TabelasTce& tce = tabelasTce(run);
//   if (!funcao.isEmpty() && !tce.Valida_Campos_Arquivos(funcao, "FC"))
//       run.erro("Código Função", "O código " + funcao + " de Função não existe ...", ...);
//   const QString tipoOrgao = tce.BuscaOrgao(run, empresa, codOrgao, tipoTce);
//   if (const auto rubrica = tce.rubricaReceita(codigo)) ... rubrica->especificacao ...

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::generator {

class GenerationRun;

// A row of the court's revenue table (MS_Receitas_2014.XML).
struct RubricaReceita {
    QString codigo;
    QString especificacao;  // trimmed
    QString tipo;           // "Sintética" or "Analítica"
    bool sintetica() const;
};

// An allowed combination of a revenue nature (ZOZAV_VALIDA_FONTE_REC.XML, nested FONTEDADOS).
struct CombinacaoFonte {
    QString fonGrupo;   // FONGRUPO
    QString fonCodigo;  // FONCODIGO
    QString vinGrupo;   // VINGRUPO: "XX..." any detail, "5XX" any detail beginning with 5
};

class TabelasTce {
  public:
    static inline const QString kFontesRecursos = QStringLiteral("MS_Fontes_Recursos_2012.xml");
    static inline const QString kFontesIndiretas = QStringLiteral("MS_fonte_recursos_indireta_fundos.xml");
    static inline const QString kFuncao = QStringLiteral("MS_Funcao.xml");
    static inline const QString kSubFuncao = QStringLiteral("MS_SubFuncao.xml");
    static inline const QString kReceitas = QStringLiteral("MS_Receitas_2014.XML");
    static inline const QString kValidaFonteRec = QStringLiteral("ZOZAV_VALIDA_FONTE_REC.XML");
    static inline const QString kTipoOrgao = QStringLiteral("TIPO_ORGAO.XML");

    TabelasTce();
    ~TabelasTce();
    TabelasTce(const TabelasTce&) = delete;
    TabelasTce& operator=(const TabelasTce&) = delete;

    // The tables of `run`: what an earlier run read is forgotten. tabelasTce(run) calls it.
    TabelasTce& paraExecucao(const GenerationRun& run);
    // The tables of the given folders, outside a run (the configuration windows).
    TabelasTce& paraPastas(const QString& pastaTabelas, const QString& pastaDados);
    // Forgets every table read (the next lookup reads its file again).
    void reset();

    // `Valida_Campos_Arquivos`: whether `valor` (the code as the file writes it) is a code of the
    // court table of kind `tipo`: "F" source of funds (MS_Fontes_Recursos_2012.xml, then
    // MS_fonte_recursos_indireta_fundos.xml), "FC" function, "SF" sub-function, "D" element of
    // expense (always true, no table read); any other kind is false.
    bool Valida_Campos_Arquivos(const QString& valor, const QString& tipo);

    // The rubric `codigo` of MS_Receitas_2014.XML; nothing when the table lacks it.
    std::optional<RubricaReceita> rubricaReceita(const QString& codigo);

    // Whether ZOZAV_VALIDA_FONTE_REC.XML is in the table-definition folder.
    bool existeValidaFonteRec() const;
    // The allowed combinations of the revenue nature `chave` (a key of natureza()), in file order;
    // nullptr when the nature is not in the table.
    const QList<CombinacaoFonte>* combinacoesFonte(const QString& chave);
    // The key of a court rubric in ZOZAV_VALIDA_FONTE_REC.XML: 4, 2 and 2 characters joined by
    // "." ("17210102" -> "1721.01.02"), or 5, 2 and 2 for a rubric beginning with 9
    // ("911120200" -> "91112.02.00").
    static QString natureza(const QString& codMs);

    // `BuscaOrgao`: checks the court organ code and organ type of an entity against TIPO_ORGAO.XML
    // (the row of the organ in the installation's municipality), logs what is wrong as errors of
    // the open file (line Seq), and returns `tipoOrgaoFDB` unchanged. Codes are compared as numbers
    // when both are numbers ("01" is organ 1), as text otherwise.
    QString BuscaOrgao(GenerationRun& run, const QString& entidade, const QString& codAudesp,
                       const QString& tipoOrgaoFDB);

    const QString& pastaTabelas() const { return m_pastaTabelas; }

  private:
    struct Codes {
        bool loaded = false;
        QSet<QString> codes;
    };
    void loadTable(const QString& folder, const QString& name, dataset::DataSet& target) const;
    const QSet<QString>& codes(Codes& slot, const QString& name);
    void loadReceitas();
    void loadValidaFonteRec();
    void loadTipoOrgao();

    const void* m_run = nullptr;
    QString m_pastaTabelas;
    QString m_pastaDados;
    Codes m_fontes, m_fontesIndiretas, m_funcao, m_subFuncao;
    bool m_receitasLoaded = false;
    QHash<QString, RubricaReceita> m_receitas;
    bool m_fonteRecLoaded = false;
    QHash<QString, QList<CombinacaoFonte>> m_fonteRec;
    bool m_orgaosLoaded = false;
    QHash<QString, QString> m_orgaos;  // municipality|organ -> CodTipoOrgao
};

// The court tables of the run (RunHooks::tabelas, fresh for every run).
TabelasTce& tabelasTce(GenerationRun& run);

// A code as the organ-type file and the entity compare it: a number without its leading zeros,
// any other text trimmed.
QString codigoComparavel(const QString& code);

}  // namespace karvo::generator
