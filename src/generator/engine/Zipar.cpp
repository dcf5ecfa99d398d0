#include "generator/engine/Zipar.h"

#include "platform/core/SaveFile.h"

#include <sys/stat.h>
#include <zip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace karvo::generator {
namespace {

// libzip's error in Portuguese: what failed, and the cause when there is one (the system's, or a
// folder with no room left).
QString zipErrorText(zip_error_t* error, const QString& folder = QString()) {
    QString what;
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_OPEN:
        case ZIP_ER_NOENT:
            what = QStringLiteral("não foi possível abrir um arquivo");
            break;
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_EOF:
            what = QStringLiteral("falha ao ler um arquivo");
            break;
        case ZIP_ER_WRITE:
        case ZIP_ER_CLOSE:
            what = QStringLiteral("falha ao gravar o arquivo compactado");
            break;
        case ZIP_ER_TMPOPEN:
            what = QStringLiteral("não foi possível criar o arquivo temporário do arquivo compactado");
            break;
        case ZIP_ER_RENAME:
        case ZIP_ER_REMOVE:
            what = QStringLiteral("não foi possível colocar o arquivo compactado no lugar");
            break;
        case ZIP_ER_MEMORY:
            what = QStringLiteral("memória insuficiente");
            break;
        default:
            what = QStringLiteral("falha da biblioteca de compactação (código %1)")
                       .arg(zip_error_code_zip(error));
            break;
    }
    const int code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    if (code != 0 || pastaSemEspaco(folder))
        what += QStringLiteral(": ") + motivoDoErro(code, folder);
    return what;
}

// Temporaries of an earlier run that ended before replacing its archive: ours and libzip's own,
// both named after the archive followed by a dot (those of `keep` are this run's).
void removeStaleTemporaries(const QString& zipPath, const QStringList& keep = {}) {
    const QFileInfo info(zipPath);
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + u'.';
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden))
        if (!keep.contains(name))
            QFile::remove(dir.filePath(name));
}

// zlib's own default: the best compression took three times as long for a tenth less size.
constexpr zip_uint32_t kNivelCompactacao = 6;

}  // namespace

CompactacaoAntecipada::CompactacaoAntecipada(const QString& zipPath) : m_zipPath(zipPath) {
    removeStaleTemporaries(zipPath);
    m_thread = std::thread([this] { trabalha(); });
}

CompactacaoAntecipada::~CompactacaoAntecipada() {
    {
        const std::lock_guard lock(m_mutex);
        m_parar = true;
    }
    m_mudou.notify_all();
    m_thread.join();
    for (const Copia& c : std::as_const(m_copias))
        QFile::remove(c.arquivo);
}

void CompactacaoAntecipada::adiciona(const QString& file) {
    {
        const std::lock_guard lock(m_mutex);
        m_fila.push_back(file);
        ++m_pendentes;
    }
    m_mudou.notify_all();
}

void CompactacaoAntecipada::aguarda() {
    std::unique_lock lock(m_mutex);
    m_mudou.wait(lock, [this] { return m_pendentes == 0; });
}

QString CompactacaoAntecipada::copia(const QString& file) {
    aguarda();
    const std::lock_guard lock(m_mutex);
    const auto it = m_copias.constFind(file);
    if (it == m_copias.cend() || identidade(file) != it->origem)
        return {};
    return it->arquivo;
}

QStringList CompactacaoAntecipada::nomes() const {
    const std::lock_guard lock(m_mutex);
    QStringList out;
    for (const Copia& c : m_copias)
        out << QFileInfo(c.arquivo).fileName();
    return out;
}

// What tells a file from the one it was: a court file is replaced whole (a new inode) when it is
// written again.
CompactacaoAntecipada::Identidade CompactacaoAntecipada::identidade(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_ino),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void CompactacaoAntecipada::trabalha() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_mudou.wait(lock, [this] { return m_parar || !m_fila.empty(); });
        if (m_parar)
            return;
        const QString file = m_fila.front();
        m_fila.pop_front();
        const int numero = ++m_numero;
        lock.unlock();
        const Copia nova = comprime(file, numero);
        lock.lock();
        // A file closed again replaces its earlier copy.
        const auto antiga = m_copias.constFind(file);
        if (antiga != m_copias.cend()) {
            QFile::remove(antiga->arquivo);
            m_copias.erase(antiga);
        }
        if (!nova.arquivo.isEmpty())
            m_copias.insert(file, nova);
        --m_pendentes;
        m_mudou.notify_all();
    }
}

