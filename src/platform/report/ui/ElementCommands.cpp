// The designer's element commands: adding every kind the engine prints, deleting, copying and pasting,
// geometry, alignment, same size and the properties of the selection. Each is one undo step.
#include "platform/report/LayoutFile.h"
#include "platform/report/ui/LayoutDesigner.h"
#include "platform/ui/MessageBox.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace karvo::report {

namespace {

// Smallest width and height, in millimetres, that setRectOf lets an element keep.
constexpr double kMinSizeMm = 1.0;

// Copied elements, as the layout text holds them (a JSON array of elements); one per program, so
// elements go from one designer to another.
QByteArray& clipboard() {
    static QByteArray elements;
    return elements;
}

// Where a band lies in the layout text's "report" object.
struct BandPath {
    QString key;     // "title", "detail", ... or "groups"
    int group = -1;  // with "groups": the group's index
    QString side;    // with "groups": "header" or "footer"
};

// A band with a group maps to "groups", at the index groupLevel gives, on the header or footer
// side. The other bands map by kind, and any kind not listed falls to "detail".
BandPath pathOf(const Report& layout, const Band& band) {
    if (band.group())
        return {QStringLiteral("groups"), layout.groupLevel(band.group()),
                band.kind() == BandKind::GroupHeader ? QStringLiteral("header") : QStringLiteral("footer")};
    switch (band.kind()) {
        case BandKind::Title:
            return {QStringLiteral("title"), -1, QString()};
        case BandKind::PageHeader:
            return {QStringLiteral("pageHeader"), -1, QString()};
        case BandKind::ColumnHeader:
            return {QStringLiteral("columnHeader"), -1, QString()};
        case BandKind::Summary:
            return {QStringLiteral("summary"), -1, QString()};
        case BandKind::PageFooter:
            return {QStringLiteral("pageFooter"), -1, QString()};
        default:
            return {QStringLiteral("detail"), -1, QString()};
    }
}

// For a group path this reads report["groups"][group][side]; any missing level yields an empty
// object, and so an empty array.
QJsonArray bandElements(const QJsonObject& report, const BandPath& path) {
    QJsonObject band = report.value(path.key).toObject();
    if (path.group >= 0)
        band = report.value(path.key).toArray().at(path.group).toObject().value(path.side).toObject();
    return band.value(QStringLiteral("elements")).toArray();
}

// QJsonObject and QJsonArray values are copies, so each enclosing level is written back from the
// inside out. Skipping a level would leave the report untouched.
void setBandElements(QJsonObject& report, const BandPath& path, const QJsonArray& elements) {
    if (path.group < 0) {
        QJsonObject band = report.value(path.key).toObject();
        band.insert(QStringLiteral("elements"), elements);
        report.insert(path.key, band);
        return;
    }
    QJsonArray groups = report.value(path.key).toArray();
    QJsonObject group = groups.at(path.group).toObject();
    QJsonObject band = group.value(path.side).toObject();
    band.insert(QStringLiteral("elements"), elements);
    group.insert(path.side, band);
    groups.replace(path.group, group);
    report.insert(path.key, groups);
}

// Finds the element's position among the band's elements by pointer, or -1. copySelected uses this
// position into the saved band's "elements" array, so it relies on that array keeping the band's
// order.
int indexIn(const Band& band, const Element* element) {
    const auto& list = band.elements();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == element)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// Clamps left and top to 0 and width and height to kMinSizeMm. For example, (-3, 2, 0.4, 5)
// becomes (0, 2, 1, 5). The size is kept when the left is clamped, so the element stops at the
// edge instead of shrinking.
void LayoutDesigner::setRectOf(Element* element, const QRectF& rectMm) {
    const double left = std::max(0.0, rectMm.x());
    const double top = std::max(0.0, rectMm.y());
    element->rect =
        QRectF(left, top, std::max(kMinSizeMm, rectMm.width()), std::max(kMinSizeMm, rectMm.height()));
}

void LayoutDesigner::setSelectedRect(const QRectF& rectMm) {
    if (m_selection.isEmpty())
        return;
    // The first element takes the rectangle; the others move and resize as much as it does.
    const QRectF from = m_selection.front()->rect;
    const QPointF shift = rectMm.topLeft() - from.topLeft();
    const QSizeF grow = rectMm.size() - from.size();
    for (Element* e : m_selection)
        setRectOf(e, QRectF(e->rect.topLeft() + shift, e->rect.size() + grow));
    commit(QStringLiteral("Posição e tamanho"), 1);
    changed();
}

// Each element is clamped on its own, so moving a group against the top or left edge can change
// the spacing between its elements.
void LayoutDesigner::moveSelected(double dxMm, double dyMm) {
    for (Element* e : m_selection)
        setRectOf(e, e->rect.translated(dxMm, dyMm));
    commit(QStringLiteral("Mover"));
    changed();
}

void LayoutDesigner::resizeSelected(double dwMm, double dhMm) {
    for (Element* e : m_selection)
        setRectOf(e, QRectF(e->rect.topLeft(), e->rect.size() + QSizeF(dwMm, dhMm)));
    commit(QStringLiteral("Redimensionar"));
    changed();
}

// Applies the change to every selected element, then commits. commit pushes nothing when the
// layout text is unchanged, for example when no selected element is of the type the change
// touches.
void LayoutDesigner::editSelected(const QString& what, const std::function<void(Element&)>& change,
                                  int mergeKey) {
    for (Element* e : m_selection)
        change(*e);
    commit(what, mergeKey);
    changed();
}

void LayoutDesigner::setSelectedText(const QString& text) {
    editSelected(
        QStringLiteral("Texto"),
        [&](Element& e) {
            // Only labels take the text. The other selected elements are left as they are.
            if (auto* l = dynamic_cast<Label*>(&e))
                l->text = text;
        },
        2);
}

void LayoutDesigner::setSelectedField(const QString& field) {
    editSelected(
        QStringLiteral("Campo"),
        [&](Element& e) {
            // DataField, Calc and Picture each hold their own field member, so each needs its own
            // cast. Other kinds are skipped.
            if (auto* f = dynamic_cast<DataField*>(&e))
                f->field = field;
            else if (auto* c = dynamic_cast<Calc*>(&e))
                c->field = field;
            else if (auto* p = dynamic_cast<Picture*>(&e))
                p->field = field;
        },
        3);
}

void LayoutDesigner::setSelectedFormat(const QString& format) {
    editSelected(
        QStringLiteral("Formato"),
        [&](Element& e) {
            // Every TextElement carries a format, whatever its subclass.
            if (auto* t = dynamic_cast<TextElement*>(&e))
                t->format = format;
        },
        4);
}

void LayoutDesigner::setSelectedFont(const FontSpec& font) {
    editSelected(QStringLiteral("Fonte"), [&](Element& e) {
        if (auto* t = dynamic_cast<TextElement*>(&e))
            t->font = font;
    });
}

void LayoutDesigner::setSelectedVisible(bool visible) {
    editSelected(QStringLiteral("Visível"), [&](Element& e) { e.visible = visible; });
}

// Tries prefix1, prefix2 and so on, and returns the first name not found anywhere in the work
// report. For example, with Texto1 and Texto2 taken it returns Texto3.
QString LayoutDesigner::uniqueName(const QString& prefix) const {
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!m_work->findElement(name))
            return name;
    }
}

