/*
 * Implements the record writer's operations: opening a court file only when its entry is ticked in
 * the file list, formatting each record's values to fixed widths, writing numbered lines, writing
 * the closing record and reporting each file's row to the observer. A writer's Valores pass
 * through formataCampos, formataCampo and appendRet into one line buffer, to which the private
 * GravaRegistro appends the sequence number before GravaLinha writes it to the open CourtFile.
 * Field overflows and writer checks all go through record, which adds them to the shared
 * GenerationLog and updates the per-file and per-run counters that the file row and the observer's
 * texts are built from. At most one file is open at a time: Criar_Arquivo must come before
 * GravaRegistro and Fechar_Arquivo, and abandonOpenFile drops a file that an exception left open.
 */
#include "generator/engine/GenerationRun.h"

#include "platform/db/Database.h"
#include "shell/Funcoes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <stdexcept>

namespace karvo::generator {
namespace {

// The plural is taken only when n > 1, so 0 and 1 both read singular: 0 gives "0 Erro
// Encontrado.", 3 gives "3 Erros Encontrados.".
QString countText(int n, const char* one, const char* many) {
    return QString::number(n) + QString::fromUtf8(n > 1 ? many : one);
}

// The text of a value given to a rule that works on characters (a code, its first characters).
QString codeText(const LayoutField& field, const Valor& valor) {
    const FieldValue& v = valor.value();
    if (const auto* t = std::get_if<QString>(&v))
        return *t;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (std::holds_alternative<std::monostate>(v))
        return {};
    // Only text, integers and the empty value become characters; any other alternative held by the
    // value throws InvalidValue naming the field.
    throw InvalidValue(
        QStringLiteral("valor não pode ser escrito como código no campo \"%1\"").arg(field.name));
}

// Renders a bound parameter only for the SQL echo: null or invalid as null, strings in single
// quotes, dates as dd.MM.yyyy, Decimal by its own toString. The text never reaches the database.
QString echoValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString() + u'\'';
    return v.toString();
}

}  // namespace

// The observer, hooks and log are held by reference and must outlive the run; the environment is
// copied into m_env.
GenerationRun::GenerationRun(const RunEnvironment& environment, RunObserver& observer, RunHooks& hooks,
                             GenerationLog& log)
    : m_env(environment), m_observer(observer), m_hooks(hooks), m_log(log) {}

GenerationRun::~GenerationRun() = default;

db::Connection& GenerationRun::db() const {
    // CdsAux and ExecutaSQL reach the database only through here, so a run without a connection
    // fails at its first query.
    if (!m_env.connection)
        throw std::logic_error("run without a database connection");
    return *m_env.connection;
}

void GenerationRun::addErrosGeral(int count) {
    // The total runs across every file of the run until resetCounters; the observer is given the
    // whole total each time, not the increment.
    m_errosGeral += count;
    m_observer.errorCountText(countText(m_errosGeral, " Erro Encontrado.", " Erros Encontrados."));
}

QString GenerationRun::nomeArquivo(const QString& code) const {
    if (code == u"IDE" || code == u"ORGAO")
        return code;
    // Every other code takes the exercise as its suffix in a planning run and mesAno otherwise.
    return code + (m_ctx.kind == RunKind::Planning ? m_ctx.exerc : m_ctx.mesAno);
}

// --- files ---------------------------------------------------------------------------------

void GenerationRun::startFileCounters(const QString& nomeArq) {
    m_nomeArq = nomeArq;
    m_qtdLinha = 0;
    m_tipoErro.clear();
    m_qtdErros = 0;
    // Starts at 1 because the first line written carries sequence 1. m_arq, with ".TXT", is both
    // the file name on disk and the file column of each finding.
    m_seq = 1;
    m_arq = nomeArq + QStringLiteral(".TXT");
}

int GenerationRun::addRow(const FileRow& row) {
    m_rows.append(row);
    const int index = m_rows.size() - 1;
    m_observer.fileStarted(index, row);
    return index;
}

