// DataSet: definition, navigation, field access, listeners and the packet entry points.

#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <limits>

namespace karvo::dataset {
namespace {

QString noCurrentRow() {
    return QStringLiteral("Não há registro atual.");
}

// The value rules name a field by its column; the user knows it by the window's label.
template <typename Work>
auto userNamed(const DataSet& ds, int field, Work work) -> decltype(work()) {
    // Only InvalidFieldValue is caught; it is thrown again with the same value, but with the field
    // named through userFieldName() instead of by its column. Any other exception passes through
    // unchanged. The return type follows work(), so each as*() caller keeps its own type.
    try {
        return work();
    } catch (const InvalidFieldValue& e) {
        throw InvalidFieldValue(ds.userFieldName(field), e.value());
    }
}

}  // namespace

// ---------------------------------------------------------------------------- Impl helpers

void DataSet::Impl::rebuildFieldIndex() {
    // The cached field lists hold field indexes, which go stale when the fields change, so the
    // cache is emptied with the index. Keys are upper-cased, so "valor" and "VALOR" map to the
    // same index.
    fieldIndexByName.clear();
    fieldListCache.clear();
    for (int i = 0; i < fields.size(); ++i)
        fieldIndexByName.insert(fields[i].name.toUpper(), i);
}

int DataSet::Impl::requireField(const QString& name) const {
    // The name is upper-cased to match the stored keys. An absent name gives -1, which becomes a
    // DataSetError quoting the name as it was passed.
    const int i = fieldIndexByName.value(name.toUpper(), -1);
    if (i < 0)
        throw DataSetError(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    return i;
}

std::vector<int> DataSet::Impl::resolveFields(const QString& list) const {
    // The cache is keyed by the exact list text, so "A;B" and "a;b" are resolved and cached
    // separately. A list that throws (an unknown field, or no names at all) is never cached.
    const auto cached = fieldListCache.constFind(list);
    if (cached != fieldListCache.cend())
        return *cached;
    std::vector<int> out;
    for (const QString& name : splitFieldList(list))
        out.push_back(requireField(name));
    if (out.empty())
        throw DataSetError(QStringLiteral("Nenhum campo informado."));
    fieldListCache.insert(list, out);
    return out;
}

void DataSet::Impl::requireActive() const {
    if (state == State::Inactive)
        throw DataSetError(QStringLiteral("O conjunto de dados está fechado."));
}

void DataSet::Impl::requireEditing() const {
    if (state != State::Edit && state != State::Insert)
        throw DataSetError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
}

// In Edit or Insert, reads come from the edit buffer, so a setValue() is visible before post().
// Otherwise they come from the current record, or nullptr when there is no current row.
const Values* DataSet::Impl::currentValues() const {
    if (state == State::Edit || state == State::Insert)
        return &buffer;
    return current ? &current->values : nullptr;
}

// Resets every row-level member together: records, deleted rows, view, cursor pointers and edit
// buffer. pos -1 with bof and eof both true is the empty-view position. Fields, filter and sort
// are left alone.
void DataSet::Impl::clearRows() {
    rows.clear();
    deleted.clear();
    lastOrder = 0;
    view.clear();
    viewDirty = true;
    current = nullptr;
    editing = nullptr;
    insertBefore = nullptr;
    buffer.clear();
    bufferModified = false;
    pos = -1;
    bof = eof = true;
    dropIndexes();
    invalidateSums(false);
    applyUndo.clear();
}

void DataSet::Impl::adopt(QList<FieldDef> defs, std::vector<Values> newRows) {
    // Filter and sort are bound to the new fields first: a failure leaves everything as it was.
    QHash<QString, int> byName;
    // A separate name map is built from the new definitions. The matcher and the sort keys can
    // then resolve against the new fields while fieldIndexByName still describes the old ones.
    for (int i = 0; i < defs.size(); ++i)
        byName.insert(defs[i].name.toUpper(), i);
    auto lookup = [&byName](const QString& n) { return byName.value(n.toUpper(), -1); };
    CriterionMatcher newMatcher;
    if (filter)
        newMatcher = CriterionMatcher(*filter, defs, lookup);
    std::vector<ResolvedSort> newSort;
    for (const SortKey& k : sortKeys) {
        const int i = lookup(k.field);
        // Each sort key must name a field of the new definition. A missing one throws here, before
        // beginReset(), so listeners get no event and the rows are not touched.
        if (i < 0)
            throw DataSetError(QStringLiteral("Campo \"%1\" não encontrado.").arg(k.field));
        newSort.push_back({i, k.descending, k.caseInsensitive});
    }

    beginReset();
    clearRows();
    sums.clear();
    fields = std::move(defs);
    fieldIndexByName = std::move(byName);
    fieldListCache.clear();
    matcher = std::move(newMatcher);
    resolvedSort = std::move(newSort);
    // viewFields is the set of field indexes the filter and the sort read: the matcher's fields
    // plus each sort key's field.
    viewFields = matcher.fieldsUsed();
    for (const ResolvedSort& s : resolvedSort)
        viewFields.insert(s.field);
    rows.reserve(newRows.size());
    qint64 order = 0;
    for (Values& v : newRows) {
        auto r = std::make_unique<Record>();
        // Each incoming row is resized to the field count, padding a short row with default
        // QVariants and cutting a long one.
        v.resize(static_cast<size_t>(fields.size()));
        r->values = std::move(v);
        // Orders are spaced 1024 apart. Three rows get 1024, 2048 and 3072, and lastOrder becomes
        // 3072.
        r->order = (order += 1024);
        rows.push_back(std::move(r));
    }
    lastOrder = order;
    state = State::Browse;
    // As in first(), the cursor goes to view position 0 and bof is forced true afterwards.
    setCurrentAt(0);
    bof = true;
    endReset();
}

void DataSet::Impl::beginReset() {
    // Resets nest: only the outermost beginReset() sends AboutToReset, and only the matching
    // endReset() sends Reset. Example: a ViewHold (depth 1) around close() (depth 2). close's
    // endReset drops the depth to 1 silently, and the hold's destructor drops it to 0 and sends
    // Reset.
    if (resetDepth++ == 0)
        notify(DataSet::Event::AboutToReset);
}

void DataSet::Impl::endReset() {
    if (--resetDepth == 0)
        notify(DataSet::Event::Reset);
}

DataSet::ViewHold::ViewHold(DataSet& dataSet) : m_dataSet(dataSet) {
    // holdDepth rises before beginReset(), so viewsHeld() already reads true when listeners get
    // AboutToReset. The destructor ends the reset first, so Reset also arrives while viewsHeld()
    // is true.
    ++m_dataSet.d->holdDepth;
    m_dataSet.d->beginReset();
}

DataSet::ViewHold::~ViewHold() {
    m_dataSet.d->endReset();
    --m_dataSet.d->holdDepth;
}

bool DataSet::viewsHeld() const {
    return d->holdDepth > 0;
}

void DataSet::Impl::notify(DataSet::Event event) {
    // DataChanged is dropped during a reset; the Reset that ends it is sent instead.
    if (event == DataSet::Event::DataChanged && resetDepth > 0)
        return;
    // Listeners are called over a copy. A listener that adds or removes listeners, itself
    // included, does not disturb the loop, and a listener removed mid-loop still gets this event.
    const auto copy = listeners;
    for (const auto& l : copy)
        l.second(event);
}

// ---------------------------------------------------------------------------- DataSet

DataSet::DataSet() : d(std::make_unique<Impl>()) {
    d->q = this;
}
DataSet::~DataSet() {
    // A grid model may outlive its dataset (a widget's children die after its members).
    if (d) {
        // Destroyed goes out over a copy of the list, as in notify(), so a listener may unregister
        // itself while handling it.
        const auto listeners = d->listeners;
        for (const auto& l : listeners)
            l.second(Event::Destroyed);
    }
}
DataSet::DataSet(DataSet&& other) noexcept : d(std::move(other.d)) {
    d->q = this;
    // The moved-from object gets a fresh empty Impl pointing back at itself, so it stays usable
    // and has a d for its destructor. The listeners travel with the old Impl and now hear this
    // object.
    other.d = std::make_unique<Impl>();
    other.d->q = &other;
}
DataSet& DataSet::operator=(DataSet&& other) noexcept {
    // Self-assignment is skipped: moving d into itself and then giving other (the same object) a
    // fresh Impl would drop the data.
    if (this != &other) {
        d = std::move(other.d);
        d->q = this;
        other.d = std::make_unique<Impl>();
        other.d->q = &other;
    }
    return *this;
}

void DataSet::addField(const FieldDef& def) {
    if (d->state != State::Inactive)
        throw DataSetError(QStringLiteral("Campos só podem ser definidos com o conjunto de dados fechado."));
    // A blank or whitespace-only name throws. The duplicate check ignores case, so "Valor" after
    // "VALOR" throws.
    if (def.name.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("Campo sem nome."));
    if (d->fieldIndexByName.contains(def.name.toUpper()))
        throw DataSetError(QStringLiteral("Campo \"%1\" definido duas vezes.").arg(def.name));
    d->fields << def;
    d->origins.clear();
    // origins is cleared and the index rebuilt on every change to the field list, keeping lookups
    // in step with fields.
    d->rebuildFieldIndex();
}

void DataSet::clearFields() {
    if (d->state != State::Inactive)
        throw DataSetError(QStringLiteral("Campos só podem ser definidos com o conjunto de dados fechado."));
    d->fields.clear();
    d->origins.clear();
    d->rebuildFieldIndex();
}

void DataSet::createDataSet() {
    if (d->fields.isEmpty())
        throw DataSetError(QStringLiteral("O conjunto de dados não tem campos definidos."));
    d->origins.clear();
    // Opens with zero rows through adopt(). A filter or sort naming a field that is no longer
    // defined throws there, leaving the dataset as it was.
    d->adopt(d->fields, {});
}

void DataSet::createDataSet(const QList<FieldDef>& defs) {
    // Closing comes first because clearFields() and addField() throw unless the dataset is
    // Inactive.
    close();
    // A new definition: a filter or order of the old one means nothing now.
    d->filter.reset();
    d->matcher = CriterionMatcher();
    d->sortKeys.clear();
    d->resolvedSort.clear();
    d->viewFields.clear();
    clearFields();
    for (const FieldDef& f : defs)
        addField(f);
    createDataSet();
}

void DataSet::emptyDataSet() {
    d->requireActive();
    d->beginReset();
    d->clearRows();
    // Unlike close(), the dataset stays open. A pending Edit or Insert is dropped with the buffer
    // and the state returns to Browse.
    d->state = State::Browse;
    d->endReset();
}

void DataSet::close() {
    // Closing an already closed dataset sends no events.
    if (d->state == State::Inactive)
        return;
    d->beginReset();
    d->clearRows();
    d->state = State::Inactive;
    d->endReset();
}

bool DataSet::isActive() const {
    return d->state != State::Inactive;
}
DataSet::State DataSet::state() const {
    return d->state;
}
const QList<FieldDef>& DataSet::fields() const {
    return d->fields;
}
int DataSet::fieldCount() const {
    return static_cast<int>(d->fields.size());
}
int DataSet::fieldIndex(const QString& name) const {
    return d->fieldIndexByName.value(name.toUpper(), -1);
}
const FieldDef& DataSet::field(const QString& name) const {
    return d->fields.at(d->requireField(name));
}
const FieldDef& DataSet::field(int index) const {
    if (index < 0 || index >= d->fields.size())
        throw DataSetError(QStringLiteral("Campo de número %1 inexistente.").arg(index));
    return d->fields.at(index);
}

// ---------------------------------------------------------------------------- navigation

void DataSet::first() {
    d->requireActive();
    d->checkBrowse();
    d->setCurrentAt(0);
    d->bof = true;
}

void DataSet::last() {
    d->requireActive();
    d->checkBrowse();
    // The view is rebuilt if stale before its size is read. For an empty view the target index is
    // -1.
    d->ensureView();
    d->setCurrentAt(static_cast<int>(d->view.size()) - 1);
    d->eof = true;
}

void DataSet::next() {
    d->requireActive();
    d->checkBrowse();
    const int p = d->cursorPos();
    // With no current row (p < 0) or on the last row, the cursor stays and only eof turns true. In
    // a 3-row view at p = 2, 3 >= 3, so eof is set.
    if (p < 0 || p + 1 >= static_cast<int>(d->view.size())) {
        d->eof = true;
        return;
    }
    d->setCurrentAt(p + 1);
}

void DataSet::prior() {
    d->requireActive();
    d->checkBrowse();
    const int p = d->cursorPos();
    // At position 0, or with no current row, the cursor stays and only bof turns true.
    if (p <= 0) {
        d->bof = true;
        return;
    }
    d->setCurrentAt(p - 1);
}

bool DataSet::bof() const {
    return d->bof;
}
bool DataSet::eof() const {
    return d->eof;
}
bool DataSet::isEmpty() const {
    return recordCount() == 0;
}

int DataSet::recordCount() const {
    // A closed dataset counts 0 rather than throwing. An open one counts the filtered view, not
    // every row.
    if (d->state == State::Inactive)
        return 0;
    d->ensureView();
    return static_cast<int>(d->view.size());
}

int DataSet::recNo() const {
    if (d->state == State::Inactive)
        return -1;
    return d->cursorPos();
}

void DataSet::moveTo(int row) {
    d->requireActive();
    d->checkBrowse();
    d->ensureView();
    if (row < 0 || row >= static_cast<int>(d->view.size()))
        throw DataSetError(QStringLiteral("Registro %1 inexistente.").arg(row + 1));
    d->setCurrentAt(row);
}

// ---------------------------------------------------------------------------- field access

QVariant DataSet::value(int field) const {
    // field() is called only for its DataSetError on an out-of-range index; its result is unused.
    this->field(field);  // range check
    const Values* v = d->currentValues();
    return v ? (*v)[static_cast<size_t>(field)] : QVariant();
}

QVariant DataSet::value(const QString& name) const {
    return value(d->requireField(name));
}
bool DataSet::isNull(const QString& name) const {
    return values::isNull(value(name));
}

QString DataSet::asString(const QString& name) const {
    const int i = d->requireField(name);
    return values::text(d->fields[i], value(i));
}

int DataSet::asInt(const QString& name) const {
    const int i = d->requireField(name);
    // Converts through asInt64(), so the same conversions and user-facing naming apply. A value
    // outside int range then throws a DataSetError: 3000000000 exceeds 2147483647.
    const qint64 x = asInt64(name);
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        throw DataSetError(
            QStringLiteral("Valor do campo \"%1\" fora do limite de um inteiro.").arg(userFieldName(i)));
    return static_cast<int>(x);
}

qint64 DataSet::asInt64(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toInt64(d->fields[i], value(i)); });
}

