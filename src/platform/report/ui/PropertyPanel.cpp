/*
 * Builds the designer's property widgets in two group boxes, one for the element and one for the
 * band, and wires each widget's change to an edit of the designer's selection. refresh() loads the
 * selection back into the widgets while m_updating is set, so those programmatic changes are not
 * sent back as edits. Colours come from a chooser held once for the whole process and replaceable
 * for every panel. Element-specific edits check the element's type and leave elements of other
 * types in a mixed selection unchanged.
 */
#include "platform/report/ui/PropertyPanel.h"

#include "platform/report/Calc.h"
#include "platform/report/Report.h"
#include "platform/report/ui/DesignCanvas.h"
#include "platform/report/ui/LayoutDesigner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::report {

namespace {

// A function-local static is shared by every panel, so setColorChooser replaces the chooser for
// all of them. With no colour (invalid), the default dialog starts from white.
PropertyPanel::ColorChooser& chooser() {
    static PropertyPanel::ColorChooser c = [](const QColor& current, QWidget* parent) {
        return QColorDialog::getColor(current.isValid() ? current : QColor(Qt::white), parent);
    };
    return c;
}

// Only TextElement and Box carry a Border; any other element gives nullptr. Border controls are
// enabled from this, and border edits skip such elements.
Border* borderOf(Element& e) {
    if (auto* t = dynamic_cast<TextElement*>(&e))
        return &t->border;
    if (auto* b = dynamic_cast<Box*>(&e))
        return &b->border;
    return nullptr;
}

void enableAll(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

// An invalid colour clears the style sheet, so the button looks plain.
void paintButton(QPushButton* button, const QColor& c) {
    button->setStyleSheet(c.isValid() ? QStringLiteral("background-color: %1").arg(c.name()) : QString());
}

}  // namespace

void PropertyPanel::setColorChooser(ColorChooser c) {
    chooser() = std::move(c);
}

// Both boxes are built before connecting, because the connect functions use widget pointers that
// stay null until then.
PropertyPanel::PropertyPanel(LayoutDesigner* designer) : QWidget(designer), m_designer(designer) {
    setObjectName(QStringLiteral("propriedades"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildElementBox());
    layout->addWidget(buildBandBox());
    layout->addStretch();
    connectElement();
    connectBand();
}

QGroupBox* PropertyPanel::buildElementBox() {
    auto* box = new QGroupBox(QStringLiteral("Elemento"), this);
    auto* form = new QFormLayout(box);
    // Every spin box made here has one decimal, a half step and a range from 0 to max. Font size
    // and pen width adjust this afterwards.
    auto spin = [this](double max, const QString& suffix) {
        auto* s = new QDoubleSpinBox(this);
        s->setDecimals(1);
        s->setSingleStep(0.5);
        s->setRange(0, max);
        s->setSuffix(suffix);
        return s;
    };
    selection = new QLabel(this);
    x = spin(2000, QStringLiteral(" mm"));
    y = spin(2000, QStringLiteral(" mm"));
    w = spin(2000, QStringLiteral(" mm"));
    h = spin(2000, QStringLiteral(" mm"));
    visible = new QCheckBox(QStringLiteral("Visível"), this);
    text = new QLineEdit(this);
    field = new QComboBox(this);
    // Editable, so a field name that is not in the list can be typed.
    field->setEditable(true);
    function = new QComboBox(this);
    // Index 1 stands for Count and every other index for Sum, both here and in refresh().
    function->addItems({QStringLiteral("Soma"), QStringLiteral("Contagem")});
    variable = new QComboBox(this);
    // Index i is stored as SystemVariable value i + 1, so this order must follow the enum from its
    // second value on.
    variable->addItems({QStringLiteral("Página"), QStringLiteral("Total de páginas"),
                        QStringLiteral("Página N de M"), QStringLiteral("Data"), QStringLiteral("Hora"),
                        QStringLiteral("Data e hora")});
    handler = new QLineEdit(this);
    format = new QLineEdit(this);
    fontFamily = new QComboBox(this);
    fontFamily->setEditable(true);
    fontFamily->addItems(QFontDatabase::families());
    fontSize = spin(200, QStringLiteral(" pt"));
    fontSize->setMinimum(1);
    bold = new QCheckBox(QStringLiteral("Negrito"), this);
    italic = new QCheckBox(QStringLiteral("Itálico"), this);
    underline = new QCheckBox(QStringLiteral("Sublinhado"), this);
    color = new QPushButton(QStringLiteral("Cor"), this);
    fill = new QPushButton(QStringLiteral("Fundo"), this);
    noFill = new QPushButton(QStringLiteral("Sem fundo"), this);
    align = new QComboBox(this);
    // The index is cast straight to HAlign, so this order must match that enum.
    align->addItems({QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita"),
                     QStringLiteral("Justificado")});
    wordWrap = new QCheckBox(QStringLiteral("Quebra de linha"), this);
    autoSize = new QCheckBox(QStringLiteral("Tamanho automático"), this);
    borderLeft = new QCheckBox(QStringLiteral("Esq."), this);
    borderTop = new QCheckBox(QStringLiteral("Topo"), this);
    borderRight = new QCheckBox(QStringLiteral("Dir."), this);
    borderBottom = new QCheckBox(QStringLiteral("Base"), this);
    penWidth = spin(20, QStringLiteral(" pt"));
    penWidth->setDecimals(2);
    penWidth->setSingleStep(0.25);
    lineSide = new QComboBox(this);
    // The index is cast straight to LineSide, so this order must match that enum.
    lineSide->addItems({QStringLiteral("Topo"), QStringLiteral("Base"), QStringLiteral("Esquerda"),
                        QStringLiteral("Direita")});

    // Puts several widgets on one form row, with no margins.
    auto row = [this](std::initializer_list<QWidget*> widgets) {
        auto* line = new QWidget(this);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : widgets)
            l->addWidget(part);
        return line;
    };
    form->addRow(selection);
    form->addRow(QStringLiteral("Esquerda"), x);
    form->addRow(QStringLiteral("Topo"), y);
    form->addRow(QStringLiteral("Largura"), w);
    form->addRow(QStringLiteral("Altura"), h);
    form->addRow(QString(), visible);
    form->addRow(QStringLiteral("Texto"), text);
    form->addRow(QStringLiteral("Campo"), field);
    form->addRow(QStringLiteral("Função"), function);
    form->addRow(QStringLiteral("Variável"), variable);
    form->addRow(QStringLiteral("Rotina"), handler);
    form->addRow(QStringLiteral("Formato"), format);
    form->addRow(QStringLiteral("Fonte"), fontFamily);
    form->addRow(QStringLiteral("Tamanho"), fontSize);
    form->addRow(QString(), row({bold, italic, underline}));
    form->addRow(QString(), row({color, fill, noFill}));
    form->addRow(QStringLiteral("Alinhamento"), align);
    form->addRow(QString(), row({wordWrap, autoSize}));
    form->addRow(QStringLiteral("Borda"), row({borderLeft, borderTop, borderRight, borderBottom}));
    form->addRow(QStringLiteral("Espessura"), penWidth);
    form->addRow(QStringLiteral("Lado da linha"), lineSide);
    return box;
}

QGroupBox* PropertyPanel::buildBandBox() {
    auto* box = new QGroupBox(QStringLiteral("Faixa"), this);
    auto* form = new QFormLayout(box);
    bandName = new QLabel(this);
    bandHeight = new QDoubleSpinBox(this);
    bandHeight->setDecimals(1);
    bandHeight->setSingleStep(0.5);
    bandHeight->setRange(0, 2000);
    bandHeight->setSuffix(QStringLiteral(" mm"));
    bandVisible = new QCheckBox(QStringLiteral("Visível"), this);
    keepTogether = new QCheckBox(QStringLiteral("Manter junto"), this);
    newPage = new QCheckBox(QStringLiteral("Nova página"), this);
    groupField = new QComboBox(this);
    groupField->setEditable(true);
    form->addRow(bandName);
    form->addRow(QStringLiteral("Altura"), bandHeight);
    form->addRow(QString(), bandVisible);
    form->addRow(QString(), keepTogether);
    form->addRow(QString(), newPage);
    form->addRow(QStringLiteral("Campo do grupo"), groupField);
    return box;
}

void PropertyPanel::connectElement() {
    LayoutDesigner* d = m_designer;
    // Any of the four spin boxes sends the whole rectangle, built from the current values of all
    // four.
    auto geometry = [this, d] {
        if (!m_updating)
            d->setSelectedRect(QRectF(x->value(), y->value(), w->value(), h->value()));
    };
    for (QDoubleSpinBox* s : {x, y, w, h})
        connect(s, &QDoubleSpinBox::valueChanged, this, geometry);
    // An edit of the panel becomes a command only when the user made it (not while refreshing).
    auto edit = [this, d](const QString& what, int key, std::function<void(Element&)> f) {
        if (!m_updating)
            d->editSelected(what, f, key);
    };
    connect(visible, &QCheckBox::toggled, this, [this, d](bool on) {
        if (!m_updating)
            d->setSelectedVisible(on);
    });
    connect(text, &QLineEdit::textEdited, this, [this, d](const QString& t) {
        if (!m_updating)
            d->setSelectedText(t);
    });
    // currentTextChanged also fires when refresh() clears and refills the list, so the guard is
    // what keeps those changes from becoming edits.
    connect(field, &QComboBox::currentTextChanged, this, [this, d](const QString& t) {
        if (!m_updating)
            d->setSelectedField(t);
    });
    connect(function, &QComboBox::currentIndexChanged, this, [edit](int i) {
        edit(QStringLiteral("Função"), 0, [i](Element& e) {
            if (auto* c = dynamic_cast<Calc*>(&e))
                c->function = i == 1 ? CalcFunction::Count : CalcFunction::Sum;
        });
    });
    connect(variable, &QComboBox::currentIndexChanged, this, [edit](int i) {
        edit(QStringLiteral("Variável"), 0, [i](Element& e) {
            if (auto* s = dynamic_cast<SystemField*>(&e))
                s->variable = static_cast<SystemVariable>(i + 1);
        });
    });
    connect(handler, &QLineEdit::textEdited, this, [edit](const QString& t) {
        // The name is stored trimmed, so surrounding spaces typed by the user are dropped.
        edit(QStringLiteral("Rotina"), 5, [t](Element& e) { e.onPrintName = t.trimmed(); });
    });
    connect(format, &QLineEdit::textEdited, this, [this, d](const QString& t) {
        if (!m_updating)
            d->setSelectedFormat(t);
    });
    // Font edits reach only TextElements; other selected elements are left as they are.
    auto font = [edit](const QString& what, std::function<void(FontSpec&)> f) {
        edit(what, 0, [f](Element& e) {
            if (auto* t = dynamic_cast<TextElement*>(&e))
                f(t->font);
        });
    };
    connect(fontFamily, &QComboBox::currentTextChanged, this,
            [font](const QString& t) { font(QStringLiteral("Fonte"), [t](FontSpec& s) { s.family = t; }); });
    connect(fontSize, &QDoubleSpinBox::valueChanged, this, [font](double v) {
        font(QStringLiteral("Tamanho da fonte"), [v](FontSpec& s) { s.pointSize = v; });
    });
    connect(bold, &QCheckBox::toggled, this,
            [font](bool on) { font(QStringLiteral("Negrito"), [on](FontSpec& s) { s.bold = on; }); });
    connect(italic, &QCheckBox::toggled, this,
            [font](bool on) { font(QStringLiteral("Itálico"), [on](FontSpec& s) { s.italic = on; }); });
    connect(underline, &QCheckBox::toggled, this,
            [font](bool on) { font(QStringLiteral("Sublinhado"), [on](FontSpec& s) { s.underline = on; }); });
    connect(color, &QPushButton::clicked, this, [this] { chooseColor(false); });
    connect(fill, &QPushButton::clicked, this, [this] { chooseColor(true); });
    // Clears fill and background by storing an invalid QColor, which refresh() then shows as a
    // plain button.
    connect(noFill, &QPushButton::clicked, this, [edit] {
        edit(QStringLiteral("Sem fundo"), 0, [](Element& e) {
            if (auto* t = dynamic_cast<TextElement*>(&e))
                t->background = QColor();
            else if (auto* b = dynamic_cast<Box*>(&e))
                b->fill = QColor();
        });
    });
    connect(align, &QComboBox::currentIndexChanged, this, [edit](int i) {
        edit(QStringLiteral("Alinhamento"), 0, [i](Element& e) {
            if (auto* t = dynamic_cast<TextElement*>(&e))
                t->hAlign = static_cast<HAlign>(i);
        });
    });
    connect(wordWrap, &QCheckBox::toggled, this, [edit](bool on) {
        edit(QStringLiteral("Quebra de linha"), 0, [on](Element& e) {
            if (auto* t = dynamic_cast<TextElement*>(&e))
                t->wrap = on ? WrapMode::Word : WrapMode::None;
        });
    });
    connect(autoSize, &QCheckBox::toggled, this, [edit](bool on) {
        edit(QStringLiteral("Tamanho automático"), 0, [on](Element& e) {
            if (auto* t = dynamic_cast<TextElement*>(&e))
                t->autoStretch = on;
        });
    });
    // Each box stands for one bit of Border::sides. The side is copied into s because a lambda
    // cannot capture a structured binding before C++20.
    const std::pair<QCheckBox*, int> sides[] = {{borderLeft, Border::Left},
                                                {borderTop, Border::Top},
                                                {borderRight, Border::Right},
                                                {borderBottom, Border::Bottom}};
    for (const auto& [box, side] : sides)
        connect(box, &QCheckBox::toggled, this, [this, s = side](bool on) { setBorderSide(s, on); });
    connect(penWidth, &QDoubleSpinBox::valueChanged, this, [edit](double v) {
        edit(QStringLiteral("Espessura"), 6, [v](Element& e) {
            // A Line takes the width directly; otherwise it goes to the element's border, if it
            // has one.
            if (auto* l = dynamic_cast<Line*>(&e))
                l->widthPt = v;
            else if (Border* b = borderOf(e))
                b->widthPt = v;
        });
    });
    connect(lineSide, &QComboBox::currentIndexChanged, this, [edit](int i) {
        edit(QStringLiteral("Lado da linha"), 0, [i](Element& e) {
            if (auto* l = dynamic_cast<Line*>(&e))
                l->side = static_cast<LineSide>(i);
        });
    });
}

// Sets or clears a single bit: with sides Left|Top, turning Top off leaves Left, and turning it on
// again adds Top back without touching the others.
void PropertyPanel::setBorderSide(int side, bool on) {
    if (m_updating)
        return;
    m_designer->editSelected(QStringLiteral("Borda"), [side, on](Element& e) {
        if (Border* b = borderOf(e))
            b->sides = on ? (b->sides | side) : (b->sides & ~side);
    });
}

// The dialog starts from the first selected element's colour, then the chosen colour is applied to
// every selected element. Text gets colour or background, a Box gets border colour or fill, and a
// Line gets only the foreground colour, so a fill choice leaves lines untouched.
void PropertyPanel::chooseColor(bool background) {
    const Element* first = m_designer->selectedElement();
    if (!first)
        return;
    QColor current;
    if (const auto* t = dynamic_cast<const TextElement*>(first))
        current = background ? t->background : t->color;
    else if (const auto* b = dynamic_cast<const Box*>(first))
        current = background ? b->fill : b->border.color;
    else if (const auto* l = dynamic_cast<const Line*>(first))
        current = l->color;
    // An invalid result means the chooser was cancelled, so nothing is edited.
    const QColor c = chooser()(current, this);
    if (!c.isValid())
        return;
    m_designer->editSelected(background ? QStringLiteral("Fundo") : QStringLiteral("Cor"),
                             [c, background](Element& e) {
                                 if (auto* t = dynamic_cast<TextElement*>(&e))
                                     (background ? t->background : t->color) = c;
                                 else if (auto* b = dynamic_cast<Box*>(&e))
                                     (background ? b->fill : b->border.color) = c;
                                 else if (auto* l = dynamic_cast<Line*>(&e); l && !background)
                                     l->color = c;
                             });
}

// Each band edit goes to the designer's selected band. Only the group-field edit checks that a
// band is selected, because it calls group() on it.
void PropertyPanel::connectBand() {
    LayoutDesigner* d = m_designer;
    connect(bandHeight, &QDoubleSpinBox::valueChanged, this, [this, d](double v) {
        if (!m_updating)
            d->setBandHeight(d->selectedBand(), v);
    });
    connect(bandVisible, &QCheckBox::toggled, this, [this, d](bool on) {
        if (!m_updating)
            d->setBandVisible(d->selectedBand(), on);
    });
    connect(keepTogether, &QCheckBox::toggled, this, [this, d](bool on) {
        if (!m_updating)
            d->setBandKeepTogether(d->selectedBand(), on);
    });
    connect(newPage, &QCheckBox::toggled, this, [this, d](bool on) {
        if (!m_updating)
            d->setBandNewPage(d->selectedBand(), on);
    });
    connect(groupField, &QComboBox::currentTextChanged, this, [this, d](const QString& t) {
        if (!m_updating && d->selectedBand())
            d->setGroupField(d->selectedBand()->group(), t);
    });
}

// m_updating stays set for the whole body, so every setValue, setChecked and clear below is
// ignored by the handlers. The body has no early return, so the flag is always reset at the end.
void PropertyPanel::refresh() {
    m_updating = true;
    Element* e = m_designer->selectedElement();
    auto* t = dynamic_cast<TextElement*>(e);
    // With nothing selected the type falls back to Label, so the checks below that depend on the
    // type also test e.
    const ElementType type = e ? e->type() : ElementType::Label;
    const int count = m_designer->selectedElements().size();
    // Several selected elements show a count, such as "3 elementos"; one shows its name; none
    // shows nothing. The values below always come from the first element.
    selection->setText(count > 1      ? QStringLiteral("%1 elementos").arg(count)
                       : e != nullptr ? e->name
                                      : QString());
    enableAll({x, y, w, h, visible}, e != nullptr);
    if (e) {
        x->setValue(e->rect.x());
        y->setValue(e->rect.y());
        w->setValue(e->rect.width());
        h->setValue(e->rect.height());
        visible->setChecked(e->visible);
    }
    auto* label = dynamic_cast<Label*>(e);
    text->setEnabled(label != nullptr);
    text->setText(label ? label->text : QString());

    // A field can be chosen for data fields, calculations and pictures that have no embedded
    // image.
    const bool hasField = e && (type == ElementType::Field || type == ElementType::Calc ||
                                (type == ElementType::Picture && static_cast<Picture*>(e)->image.isNull()));
    QString fieldText;
    QString pipeline;
    // A DataField and a Picture give both field and pipeline; a Calc gives only its field.
    if (auto* f = dynamic_cast<DataField*>(e)) {
        fieldText = f->field;
        pipeline = f->pipeline;
    } else if (auto* c = dynamic_cast<Calc*>(e)) {
        fieldText = c->field;
    } else if (auto* p = dynamic_cast<Picture*>(e)) {
        fieldText = p->field;
        pipeline = p->pipeline;
    }
    // The list is refilled before the current text is set, so that text is not lost when the list
    // is cleared.
    field->clear();
    field->addItems(m_designer->pipelineFields(pipeline));
    field->setEnabled(hasField);
    field->setCurrentText(fieldText);
    auto* calc = dynamic_cast<Calc*>(e);
    function->setEnabled(calc != nullptr);
    function->setCurrentIndex(calc && calc->function == CalcFunction::Count ? 1 : 0);
    auto* system = dynamic_cast<SystemField*>(e);
    variable->setEnabled(system != nullptr);
    // This reverses the i + 1 mapping: variable 3 shows index 2, and 0 is clamped to index 0.
    variable->setCurrentIndex(system ? std::max(0, static_cast<int>(system->variable) - 1) : 0);
    handler->setEnabled(type == ElementType::Expression && e);
    // The handler name is shown for any element but can only be edited on an Expression.
    handler->setText(e ? e->onPrintName : QString());

    enableAll({format, fontFamily, fontSize, bold, italic, underline, align, wordWrap, autoSize},
              t != nullptr);
    format->setText(t ? t->format : QString());
    if (t) {
        fontFamily->setCurrentText(t->font.family);
        fontSize->setValue(t->font.pointSize);
        bold->setChecked(t->font.bold);
        italic->setChecked(t->font.italic);
        underline->setChecked(t->font.underline);
        align->setCurrentIndex(static_cast<int>(t->hAlign));
        wordWrap->setChecked(t->wrap != WrapMode::None);
        autoSize->setChecked(t->autoStretch);
        paintButton(color, t->color);
        paintButton(fill, t->background);
    }
    // For a Box or a Line the colour buttons are repainted from their own colours, over anything
    // set for text above.
    const bool box = type == ElementType::Box && e;
    const bool line = type == ElementType::Line && e;
    color->setEnabled(t || box || line);
    fill->setEnabled(t || box);
    noFill->setEnabled(t || box);
    if (box) {
        paintButton(color, static_cast<Box*>(e)->border.color);
        paintButton(fill, static_cast<Box*>(e)->fill);
    } else if (line) {
        paintButton(color, static_cast<Line*>(e)->color);
    }
    const Border* border = e ? borderOf(*e) : nullptr;
    enableAll({borderLeft, borderTop, borderRight, borderBottom}, border != nullptr);
    borderLeft->setChecked(border && (border->sides & Border::Left));
    borderTop->setChecked(border && (border->sides & Border::Top));
    borderRight->setChecked(border && (border->sides & Border::Right));
    borderBottom->setChecked(border && (border->sides & Border::Bottom));
    penWidth->setEnabled(border || line);
    // The width shown is the line's own width, else the border's, else 0.
    penWidth->setValue(line ? static_cast<Line*>(e)->widthPt : (border ? border->widthPt : 0));
    lineSide->setEnabled(line);
    lineSide->setCurrentIndex(line ? static_cast<int>(static_cast<Line*>(e)->side) : 0);

    // Height and visibility are enabled for any band; keep-together, new page and group field only
    // when the band belongs to a group.
    Band* band = m_designer->selectedBand();
    Group* group = band ? band->group() : nullptr;
    bandName->setText(band ? bandCaption(*band) : QString());
    enableAll({bandHeight, bandVisible}, band != nullptr);
    enableAll({keepTogether, newPage, groupField}, group != nullptr);
    bandHeight->setValue(band ? band->height : 0.0);
    bandVisible->setChecked(band && band->visible);
    keepTogether->setChecked(group && group->keepTogether);
    newPage->setChecked(group && group->startOnNewPage);
    groupField->clear();
    // The group field lists the fields from pipelineFields() called with no argument.
    groupField->addItems(m_designer->pipelineFields());
    groupField->setCurrentText(group ? group->field : QString());
    m_updating = false;
}

}  // namespace karvo::report