bool GenerationRun::VerificaSeFazArquivo(const QString& nomeArq) {
    QString converted = nomeArq;
    // Each character outside ASCII letters and digits becomes a space. Only the first three
    // characters are compared, and the first file item with the same three wins: its text becomes
    // DescrARQ even when it is not ticked.
    for (QChar& c : converted) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
        if (!alnum)
            c = u' ';
    }
    const QString prefix = converted.left(3);
    for (const FileItem& item : m_ctx.files) {
        if (item.text.left(3) == prefix) {
            m_descrArq = item.text;
            return item.ticked && item.enabled;
        }
    }
    // A name matching no item is announced and treated as not ticked.
    m_observer.message({QString(),
                        QStringLiteral("Arquivo não Listado. Nome: %1 (%2)").arg(nomeArq, converted),
                        MessageIcon::None});
    return false;
}

bool GenerationRun::Criar_Arquivo(const FileLayout& layout) {
    // m_layout is set only after success, because the private overload clears it.
    if (!Criar_Arquivo(nomeArquivo(layout.code()), layout.width()))
        return false;
    m_layout = &layout;
    return true;
}

bool GenerationRun::Criar_Arquivo(const QString& nomeArq, int larguraLinha) {
    // One file at a time: a second Criar_Arquivo before Fechar_Arquivo or abandonOpenFile is a
    // programming error.
    if (m_file)
        throw std::logic_error("a court file is already open");
    // After "Fechar" no row is added and no file is touched.
    if (m_fechar)
        return false;
    if (!VerificaSeFazArquivo(nomeArq))
        return false;
    // The row is shown as Filling before the disk is touched, so a failure below still has a row
    // to mark.
    startFileCounters(nomeArq);
    m_larguraLinha = larguraLinha;
    m_layout = nullptr;
    stepTotal();
    FileRow row;
    row.arquivo = m_arq;
    row.tipo = m_ctx.arqZIP;
    row.state = FileState::Filling;
    m_currentRow = addRow(row);
    m_observer.currentFileText(QStringLiteral("Gerando o Arquivo \"%1\" ").arg(m_arq));
    m_observer.currentRecordText(QStringLiteral("Iniciando Registro... "));
    m_observer.processEvents();

    // The old file goes first: should this run fail, no earlier file is left in its place.
    const QString path = m_ctx.pathTXT + m_arq;
    if (QFile::exists(path) && !QFile::remove(path))
        throw RunError(QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(path));
    // A RunError from opening marks the row just added as not generated before rethrowing, so the
    // list never keeps a file stuck in Filling.
    try {
        m_file = std::make_unique<CourtFile>(path, m_env.openDevice);
    } catch (const RunError&) {
        markRowNotGenerated();
        throw;
    }
    return true;
}

void GenerationRun::GravaLinha(const QString& linha) {
    if (!m_file)
        throw std::logic_error("no court file is open");
    // A width of 0 turns the check off; the closing record uses this.
    if (m_larguraLinha > 0 && linha.size() != m_larguraLinha)
        throw std::logic_error(QStringLiteral("%1, linha %2: %3 posições, o leiaute tem %4")
                                   .arg(m_arq)
                                   .arg(m_seq)
                                   .arg(linha.size())
                                   .arg(m_larguraLinha)
                                   .toStdString());
    m_file->writeLine(linha);
    // The counters advance only after writeLine returns, so a throwing write leaves Seq and
    // QtdLinha as they were.
    m_vsLinha = linha;
    ++m_seq;
    ++m_qtdLinha;
}

void GenerationRun::GravaRegistro(QString semSequencia) {
    static const QString kSequencial = QStringLiteral("Sequencial");
    appendRet(RetKind::N, qint64(m_seq), 6, kSequencial, semSequencia);
    QString anterior = m_vsLinha;
    GravaLinha(semSequencia);
    // The line it replaced lends its buffer to the next record: no allocation per line.
    m_linhaLivre = std::move(anterior);
}