Decimal DataSet::asDecimal(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toDecimal(d->fields[i], value(i)); });
}

double DataSet::asDouble(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toDouble(d->fields[i], value(i)); });
}

QDate DataSet::asDate(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toDate(d->fields[i], value(i)); });
}

QTime DataSet::asTime(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toTime(d->fields[i], value(i)); });
}

QDateTime DataSet::asDateTime(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toDateTime(d->fields[i], value(i)); });
}

bool DataSet::asBool(const QString& name) const {
    const int i = d->requireField(name);
    return userNamed(*this, i, [&] { return values::toBool(d->fields[i], value(i)); });
}

void DataSet::setValue(int field, const QVariant& value) {
    const FieldDef& f = this->field(field);
    // The index is checked before the state, so a bad index reports the index even outside edit
    // mode.
    d->requireEditing();
    // A table saved to the database keeps a text too long for its column, for the save to refuse
    // it; the program's own tables cut it to their width.
    const auto longText = d->updateTable ? values::LongText::Keep : values::LongText::Cut;
    // The slot is written only after assign() succeeds. A rejected value leaves both the old value
    // and bufferModified unchanged.
    d->buffer[static_cast<size_t>(field)] =
        userNamed(*this, field, [&] { return values::assign(f, value, longText); });
    d->bufferModified = true;
}

