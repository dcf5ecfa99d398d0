/*
 * Prints laid-out reports through one shared preview setup. opcoesRBPrint builds the preview and
 * export options from the document's title and from nomeFabricante, which rereads the INI file on
 * every call. RBPrint forces blank printing of empty results, runs the report and hands the
 * document to RBPrintSeam::show. show hides the wait windows, then either calls the function that
 * setPreview stored in a function-local static or runs a modal PreviewWindow; reset clears that
 * static.
 */
#include "reports/common/RBPrint.h"

#include "platform/core/IniFile.h"
#include "platform/ui/AguardeVista.h"
#include "shell/GalmIni.h"
#include "shell/Paths.h"
#include "shell/ProgramFolder.h"

namespace karvo::reports {

namespace {

// A function-local static, built on first use and shared by setPreview, reset and show. It stays
// empty until setPreview is called.
RBPrintSeam::Preview& previewSeam() {
    static RBPrintSeam::Preview preview;
    return preview;
}

}  // namespace

QString nomeFabricante() {
    const QString arquivo = QString::fromLatin1(shell::GalmIni::kFileName);
    // The same file name both locates the folder and names the file within it.
    const IniFile ini = IniFile::load(shell::fileInFolder(shell::camIniUsuario(arquivo), arquivo));
    const QString nome =
        ini.value(QString::fromLatin1(shell::GalmIni::kSection), QStringLiteral("Fabricante")).trimmed();
    // The value is trimmed first, so a key holding only blanks also yields the default.
    return nome.isEmpty() ? QStringLiteral("Equipe KARVO") : nome;
}

QString nomeAplicacao() {
    return QStringLiteral("GALM 8.0");
}

report::PreviewOptions opcoesRBPrint(const report::Document& document) {
    report::PreviewOptions options;
    options.continuous = true;
    options.zoomMode = report::ZoomMode::Percent;
    options.zoomPercent = 100;
    options.maximised = true;
    options.pdf.title = document.title;
    // Each call rereads the INI file, so the author is looked up twice per options build.
    options.pdf.author = nomeFabricante();
    options.pdf.creator = nomeAplicacao();
    options.pdf.pdfA = true;
    options.xlsx.title = document.title;
    options.xlsx.author = nomeFabricante();
    options.xlsx.application = nomeAplicacao();
    options.openSpreadsheetAfterExport = true;
    return options;
}

void RBPrint(report::Report& relatorio, QWidget* parent) {
    // Set here as well, so a report that left it off still prints its blank layout for an empty
    // result.
    relatorio.blankWhenEmpty = true;
    const report::Document document = relatorio.run();
    RBPrintSeam::show(document, opcoesRBPrint(document), parent);
}

void RBPrintSeam::setPreview(Preview preview) {
    previewSeam() = std::move(preview);
}

void RBPrintSeam::reset() {
    previewSeam() = nullptr;
}

void RBPrintSeam::show(const report::Document& document, const report::PreviewOptions& options,
                       QWidget* parent) {
    // Runs before both branches, so a test seam also sees the wait windows hidden.
    ui::TfrmAguardeVista::hideAll();  // the report is ready: the wait is over
    // An empty std::function tests false, so after reset the modal window is used again.
    if (previewSeam()) {
        previewSeam()(document, options, parent);
        return;
    }
    report::PreviewWindow preview(document, options, parent);
    // exec blocks until the user closes the preview; the window is destroyed when this scope ends.
    preview.exec();
}

}  // namespace karvo::reports
