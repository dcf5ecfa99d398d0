/*
 * Keeps the bank-balance comparison table in a dataset. Each call of GravarARQ_FR_Comparativo adds
 * one amount to a money column of the row found by a nine-field key, recomputes that row's balance
 * and ERRO mark, and records that the file has unsaved amounts. Rows are found first through
 * m_linhas, which maps the joined key texts to a row position, and column positions are cached in
 * m_indices; both are dropped whenever criar rebuilds the table or indices sees a different column
 * set. gravarPendente saves the file when another writer starts adding, and carregarDivergencias
 * reads it back filtered to the marked rows.
 */
#include "generator/registries/ComparativoFR.h"

#include "generator/engine/GenerationRun.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/FileNames.h"
#include "shell/Funcoes.h"

#include <QFile>
#include <stdexcept>

namespace karvo::generator {
namespace {

using dataset::FieldDef;

// The nine key columns, in the order used both for the locate call and for building the key list;
// kCamposChave must equal their count.
const QString kChave =
    QStringLiteral("ORGAO;UNIDADE;BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO");
// Serves both as the name of the flag column and as the text stored in it, so the divergence
// filter compares the column against its own name.
const QString kErro = QStringLiteral("ERRO");

// The money columns in the order of fields() and of Indices::valor; a column's place in this list
// is the index GravarARQ_FR_Comparativo reads from ix.valor.
const QStringList& colunasValor() {
    static const QStringList columns{QStringLiteral("CTB"), QStringLiteral("AEX"), QStringLiteral("AOP"),
                                     QStringLiteral("ARE"), QStringLiteral("EXT"), QStringLiteral("REC"),
                                     QStringLiteral("TFR"), QStringLiteral("TRB"), QStringLiteral("OPS")};
    return columns;
}

// An amount of whole cents, which prints as it is.
bool emCentavos(const Decimal& d) {
    if (d.scale() <= 2)
        return true;
    if (d.scale() > 20)
        return false;
    // For scale 4 the loop runs for i = 2 and 3, so fator is 100: 12300 units give true and 12345
    // give false. The cap at 20 keeps fator at most 10^18, which still fits a qint64.
    qint64 fator = 1;
    for (int i = 2; i < d.scale(); ++i)
        fator *= 10;
    return d.units() % fator == 0;
}

QString outputFile(const GenerationRun& run) {
    return dataset::filePathNoCase(run.ctx().outputFolder, ComparativoFR::fileName());
}

}  // namespace

ContaComparada contaComparada(const QString& banco, const QString& agencia, const QString& conta,
                              const QString& dv, const QString& tc) {
    QString classe = tc.trimmed();
    // Leading zeros go, but one character is always kept, so "04" becomes "4" and "00" becomes
    // "0". "0" matches no class and returns the account unchanged, with tc as given rather than
    // trimmed.
    while (classe.size() > 1 && classe.startsWith(u'0'))
        classe.remove(0, 1);
    const QChar digito = classe == u"3" ? u'9' : classe == u"4" ? u'8' : classe == u"5" ? u'7' : QChar();
    if (digito.isNull())
        return {banco, agencia, conta, dv, tc};
    // Class "5" gives "777", "7777", twelve 7s, "7" and "5", so every account of the class shares
    // this one key.
    return {QString(3, digito), QString(4, digito), QString(12, digito), QString(1, digito), classe};
}

QList<FieldDef> ComparativoFR::fields() {
    QList<FieldDef> f{
        FieldDef::string(QStringLiteral("ORGAO"), 2),       FieldDef::string(QStringLiteral("UNIDADE"), 2),
        FieldDef::string(QStringLiteral("BANCO"), 3),       FieldDef::string(QStringLiteral("AGENCIA"), 4),
        FieldDef::string(QStringLiteral("CONTA"), 12),      FieldDef::string(QStringLiteral("DIGVERIF"), 1),
        FieldDef::string(QStringLiteral("TIPOCONTA"), 2),   FieldDef::string(QStringLiteral("TIPO"), 3),
        FieldDef::string(QStringLiteral("FONTERECURSO"), 6)};
    // The money columns follow the nine text columns, and ERRO comes last. Key columns are looked
    // up by name, so TIPO standing before FONTERECURSO here while kChave lists it after makes no
    // difference.
    for (const QString& column : colunasValor())
        f << FieldDef::currency(column);
    f << FieldDef::string(kErro, 4);
    return f;
}

QList<ComparativoFR::Coluna> ComparativoFR::colunasGrade() {
    return {{QStringLiteral("BANCO"), QStringLiteral("BANCO")},
            {QStringLiteral("AGENCIA"), QStringLiteral("AGENCIA")},
            {QStringLiteral("CONTA"), QStringLiteral("CONTA")},
            {QStringLiteral("DIGVERIF"), QStringLiteral("DF")},
            {QStringLiteral("TIPOCONTA"), QStringLiteral("TC")},
            {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
            {QStringLiteral("FONTERECURSO"), QStringLiteral("FR")},
            {QStringLiteral("CTB"), QStringLiteral("CTB")},
            {QStringLiteral("EXT"), QStringLiteral("EXT")},
            {QStringLiteral("AEX"), QStringLiteral("AEX")},
            {QStringLiteral("REC"), QStringLiteral("REC")},
            {QStringLiteral("ARE"), QStringLiteral("ARE")},
            {QStringLiteral("OPS"), QStringLiteral("OPS")},
            {QStringLiteral("AOP"), QStringLiteral("AOP")},
            {QStringLiteral("TRB"), QStringLiteral("TRB")},
            {QStringLiteral("TFR"), QStringLiteral("TFR")},
            {QStringLiteral("ERRO"), QStringLiteral("ERRO")},
            {QStringLiteral("ORGAO"), QStringLiteral("ORGAO")},
            {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")}};
}

ComparativoFR::ComparativoFR() {
    criar();
}

// m_linhas and m_indices describe the old table, so both are cleared here together with its rows;
// any rebuild of the table must go through this method.
void ComparativoFR::criar() {
    m_cds.close();
    m_cds.createDataSet(fields());
    m_cds.setLogChanges(false);
    m_linhas.clear();
    m_indices.reset();
}

const ComparativoFR::Indices& ComparativoFR::indices() {
    // The table's columns: found again when the table was made anew (read from the file).
    const QList<dataset::FieldDef>& campos = m_cds.fields();
    // The cache holds only for the same field array and count. A load that rebuilds the fields
    // changes the pointer, and the row map is cleared too because its positions belong to the old
    // rows.
    if (!m_indices || m_indices->campos != campos.constData() || m_indices->quantos != campos.size()) {
        m_linhas.clear();
        Indices ix;
        ix.campos = campos.constData();
        ix.quantos = campos.size();
        const QStringList names = dataset::splitFieldList(kChave);
        for (int i = 0; i < kCamposChave; ++i)
            ix.chave[i] = m_cds.fieldIndex(names[i]);
        for (int i = 0; i < colunasValor().size(); ++i)
            ix.valor[i] = m_cds.fieldIndex(colunasValor()[i]);
        const auto indice = [this](const char* nome) { return m_cds.fieldIndex(QString::fromLatin1(nome)); };
        ix.ctb = indice("CTB");
        ix.aex = indice("AEX");
        ix.aop = indice("AOP");
        ix.are = indice("ARE");
        ix.ext = indice("EXT");
        ix.rec = indice("REC");
        ix.tfr = indice("TFR");
        ix.trb = indice("TRB");
        ix.ops = indice("OPS");
        ix.tipo = indice("TIPO");
        ix.erro = m_cds.fieldIndex(kErro);
        m_indices = ix;
    }
    return *m_indices;
}

void ComparativoFR::iniciarExecucao() {
    m_path.clear();
    m_arquivo.clear();
    m_pendente = false;
}

// Pending amounts are discarded rather than written, so nothing added before this call reaches the
// new file. A file that exists but cannot be removed throws RunError before the table is touched.
void ComparativoFR::CriarARQ_FR_Comparativo(GenerationRun& run) {
    m_path = outputFile(run);
    m_arquivo.clear();
    m_pendente = false;
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        throw RunError(QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(m_path));
    criar();
    m_cds.saveToFile(m_path);
}

void ComparativoFR::GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                             const QString& banco, const QString& agencia,
                                             const QString& conta, const QString& dv, const QString& tc,
                                             const QString& fr, const QString& tipo, const QString& registro,
                                             const Decimal& valor) {
    // While the option is off nothing is kept, not even the path, so the pending state stays as it
    // was.
    if (!run.ctx().options.marcarTodos)
        return;
    // The column is checked before any state changes, so an unknown column leaves the table and
    // the pending flag untouched.
    if (!colunasValor().contains(registro))
        throw std::invalid_argument("GravarARQ_FR_Comparativo: unknown column " + registro.toStdString());
    if (m_path.isEmpty())
        m_path = outputFile(run);
    // A new writer: the previous one has ended, and its state goes to the file.
    if (m_pendente && m_arquivo != run.Arq())
        gravarPendente();
    // A filtered table, as carregarDivergencias leaves it, or a table left outside Browse is
    // rebuilt empty rather than added to, and the rows it held are dropped.
    if (m_cds.state() != dataset::DataSet::State::Browse || m_cds.isFiltered())
        criar();

    QString o = orgao, u = unidade;
    // The run's organ and unit are taken only when both are empty; a single one given stays as
    // passed, with the other left empty.
    if (o.isEmpty() && u.isEmpty()) {
        o = run.ctx().orgao;
        u = run.ctx().unidade;
    }
    const Indices& ix = indices();
    const ContaComparada c = contaComparada(banco, agencia, conta, dv, tc);
    // The key as the table keeps it (texts cut to their fields), so that a value longer than its
    // field finds the row it made.
    const QString given[kCamposChave]{o, u, c.banco, c.agencia, c.conta, c.dv, c.tc, fr, tipo};
    QVariantList key;
    key.reserve(kCamposChave);
    QString chave;
    for (int i = 0; i < kCamposChave; ++i) {
        const QString k = given[i].left(m_cds.field(ix.chave[i]).size);
        chave += k;
        // The 0x1f separator keeps apart keys whose texts merely shift between fields, for example
        // "12"+"3" and "1"+"23".
        chave += QChar(0x1f);
        key << k;
    }

    // The row a key made is found again by its place, checked against the key; else searched.
    bool achada = false;
    const int linha = m_linhas.value(chave, -1);
    // The stored position may point at another row, or past the end, so every key field is
    // compared before it is trusted. A mismatch falls back to a locate from the first row.
    if (linha >= 0 && linha < m_cds.recordCount()) {
        achada = true;
        for (int i = 0; achada && i < kCamposChave; ++i)
            achada = m_cds.valueAt(linha, ix.chave[i]) == key[i];
        if (achada)
            m_cds.moveTo(linha);
    }
    if (!achada) {
        m_cds.first();
        achada = m_cds.locate(kChave, key);
    }
    if (achada) {
        m_cds.edit();
    } else {
        // A new row only gets its key set here; its money columns are then read through toDecimal
        // exactly like those of a found row.
        m_cds.append();
        for (int i = 0; i < kCamposChave; ++i)
            m_cds.setValue(ix.chave[i], key[i]);
    }
    const int coluna = ix.valor[colunasValor().indexOf(registro)];
    const auto v = [&](int i) { return dataset::values::toDecimal(m_cds.field(i), m_cds.value(i)); };
    m_cds.setValue(coluna, QVariant::fromValue(v(coluna) + valor));

    // CTB is compared with these six columns plus OPS on an exit ("SAI") or AOP on any other TIPO.
    // For example, REC 100, EXT 20 and AOP 30 on an "ENT" row make 150.
    Decimal soma = v(ix.rec) + v(ix.are) + v(ix.ext) + v(ix.aex) + v(ix.trb) + v(ix.tfr);
    soma +=
        dataset::values::text(m_cds.field(ix.tipo), m_cds.value(ix.tipo)) == u"SAI" ? v(ix.ops) : v(ix.aop);
    // Equal amounts print alike: only amounts that differ are compared as printed, and amounts of
    // two decimals at most print apart when they differ.
    const Decimal ctb = v(ix.ctb);
    const QString picture = QStringLiteral("###########0,00");
    const bool diverge = ctb != soma && ((emCentavos(ctb) && emCentavos(soma)) ||
                                         funcoes::Formatar(picture, ctb).trimmed() !=
                                             funcoes::Formatar(picture, soma).trimmed());
    // A null value removes the mark from a row whose amounts have come to agree after an earlier
    // mismatch.
    m_cds.setValue(ix.erro, diverge ? QVariant(kErro) : QVariant());
    m_cds.post();
    // The position is stored after post, when the appended or edited row's place is current.
    m_linhas.insert(chave, m_cds.recNo());

    // These are set last, so a call that throws earlier leaves the pending state as it was.
    m_pendente = true;
    m_arquivo = run.Arq();
}

void ComparativoFR::gravarPendente() {
    if (!m_pendente)
        return;
    m_cds.saveToFile(m_path);
    m_pendente = false;
}

bool ComparativoFR::carregarDivergencias(GenerationRun& run) {
    // Pending amounts are saved first, so the file read back holds every amount. The filter is
    // cleared before loading and set after; the table stays filtered, which makes the next
    // GravarARQ_FR_Comparativo rebuild it empty.
    gravarPendente();
    m_cds.clearFilter();
    m_cds.loadFromFile(outputFile(run));
    m_cds.setFilter(dataset::Criterion::eq(kErro, kErro));
    // recordCount is read after the filter is set, so it is the count of marked rows.
    return m_cds.recordCount() > 0;
}

// The registries' overload that takes an account's identity (declared with the registries' hooks in
// the engine, which knows the identity by name only).
void Registries::GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                          const IdentidadeConta& conta, const QString& fr,
                                          const QString& tipo, const QString& registro,
                                          const Decimal& valor) {
    // conta.contaCor and conta.digVerif fill the conta and dv parameters; the other fields pass
    // through unchanged.
    GravarARQ_FR_Comparativo(run, orgao, unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif,
                             conta.tipoConta, fr, tipo, registro, valor);
}

}  // namespace karvo::generator