void DataSet::setValue(const QString& name, const QVariant& value) {
    setValue(d->requireField(name), value);
}

DataSet& DataSet::nested(const QString& name) {
    const int i = d->requireField(name);
    const FieldDef& f = d->fields[i];
    if (f.type != FieldType::Nested)
        throw DataSetError(QStringLiteral("O campo \"%1\" não é uma tabela aninhada.").arg(name));
    QVariant* slot = nullptr;
    // In Edit or Insert the slot is in the edit buffer, so a table created while editing belongs
    // to the buffer. Otherwise it is in the current record.
    if (d->state == State::Edit || d->state == State::Insert)
        slot = &d->buffer[static_cast<size_t>(i)];
    else if (d->current)
        slot = &d->current->values[static_cast<size_t>(i)];
    if (!slot)
        throw DataSetError(noCurrentRow());
    // A null slot, or one holding no table, gets a new empty DataSet built from the field's child
    // definitions. Later calls return that same table, and the reference points into the table the
    // slot holds.
    if (values::isNull(*slot) || !slot->value<NestedTable>()) {
        auto table = std::make_shared<DataSet>();
        table->createDataSet(f.children);
        *slot = QVariant::fromValue(NestedTable(table));
    }
    return *slot->value<NestedTable>();
}

QVariant DataSet::valueAt(int row, int field) const {
    // For grids, a closed dataset or an out-of-range row or field yields a null value instead of
    // throwing. It reads stored rows, never the edit buffer.
    if (d->state == State::Inactive)
        return QVariant();
    d->ensureView();
    if (row < 0 || row >= static_cast<int>(d->view.size()) || field < 0 || field >= d->fields.size())
        return QVariant();
    return d->view[static_cast<size_t>(row)]->values[static_cast<size_t>(field)];
}

