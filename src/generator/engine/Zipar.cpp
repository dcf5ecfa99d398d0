#include "generator/engine/Zipar.h"

#include "platform/core/Encerramento.h"
#include "platform/core/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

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

// A file this large (the month's journal of a large municipality runs to hundreds of megabytes) is
// compressed in pieces on several threads, so that the archive does not wait seconds for it after
// the last file. Each piece is a run of deflate blocks ended on a byte boundary (a sync flush), the
// last one ending the stream: one after the other they are the file's one stream, as a single
// compression gives it. In flight at most two pieces a thread, so memory stays flat.
constexpr qint64 kEmPedacosAPartirDe = qint64(16) << 20;
constexpr qint64 kPedaco = qint64(1) << 20;

struct Pedaco {
    QByteArray comprimido;
    quint32 crc = 0;
    qint64 tamanho = 0;
    bool ok = false;
};

// The piece `indice` of the open file `fd`, read whole and compressed.
Pedaco comprimePedaco(int fd, qint64 indice, qint64 tamanhoArquivo, std::vector<char>& entrada) {
    Pedaco p;
    const qint64 inicio = indice * kPedaco;
    p.tamanho = std::min(kPedaco, tamanhoArquivo - inicio);
    entrada.resize(size_t(p.tamanho));
    for (qint64 lido = 0; lido < p.tamanho;) {
        const ssize_t n = ::pread(fd, entrada.data() + lido, size_t(p.tamanho - lido), off_t(inicio + lido));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return p;  // an error, or the file got shorter
        lido += n;
    }
    z_stream z{};
    if (deflateInit2(&z, int(kNivelCompactacao), Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return p;
    const bool ultimo = inicio + p.tamanho >= tamanhoArquivo;
    // Room for the whole piece in one call, with the flush's few bytes.
    p.comprimido.resize(qsizetype(deflateBound(&z, uLong(p.tamanho))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(entrada.data());
    z.avail_in = uInt(p.tamanho);
    z.next_out = reinterpret_cast<Bytef*>(p.comprimido.data());
    z.avail_out = uInt(p.comprimido.size());
    const int rc = deflate(&z, ultimo ? Z_FINISH : Z_SYNC_FLUSH);
    p.ok = z.avail_in == 0 && (ultimo ? rc == Z_STREAM_END : rc == Z_OK && z.avail_out > 0);
    p.comprimido.resize(p.comprimido.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    p.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(entrada.data()), uInt(p.tamanho)));
    return p;
}

// A source of data already compressed (the deflate stream of a file in `arquivo`), with the
// original's size, checksum, time and permissions: the archive takes it as it is.
struct FonteComprimida {
    QFile arquivo;
    zip_stat_t st;
    zip_uint32_t atributos = 0;
    zip_error_t erro;
};

zip_int64_t fonteComprimida(void* estado, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* f = static_cast<FonteComprimida*>(estado);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            if (!f->arquivo.open(QIODevice::ReadOnly)) {
                zip_error_set(&f->erro, ZIP_ER_OPEN, 0);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 n = f->arquivo.read(static_cast<char*>(data), qint64(len));
            if (n < 0) {
                zip_error_set(&f->erro, ZIP_ER_READ, 0);
                return -1;
            }
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            f->arquivo.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &f->erro);
            if (!st)
                return -1;
            *st = f->st;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, len, &f->erro);
            if (!a)
                return -1;
            a->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
            a->host_system = ZIP_OPSYS_UNIX;
            a->external_file_attributes = f->atributos;
            return sizeof(zip_file_attributes_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&f->erro, data, len);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&f->erro);
            delete f;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

CompactacaoAntecipada::CompactacaoAntecipada(const QString& zipPath) : m_zipPath(zipPath) {
    removeStaleTemporaries(zipPath);
    m_thread = std::thread([this] { trabalha(); });
}

CompactacaoAntecipada::~CompactacaoAntecipada() {
    {
        const std::lock_guard lock(m_mutex);
        m_parar = true;
        m_cancelar = true;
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

bool CompactacaoAntecipada::parando() const {
    return m_cancelar || encerramentoPedido();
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
    // A run that stops, or a program that ends, does not wait for the compression of a large file.
    zip_register_cancel_callback_with_state(
        archive,
        [](zip_t*, void* self) { return static_cast<CompactacaoAntecipada*>(self)->parando() ? 1 : 0; },
        nullptr, this);
    // A large file is compressed in pieces beside the copy first, then taken in as it is.
    const bool emPedacos = c.origem.tamanho >= kEmPedacosAPartirDe;
    const QString deflate = c.arquivo + QStringLiteral(".deflate");
    zip_source_t* source = nullptr;
    if (emPedacos) {
        quint32 crc = 0;
        struct stat st {};
        if (comprimeEmPedacos(file, c.origem.tamanho, deflate, crc) &&
            ::stat(QFile::encodeName(file).constData(), &st) == 0) {
            auto* fonte = new FonteComprimida;
            fonte->arquivo.setFileName(deflate);
            zip_stat_init(&fonte->st);
            fonte->st.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                              ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
            fonte->st.size = zip_uint64_t(c.origem.tamanho);
            fonte->st.comp_size = zip_uint64_t(QFileInfo(deflate).size());
            fonte->st.comp_method = ZIP_CM_DEFLATE;
            fonte->st.encryption_method = ZIP_EM_NONE;
            fonte->st.crc = crc;
            fonte->st.mtime = st.st_mtime;
            fonte->atributos = zip_uint32_t(st.st_mode & 0xffff) << 16;
            zip_error_init(&fonte->erro);
            source = zip_source_function(archive, fonteComprimida, fonte);
            if (!source) {
                zip_error_fini(&fonte->erro);
                delete fonte;
            }
        }
    } else {
        source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
    }
    bool ok = source != nullptr;
    if (ok && zip_file_add(archive, "arquivo", source, 0) < 0) {
        zip_source_free(source);
        ok = false;
    }
    ok = ok && (emPedacos || zip_set_file_compression(archive, 0, ZIP_CM_DEFLATE, kNivelCompactacao) == 0) &&
         zip_close(archive) == 0;
    QFile::remove(deflate);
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

// The pieces are compressed by up to four threads and written to `destino` in their order, which
// then holds the file's deflate stream; `crc` is the file's checksum.
bool CompactacaoAntecipada::comprimeEmPedacos(const QString& file, qint64 tamanho, const QString& destino,
                                              quint32& crc) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ::close(fd);
        return false;
    }
    const qint64 pedacos = (tamanho + kPedaco - 1) / kPedaco;
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::mutex mutex;
    std::condition_variable mudou;
    std::map<qint64, Pedaco> prontos;  // compressed, waiting for their turn
    qint64 proximo = 0, gravados = 0;
    bool falhou = false;
    const auto trabalhador = [&] {
        std::vector<char> entrada;
        for (;;) {
            qint64 indice = 0;
            {
                std::unique_lock lock(mutex);
                mudou.wait(lock,
                           [&] { return falhou || proximo >= pedacos || proximo - gravados < 2 * threads; });
                // A run that stops: the pieces not yet taken are never made, so nothing waits on them.
                falhou = falhou || parando();
                if (falhou || proximo >= pedacos) {
                    lock.unlock();
                    mudou.notify_all();
                    return;
                }
                indice = proximo++;
            }
            Pedaco p = comprimePedaco(fd, indice, tamanho, entrada);
            {
                const std::lock_guard lock(mutex);
                falhou = falhou || !p.ok;
                prontos.emplace(indice, std::move(p));
            }
            mudou.notify_all();
        }
    };
    std::vector<std::thread> trabalhadores;
    for (int i = 0; i < threads; ++i)
        trabalhadores.emplace_back(trabalhador);
    crc = quint32(crc32(0, nullptr, 0));
    for (qint64 k = 0; k < pedacos; ++k) {
        Pedaco p;
        {
            std::unique_lock lock(mutex);
            mudou.wait(lock, [&] { return falhou || prontos.count(k) > 0; });
            if (falhou || parando()) {
                falhou = true;
                break;
            }
            p = std::move(prontos[k]);
            prontos.erase(k);
            ++gravados;
        }
        mudou.notify_all();
        if (saida.write(p.comprimido) != p.comprimido.size()) {
            const std::lock_guard lock(mutex);
            falhou = true;
            break;
        }
        crc = quint32(crc32_combine(crc, p.crc, z_off_t(p.tamanho)));
    }
    mudou.notify_all();
    for (std::thread& t : trabalhadores)
        t.join();
    ::close(fd);
    // Every piece, every byte of the file.
    return !falhou && gravados == pedacos && saida.flush() && !parando();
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
    // The files are read and the archive written here, under its temporary name. A program that is
    // asked to end stops it: the earlier archive stays.
    zip_register_cancel_callback_with_state(
        archive, [](zip_t*, void*) { return encerramentoPedido() ? 1 : 0; }, nullptr, nullptr);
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
