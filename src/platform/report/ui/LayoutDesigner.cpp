/*
 * A dialog that edits a clone of a report's layout and writes it back to the report only on
 * accept, through the layout text. Every edit ends in commit, which compares the saved text with
 * m_current and pushes a LayoutChange holding both texts, selections and band indices. Undo and
 * redo call restore, which reloads the text and finds elements by name and the band by index,
 * since reloading replaces every pointer. changed refreshes the canvas, property panel and delete
 * button. Preview loads the edited layout into the target report and then puts the report's own
 * layout back.
 */
#include "platform/report/ui/LayoutDesigner.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/ui/DesignCanvas.h"
#include "platform/report/ui/DesignUndo.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/report/ui/PropertyPanel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace karvo::report {

namespace {

// Shared by the whole program. While it is empty, settingsPath uses RBuilder.ini beside the
// executable.
QString& settingsOverride() {
    static QString path;
    return path;
}

}  // namespace

QString LayoutDesigner::settingsPath() {
    if (!settingsOverride().isEmpty())
        return settingsOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RBuilder.ini"));
}

void LayoutDesigner::setSettingsPath(const QString& path) {
    settingsOverride() = path;
}

LayoutDesigner::LayoutDesigner(Report& target, QWidget* parent)
    : QDialog(parent), m_target(target), m_work(cloneLayout(target)) {
    setObjectName(QStringLiteral("LayoutDesigner"));
    setWindowTitle(QStringLiteral("ReportBuilder"));
    m_undo = new QUndoStack(this);
    // m_current is the baseline that the first commit compares against, so it must hold the
    // unedited layout.
    m_current = saveLayout(*m_work);
    // Settings load before buildUi, so the grid box and the snap toggle start from the loaded
    // values.
    loadSettings();
    buildUi();
    changed();
}

LayoutDesigner::~LayoutDesigner() = default;

void LayoutDesigner::buildActions() {
    auto action = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* a = new QAction(text, this);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        // The action is added to the dialog so its shortcut works without any menu.
        addAction(a);
        return a;
    };
    actUndo = action(QStringLiteral("Desfazer"), QKeySequence::Undo, [this] { undo(); });
    actRedo = action(QStringLiteral("Refazer"), QKeySequence::Redo, [this] { redo(); });
    actCut = action(QStringLiteral("Recortar"), QKeySequence(), [this] { cutSelected(); });
    actCopy = action(QStringLiteral("Copiar"), QKeySequence(), [this] { copySelected(); });
    actPaste = action(QStringLiteral("Colar"), QKeySequence(), [this] { paste(); });
    actDelete = action(QStringLiteral("Excluir"), QKeySequence(), [this] { deleteSelected(); });
    actPreview = action(QStringLiteral("Visualizar"), QKeySequence(Qt::Key_F9), [this] { showPreview(); });
    connect(m_undo, &QUndoStack::canUndoChanged, actUndo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, actRedo, &QAction::setEnabled);
    // Both start disabled and then follow the undo stack's signals.
    actUndo->setEnabled(false);
    actRedo->setEnabled(false);
}