// New elements and pastes go to the selected band, or to the detail band when none is selected.
Band& LayoutDesigner::targetBand() {
    return m_band ? *m_band : m_work->detail();
}

// Only grows the band, up to the element's bottom edge. A band is never shrunk here.
void LayoutDesigner::growBandFor(Element* element) {
    Band* band = element->band();
    if (band && band->height < element->rect.bottom())
        band->height = element->rect.bottom();
}

// Band and selection are set before commit, so the undo step records the new element as selected.
template <class T>
T* LayoutDesigner::addNew(const QString& prefix, const QRectF& rect, const QString& what) {
    Band& band = targetBand();
    auto* e = band.add<T>(uniqueName(prefix), rect);
    growBandFor(e);
    m_band = &band;
    m_selection = {e};
    commit(what);
    changed();
    return e;
}

Label* LayoutDesigner::addLabel() {
    return static_cast<Label*>(addElement(ElementType::Label));
}

DataField* LayoutDesigner::addField() {
    return static_cast<DataField*>(addElement(ElementType::Field));
}

Element* LayoutDesigner::addElement(ElementType type) {
    // Default rectangle for text kinds: 30 by 4 mm at the band's top-left corner.
    const QRectF text(0, 0, 30, 4);
    switch (type) {
        case ElementType::Label: {
            // The text is set before the step is kept, so that undo sees one change.
            Band& band = targetBand();
            auto* l = band.add<Label>(uniqueName(QStringLiteral("Texto")), text);
            l->text = QStringLiteral("Texto");
            growBandFor(l);
            m_band = &band;
            m_selection = {l};
            commit(QStringLiteral("Novo texto"));
            changed();
            return l;
        }
        case ElementType::Field:
            return addNew<DataField>(QStringLiteral("Campo"), text, QStringLiteral("Novo campo"));
        case ElementType::Expression:
            return addNew<Expression>(QStringLiteral("Expressao"), text, QStringLiteral("Nova expressão"));
        // Right alignment and the number format are set before commit, so creating the total is a
        // single undo step.
        case ElementType::Calc: {
            Band& band = targetBand();
            auto* c = band.add<Calc>(uniqueName(QStringLiteral("Total")), text);
            c->hAlign = HAlign::Right;
            c->format = QStringLiteral("#,##0.00");
            growBandFor(c);
            m_band = &band;
            m_selection = {c};
            commit(QStringLiteral("Novo total"));
            changed();
            return c;
        }
        case ElementType::System:
            return addNew<SystemField>(QStringLiteral("Sistema"), text, QStringLiteral("Nova variável"));
        case ElementType::Box:
            return addNew<Box>(QStringLiteral("Caixa"), QRectF(0, 0, 30, 10), QStringLiteral("Nova caixa"));
        case ElementType::Line:
            return addNew<Line>(QStringLiteral("Linha"), QRectF(0, 0, 50, 1), QStringLiteral("Nova linha"));
        case ElementType::Subreport: {
            // A subreport needs a pipeline other than the report's own. It takes the first name in
            // the sorted list, and its detail band starts 5 mm high.
            const QStringList others = otherPipelines();
            if (others.isEmpty())
                return nullptr;
            Band& band = targetBand();
            auto* s = band.add<Subreport>(uniqueName(QStringLiteral("SubRelatorio")), QRectF(0, 0, 100, 10));
            s->report().pipeline = others.front();
            s->report().detail().height = 5;
            growBandFor(s);
            m_band = &band;
            m_selection = {s};
            commit(QStringLiteral("Novo sub-relatório"));
            changed();
            return s;
        }
        case ElementType::Picture:
            // Pictures need a file, so addPicture creates them. This path returns nullptr.
            break;
    }
    return nullptr;
}