// ---------------------------------------------------------------------------- packets

void DataSet::loadFromFile(const QString& path) {
    const QFileInfo info(path);
    // The file name is matched inside its directory without regard to letter case. An empty result
    // means no such file.
    QString actual = findFileNoCase(info.absolutePath(), info.fileName());
    if (actual.isEmpty())
        throw DataPacketError(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path));
    QFile file(actual);
    if (!file.open(QIODevice::ReadOnly))
        throw DataPacketError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(actual, file.errorString()));
    loadFromDevice(file, actual);
}

void DataSet::loadFromDevice(QIODevice& device, const QString& sourceName) {
    // A pending edit or insert is cancelled, not posted, before the packet is read.
    if (d->state == State::Edit || d->state == State::Insert)
        cancel();
    packet::read(device, sourceName, *this);
}

void DataSet::saveToFile(const QString& path) const {
    d->requireActive();
    const QFileInfo info(path);
    const QString target = filePathNoCase(info.absolutePath(), info.fileName());
    // QSaveFile writes elsewhere and replaces the target only when committed. A throw before then
    // leaves any existing file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw DataPacketError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                  .arg(target, motivoErroArquivo(file)));
    saveToDevice(file);
    QString motivo;
    if (!concluiGravacao(file, &motivo))
        throw DataPacketError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, motivo));
}