QString GenerationRun::formataCampo(const LayoutField& field, const Valor& valor) {
    using Rule = LayoutField::Rule;
    // Fixed ignores the value; Block takes only a BlocoFormatado made by formata for this field's
    // own fields; DateOrZeros writes zeros for an empty value and otherwise formats like Ret;
    // LastDigits and Leading work on the value's characters.
    switch (field.rule) {
        case Rule::Fixed:
            return field.fixed;
        case Rule::Block:
            if (!valor.block() || valor.block()->fields != field.block)
                throw std::logic_error(
                    QStringLiteral("%1: a block field takes the block formatted by its own layout")
                        .arg(m_arq)
                        .toStdString());
            return valor.block()->text;
        case Rule::DateOrZeros:
            // A width of 8 gives "00000000".
            if (valor.isEmpty())
                return QString(field.width, u'0');
            break;
        case Rule::LastDigits:
            return funcoes::StrZero(codeText(field, valor), field.width);
        case Rule::Leading:
            return Ret(field.kind, FieldValue(codeText(field, valor).left(field.width)), field.width,
                       field.name);
        case Rule::Ret:
            break;
    }
    return Ret(field.kind, valor.value(), field.width, field.name);
}

void GenerationRun::formataCampos(const Campos& fields, const Valores& valores, int& next, QString& text) {
    for (const LayoutField& field : fields) {
        // Fixed fields consume no value, so the count of values is the count of non-fixed fields.
        if (field.rule == LayoutField::Rule::Fixed) {
            text += field.fixed;
            continue;
        }
        // Running out of values stops early and leaves next short, which formata and the record's
        // own checks detect.
        if (next >= valores.size())
            break;
        const Valor& valor = valores[next++];
        // The common case appends straight into the line through appendRet, with no temporary
        // string per field.
        if (field.rule == LayoutField::Rule::Ret && !valor.block())
            appendRet(field.kind, valor.value(), field.width, field.name, text);
        else
            text += formataCampo(field, valor);
    }
}

BlocoFormatado GenerationRun::formata(const Campos& fields, const Valores& valores) {
    int next = 0;
    QString text;
    text.reserve(largura(fields));
    formataCampos(fields, valores, next, text);
    // Every value must be consumed and the text must be exactly the block's width. Its findings
    // are already logged, against m_seq, the line about to be written.
    if (next != valores.size() || text.size() != largura(fields))
        throw std::logic_error(QStringLiteral("%1: a block of %2 values was given %3")
                                   .arg(m_arq)
                                   .arg(largura(fields))
                                   .arg(valores.size())
                                   .toStdString());
    // The fields' address goes with the text; formataCampo's Block rule compares it.
    return {&fields, text};
}

void GenerationRun::GravaRegistro(const RecordLayout& layout, const Valores& valores) {
    // Both checks run before anything is formatted, so a rejected record logs no findings.
    if (!m_layout || !m_layout->has(layout))
        throw std::logic_error(QStringLiteral("%1: record %2 is not of this file's layout")
                                   .arg(m_arq, layout.type())
                                   .toStdString());
    if (valores.size() != layout.valueCount())
        throw std::logic_error(QStringLiteral("%1, record %2: %3 values for %4 fields")
                                   .arg(m_arq, layout.type())
                                   .arg(valores.size())
                                   .arg(layout.valueCount())
                                   .toStdString());
    int next = 0;
    // The spare buffer is taken and emptied with resize(0), which keeps its capacity; 256 is
    // reserved when the width is unknown.
    QString linha = std::move(m_linhaLivre);
    linha.resize(0);
    linha.reserve(m_larguraLinha > 0 ? m_larguraLinha : 256);
    linha += layout.type();
    formataCampos(layout.fields(), valores, next, linha);
    GravaRegistro(std::move(linha));
}

void GenerationRun::Fechar_Arquivo() {
    // Only a file opened through a layout has closing blanks to use.
    if (!m_layout)
        throw std::logic_error("no court file of a layout is open");
    Fechar_Arquivo(m_layout->closingBlanks());
}