Picture* LayoutDesigner::addPicture(const QString& path) {
    QImageReader reader(path);
    // Applies the image's orientation metadata, so rotated photos get their displayed width and
    // height.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ui::MessageBox::warning(
            QStringLiteral("Figura"),
            QStringLiteral("O arquivo \"%1\" não é uma figura que o programa leia.").arg(path), this);
        return nullptr;
    }
    Band& band = targetBand();
    // 300 pontos por polegada, no máximo 50 mm de largura.
    QSizeF size(image.width() * 25.4 / 300, image.height() * 25.4 / 300);
    if (size.width() > 50)
        size *= 50 / size.width();
    auto* p = band.add<Picture>(uniqueName(QStringLiteral("Figura")),
                                QRectF(QPointF(0, 0), size.expandedTo(QSizeF(kMinSizeMm, kMinSizeMm))));
    p->image = image;
    growBandFor(p);
    m_band = &band;
    m_selection = {p};
    commit(QStringLiteral("Nova figura"));
    changed();
    return p;
}

void LayoutDesigner::deleteSelected() {
    if (m_selection.isEmpty())
        return;
    // The first element's band is remembered so it stays selected after its elements are gone.
    Band* band = m_selection.front()->band();
    // The selection is copied and cleared before removal, so it holds no pointers to removed
    // elements when commit and changed run.
    const QList<Element*> gone = m_selection;
    m_selection.clear();
    for (Element* e : gone)
        if (e->band())
            e->band()->removeElement(e);
    m_band = band;
    commit(QStringLiteral("Excluir"));
    changed();
}

void LayoutDesigner::copySelected() {
    if (m_selection.isEmpty())
        return;
    // Copies from the saved layout text, so the clipboard holds each element exactly as the loader
    // reads it.
    const QJsonObject report =
        QJsonDocument::fromJson(saveLayout(*m_work)).object().value(QStringLiteral("report")).toObject();
    QJsonArray copied;
    for (const Element* e : m_selection) {
        const int i = indexIn(*e->band(), e);
        if (i >= 0)
            copied.append(bandElements(report, pathOf(*m_work, *e->band())).at(i));
    }
    // The clipboard is static, so any designer in the program can paste what another one copied.
    clipboard() = QJsonDocument(copied).toJson(QJsonDocument::Compact);
}

