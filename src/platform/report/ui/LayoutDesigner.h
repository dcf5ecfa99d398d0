#pragma once

#include "platform/report/Report.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace karvo::report {

class DesignCanvas;

// A small layout designer: the bands of a report one under the other, each with its elements.
// Elements are selected with a click, moved by dragging (or the arrow keys, 0.5 mm), resized from
// their lower right corner (or Shift + arrows); a band's height follows its lower edge. The panel
// beside edits the selection: position and size, text, field, format, font, visible; elements are
// added (text, field) and deleted.
//
// The designer works on a copy of the layout: "Ok" writes it back into the report (keeping the
// report's name and run-time bindings), "Cancelar" leaves the report untouched. It keeps no settings.
class LayoutDesigner final : public QDialog {
    Q_OBJECT
  public:
    explicit LayoutDesigner(Report& target, QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    // The copy being edited.
    Report& workingLayout() { return *m_work; }

    Band* selectedBand() const { return m_band; }
    Element* selectedElement() const { return m_element; }
    void selectBand(Band* band);
    // Selects an element of the working layout (and its band); null clears the element selection.
    void selectElement(Element* element);
    // By name, in the working layout; false when there is none.
    bool selectElement(const QString& name);

    // Operations on the selected element (nothing happens without one). Geometry in millimetres;
    // an element keeps at least 1 mm of width and height and never leaves its band's left or top.
    void moveSelected(double dxMm, double dyMm);
    void resizeSelected(double dwMm, double dhMm);
    void setSelectedRect(const QRectF& rectMm);
    // Text of a label, field of a data field; format and font of a text element.
    void setSelectedText(const QString& text);
    void setSelectedField(const QString& field);
    void setSelectedFormat(const QString& format);
    void setSelectedFont(const FontSpec& font);
    void setSelectedVisible(bool visible);
    // New elements in the selected band (the detail band when none is selected), selected at once.
    Label* addLabel();
    DataField* addField();
    void deleteSelected();
    // A band's height, at least 0 mm.
    void setBandHeight(Band* band, double heightMm);

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnTexto = nullptr;
    QPushButton* btnCampo = nullptr;
    QPushButton* btnExcluir = nullptr;

  public slots:
    void accept() override;

  private:
    friend class DesignCanvas;
    void buildUi();
    void refreshPanel();
    void changed();
    QString uniqueName(const QString& prefix) const;
    Band& targetBand();

    Report& m_target;
    std::unique_ptr<Report> m_work;
    Band* m_band = nullptr;
    Element* m_element = nullptr;
    bool m_updating = false;

    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_selection = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_w = nullptr;
    QDoubleSpinBox* m_h = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_field = nullptr;
    QLineEdit* m_format = nullptr;
    QComboBox* m_fontFamily = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_visible = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
};

}  // namespace karvo::report