void GenerationRun::Fechar_Arquivo(int tambranco99) {
    if (!m_file)
        throw std::logic_error("no court file is open");
    // With tambranco99 = 3 the closing record is "99", three blanks and the 6-position sequence:
    // 11 characters whatever the line width.
    if (tambranco99 != 0) {
        const int width = m_larguraLinha;
        m_larguraLinha = 0;  // a few layouts have a closing record wider than their lines
        GravaRegistro(QStringLiteral("99") + QString(tambranco99, u' '));
        m_larguraLinha = width;
    }
    m_observer.processEvents();
    // The file is committed before its path and size are read and before it is released; clearing
    // m_file and m_layout lets the next Criar_Arquivo start.
    m_file->commit();
    const QString path = m_file->path();
    const qint64 size = m_file->size();
    m_file.reset();
    m_layout = nullptr;
    m_writtenFiles << path;
    // Every completed file goes to writtenFiles; only with zipar is it also listed for the
    // archive.
    if (m_ctx.options.zipar)
        m_closedFiles << path;

    FileRow& row = m_rows[m_currentRow];
    const QLocale locale;
    row.linhas = QString::number(m_qtdLinha);
    row.data = locale.toString(today(), QLocale::ShortFormat);
    // Size in kilobytes with three decimals in the locale's format: 2048 bytes give 2 followed by
    // three zeros.
    row.tamanho = locale.toString(double(size) / 1024.0, 'f', 3) + QStringLiteral(" Kb");
    // Errors outrank warnings. m_tipoErro is the status of the file's last finding, set even for a
    // duplicate, so Warnings is chosen when that last finding was a warning and no error was
    // counted.
    if (m_qtdErros != 0) {
        row.status = QString::number(m_qtdErros) + QStringLiteral(" REGISTROS COM ERROS!");
        row.state = FileState::Errors;
    } else if (m_tipoErro == GenerationLog::kAdvertencia) {
        row.status = QStringLiteral("COM ADVERTÊNCIA!");
        row.state = FileState::Warnings;
    } else {
        row.status.clear();
        row.state = FileState::Success;
    }
    // With a closing record, one line means the closing record alone: the state becomes
    // NoInformation, while the status text stays.
    if (tambranco99 != 0 && m_qtdLinha == 1)
        row.state = FileState::NoInformation;
    m_observer.fileFinished(m_currentRow, row);
}

void GenerationRun::abandonOpenFile() {
    // Calling it with no open file does nothing, so the driver may call it after any exception.
    if (!m_file)
        return;
    m_file->abandon();
    m_file.reset();
    m_layout = nullptr;
    markRowNotGenerated();
}

void GenerationRun::markRowNotGenerated() {
    // -1 means no row yet (startFileList sets it), so there is nothing to mark.
    if (m_currentRow < 0)
        return;
    FileRow& row = m_rows[m_currentRow];
    row.linhas = QString::number(m_qtdLinha);
    row.status = QStringLiteral("ARQUIVO NÃO GERADO!");
    row.state = FileState::Errors;
    m_observer.fileFinished(m_currentRow, row);
}

void GenerationRun::writerNotAvailable(const QString& code) {
    const QString nome = nomeArquivo(code);
    if (m_fechar || !VerificaSeFazArquivo(nome))
        return;
    startFileCounters(nome);
    stepTotal();
    achado(Gravidade::Advertencia, m_arq, QStringLiteral("Arquivo"),
           QStringLiteral("O arquivo %1 ainda não é gerado por esta versão do KARVO e não foi criado.")
               .arg(m_arq),
           QStringLiteral("Envie a prestação de contas sem este arquivo ou gere-o quando a versão que o "
                          "produz estiver instalada."),
           0);
    FileRow row;
    row.arquivo = m_arq;
    row.tipo = m_ctx.arqZIP;
    row.linhas = QStringLiteral("0");
    row.status = QStringLiteral("COM ADVERTÊNCIA!");
    row.state = FileState::Warnings;
    m_currentRow = addRow(row);
    m_observer.fileFinished(m_currentRow, row);
}

