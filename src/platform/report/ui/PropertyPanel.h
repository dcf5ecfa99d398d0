#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karvo::report {

class LayoutDesigner;

// The designer's side panel: the properties of the selected elements (a change goes to every one of
// them) and of the selected band. Every change is a command of the designer, so it can be undone.
class PropertyPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit PropertyPanel(LayoutDesigner* designer);

    // Shows the designer's selection.
    void refresh();

    // Asks for a colour; the default is QColorDialog. An invalid colour means "cancelled".
    using ColorChooser = std::function<QColor(const QColor& current, QWidget* parent)>;
    static void setColorChooser(ColorChooser chooser);

    QLabel* selection = nullptr;
    QDoubleSpinBox* x = nullptr;
    QDoubleSpinBox* y = nullptr;
    QDoubleSpinBox* w = nullptr;
    QDoubleSpinBox* h = nullptr;
    QCheckBox* visible = nullptr;
    QLineEdit* text = nullptr;
    QComboBox* field = nullptr;
    QComboBox* function = nullptr;
    QComboBox* variable = nullptr;
    QLineEdit* handler = nullptr;
    QLineEdit* format = nullptr;
    QComboBox* fontFamily = nullptr;
    QDoubleSpinBox* fontSize = nullptr;
    QCheckBox* bold = nullptr;
    QCheckBox* italic = nullptr;
    QCheckBox* underline = nullptr;
    QPushButton* color = nullptr;
    QPushButton* fill = nullptr;
    QPushButton* noFill = nullptr;
    QComboBox* align = nullptr;
    QCheckBox* wordWrap = nullptr;
    QCheckBox* autoSize = nullptr;
    QCheckBox* borderLeft = nullptr;
    QCheckBox* borderTop = nullptr;
    QCheckBox* borderRight = nullptr;
    QCheckBox* borderBottom = nullptr;
    QDoubleSpinBox* penWidth = nullptr;
    QComboBox* lineSide = nullptr;

    QLabel* bandName = nullptr;
    QDoubleSpinBox* bandHeight = nullptr;
    QCheckBox* bandVisible = nullptr;
    QCheckBox* keepTogether = nullptr;
    QCheckBox* newPage = nullptr;
    QComboBox* groupField = nullptr;

  private:
    QGroupBox* buildElementBox();
    QGroupBox* buildBandBox();
    void connectElement();
    void connectBand();
    void chooseColor(bool background);
    void setBorderSide(int side, bool on);

    LayoutDesigner* m_designer;
    bool m_updating = false;
};

}  // namespace karvo::report
