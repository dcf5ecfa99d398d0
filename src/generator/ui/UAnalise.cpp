/*
 * Builds the findings window and runs the month analysis off the window's thread. TFrmAnalise
 * gathers the lines of each check in a read-only memo and prints them through a report whose one
 * detail label takes the memo's whole text at print time. AnalysisHook::analisa starts a worker
 * thread on a connection of its own and shows a window-modal progress box fed by queued calls from
 * the worker. It then runs a local event loop until the worker posts quit. Cancel, program end and
 * an early loop exit all go through one interrupt, which sets the shared flag, cancels the running
 * statement and wakes the worker. The constructor's callback fills a TFrmAnalise from the result
 * and shows it.
 */
#include "generator/ui/UAnalise.h"

#include "generator/engine/GenerationRun.h"
#include "generator/engine/Interrupcao.h"
#include "generator/engine/RunContext.h"
#include "platform/core/Encerramento.h"
#include "platform/db/Cancel.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/AguardeVista.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace karvo::generator {

namespace {

const QString kTitulo = QStringLiteral("RESULTADO DA ANÁLISE DE INCONSISTÊNCIAS");

}  // namespace

TFrmAnalise::TFrmAnalise(QWidget* parent)
    : QDialog(parent),
      Memo1(new QPlainTextEdit(this)),
      RzBitBtn1(new QPushButton(QStringLiteral("Imprimir"), this)),
      BtnFechar(new QPushButton(QStringLiteral("Fechar"), this)),
      m_report(std::make_unique<report::Report>(QStringLiteral("ppReport1"))),
      m_mostraPreview([](report::PreviewWindow& preview) { preview.exec(); }) {
    setObjectName(QStringLiteral("FrmAnalise"));
    setWindowTitle(QStringLiteral("Análise de Inconsistências"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    auto* painel = new QHBoxLayout;
    painel->addStretch(1);
    painel->addWidget(RzBitBtn1);
    painel->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(painel);

    // Sets a default size, then centres the window on the primary screen's available area. Without
    // a primary screen the window is left where the system places it.
    resize(720, 473);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(BtnFechar, &QPushButton::clicked, this, &TFrmAnalise::BtnFecharClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmAnalise::RzBitBtn1Click);
    // Called after the memo exists, because the report's print handler reads Memo1 through this.
    buildReport();
}

TFrmAnalise::~TFrmAnalise() = default;

void TFrmAnalise::buildReport() {
    report::Report& r = *m_report;
    r.page.paper = report::Paper::A4;
    // Margins are in millimetres, like every other length here. Both labels span bodyWidthMm, the
    // page width minus the left and right margins.
    r.page.margins = report::Margins{6.35, 6.35, 6.35, 6.35};
    const double largura = r.page.bodyWidthMm();

    report::Band& cabecalho = r.pageHeader();
    cabecalho.name = QStringLiteral("ppHeaderBand1");
    cabecalho.height = 10.0;
    auto* titulo = cabecalho.add<report::Label>(QStringLiteral("ppLabel1"), QRectF(0, 1.5, largura, 7.0));
    titulo->text = kTitulo;
    titulo->font = report::FontSpec{QStringLiteral("Tahoma"), 14.0, true};
    titulo->hAlign = report::HAlign::Center;

    report::Band& detalhe = r.detail();
    detalhe.name = QStringLiteral("ppDetailBand1");
    detalhe.height = 6.0;
    auto* memo = detalhe.add<report::Label>(QStringLiteral("ppMemo1"), QRectF(0, 0, largura, 5.0));
    memo->font = report::FontSpec{QStringLiteral("Tahoma"), 10.0};
    memo->wrap = report::WrapMode::None;
    memo->autoStretch = true;
    // ppMemo1Print: the memo prints the whole text of the window's memo.
    memo->onPrint = [this](report::ElementEvent& event) { event.text = Memo1->toPlainText(); };

    r.pageFooter().name = QStringLiteral("ppFooterBand1");
}

void TFrmAnalise::GeraErroINI(QStringList& lista) {
    // The blank lines frame each check's block, so two calls in a row leave two blank lines
    // between their blocks.
    Memo1->appendPlainText(QStringLiteral(" "));
    for (const QString& linha : std::as_const(lista))
        Memo1->appendPlainText(linha);
    Memo1->appendPlainText(QStringLiteral(" "));
    // The caller's list is emptied, so a caller reusing one list starts the next check with it
    // empty.
    lista.clear();
}

QStringList TFrmAnalise::linhas() const {
    const QString text = Memo1->toPlainText();
    // An empty memo gives an empty list, not a list with one empty string. Otherwise the text is
    // split on newlines, blank framing lines included.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFrmAnalise::BtnFecharClick() {
    close();
}

report::Document TFrmAnalise::geraDocumento() {
    return m_report->run();
}

void TFrmAnalise::RzBitBtn1Click() {
    report::PreviewOptions options;
    options.maximised = true;
    options.zoomMode = report::ZoomMode::Percent;
    options.zoomPercent = 80;
    options.fileName = QStringLiteral("Analise de Inconsistencias");
    // The document is laid out again on every click, so it prints the memo as it is at that
    // moment. m_mostraPreview decides how the preview is shown; by default it is a modal exec.
    report::PreviewWindow preview(geraDocumento(), options, this);
    m_mostraPreview(preview);
}

AnalysisHook::AnalysisHook(QWidget* parent, Mostra mostra)
    : AnaliseMensal([owner = QPointer<QWidget>(parent), mostra = std::move(mostra)](
                        GenerationRun&, const AnaliseResultado& resultado) {
          TFrmAnalise janela(owner.data());
          for (const AnaliseVerificacao& verificacao : resultado.verificacoes) {
              // Copied because GeraErroINI empties the list it is given, and the result is const.
              QStringList lista = verificacao.linhas;
              janela.GeraErroINI(lista);
          }
          // A given Mostra replaces the modal exec. Either way the window is a local, so it lives
          // only for this call.
          if (mostra)
              mostra(janela);
          else
              janela.exec();
      }),
      m_owner(parent) {}

AnaliseResultado AnalysisHook::analisa(GenerationRun& run) {
    // What the worker shares with this thread.
    struct Estado {
        std::mutex mutex;
        std::unique_ptr<db::Connection> conexao;  // guarded by mutex while it may go away
        std::condition_variable mostrado;         // the box took a progress report
        int postados = 0, mostrados = 0;          // progress reports; guarded by mutex
        std::atomic<bool> cancelar{false};
        std::atomic<bool> fim{false};
        AnaliseResultado resultado;
        std::exception_ptr erro;
    };
    auto estado = std::make_shared<Estado>();
    // The context, connection parameters and lock wait are copied here, so the worker never
    // touches run or its connection from the other thread.
    const RunContext ctx = run.ctx();
    const db::ConnectParams params = run.db().params();
    const auto limite = run.db().lockWaitLimit();

    // From any thread: no further check starts, the statement under way stops and the worker no
    // longer waits for the box.
    const auto interrompe = [estado] {
        // Set before the lock and the notify, so a worker woken from its wait already finds its
        // predicate true.
        estado->cancelar = true;
        const std::lock_guard<std::mutex> trava(estado->mutex);
        // Null before the worker has attached and after it has detached. Both changes happen under
        // this mutex, so the cancel never meets a connection being reset.
        if (estado->conexao)
            db::cancelOperation(*estado->conexao);
        estado->mostrado.notify_all();
    };

    // The range is 0 to 1 until the first report sets the real maximum. Auto close and auto reset
    // are off, so reaching the maximum leaves the box showing its last label. A minimum duration
    // of 0 shows the box at once.
    QProgressDialog caixa(QStringLiteral("Iniciando a análise do mês..."), QStringLiteral("Cancelar"), 0, 1,
                          m_owner.data());
    caixa.setObjectName(QStringLiteral("FrmAnaliseProgresso"));
    caixa.setWindowTitle(QStringLiteral("Análise de Inconsistências"));
    // Window-modal, so the owner window is blocked while the local event loop keeps the
    // application running.
    caixa.setWindowModality(Qt::WindowModal);
    caixa.setAutoClose(false);
    caixa.setAutoReset(false);
    caixa.setMinimumDuration(0);
    caixa.setMinimumWidth(480);
    caixa.setValue(0);
    QEventLoop laco;
    // The label changes at once, even though the worker stops only when its statement returns or
    // its next progress report sees the flag.
    QObject::connect(&caixa, &QProgressDialog::canceled, &caixa, [&caixa, interrompe] {
        caixa.setLabelText(QStringLiteral("Cancelando a análise..."));
        interrompe();
    });
    // The program asked to end stops the analysis too (the loop below ends with the program's).
    const AoEncerrar aoEncerrar(interrompe);
    paraSeEncerrando();
    caixa.show();

    // Copied so the worker's lambdas hold their own callback and never read this object from the
    // other thread.
    const AoProgredir aoProgredir = m_aoProgredir;
    std::thread trabalho([estado, ctx, params, limite, &caixa, &laco, aoProgredir] {
        try {
            {
                // The connection is attached and configured outside the lock, then published under
                // it. From that point on, interrompe can cancel it.
                auto conexao = db::Connection::attach(params);
                conexao->setLockWaitLimit(limite);
                const std::lock_guard<std::mutex> trava(estado->mutex);
                estado->conexao = std::move(conexao);
            }
            // analisarMes reads estado->conexao without the lock. It is reset only by this same
            // thread, after analisarMes has returned.
            estado->resultado = analisarMes(
                ctx, *estado->conexao,
                [estado, &caixa, aoProgredir](int feitas, int total, const QString& proxima) {
                    // Each report gets a serial number. The window's thread writes the last one it
                    // handled into mostrados, and the worker waits until that catches up with its
                    // own.
                    int numero = 0;
                    {
                        const std::lock_guard<std::mutex> trava(estado->mutex);
                        numero = ++estado->postados;
                    }
                    QMetaObject::invokeMethod(
                        &caixa,
                        [&caixa, estado, feitas, total, proxima, aoProgredir, numero] {
                            if (!estado->cancelar) {
                                caixa.setMaximum(total);
                                caixa.setValue(feitas);
                                // Example: feitas 2, total 5 and proxima "X > Saldos" give
                                // "Verificação 3 de 5:\nSaldos". Without a '>', indexOf gives -1
                                // and the whole text is kept. When feitas equals total the label
                                // reads "Análise concluída.".
                                caixa.setLabelText(
                                    feitas < total
                                        ? QStringLiteral("Verificação %1 de %2:\n%3")
                                              .arg(feitas + 1)
                                              .arg(total)
                                              .arg(proxima.mid(proxima.indexOf(u'>') + 1).trimmed())
                                        : QStringLiteral("Análise concluída."));
                                if (aoProgredir)
                                    aoProgredir(caixa, feitas, total);
                            }
                            const std::lock_guard<std::mutex> trava(estado->mutex);
                            estado->mostrados = numero;
                            estado->mostrado.notify_all();
                        },
                        Qt::QueuedConnection);
                    // The next check waits until the box shows this one (so "Cancelar" pressed on it
                    // stops before the next), but never past a stop: the window's thread may be gone
                    // from its loop for good.
                    std::unique_lock<std::mutex> trava(estado->mutex);
                    estado->mostrado.wait(trava,
                                          [&] { return estado->mostrados >= numero || estado->cancelar; });
                    // Returns false once a stop has been asked.
                    return !estado->cancelar.load();
                });
        } catch (const db::Error& e) {
            // A database error caused by this analysis's own cancel becomes an empty result marked
            // cancelled. Any other exception is kept and rethrown on the window's thread after the
            // join.
            if (estado->cancelar && db::isCancelled(e))
                estado->resultado = AnaliseResultado{{}, true};
            else
                estado->erro = std::current_exception();
        } catch (...) {
            estado->erro = std::current_exception();
        }
        // Set even when the checks ran to the end, so a stop asked for late still marks the result
        // cancelled.
        if (estado->cancelar)
            estado->resultado.cancelada = true;
        {
            const std::lock_guard<std::mutex> trava(estado->mutex);
            // Detached and reset under the lock, so an interrompe still arriving from the box or
            // from program end finds either the live connection or null.
            if (estado->conexao)
                estado->conexao->detach();
            estado->conexao.reset();
        }
        // fim is set before quit is posted. That lets the checks after laco.exec tell a worker
        // that finished apart from a loop that ended for another reason.
        estado->fim = true;
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop is skipped when the worker has already finished before it would start.
    if (!estado->fim)
        laco.exec();
    // The loop also ends when the program's loop is told to end (a termination signal): the worker
    // is stopped rather than waited for.
    if (!estado->fim)
        interrompe();
    // Always joined, after interrompe when needed, so the worker is done before caixa and laco go
    // out of scope.
    trabalho.join();
    caixa.hide();
    // The program is ending: the run stops here, showing nothing.
    paraSeEncerrando();
    // The worker's exception surfaces here on the caller's thread, only after the box is hidden.
    if (estado->erro)
        std::rethrow_exception(estado->erro);
    return estado->resultado;
}

void instalaGanchosJanela(RunHooks& hooks, QWidget* janela) {
    // Only a core AnaliseMensal is replaced. An AnalysisHook already in place, any other kind of
    // hook, and an empty slot (dynamic_cast of null gives null) stay as they are.
    if (dynamic_cast<AnaliseMensal*>(hooks.analysis.get()) &&
        !dynamic_cast<AnalysisHook*>(hooks.analysis.get()))
        hooks.analysis = std::make_unique<AnalysisHook>(janela);
    // The adjustments object is kept as it is; only its wait box is set.
    if (auto* ajustes = dynamic_cast<AjustesPreGeracao*>(hooks.adjustments.get()))
        ajustes->setAguarde(aguardeVista(janela));
}

AguardeVista aguardeVista(QWidget* parent) {
    // Shared by the show and hide callbacks. The QPointer turns null if the box is deleted
    // elsewhere, and deleting null does nothing.
    auto caixa = std::make_shared<QPointer<ui::TfrmAguardeVista>>();
    const QPointer<QWidget> owner(parent);
    return AguardeVista{[caixa, owner] {
                            // Showing again first deletes any box still up, so at most one exists
                            // at a time. repaint and processEvents make it appear before control
                            // returns to the caller.
                            delete caixa->data();
                            *caixa = new ui::TfrmAguardeVista(owner.data());
                            (*caixa)->show();
                            (*caixa)->repaint();
                            QCoreApplication::processEvents();
                        },
                        [caixa] {
                            delete caixa->data();
                            *caixa = nullptr;
                        }};
}

}  // namespace karvo::generator