// --- fields --------------------------------------------------------------------------------

QString GenerationRun::Ret(RetKind kind, const FieldValue& value, int width, const QString& campo) {
    QString text;
    // A negative width reserves nothing instead of failing.
    text.reserve(std::max(width, 0));
    appendRet(kind, value, width, campo, text);
    return text;
}

void GenerationRun::appendRet(RetKind kind, const FieldValue& value, int width, const QString& campo,
                              QString& text) {
    // start marks where this field begins, so text.mid(start) quotes only what was written for it.
    // When appendField returns true, an error is logged against the open file and m_seq with the
    // uncut text.
    const qsizetype start = text.size();
    QString uncut;
    if (appendField(kind, value, width, text, uncut)) {
        record(false, m_arq, campo,
               QStringLiteral(
                   "O valor \"%1\" não cabe nas %2 posições do campo \"%3\" e foi gravado como \"%4\".")
                   .arg(uncut)
                   .arg(width)
                   .arg(campo, text.mid(start)),
               QStringLiteral(
                   "Corrija o valor na origem dos dados: o leiaute do TCE admite no máximo %1 posições "
                   "neste campo.")
                   .arg(width),
               m_seq);
    }
}

// --- queries -------------------------------------------------------------------------------

dataset::DataSet& GenerationRun::CdsAux(int number) {
    // Numbers 1 to 7 map to m_aux[0] to m_aux[6]. Each dataset is created on first use, bound to
    // the connection, and kept for the run, so reusing a number reuses the same dataset.
    if (number < 1 || number > 7)
        throw std::out_of_range("CdsAux1..7");
    auto& slot = m_aux[number - 1];
    if (!slot) {
        slot = std::make_unique<dataset::DataSet>();
        slot->setConnection(&db());
    }
    return *slot;
}

dataset::DataSet& GenerationRun::ExecutaSQL(const QString& sql, const QVariantList& params) {
    // The result lives in CdsAux(1) and is replaced by the next query run there.
    dataset::DataSet& data = CdsAux();
    ExecutaSQL(sql, params, data);
    return data;
}

void GenerationRun::EcoSQL(const QString& sql, const QVariantList& params) {
    m_observer.currentRecordText(QStringLiteral("Gerando Registro ") + m_descrReg);
    // The echo is a blank line, a header with the upper-cased file name and DescrREG, another
    // blank, the SQL, and a parameter line only when there are parameters.
    QStringList echo{
        QStringLiteral(" "),
        QStringLiteral("-- ############ %1 - (%2) ############").arg(m_nomeArq.toUpper(), m_descrReg),
        QStringLiteral(" "), sql};
    if (!params.isEmpty()) {
        QStringList values;
        for (const QVariant& v : params)
            values << echoValue(v);
        echo << QStringLiteral("-- parâmetros: ") + values.join(QStringLiteral(", "));
    }
    m_observer.sqlEcho(echo);
}

void GenerationRun::ExecutaSQL(const QString& sql, const QVariantList& params, dataset::DataSet& data) {
    EcoSQL(sql, params);
    // Filter, sort and parameters of the previous query are cleared so none carry over; the
    // connection is set only when the dataset has none.
    data.close();
    data.clearFilter();
    data.clearSort();
    if (!data.connection())
        data.setConnection(&db());
    data.setCommandText(sql);
    data.clearParams();
    data.setParams(params);
    data.open();
    data.first();
    m_observer.processEvents();
}

QString GenerationRun::inMarkers(int n) {
    // n = 3 gives "?, ?, ?"; n of 0 or less gives an empty string.
    QStringList markers;
    for (int i = 0; i < n; ++i)
        markers << QStringLiteral("?");
    return markers.join(QStringLiteral(", "));
}

// --- progress ------------------------------------------------------------------------------