void LayoutDesigner::cutSelected() {
    // Copy must run first: deleteSelected clears the selection and removes the elements.
    copySelected();
    deleteSelected();
}

bool LayoutDesigner::canPaste() const {
    return !clipboard().isEmpty();
}

void LayoutDesigner::paste() {
    // Pasting edits the layout text and reloads the whole work report. Every Band and Element
    // pointer is rebuilt afterwards.
    const QJsonArray copied = QJsonDocument::fromJson(clipboard()).array();
    if (copied.isEmpty())
        return;
    Band& band = targetBand();
    QJsonObject root = QJsonDocument::fromJson(saveLayout(*m_work)).object();
    QJsonObject report = root.value(QStringLiteral("report")).toObject();
    const BandPath path = pathOf(*m_work, band);
    QJsonArray elements = bandElements(report, path);
    QStringList names;
    QSet<QString> taken;
    for (const QJsonValue& v : copied) {
        QJsonObject o = v.toObject();
        QString name;
        // A name is built from the element's "type" value plus the first free number. taken stops
        // two pasted elements from getting the same name, since neither is in the report yet.
        for (int n = 1;; ++n) {
            name = o.value(QStringLiteral("type")).toString() + QString::number(n);
            if (!m_work->findElement(name) && !taken.contains(name))
                break;
        }
        taken.insert(name);
        names.append(name);
        o.insert(QStringLiteral("name"), name);
        // On top of the element it came from: a little to the right and below.
        for (const auto& e : band.elements()) {
            // Adding 1 to both sides keeps qFuzzyCompare usable at 0. A copy landing on an
            // existing element's top-left corner is moved 2 mm right and down, and only one shift
            // is made.
            if (qFuzzyCompare(e->rect.x() + 1, o.value(QStringLiteral("x")).toDouble() + 1) &&
                qFuzzyCompare(e->rect.y() + 1, o.value(QStringLiteral("y")).toDouble() + 1)) {
                o.insert(QStringLiteral("x"), o.value(QStringLiteral("x")).toDouble() + 2);
                o.insert(QStringLiteral("y"), o.value(QStringLiteral("y")).toDouble() + 2);
                break;
            }
        }
        elements.append(o);
    }
    setBandElements(report, path, elements);
    root.insert(QStringLiteral("report"), report);
    // The band's index is taken before the reload, because loadLayoutInto replaces the Band
    // objects and the index is what finds the band again.
    const int index = bandIndex(&band);
    loadLayoutInto(*m_work, QJsonDocument(root).toJson(QJsonDocument::Compact));
    m_band = m_work->bands().at(index);
    m_selection.clear();
    for (const QString& name : names)
        if (Element* e = m_work->findElement(name)) {
            growBandFor(e);
            m_selection.append(e);
        }
    commit(QStringLiteral("Colar"));
    changed();
}

void LayoutDesigner::alignSelected(AlignEdge edge) {
    if (m_selection.size() < 2)
        return;
    // The first selected element is the reference; fewer than two selected does nothing.
    const QRectF ref = m_selection.front()->rect;
    for (Element* e : m_selection.mid(1)) {
        QRectF r = e->rect;
        switch (edge) {
            case AlignEdge::Left:
                r.moveLeft(ref.left());
                break;
            case AlignEdge::Right:
                r.moveRight(ref.right());
                break;
            case AlignEdge::Top:
                r.moveTop(ref.top());
                break;
            case AlignEdge::Bottom:
                r.moveBottom(ref.bottom());
                break;
            case AlignEdge::HCenter:
                // Example: with the reference centre at x = 30, an element 10 mm wide gets its
                // left edge at 25.
                r.moveLeft(ref.center().x() - r.width() / 2);
                break;
            case AlignEdge::VCenter:
                r.moveTop(ref.center().y() - r.height() / 2);
                break;
        }
        setRectOf(e, r);
    }
    commit(QStringLiteral("Alinhar"));
    changed();
}

void LayoutDesigner::sameSizeSelected(SameSize what) {
    if (m_selection.size() < 2)
        return;
    const QSizeF ref = m_selection.front()->rect.size();
    for (Element* e : m_selection.mid(1)) {
        QSizeF s = e->rect.size();
        // Width changes only the width, Height only the height, and Both changes both.
        if (what != SameSize::Height)
            s.setWidth(ref.width());
        if (what != SameSize::Width)
            s.setHeight(ref.height());
        setRectOf(e, QRectF(e->rect.topLeft(), s));
    }
    commit(QStringLiteral("Mesmo tamanho"));
    changed();
}

}  // namespace karvo::report
