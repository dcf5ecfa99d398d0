/*
 * Reads the court's code tables from the table and data folders on first use and answers lookups
 * from in-memory sets and hashes. The TabelasTce object is kept in the run's hooks:
 * tabelasTce(run) creates it once and binds it to the run, and paraExecucao or paraPastas drop
 * every cached table when the run or the folders change. Each table has its own loaded flag, so a
 * lookup reads only the file it needs, and a read failure becomes a RunError naming file and
 * folder. Where a code repeats, its first row is kept.
 */
#include "generator/validators/TabelasTce.h"

#include "generator/engine/GenerationRun.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FileNames.h"

#include <QDir>

namespace karvo::generator {
namespace {

const QString kCodigo = QStringLiteral("Codigo");

// A field the table lacks yields an empty string instead of a lookup on a missing column.
QString text(const dataset::DataSet& ds, const QString& field) {
    return ds.fieldIndex(field) < 0 ? QString() : ds.asString(field).trimmed();
}

// Both parts go through codigoComparavel, so municipality "0123" and organ "02" give the key
// "123|2", matching a row that writes them as "123" and "2".
QString orgaoKey(const QString& municipio, const QString& orgao) {
    return codigoComparavel(municipio) + u'|' + codigoComparavel(orgao);
}

}  // namespace

bool RubricaReceita::sintetica() const {
    // Case-insensitive, so "SINTÉTICA" also counts as synthetic.
    return tipo.compare(QStringLiteral("Sintética"), Qt::CaseInsensitive) == 0;
}

// Strips leading zeros only when every character is a digit, keeping at least one: "007" gives
// "7", "000" gives "0", "07A" and "" stay as they are, and " 12 " gives "12".
QString codigoComparavel(const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty())
        return t;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return t;
    }
    int first = 0;
    while (first < t.size() - 1 && t.at(first) == u'0')
        ++first;
    return t.mid(first);
}

TabelasTce::TabelasTce() = default;
TabelasTce::~TabelasTce() = default;

TabelasTce& tabelasTce(GenerationRun& run) {
    // The cache is created on first use and then reused by later runs; paraExecucao clears it
    // whenever the run differs.
    if (!run.hooks().tabelas)
        run.hooks().tabelas = std::make_unique<TabelasTce>();
    return run.hooks().tabelas->paraExecucao(run);
}

TabelasTce& TabelasTce::paraExecucao(const GenerationRun& run) {
    // The driver makes a new run object before it lets the previous one go, so two runs in a row
    // never share an address; the folders are compared too, for a run given other folders.
    if (m_run != &run || m_pastaTabelas != run.env().tableFolder || m_pastaDados != run.env().dataFolder) {
        // reset also clears m_run, so the binding is set after it.
        reset();
        m_run = &run;
        m_pastaTabelas = run.env().tableFolder;
        m_pastaDados = run.env().dataFolder;
    }
    return *this;
}

// Always resets, even for the same folders, and leaves m_run null, so the next paraExecucao with
// any run reads the tables again.
TabelasTce& TabelasTce::paraPastas(const QString& pastaTabelas, const QString& pastaDados) {
    reset();
    m_pastaTabelas = pastaTabelas;
    m_pastaDados = pastaDados;
    return *this;
}

// The folders are kept; only the cached contents and the run binding are dropped.
void TabelasTce::reset() {
    m_run = nullptr;
    m_fontes = {};
    m_fontesIndiretas = {};
    m_funcao = {};
    m_subFuncao = {};
    m_receitasLoaded = false;
    m_receitas.clear();
    m_fonteRecLoaded = false;
    m_fonteRec.clear();
    m_orgaosLoaded = false;
    m_orgaos.clear();
}

// A DataSetError is rethrown as RunError with the table name, the folder in native separators and
// the loader's own text, which ends the run.
void TabelasTce::loadTable(const QString& folder, const QString& name, dataset::DataSet& target) const {
    try {
        target.loadFromFile(QDir(folder).filePath(name));
    } catch (const dataset::DataSetError& error) {
        throw RunError(QStringLiteral("Não foi possível ler a tabela \"%1\" da pasta \"%2\".\n%3")
                           .arg(name, QDir::toNativeSeparators(folder), error.text()));
    }
}

// The table's Codigo column is read into the slot once; a table with no rows is still marked
// loaded and is not read again.
const QSet<QString>& TabelasTce::codes(Codes& slot, const QString& name) {
    if (!slot.loaded) {
        dataset::DataSet ds;
        loadTable(m_pastaTabelas, name, ds);
        for (ds.first(); !ds.eof(); ds.next())
            slot.codes.insert(text(ds, kCodigo));
        slot.loaded = true;
    }
    return slot.codes;
}

// The value is trimmed but not stripped of zeros, so "01" and "1" differ. "F" reads the indirect
// table only when the direct one lacks the code; "D" and unknown kinds read no file.
bool TabelasTce::Valida_Campos_Arquivos(const QString& valor, const QString& tipo) {
    const QString v = valor.trimmed();
    if (tipo == u"F")
        return codes(m_fontes, kFontesRecursos).contains(v) ||
               codes(m_fontesIndiretas, kFontesIndiretas).contains(v);
    if (tipo == u"FC")
        return codes(m_funcao, kFuncao).contains(v);
    if (tipo == u"SF")
        return codes(m_subFuncao, kSubFuncao).contains(v);
    return tipo == u"D";
}