void LayoutDesigner::buildUi() {
    buildActions();
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ferramentas"));
    root->addWidget(bar);
    bar->addAction(actUndo);
    bar->addAction(actRedo);
    bar->addSeparator();
    bar->addAction(actCut);
    bar->addAction(actCopy);
    bar->addAction(actPaste);
    bar->addAction(actDelete);
    bar->addSeparator();

    auto menuButton = [this, bar](const QString& text, const QString& name) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(name);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(new QMenu(b));
        bar->addWidget(b);
        return b->menu();
    };
    QMenu* inserir = menuButton(QStringLiteral("Inserir"), QStringLiteral("mnuInserir"));
    const std::pair<QString, ElementType> kinds[] = {
        {QStringLiteral("Texto"), ElementType::Label},
        {QStringLiteral("Campo"), ElementType::Field},
        {QStringLiteral("Total"), ElementType::Calc},
        {QStringLiteral("Expressão"), ElementType::Expression},
        {QStringLiteral("Variável do sistema"), ElementType::System},
        {QStringLiteral("Caixa"), ElementType::Box},
        {QStringLiteral("Linha"), ElementType::Line},
        {QStringLiteral("Sub-relatório"), ElementType::Subreport}};
    for (const auto& [text, type] : kinds) {
        QAction* a = inserir->addAction(text, this, [this, t = type] { addElement(t); });
        if (type == ElementType::Subreport)
            a->setEnabled(!otherPipelines().isEmpty());
    }
    inserir->addAction(QStringLiteral("Figura de arquivo..."), this, [this] {
        const QString path = ui::FileDialog::getOpenFileName(
            this, QStringLiteral("Figura"), QString(),
            QStringLiteral("Figuras (*.png *.jpg *.jpeg *.bmp *.gif);;Todos (*.*)"));
        if (!path.isEmpty())
            addPicture(path);
    });

    QMenu* faixas = menuButton(QStringLiteral("Faixas"), QStringLiteral("mnuFaixas"));
    const std::pair<QString, BandKind> bands[] = {
        {QStringLiteral("Título"), BandKind::Title},
        {QStringLiteral("Cabeçalho da página"), BandKind::PageHeader},
        {QStringLiteral("Cabeçalho das colunas"), BandKind::ColumnHeader},
        {QStringLiteral("Resumo"), BandKind::Summary},
        {QStringLiteral("Rodapé da página"), BandKind::PageFooter}};
    for (const auto& [text, kind] : bands)
        faixas->addAction(text, this, [this, k = kind] { addBand(k); });
    faixas->addAction(QStringLiteral("Grupo..."), this, [this] {
        bool ok = false;
        // The list is editable, so the user can type any field name. ok is false only when the
        // dialog is cancelled.
        const QString field = QInputDialog::getItem(this, QStringLiteral("Novo grupo"),
                                                    QStringLiteral("Campo"), pipelineFields(), 0, true, &ok);
        if (ok)
            addGroup(field);
    });
    faixas->addSeparator();
    // m_band may be null here when no band is selected.
    faixas->addAction(QStringLiteral("Excluir a faixa selecionada"), this, [this] { removeBand(m_band); });

    QMenu* alinhar = menuButton(QStringLiteral("Alinhar"), QStringLiteral("mnuAlinhar"));
    const std::pair<QString, AlignEdge> edges[] = {
        {QStringLiteral("À esquerda"), AlignEdge::Left},
        {QStringLiteral("À direita"), AlignEdge::Right},
        {QStringLiteral("Pelo topo"), AlignEdge::Top},
        {QStringLiteral("Pela base"), AlignEdge::Bottom},
        {QStringLiteral("Centros na horizontal"), AlignEdge::HCenter},
        {QStringLiteral("Centros na vertical"), AlignEdge::VCenter}};
    for (const auto& [text, edge] : edges)
        alinhar->addAction(text, this, [this, e = edge] { alignSelected(e); });
    alinhar->addSeparator();
    alinhar->addAction(QStringLiteral("Mesma largura"), this, [this] { sameSizeSelected(SameSize::Width); });
    alinhar->addAction(QStringLiteral("Mesma altura"), this, [this] { sameSizeSelected(SameSize::Height); });
    alinhar->addAction(QStringLiteral("Mesmo tamanho"), this, [this] { sameSizeSelected(SameSize::Both); });

    bar->addSeparator();
    auto* grade = new QDoubleSpinBox(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setRange(0.5, 20);
    grade->setDecimals(1);
    grade->setSingleStep(0.5);
    grade->setSuffix(QStringLiteral(" mm"));
    grade->setValue(m_gridMm);
    bar->addWidget(grade);
    auto* ajustar = new QAction(QStringLiteral("Ajustar à grade"), this);
    ajustar->setCheckable(true);
    ajustar->setChecked(m_snap);
    bar->addAction(ajustar);
    connect(grade, &QDoubleSpinBox::valueChanged, this, [this](double mm) { setGrid(mm, m_snap); });
    connect(ajustar, &QAction::toggled, this, [this](bool on) { setGrid(m_gridMm, on); });
    bar->addSeparator();
    bar->addAction(actPreview);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    m_scroll = new QScrollArea(this);
    m_canvas = new DesignCanvas(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    middle->addWidget(m_scroll, 1);

    auto* side = new QVBoxLayout;
    auto* adds = new QHBoxLayout;
    btnTexto = new QPushButton(QStringLiteral("Novo texto"), this);
    btnCampo = new QPushButton(QStringLiteral("Novo campo"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnTexto->setObjectName(QStringLiteral("btnTexto"));
    btnCampo->setObjectName(QStringLiteral("btnCampo"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    adds->addWidget(btnTexto);
    adds->addWidget(btnCampo);
    adds->addWidget(btnExcluir);
    side->addLayout(adds);
    m_panel = new PropertyPanel(this);
    auto* panelScroll = new QScrollArea(this);
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(340);
    side->addWidget(panelScroll, 1);
    auto* end = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    end->addStretch();
    end->addWidget(btnOk);
    end->addWidget(btnCancelar);
    side->addLayout(end);
    middle->addLayout(side);

    connect(btnTexto, &QPushButton::clicked, this, [this] { addLabel(); });
    connect(btnCampo, &QPushButton::clicked, this, [this] { addField(); });
    connect(btnExcluir, &QPushButton::clicked, this, &LayoutDesigner::deleteSelected);
    connect(btnOk, &QPushButton::clicked, this, &LayoutDesigner::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &LayoutDesigner::reject);
}

void LayoutDesigner::loadSettings() {
    QSettings ini(settingsPath(), QSettings::IniFormat);
    // Grid defaults to 1 mm, clamped to the same 0.5 to 20 mm range as the spin box; snapping
    // defaults to on.
    m_gridMm = std::clamp(ini.value(QStringLiteral("Grade/Tamanho"), 1.0).toDouble(), 0.5, 20.0);
    m_snap = ini.value(QStringLiteral("Grade/Ajustar"), true).toBool();
    const QByteArray geometry = ini.value(QStringLiteral("Janela/Geometria")).toByteArray();
    // Fallback size when no geometry is stored or it cannot be restored.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(1100, 750);
}

void LayoutDesigner::saveSettings() {
    QSettings ini(settingsPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Grade/Tamanho"), m_gridMm);
    ini.setValue(QStringLiteral("Grade/Ajustar"), m_snap);
    ini.setValue(QStringLiteral("Janela/Geometria"), saveGeometry());
    ini.setValue(QStringLiteral("Janela/Maximizada"), isMaximized());
    ini.sync();
}

void LayoutDesigner::setGrid(double mm, bool snapOn) {
    m_gridMm = std::clamp(mm, 0.5, 20.0);
    m_snap = snapOn;
    // setGrid can run before the canvas exists, so it checks for it.
    if (m_canvas)
        m_canvas->update();
}

double LayoutDesigner::snap(double mm) const {
    if (!m_snap || m_gridMm <= 0)
        return mm;
    // Rounds to the nearest grid line. For example, with a 2.5 mm grid, 6.4 mm gives round(2.56) =
    // 3, so 7.5 mm.
    return std::round(mm / m_gridMm) * m_gridMm;
}

void LayoutDesigner::changed() {
    // The checks allow calls before buildUi has created these widgets.
    if (m_canvas)
        m_canvas->relayout();
    if (m_panel)
        m_panel->refresh();
    if (btnExcluir)
        btnExcluir->setEnabled(!m_selection.isEmpty());
}

// ---- selection

void LayoutDesigner::selectBand(Band* band) {
    m_band = band;
    m_selection.clear();
    changed();
}

void LayoutDesigner::selectElement(Element* element) {
    m_selection.clear();
    // A null element clears the selection but keeps the selected band.
    if (element) {
        m_selection.append(element);
        m_band = element->band();
    }
    changed();
}

bool LayoutDesigner::selectElement(const QString& name) {
    Element* e = m_work->findElement(name);
    // Rejects an element whose band belongs to a report other than this designer's work layout.
    if (!e || !e->band() || e->band()->report() != m_work.get())
        return false;
    selectElement(e);
    return true;
}

void LayoutDesigner::toggleSelected(Element* element) {
    if (!element)
        return;
    // removeOne returns false when the element was not selected; in that case it is added and its
    // band becomes the selected band.
    if (!m_selection.removeOne(element)) {
        m_selection.append(element);
        m_band = element->band();
    }
    changed();
}

void LayoutDesigner::setSelection(const QList<Element*>& elements) {
    m_selection = elements;
    if (!elements.isEmpty())
        m_band = elements.front()->band();
    changed();
}

QStringList LayoutDesigner::selectionNames() const {
    QStringList names;
    for (const Element* e : m_selection)
        names.append(e->name);
    return names;
}

// The position in m_work->bands(), or -1 for null or an absent band. Undo states store this index
// because it survives a reload while pointers do not.
int LayoutDesigner::bandIndex(const Band* band) const {
    const std::vector<Band*> all = m_work->bands();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == band)
            return static_cast<int>(i);
    return -1;
}

// ---- undo

void LayoutDesigner::commit(const QString& what, int mergeKey) {
    // restore reloads through the same code paths that commit, so without this guard undo and redo
    // would push new steps.
    if (m_restoring)
        return;
    QByteArray after = saveLayout(*m_work);
    LayoutChange::State now{after, selectionNames(), bandIndex(m_band)};
    // When the text is unchanged, only the selection baseline moves. The next real step then
    // records the selection it started from.
    if (after == m_current) {
        m_currentSelection = now.selection;
        m_currentBand = now.band;
        return;
    }
    LayoutChange::State before{m_current, m_currentSelection, m_currentBand};
    m_current = std::move(after);
    m_currentSelection = now.selection;
    m_currentBand = now.band;
    // push calls redo at once; LayoutChange skips that first redo because the change is already in
    // m_work.
    m_undo->push(new LayoutChange(this, what, std::move(before), std::move(now), mergeKey));
}

void LayoutDesigner::restore(const QByteArray& layout, const QStringList& selection, int band) {
    m_restoring = true;
    loadLayoutInto(*m_work, layout);
    // The baselines follow the restored state, so the next commit compares against what is now
    // shown.
    m_current = layout;
    m_currentSelection = selection;
    m_currentBand = band;
    m_selection.clear();
    for (const QString& name : selection)
        if (Element* e = m_work->findElement(name))
            m_selection.append(e);
    const std::vector<Band*> all = m_work->bands();
    // An index outside the band list leaves no band selected.
    m_band = band >= 0 && band < static_cast<int>(all.size()) ? all[band] : nullptr;
    changed();
    m_restoring = false;
}

void LayoutDesigner::undo() {
    m_undo->undo();
}

void LayoutDesigner::redo() {
    m_undo->redo();
}

// ---- fields and preview

QStringList LayoutDesigner::pipelineFields(const QString& pipelineName) const {
    // A subreport's designer asks the outer designer, which knows the bound pipelines. An empty
    // name means the target's own pipeline.
    if (m_outer)
        return m_outer->pipelineFields(pipelineName.isEmpty() ? m_target.pipeline : pipelineName);
    const DataPipeline* rows =
        pipelineName.isEmpty() ? m_target.dataPipeline() : m_target.root().boundPipeline(pipelineName);
    return rows ? rows->fieldNames() : QStringList();
}

QStringList LayoutDesigner::otherPipelines() const {
    QStringList names;
    // Returns an empty list inside a subreport's designer, so there the subreport entry is
    // disabled and addElement creates nothing.
    if (m_outer)
        return names;
    const auto& bound = m_target.root().boundPipelines();
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        if (it.key().compare(m_target.pipeline, Qt::CaseInsensitive) != 0)
            names.append(it.key());
    names.sort();
    return names;
}

Document LayoutDesigner::previewDocument() {
    // The callback, when set, runs before the report so that rows can be prepared.
    if (m_rowsReady)
        m_rowsReady();
    // The edited layout runs in the report itself, so that it prints with the report's own pipelines
    // and handlers; the report gets its layout back afterwards.
    const QByteArray saved = saveLayout(m_target);
    const QString name = m_target.name;
    loadLayoutInto(m_target, saveLayout(*m_work));
    m_target.name = name;
    Document doc;
    try {
        doc = m_target.run();
    } catch (...) {
        // On any exception the report gets its own layout and name back before the exception is
        // rethrown to showPreview.
        loadLayoutInto(m_target, saved);
        m_target.name = name;
        throw;
    }
    loadLayoutInto(m_target, saved);
    m_target.name = name;
    return doc;
}

void LayoutDesigner::showPreview() {
    Document doc;
    try {
        doc = previewDocument();
    } catch (const std::exception& e) {
        ui::MessageBox::warning(QStringLiteral("Visualizar"), QString::fromUtf8(e.what()), this);
        return;
    }
    PreviewOptions options;
    options.maximised = false;
    auto* preview = new PreviewWindow(std::move(doc), options, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setObjectName(QStringLiteral("previa"));
    preview->show();
}

LayoutDesigner* LayoutDesigner::editSubreport(Subreport* subreport) {
    if (!subreport)
        return nullptr;
    // The inner designer edits the subreport's report, which sits inside this designer's work
    // layout. On its accept it writes that report, so the outer designer then commits the change
    // as its own undo step.
    auto* inner = new LayoutDesigner(subreport->report(), this);
    inner->m_outer = this;
    inner->setWindowTitle(QStringLiteral("ReportBuilder - ") + subreport->name);
    inner->actPreview->setEnabled(false);  // it runs inside the report that holds it
    inner->setAttribute(Qt::WA_DeleteOnClose);
    connect(inner, &QDialog::accepted, this, [this] {
        commit(QStringLiteral("Sub-relatório"));
        changed();
    });
    // open shows the dialog without blocking; the inner designer deletes itself on close.
    inner->open();
    return inner;
}

void LayoutDesigner::accept() {
    // Through the layout text, so that the report keeps its pipelines and handlers.
    const QString name = m_target.name;
    loadLayoutInto(m_target, saveLayout(*m_work));
    m_target.name = name;
    saveSettings();
    QDialog::accept();
}

void LayoutDesigner::reject() {
    // Settings are saved on cancel too, so grid and window geometry persist either way.
    saveSettings();
    QDialog::reject();
}

}  // namespace karvo::report
