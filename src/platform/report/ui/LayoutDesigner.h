#pragma once

#include "platform/report/Calc.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QScrollArea;
class QUndoStack;

namespace karvo::report {

class DesignCanvas;
class PropertyPanel;

enum class AlignEdge { Left, Right, Top, Bottom, HCenter, VCenter };
enum class SameSize { Width, Height, Both };

// The report designer: the bands of a report one under the other, each with its elements, rulers in
// millimetres and a snap grid. Elements are selected with a click (Ctrl or Shift + click adds to the
// selection, a drag over the empty band selects what it touches), moved by dragging (or the arrow keys,
// 0.5 mm), resized from the lower right corner (or Shift + arrows); a band's height follows its lower
// edge. The panel beside edits the selection and the selected band.
//
// Every change is one step of the undo stack, kept as the layout text before and after it, so undo and
// redo give back exactly the layout the engine had.
//
// The designer works on a copy of the layout: "Ok" writes it back into the report (keeping the
// report's name and run-time bindings), "Cancelar" leaves the report untouched. Its own settings
// (window, grid) live in "RBuilder.ini" beside the program.
class LayoutDesigner final : public QDialog {
    Q_OBJECT
  public:
    explicit LayoutDesigner(Report& target, QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    // The copy being edited, and the report it came from (its pipelines give the field lists).
    Report& workingLayout() { return *m_work; }
    Report& target() { return m_target; }
    QUndoStack* undoStack() const { return m_undo; }

    // ---- selection
    Band* selectedBand() const { return m_band; }
    // The first selected element (the one align and same size follow); null when none.
    Element* selectedElement() const { return m_selection.isEmpty() ? nullptr : m_selection.front(); }
    const QList<Element*>& selectedElements() const { return m_selection; }
    void selectBand(Band* band);
    // Selects an element of the working layout alone (and its band); null clears the element selection.
    void selectElement(Element* element);
    // By name, in the working layout; false when there is none.
    bool selectElement(const QString& name);
    // Adds an element to the selection, or takes it out when it is in it.
    void toggleSelected(Element* element);
    void setSelection(const QList<Element*>& elements);

    // ---- element commands (ElementCommands.cpp), each one step of the undo stack.
    // Geometry in millimetres; an element keeps at least 1 mm of width and height and never leaves its
    // band's left or top.
    void moveSelected(double dxMm, double dyMm);
    void resizeSelected(double dwMm, double dhMm);
    void setSelectedRect(const QRectF& rectMm);
    void setSelectedText(const QString& text);
    // Field of a data field, a total or a picture.
    void setSelectedField(const QString& field);
    void setSelectedFormat(const QString& format);
    void setSelectedFont(const FontSpec& font);
    void setSelectedVisible(bool visible);
    // Any other property: `change` runs on every selected element; `what` names the step.
    void editSelected(const QString& what, const std::function<void(Element&)>& change, int mergeKey = 0);
    // New elements in the selected band (the detail band when none is selected), selected at once.
    Label* addLabel();
    DataField* addField();
    // Label, Field, Expression, Calc, System, Box, Line or Subreport (a sub-report only when the report
    // has a second pipeline; null otherwise). Pictures come from a file: addPicture.
    Element* addElement(ElementType type);
    // A picture of the image in `path`; null, with a message, when the file is no image.
    Picture* addPicture(const QString& path);
    void deleteSelected();
    void copySelected();
    void cutSelected();
    // The copied elements into the selected band (the detail band when none), selected at once.
    void paste();
    bool canPaste() const;
    // Opens a designer of the sub-report's own layout (window-modal); "Ok" there is one step here.
    LayoutDesigner* editSubreport(Subreport* subreport);
    void alignSelected(AlignEdge edge);
    void sameSizeSelected(SameSize what);

    // ---- band commands (BandCommands.cpp)
    // A band's height, at least 0 mm.
    void setBandHeight(Band* band, double heightMm);
    void setBandVisible(Band* band, bool visible);
    // Group bands: the group kept on one page / every instance but the first on a new page.
    void setBandKeepTogether(Band* band, bool on);
    void setBandNewPage(Band* band, bool on);
    // A group (header and footer) on a field of the pipeline, inside the existing ones; selects its header.
    Group* addGroup(const QString& field);
    void setGroupField(Group* group, const QString& field);
    // Removes the group of the selected band.
    void removeSelectedGroup();
    // Title, summary, page header and footer always exist in a layout: "adding" gives one a height,
    // "removing" empties it (no height, no element), so that it prints nothing.
    void addBand(BandKind kind);
    void removeBand(Band* band);

    // ---- undo
    void undo();
    void redo();
    // Makes what was changed in the working layout since the last step one step named `what`
    // (nothing when the layout did not change). Steps with the same nonzero merge key in a row, on the
    // same selection, become one (typing in a box).
    void commit(const QString& what, int mergeKey = 0);

    // ---- grid, settings, preview
    double gridMm() const { return m_gridMm; }
    bool snapToGrid() const { return m_snap; }
    void setGrid(double mm, bool snap);
    double snap(double mm) const;
    // "RBuilder.ini" beside the program; a test can point elsewhere (empty: back to the default).
    static QString settingsPath();
    static void setSettingsPath(const QString& path);
    // The names of the fields of a pipeline bound to the report (the report's own when empty).
    QStringList pipelineFields(const QString& pipelineName = QString()) const;
    // The pipelines bound to the report besides its own, for sub-reports.
    QStringList otherPipelines() const;
    // The edited layout run on the report's own rows, as it prints.
    Document previewDocument();
    // Before a preview the designer asks its owner to make the rows ready (a report reading its rows
    // only when it prints); errors thrown are shown as the preview's message.
    using RowsReady = std::function<void()>;
    void setRowsReady(RowsReady ready) { m_rowsReady = std::move(ready); }
    void showPreview();

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnTexto = nullptr;
    QPushButton* btnCampo = nullptr;
    QPushButton* btnExcluir = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actCopy = nullptr;
    QAction* actCut = nullptr;
    QAction* actPaste = nullptr;
    QAction* actDelete = nullptr;
    QAction* actPreview = nullptr;

  public slots:
    void accept() override;
    void reject() override;

  private:
    friend class DesignCanvas;
    friend class LayoutChange;
    void buildUi();
    void buildActions();
    void loadSettings();
    void saveSettings();
    void changed();
    // Back to a layout text of the undo stack, the selection found again by name.
    void restore(const QByteArray& layout, const QStringList& selection, int bandIndex);
    QStringList selectionNames() const;
    int bandIndex(const Band* band) const;
    QString uniqueName(const QString& prefix) const;
    Band& targetBand();
    void growBandFor(Element* element);
    template <class T>
    T* addNew(const QString& prefix, const QRectF& rect, const QString& what);
    void setRectOf(Element* element, const QRectF& rectMm);

    Report& m_target;
    std::unique_ptr<Report> m_work;
    QUndoStack* m_undo = nullptr;
    QByteArray m_current;  // layout text of the last step
    QStringList m_currentSelection;
    int m_currentBand = -1;
    Band* m_band = nullptr;
    QList<Element*> m_selection;
    double m_gridMm = 1.0;
    bool m_snap = true;
    RowsReady m_rowsReady;
    LayoutDesigner* m_outer = nullptr;  // the designer of the report holding this sub-report
    bool m_restoring = false;

    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    PropertyPanel* m_panel = nullptr;
};

}  // namespace karvo::report
