#include "generator/engine/CourtFile.h"

#include "platform/core/Cp1252.h"
#include "platform/core/SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace karvo::generator {
namespace {

// Above the save file's own buffer (16 KB), so that each block goes to the system in one call.
constexpr qsizetype kBlocoCourtFile = 256 * 1024;
// Blocks waiting for the writer at most: the lines are made ahead by this much, never more, so
// memory stays the same however large the file.
constexpr size_t kBlocosNaFila = 2;

}  // namespace

// The thread that hands the blocks to the save file, in the order they came. The device is its
// alone from the first block on, until it is stopped.
class CourtFile::Gravador {
  public:
    explicit Gravador(QIODevice& device) : m_device(device), m_thread([this] { trabalha(); }) {}
    ~Gravador() { para(true); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    // Queues the block and gives back an empty one with room, waiting while the queue is full.
    // False when an earlier block failed: nothing more is written then.
    bool entrega(QByteArray& bloco) {
        std::unique_lock lock(m_mutex);
        m_espaco.wait(lock, [this] { return m_fila.size() < kBlocosNaFila || m_falhou; });
        if (m_falhou)
            return false;
        m_fila.push_back(std::move(bloco));
        if (!m_livres.empty()) {
            bloco = std::move(m_livres.back());
            m_livres.pop_back();
        } else {
            bloco = QByteArray();
            bloco.reserve(kBlocoCourtFile + 4096);
        }
        m_trabalho.notify_one();
        return true;
    }

    // Waits until every block is written (or, `descarta`, drops those not yet begun) and ends the
    // thread. False, with the reason, when a block failed.
    bool para(bool descarta, QString* motivo = nullptr) {
        {
            std::lock_guard lock(m_mutex);
            if (descarta)
                m_fila.clear();
            m_fim = true;
        }
        m_trabalho.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        if (m_falhou && motivo)
            *motivo = m_motivo;
        return !m_falhou;
    }

  private:
    void trabalha() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_trabalho.wait(lock, [this] { return !m_fila.empty() || m_fim; });
            if (m_fila.empty())
                return;
            QByteArray bloco = std::move(m_fila.front());
            m_fila.pop_front();
            lock.unlock();
            QString motivo;
            bool gravou = false;
            try {
                gravou = gravaTudo(m_device, bloco, &motivo);
            } catch (const std::bad_alloc&) {
                motivo = QStringLiteral("memória insuficiente");
            }
            if (gravou)
                comecaAGravarNoDisco(bloco.size());
            bloco.resize(0);  // keeps its room for a later block
            lock.lock();
            if (!gravou) {
                m_falhou = true;
                m_motivo = motivo;
                m_fila.clear();
                m_espaco.notify_all();
                return;
            }
            m_livres.push_back(std::move(bloco));
            m_espaco.notify_all();
        }
    }

    // Starts the disk writing what this block put into the system's cache, so that the wait for
    // the disk when the file is completed is short. Only a request: the file is still synced then.
    void comecaAGravarNoDisco(qsizetype tamanho) {
#ifdef Q_OS_LINUX
        if (auto* file = qobject_cast<QFileDevice*>(&m_device)) {
            const int fd = file->handle();
            if (fd >= 0)
                ::sync_file_range(fd, m_gravados, tamanho, SYNC_FILE_RANGE_WRITE);
        }
#endif
        m_gravados += tamanho;
    }

    QIODevice& m_device;
    std::mutex m_mutex;
    std::condition_variable m_trabalho, m_espaco;
    std::deque<QByteArray> m_fila;
    std::vector<QByteArray> m_livres;
    bool m_fim = false;
    bool m_falhou = false;
    QString m_motivo;
    qint64 m_gravados = 0;
    std::thread m_thread;  // last: it starts once the rest is ready
};

CourtFile::CourtFile(const QString& path, const DeviceFactory& factory) : m_path(path) {
    if (factory) {
        m_device = factory(path);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        file->open(QIODevice::WriteOnly);
        m_device = std::move(file);
        m_emBlocos = true;
        m_bloco.reserve(kBlocoCourtFile + 4096);
    }
    if (!m_device || !m_device->isOpen())
        fail(m_device ? motivoErroArquivo(*m_device) : QString());
}

CourtFile::~CourtFile() {
    if (!m_done)
        abandon();
}

void CourtFile::fail(const QString& detail) {
    abandon();
    QString text = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_path);
    if (!detail.isEmpty())
        text += u'\n' + detail;
    throw RunError(text);
}

void CourtFile::writeLine(const QString& line) {
    m_linha.reserve(line.size() + 2);
    cp1252::encodeInto(line, m_linha);
    m_linha.append("\r\n", 2);
    if (m_emBlocos) {
        m_bloco.append(m_linha);
        m_size += m_linha.size();
        if (m_bloco.size() >= kBlocoCourtFile)
            escoaBloco();
        return;
    }
    QString motivo;
    if (!gravaTudo(*m_device, m_linha, &motivo))
        fail(motivo);
    m_size += m_linha.size();
}

void CourtFile::escoaBloco() {
    if (m_bloco.isEmpty())
        return;
    if (!m_gravador)
        m_gravador = std::make_unique<Gravador>(*m_device);
    if (!m_gravador->entrega(m_bloco)) {
        QString motivo;
        esperaGravacao(&motivo);
        fail(motivo);
    }
}

bool CourtFile::esperaGravacao(QString* motivo) {
    if (!m_gravador)
        return true;
    const bool gravou = m_gravador->para(false, motivo);
    m_gravador.reset();
    return gravou;
}

void CourtFile::commit() {
    escoaBloco();
    if (QString motivo; !esperaGravacao(&motivo))
        fail(motivo);
    if (auto* file = qobject_cast<QSaveFile*>(m_device.get())) {
        QString motivo;
        if (!concluiGravacao(*file, &motivo)) {
            m_done = true;  // the save file has already gone
            fail(motivo);
        }
    } else {
        m_device->close();
    }
    m_done = true;
}

void CourtFile::abandon() {
    if (m_done || !m_device)
        return;
    m_done = true;
    m_gravador.reset();  // the blocks not yet written are dropped; the device is the caller's again
    m_bloco = QByteArray();
    if (auto* file = qobject_cast<QSaveFile*>(m_device.get()))
        file->cancelWriting();  // its temporary file goes with it; the target is never touched
    else
        m_device->close();
    m_device.reset();
}

}  // namespace karvo::generator