void GenerationRun::startFileList(int tickedFiles) {
    m_rows.clear();
    m_currentRow = -1;
    m_closedFiles.clear();
    m_writtenFiles.clear();
    m_observer.fileListCleared();
    m_total = 0;
    // One step per ticked file plus one more.
    m_totalMax = 1 + tickedFiles;
    m_partial = 0;
    m_partialMax = 1;
    m_observer.totalProgress(m_total, m_totalMax);
    m_observer.partialProgress(m_partial, m_partialMax);
}

void GenerationRun::stepTotal() {
    // Clamped, so extra steps never push the bar past its maximum.
    m_total = std::min(m_total + 1, m_totalMax);
    m_observer.totalProgress(m_total, m_totalMax);
}

void GenerationRun::setTotalRegistros(int total) {
    m_partial = 0;
    // A file with no rows still gets a maximum of 1, never 0.
    m_partialMax = std::max(total, 1);
    m_observer.partialProgress(m_partial, m_partialMax);
}

void GenerationRun::avancaProgresso() {
    m_partial = std::min(m_partial + 1, m_partialMax);
    m_observer.partialProgress(m_partial, m_partialMax);
    m_observer.processEvents();
}

// --- log -----------------------------------------------------------------------------------

void GenerationRun::resetCounters() {
    // Neither the log's own duplicate count nor the file's line counters are reset here.
    m_qtdErros = 0;
    m_erroIgnorado = 0;
    m_errosGeral = 0;
    m_tipoErro.clear();
}

void GenerationRun::erro(const QString& campo, const QString& descricao, const QString& resolver) {
    // Without a line, a finding is placed on m_seq, the line about to be written.
    record(false, m_arq, campo, descricao, resolver, m_seq);
}

void GenerationRun::erro(const QString& campo, const QString& descricao, const QString& resolver, int linha) {
    record(false, m_arq, campo, descricao, resolver, linha);
}

void GenerationRun::advertencia(const QString& campo, const QString& descricao, const QString& resolver) {
    record(true, m_arq, campo, descricao, resolver, m_seq);
}

void GenerationRun::achado(Gravidade gravidade, const QString& origem, const QString& campo,
                           const QString& descricao, const QString& resolver, int registro) {
    // origem stands in the file column in place of m_arq.
    record(gravidade == Gravidade::Advertencia, origem, campo, descricao, resolver, registro);
}

QDateTime GenerationRun::momentoDoAchado() {
    // A clock from the environment is used on every call. Otherwise the QDateTime is rebuilt only
    // when the second changes, so findings within one second share one value.
    if (m_env.clock)
        return m_env.clock();
    const qint64 segundo = QDateTime::currentSecsSinceEpoch();
    if (segundo != m_segundoDoAchado) {
        m_segundoDoAchado = segundo;
        m_momentoDoAchado = QDateTime::fromSecsSinceEpoch(segundo);
    }
    return m_momentoDoAchado;
}

void GenerationRun::record(bool warning, const QString& tipoArquivo, const QString& arquivo,
                           const QString& descricao, const QString& resolver, int registro) {
    // Set before the log is asked, so even a duplicate updates TipoERRO and can decide the file's
    // Warnings state.
    m_tipoErro = warning ? GenerationLog::kAdvertencia : GenerationLog::kErro;
    if (!m_log.add(m_tipoErro, tipoArquivo, arquivo, descricao, resolver, registro, momentoDoAchado())) {
        // A duplicate counts only as ignored; the file and run error counts rise only for a new
        // error, and a new warning only signals logChanged.
        ++m_erroIgnorado;
        m_observer.duplicateCountText(
            countText(m_erroIgnorado, " Erro Ignorados Duplicados.", " Erros Ignorados Duplicados."));
    } else {
        if (!warning) {
            ++m_qtdErros;
            addErrosGeral(1);
        }
        m_observer.logChanged();
    }
    m_observer.processEvents();
}

}  // namespace karvo::generator
