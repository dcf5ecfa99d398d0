#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace karvo::generator {

// The run's court files compressed while the next ones are written: each file handed over once it
// is closed is compressed on a thread of its own into a one-file archive beside the run's archive
// (named after it, so that a run killed half-way leaves nothing the next one does not remove).
// Zipar then copies those compressed bytes instead of compressing a month of files at the end.
// A copy that failed, or whose file changed after it was made, is not used: Zipar compresses that
// file itself. The copies go when the object goes. A program asked to end stops compressing.
class CompactacaoAntecipada {
  public:
    explicit CompactacaoAntecipada(const QString& zipPath);
    ~CompactacaoAntecipada();
    CompactacaoAntecipada(const CompactacaoAntecipada&) = delete;
    CompactacaoAntecipada& operator=(const CompactacaoAntecipada&) = delete;

    // A closed court file, compressed after those handed over before it.
    void adiciona(const QString& file);
    // Waits until the files handed over are compressed (or given up).
    void aguarda();
    // The one-file archive holding `file` as it is now, or an empty text when there is none (yet:
    // aguarda() first).
    QString copia(const QString& file);
    // The names of its one-file archives (Zipar leaves them when it removes temporaries).
    QStringList nomes() const;

  private:
    struct Identidade {
        qint64 tamanho = -1;
        qint64 inode = 0;
        qint64 modificado = 0;  // nanoseconds
        bool operator==(const Identidade&) const = default;
    };
    struct Copia {
        QString arquivo;    // the one-file archive
        Identidade origem;  // of the court file when it was compressed
    };
    static Identidade identidade(const QString& file);
    void trabalha();
    Copia comprime(const QString& file, int numero);
    // The run stops, or the program ends: the compression under way gives up.
    bool parando() const;
    bool comprimeEmPedacos(const QString& file, qint64 tamanho, const QString& destino, quint32& crc);

    const QString m_zipPath;
    mutable std::mutex m_mutex;
    std::condition_variable m_mudou;
    std::deque<QString> m_fila;
    int m_pendentes = 0;  // handed over and not yet done
    int m_numero = 0;
    bool m_parar = false;
    std::atomic<bool> m_cancelar = false;  // m_parar, read without the lock while compressing
    QHash<QString, Copia> m_copias;
    std::thread m_thread;
};

// Writes the archive `zipPath` holding `files` (stored by their bare names, compressed). The archive
// is built under a temporary name beside it and replaces an earlier archive of that name only when
// complete, so a run killed half-way leaves the earlier archive as it was; temporaries left by such
// a run are removed first. true only when every file went in and the archive was written and
// closed without error; otherwise the earlier archive stays and errorText says why.
// `beforeReplace` (tests) runs between the complete build and the replacement. The files
// `antecipada` compressed during the run are copied from it as they are. A program asked to end
// stops the build (false, the earlier archive as it was).
bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText = nullptr,
           const std::function<void()>& beforeReplace = {}, CompactacaoAntecipada* antecipada = nullptr);

// The suffix of the archive's temporary name ("BALANCETE_03.zip.parcial").
inline QString zipTemporarySuffix() {
    return QStringLiteral(".parcial");
}

// The law documents of a folder that go into a run's archive: its files ending ".doc" in any
// letter case (not those of its sub-folders).
QStringList lawDocuments(const QString& folder);

}  // namespace karvo::generator