void TabelasTce::loadReceitas() {
    if (m_receitasLoaded)
        return;
    dataset::DataSet ds;
    loadTable(m_pastaTabelas, kReceitas, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
        RubricaReceita r{text(ds, kCodigo), text(ds, QStringLiteral("Especificacao")),
                         text(ds, QStringLiteral("Tipo"))};
        if (!m_receitas.contains(r.codigo))  // the first row of a code is the one found
            m_receitas.insert(r.codigo, r);
    }
    m_receitasLoaded = true;
}

std::optional<RubricaReceita> TabelasTce::rubricaReceita(const QString& codigo) {
    loadReceitas();
    // The requested code is trimmed before the lookup; a hit returns a copy of the row.
    const auto it = m_receitas.constFind(codigo.trimmed());
    if (it == m_receitas.cend())
        return std::nullopt;
    return *it;
}

bool TabelasTce::existeValidaFonteRec() const {
    // Only tests that the file exists; nothing is loaded, and a missing file gives false instead
    // of throwing.
    return !dataset::findFileNoCase(m_pastaTabelas, kValidaFonteRec).isEmpty();
}

void TabelasTce::loadValidaFonteRec() {
    if (m_fonteRecLoaded)
        return;
    dataset::DataSet ds;
    loadTable(m_pastaTabelas, kValidaFonteRec, ds);
    const QString nested = QStringLiteral("FONTEDADOS");
    const bool hasNested = ds.fieldIndex(nested) >= 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        const QString codre = text(ds, QStringLiteral("CODRE"));
        // A repeated CODRE is skipped entirely, so only its first row's FONTEDADOS combinations
        // count.
        if (m_fonteRec.contains(codre))
            continue;
        // The key is stored even when the table has no nested FONTEDADOS, so combinacoesFonte then
        // returns an empty list rather than nullptr for that nature.
        QList<CombinacaoFonte>& list = m_fonteRec[codre];
        if (!hasNested)
            continue;
        dataset::DataSet& fontes = ds.nested(nested);
        for (fontes.first(); !fontes.eof(); fontes.next())
            list.append({text(fontes, QStringLiteral("FONGRUPO")), text(fontes, QStringLiteral("FONCODIGO")),
                         text(fontes, QStringLiteral("VINGRUPO"))});
    }
    m_fonteRecLoaded = true;
}

const QList<CombinacaoFonte>* TabelasTce::combinacoesFonte(const QString& chave) {
    loadValidaFonteRec();
    const auto it = m_fonteRec.constFind(chave);
    // The pointer refers into the cache and stays valid until the tables are reset.
    return it == m_fonteRec.cend() ? nullptr : &*it;
}

// Shorter codes give empty pieces, since mid past the end is empty: "1721" gives "1721..".
QString TabelasTce::natureza(const QString& codMs) {
    if (codMs.startsWith(u'9'))
        return codMs.mid(0, 5) + u'.' + codMs.mid(5, 2) + u'.' + codMs.mid(7, 2);
    return codMs.mid(0, 4) + u'.' + codMs.mid(4, 2) + u'.' + codMs.mid(6, 2);
}

void TabelasTce::loadTipoOrgao() {
    if (m_orgaosLoaded)
        return;
    dataset::DataSet ds;
    loadTable(m_pastaDados, kTipoOrgao, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
        const QString key =
            orgaoKey(text(ds, QStringLiteral("CodMunicipio")), text(ds, QStringLiteral("CodOrgao")));
        if (!m_orgaos.contains(key))
            m_orgaos.insert(key, text(ds, QStringLiteral("CodTipoOrgao")));
    }
    m_orgaosLoaded = true;
}

QString TabelasTce::BuscaOrgao(GenerationRun& run, const QString& entidade, const QString& codAudesp,
                               const QString& tipoOrgaoFDB) {
    loadTipoOrgao();
    // The organ's type comes from the row of the run's municipality; a missing row yields an empty
    // expected type, so any informed type then differs and is reported with an empty correct
    // value.
    const QString codTipoOrgao = m_orgaos.value(orgaoKey(run.ctx().codMunic, codAudesp));
    const QString resolverOrgao = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");
    // An empty organ code is logged but does not stop the type comparison that follows.
    if (codAudesp.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"),
                 QStringLiteral("O código do órgão da Entidade \"") + entidade +
                     QStringLiteral("\" não pode ser vazio"),
                 resolverOrgao);
    if (tipoOrgaoFDB.trimmed().isEmpty()) {
        run.erro(QStringLiteral("Tipo da Unidade Orçamentária"),
                 QStringLiteral("O Tipo da Unidade Orçamentária da entidade \"") + entidade +
                     QStringLiteral("\" não pode ser vazio"),
                 resolverOrgao);
    } else if (codigoComparavel(tipoOrgaoFDB) != codigoComparavel(codTipoOrgao)) {
        run.erro(QStringLiteral("Tipo da Unidade Orçamentária"),
                 QStringLiteral("O Tipo da Unidade Orçamentária da Entidade \"") + entidade +
                     QStringLiteral("\" esta diferente dos relacionados pelo TCE (Informado: \"") +
                     tipoOrgaoFDB + QStringLiteral("\" - o Certo: \"") + codTipoOrgao +
                     QStringLiteral("\")."),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Código do Orgão"));
    }
    return tipoOrgaoFDB;
}

}  // namespace karvo::generator