CompactacaoAntecipada::Copia CompactacaoAntecipada::comprime(const QString& file, int numero) {
    Copia c{m_zipPath + QStringLiteral(".antecipado.") + QString::number(numero), identidade(file)};
    if (c.origem.tamanho < 0)
        return {};
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(c.arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return {};
    // A run that stops does not wait for the compression of a large file.
    zip_register_cancel_callback_with_state(
        archive,
        [](zip_t*, void* self) {
            auto* a = static_cast<CompactacaoAntecipada*>(self);
            const std::lock_guard lock(a->m_mutex);
            return a->m_parar ? 1 : 0;
        },
        nullptr, this);
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
    bool ok = source != nullptr;
    if (ok && zip_file_add(archive, "arquivo", source, 0) < 0) {
        zip_source_free(source);
        ok = false;
    }
    ok = ok && zip_set_file_compression(archive, 0, ZIP_CM_DEFLATE, kNivelCompactacao) == 0 &&
         zip_close(archive) == 0;
    if (!ok) {
        zip_discard(archive);
        QFile::remove(c.arquivo);
        return {};
    }
    // Written again while it was compressed: Zipar compresses it itself.
    if (identidade(file) != c.origem) {
        QFile::remove(c.arquivo);
        return {};
    }
    return c;
}

bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText,
           const std::function<void()>& beforeReplace, CompactacaoAntecipada* antecipada) {
    const QString temporary = zipPath + zipTemporarySuffix();
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        QFile::remove(temporary);
        return false;
    };
    if (antecipada)
        antecipada->aguarda();
    removeStaleTemporaries(zipPath, antecipada ? antecipada->nomes() : QStringList());
    if (files.isEmpty())
        return fail(QStringLiteral("nenhum arquivo a compactar"));
    // libzip reads the files only when it closes the archive, and then names none of them.
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("não foi possível ler o arquivo \"%1\": %2").arg(file, motivoErroArquivo(f)));
    }

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return fail(text);
    }
    // The one-file archives of the files compressed during the run: open until the archive is
    // written, which copies their compressed bytes.
    std::vector<zip_t*> copias;
    const auto fechaCopias = [&copias] {
        for (zip_t* c : copias)
            zip_discard(c);
        copias.clear();
    };
    for (const QString& file : files) {
        const QString copia = antecipada ? antecipada->copia(file) : QString();
        zip_t* origem = nullptr;
        if (!copia.isEmpty()) {
            origem = zip_open(QFile::encodeName(copia).constData(), ZIP_RDONLY, nullptr);
            if (origem)
                copias.push_back(origem);
        }
        zip_source_t* source = origem ? zip_source_zip(archive, origem, 0, 0, 0, -1)
                                      : zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0 || (!origem && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                                              kNivelCompactacao) != 0)) {
            const QString text = QStringLiteral("%1: %2").arg(file, zipErrorText(zip_get_error(archive)));
            if (source && index < 0)
                zip_source_free(source);
            zip_discard(archive);
            fechaCopias();
            return fail(text);
        }
    }
    // The files are read and the archive written here, under its temporary name.
    if (zip_close(archive) != 0) {
        const QString text = zipErrorText(zip_get_error(archive), QFileInfo(zipPath).absolutePath());
        zip_discard(archive);
        fechaCopias();
        return fail(text);
    }
    fechaCopias();
    if (beforeReplace)
        beforeReplace();
    // rename(2) replaces the earlier archive in one step: there is always a whole archive in place.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(zipPath).constData()) != 0)
        return fail(QStringLiteral("não foi possível substituir o arquivo \"%1\": %2")
                        .arg(zipPath, motivoDoErro(errno)));
    return true;
}

QStringList lawDocuments(const QString& folder) {
    QStringList result;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix().compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0)
            result << info.absoluteFilePath();
    }
    return result;
}

}  // namespace karvo::generator