void DataSet::saveToDevice(QIODevice& device) const {
    d->requireActive();
    packet::write(device, *this);
}

// ---------------------------------------------------------------------------- listeners

int DataSet::addListener(Listener listener) {
    // Listeners and field namers draw ids from one counter, so an id is unique across both lists.
    const int id = d->nextListenerId++;
    d->listeners.emplace_back(id, std::move(listener));
    return id;
}

void DataSet::removeListener(int id) {
    auto& l = d->listeners;
    // Removing an id that is not registered does nothing.
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

int DataSet::addFieldNamer(FieldNamer namer) {
    const int id = d->nextListenerId++;
    d->namers.emplace_back(id, std::move(namer));
    return id;
}

void DataSet::removeFieldNamer(int id) {
    auto& n = d->namers;
    n.erase(std::remove_if(n.begin(), n.end(), [id](const auto& p) { return p.first == id; }), n.end());
}

QString DataSet::userFieldName(int field) const {
    const FieldDef& def = this->field(field);
    // Namers are asked newest first, and the first non-empty answer wins. If A and then B were
    // added, B is asked first; an empty answer passes to A, then to displayLabel().
    for (auto it = d->namers.rbegin(); it != d->namers.rend(); ++it) {
        const QString name = it->second(def.name);
        if (!name.isEmpty())
            return name;
    }
    return def.displayLabel();
}

}  // namespace karvo::dataset
